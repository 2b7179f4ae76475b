// What the food windows show, without a window: the value rows of a food under a filter, the
// values hidden by option 54, the compared foods, the browser's bounds and the editing steps
// of the filter group window.
#include <gtest/gtest.h>

#include "nutrients/filter_group_edit.h"
#include "nutrients/food_env.h"
#include "nutrients/food_views.h"
#include "platform/paths.h"

namespace tav {
namespace {

using test::DecimalComma;
using test::FixtureTable;
using test::FoodEnv;

// Each case gives a value, whether its nutrient is text, and whether HiddenWithoutValue hides it.
// A number is hidden when it is empty or reads as zero with either separator, "-0" included, while
// "0,001" stays. A text value is hidden only when empty, so the text "0" stays.
TEST(FoodViews, OptionFiftyFourHidesOnlyEmptyAndZeroValues) {
  struct Case {
    const char* value;
    bool isText;
    bool hidden;
  } cases[] = {
      {"0", false, true},      {"0,0", false, true},  {"0.00", false, true},  {"-0", false, true},
      {"", false, true},       {"0,5", false, false}, {"0.05", false, false}, {"12", false, false},
      {"0,001", false, false}, {"", true, true},      {"roh", true, false},   {"0", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HiddenWithoutValue(c.value, c.isText), c.hidden) << c.value << " text " << c.isText;
}

// ShownValue turns the '.' of a number into the user's separator and leaves a number already
// written with ',' as it is. A text value is never rewritten, even where it holds a '.'.
TEST(FoodViews, NumbersShowTheUsersDecimalSeparator) {
  DecimalComma comma;
  EXPECT_EQ(ShownValue("36.34", false), "36,34");
  EXPECT_EQ(ShownValue("2,86", false), "2,86");
  // The literal is split after "\xDF" because otherwise the following 'b', a hex digit, would be
  // read as part of the escape.
  EXPECT_EQ(ShownValue("Wei\xDF"
                       "brot, 1.5 cm",
                       true),
            "Wei\xDF"
            "brot, 1.5 cm");
}

// Reads real fixture foods and checks the rows built for one group, then for all nutrients with
// and without option 54.
TEST(FoodViews, ValueRowsFollowTheChosenGroupAndOptionFiftyFour) {
  FoodEnv env(FixtureTable());
  DecimalComma comma;
  LB_DATA food;
  ASSERT_TRUE(env.foods.ReadBLSFood("G102000", &food, true));
  // "Energie und Hauptnährstoffe" (Filt_3): kcal, kJ, protein, fat, water in that order.
  env.table.SetChosenFilter(1);
  ASSERT_EQ(env.table.ChosenFilterText(), "Energie und Hauptn\xE4hrstoffe");
  // The group's own order puts kcal first and water last, unlike table order, and "0,4" shows the
  // comma set by DecimalComma.
  std::vector<NutrientRow> rows = FoodValueRows(env.table, food, false, false);
  std::vector<std::string> names, values;
  for (const NutrientRow& r : rows) {
    names.push_back(r.name);
    values.push_back(r.value);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Energie (kcal)", "Energie (kJ)", "Eiwei\xDF", "Fett",
                                             "Wasser"}));
  EXPECT_EQ(values, (std::vector<std::string>{"21", "88", "2", "0,4", "92,8"}));
  // All nutrients in table order; with option 54 the empty text and nothing else goes.
  rows = FoodValueRows(env.table, food, true, false);
  EXPECT_EQ(rows.size(), 10u);
  LB_DATA spinach;
  ASSERT_TRUE(env.foods.ReadBLSFood("G101000", &spinach, true));
  // Fett gets a non-zero value so it stays, and VC gets "0" so option 54 drops it. BEM drops out
  // too because its text is empty, which leaves 8 of the 10 rows.
  spinach.values[7] = "0,39";
  spinach.values[9] = "0";
  rows = FoodValueRows(env.table, spinach, true, true);
  names.clear();
  for (const NutrientRow& r : rows) names.push_back(r.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Schl\xFCssel", "Bezeichnung", "Wasser", "Energie (kcal)",
                                      "Energie (kJ)", "Eiwei\xDF", "Fett", "Natrium"}));
}

TEST(FoodViews, GroupQueryOfANode) {
  // `<<` binds tighter than `|`, so the node is the group letter in the low byte and the second
  // character in the high byte. A space there means no subgroup, so the query is "G" alone.
  EXPECT_EQ(GroupQuery('G' | ' ' << 8), "G");
  EXPECT_EQ(GroupQuery('G' | '2' << 8), "G2");
}

// Add refuses a key already held, and the moves fail at the two ends. MoveRight(0) gives b, a, d,
// so slot 1 holds G101000. MoveLeft(2) then gives b, d, a, so slot 1 holds H102000. Remove(3) is
// out of range, and Remove(0) drops G102000.
TEST(FoodViews, TheComparisonKeepsEachKeyOnceAndMovesWithinItsEnds) {
  FoodComparison c;
  LB_DATA a, b, d;
  a.SetKey("G101000");
  b.SetKey("G102000");
  d.SetKey("H102000");
  EXPECT_TRUE(c.Add(a));
  EXPECT_FALSE(c.Add(a));
  EXPECT_TRUE(c.Add(b));
  EXPECT_TRUE(c.Add(d));
  EXPECT_EQ(c.Count(), 3);
  EXPECT_FALSE(c.MoveLeft(0));
  EXPECT_FALSE(c.MoveRight(2));
  EXPECT_TRUE(c.MoveRight(0));
  EXPECT_STREQ(c.Food(1).key, "G101000");
  EXPECT_TRUE(c.MoveLeft(2));
  EXPECT_STREQ(c.Food(1).key, "H102000");
  EXPECT_FALSE(c.Remove(3));
  EXPECT_TRUE(c.Remove(0));
  EXPECT_EQ(c.Count(), 2);
  EXPECT_FALSE(c.Contains("G102000"));
}

