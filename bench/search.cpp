// The searches over generated books: ten books of 10,000 recipes (about 190 MB of record files,
// every fifth recipe saved twice), each recipe with a title from a small vocabulary, 8-16
// ingredient lines, about 1 KB of preparation text, remarks and stored energy. Measures
// - the power search over the ten books against `cat` reading the same files to /dev/null in
//   the same iteration (the figure to watch is the ratio),
// - the duplicate search over the 100,000 recipes (one in a hundred is a copy of another, many
//   titles repeat),
// - the bulk change of 1,000 recipes of a book (read, change, store as the editor stores).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_data_root.h"
#include "bench_memory.h"
#include "bench_smoke.h"
#include "bench_temp.h"
#include "platform/text_file.h"
#include "recipe_list_books.h"
#include "recipedb/recipe_records.h"
#include "recipedb/record_file.h"
#include "recipes/bulk_change.h"
#include "recipes/duplicate_search.h"
#include "recipes/power_search.h"

extern char** environ;

namespace {

using namespace tav;
using Clock = std::chrono::steady_clock;

constexpr int kBooks = 10;
constexpr int kPerBook = 10000;

REZBLOCK MakeRecipe(std::mt19937& rng, int i) {
  static const char* units[] = {"g",
                                "EL",
                                "TL",
                                "ml",
                                "St\xFC"
                                "ck",
                                "Prise",
                                "Bund",
                                ""};
  static const char* foods[] = {"Weizenmehl",
                                "Zucker",
                                "Butter",
                                "Eier",
                                "Milch",
                                "Salz",
                                "Pfeffer, schwarz",
                                "Zwiebeln",
                                "Knoblauchzehen",
                                "Tomaten",
                                "Sahne",
                                "Petersilie",
                                "\xC4pfel",
                                "Kartoffeln, festkochend",
                                "Karotten",
                                "Lauch",
                                "Speck, durchwachsen",
                                "Parmesan",
                                "Oliven\xF6l",
                                "Zitronensaft",
                                "Hefe",
                                "Zimt",
                                "Rosinen",
                                "H\xFChnerbr\xFChe"};
  static const char* sentences[] = {
      "Die Zwiebeln sch\xE4len, fein w\xFC"
      "rfeln und in der Butter glasig d\xFCnsten. ",
      "Mehl, Zucker und Eier zu einem glatten Teig verr\xFChren und 30 Minuten ruhen lassen. ",
      "Den Backofen auf 180 \xB0"
      "C vorheizen, die Form fetten und mit Mehl bestauben. ",
      "Mit Salz, Pfeffer und einer Prise Muskat abschmecken, dann zugedeckt garen. ",
      "Die Kartoffeln in Salzwasser etwa 20 Minuten kochen, absch\xFC"
      "tten und ausdampfen lassen. ",
      "Sahne angie\xDF"
      "en, einmal aufkochen und bei kleiner Hitze 10 Minuten k\xF6"
      "cheln lassen. ",
      "Zum Schluss mit gehackter Petersilie bestreuen und sofort servieren. "};
  REZBLOCK r;
  ClearRezBlock(r);
  r.title = bench::ListTitle(rng);
  if (rng() % 10 != 0) r.title += " Nr. " + std::to_string(i);
  r.recipeIdHigh = 0x02A12345;
  r.recipeIdLow = i;
  r.categories[0] = static_cast<uint16_t>(1 + rng() % 30);
  r.categories[1] = static_cast<uint16_t>(rng() % 3 ? 0 : 1 + rng() % 30);
  r.servings = 1 + static_cast<int>(rng() % 8);
  r.createdBy = rng() % 2 ? "Anna Beispiel" : "Bernd M\xFCller";
  r.createdDate = "12.3.2004";
  r.source = rng() % 3 ? "Omas Kochbuch, Seite " + std::to_string(rng() % 300) : "";
  r.hint = rng() % 2 ? "schnell, preiswert" : "festlich";
  r.points = std::to_string(rng() % 10);
  const int lines = 8 + static_cast<int>(rng() % 9);
  for (int k = 0; k < lines; ++k)
    r.lines.push_back({std::to_string(1 + rng() % 500), units[rng() % std::size(units)],
                       foods[rng() % std::size(foods)], k % 3 ? "" : "B100000", k % 4 ? 0 : -1, 0});
  while (r.text.size() < 1000) r.text += sentences[rng() % std::size(sentences)];
  if (rng() % 3 == 0) r.remarks.push_back({"Schmeckt auch kalt sehr gut.", "Anna"});
  REZSTOFFMENGE kcal;
  std::strcpy(kcal.code, "GCAL");
  kcal.value = std::to_string(200 + rng() % 3000);
  r.nutrients.push_back(kcal);
  return r;
}

// A book straight into its files; every hundredth recipe repeats an earlier one exactly.
void WriteBook(const std::string& data, const std::string& name, int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bok = RecordFileHeader();
  std::string idx = IndexFileHeader();
  const int32_t counter = n + 1;
  idx.append(reinterpret_cast<const char*>(&counter), 4);
  std::vector<REZBLOCK> earlier;
  std::string rec;
  for (int i = 0; i < n; ++i) {
    REZBLOCK r =
        i % 100 == 99 && !earlier.empty() ? earlier[rng() % earlier.size()] : MakeRecipe(rng, i);
    if (i % 500 == 0) earlier.push_back(r);
    r.number = i + 1;
    REZINDEX e;
    if (i % 5 == 0) {
      EncodeRecipeRecord(r, rec);
      rec[kRecordDeletedPos] = 1;  // superseded
      bok += rec;
    }
    EncodeRecipeRecord(r, rec);
    e.SetTitle(r.title);
    e.number = r.number;
    e.offset = static_cast<int32_t>(bok.size());
    e.length = static_cast<int32_t>(rec.size());
    std::memcpy(e.categories, r.categories, sizeof e.categories);
    bok += rec;
    idx.append(reinterpret_cast<const char*>(&e), sizeof e);
  }
  tav::bench::Require(WriteFileAtomic(data + name + ".bok", bok), "WriteFileAtomic");
  tav::bench::Require(WriteFileAtomic(data + name + ".idx", idx), "WriteFileAtomic");
  tav::bench::Require(WriteTextLines(data + name + ".inf",
                                     {"", std::to_string(65436 - static_cast<int>(seed)), "0", ""}),
                      "WriteTextLines");
}

struct World : bench::BenchDataRoot {
  std::vector<std::string> names, files;
  long long bytes = 0;

