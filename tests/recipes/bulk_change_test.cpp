/*
 * Tests bulk changes of recipes at two levels: ApplyBulkChange edits one recipe block in memory
 * per the ticked fields of a BulkChangeSettings and returns whether anything changed, and
 * BulkChangeRecipe applies the same settings to a stored recipe chosen by its position in the book
 * index or the search result. The fixture's SearchBooks supplies books on disk, and the file tests
 * reread or reopen them to check what was written. The written results expected are a new record,
 * with the old one flagged deleted.
 */
#include "recipes/bulk_change.h"

#include <gtest/gtest.h>

#include <cstring>

#include "recipedb/category_table.h"
#include "recipedb/index_file.h"
#include "search_books.h"

namespace tav {
namespace {

using test::Dish;

// Main categories Kuchen (1), Torten (2), Suppen (3); a sub category (40) and a free one (50).
CategoryTable Categories() {
  CategoryTable t;
  // The table is kept in gatt, and the category test reads it through the pointer it passes to
  // ApplyBulkChange.
  t.gatt = CategoryTable::ParseLines({">0001 Kuchen#", ">0002 Torten#", ">0003 Suppen#",
                                      "0040 Blechkuchen", "00001", "0050 Sommer", ""});
  return t;
}

// hint is the keyword field before the change, after the expected field, and changed the expected
// return value.
struct KeywordCase {
  const char* hint;
  int mode;
  const char* input;
  const char* after;
  bool changed;
};

TEST(ApplyBulkChange, Keywords) {
  // Inputs are split at commas and semicolons, and keywords already present are not added again.
  // Remove takes out only the first match: "A, B, A, C" minus "A" gives "A, B, C". The third case
  // rewrites the separators to ", " yet still expects false.
  const KeywordCase cases[] = {
      {"Kuchen, Torte", kBulkAdd, "Torte; Neu", "Kuchen, Torte, Neu", true},
      {"Kuchen, Torte", kBulkAdd, "Torte", "Kuchen, Torte", false},
      {"Kuchen;Torte.Obst", kBulkAdd, "", "Kuchen, Torte, Obst", false},
      {"A, B, A, C", kBulkRemove, "A", "A, B, C", true},
      {"A, B", kBulkRemove, "X", "A, B", false},
      {"A, B", kBulkReplace, "C", "C", true},
      {"A, B", kBulkClear, "egal", "", true},
      {"", kBulkAdd, "Neu", "Neu", true},
  };
  for (const KeywordCase& c : cases) {
    REZBLOCK r = Dish("Rezept");
    r.hint = c.hint;
    BulkChangeSettings s;
    s.keywords = true;
    s.keywordMode = c.mode;
    s.keywordText = c.input;
    EXPECT_EQ(ApplyBulkChange(r, s, nullptr), c.changed) << c.hint << " / " << c.input;
    EXPECT_EQ(r.hint, c.after) << c.hint << " / " << c.input;
  }
}

TEST(ApplyBulkChange, MenuCourseListStaysAsItIs) {
  REZBLOCK menu = Dish("Festessen");
  // A menu keeps its course list in hint, so a keyword change must leave it alone and report no
  // change.
  menu.flags = kRecipeMenu;
  menu.hint = "|2|5:5|A~Suppe|B~Braten|";
  BulkChangeSettings s;
  s.keywords = true;
  s.keywordText = "Neu";
  EXPECT_FALSE(ApplyBulkChange(menu, s, nullptr));
  EXPECT_EQ(menu.hint, "|2|5:5|A~Suppe|B~Braten|");
}

TEST(ApplyBulkChange, Categories) {
  const CategoryTable table = Categories();
  struct Case {
    std::vector<uint16_t> before;
    int mode;
    const char* input;
    std::vector<uint16_t> after;
    bool changed;
  };
  const Case cases[] = {
      // Adding keeps the sub and free categories in their places.
      {{40, 1, 50}, kBulkAdd, "Torten", {40, 1, 50, 2}, true},
      {{1}, kBulkAdd, "Kuchen", {1}, false},
      // A name that is no main category is dropped when the codes are set.
      {{1}, kBulkAdd, "Sommer", {1}, true},
      {{2, 40, 1}, kBulkRemove, "Kuchen", {2, 40}, true},
      {{2, 40, 1}, kBulkReplace, "Suppen", {3}, true},
      {{2, 40, 1}, kBulkClear, "", {}, true},
      // One category named twice is stored once.
      {{}, kBulkReplace, "Torten, torten", {2}, true},
  };
  for (const Case& c : cases) {
    REZBLOCK r = Dish("Rezept");
    // Only the first codes are set; the expectation below pads the rest of the ten slots with 0.
    std::copy(c.before.begin(), c.before.end(), r.categories);
    BulkChangeSettings s;
    s.categories = true;
    s.categoryMode = c.mode;
    s.categoryText = c.input;
    EXPECT_EQ(ApplyBulkChange(r, s, &table), c.changed) << c.input;
    std::vector<uint16_t> after(std::begin(r.categories), std::end(r.categories));
    std::vector<uint16_t> want = c.after;
    // The categories field holds ten codes, and the unused slots are expected to be 0.
    want.resize(10, 0);
    EXPECT_EQ(after, want) << c.input;
  }
}

TEST(ApplyBulkChange, SourceAndCreationData) {
  REZBLOCK r = Dish("Rezept");
  r.source = "Heft 3";
  BulkChangeSettings s;
  s.source = true;
  s.sourceMode = kBulkAppendSource;
  s.sourceText = "  Seite 12 \r\n";
  s.author = true;
  s.authorText = " Anna ";
  s.email = true;
  s.emailText = "anna@example.org";
  s.date = true;
  s.dateText = "1.2.2003 ";
  EXPECT_TRUE(ApplyBulkChange(r, s, nullptr));
  // The appended text is trimmed of spaces and the CR/LF, then joined with "\n": "Heft 3" and "
  // Seite 12 \r\n" give "Heft 3\nSeite 12".
  EXPECT_EQ(r.source, "Heft 3\nSeite 12");
  EXPECT_EQ(r.createdBy, "Anna");
  EXPECT_EQ(r.createdEmail, "anna@example.org");
  EXPECT_EQ(r.createdDate, "1.2.2003");
  s = BulkChangeSettings();
  s.source = true;
  s.sourceMode = kBulkClearSource;
  EXPECT_TRUE(ApplyBulkChange(r, s, nullptr));
  EXPECT_EQ(r.source, "");
  // With nothing ticked, no field is touched, so the call returns false.
  EXPECT_FALSE(ApplyBulkChange(r, BulkChangeSettings(), nullptr));
}

class BulkChangeBooks : public ::testing::Test {
 protected:
  test::SearchBooks b;
};

TEST_F(BulkChangeBooks, AddedKeywordIsStoredAndOldRecordsFlaggedDeleted) {
  std::vector<REZINDEX> before;
  for (int i = 0; i < 5; ++i) {
    REZBLOCK r = Dish("Rezept " + std::to_string(i));
    r.hint = "alt";
    before.push_back(b.AddRecipe(r));
  }
  BulkChangeSettings s;
  s.keywords = true;
  s.keywordText = "neu";
  for (int item = 0; item < 5; ++item)
    EXPECT_EQ(BulkChangeRecipe(b.store, false, item, s), BulkOutcome::Changed);
  // Nothing more to add: nothing is stored again.
  EXPECT_EQ(BulkChangeRecipe(b.store, false, 0, s), BulkOutcome::Unchanged);

  // Read back from the files, as after a new start.
  TdbList reopened;
  ctx().dbList = &reopened;
  (void)reopened.ReloadBookIndex();
  ASSERT_EQ(reopened.BookIndex().size(), 5u);
  const std::string bok = test::ReadAll(b.Bok("Hauptbuch"));
  for (int i = 0; i < 5; ++i) {
    REZBLOCK r;
    ASSERT_TRUE(reopened.ReadRezBlock("", nullptr, i, r));
    EXPECT_EQ(r.hint, "alt, neu");
    EXPECT_EQ(r.title, "Rezept " + std::to_string(i));
    // Byte 5 of each old record is expected to be 1, marking it deleted, and the index is expected
    // to point to a new offset.
    EXPECT_EQ(bok[static_cast<size_t>(before[static_cast<size_t>(i)].offset) + 5], 1) << i;
    EXPECT_NE(reopened.BookIndex()[static_cast<size_t>(i)].offset,
              before[static_cast<size_t>(i)].offset);
  }
  ctx().dbList = &b.store;
}

TEST_F(BulkChangeBooks, SearchResultRecipesChangeInTheirOwnBooks) {
  const REZINDEX here = b.Put("Hauptbuch", Dish("Hier"));
  const REZINDEX there = b.Put("Zweitbuch", Dish("Dort"));
  (void)b.store.ReloadBookIndex();
  b.store.ClearSearchResult();
  b.store.AddSearchEntry(here);
  b.store.AddSearchEntry(there);
  BulkChangeSettings s;
  s.source = true;
  s.sourceText = "Sammlung";
  // true selects the search result, whose positions 0 and 1 follow the order the entries were
  // added in.
  EXPECT_EQ(BulkChangeRecipe(b.store, true, 0, s), BulkOutcome::Changed);
  EXPECT_EQ(BulkChangeRecipe(b.store, true, 1, s), BulkOutcome::Changed);
  for (const REZINDEX& e : {here, there}) {
    REZBLOCK r;
    ASSERT_TRUE(b.store.ReadRezBlockByKey(e.bookId, e.number, r));
    EXPECT_EQ(r.source, "Sammlung");
  }
  // The second book's index still holds one entry, so the change replaced its recipe rather than
  // adding one.
  EXPECT_EQ(CountIndexEntries(b.File("Zweitbuch", ".idx"), false), 1);
}

TEST_F(BulkChangeBooks, FailedWriteCountsAsFailedAndKeepsTheOldRecord) {
  REZBLOCK r = Dish("Rezept", std::string(4000, 'x'));
  const REZINDEX e = b.AddRecipe(r);
  BulkChangeSettings s;
  s.author = true;
  s.authorText = "Bert";
  {
    // The cap lets the file grow only 100 bytes past the 4000-byte record's end, so the rewritten
    // record cannot fit; the limit ends with this block.
    test::FileSizeLimit full(static_cast<size_t>(e.offset + e.length + 100));
    EXPECT_EQ(BulkChangeRecipe(b.store, false, 0, s), BulkOutcome::Failed);
  }
  // After the failure, the index still points at the old record and its author is unchanged.
  EXPECT_EQ(b.store.BookIndex()[0].offset, e.offset);
  REZBLOCK back;
  ASSERT_TRUE(b.store.ReadRezBlock("", nullptr, 0, back));
  EXPECT_EQ(back.createdBy, r.createdBy);
  // Position 7 is past the only entry, and that too counts as Failed.
  EXPECT_EQ(BulkChangeRecipe(b.store, false, 7, s), BulkOutcome::Failed);
}

}  // namespace
}  // namespace tav
