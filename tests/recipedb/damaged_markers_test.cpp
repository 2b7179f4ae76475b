// The markers that commit work for the next start (a book rename, a compression's swap, an index
// rebuild's numbers, an import) found damaged at the next start: cut inside their last line, a
// line short, in UTF-16, empty. One rule for all: said once (message 1150), kept as they are,
// and none of their work is done, so every book keeps its files, its name and its id. The same
// marker whole does its work: the damage alone holds it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "book_test_util.h"
#include "kill_points.h"
#include "platform/text_file.h"
#include "recipedb/book_compression.h"
#include "recipedb/book_recovery.h"
#include "recipedb/import_marker.h"
#include "recipedb/index_file.h"
#include "services/text_tools.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WornBook;
using test::WriteAll;

// The book files of the data folder with their bytes.
std::map<std::string, std::string> BookFiles(const WornBook& b) {
  std::map<std::string, std::string> files;
  for (const std::string& name : ListFolder(b.Data()))
    if (name.ends_with(".bok") || name.ends_with(".idx") || name.ends_with(".inf"))
      files[name] = ReadAll(b.Data() + name);
  return files;
}

struct MarkerKind {
  const char* name;
  const char* file;
  // Makes the marker as its writer writes it (and what its work needs), in the worn book.
  std::function<void(WornBook&)> make;
  // After the whole marker was settled: its work was done.
  std::function<void(WornBook&)> expectDone;
};

const MarkerKind kKinds[] = {
    {"book rename", kBookRenameMarker,
     [](WornBook& b) {
       ASSERT_TRUE(BeginBookRename(b.Data(), "Test", "Familie2",
                                   {{"Test.idx", "Familie2.idx"},
                                    {"Test.bok", "Familie2.bok"},
                                    {"Test.inf", "Familie2.inf"}}));
     },
     [](WornBook& b) {
       for (const char* ext : {".bok", ".idx", ".inf"})
         EXPECT_TRUE(FileExists(b.File("Familie2", ext))) << ext;
     }},
    {"compression swap", "$$$.swp",
     [](WornBook& b) {
       // The scratch files of a compression that committed: the book with its index entries'
       // rewrite counts set back.
       WriteAll(b.Data() + "$$$.bok", ReadAll(b.File("Test", ".bok")));
       std::string idx = ReadAll(b.File("Test", ".idx"));
       idx[kIndexCounterPos] = 99;
       WriteAll(b.Data() + "$$$.idx", idx);
       ASSERT_TRUE(WriteTextLines(b.Data() + "$$$.swp", {"Test"}));
     },
     [](WornBook& b) {
       EXPECT_EQ(ReadAll(b.File("Test", ".idx"))[kIndexCounterPos], 99);
       EXPECT_FALSE(FileExists(b.Data() + "$$$.idx"));
     }},
    {"index rebuild's numbers", "$$$.ren",
     [](WornBook& b) {
       // The rebuilt index gave the first recipe number 77; its record still has the old one.
       std::string idx = ReadAll(b.File("Test", ".idx"));
       const int32_t number = 77;
       std::memcpy(&idx[static_cast<size_t>(IndexEntryPos(0)) + offsetof(REZINDEX, number)],
                   &number, 4);
       WriteAll(b.File("Test", ".idx"), idx);
       ASSERT_TRUE(BeginRenumber(b.Data(), "Test", idx));
     },
     [](WornBook& b) {
       int32_t counter = 0;
       std::vector<REZINDEX> entries;
       ASSERT_TRUE(ReadIndexFile(b.File("Test", ".idx"), counter, entries));
       int32_t number = 0;
       std::memcpy(&number, ReadAll(b.File("Test", ".bok")).data() + entries[0].offset + 1, 4);
       EXPECT_EQ(number, 77);
     }},
    {"import", kImportMarker,
     [](WornBook& b) {
       // An import that appended one live record and was cut before its entry.
       std::string bok = ReadAll(b.File("Test", ".bok"));
       const size_t start = bok.size();
       const REZINDEX first = b.store.BookIndex()[1];
       bok += bok.substr(static_cast<size_t>(first.offset), static_cast<size_t>(first.length));
       bok[start + 5] = 0;
       WriteAll(b.File("Test", ".bok"), bok);
       ASSERT_TRUE(BeginImportMarker(b.Data(), "Test", static_cast<long long>(start),
                                     CountIndexEntries(b.File("Test", ".idx"), false)));
       LeaveImportMarker();
     },
     [](WornBook& b) {
       // The record no entry names is cut off again.
       size_t end = 0;
       for (const REZINDEX& e : b.store.BookIndex())
         end = std::max(end, static_cast<size_t>(e.offset + e.length));
       EXPECT_EQ(ReadAll(b.File("Test", ".bok")).size(), end);
     }},
};