  World() : BenchDataRoot("search") {
    for (int b = 0; b < kBooks; ++b) {
      names.push_back("Buch" + std::to_string(b));
      WriteBook(data, names.back(), kPerBook, static_cast<unsigned>(b + 1));
      files.push_back(data + names.back() + ".bok");
      bytes += static_cast<long long>(std::filesystem::file_size(files.back()));
    }
    WriteBook(data, "Tausend", 1000, 99);
    books.ScanKBooks();
  }
  // Seconds `cat` takes to copy the ten record files to /dev/null.
  double CatSeconds() const {
    std::vector<std::string> args = {"cat"};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) == 0)
      waitpid(pid, &status, 0);
    const auto t1 = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(t1 - t0).count();
  }
};

World& TheWorld() {
  static World world;
  return world;
}

int SearchAll(World& w, const PowerSearchCriteria& c) {
  PowerSearch ps(c);
  int hits = 0;
  ps.onHit = [&hits](const REZINDEX&) { ++hits; };
  ps.keepGoing = [] { return true; };
  for (size_t b = 0; b < w.files.size(); ++b)
    ps.SearchBook(w.files[b], static_cast<int16_t>(-100 - static_cast<int>(b)));
  return hits;
}

// The power search and `cat` over the same files, in turn in every iteration; the iteration
// time is the search's, `cat_ms` and `ratio` set it against cat.
void PowerSearchVsCat(benchmark::State& state, const PowerSearchCriteria& c) {
  World& w = TheWorld();
  double search = 0, cat = 0;
  int hits = 0;
  for (auto _ : state) {
    cat += w.CatSeconds();
    const auto t0 = Clock::now();
    hits = SearchAll(w, c);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    search += s;
    state.SetIterationTime(s);
  }
  state.counters["hits"] = hits;
  state.counters["MB"] = static_cast<double>(w.bytes) / 1e6;
  state.counters["cat_ms"] = 1000 * cat / static_cast<double>(state.iterations());
  state.counters["ratio"] = search / cat;
  state.SetBytesProcessed(state.iterations() * w.bytes);
}

