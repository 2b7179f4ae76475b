/*
 * Tests the text helpers for recipe amounts. They cover reading fractions written with a point,
 * turning fraction signs into text, scaling metric units and picking cook's fractions, rounding
 * converted values, choosing the decimal separator, and loading unit name forms from a file in the
 * data folder. Most tests change the process-wide decimal separator through SepGuard, so the
 * expected texts use a comma. The unit-name test needs a tools module registered in ctx(), and the
 * data file written, before the lookups can match.
 */
#include <gtest/gtest.h>

#include "platform/numbers.h"
#include "services/amounts.h"
#include "services/tools_module.h"
#include "support/test_env.h"

namespace tav {
namespace {

// Runs a test body with the given decimal separator and restores '.' afterwards.
struct SepGuard {
  // The separator is global state, so each test that expects commas makes its own guard. The
  // destructor always sets '.', not the value that was there before.
  explicit SepGuard(char sep) { SetDecimalSep(sep); }
  ~SepGuard() { SetDecimalSep('.'); }
};

TEST(Amounts, MixedFractionsReadWithAPointOnAnyLocale) {
  // The input is read with a point even while the separator is ','. Inputs without a fraction
  // ("2", "2-3", empty) come back unchanged, and 1/3 comes out with 15 significant digits.
  SepGuard german(',');
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"1/2", "0.5"},   {"1 1/2", "1.5"}, {"3/4 Tasse", "0.75"},
      {"2 1/0", "1/0"}, {"2", "2"},       {"", ""},
      {" 1/4", "0.25"}, {"2-3", "2-3"},   {"1/3", "0.333333333333333"},
  };
  for (const Case& c : cases) {
    std::string amount = c.in;
    MixedFractionToDecimal(amount);
    EXPECT_EQ(amount, c.out) << c.in;
  }
}

// A fraction sign standing alone, or followed by blanks or a unit, becomes only the fraction text.
// After a whole number it gets a space ("12 1/4"), but the text stays as it is when a unit follows
// or the number has a decimal comma.
TEST(Amounts, FractionSignsBecomeText) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\xBD", "1/2"},       {" \xBC ", "1/4"},      {"\xBE l", "3/4"},      {"1\xBD", "1 1/2"},
      {"12 \xBC", "12 1/4"}, {"1\xBD l", "1\xBD l"}, {"1,5\xBD", "1,5\xBD"}, {"", ""},
      {"250", "250"}};
  for (const Case& c : cases) {
    std::string amount = c.in;
    FractionCharToText(amount);
    EXPECT_EQ(amount, c.out) << c.in;
  }
}

// Metric amounts move up one unit at 1000 (999 g stays, 1000 g gives 1 kg), and mg can move up
// twice (2500000 mg gives 2,5 kg). "Stk" never scales. Near-fraction decimals become fractions:
// 0,33 TL gives 1/3, while 0,34 TL stays.
TEST(Amounts, PrettyAmountTable) {
  SepGuard german(',');
  struct Case {
    const char *amount, *unit, *outAmount, *outUnit;
  } cases[] = {
      {"1500", "g", "1,5", "kg"}, {"0,5", "EL", "1/2", "EL"},  {"2500000", "mg", "2,5", "kg"},
      {"2,5", "l", "2,5", "l"},   {"0,33", "TL", "1/3", "TL"}, {"0,34", "TL", "0,34", "TL"},
      {"999", "g", "999", "g"},   {"1000", "g", "1", "kg"},    {"1000", "Stk", "1000", "Stk"},
      {"1500", "mg", "1,5", "g"}, {"2000", "ml", "2", "l"},    {"0,125", "l", "1/8", "l"},
      {"Prise", "", "Prise", ""}, {"0,3333", "", "1/3", ""},
  };
  for (const Case& c : cases) {
    std::string amount = c.amount, unit = c.unit;
    PrettyAmount(amount, unit);
    EXPECT_EQ(amount, c.outAmount) << c.amount << " " << c.unit;
    EXPECT_EQ(unit, c.outUnit) << c.amount << " " << c.unit;
  }
}

