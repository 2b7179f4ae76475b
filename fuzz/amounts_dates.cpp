// Amounts, fractions and dates as recipes and imports hold them: any text is read without harm.
#include "fuzz_support.h"
#include "recipedb/recipe_records.h"
#include "recipedb/servings.h"
#include "services/amounts.h"
#include "services/dates.h"

// Each call reads one input as short texts and numbers and passes them through the amount, recipe
// and date helpers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  // Env() only prepares the shared language and options once; this harness writes no files, so
  // nothing is cleared.
  fuzz::Env();
  FuzzedDataProvider in(data, size);
  const std::string text = in.ConsumeRandomLengthString(100);
  std::string unit = in.ConsumeRandomLengthString(4);

  double value = 0;
  ReadAmountValue(text, value);
  // a is reset to the fuzzed text before each call, so no helper starts from what the previous one
  // left.
  std::string a = text;
  FractionCharToText(a);
  MixedFractionToDecimal(a);
  a = text;
  std::string u = unit;
  PrettyAmount(a, u);
  a = text;
  u = unit;
  AmountToBaseUnit(a, u);
  AddAmounts(text, unit);
  // The range takes in -1, one below the other values.
  FormatNumberText(text, in.ConsumeIntegralInRange(-1, 3));
  a = text;
  NormalizeDecimalSep(a, in.ConsumeIntegralInRange(0, 3));
  IsNonZeroText(text);

  REZBLOCK r;
  ClearRezBlock(r);
  r.servings = in.ConsumeIntegral<int32_t>();
  // The second line holds the unit text as its amount, so scaling meets both fuzzed strings;
  // servings and factor may be zero.
  r.lines.push_back({text, unit, "x", "", 0, 0});
  r.lines.push_back({unit, "g", "y", "", 0, 0});
  ScaleRecipeAmounts(r, in.ConsumeIntegral<uint16_t>());

  int day = 0, month = 0, year = 0;
  // Only a date ParseDate accepts with 1 goes on to the week and day-span helpers.
  if (ParseDate(text, day, month, year) == 1) {
    WeekOfYear(day, month, year);
    DaysBetween(day, month - 1, year, 1, 0, 2000);
    DaysBetween(1, 0, 1900, day, month - 1, year);
  }
  ParseTwoInts(text.c_str(), day, month);
  std::string out;
  DateToIsoText(text, out);
  IsoDateToGerman(text, out);
  // Any int, far outside twelve months too.
  const int monthNumber = in.ConsumeIntegral<int>();
  GetMonthName(monthNumber, in.ConsumeBool());
  RecipeIdNameHash(text);
  return 0;
}