void BM_PowerSearchTitle(benchmark::State& state) {
  PowerSearchCriteria c;
  c.title = "Kuchen !Apfel";
  PowerSearchVsCat(state, c);
}
BENCHMARK(BM_PowerSearchTitle)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every field that reads most of a record: a word of the text, an ingredient, energy.
void BM_PowerSearchTextIngredientsEnergy(benchmark::State& state) {
  PowerSearchCriteria c;
  c.text = "\"kleiner Hitze\" !Rosinen";
  c.oneAnd = true;
  c.andWords = {"Sahne", "Speck"};
  c.energyLimitKcal = 400;
  PowerSearchVsCat(state, c);
}
BENCHMARK(BM_PowerSearchTextIngredientsEnergy)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DuplicateSearch100000(benchmark::State& state) {
  World& w = TheWorld();
  int groups = 0;
  for (auto _ : state) {
    DuplicateFinder f;
    f.maxDupes = 1000000;
    for (size_t b = 0; b < w.names.size(); ++b) {
      DUPESBOOK book;
      book.bookId = w.books.FindKBookId(w.names[b]);
      book.name = w.names[b];
      ScanBookForDupes(w.files[b], true, book.entries);
      f.books.push_back(std::move(book));
    }
    groups = f.CompareDupes();
  }
  state.counters["groups"] = groups;
  state.SetItemsProcessed(state.iterations() * kBooks * kPerBook);
}
BENCHMARK(BM_DuplicateSearch100000)->Unit(benchmark::kMillisecond);

// --- growth: the searches over 62,500, 250,000 and 1,000,000 recipes ---------------------------

constexpr int kGrowthBook = 62500;  // recipes a book of the growth world

// A dish as archives hold it again and again: "Apfelkuchen", "Kartoffelsalat" ...
std::string CommonTitle(std::mt19937& rng) {
  static const char* kind[] = {"Apfel",  "Kartoffel", "Nudel",   "Reis",    "Linsen",
                               "Kirsch", "K\xE4se",   "Tomaten", "Zwiebel", "Pilz",
                               "Kraut",  "Spinat",    "Lauch",   "Bohnen"};
  static const char* dish[] = {"kuchen",
                               "salat",
                               "suppe",
                               "auflauf",
                               "torte",
                               "strudel",
                               "brot",
                               "pfanne",
                               "eintopf",
                               "quiche",
                               "gratin",
                               "sauce",
                               "taschen",
                               "kn\xF6"
                               "del",
                               "pfannkuchen"};
  return std::string(kind[rng() % std::size(kind)]) + dish[rng() % std::size(dish)];
}

// An ingredient line from the stocks.
template <size_t A, size_t U, size_t F, size_t W>
REZZUTAT GrowthLine(std::mt19937& rng, const char* const (&amounts)[A],
                    const char* const (&units)[U], const char* const (&foods)[F],
                    const char* const (&ways)[W]) {
  const char* amount = amounts[rng() % A];
  const char* unit = units[rng() % U];
  const char* food = foods[rng() % F];
  return {amount, unit, std::string(food) + ways[rng() % W], "", 0, 0};
}

// The shapes of the growth worlds.
enum class Shape {
  kMixed,         // four in ten recipes with a dish's title, the others with titles of their own
  kTitlesRepeat,  // every recipe with a dish's title: 300 of each in 62,500, 4,800 in a million
  kLinesRecur,    // as kTitlesRepeat, each dish's lines from a stock of 24 of its own
};

