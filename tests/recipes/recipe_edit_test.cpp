// The editor's decisions without its window: the change test and storing an edited recipe into
// its book (record, index entry, old record deleted, in that order).
#include "recipes/recipe_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/paths.h"
#include "recipedb/book_test_util.h"
#include "recipedb/index_file.h"
#include "recipedb/record_file.h"
#include "recipedb/unit_table.h"
#include "services/options_store.h"

namespace tav {
namespace {

using test::ReadAll;

// Each case changes one field of a copy of the loaded recipe and says whether RecipeChanged must
// report it; the false cases show that numbering, flags, deletion, book id, menu courses and a
// unit differing only in case are not counted.
TEST(RecipeChanged, EveryStoredFieldCountsButNotTheBookKeeping) {
  test::TestEnv env;
  const REZBLOCK loaded = test::RichRecipe(1);
  // One row of the table: a label for the failure message, the change to apply, and the expected
  // result.
  struct Case {
    const char* what;
    std::function<void(REZBLOCK&)> change;
    bool changed;
  };
  const Case cases[] = {
      {"title case", [](REZBLOCK& r) { r.title = "REZEPT 1"; }, true},
      {"category", [](REZBLOCK& r) { r.categories[4] = 7; }, true},
      {"identifier", [](REZBLOCK& r) { r.recipeIdLow++; }, true},
      {"servings", [](REZBLOCK& r) { r.servings = 2; }, true},
      {"serving type", [](REZBLOCK& r) { r.servingType = "Personen"; }, true},
      {"quality", [](REZBLOCK& r) { r.quality = '5'; }, true},
      {"difficulty", [](REZBLOCK& r) { r.difficulty = '1'; }, true},
      {"card text", [](REZBLOCK& r) { r.cardText += "!"; }, true},
      {"points", [](REZBLOCK& r) { r.points = "8"; }, true},
      {"preparation text", [](REZBLOCK& r) { r.text += "x"; }, true},
      {"change date", [](REZBLOCK& r) { r.changedDate = "1.1.2020"; }, true},
      {"remark author", [](REZBLOCK& r) { r.remarks[1].author = "Oma"; }, true},
      {"one remark less", [](REZBLOCK& r) { r.remarks.pop_back(); }, true},
      {"picture kind", [](REZBLOCK& r) { r.pictures[1].kind = 'F'; }, true},
      {"nutrient value", [](REZBLOCK& r) { r.nutrients[1].value = "21"; }, true},
      {"line amount", [](REZBLOCK& r) { r.lines[3].amount = "9"; }, true},
      {"line grams", [](REZBLOCK& r) { r.lines[3].grams = 1; }, true},
      {"line food", [](REZBLOCK& r) { r.lines[3].blsCode = "X"; }, true},
      {"shopping flag", [](REZBLOCK& r) { r.lines[3].notOnShoppingList = 1; }, true},
      {"one line more", [](REZBLOCK& r) { r.lines.push_back({}); }, true},
      {"unit case only", [](REZBLOCK& r) { r.lines[0].unit = "el"; }, false},
      {"number", [](REZBLOCK& r) { r.number = 99; }, false},
      {"flags", [](REZBLOCK& r) { r.flags = kRecipeMenu; }, false},
      {"deleted", [](REZBLOCK& r) { r.deleted = 1; }, false},
      {"book id", [](REZBLOCK& r) { r.bookId = -3; }, false},
      {"menu courses", [](REZBLOCK& r) { r.courses.resize(2); }, false},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh copy, so changes never pile up; otherwise a true case would
    // leak into the false ones after it.
    REZBLOCK work = loaded;
    c.change(work);
    // The empty braces are a PendingPicture with nothing chosen or removed, so only the recipe
    // fields decide.
    EXPECT_EQ(RecipeChanged(work, loaded, {}), c.changed) << c.what;
  }
}

// A pending picture counts against the stored picture list: choosing one counts whether or not the
// recipe has a picture, removing counts only when there is one, and a chosen path equal to the
// stored file name is no change.
TEST(RecipeChanged, APendingPictureIsAChangeUntilItIsTheStoredOne) {
  REZBLOCK none;
  REZBLOCK with;
  with.pictures.push_back({'F', "kuchen.jpg"});
  PendingPicture chosen;
  chosen.chosenPath = "/home/anna/torte.jpg";
  PendingPicture removed;
  removed.removed = true;
  EXPECT_TRUE(RecipeChanged(none, none, chosen)) << "a first picture counts at once";
  EXPECT_TRUE(RecipeChanged(with, with, chosen));
  EXPECT_TRUE(RecipeChanged(with, with, removed));
  EXPECT_FALSE(RecipeChanged(none, none, removed)) << "nothing to remove";
  PendingPicture same;
  same.chosenPath = "kuchen.jpg";
  EXPECT_FALSE(RecipeChanged(with, with, same));
}

// The option values set here are the ones the test later expects to find in changedBy, in the new
// recipe's source, servings and creator, and in the author of its first remark.
TEST(RecipeChanged, LoadingAloneIsNoChangeAndANewRecipeAlwaysIs) {
  test::TestEnv env;
  env.LoadLanguage("DE");
  OptionsStore& o = env.Options();
  o.SetParaString(10, "Tester");
  o.SetParaBool(77, true);
  o.SetParaString(72, "Kochheft");
  o.SetParaInt(17, 3);

  REZBLOCK r = test::RichRecipe(0);
  r.text = "ohne Zeilenende";
  // PrepareLoadedRecipe ends the text with a line end and stamps the editor and today's date; the
  // baseline is taken after it, so those stamps alone never count as an edit.
  PrepareLoadedRecipe(r);
  EXPECT_EQ(r.text, "ohne Zeilenende\n");
  EXPECT_EQ(r.changedBy, "Tester");
  EXPECT_EQ(r.changedDate, EditDateToday());
  const REZBLOCK baseline = r;
  EXPECT_FALSE(RecipeChanged(r, baseline, {}));

  REZBLOCK fresh = test::RichRecipe(4);
  // ResetNewRecipe empties the lines and sets the source; FillNewRecipe then adds the id,
  // servings, creator and one empty remark, which against the state before it is a change, so a
  // new recipe can be saved untouched.
  ResetNewRecipe(fresh);
  EXPECT_EQ(fresh.source, "Kochheft");
  EXPECT_TRUE(fresh.lines.empty());
  const REZBLOCK before = fresh;
  FillNewRecipe(fresh);
  EXPECT_TRUE(RecipeChanged(fresh, before, {}));
  EXPECT_NE(fresh.recipeIdHigh, 0);
  EXPECT_EQ(fresh.servings, 3);
  EXPECT_EQ(fresh.createdBy, "Tester");
  ASSERT_EQ(fresh.remarks.size(), 1u);
  EXPECT_EQ(fresh.remarks[0].author, "Tester");
  EXPECT_TRUE(fresh.remarks[0].text.empty());
}

// Only ingredient lines and servings matter here: flipping the shopping flag, the unit's case or
// the title must leave the answer false.
TEST(LinesOrServingsChanged, TheShoppingFlagDoesNotTouchTheNutrients) {
  const REZBLOCK loaded = test::RichRecipe(0);
  REZBLOCK work = loaded;
  // The XOR flips the flag whatever its stored value.
  work.lines[2].notOnShoppingList ^= 1;
  work.lines[2].unit = "el";
  work.title = "anders";
  EXPECT_FALSE(LinesOrServingsChanged(work, loaded));
  work.servings = 2;
  EXPECT_TRUE(LinesOrServingsChanged(work, loaded));
  work = loaded;
  work.lines[5].text = "Zucker";
  EXPECT_TRUE(LinesOrServingsChanged(work, loaded));
}

// Storing, over a real book.
class StoreEdited : public ::testing::Test {
 protected:
  test::BookEnv b{"Test"};
  std::string File(const char* ext) { return b.File("Test", ext); }
  // Reads the book's record file afresh and returns the byte at the record's offset plus
  // kRecordDeletedPos, which the tests expect to be 1 for a deleted record and 0 for a live one.
  char DeletedByte(const REZINDEX& e) {
    return ReadAll(File(".bok"))[static_cast<size_t>(e.offset) + kRecordDeletedPos];
  }
};

// The first store gives the recipe its number and clears isNew in the key; a second store with
// that key must rewrite the same entry, raising rewriteCount to 1, and never add another.
TEST_F(StoreEdited, ANewRecipeGetsOneNumberAndOneEntryHoweverOftenItIsSaved) {
  REZBLOCK r = test::RichRecipe(0);
  r.number = 0;
  r.flags = 0;
  EditedRecipeKey key;
  REZINDEX entry;
  ASSERT_TRUE(StoreEditedRecipe(r, key, entry));
  EXPECT_FALSE(key.isNew);
  EXPECT_EQ(key.number, r.number);
  EXPECT_EQ(entry.number, r.number);
  EXPECT_EQ(key.bookId, b.store.BookId());
  ASSERT_EQ(b.store.BookIndex().size(), 1u);

  r.title = "Zweiter Stand";
  ASSERT_TRUE(StoreEditedRecipe(r, key, entry));
  ASSERT_EQ(b.store.BookIndex().size(), 1u);
  EXPECT_EQ(CountIndexEntries(File(".idx"), false), 1);
  const REZINDEX stored = b.store.BookIndex()[0];
  EXPECT_EQ(stored.Title(), "Zweiter Stand");
  EXPECT_EQ(stored.number, key.number);
  EXPECT_EQ(stored.rewriteCount, 1);

  // A second list installed as ctx().dbList reloads from the files, so the comparison proves the
  // disk holds the recipe, not just memory; the original list is put back for later code.
  TdbList again;
  ctx().dbList = &again;
  (void)again.ReloadBookIndex();
  REZBLOCK read;
  ASSERT_TRUE(again.ReadRezBlock("", nullptr, 0, read));
  ctx().dbList = &b.store;
  test::ExpectSameRecipe(r, read);
}

// The changed recipe is written as a new record at a higher offset, the index points to it with
// the flags taken from key.loadedFlags, and only then is the old record marked deleted.
TEST_F(StoreEdited, AChangedRecipeIsIndexedBeforeItsOldRecordIsMarkedDeleted) {
  REZBLOCK r = test::RichRecipe(1);  // marked
  const REZINDEX old = b.AddRecipe(r);
  EditedRecipeKey key;
  key.isNew = false;
  key.bookId = b.store.BookId();
  key.number = old.number;
  key.loadedFlags = old.flags;
  r.title = "Neu";
  REZINDEX entry;
  ASSERT_TRUE(StoreEditedRecipe(r, key, entry));
  const REZINDEX now = b.store.BookIndex()[0];
  EXPECT_EQ(now.offset, entry.offset);
  EXPECT_GT(now.offset, old.offset);
  EXPECT_EQ(now.flags, kRecipeMarked);
  EXPECT_EQ(now.rewriteCount, 1);
  EXPECT_EQ(DeletedByte(old), 1);
  EXPECT_EQ(DeletedByte(now), 0);

  // The index cannot be written: the old record stays live and indexed, the new one is dead.
  r.title = "Noch neuer";
  const std::string idx = File(".idx");
  // A directory under the index file's name makes the index write fail while the record file still
  // works.
  ASSERT_TRUE(RenameFile(idx, idx + ".keep"));
  ASSERT_TRUE(MakeDirs(idx));
  b.env.messages.shown.clear();
  EXPECT_FALSE(StoreEditedRecipe(r, key, entry));
  EXPECT_FALSE(b.env.messages.shown.empty());
  EXPECT_EQ(DeletedByte(now), 0) << "the indexed record is never marked";
  // The record written before the index failed is marked deleted, so a later reload cannot bring
  // it back.
  EXPECT_EQ(DeletedByte(entry), 1) << "the unindexed record cannot come back";
  EXPECT_EQ(b.store.BookIndex()[0].offset, now.offset) << "memory keeps what the file holds";
  // The real index file is put back so a fresh reload can confirm it still points at the previous
  // record.
  std::filesystem::remove(idx);
  ASSERT_TRUE(RenameFile(idx + ".keep", idx));
  TdbList again;
  ctx().dbList = &again;
  (void)again.ReloadBookIndex();
  EXPECT_EQ(again.BookIndex()[0].offset, now.offset);
  ctx().dbList = &b.store;
}

// A directory in place of the record file makes the record write fail first; then both files must
// stay byte for byte as before and the list in memory keeps the old title.
TEST_F(StoreEdited, AFailedRecordWriteChangesNothing) {
  REZBLOCK r = test::RichRecipe(0);
  const REZINDEX old = b.AddRecipe(r);
  const std::string bok = File(".bok");
  const std::string before = ReadAll(bok);
  const std::string idxBefore = ReadAll(File(".idx"));
  ASSERT_TRUE(RenameFile(bok, bok + ".keep"));
  ASSERT_TRUE(MakeDirs(bok));
  EditedRecipeKey key;
  key.isNew = false;
  key.bookId = b.store.BookId();
  key.number = old.number;
  REZINDEX entry;
  r.title = "Neu";
  EXPECT_FALSE(StoreEditedRecipe(r, key, entry));
  std::filesystem::remove(bok);
  ASSERT_TRUE(RenameFile(bok + ".keep", bok));
  EXPECT_EQ(ReadAll(bok), before);
  EXPECT_EQ(ReadAll(File(".idx")), idxBefore);
  EXPECT_EQ(b.store.BookIndex()[0].Title(), "Rezept 0");
}

TEST_F(StoreEdited, ARecipeOfAnotherBookIsStoredInItsOwnBook) {
  // Book "Zweit" holds the recipe; "Test" stays current.
  KBOOK other;
  other.name = "Zweit";
  ASSERT_TRUE(b.books.CreateKBook(other));
  const int16_t otherId = static_cast<int16_t>(b.books.FindKBookId("Zweit"));
  REZBLOCK r = test::RichRecipe(2);
  // The recipe is written straight into the other book with its own next number and index entry,
  // bypassing the editor.
  r.number = b.store.NextRecipeNumber("Zweit");
  int32_t offset = 0, length = 0;
  ASSERT_TRUE(b.store.WriteRezBlock("Zweit", r, offset, length));
  REZINDEX e = test::BookEnv::EntryFor(r, offset, length);
  ASSERT_TRUE(b.store.AppendIndexEntry("Zweit", e));
  const long long currentSize = FileSize(File(".bok"));

  EditedRecipeKey key;
  key.isNew = false;
  key.bookId = otherId;
  key.number = r.number;
  r.title = "Im anderen Buch";
  REZINDEX entry;
  ASSERT_TRUE(StoreEditedRecipe(r, key, entry));
  // The current book's record file keeps its size, so nothing was appended there; the lookup by
  // book id and number then finds the rewritten entry in the other book.
  EXPECT_EQ(FileSize(File(".bok")), currentSize) << "the current book is not touched";
  REZINDEX stored;
  ASSERT_TRUE(b.store.ReadIndexEntryByKey(otherId, r.number, stored));
  EXPECT_EQ(stored.Title(), "Im anderen Buch");
  EXPECT_EQ(stored.rewriteCount, 1);
  EXPECT_EQ(ReadAll(b.File("Zweit", ".bok"))[static_cast<size_t>(offset) + kRecordDeletedPos], 1);
}

TEST(UnusableMealMasterUnits, ListsTheUnitsMealMasterLacks) {
  test::TestEnv env;
  env.LoadLanguage("DE");
  env.Options();
  // The shipped unit table is copied into the test root so ReadEinheiten finds it.
  test::WriteAll(env.Root() + "Data/DE/einheit.dat",
                 ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/DE/einheit.dat"));
  UnitTable units;
  ASSERT_TRUE(units.ReadEinheiten());
  ctx().units = &units;
  REZBLOCK r;
  r.lines = {{"1", "EL", "Zucker", "", 0, 0},
             {"2", "E\xDFl", "Tee", "", 0, 0},
             {"2", "Btl", "Tee", "", 0, 0},
             {"1", "", "Ei", "", 0, 0},
             {"1", "et", "Salz", "", 0, 0}};
  // The result lists the units of the second and fifth lines in line order, comma separated; the
  // empty unit of the egg line is not listed.
  EXPECT_EQ(UnusableMealMasterUnits(r), "E\xDFl, et") << "Btl has a Meal-Master unit";
  // The table is a local, so the global pointer is cleared before it goes out of scope.
  ctx().units = nullptr;
}

}  // namespace
}  // namespace tav
