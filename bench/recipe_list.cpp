// The recipe list's own work on books of 1,000, 10,000 and 100,000 recipes with varied titles:
// opening a book to the list's rows in their order (index load, fill and sort, what the window
// does apart from drawing), a quick-search keystroke over every title, and filling the list
// with one main category; and the growth of the first two over 25,000, 100,000 and 400,000.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "bench_data_root.h"
#include "bench_memory.h"
#include "bench_smoke.h"
#include "bench_temp.h"
#include "platform/settings_store.h"
#include "recipe_list_books.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_list_view.h"
#include "recipedb/recipe_store.h"
#include "recipes/recipe_list_rows.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/options_store.h"

namespace {

using namespace tav;
using tav::bench::WriteListBook;

// The list pane's part of a fill, as the window does it: rows appended, then sorted.
class RowsView : public RecipeListView {
 public:
  bool IsSearchMode() const override { return false; }
  void SetCategoryIndex(int) override {}
  void BeginFill() override {}
  void EndFill() override { rows.Sort(); }
  void ClearRecipeList() override {
    rows.Clear();
    if (ctx().dbList) rows.Reserve(ctx().dbList->BookIndex().size());
  }
  void AddRecipeListItem(const REZINDEX* entry, int index) override {
    if (entry->deleted == 0) rows.Append(entry->Title(), index);
  }
  void ForgetShownRecipe() override {}
  RecipeListRows rows;
};

struct World : bench::BenchDataRoot {
  RowsView list;
  std::set<int> written;

  World() : BenchDataRoot("list") {
    ctx().recipeList = &list;
    // The smoke run measures the two smaller books only.
    for (int n : {1000, 10000, 100000})
      if (n < 100000 || !bench::SmokeRun()) Have(n);
  }

  // The book of n recipes, written at its first use.
  void Have(int n) {
    if (!written.insert(n).second) return;
    WriteListBook(root, "Buch" + std::to_string(n), n);
    books.ScanKBooks();
  }

  void Open(int n) {
    Have(n);
    const std::string name = "Buch" + std::to_string(n);
    options.SetParaString(6, name);
    books.SelectKBook(name);
    // A book that does not open would time an empty list.
    tav::bench::Require(store.ReloadBookIndex(), "store.ReloadBookIndex");
  }
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_OpenBookToSortedRows(benchmark::State& state) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    w.Open(n);
    benchmark::DoNotOptimize(w.list.rows.Item(0));
  }
  if (w.list.rows.Count() != n - n / 10) state.SkipWithError("list not filled");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OpenBookToSortedRows)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// One keystroke: the text changed, so the walk starts at the top. "ZZ" matches no title, so
// every title is looked at; "MIT R" matches early.
void BM_QuickSearchKeystroke(benchmark::State& state) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  w.Open(n);
  const std::string text = state.range(1) ? "ZZ" : UpperCaseAnsi("mit R");
  const bool none = state.range(1) != 0;
  for (auto _ : state) {
    const int found = w.list.rows.Find(UpperCaseAnsi(text), -1, false, false);
    if ((found < 0) != none) state.SkipWithError("unexpected result");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * (none ? w.list.rows.Count() : 1));
}
BENCHMARK(BM_QuickSearchKeystroke)
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

// A growth benchmark's three sizes, timed by the CPU of all the process's threads.
void GrowthSizes(benchmark::internal::Benchmark* b) {
  b->Arg(25000)->Arg(100000)->Arg(400000)->MeasureProcessCPUTime()->UseRealTime();
}

// Growth: opening a book of 25,000, 100,000 and 400,000 recipes to its sorted rows, and a
// keystroke that looks at every title of it; the CPU and the peak memory of each.
// Each size of the open is timed alike, as the user meets it: the book's first open in the
// process, one iteration (the heap has lent nothing to it yet). scripts/bench runs each size in
// a process of its own.
void BM_OpenBookGrowth(benchmark::State& state) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  w.Have(n);
  const bench::PeakGrowth peak;
  for (auto _ : state) {
    w.Open(n);
    benchmark::DoNotOptimize(w.list.rows.Item(0));
  }
  if (w.list.rows.Count() != n - n / 10) state.SkipWithError("list not filled");
  state.counters["rows"] = w.list.rows.Count();
  state.counters["peak_rss_growth_MB"] = peak.MB();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OpenBookGrowth)->Apply(GrowthSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_QuickSearchGrowth(benchmark::State& state) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  w.Open(n);
  const std::string text = UpperCaseAnsi("ZZ");  // in no title: every title is looked at
  const bench::PeakGrowth peak;
  for (auto _ : state) {
    const int found = w.list.rows.Find(text, -1, false, false);
    if (found >= 0) state.SkipWithError("unexpected result");
    benchmark::DoNotOptimize(found);
  }
  state.counters["rows"] = w.list.rows.Count();
  state.counters["peak_rss_growth_MB"] = peak.MB();
  state.SetItemsProcessed(state.iterations() * w.list.rows.Count());
}
BENCHMARK(BM_QuickSearchGrowth)->Apply(GrowthSizes)->Unit(benchmark::kMicrosecond);

void BM_FillOneCategory(benchmark::State& state) {
  World& w = TheWorld();
  w.Open(10000);
  for (auto _ : state) {
    w.store.FillRecipeList(7);
    benchmark::DoNotOptimize(w.list.rows.Count());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["rows"] = w.list.rows.Count();
}
BENCHMARK(BM_FillOneCategory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