// Recipes of the growth world: four in ten (every one, by the shape) with one of 210 dishes as
// their title, so that a title comes back 120 times in 62,500 recipes and 1,900 times in a
// million, the others with titles of their own; ingredient lines from a stock of amounts,
// units, foods and ways of cutting, or from the dish's own 24 lines, which then recur across
// its recipes as in a collection of hundreds of apple cakes; about 300 bytes of text. One in a
// hundred repeats an earlier recipe of the world, one in three of those with a line changed.
REZBLOCK GrowthRecipe(std::mt19937& rng, int i, std::vector<REZBLOCK>& earlier, Shape shape) {
  static const char* amounts[] = {"1",   "2",   "3",   "4",   "1/2", "1/4",
                                  "100", "125", "200", "250", "500", "750"};
  static const char* units[] = {"g",
                                "EL",
                                "TL",
                                "ml",
                                "St\xFC"
                                "ck",
                                "Prise",
                                "Bund",
                                ""};
  static const char* foods[] = {"Mehl",  "Zucker",     "Butter",   "Eier",        "Milch",
                                "Salz",  "Pfeffer",    "Zwiebeln", "Knoblauch",   "Tomaten",
                                "Sahne", "Petersilie", "\xC4pfel", "Kartoffeln",  "Karotten",
                                "Lauch", "Speck",      "Parmesan", "Oliven\xF6l", "Zitronensaft",
                                "Hefe",  "Zimt",       "Rosinen",  "Quark",       "Schinken",
                                "Reis",  "Linsen",     "Kirschen", "Spinat",      "Pilze"};
  static const char* ways[] = {"",
                               "",
                               "",
                               ", fein gehackt",
                               ", gew\xFCrfelt",
                               ", gerieben",
                               ", in Scheiben",
                               ", zimmerwarm",
                               ", frisch"};
  if (i % 100 == 99 && !earlier.empty()) {
    REZBLOCK r = earlier[rng() % earlier.size()];
    if (rng() % 3 == 0 && !r.lines.empty())
      r.lines[rng() % r.lines.size()].amount = amounts[rng() % std::size(amounts)];
    return r;
  }
  REZBLOCK r;
  ClearRezBlock(r);
  r.title = shape != Shape::kMixed || rng() % 10 < 4
                ? CommonTitle(rng)
                : bench::ListTitle(rng) + " Nr. " + std::to_string(i);
  r.recipeIdHigh = 0x02A12345;
  r.recipeIdLow = i;
  r.categories[0] = static_cast<uint16_t>(1 + rng() % 30);
  r.servings = 1 + static_cast<int>(rng() % 8);
  r.createdBy = rng() % 2 ? "Anna Beispiel" : "Bernd M\xFCller";
  r.source = rng() % 3 ? "Omas Kochbuch, Seite " + std::to_string(rng() % 300) : "";
  const int lines = 6 + static_cast<int>(rng() % 9);
  if (shape == Shape::kLinesRecur) {
    // The dish's own stock of 24 lines, drawn once by a generator its title seeds.
    static std::map<std::string, std::vector<REZZUTAT>> stocks;
    std::vector<REZZUTAT>& stock = stocks[r.title];
    if (stock.empty()) {
      std::mt19937 draw(static_cast<unsigned>(std::hash<std::string>{}(r.title)));
      for (int k = 0; k < 24; ++k) stock.push_back(GrowthLine(draw, amounts, units, foods, ways));
    }
    for (int k = 0; k < lines; ++k) r.lines.push_back(stock[rng() % stock.size()]);
  } else {
    for (int k = 0; k < lines; ++k) r.lines.push_back(GrowthLine(rng, amounts, units, foods, ways));
  }
  while (r.text.size() < 300)
    r.text += "Alles gut verr\xFChren, in eine gefettete Form geben und bei 180 Grad backen. ";
  REZSTOFFMENGE kcal;
  std::strcpy(kcal.code, "GCAL");
  kcal.value = std::to_string(200 + rng() % 3000);
  r.nutrients.push_back(kcal);
  if (i % 400 == 0) earlier.push_back(r);
  return r;
}

