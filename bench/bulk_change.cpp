// The bulk change over every recipe of a book, as its window runs it: each recipe read, its
// source replaced and the changed recipes stored together (the records appended and synced,
// the entries written over the old ones and synced, the new records made live, the old ones
// marked deleted), one DeferredBookSyncs around the run. Books of 2,500, 10,000 and 40,000
// recipes of about 1 KB of text each; the CPU of the whole process and the peak memory the run
// added at each size. Copy and move of a whole book into another, at the same sizes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bench_data_root.h"
#include "bench_memory.h"
#include "bench_smoke.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "recipe_list_books.h"
#include "recipedb/book_appender.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_store.h"
#include "recipes/bulk_change.h"
#include "recipes/recipe_copy.h"
#include "services/context.h"
#include "services/options_store.h"

namespace {

using namespace tav;

struct World : bench::BenchDataRoot {
  std::set<int> written;

  World() : BenchDataRoot("bulk") {}

  // The book "Buch<n>" of n live recipes, written at its first use as the import writes one.
  void Have(int n) {
    if (!written.insert(n).second) return;
    const std::string name = "Buch" + std::to_string(n);
    KBOOK book;
    book.name = name;
    bool ok = books.CreateKBook(book);
    std::mt19937 rng(static_cast<unsigned>(n));
    {
      BookAppender appender(store);
      ok = ok && appender.Open(name);
      for (int i = 0; ok && i < n; ++i) {
        REZBLOCK r = bench::ListRecipe(rng, 1000);
        r.source = "Kochbuch der Gro\xDFmutter";
        REZINDEX e;
        e.SetTitle(r.title);
        ok = appender.Append(r, e);
      }
      ok = appender.Close() && ok;
    }
    if (!ok) {
      std::fprintf(stderr, "the book %s could not be written below %s\n", name.c_str(),
                   root.c_str());
      std::exit(1);
    }
  }

  bool Open(int n) {
    Have(n);
    const std::string name = "Buch" + std::to_string(n);
    options.SetParaString(6, name);
    return books.SelectKBook(name) && store.ReloadBookIndex();
  }
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_BulkChange(benchmark::State& state) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  if (!w.Open(n) || static_cast<int>(w.store.BookIndex().size()) != n) {
    state.SkipWithError("the book did not open whole");
    return;
  }
  std::vector<int> items(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items[static_cast<size_t>(i)] = i;
  BulkChangeSettings s;
  s.source = true;
  s.sourceMode = kBulkReplaceSource;
  int round = 0, changed = 0;
  {
    // One run untimed: the book just written is then read and written as any book.
    s.sourceText = "Sammlung 0";
    DeferredBookSyncs syncs;
    (void)RunBulkChangeOver(w.store, false, items, s);
    (void)syncs.Finish();
  }
  const std::string records = TdbList::BookFilePath("", ".bok");
  const long long before = FileSize(records);
  const bench::PeakGrowth peak;
  for (auto _ : state) {
    s.sourceText = "Sammlung " + std::to_string(++round);
    DeferredBookSyncs syncs;  // as the window runs it
    const BulkRun run = RunBulkChangeOver(w.store, false, items, s);
    changed = run.changed;
    if (!syncs.Finish() || changed != n) state.SkipWithError("not every recipe changed");
  }
  state.counters["recipes"] = changed;
  // The bytes of a changed record, as appended.
  state.counters["record_bytes"] =
      static_cast<double>(FileSize(records) - before) / (static_cast<double>(n) * round);
  state.counters["peak_rss_growth_MB"] = peak.MB();
  state.SetItemsProcessed(state.iterations() * n);
}
// The three sizes every benchmark here runs at, timed alike.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(2500)
      ->Arg(10000)
      ->Arg(40000)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(tav::bench::Iterations(5));
}
BENCHMARK(BM_BulkChange)->Apply(Sizes);

// Copy and move of every recipe of a book into another, as the main window runs them
// (RecipeCopy inside one DeferredBookSyncs): the copies appended to the target in batches of
// 8 MB, each synced once, and on a move the originals of each batch deleted together after it.
// Each round starts from the same books: the source as written, the target empty.
void CopyAll(benchmark::State& state, bool move) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  w.Have(n);
  const std::string from = "Quelle" + std::to_string(n), to = "Ziel" + std::to_string(n),
                    empty = "Leer" + std::to_string(n);
  for (const std::string& name : {from, to, empty}) {
    KBOOK book;
    book.name = name;
    if (w.books.FindKBookId(name) == -1 && !w.books.CreateKBook(book)) {
      state.SkipWithError("the books could not be made");
      return;
    }
  }
  const auto put = [&](const std::string& source, const std::string& into) {
    // Synced, so that no round's sync waits for the bytes put here.
    for (const char* ext : {".bok", ".idx"})
      if (!std::filesystem::copy_file(w.data + source + ext, w.data + into + ext,
                                      std::filesystem::copy_options::overwrite_existing) ||
          !SyncFileAt(w.data + into + ext))
        std::exit(1);
  };
  int copied = 0, deleted = 0;
  const bench::PeakGrowth peak;
  for (auto _ : state) {
    state.PauseTiming();
    put("Buch" + std::to_string(n), from);
    put(empty, to);
    w.options.SetParaString(6, from);
    const bool opened = w.books.SelectKBook(from) && w.store.ReloadBookIndex() &&
                        static_cast<int>(w.store.BookIndex().size()) == n;
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError("the book did not open whole");
      return;
    }
    DeferredBookSyncs syncs;  // as the window runs it
    RecipeCopy copy(w.store, false, move);
    std::string title;
    for (int i = 0; i < n && !copy.Failed(); ++i) (void)copy.Add(i, to, title);
    (void)copy.Flush();
    copied = copy.Copied();
    deleted = static_cast<int>(copy.Deleted().size());
    if (!syncs.Finish() || copied != n || deleted != (move ? n : 0))
      state.SkipWithError("not every recipe copied");
  }
  state.counters["recipes"] = copied;
  state.counters["peak_rss_growth_MB"] = peak.MB();
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_CopyRecipes(benchmark::State& state) {
  CopyAll(state, false);
}
void BM_MoveRecipes(benchmark::State& state) {
  CopyAll(state, true);
}
BENCHMARK(BM_CopyRecipes)->Apply(Sizes);
BENCHMARK(BM_MoveRecipes)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
