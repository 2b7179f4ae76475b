/*
 * Checks the servings functions: how the chosen serving count falls back to and outlasts the
 * recipe's own count, how ScaleRecipeAmounts rewrites amount strings and sometimes units for a
 * target count while leaving r.servings unchanged, and which strings ReadAmountValue reads as
 * numbers. The scaling tests build ServingsEnv first, so amounts are read and written with a
 * decimal comma.
 */
#include "recipedb/servings.h"

#include <gtest/gtest.h>

#include "platform/numbers.h"
#include "recipedb/recipe_model.h"
#include "services/tools_module.h"
#include "support/test_env.h"

namespace tav {
namespace {

// The destructor restores '.' so that later tests in the same process see the default separator
// again.
struct ServingsEnv {
  ServingsEnv() {
    ctx().tools = &tools;
    SetDecimalSep(',');
  }
  ~ServingsEnv() { SetDecimalSep('.'); }
  test::TestEnv env;
  TToolsMod tools;
};

// Every line carries the placeholder ingredient "Zutat" and an empty text, so only amount and unit
// differ between lines.
REZBLOCK Recipe(int servings, std::vector<std::pair<std::string, std::string>> lines) {
  REZBLOCK r;
  r.servings = servings;
  for (auto& [amount, unit] : lines) r.lines.push_back({amount, unit, "Zutat", "", 0, 0});
  return r;
}

TEST(Servings, ChoiceFollowsAndPersists) {
  ServingsEnv e;
  EXPECT_EQ(GetChosenServings(), 0);
  SetRecipeServings(4);
  EXPECT_EQ(GetChosenServings(), 4);  // nothing chosen: the recipe's own
  SetChosenServings(2);
  SetRecipeServings(6);
  EXPECT_EQ(GetChosenServings(), 2);  // kept for the next recipe
  // Both -1 and 0 (further down) read back as the recipe's count, while -2 is reported as stored.
  SetChosenServings(-1);
  EXPECT_EQ(GetChosenServings(), 6);
  SetChosenServings(-2);
  EXPECT_EQ(GetChosenServings(), -2);
  // With the choice at -2, the new recipe's count becomes the choice, and it stays 3 when the
  // recipe changes to 5.
  SetRecipeServings(3);
  EXPECT_EQ(GetChosenServings(), 3);
  EXPECT_EQ(GetRecipeServings(), 3);
  SetRecipeServings(5);
  EXPECT_EQ(GetChosenServings(), 3);
  SetChosenServings(0);
  EXPECT_EQ(GetChosenServings(), 5);
}

TEST(Servings, ScalingFourServingsToTwoEightAndOne) {
  ServingsEnv e;
  struct Case {
    const char* amount;
    const char* unit;
    const char* for2;
    const char* for8;
    const char* for1;
  } cases[] = {
      {"1/2", "TL", "1/4", "1", "1/8"},
      {"500", "g", "250", "1", "125"},  // 1000 g become 1 kg
      {"1,5", "l", "3/4", "3", "3/8"},
      {"1 1/2", "EL", "3/4", "3", "3/8"},
      {"3", "St", "1,5", "6", "3/4"},
      {"2-3", "EL", "1-1,5", "4-6", "0,5-0,75"},
      {"etwas", "", "etwas", "etwas", "etwas"},
      {"\xBD", "Tasse", "1/4", "1", "1/8"},  // fraction signs read as the fractions they are
      {"1\xBD", "EL", "3/4", "3", "3/8"},
      {"1 \xBD", "EL", "3/4", "3", "3/8"},
      {"2\xBC-3", "EL", "1,125-1,5", "4,5-6", "0,5625-0,75"},
      {"", "", "", "", ""},
      {"1200", "ml", "600", "2,4", "300"},
  };
  // Unit of each case after scaling to 8, in case order: 1000 g becomes 1 kg and 2400 ml becomes
  // 2,4 l, and the rest keep their unit.
  const char* units8[] = {"TL",    "kg", "l",  "EL", "St", "EL", "",
                          "Tasse", "EL", "EL", "EL", "",   "l"};
  for (int target : {2, 8, 1}) {
    REZBLOCK r;
    r.servings = 4;
    for (const Case& c : cases) r.lines.push_back({c.amount, c.unit, "Zutat", "", 0, 0});
    ScaleRecipeAmounts(r, static_cast<uint16_t>(target));
    EXPECT_EQ(r.servings, 4);
    for (size_t i = 0; i < r.lines.size(); ++i) {
      const Case& c = cases[i];
      // Results below one come out as fractions (1/4, 3/8), while larger values and ranges use
      // decimal commas (1,5 and 1,125-1,5). Words and empty amounts pass through unchanged.
      EXPECT_EQ(r.lines[i].amount, target == 2   ? c.for2
                                   : target == 8 ? c.for8
                                                 : c.for1)
          << c.amount << " for " << target;
      if (target == 8) {
        EXPECT_EQ(r.lines[i].unit, units8[i]) << c.amount;
      }
    }
  }
}

TEST(Servings, HeadingsZeroServingsAndThirds) {
  ServingsEnv e;
  // Going from 3 servings to 1 multiplies by a third. 2000 g becomes 666,666666666667 g and stays
  // in g because it is below 1000.
  REZBLOCK r = Recipe(3, {{"1", "Tasse"}, {"2", ""}, {"", ""}, {"2000", "g"}, {"3", "EL"}});
  // A text starting with '*' marks a heading, and a heading's amount is not scaled.
  r.lines[1].text = "*F\xFCr den Teig";
  r.lines[2].text = "-fein gehackt";
  r.lines[4].text = "-davon abteilen";  // its own amount: an ingredient, scaled
  ScaleRecipeAmounts(r, 1);
  EXPECT_EQ(r.lines[0].amount, "1/3");
  EXPECT_EQ(r.lines[1].amount, "2");
  EXPECT_EQ(r.lines[2].amount, "");
  EXPECT_EQ(r.lines[3].amount, "666,666666666667");
  EXPECT_EQ(r.lines[4].amount, "1");

  REZBLOCK none = Recipe(0, {{"0,5", "EL"}, {"3", "St"}, {"2500", "g"}});
  ScaleRecipeAmounts(none, 8);  // no servings: only the readable forms
  EXPECT_EQ(none.lines[0].amount, "1/2");
  EXPECT_EQ(none.lines[1].amount, "3");
  EXPECT_EQ(none.lines[2].amount, "2,5");
  EXPECT_EQ(none.lines[2].unit, "kg");
}

TEST(AmountValues, NumbersFractionsAndWhatIsNoNumber) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"2", true, 2},          {" 1,5 ", true, 1.5},    {"1.5", true, 1.5},
               {"1/2", true, 0.5},      {"1 1/2", true, 1.5},    {"\xBE", true, 0.75},
               {"1\xBD", true, 1.5},    {"2 \xBC", true, 2.25},  {"1,5\xBD", false, 0},
               {"1\xBD\xBD", false, 0}, {"2-3", false, 0},       {"", false, 0},
               {"etwas", false, 0},     {"1/0", false, 0},       {"1/2/3", false, 0},
               {"1.000,5", false, 0},   {"3 Scheiben", false, 0}};
  for (const Case& c : cases) {
    // v starts at -1, so a success must overwrite it. No ServingsEnv is built here, yet "1,5" and
    // "1.5" both read as 1.5.
    double v = -1;
    EXPECT_EQ(ReadAmountValue(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace tav