// Sixteen books of 62,500 such recipes, each written at its first use.
struct GrowthWorld : bench::BenchDataRoot {
  std::vector<std::string> names, files;
  std::vector<REZBLOCK> earlier;  // recipes the next books repeat
  std::mt19937 rng{11};
  int recipes = 0;
  Shape shape;

  explicit GrowthWorld(Shape s) : BenchDataRoot("growth"), shape(s) {}

  // The first `n` recipes, in whole books; the first book's first quarter is a book of its
  // own as well (`quarter`), for the searches of fewer recipes than a book holds.
  void Have(int n) {
    while (recipes < n) {
      names.push_back("Wachstum" + std::to_string(names.size() + 1));
      std::string bok = RecordFileHeader(), idx = IndexFileHeader(), rec;
      const int32_t counter = kGrowthBook + 1;
      idx.append(reinterpret_cast<const char*>(&counter), 4);
      for (int i = 0; i < kGrowthBook; ++i) {
        REZBLOCK r = GrowthRecipe(rng, recipes + i, earlier, shape);
        r.number = i + 1;
        EncodeRecipeRecord(r, rec);
        REZINDEX e;
        e.SetTitle(r.title);
        e.number = r.number;
        e.offset = static_cast<int32_t>(bok.size());
        e.length = static_cast<int32_t>(rec.size());
        bok += rec;
        idx.append(reinterpret_cast<const char*>(&e), sizeof e);
        if (recipes == 0 && i + 1 == kGrowthBook / 4) Write("Wachstum0", bok, idx);
      }
      Write(names.back(), bok, idx);
      files.push_back(data + names.back() + ".bok");
      recipes += kGrowthBook;
    }
    books.ScanKBooks();
  }
  std::string quarter() const { return data + "Wachstum0.bok"; }

 private:
  void Write(const std::string& name, const std::string& bok, const std::string& idx) {
    tav::bench::Require(WriteFileAtomic(data + name + ".bok", bok), "WriteFileAtomic");
    tav::bench::Require(WriteFileAtomic(data + name + ".idx", idx), "WriteFileAtomic");
    tav::bench::Require(
        WriteTextLines(data + name + ".inf", {"", std::to_string(65000 - names.size()), "0", ""}),
        "WriteTextLines");
  }
};

// A growth world of the shape, in the context while a growth benchmark runs; the other
// benchmarks' world again after it.
class InGrowthWorld {
 public:
  explicit InGrowthWorld(Shape shape = Shape::kMixed) : before_(ctx()) {
    static GrowthWorld mixed(Shape::kMixed), titles(Shape::kTitlesRepeat),
        lines(Shape::kLinesRecur);
    world_ = shape == Shape::kMixed ? &mixed : shape == Shape::kTitlesRepeat ? &titles : &lines;
    world_->Install();
  }
  ~InGrowthWorld() { ctx() = before_; }
  GrowthWorld* operator->() const { return world_; }

 private:
  Context before_;
  GrowthWorld* world_;
};

// A growth benchmark's three sizes, timed by the CPU of all the process's threads.
void GrowthSizes(benchmark::internal::Benchmark* b) {
  b->Arg(kGrowthBook)
      ->Arg(4 * kGrowthBook)
      ->Arg(16 * kGrowthBook)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
}

void BM_PowerSearchGrowth(benchmark::State& state) {
  const InGrowthWorld w;
  const int n = static_cast<int>(state.range(0));
  w->Have(n);
  PowerSearchCriteria c;
  c.text = "\"180 Grad\" !Rosinen";
  c.oneAnd = true;
  c.andWords = {"Sahne", "Speck"};
  c.energyLimitKcal = 400;
  int hits = 0;
  const bench::PeakGrowth peak;
  for (auto _ : state) {
    PowerSearch ps(c);
    hits = 0;
    ps.onHit = [&hits](const REZINDEX&) { ++hits; };
    ps.keepGoing = [] { return true; };
    for (int b = 0; b < n / kGrowthBook; ++b)
      ps.SearchBook(w->files[static_cast<size_t>(b)], static_cast<int16_t>(-100 - b));
  }
  state.counters["hits"] = hits;
  state.counters["peak_rss_growth_MB"] = peak.MB();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PowerSearchGrowth)->Apply(GrowthSizes)->Iterations(tav::bench::Iterations(3));

