// Copy and move of many recipes (RecipeCopy) over more than one batch: every recipe of the
// source lands in the target once, whole, and on a move leaves the source; the syncs are a few
// a batch, not one a recipe.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "recipedb/book_appender.h"
#include "recipedb/book_test_util.h"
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

}  // namespace
}  // namespace tav
