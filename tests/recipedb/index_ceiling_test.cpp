// Books at the ceiling of their index, lowered to four entries so that they stay small: a book
// at the ceiling opens whole; an earlier build's book past it opens with the entries below it
// and takes no write that would lose the others; the rebuild never writes an index past it.
#include <gtest/gtest.h>

#include "book_test_util.h"
#include "platform/paths.h"
#include "recipedb/book_compression.h"
#include "recipedb/index_file.h"
#include "services/context.h"
#include "services/text_tools.h"

namespace tav {
namespace {

using test::BookEnv;

constexpr int kCeiling = 4;

// The ceiling lowered while it lives (a plain setting of the process).
struct CeilingLowered {
  CeilingLowered() { SetIndexCeilingBytes(IndexEntryPos(kCeiling)); }
  ~CeilingLowered() { SetIndexCeilingBytes(0); }
};

class CeilingCompressor : public BookCompression {};

REZBLOCK Soup(int i) {
  REZBLOCK r = test::RichRecipe(i);
  r.title = "K\xFCrbissuppe Nr. " + std::to_string(i);  // Windows-1252, as stored
  return r;
}

// The book "Test" of `recipes` recipes, written before the ceiling is lowered: what an earlier
// build wrote. Each recipe at a position in `deleted` is deleted again.
void Fill(BookEnv& b, int recipes, std::vector<int> deleted = {}) {
  for (int i = 1; i <= recipes; ++i) {
    REZBLOCK r = Soup(i);
    b.AddRecipe(r);
  }
  for (const int at : deleted) {
    REZINDEX e = b.store.BookIndex()[static_cast<size_t>(at)];
    e.deleted = 1;
    ASSERT_TRUE(b.store.WriteIndexEntry(e, at));
  }
  b.env.messages.shown.clear();
}

std::vector<std::string> Listed(const BookEnv& b) {
  std::vector<std::string> out;
  for (const auto& item : b.list.items) out.push_back(item.title);
  return out;
}

std::vector<std::string> Soups(std::vector<int> numbers) {
  std::vector<std::string> out;
  for (const int i : numbers) out.push_back("K\xFCrbissuppe Nr. " + std::to_string(i));
  return out;
}

// At the ceiling a book opens whole; one entry past it, or many, it opens with the entries below
// it (the recipes among them listed), says so once with the file, the entries it holds and the
// recipes shown (1273), and is not read whole.
TEST(IndexCeiling, ABookOpensWithTheEntriesBelowTheCeiling) {
  struct Case {
    const char* name;
    int recipes;
    std::vector<int> deleted;
    std::vector<int> listed;
  } cases[] = {
      {"at the ceiling", kCeiling, {}, {1, 2, 3, 4}},
      {"one entry past it", kCeiling + 1, {}, {1, 2, 3, 4}},
      {"well past it, deleted entries among them", 3 * kCeiling, {1, 6}, {1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookEnv b;
    Fill(b, c.recipes, c.deleted);
    const CeilingLowered ceiling;
    const std::string idx = b.File("Test", ".idx");
    EXPECT_TRUE(b.store.ReloadBookIndex());
    EXPECT_EQ(Listed(b), Soups(c.listed));
    const bool past = c.recipes > kCeiling;
    EXPECT_EQ(b.store.IndexReadWhole(), !past);
    EXPECT_EQ(b.store.BookIndex().size(), static_cast<size_t>(kCeiling));
    // The cookbook list counts what the book opens with.
    EXPECT_EQ(CountIndexEntries(idx, true), static_cast<int>(c.listed.size()));
    if (!past) {
      EXPECT_TRUE(b.env.messages.shown.empty());
      continue;
    }
    ASSERT_EQ(b.env.messages.shown.size(), 1u);
    EXPECT_EQ(b.env.messages.shown[0].text,
              FormatLangText(GetLangText(1273),
                             {NativePath(idx), std::to_string(c.recipes), std::to_string(kCeiling),
                              std::to_string(c.listed.size())}));
    // Once per book and session.
    EXPECT_TRUE(b.store.ReloadBookIndex());
    EXPECT_EQ(b.env.messages.shown.size(), 1u);
  }
}

// Past the ceiling, nothing that would write its index is done: an entry written over one (a
// save, a delete, a mark), appended (a new recipe, an import), the compression (which copies
// the entries it reads) and another book's whole read. Each is refused, said, and both files
// stay as they were; the recipes below the ceiling can still be read (and so copied out).
TEST(IndexCeiling, ABookPastTheCeilingTakesNoWriteOfItsIndex) {
  BookEnv b;
  Fill(b, kCeiling + 2);
  const CeilingLowered ceiling;
  const std::string idx = b.File("Test", ".idx"), bok = b.File("Test", ".bok");
  ASSERT_TRUE(b.store.ReloadBookIndex());
  const std::string indexBefore = test::ReadAll(idx), records = test::ReadAll(bok);
  auto& shown = b.env.messages.shown;
  shown.clear();
  const std::string refused = FormatLangText(GetLangText(1274), {"Test"});

  REZINDEX gone = b.store.BookIndex()[0];
  gone.deleted = 1;
  EXPECT_FALSE(b.store.WriteIndexEntry(gone, 0));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, refused);
  REZBLOCK changed = Soup(1);
  changed.title = "Ge\xE4nderte Suppe";
  EXPECT_FALSE(b.SaveChanged(changed, 0));
  EXPECT_EQ(shown.back().text, refused);
  REZINDEX added = BookEnv::EntryFor(Soup(9), 100, 100);
  EXPECT_FALSE(b.store.WriteIndexEntry(added, -1));
  added.number = -1;
  EXPECT_FALSE(b.store.AppendIndexEntry("Test", added));
  int32_t counter = 0;
  std::vector<REZINDEX> entries;
  EXPECT_FALSE(ReadIndexFile(idx, counter, entries));
  CeilingCompressor c;
  EXPECT_EQ(c.ReorgKBook("Test"), CompressionOutcome::kNotStarted);
  EXPECT_TRUE(test::ReadAll(idx) == indexBefore);
  EXPECT_TRUE(test::ReadAll(bok) == records);

  REZBLOCK read;
  ASSERT_TRUE(b.store.ReadRezBlock("", nullptr, 3, read));
  EXPECT_EQ(read.title, "K\xFCrbissuppe Nr. 4");
  // The book is read whole again once the ceiling allows it.
  SetIndexCeilingBytes(0);
  EXPECT_TRUE(b.store.ReloadBookIndex());
  EXPECT_TRUE(b.store.IndexReadWhole());
  EXPECT_EQ(Listed(b), Soups({1, 2, 3, 4, 5, 6}));
}

// The rebuild at the ceiling's edge: the record file's recipes up to the ceiling make the new
// index; past it the deleted records (old versions, deleted recipes) get no entry, and when the
// live recipes alone pass it, nothing is rebuilt (1275) and both files stay as they were.
TEST(IndexCeiling, TheRebuildNeverWritesAnIndexPastTheCeiling) {
  struct Case {
    const char* name;
    int recipes, changed;  // each change leaves an old version, deleted
    bool rebuilt;
    size_t entries;
  } cases[] = {
      {"live recipes at the ceiling", kCeiling, 0, true, kCeiling},
      {"one record past it, an old version", kCeiling - 1, 2, true, kCeiling - 1},
      {"one live recipe past it", kCeiling + 1, 0, false, 0},
      {"live recipes well past it", 3 * kCeiling, 3, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookEnv b;
    Fill(b, c.recipes);
    for (int i = 0; i < c.changed; ++i) {
      REZBLOCK r = Soup(i + 1);
      r.number = b.store.BookIndex()[static_cast<size_t>(i)].number;
      r.text = "Neu gew\xFCrzt.";
      ASSERT_TRUE(b.SaveChanged(r, i));
    }
    const CeilingLowered ceiling;
    const std::string idx = b.File("Test", ".idx"), bok = b.File("Test", ".bok");
    const std::string indexBefore = test::ReadAll(idx), records = test::ReadAll(bok);
    b.env.messages.shown.clear();
    bool failureSaid = false;
    EXPECT_EQ(b.store.RebuildIndex(&failureSaid), c.rebuilt);
    EXPECT_EQ(failureSaid, !c.rebuilt);
    // Every record stays in the record file.
    EXPECT_EQ(FileSize(bok), static_cast<long long>(records.size()));
    if (!c.rebuilt) {
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.env.messages.shown[0].text,
                FormatLangText(GetLangText(1275), {NativePath(bok), std::to_string(c.recipes),
                                                   std::to_string(kCeiling)}));
      EXPECT_TRUE(test::ReadAll(idx) == indexBefore);
      EXPECT_TRUE(test::ReadAll(bok) == records);
      continue;
    }
    EXPECT_TRUE(b.env.messages.shown.empty());
    EXPECT_LE(FileSize(idx), IndexCeilingBytes());
    EXPECT_TRUE(b.store.IndexReadWhole());
    EXPECT_EQ(b.store.BookIndex().size(), c.entries);
    std::vector<int> all;
    for (int i = 1; i <= c.recipes; ++i) all.push_back(i);
    std::vector<std::string> listed = Listed(b);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, Soups(all));
    // Each recipe keeps its number.
    for (const REZINDEX& e : b.store.BookIndex()) {
      REZBLOCK r;
      ASSERT_TRUE(b.store.ReadRezBlockByKey(b.store.BookId(), e.number, r));
      EXPECT_EQ(r.title, e.Title());
    }
  }
}

}  // namespace
}  // namespace tav
