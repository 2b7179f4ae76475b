// Copy and move of many recipes (RecipeCopy) over more than one batch: every recipe of the
// source lands in the target once, whole, and on a move leaves the source; the syncs are a few
// a batch, not one a recipe.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "recipedb/book_appender.h"
#include "recipedb/book_test_util.h"
#include "recipedb/index_file.h"
#include "recipedb/recipe_store.h"
#include "recipes/recipe_copy.h"
#include "support/test_seams.h"

namespace tav {
namespace {

// The live recipes of a book, title to text, read from its files.
std::map<std::string, std::string> LiveRecipes(test::BookEnv& b, const std::string& book) {
  const std::string current = ctx().options->Str(6);
  ctx().options->SetParaString(6, book);
  b.books.SelectKBook(book);
  EXPECT_TRUE(b.store.ReloadBookIndex());
  std::map<std::string, std::string> out;
  for (size_t i = 0; i < b.store.BookIndex().size(); ++i) {
    if (b.store.BookIndex()[i].deleted != 0) continue;
    REZBLOCK r;
    EXPECT_TRUE(b.store.ReadRezBlock("", nullptr, static_cast<int>(i), r));
    EXPECT_EQ(out.count(r.title), 0u) << "twice: " << r.title;
    out[r.title] = r.text;
  }
  ctx().options->SetParaString(6, current);
  b.books.SelectKBook(current);
  EXPECT_TRUE(b.store.ReloadBookIndex());
  return out;
}

TEST(RecipeCopy, ManyRecipesOverSeveralBatchesLandOnceAndWhole) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    test::BookEnv b("Quelle");
    KBOOK target;
    target.name = "Ziel";
    ASSERT_TRUE(b.books.CreateKBook(target));
    // 6,000 recipes of about 2 KB: 12 MB, a batch and a half.
    constexpr int kRecipes = 6000;
    {
      BookAppender appender(b.store);
      ASSERT_TRUE(appender.Open("Quelle"));
      for (int i = 0; i < kRecipes; ++i) {
        REZBLOCK r;
        ClearRezBlock(r);
        r.title = "Gr\xFCner Eintopf Nr. " + std::to_string(i);
        r.text = std::string(2000, 'x') + "\r\nBei 180 \xB0" + "C garen " + std::to_string(i);
        REZINDEX e;
        e.SetTitle(r.title);
        ASSERT_TRUE(appender.Append(r, e));
      }
      ASSERT_TRUE(appender.Close());
    }
    ASSERT_TRUE(b.store.ReloadBookIndex());
    ASSERT_EQ(b.store.BookIndex().size(), static_cast<size_t>(kRecipes));
    const std::map<std::string, std::string> before = LiveRecipes(b, "Quelle");
    int syncs = 0;
    test::SetSyncFault([&syncs](std::string_view) {
      ++syncs;
      return false;
    });
    int copied = 0;
    size_t deleted = 0;
    {
      DeferredBookSyncs deferred;
      RecipeCopy copy(b.store, false, move);
      std::string title;
      for (int i = 0; i < kRecipes; ++i)
        ASSERT_EQ(copy.Add(i, "Ziel", title), CopyOutcome::Copied) << i;
      EXPECT_TRUE(copy.Flush());
      EXPECT_FALSE(copy.Failed());
      copied = copy.Copied();
      deleted = copy.Deleted().size();
      EXPECT_TRUE(deferred.Finish());
    }
    test::SetSyncFault({});
    EXPECT_EQ(copied, kRecipes);
    EXPECT_EQ(deleted, move ? static_cast<size_t>(kRecipes) : 0u);
    // Two batches: four syncs each (the import's marker and its folder, records, entries), on
    // a move one more each for the deletions' entries and one at the end for their records;
    // nothing near one a recipe.
    EXPECT_LE(syncs, 12);
    EXPECT_EQ(LiveRecipes(b, "Ziel"), before);
    EXPECT_EQ(LiveRecipes(b, "Quelle").size(), move ? 0u : before.size());
    EXPECT_TRUE(b.env.messages.shown.empty());
  }
}

// A move from the search result: the originals lie in a book that is not the open one. Each
// lands in the target once, leaves its own book (its entry there deleted, the open book
// untouched), and the search result shows it deleted.
TEST(RecipeCopy, AMoveFromTheSearchResultDeletesInTheOriginalsBook) {
  test::BookEnv b("Offen");
  for (const char* name : {"Quelle", "Ziel"}) {
    KBOOK k;
    k.name = name;
    ASSERT_TRUE(b.books.CreateKBook(k));
  }
  {
    BookAppender appender(b.store);
    ASSERT_TRUE(appender.Open("Quelle"));
    for (int i = 0; i < 5; ++i) {
      REZBLOCK r;
      ClearRezBlock(r);
      r.title = "Apfelstrudel " + std::to_string(i);
      r.text = "Teig d\xFCnn ausziehen.\r\n";
      REZINDEX e;
      e.SetTitle(r.title);
      ASSERT_TRUE(appender.Append(r, e));
    }
    ASSERT_TRUE(appender.Close());
  }
  REZBLOCK own;
  ClearRezBlock(own);
  own.title = "Brot";
  b.AddRecipe(own);
  const std::string openBook = test::ReadAll(b.File("Offen", ".idx"));
  // The search found the second and the fourth recipe of Quelle.
  const int16_t quelle = static_cast<int16_t>(b.books.FindKBookId("Quelle"));
  int32_t counter = 0;
  std::vector<REZINDEX> entries;
  ASSERT_TRUE(ReadIndexFile(b.File("Quelle", ".idx"), counter, entries));
  b.store.ClearSearchResult();
  for (const int i : {1, 3}) {
    REZINDEX e = entries[static_cast<size_t>(i)];
    e.bookId = quelle;
    b.store.AddSearchEntry(e);
  }
  {
    DeferredBookSyncs syncs;
    RecipeCopy copy(b.store, true, true);
    std::string title;
    for (int item = 0; item < 2; ++item)
      EXPECT_EQ(copy.Add(item, "Ziel", title), CopyOutcome::Copied);
    EXPECT_TRUE(copy.Flush());
    ASSERT_EQ(copy.Deleted().size(), 2u);
    for (const REZINDEX& e : copy.Deleted()) EXPECT_EQ(e.bookId, quelle);
    EXPECT_TRUE(syncs.Finish());
  }
  for (const REZINDEX& e : b.store.SearchResult()) EXPECT_NE(e.deleted, 0) << e.Title();
  std::map<std::string, std::string> left = LiveRecipes(b, "Quelle");
  EXPECT_EQ(left.size(), 3u);
  EXPECT_EQ(left.count("Apfelstrudel 1") + left.count("Apfelstrudel 3"), 0u);
  const std::map<std::string, std::string> moved = LiveRecipes(b, "Ziel");
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved.count("Apfelstrudel 1") + moved.count("Apfelstrudel 3"), 2u);
  EXPECT_EQ(moved.at("Apfelstrudel 3"), "Teig d\xFCnn ausziehen.\r\n");
  EXPECT_EQ(test::ReadAll(b.File("Offen", ".idx")), openBook);
  EXPECT_TRUE(b.env.messages.shown.empty());
}

}  // namespace
}  // namespace tav
