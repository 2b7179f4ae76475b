// The kitchen's computations on realistic data: the buying list of 30 recipes with 20
// ingredient lines each (amounts as recipes write them, many ingredients in several recipes,
// servings changed, sixteen dealers with 600 ingredient names), and reading one week of the
// planner with 10 entries a day from a WPlan.ini that holds a year of plans; the buying list of a
// shopping list of 20,000 recipes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench_data_root.h"
#include "bench_temp.h"
#include "kitchen/shopping/dealers.h"
#include "kitchen/shopping/shopping_computation.h"
#include "kitchen/weekplan/week_plan.h"
#include "week_plans.h"

namespace {

using namespace tav;

// Forty-eight shared ingredient names. Records draws recipe lines from them, so the same name
// turns up in several recipes and those lines can merge. Dealers hands them out to the sixteen
// dealers.
const char* const kIngredients[] = {"Mehl",
                                    "Zucker",
                                    "Butter",
                                    "Eier",
                                    "Milch",
                                    "Sahne",
                                    "Zwiebeln",
                                    "Knoblauch",
                                    "Salz",
                                    "Pfeffer",
                                    "Oliven\xF6l",
                                    "Tomaten",
                                    "Kartoffeln",
                                    "M\xF6hren",
                                    "Lauch",
                                    "Sellerie",
                                    "Petersilie",
                                    "Schnittlauch",
                                    "Speck",
                                    "Rindfleisch",
                                    "H\xE4hnchenbrust",
                                    "Lachsfilet",
                                    "Reis",
                                    "Nudeln",
                                    "Paprikapulver",
                                    "Zitronen",
                                    "\xC4pfel",
                                    "Vanillezucker",
                                    "Backpulver",
                                    "Hefe",
                                    "Quark",
                                    "Schmand",
                                    "Gouda",
                                    "Parmesan",
                                    "Spinat",
                                    "Champignons",
                                    "Br\xFChe",
                                    "Wei\xDFwein",
                                    "Senf",
                                    "Honig",
                                    "Zimt",
                                    "Muskatnuss",
                                    "Lorbeerbl\xE4tter",
                                    "Thymian",
                                    "Rosmarin",
                                    "Basilikum",
                                    "Kapern",
                                    "Oliven"};
// "g" appears twice, so it is drawn twice as often as any other unit (2 of 12). The empty unit
// gives lines with no unit at all.
const char* const kUnits[] = {"g", "g", "kg", "ml", "l", "EL", "TL", "St", "Pr", "", "Bd", "Zeh"};
// Amounts take the forms recipes use: fractions, comma decimals, a mixed number, a word and an
// empty amount. The list code has to handle each of these.
const char* const kAmounts[] = {"200",   "1/2",   "1,5", "2",   "",    "250", "0,5", "3",
                                "1 1/2", "etwas", "125", "1/4", "750", "4",   "1",   "30"};

// `count` recipes; with `ownNames` most lines name an ingredient no other recipe has, so that
// few lines merge and the list stays long.
std::vector<KAUFZETTEL> Records(size_t count = 30, bool ownNames = false) {
  // The fixed seed gives the same recipes on every run. The draws come in the order amount, unit,
  // ingredient, so reordering them changes the data.
  std::mt19937 rng(24);
  std::uniform_int_distribution<size_t> ingredient(0, std::size(kIngredients) - 1);
  std::uniform_int_distribution<size_t> unit(0, std::size(kUnits) - 1);
  std::uniform_int_distribution<size_t> amount(0, std::size(kAmounts) - 1);
  std::vector<KAUFZETTEL> records(count);
  for (size_t r = 0; r < records.size(); ++r) {
    KAUFZETTEL& z = records[r];
    z.entry = {"Rezept " + std::to_string(r), -2, static_cast<int32_t>(r), -1};
    z.recipeServings = 4;
    // Every third recipe (r = 0, 3, …, 27, so 10 of 30) chooses 6 servings against the recipe's 4.
    // The rest keep 4.
    z.chosenServings = r % 3 == 0 ? 6 : 4;
    for (int i = 0; i < 20; ++i) {
      REZZUTAT line;
      if (i == 0) {
        line.text = "*F\xFCr den Teig";
      } else {
        line.amount = kAmounts[amount(rng)];
        line.unit = kUnits[unit(rng)];
        line.text = ownNames && i % 4 != 0 ? "Zutat " + std::to_string(r * 20 + i)
                                           : kIngredients[ingredient(rng)];
      }
      z.lines.push_back(line);
    }
  }
  return records;
}

// Sixteen dealers with 598 names in all: the 48 shared names plus "Zutat 0" to "Zutat 549".
DealerTable Dealers() {
  DealerTable t;
  t.dealers.resize(16);
  for (size_t d = 0; d < t.dealers.size(); ++d)
    t.dealers[d].name = "H\xE4ndler " + std::to_string(d);
  // Shared names go round robin, three per dealer.
  for (size_t i = 0; i < std::size(kIngredients); ++i)
    t.dealers[i % 16].ingredients.push_back(kIngredients[i]);
  // 550 names over 16 dealers: dealers 0 to 5 get 35 and the others 34. With ownNames, r * 20 + i
  // stays at or below 549 only for r up to 27, so only those recipes' own names belong to a
  // dealer.
  for (int i = 0; i < 550; ++i)
    t.dealers[i % 16].ingredients.push_back("Zutat " + std::to_string(i));
  return t;
}

void BM_BuyingListOf30RecipesWith20Lines(benchmark::State& state) {
  const std::vector<KAUFZETTEL> records = Records();
  // Every record is ticked, so every recipe takes part in the list.
  const std::vector<bool> ticked(records.size(), true);
  const DealerTable dealers = Dealers();
  size_t rows = 0;
  for (auto _ : state) {
    const auto list = BuildZutatenListe(records, ticked, &dealers);
    rows = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  // The row count comes from the last iteration. It shows how far the lines merged.
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BuyingListOf30RecipesWith20Lines)->Unit(benchmark::kMillisecond);

// A shopping list of 20,000 recipes: merging the lines and sorting them by dealer grow with the
// lines, not with their pairs.
void BM_BuyingListOf20000Recipes(benchmark::State& state) {
  // Own names keep most lines apart: 15 of each recipe's 19 drawn lines cannot merge, so the list
  // stays long.
  const std::vector<KAUFZETTEL> records = Records(20000, true);
  const std::vector<bool> ticked(records.size(), true);
  const DealerTable dealers = Dealers();
  size_t rows = 0;
  for (auto _ : state) {
    const auto list = BuildZutatenListe(records, ticked, &dealers);
    rows = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BuyingListOf20000Recipes)->Unit(benchmark::kMillisecond);

void BM_ReadAWeekWith10EntriesADay(benchmark::State& state) {
  bench::BenchDataRoot root("weekplan");
  const int monday = DayNumber(2024, 6, 3);
  bench::WriteYearOfPlans(WeekPlan::IniPath(), monday, 7);
  WeekPlan plan;
  plan.weekStart = monday;
  for (auto _ : state) {
    // Both loading and drawing the grid are inside the timed loop.
    plan.LoadWeekPlan();
    plan.DrawWeekGrid();
    benchmark::DoNotOptimize(plan.entries.data());
  }
  // 70 is 7 days times 10 entries. Any other count means the week was not read whole.
  if (plan.entries.size() != 70) state.SkipWithError("week not read");
  state.counters["entries"] = static_cast<double>(plan.entries.size());
}
BENCHMARK(BM_ReadAWeekWith10EntriesADay)->Unit(benchmark::kMillisecond);

void BM_SaveAWeekWith10EntriesADay(benchmark::State& state) {
  bench::BenchDataRoot root("weekplan-save");
  const int monday = DayNumber(2024, 6, 3);
  bench::WriteYearOfPlans(WeekPlan::IniPath(), monday, 7);
  WeekPlan plan;
  plan.weekStart = monday;
  // The week is loaded once before the loop, so only the saving is timed.
  plan.LoadWeekPlan();
  for (auto _ : state) tav::bench::Require(plan.SaveWeekPlan(), "plan.SaveWeekPlan");
  state.counters["entries"] = static_cast<double>(plan.entries.size());
}
BENCHMARK(BM_SaveAWeekWith10EntriesADay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
