// Round trips: the recipes of any text file the import reads, exported as Meal-Master, RezKonv
// and CookML and read back by our own import, come back as many and in order, each meaning
// what it meant short of what the format cannot carry (the same comparison as the round-trip
// tests of the real collections).
#include "exchange/export_test_support.h"
#include "exchange/round_trip_difference.h"
#include "fuzz_support.h"
#include "recipes/key_figure_choice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  if (size > 65536) return 0;  // a few recipes show a fault as well as many, and faster
  FuzzedDataProvider in(data, size);
  static const char* const kStarts[] = {"", "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n",
                                        "========== REZKONV-Rezept - RezkonvSuite v1.4\r\n",
                                        "ZZZZZ Mahlzeit! Rezept ZZZZZ\r\n"};
  const char* const start = kStarts[in.ConsumeIntegralInRange<size_t>(0, 3)];
  const std::string text = start + in.ConsumeRemainingBytesAsString();

  test::ExportEnv e;
  e.ChooseFigures({{kFigureAllRemarks}, {kFigureKeywords, "Stichwort"}, {kFigureEnergy}});
  const std::vector<REZBLOCK> read = e.ImportInto(e.WriteSource("input.txt", text), "Quelle");
  if (read.empty()) return 0;
  e.AddRecipes(read);
  // The export takes the recipes in the list's order; the book's recipes in that order.
  e.exporter.list = e.AllRows();
  e.exporter.Split = false;
  const std::vector<REZBLOCK> stored = e.Recipes("Ziel");
  std::vector<REZBLOCK> sent;
  for (const test::FakeRecipeList::Item& item : e.list.items)
    sent.push_back(stored.at(static_cast<size_t>(item.index)));

  const std::pair<uint8_t, const char*> formats[] = {
      {kFormatMealMaster, "back.mm"}, {kFormatRezKonv, "back.rk"}, {kFormatCookML, "back.cml"}};
  for (const auto& [format, name] : formats) {
    e.Export(format, kSetAll, name);
    const std::vector<REZBLOCK> back = e.ImportInto(e.Path(name), name);
    if (back.size() != sent.size())
      fuzz::Fail(std::string(name) + ": " + std::to_string(sent.size()) + " recipes sent, " +
                 std::to_string(back.size()) + " came back");
    for (size_t i = 0; i < sent.size(); ++i) {
      const std::string d = test::RoundTripDifference(format, sent[i], back[i], true);
      if (!d.empty()) fuzz::Fail(std::string(name) + ", \"" + sent[i].title + "\": " + d);
    }
  }
  return 0;
}
