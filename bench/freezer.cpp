// The freezer inventory on a full household's data: five freezers of 20 compartments holding
// 2,000 foods between them (names with umlauts, amounts as people write them, about half with
// a best-before date), loaded from and saved to CoolBoxes.dat, and the best-before check over
// all of it; the heap set up as the program's start does.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench_data_root.h"
#include "bench_temp.h"
#include "kitchen/freezer/best_before.h"
#include "kitchen/freezer/freezer_records.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace {

using namespace tav;

// Names with umlauts written as single bytes; each food picks one by rng() modulo the array size.
const char* const kFoods[] = {"Rinderrouladen",
                              "Hackfleisch gemischt",
                              "H\xE4hnchenbrustfilet",
                              "Lachsfilet",
                              "Erbsen",
                              "Blattspinat",
                              "Himbeeren",
                              "Br\xF6tchen",
                              "Gem\xFCsesuppe",
                              "Schweinekoteletts",
                              "Gr\xFCne Bohnen",
                              "Vanilleeis",
                              "Pizzateig",
                              "Kr\xE4uter (Dill)"};
const char* const kAmounts[] = {"500 g",
                                "4 St\xFC"
                                "ck",
                                "1 kg",
                                "??? g",
                                "2 Portionen",
                                "1/2 Laib",
                                "300 g",
                                "1 l"};

// Five freezers, 20 compartments each, 2,000 foods.
std::vector<CO_SCHRANK> Household() {
  // A fixed seed makes every call build the same household, so the load, save and check benchmarks
  // all work on identical data.
  std::mt19937 rng(26);
  std::vector<CO_SCHRANK> freezers;
  for (int s = 0; s < 5; ++s) {
    CO_SCHRANK f;
    f.name = "Gefrierschrank " + std::to_string(s + 1) +
             (s % 2 ? " im Keller"
                    : " K\xFC"
                      "che");
    f.count = 20;
    // True for s = 1 and 3, the two cellar freezers.
    f.fromBottom = s % 2 == 1;
    // There are 25 compartment slots, but only the first 20 get names and foods below.
    f.faecher.resize(25);
    for (int c = 0; c < 20; ++c)
      f.faecher[c].name =
          "Fach f\xFC"
          "r " +
          std::to_string(c);
    freezers.push_back(std::move(f));
  }
  // k % 5 picks the freezer and (k / 5) % 20 the compartment, so each freezer gets 400 foods and
  // each compartment 20; for example, k = 7 goes to freezer 2, compartment 1.
  for (int k = 0; k < 2000; ++k) {
    CO_LMITTEL food;
    food.name = kFoods[rng() % std::size(kFoods)];
    food.amount = kAmounts[rng() % std::size(kAmounts)];
    // Days stop at 28 so every day-month pair is a real date.
    food.sinceDay = 1 + static_cast<int>(rng() % 28);
    food.sinceMonth = 1 + static_cast<int>(rng() % 12);
    food.sinceYear = 2024 + static_cast<int>(rng() % 3);
    // About half the foods get a best-before date; the order of the rng() calls fixes the data, so
    // reordering them changes every later value.
    if (rng() % 2) {
      food.mhdMonth = 1 + static_cast<int>(rng() % 12);
      food.mhdYear = 2025 + static_cast<int>(rng() % 3);
      // In about two of three cases the day stays 0, leaving a month-and-year date only.
      food.mhdDay = rng() % 3 ? 0 : 1 + static_cast<int>(rng() % 28);
    }
    food.opened = rng() % 7 == 0;
    freezers[k % 5].faecher[(k / 5) % 20].foods.push_back(food);
  }
  return freezers;
}

void BM_LoadFreezers(benchmark::State& state) {
  bench::BenchDataRoot root("freezer-load");
  FreezerInventory inv;
  inv.folder = root.data + "DE/";
  inv.freezers = Household();
  // The file is written once beforehand, so every iteration times only reading it.
  tav::bench::Require(inv.SaveFreezers(), "inv.SaveFreezers");
  for (auto _ : state) {
    inv.LoadFreezers();
    benchmark::DoNotOptimize(inv.freezers.data());
  }
  state.counters["foods"] = 2000;
}
BENCHMARK(BM_LoadFreezers)->Unit(benchmark::kMillisecond);

// Written through a temporary file and renamed, flushed to the disk, as the window saves.
void BM_SaveFreezers(benchmark::State& state) {
  bench::BenchDataRoot root("freezer-save");
  FreezerInventory inv;
  inv.folder = root.data + "DE/";
  inv.freezers = Household();
  // Each iteration rewrites the same file, and the byte counter reads its size after the last one.
  for (auto _ : state) benchmark::DoNotOptimize(inv.SaveFreezers());
  state.counters["bytes"] = static_cast<double>(FileSize(inv.FreezerPath()));
}
BENCHMARK(BM_SaveFreezers)->Unit(benchmark::kMillisecond);

void BM_BestBeforeCheck(benchmark::State& state) {
  const std::vector<CO_SCHRANK> freezers = Household();
  size_t listed = 0;
  for (auto _ : state) {
    // A fixed date keeps the result independent of today; with best-before years 2025 to 2027,
    // some dates fall before it and some after.
    const auto list = BuildBestBeforeList(freezers, false, {}, ClockDate{15, 3, 2026});
    listed = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  // The input is the same on every iteration, so the last count stands for all of them.
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_BestBeforeCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