// Stored X, Y, width and height strings are placed on a screen of sw by sh pixels. A window
// running past the right edge starts at 0 with the screen's width, and one past the bottom starts
// at 0 with the screen's height. An unparsable string such as "1e3" or "640x" falls back to the
// defaults, and negative X or Y becomes 0.
TEST(FoodViews, BrowserBoundsComeBackOnTheScreen) {
  struct Case {
    const char *x, *y, *w, *h;
    int sw, sh;
    WindowBounds want;
  } cases[] = {
      {"", "", "", "", 1280, 1024, {0, 0, 640, 480}},                // first start
      {"-1", "50", "900", "300", 1280, 1024, {0, 50, 640, 300}},     // X -1: width 640
      {"900", "10", "640", "480", 1280, 1024, {0, 10, 1280, 480}},   // too wide from X
      {"20", "700", "640", "480", 1280, 1024, {20, 0, 640, 1024}},   // too high from Y
      {"100", "80", "700", "500", 1280, 1024, {100, 80, 700, 500}},  // kept as stored
      {"abc", "1e3", "640x", "480", 1280, 1024, {0, 0, 640, 480}},   // no numbers: defaults
      {"-3000", "-40", "700", "500", 1280, 1024, {0, 0, 700, 500}},  // left of the screen
  };
  for (const Case& c : cases) {
    const WindowBounds b = PlaceBrowserBounds(c.x, c.y, c.w, c.h, c.sw, c.sh);
    EXPECT_EQ(b.x, c.want.x) << c.x;
    EXPECT_EQ(b.y, c.want.y) << c.y;
    EXPECT_EQ(b.w, c.want.w) << c.w;
    EXPECT_EQ(b.h, c.want.h) << c.h;
  }
}

// Empty group lists start at id 1, and ids 3 and 7 give 8. Name checks ignore case, including the
// Windows-1252 Ä/ä pair, but need the whole name, so "Mineral" is free. SetDayValuesGroup sets the
// flag on the named group and clears it on the others.
TEST(FilterGroupEdit, IdsNamesAndTheDayValuesGroup) {
  std::vector<FILTGRP> groups;
  EXPECT_EQ(NextFilterGroupId(groups), 1);
  groups = {{"Mineralstoffe", 3, false}, {"Vitamine", 7, true}};
  EXPECT_EQ(NextFilterGroupId(groups), 8);
  EXPECT_TRUE(FilterGroupNameTaken(groups, "MINERALSTOFFE"));
  EXPECT_FALSE(FilterGroupNameTaken(groups, "Mineral"));
  EXPECT_EQ(AppendFilterGroup(groups, "\xC4pfel"), 2);
  EXPECT_EQ(groups[2].id, 8);
  EXPECT_TRUE(FilterGroupNameTaken(groups, "\xE4PFEL"));
  SetDayValuesGroup(groups, "Mineralstoffe");
  EXPECT_TRUE(groups[0].forDayValues);
  EXPECT_FALSE(groups[1].forDayValues);
}

// Positions and check marks stay tied to their nutrient when positions are swapped.
// SwapStoffPositions(t, i) swaps entry i with i-1, so 0 and t.size() are refused. After swapping
// 4, GCAL holds position 3, and CheckListRows, which lists by position, shows it in row 3 still
// checked while ZW in row 4 stays unchecked.
TEST(FilterGroupEdit, MovingKeepsEachCheckWithItsNutrient) {
  FoodEnv env(FixtureTable());
  std::vector<ISTOFF>& t = env.table.Stoffe();
  env.table.ResetFilterFields();
  std::vector<bool> checks(t.size(), false);
  checks[4] = true;  // GCAL at position 4
  StoreStoffChecks(t, checks);
  EXPECT_TRUE(t[4].visible);
  EXPECT_FALSE(SwapStoffPositions(t, 0));
  EXPECT_FALSE(SwapStoffPositions(t, static_cast<int>(t.size())));
  ASSERT_TRUE(SwapStoffPositions(t, 4));
  EXPECT_EQ(t[4].position, 3);
  EXPECT_EQ(t[3].position, 4);
  const std::vector<const ISTOFF*> rows = CheckListRows(t);
  ASSERT_EQ(rows.size(), t.size());
  EXPECT_STREQ(rows[3]->code, "GCAL");
  EXPECT_TRUE(rows[3]->visible);
  EXPECT_FALSE(rows[4]->visible);
}

// "Vitamine" is not a fixture group, so nothing is deleted. The name match ignores case; deleting
// removes only Filt_7.bls, and FiltGrps.bls is rewritten as name#id#dayflag lines ending in CRLF.
TEST(FilterGroupEdit, RemovingAGroupDeletesItsFileOnly) {
  FoodEnv env(FixtureTable());
  std::vector<FILTGRP>& groups = env.table.Groups();
  EXPECT_FALSE(env.table.DeleteFilterGroup("Vitamine"));
  ASSERT_TRUE(env.table.DeleteFilterGroup("MINERALSTOFFE"));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_FALSE(FileExists(env.DataFolder() + "Filt_7.bls"));
  EXPECT_TRUE(FileExists(env.DataFolder() + "Filt_3.bls"));
  EXPECT_EQ(test::ReadAll(env.DataFolder() + "FiltGrps.bls"),
            "Energie und Hauptn\xE4hrstoffe#3#1\r\n");
}

}  // namespace
}  // namespace tav