// A decimal that stands for a cook's fraction reads as that fraction: the fraction rounds to the
// digits written; with two decimals only where two decimals cannot hold the fraction exactly.
TEST(Amounts, DecimalsThatStandForACooksFractionBecomeIt) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // Written by a CookML writer with every digit, by another one with a few.
      {"0.666666666666667", "2/3"},
      {"0.333333333333333", "1/3"},
      {"1.33333333333333", "1 1/3"},
      {"0.166666666666667", "1/6"},
      {"2.83333333333333", "2 5/6"},
      {"0.667", "2/3"},
      {"0,3333", "1/3"},
      {"0.125", "1/8"},
      {"1.375", "1 3/8"},
      {"0.0625", "1/16"},
      {"0.500", "1/2"},
      {"3.250", "3 1/4"},
      // Two decimals: what two decimals cannot hold, written rounded either way.
      {"0.67", "2/3"},
      {"0,33", "1/3"},
      {"3.33", "3 1/3"},
      {"0.17", "1/6"},
      {"0.83", "5/6"},
      {"0.12", "1/8"},
      {"0.13", "1/8"},
      {"0.38", "3/8"},
      {"0.62", "5/8"},
      {"0.88", "7/8"},
      {"0.06", "1/16"},
      {" 0.67 ", "2/3"},
      // Decimals a cook writes stay, and so do numbers near no fraction.
      {"0.25", "0.25"},
      {"1.5", "1.5"},
      {"2,75", "2,75"},
      {"0.5", "0.5"},
      {"0.3", "0.3"},
      {"0.66", "0.66"},
      {"0.1234", "0.1234"},
      {"0.330", "0.330"},
      {"12", "12"},
      {"2.000", "2.000"},
      {"1/3", "1/3"},
      {"2-3", "2-3"},
      {"0.67 l", "0.67 l"},
      {".67", ".67"},
      {"etwas", "etwas"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string amount = c.in;
    // The return value is true exactly when the text changed, so every unchanged case must return
    // false.
    EXPECT_EQ(DecimalToCookFraction(amount), std::string(c.in) != c.out) << c.in;
    EXPECT_EQ(amount, c.out) << c.in;
  }
}

