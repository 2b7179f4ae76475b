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
  const std::string difference = test::RoundTripEveryFormat(e);
  if (!difference.empty()) fuzz::Fail(difference);
  return 0;
}