// The duplicate search over a growth world of the shape.
void DuplicateSearchGrowth(benchmark::State& state, Shape shape) {
  const InGrowthWorld w(shape);
  const int n = static_cast<int>(state.range(0));
  w->Have(n);
  int groups = 0;
  double scan = 0;
  const bench::PeakGrowth peak;
  for (auto _ : state) {
    DuplicateFinder f;
    f.maxDupes = 1000000;
    const double t0 = bench::ProcessCpuSeconds();
    for (int b = 0; b * kGrowthBook < n; ++b) {
      DUPESBOOK book;
      book.name = n < kGrowthBook ? "Wachstum0" : w->names[static_cast<size_t>(b)];
      book.bookId = w->books.FindKBookId(book.name);
      ScanBookForDupes(n < kGrowthBook ? w->quarter() : w->files[static_cast<size_t>(b)], true,
                       book.entries);
      f.books.push_back(std::move(book));
    }
    scan += bench::ProcessCpuSeconds() - t0;
    groups = f.CompareDupes();
  }
  state.counters["groups"] = groups;
  // The part of the CPU that reads the record heads; the rest groups, reads and compares.
  state.counters["scan_cpu_ms"] = 1000 * scan / static_cast<double>(state.iterations());
  state.counters["peak_rss_growth_MB"] = peak.MB();
  state.SetItemsProcessed(state.iterations() * n);
}

// The duplicate search's four sizes: a quarter of a book (the first book's front), then the
// growth sizes.
void DupesGrowthSizes(benchmark::internal::Benchmark* b) {
  b->Arg(kGrowthBook / 4);
  GrowthSizes(b);
}

void BM_DuplicateSearchGrowth(benchmark::State& state) {
  DuplicateSearchGrowth(state, Shape::kMixed);
}
BENCHMARK(BM_DuplicateSearchGrowth)->Apply(DupesGrowthSizes)->Iterations(tav::bench::Iterations(3));

// Every title repeats: runs of thousands of recipes of one title.
void BM_DuplicateSearchGrowthTitlesRepeat(benchmark::State& state) {
  DuplicateSearchGrowth(state, Shape::kTitlesRepeat);
}
BENCHMARK(BM_DuplicateSearchGrowthTitlesRepeat)
    ->Apply(DupesGrowthSizes)
    ->Iterations(tav::bench::Iterations(3));

// Every title repeats and its recipes' lines come from one stock of 24: most pairs share lines.
void BM_DuplicateSearchGrowthLinesRecur(benchmark::State& state) {
  DuplicateSearchGrowth(state, Shape::kLinesRecur);
}
BENCHMARK(BM_DuplicateSearchGrowthLinesRecur)
    ->Apply(DupesGrowthSizes)
    ->Iterations(tav::bench::Iterations(3));

void BM_BulkChange1000(benchmark::State& state) {
  World& w = TheWorld();
  w.options.SetParaString(6, "Tausend");
  w.books.SelectKBook("Tausend");
  tav::bench::Require(w.store.ReloadBookIndex(), "w.store.ReloadBookIndex");
  BulkChangeSettings s;
  s.source = true;
  s.sourceMode = kBulkReplaceSource;
  int round = 0;
  for (auto _ : state) {
    s.sourceText = "Sammlung " + std::to_string(++round);
    std::vector<int> items(1000);
    for (int item = 0; item < 1000; ++item) items[static_cast<size_t>(item)] = item;
    DeferredBookSyncs syncs;  // as the bulk change window runs it
    const int changed = RunBulkChangeOver(w.store, false, items, s).changed;
    if (!syncs.Finish() || changed != 1000) state.SkipWithError("not every recipe changed");
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BulkChange1000)->Unit(benchmark::kMillisecond)->Iterations(tav::bench::Iterations(5));

}  // namespace

BENCHMARK_MAIN();
