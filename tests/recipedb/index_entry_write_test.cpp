// An index entry is kept in the store's memory only once it is in the index file, so that a
// failed write leaves the recipe list as the book on disk is.
#include <gtest/gtest.h>

#include "platform/file_change.h"
#include "recipedb/book_test_util.h"
#include "recipedb/index_file.h"
#include "support/test_seams.h"

namespace tav {
namespace {

TEST(IndexEntryWrite, AFailedWriteLeavesTheEntriesInMemoryAsOnDisk) {
  test::BookEnv b("Test");
  REZBLOCK r = test::RichRecipe(0);
  const REZINDEX first = b.AddRecipe(r);
  b.store.AddSearchEntry(first);

  const std::string idx = b.File("Test", ".idx");
  // The disk refuses the entry: the file goes back to what it held.
  test::SetSyncFault([](std::string_view path) { return path.ends_with("/Test.idx"); });
  REZINDEX appended = first;
  appended.SetTitle("Neu");
  EXPECT_FALSE(b.store.WriteIndexEntry(appended, -1));
  EXPECT_EQ(b.store.BookIndex().size(), 1u);
  REZINDEX changed = first;
  changed.SetTitle("Anders");
  changed.offset = 4242;
  EXPECT_FALSE(b.store.WriteIndexEntry(changed, 0));
  EXPECT_EQ(b.store.BookIndex()[0].Title(), "Rezept 0");
  EXPECT_EQ(b.store.BookIndex()[0].offset, first.offset);
  EXPECT_EQ(b.store.BookIndex()[0].rewriteCount, 0);
  EXPECT_EQ(b.store.SearchResult()[0].Title(), "Rezept 0");

  test::SetSyncFault({});
  EXPECT_EQ(CountIndexEntries(idx, false), 1);
  ASSERT_TRUE(b.store.WriteIndexEntry(changed, 0));
  EXPECT_EQ(b.store.BookIndex()[0].Title(), "Anders");
  EXPECT_EQ(b.store.BookIndex()[0].rewriteCount, 1);
  EXPECT_EQ(b.store.SearchResult()[0].Title(), "Anders");
}

}  // namespace
}  // namespace tav
