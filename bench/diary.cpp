// A year of nutrition diary: 12 month files of one person, 5 entries a day (recipes and foods
// alternating), each with a value line of 145 nutrients, over a nutrient table of 145 fields,
// decimal comma. Measures loading the year, the day sums of a month and saving one changed
// month (written through a temporary file with fsync).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_temp.h"
#include "diary/diary_module.h"
#include "diary_year.h"
#include "nutrients/nutrient_table.h"
#include "nutrients/recipe_calc.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/dates.h"
#include "services/options_store.h"

namespace {

using namespace tav;

// The nutrient table's field count and the number of values in each entry's value line; the first
// two fields are the food key and the name, so the generated nutrients run from field 2 to 144.
constexpr int kFields = 145;
constexpr int kEntriesPerDay = 5;
constexpr int kYear = 2024;

// Built once for every benchmark here: the constructor fills the context in order, settings before
// LoadOptions and each table's files before the table loads, so the diary module finds everything
// it reads when it is made.
struct Year {
  std::string root;
  MemorySettingsStore settings;
  OptionsStore options;
  NutrientTable nutrients;
  RecipeCalc calc;
  std::unique_ptr<TENApplogMod> diary;
  long long bytes = 0;

  Year() {
    // Set first, so the generated values and the parsing of the saved months both use the decimal
    // comma.
    SetDecimalSep(',');
    root = bench::UniqueTempFolder("diary");
    std::filesystem::create_directories(root + "Data/DE");
    settings.Write(kRegParam, "AKTLANGUAGE", "DE");
    settings.Write(kRegParam, "LastLogin", "Anna M\xFCller");
    ctx().userSettings = &settings;
    options.LoadOptions(root);
    ctx().options = &options;
    std::vector<std::string> fields = {"SBLS;CK;\"Lebensmittelschl\xFCssel\";\"\"",
                                       "ST;CK;\"Bezeichnung\";\"\""};
    for (int i = 2; i < kFields; ++i) {
      // Fields 4 and 5 get the energy codes, the others a numbered code each.
      const std::string code = i == 4 ? "GCAL" : i == 5 ? "GJ" : "N" + std::to_string(i);
      fields.push_back(code + ";NH;\"N\xE4hrstoff " + std::to_string(i) + "\";\"mg/100g\"");
    }
    tav::bench::Require(WriteTextLines(root + "Data/DE/Fields.bls", fields), "WriteTextLines");
    tav::bench::Require(WriteTextLines(root + "Data/FiltGrps.bls", {}), "WriteTextLines");
    ctx().nutrients = &nutrients;
    nutrients.LoadNutrientTable();
    ctx().calc = &calc;
    tav::bench::Require(
        WriteTextLines(root + "Data/Users.dat", {"#", ">NAnna M\xFCller", ">G05031970", "#"}),
        "WriteTextLines");
    // Made only once the options, the nutrient table, the calculation and the users file exist.
    diary = std::make_unique<TENApplogMod>();
    Generate();
  }
  ~Year() {
    // The module goes before its folder is removed.
    diary.reset();
    std::filesystem::remove_all(root);
  }

  // Saves all twelve months, then unloads them, so each benchmark loads what it measures itself;
  // the file sizes go into `bytes`, as "m05" plus the four-digit year plus ".dat" for month index
  // 4.
  void Generate() {
    bench::AddDiaryYear(
        *diary, {kYear, kEntriesPerDay, kFields, "Gem\xFCsesuppe mit Graupen und Kr\xE4utern ",
                 "Vollkornbrot, Roggen", [](int k) { return "B10" + std::to_string(k) + "000"; }});
    tav::bench::Require(diary->SaveAllMonths(), "diary->SaveAllMonths");
    for (int month = 0; month < 12; ++month) {
      char name[32];
      std::snprintf(name, sizeof name, "m%02d%04d.dat", month + 1, kYear);
      bytes += FileSize(root + "Data/Konten/Anna M\xFCller/" + name);
    }
    diary->UnloadAllMonths();
  }
};

// A function-local static: the world is built at the first benchmark that asks for it and removed
// at exit.
Year& Shared() {
  static Year year;
  return year;
}

void BM_LoadYear(benchmark::State& state) {
  Year& y = Shared();
  for (auto _ : state) {
    // Unloading first makes every round parse all twelve files again rather than find the months
    // loaded.
    y.diary->UnloadAllMonths();
    for (int month = 0; month < 12; ++month) y.diary->LoadMonth(month, kYear);
  }
  // Counted from the months the last round loaded.
  size_t entries = 0;
  for (const ENMONTH& m : y.diary->months)
    for (const ENDAY& d : m.days) entries += d.entries.size();
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["MB"] = static_cast<double>(y.bytes) / 1e6;
}
BENCHMARK(BM_LoadYear)->Unit(benchmark::kMillisecond);

void BM_DaySumsOfAMonth(benchmark::State& state) {
  Year& y = Shared();
  // Month index 4, loaded once untimed, so only the day sums are timed.
  y.diary->LoadMonth(4, kYear);
  ENMONTH* may = y.diary->GetMonth(4, kYear);
  for (auto _ : state)
    for (ENDAY& d : may->days) y.diary->CalcDaySums(&d);
  state.counters["days"] = static_cast<double>(may->days.size());
}
BENCHMARK(BM_DaySumsOfAMonth)->Unit(benchmark::kMillisecond);

void BM_SaveChangedMonth(benchmark::State& state) {
  Year& y = Shared();
  y.diary->LoadMonth(4, kYear);
  for (auto _ : state) {
    y.diary->ChangeEntryAmount(10, 4, kYear, 0, 2);  // rescaled, summed and saved
  }
  state.counters["days"] = static_cast<double>(y.diary->GetMonth(4, kYear)->days.size());
}
BENCHMARK(BM_SaveChangedMonth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