struct Damage {
  const char* name;
  std::function<std::string(const std::string& whole)> apply;
};

std::string NulLastLine(const std::string& whole, bool lineEnd) {
  std::string nul = whole;
  const size_t before = nul.rfind("\r\n", nul.size() - 3);
  const size_t start = before == std::string::npos ? 0 : before + 2;
  std::fill(nul.begin() + static_cast<long>(start), nul.end() - (lineEnd ? 0 : 2), '\0');
  return nul;
}

const Damage kDamages[] = {
    {"cut inside its last line",
     [](const std::string& whole) { return whole.substr(0, whole.size() - 4); }},
    {"cut at the line end before its last two lines",
     [](const std::string& whole) {
       size_t at = whole.size() - 2;
       for (int lines = 0; lines < 2 && at != std::string::npos && at > 0; ++lines)
         at = whole.rfind("\r\n", at - 1);
       return at == std::string::npos ? std::string() : whole.substr(0, at + 2);
     }},
    {"in UTF-16",
     [](const std::string& whole) {
       std::string wide = "\xFF\xFE";
       for (const char c : whole) wide += std::string{c, '\0'};
       return wide;
     }},
    {"empty", [](const std::string&) { return std::string(); }},
    // What a lost machine leaves of a block it never wrote: NUL bytes where the last line was,
    // with or without the line end.
    {"its last line NUL bytes", [](const std::string& w) { return NulLastLine(w, false); }},
    {"its last line and line end NUL bytes",
     [](const std::string& w) { return NulLastLine(w, true); }},
};

TEST(DamagedMarkers, AreSaidOnceKeptAndDoNothing) {
  for (const MarkerKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    {
      // Whole, the marker does its work and goes.
      WornBook b;
      kind.make(b);
      if (HasFatalFailure()) return;
      b.books.ScanKBooks();
      EXPECT_FALSE(FileExists(b.Data() + kind.file));
      kind.expectDone(b);
      EXPECT_TRUE(b.env.messages.shown.empty());
    }
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(damage.name);
      WornBook b;
      kind.make(b);
      if (HasFatalFailure()) return;
      const std::string marker = b.Data() + kind.file;
      const std::string damaged = damage.apply(ReadAll(marker));
      WriteAll(marker, damaged);
      const auto files = BookFiles(b);
      const int id = b.books.FindKBookId("Test");
      b.env.messages.shown.clear();
      // Two starts of the program, and an open of the book in each.
      for (int start = 0; start < 2; ++start) {
        b.books.ScanKBooks();
        (void)b.store.ReloadBookIndex();
      }
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.env.messages.shown[0].text, FormatLangText(GetLangText(1150), {marker}));
      EXPECT_EQ(ReadAll(marker), damaged);
      EXPECT_EQ(BookFiles(b), files);
      EXPECT_EQ(b.books.FindKBookId("Test"), id);
    }
  }
}

// A damaged swap marker keeps its scratch files, which a new compression would write over: it
// is not started, and says why.
TEST(DamagedMarkers, ACompressionWaitsForADamagedSwapMarker) {
  WornBook b;
  kKinds[1].make(b);
  const std::string marker = b.Data() + "$$$.swp";
  WriteAll(marker, "Te");
  const std::string scratch = ReadAll(b.Data() + "$$$.idx");
  const auto files = BookFiles(b);
  BookCompression c;
  EXPECT_EQ(c.ReorgKBook("Test"), CompressionOutcome::kNotStarted);
  ASSERT_EQ(b.env.messages.shown.size(), 2u);
  EXPECT_EQ(b.env.messages.shown[0].text, FormatLangText(GetLangText(1150), {marker}));
  EXPECT_EQ(b.env.messages.shown[1].text, FormatLangText(GetLangText(1153), {"Test", marker}));
  EXPECT_EQ(ReadAll(b.Data() + "$$$.idx"), scratch);
  EXPECT_EQ(BookFiles(b), files);
}

}  // namespace
}  // namespace tav
