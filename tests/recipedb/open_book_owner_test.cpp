// The recipe store is the one owner of the books: its book index mirrors the current book's
// index file whatever wrote into it, an entry is never written by position into an index that
// changed on disk since the store read it, and nothing writes into a book an import holds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "book_test_util.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "recipedb/book_appender.h"
#include "recipedb/book_owner_mark.h"
#include "recipedb/index_file.h"
#include "recipes/recipe_edit.h"
#include "services/text_tools.h"
#include "support/book_write_watch.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::BookEnv;

// The current book "Test" with "Rezept 1" to "Rezept 3" (numbers 1 to 3).
struct OpenBook : BookEnv {
  OpenBook() {
    for (int i = 1; i <= 3; ++i) {
      REZBLOCK r = test::RichRecipe(i);
      AddRecipe(r);
    }
    env.messages.shown.clear();
  }
  std::vector<REZINDEX> Disk(const std::string& book = "Test") const {
    int32_t counter = 0;
    std::vector<REZINDEX> entries;
    EXPECT_TRUE(ReadIndexFile(File(book, ".idx"), counter, entries));
    return entries;
  }
  // A recipe put into the named book by `writer` as copy and move put one: its record, then
  // an entry appended by name with a number of the book's counter; true when both went in.
  static bool AppendByName(TdbList& writer, const std::string& book, const std::string& title) {
    REZBLOCK r = test::RichRecipe(9);
    r.title = title;
    int32_t offset = 0, length = 0;
    if (!writer.WriteRezBlock(book, r, offset, length)) return false;
    REZINDEX e = EntryFor(r, offset, length);
    e.number = -1;
    return writer.AppendIndexEntry(book, e);
  }
  // Another program that writes the book's files.
  void AppendBehind(const std::string& title) {
    TdbList other;
    EXPECT_TRUE(AppendByName(other, "Test", title));
  }
  // Another program that puts a new index in place (a compression or rebuild of its own).
  void ReplaceIndex(const std::vector<REZINDEX>& entries) {
    std::string bytes = NewIndexBytes();
    const int32_t counter = 10;
    std::memcpy(bytes.data() + kIndexCounterPos, &counter, 4);
    for (const REZINDEX& e : entries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    ASSERT_TRUE(WriteFileAtomic(File("Test", ".idx"), bytes));
  }
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const auto& m : env.messages.shown) out.push_back(m.text);
    return out;
  }
  // The book index in memory is the file's.
  void ExpectMirrorsDisk() {
    const std::vector<REZINDEX> disk = Disk();
    const std::vector<REZINDEX>& memory = store.BookIndex();
    ASSERT_EQ(memory.size(), disk.size());
    for (size_t i = 0; i < disk.size(); ++i) {
      EXPECT_EQ(memory[i].Title(), disk[i].Title()) << i;
      EXPECT_EQ(memory[i].number, disk[i].number) << i;
      EXPECT_EQ(memory[i].offset, disk[i].offset) << i;
      EXPECT_EQ(memory[i].deleted, disk[i].deleted) << i;
      EXPECT_EQ(memory[i].flags, disk[i].flags) << i;
    }
    EXPECT_TRUE(store.IndexMirrorsDisk());
  }
};