// Converted amounts as a cook measures them, never with the float noise of the product.
TEST(Amounts, CookAmountRoundsByTheSizeOfTheNumber) {
  // The cases fix the rounding by size: 29.57 keeps one decimal, 3.785 keeps two, and 604.8 keeps
  // none. 9.999 rounds up to 10, and 1234567.8 prints without an exponent.
  SepGuard german(',');
  const std::pair<double, const char*> cases[] = {
      {604.799999999998, "605"}, {233.8875, "234"}, {0.333333333333333, "0,33"},
      {29.57, "29,6"},           {3.785, "3,79"},   {12.0, "12"},
      {100.04, "100"},           {9.999, "10"},     {0.5, "0,5"},
      {0.001, "0,001"},          {0, "0"},          {1234567.8, "1234568"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(CookAmount(value), text) << value;
}

TEST(Amounts, BaseUnitsAndSums) {
  SepGuard german(',');
  struct Case {
    const char *amount, *unit, *outAmount, *outUnit;
  } cases[] = {{"1,5", "kg", "1500000", "mg"},
               {"1/2", "l", "500", "ml"},
               {"250", "g", "250000", "mg"},
               {"2", "EL", "2", "EL"}};
  for (const Case& c : cases) {
    std::string amount = c.amount, unit = c.unit;
    // Mass goes to mg and volume to ml, with fractions read first (1/2 l gives 500 ml). Units
    // outside these, such as EL, keep both amount and unit.
    AmountToBaseUnit(amount, unit);
    EXPECT_EQ(amount, c.outAmount) << c.amount;
    EXPECT_EQ(unit, c.outUnit) << c.amount;
  }
  EXPECT_EQ(AddAmounts("1,5", "2"), "3,5");
  // A text that is not a number adds nothing, so only the 2 remains.
  EXPECT_EQ(AddAmounts("Prise", "2"), "2");
  EXPECT_EQ(AddAmounts("0,1", "0,2"), "0,3");
  // Fractions count at their value, not at their leading number.
  EXPECT_EQ(AddAmounts("1/2", "1/2"), "1");
  // 1.5 plus 0.25 gives 1.75, written with the guard's comma.
  EXPECT_EQ(AddAmounts("1 1/2", "1/4"), "1,75");
}

TEST(Amounts, DecimalSeparatorFollowsTheLocaleOrWithoutOneTheLanguage) {
  // An unset or C/POSIX locale says nothing: German numbers take the comma, English ones the
  // point. A locale that says its custom keeps it in either language.
  const struct {
    const char* locale;
    char point;
    const char* language;
    char sep;
  } cases[] = {{"", '.', "DE", ','},
               {"C", '.', "DE", ','},
               {"POSIX", '.', "DE", ','},
               {"C.UTF-8", '.', "DE", ','},
               {"", '.', "EN", '.'},
               {"C", '.', "EN", '.'},
               {"POSIX", ',', "EN", '.'},
               {"C.UTF-8", '.', "EN", '.'},
               {"de_DE.UTF-8", ',', "DE", ','},
               {"de_DE.UTF-8", ',', "EN", ','},
               {"en_GB.UTF-8", '.', "DE", '.'},
               {"en_GB.UTF-8", '.', "EN", '.'},
               {"de_CH.UTF-8", '.', "DE", '.'},
               {"fr_FR", ',', "EN", ','}};
  // The second argument is the point the locale itself reports. "POSIX" with ',' in English still
  // gives '.', which shows that a C/POSIX locale's point is ignored.
  for (const auto& c : cases)
    EXPECT_EQ(DecimalSepForLocale(c.locale, c.point, c.language), c.sep)
        << c.locale << " " << c.language;
  // Texts written with it never mix the two.
  SepGuard unset(DecimalSepForLocale("", '.'));
  // With the language left out, the empty locale yields the comma, and both formatters follow it.
  EXPECT_EQ(FormatFixed(2010.75, 2), "2010,75");
  EXPECT_EQ(FormatGeneral(1.5), "1,5");
}

TEST(Amounts, NumberTexts) {
  SepGuard german(',');
  EXPECT_EQ(FormatNumberText("3", 2), "3");
  EXPECT_EQ(FormatNumberText("3,456", 2), "3,46");
  EXPECT_EQ(FormatNumberText("3.456", 0), "3");
  // 2.25 rounds up to 2,3, and 2.5 with five digits shows as 2,50.
  EXPECT_EQ(FormatNumber(2.25, 1), "2,3");
  EXPECT_EQ(FormatNumber(2.5, 5), "2,50");
  EXPECT_TRUE(IsNonZeroText(""));
  EXPECT_FALSE(IsNonZeroText("0 00"));
  EXPECT_TRUE(IsNonZeroText("0,0"));
  std::string t = "1.5,2";
  // Mode 1 turns every comma into a point, mode 2 every point into a comma, and mode 0 uses the
  // current separator, here the comma.
  NormalizeDecimalSep(t, 1);
  EXPECT_EQ(t, "1.5.2");
  NormalizeDecimalSep(t, 2);
  EXPECT_EQ(t, "1,5,2");
  t = "1.5";
  NormalizeDecimalSep(t, 0);
  EXPECT_EQ(t, "1,5");
  t = "a-b-c";
  RemoveChar(t, '-');
  EXPECT_EQ(t, "abc");
}

TEST(Amounts, UnitNameFormsFromTheDataFolder) {
  test::TestEnv env;
  env.Options();
  TToolsMod tools;
  // ConvertUnitName reaches the loaded name forms through the tools module registered here.
  ctx().tools = &tools;
  std::string unit = "EL";
  EXPECT_FALSE(ConvertUnitName(unit, 1.0, false));  // no file yet: tried again later
  // Each line holds a short name, a singular and a plural, separated by '#'. A line without '#' is
  // skipped, and a fourth field stays part of the plural, as the TL case shows.
  test::WriteAll(env.DataFolder() + "RkKonvert.dat",
                 "EL#Essl\xF6"
                 "ffel#Essl\xF6"
                 "ffel\r\nStk#St\xFC"
                 "ck#St\xFC"
                 "cke\r\n"
                 "broken line\r\nTL#Teel\xF6"
                 "ffel#Teel\xF6"
                 "ffel#extra\r\n");
  // An amount of exactly 1 picks the singular, while 1.5 and 0 pick the plural. toCanonical maps
  // either form back to the short name. Matching is case-sensitive, so "stk" is unmatched and left
  // as it is.
  struct Case {
    const char* unit;
    double amount;
    bool toCanonical;
    const char* out;
    bool matched;
  } cases[] = {
      {"Stk", 1.0, false,
       "St\xFC"
       "ck",
       true},
      {"Stk", 1.5, false,
       "St\xFC"
       "cke",
       true},
      {"Stk", 0, false,
       "St\xFC"
       "cke",
       true},
      {"St\xFC"
       "cke",
       2, true, "Stk", true},
      {"St\xFC"
       "ck",
       1, true, "Stk", true},
      {"stk", 1, false, "stk", false},
      {"TL", 2, false,
       "Teel\xF6"
       "ffel#extra",
       true},
  };
  for (const Case& c : cases) {
    std::string u = c.unit;
    EXPECT_EQ(ConvertUnitName(u, c.amount, c.toCanonical), c.matched) << c.unit;
    EXPECT_EQ(u, c.out) << c.unit;
  }
  // The broken line adds no entry, which leaves the three lines that hold '#'.
  EXPECT_EQ(tools.unitNameForms.size(), 3u);
}

}  // namespace
}  // namespace tav