bool SameEntry(const REZINDEX& a, const REZINDEX& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What another program did to the book since the store read it, and whether the store may
// still write the entry of "Rezept 2" that its list shows at position 1.
struct Change {
  const char* what;
  std::function<void(OpenBook&)> make;
  bool recipeAsListed;  // "Rezept 2" is on disk as the list shows it
};

std::vector<Change> ChangesBehind() {
  return {
      {"nothing", [](OpenBook&) {}, true},
      {"two recipes appended",
       [](OpenBook& b) {
         b.AppendBehind("Zugabe 1");
         b.AppendBehind("Zugabe 2");
       },
       true},
      {"the entry before it taken out",
       [](OpenBook& b) {
         std::vector<REZINDEX> kept = b.Disk();
         kept.erase(kept.begin());
         b.ReplaceIndex(kept);
       },
       true},
      {"the recipe itself saved anew there",
       [](OpenBook& b) {
         std::vector<REZINDEX> changed = b.Disk();
         REZBLOCK r = test::RichRecipe(2);
         r.title = "Rezept 2 anders";
         TdbList other;
         int32_t offset = 0, length = 0;
         ASSERT_TRUE(other.WriteRezBlock("Test", r, offset, length));
         changed[1].offset = offset;
         changed[1].length = length;
         changed[1].SetTitle(r.title);
         b.ReplaceIndex(changed);
       },
       false},
      {"the recipe taken out",
       [](OpenBook& b) {
         std::vector<REZINDEX> kept = b.Disk();
         kept.erase(kept.begin() + 1);
         b.ReplaceIndex(kept);
       },
       false},
  };
}

// The list's mark and the editor's save of "Rezept 2": written into its own entry wherever the
// file now holds it, or refused and said when that recipe is no longer there as listed; never
// into another recipe's entry.
TEST(OpenBookOwner, AnEntryIsNeverWrittenByPositionIntoAnIndexChangedOnDisk) {
  enum class Write { kMark, kEdit };
  for (const Write write : {Write::kMark, Write::kEdit}) {
    for (const Change& change : ChangesBehind()) {
      SCOPED_TRACE(std::string(write == Write::kMark ? "mark: " : "edit: ") + change.what);
      OpenBook b;
      const REZINDEX listed = b.store.BookIndex()[1];
      change.make(b);
      const std::vector<REZINDEX> before = b.Disk();
      bool written = false;
      if (write == Write::kMark) {
        REZINDEX e = listed;
        e.flags = kRecipeMarked;
        written = b.store.WriteIndexEntry(e, 1);
      } else {
        REZBLOCK r = test::RichRecipe(2);
        r.title = "Rezept 2 geändert";
        r.number = listed.number;
        EditedRecipeKey key;
        key.bookId = b.store.BookId();
        key.number = listed.number;
        key.isNew = false;
        REZINDEX stored;
        written = StoreEditedRecipe(r, key, stored);
      }
      EXPECT_EQ(written, change.recipeAsListed);
      const std::vector<REZINDEX> after = b.Disk();
      ASSERT_EQ(after.size(), before.size());
      for (size_t i = 0; i < after.size(); ++i) {
        if (written && before[i].number == listed.number) {
          if (write == Write::kMark) {
            EXPECT_EQ(after[i].flags, kRecipeMarked);
          } else {
            EXPECT_EQ(after[i].Title(), "Rezept 2 geändert");
          }
          EXPECT_EQ(after[i].rewriteCount, before[i].rewriteCount + 1);
        } else {
          EXPECT_TRUE(SameEntry(after[i], before[i])) << "entry " << i << " changed";
        }
      }
      if (change.recipeAsListed) {
        EXPECT_TRUE(b.Said().empty());
      } else {
        EXPECT_EQ(b.Said(),
                  (std::vector<std::string>{FormatLangText(GetLangText(1141), {"Test"})}));
      }
      b.ExpectMirrorsDisk();
    }
  }
}

// A new recipe after others were appended behind the store's back goes after them, with a
// number of its own, and the list shows them all.
TEST(OpenBookOwner, ANewRecipeAfterRecipesAppendedBehindGoesAfterThem) {
  OpenBook b;
  b.AppendBehind("Zugabe");
  REZBLOCK r = test::RichRecipe(4);
  b.AddRecipe(r);
  const std::vector<REZINDEX> disk = b.Disk();
  ASSERT_EQ(disk.size(), 5u);
  EXPECT_EQ(disk[3].Title(), "Zugabe");
  EXPECT_EQ(disk[4].Title(), r.title);
  EXPECT_NE(disk[4].number, disk[3].number);
  b.ExpectMirrorsDisk();
}

// A recipe copied into the open book (the copy commands, a search result of another book) is
// in the book index where the file has it, so the next write by position lands right.
TEST(OpenBookOwner, AnEntryAppendedToTheOpenBookByNameJoinsTheBookIndex) {
  OpenBook b;
  ASSERT_TRUE(OpenBook::AppendByName(b.store, "Test", "Kopie"));
  ASSERT_EQ(b.store.BookIndex().size(), 4u);
  EXPECT_TRUE(b.store.IndexMirrorsDisk());
  REZINDEX marked = b.store.BookIndex()[3];
  marked.flags = kRecipeMarked;
  ASSERT_TRUE(b.store.WriteIndexEntry(marked, 3));
  EXPECT_EQ(b.Disk()[3].flags, kRecipeMarked);
  EXPECT_EQ(b.Disk()[3].Title(), "Kopie");
}

// While an import appends to a book, every other write into it is refused and said (the import
// would write over it where it found the book's end); when the import closes, the list shows
// what it stored.
TEST(OpenBookOwner, WhileAnImportHoldsTheBookNothingElseWritesIntoIt) {
  OpenBook b;
  KBOOK other;
  other.name = "Zweit";
  ASSERT_TRUE(b.books.CreateKBook(other));
  BookAppender import(b.store);
  ASSERT_TRUE(import.Open("Test"));
  REZBLOCK imported = test::RichRecipe(5);
  REZINDEX importedEntry;
  importedEntry.SetTitle(imported.title);
  ASSERT_TRUE(import.Append(imported, importedEntry));
  const int16_t id = b.store.BookId();
  struct Try {
    const char* what;
    std::function<bool()> write;
  };
  const std::vector<Try> tries = {
      {"number", [&] { return b.store.NextRecipeNumber("Test") != -1; }},
      {"record",
       [&] {
         REZBLOCK r = test::RichRecipe(6);
         int32_t offset = 0, length = 0;
         return b.store.WriteRezBlock("", r, offset, length);
       }},
      {"new entry",
       [&] {
         REZINDEX e = b.store.BookIndex()[0];
         return b.store.WriteIndexEntry(e, -1);
       }},
      {"entry by position",
       [&] {
         REZINDEX e = b.store.BookIndex()[0];
         e.flags = kRecipeMarked;
         return b.store.WriteIndexEntry(e, 0);
       }},
      {"entry by key",
       [&] {
         REZINDEX e = b.store.BookIndex()[0];
         return b.store.UpdateIndexEntryByKey(id, e.number, e);
       }},
      {"entry by name",
       [&] {
         REZINDEX e = b.store.BookIndex()[0];
         e.number = -1;
         return b.store.AppendIndexEntry("Test", e);
       }},
      {"record flag",
       [&] {
         REZINDEX e = b.store.BookIndex()[0];
         e.deleted = 1;
         return b.store.WriteRecordFlag(e, id, 0);
       }},
      {"index rebuild", [&] { return b.store.RebuildIndex(); }},
  };
  const std::string records = test::ReadAll(b.File("Test", ".bok"));
  const std::string index = test::ReadAll(b.File("Test", ".idx"));
  for (const Try& t : tries) {
    SCOPED_TRACE(t.what);
    b.env.messages.shown.clear();
    EXPECT_FALSE(t.write());
    EXPECT_EQ(b.Said(), (std::vector<std::string>{FormatLangText(GetLangText(1140), {"Test"})}));
    EXPECT_EQ(test::ReadAll(b.File("Test", ".bok")), records);
    EXPECT_EQ(test::ReadAll(b.File("Test", ".idx")), index);
  }
  // Another book takes its recipes meanwhile.
  b.env.messages.shown.clear();
  EXPECT_TRUE(OpenBook::AppendByName(b.store, "Zweit", "Anderswo"));
  EXPECT_TRUE(b.Said().empty());

  ASSERT_TRUE(import.Close());
  ASSERT_EQ(b.store.BookIndex().size(), 4u);
  EXPECT_EQ(b.store.BookIndex()[3].Title(), imported.title);
  b.ExpectMirrorsDisk();
  ASSERT_EQ(b.list.items.size(), 4u);  // the list was filled anew
  EXPECT_EQ(b.list.items[3].title, imported.title);
  REZBLOCK after = test::RichRecipe(10);
  b.AddRecipe(after);
  EXPECT_EQ(b.Disk().size(), 5u);
  b.ExpectMirrorsDisk();
}

// The watch the window tests keep over every path into a book: the store's writers and an
// import's are the owner's; a write of a book file around them (here the index's counter,
// raised by hand as a careless caller would) is a stray, named with its file.
TEST(OpenBookOwner, AChangeOfABookFileAroundTheStoreIsSeen) {
  OpenBook b;
  const test::BookWriteWatch watch(b.env.DataFolder());
  REZBLOCK r = test::RichRecipe(4);
  b.AddRecipe(r);
  REZINDEX marked = b.store.BookIndex()[0];
  marked.flags = kRecipeMarked;
  ASSERT_TRUE(b.store.WriteIndexEntry(marked, 0));
  ASSERT_TRUE(OpenBook::AppendByName(b.store, "Test", "Kopie"));
  {
    BookAppender import(b.store);
    ASSERT_TRUE(import.Open("Test"));
    REZBLOCK imported = test::RichRecipe(5);
    REZINDEX entry;
    entry.SetTitle(imported.title);
    ASSERT_TRUE(import.Append(imported, entry));
    ASSERT_TRUE(import.Close());
  }
  EXPECT_EQ(watch.Strays(), std::vector<std::string>{});
  EXPECT_FALSE(test::BookMarked(DiskPath(b.File("Test", ".idx"))));

  RawFile index;
  ASSERT_TRUE(index.Open(b.File("Test", ".idx"), RawFile::kReadWrite));
  const int32_t counter = 99;
  ASSERT_TRUE(index.WriteAt(kIndexCounterPos, &counter, 4));
  ASSERT_TRUE(index.Close());
  EXPECT_EQ(watch.Strays(), std::vector<std::string>{"Test.idx written"});
}

// The mark is the book's, not the process's: while an import holds one book, the owner's
// writes into another (its files spelled as copied from Windows) are the owner's, and a write
// around the store into that other book is a stray all the same.
TEST(OpenBookOwner, WhileAnImportHoldsOneBookAWriteAroundTheStoreIntoAnotherIsSeen) {
  OpenBook b;
  KBOOK other;
  other.name = "Zweit";
  ASSERT_TRUE(b.books.CreateKBook(other));
  for (const char* ext : {".bok", ".idx"}) {
    std::string upper = ext;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(RenameFile(b.File("Zweit", ext), b.env.DataFolder() + "ZWEIT" + upper));
  }
  const test::BookWriteWatch watch(b.env.DataFolder());
  BookAppender import(b.store);
  ASSERT_TRUE(import.Open("Test"));
  REZBLOCK imported = test::RichRecipe(5);
  REZINDEX entry;
  entry.SetTitle(imported.title);
  ASSERT_TRUE(import.Append(imported, entry));
  ASSERT_TRUE(OpenBook::AppendByName(b.store, "Zweit", "Anderswo"));
  EXPECT_EQ(watch.Strays(), std::vector<std::string>{});

  RawFile index;
  ASSERT_TRUE(index.Open(b.env.DataFolder() + "ZWEIT.IDX", RawFile::kReadWrite));
  const int32_t counter = 99;
  ASSERT_TRUE(index.WriteAt(kIndexCounterPos, &counter, 4));
  ASSERT_TRUE(index.Close());
  EXPECT_EQ(watch.Strays(), std::vector<std::string>{"ZWEIT.IDX written"});
  ASSERT_TRUE(import.Close());
  EXPECT_EQ(watch.Strays(), std::vector<std::string>{"ZWEIT.IDX written"});
}

}  // namespace
}  // namespace tav
