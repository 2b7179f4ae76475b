// The import's marker: what an import left when it was killed or the machine lost, with the
// marker on the disk, and what the next open makes of it. Records whose entries never reached
// the disk go (the rebuild brings none of them back), those with entries stay, and a marker that
// no longer fits its book changes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>

#include "book_test_util.h"
#include "kill_points.h"
#include "platform/paths.h"
#include "platform/process_mark.h"
#include "platform/text_file.h"
#include "recipedb/book_appender.h"
#include "recipedb/book_compression.h"
#include "recipedb/book_recovery.h"
#include "recipedb/import_marker.h"
#include "recipedb/index_file.h"
#include "recipedb/record_file.h"
#include "services/text_tools.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::WantedBook;
using test::WornBook;

constexpr int kImported = 3;

std::string Title(int i) {
  return "Import " + std::to_string(i);
}

// The worn book before and after an import of three recipes, and the entries that import
// appended: each state below is made of these bytes.
struct ImportedBook : WornBook {
  ImportedBook() {
    bok0 = test::ReadAll(File("Test", ".bok"));
    idx0 = test::ReadAll(File("Test", ".idx"));
    count0 = static_cast<long long>(idx0.size() - kIndexEntriesPos) / kIndexEntrySize;
    BookAppender appender(store);
    EXPECT_TRUE(appender.Open("Test"));
    for (int i = 0; i < kImported; ++i) {
      REZBLOCK r = test::RichRecipe(20 + i);
      r.title = Title(i);
      r.text = "Importiert";
      REZINDEX entry = BookEnv::EntryFor(r, 0, 0);
      EXPECT_TRUE(appender.Append(r, entry));
      ends.push_back(0);
    }
    EXPECT_TRUE(appender.Close());
    bok1 = test::ReadAll(File("Test", ".bok"));
    idx1 = test::ReadAll(File("Test", ".idx"));
    for (int i = 0; i < kImported; ++i) {
      REZINDEX e;
      std::memcpy(&e, idx1.data() + IndexEntryPos(count0 + i), sizeof e);
      ends[static_cast<size_t>(i)] = e.offset + e.length;
    }
    EXPECT_FALSE(FileExists(Data() + kImportMarker));
  }
  // The index with the first `n` of the import's entries.
  std::string IndexWith(int n) const {
    return idx1.substr(0, static_cast<size_t>(IndexEntryPos(count0 + n)));
  }
  // The files as a crash left them, with the marker of the import (of a process that ended).
  void Leave(const std::string& bok, const std::string& idx, long long start, long long count) {
    test::WriteAll(File("Test", ".bok"), bok);
    test::WriteAll(File("Test", ".idx"), idx);
    ASSERT_TRUE(BeginImportMarker(Data(), "Test", start, count));
    LeaveImportMarker();
  }
  std::string bok0, idx0, bok1, idx1;
  long long count0 = 0;
  std::vector<long long> ends;  // where each imported record ends
};

struct MarkerCase {
  const char* name;
  std::function<void(ImportedBook&)> leave;
  int listed;  // imported recipes the book holds afterwards (the first ones)
  std::function<size_t(const ImportedBook&)> recordBytes;
};

size_t AtStart(const ImportedBook& b) {
  return b.bok0.size();
}
size_t Whole(const ImportedBook& b) {
  return b.bok1.size();
}

const MarkerCase kMarkerCases[] = {
    {"records live, no entry on the disk",
     [](ImportedBook& b) { b.Leave(b.bok1, b.idx0, b.bok0.size(), b.count0); }, 0, AtStart},
    {"the first two entries on the disk",
     [](ImportedBook& b) { b.Leave(b.bok1, b.IndexWith(2), b.bok0.size(), b.count0); }, 2,
     [](const ImportedBook& b) { return static_cast<size_t>(b.ends[1]); }},
    {"the middle entry alone on the disk (written back out of order)",
     [](ImportedBook& b) {
       std::string idx = b.idx0;
       idx += b.idx1.substr(static_cast<size_t>(IndexEntryPos(b.count0 + 1)), kIndexEntrySize);
       b.Leave(b.bok1, idx, b.bok0.size(), b.count0);
     },
     -1, [](const ImportedBook& b) { return static_cast<size_t>(b.ends[1]); }},
    {"the last entry cut short (its write torn)",
     [](ImportedBook& b) {
       b.Leave(b.bok1,
               b.IndexWith(3).substr(0, static_cast<size_t>(IndexEntryPos(b.count0 + 2)) + 50),
               b.bok0.size(), b.count0);
     },
     2, [](const ImportedBook& b) { return static_cast<size_t>(b.ends[1]); }},
    {"every entry on the disk, the marker's removal lost",
     [](ImportedBook& b) { b.Leave(b.bok1, b.idx1, b.bok0.size(), b.count0); }, kImported, Whole},
    {"the last record cut short, no entry",
     [](ImportedBook& b) {
       b.Leave(b.bok1.substr(0, b.bok1.size() - 30), b.idx0, b.bok0.size(), b.count0);
     },
     0, AtStart},
    {"the first records never written back (a hole), the last one was",
     [](ImportedBook& b) {
       std::string bok = b.bok1;
       std::fill(bok.begin() + static_cast<long>(b.bok0.size()),
                 bok.begin() + static_cast<long>(b.ends[1]), '\0');
       b.Leave(bok, b.idx0, b.bok0.size(), b.count0);
     },
     0, AtStart},
    {"a stale marker and a recipe saved after the import",
     [](ImportedBook& b) {
       b.Leave(b.bok1, b.idx1, b.bok0.size(), b.count0);
       (void)b.store.ReloadBookIndex();  // settles the marker: made again below, as if its removal
       ASSERT_TRUE(test::SaveNewRecipe("Neu", "Neuer Text"));  // was lost
       ASSERT_TRUE(BeginImportMarker(b.Data(), "Test", b.bok0.size(), b.count0));
       LeaveImportMarker();
     },
     kImported, [](const ImportedBook& b) { return test::ReadAll(b.File("Test", ".bok")).size(); }},
    {"an index rebuild before the next open",
     [](ImportedBook& b) {
       b.Leave(b.bok1, b.idx0, b.bok0.size(), b.count0);
       ASSERT_TRUE(b.store.RebuildIndex());
     },
     0, AtStart},
    {"a compression before the next open",
     [](ImportedBook& b) {
       b.Leave(b.bok1, b.idx0, b.bok0.size(), b.count0);
       BookCompression c;
       ASSERT_EQ(c.ReorgKBook("Test"), CompressionOutcome::kDone);
     },
     0, [](const ImportedBook& b) { return test::ReadAll(b.File("Test", ".bok")).size(); }},
    {"a stale marker of a book compressed since",
     [](ImportedBook& b) {
       (void)b.store.ReloadBookIndex();
       BookCompression c;
       ASSERT_EQ(c.ReorgKBook("Test"), CompressionOutcome::kDone);
       ASSERT_TRUE(BeginImportMarker(b.Data(), "Test", b.bok0.size(), b.count0));
       LeaveImportMarker();
       b.bok1 = test::ReadAll(b.File("Test", ".bok"));
     },
     kImported, Whole},
    {"a marker that counts more entries than the index holds (an index cut back)",
     [](ImportedBook& b) { b.Leave(b.bok1, b.idx1, b.bok0.size(), b.count0 + 10); }, kImported,
     Whole},
};

TEST(ImportMarker, TheNextOpenTakesOutWhatNoEntryNames) {
  for (const MarkerCase& c : kMarkerCases) {
    SCOPED_TRACE(c.name);
    ImportedBook b;
    c.leave(b);
    if (::testing::Test::HasFatalFailure()) return;
    const size_t bytes = c.recordBytes(b);
    WantedBook want = b.Wanted();
    if (std::string(c.name).find("saved after") != std::string::npos)
      want.texts["Neu"] = {"Neuer Text"};
    for (int i = 0; i < kImported; ++i) {
      const bool listed = c.listed < 0 ? i == 1 : i < c.listed;
      want.texts[Title(i)] = {"Importiert"};
      if (!listed) want.optional.insert(Title(i));
    }
    b.books.ScanKBooks();
    EXPECT_FALSE(FileExists(b.Data() + kImportMarker));
    EXPECT_EQ(test::ReadAll(b.File("Test", ".bok")).size(), bytes);
    // Opened, and rebuilt: the titles listed are there once, the others never come back.
    test::ExpectBookOpensWhole(b, want);
    for (int i = 0; i < kImported; ++i) {
      const bool listed = c.listed < 0 ? i == 1 : i < c.listed;
      int found = 0;
      for (const REZINDEX& e : b.store.BookIndex())
        found += e.deleted == 0 && e.Title() == Title(i);
      EXPECT_EQ(found, listed ? 1 : 0) << Title(i);
    }
  }
}

// A marker whose import still runs (another process, or an appender of this one) is left alone,
// and so is one whose book cannot be read now; the next open after settles it.
TEST(ImportMarker, ARunningImportOrAnUnreadableIndexKeepsIt) {
  ImportedBook b;
  b.Leave(b.bok1, b.idx0, b.bok0.size(), b.count0);
  const std::string marker = b.Data() + kImportMarker;
  // Another process of the program that holds the marker.
  std::optional<test::OtherProcess> running(std::in_place);
  const long long other = running->Pid();
  ASSERT_GT(other, 0);
  std::vector<std::string> lines = SplitLines(test::ReadAll(marker));
  ASSERT_EQ(lines.size(), 5u);
  lines.at(3) = std::to_string(other);
  lines.at(4) = ProcessStartMark(other);
  ASSERT_FALSE(lines[4].empty());
  ASSERT_TRUE(WriteTextLines(marker, lines));
  FinishInterruptedWork(b.Data());
  EXPECT_TRUE(FileExists(marker));
  EXPECT_EQ(test::ReadAll(b.File("Test", ".bok")), b.bok1);
  running.reset();
  // An index that cannot be read now: nothing to compare the records with.
  test::SetReadFault(
      [](const std::string& path) { return path.find(".idx") != std::string::npos; });
  FinishInterruptedWork(b.Data());
  test::SetReadFault({});
  EXPECT_TRUE(FileExists(marker));
  EXPECT_EQ(test::ReadAll(b.File("Test", ".bok")), b.bok1);
  // An import of this process that holds it: its records are not taken out under it.
  {
    BookAppender appender(b.store);
    ASSERT_TRUE(appender.Open("Test"));
    REZBLOCK r = test::RichRecipe(30);
    r.title = "Noch eins";
    r.text.assign(300000, 'x');  // more than a batch: written, the marker taken
    REZINDEX e = test::BookEnv::EntryFor(r, 0, 0);
    ASSERT_TRUE(appender.Append(r, e));
    // The earlier marker was settled first: its records are gone.
    EXPECT_EQ(test::ReadAll(b.File("Test", ".bok")).size(), b.bok0.size() + e.length);
    FinishInterruptedWork(b.Data());
    EXPECT_TRUE(FileExists(marker));
    EXPECT_EQ(test::ReadAll(b.File("Test", ".bok")).size(), b.bok0.size() + e.length);
    EXPECT_TRUE(appender.Close());
  }
  EXPECT_FALSE(FileExists(marker));
  WantedBook want = b.Wanted();
  want.texts["Noch eins"] = {std::string(300000, 'x')};
  test::ExpectBookOpensWhole(b, want);
}

// A marker a lost machine left names a process id that, after the restart, a process of another
// program (or this one) has: its start mark tells them apart, so the marker is settled and no
// import is refused for it. Without a mark (an older marker) the living id keeps it.
TEST(ImportMarker, AProcessIdHandedOutAgainHoldsNoMarker) {
  const test::OtherProcess ours;
  const long long other = ours.Pid();
  ASSERT_GT(other, 0);
  const std::string otherMark = ProcessStartMark(other);
  ASSERT_FALSE(otherMark.empty());
  // A process of another program now holds an id an older marker names.
  const test::OtherProcess sleeping("/bin/sleep");
  const long long foreign = sleeping.Pid();
  ASSERT_GT(foreign, 0);
  struct Case {
    const char* name;
    long long pid;
    std::string mark;
    bool settled;
  } cases[] = {
      {"a living process of another start", other, "0-other-boot " + otherMark, true},
      {"this process of another boot", getpid(), "0-other-boot 1", true},
      {"a living process, its own mark", other, otherMark, false},
      {"a living process of this program, no mark", other, "", false},
      {"a living process of another program, no mark", foreign, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportedBook b;
    b.Leave(b.bok1, b.idx0, b.bok0.size(), b.count0);
    const std::string marker = b.Data() + kImportMarker;
    std::vector<std::string> lines = SplitLines(test::ReadAll(marker));
    lines.resize(4);
    lines[3] = std::to_string(c.pid);
    if (!c.mark.empty()) lines.push_back(c.mark);
    ASSERT_TRUE(WriteTextLines(marker, lines));
    FinishInterruptedWork(b.Data());
    EXPECT_EQ(FileExists(marker), !c.settled);
    EXPECT_EQ(test::ReadAll(b.File("Test", ".bok")), c.settled ? b.bok0 : b.bok1);
    if (!c.settled) continue;
    // An import into the book goes on as usual.
    BookAppender appender(b.store);
    ASSERT_TRUE(appender.Open("Test"));
    REZBLOCK r = test::RichRecipe(31);
    REZINDEX e = test::BookEnv::EntryFor(r, 0, 0);
    ASSERT_TRUE(appender.Append(r, e));
    EXPECT_TRUE(appender.Close());
    EXPECT_FALSE(FileExists(marker));
  }
}

// An import refused for another import's marker says which it is, naming the book: one that
// runs (in another process of the program), or one cut short that cannot be finished (its
// marker damaged: said as such, and kept); nothing of the new import reaches the book.
TEST(ImportMarker, ARefusedImportSaysWhyAndNamesTheBook) {
  const test::OtherProcess running;
  const long long other = running.Pid();
  ASSERT_GT(other, 0);
  struct Case {
    const char* name;
    std::function<void(const std::string& marker)> damage;
    std::vector<int> said;  // the messages, in order
  } cases[] = {
      {"another import runs",
       [other](const std::string& marker) {
         std::vector<std::string> lines = SplitLines(test::ReadAll(marker));
         lines.at(3) = std::to_string(other);
         lines.at(4) = ProcessStartMark(other);
         ASSERT_TRUE(WriteTextLines(marker, lines));
       },
       {1151}},
      {"its marker cut inside its last line",
       [](const std::string& marker) {
         const std::string bytes = test::ReadAll(marker);
         test::WriteAll(marker, bytes.substr(0, bytes.size() - 5));
       },
       {1150, 1152}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportedBook b;
    b.Leave(b.bok1, b.idx0, b.bok0.size(), b.count0);
    const std::string marker = b.Data() + kImportMarker;
    c.damage(marker);
    if (HasFatalFailure()) break;
    const std::string left = test::ReadAll(marker);
    b.env.messages.shown.clear();
    BookAppender appender(b.store);
    ASSERT_TRUE(appender.Open("Test"));
    REZBLOCK r = test::RichRecipe(32);
    r.text.assign(300000, 'x');  // more than a batch: written at once, after the marker
    REZINDEX e = test::BookEnv::EntryFor(r, 0, 0);
    EXPECT_FALSE(appender.Append(r, e));
    appender.Close();
    std::vector<std::string> said;
    for (const auto& m : b.env.messages.shown) said.push_back(m.text);
    std::vector<std::string> want;
    for (const int n : c.said) {
      if (n == 1150) want.push_back(FormatLangText(GetLangText(1150), {marker}));
      if (n == 1151) want.push_back(FormatLangText(GetLangText(1151), {"Test"}));
      if (n == 1152) want.push_back(FormatLangText(GetLangText(1152), {"Test", marker}));
    }
    EXPECT_EQ(said, want);
    // The other import's marker and records as they were; nothing of this one.
    EXPECT_EQ(test::ReadAll(marker), left);
    EXPECT_EQ(test::ReadAll(b.File("Test", ".bok")), b.bok1);
    // (The number the refused recipe took stays used: a gap in the numbers.)
    EXPECT_EQ(test::ReadAll(b.File("Test", ".idx")).substr(kIndexEntriesPos),
              b.idx0.substr(kIndexEntriesPos));
  }
}

// Each book of an import has its own marker, naming it (in Windows-1252, as book names are) with
// its record file's size and entry count where the import started; the next open finds the
// book by that name.
TEST(ImportMarker, EachBookOfAnImportHasItsOwn) {
  ImportedBook b;
  const std::string sweets =
      "S\xFC\xDF"
      "es 2";
  KBOOK next;
  next.name = sweets;
  ASSERT_TRUE(b.books.CreateKBook(next));
  BookAppender appender(b.store);
  for (const std::string& book : {std::string("Test"), sweets}) {
    SCOPED_TRACE(book);
    const size_t bytes = test::ReadAll(b.File(book, ".bok")).size();
    const int entries = CountIndexEntries(b.File(book, ".idx"), false);
    ASSERT_TRUE(appender.Open(book));
    REZBLOCK r = test::RichRecipe(40);
    REZINDEX e = test::BookEnv::EntryFor(r, 0, 0);
    ASSERT_TRUE(appender.Append(r, e));
    ASSERT_TRUE(appender.Flush());
    const std::vector<std::string> lines = SplitLines(test::ReadAll(b.Data() + kImportMarker));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], book);
    EXPECT_EQ(lines[1], std::to_string(bytes));
    EXPECT_EQ(lines[2], std::to_string(entries));
    EXPECT_EQ(lines[3], std::to_string(getpid()));
    EXPECT_EQ(lines[4], ThisProcessMark());
    EXPECT_FALSE(lines[4].empty());
  }
  EXPECT_TRUE(appender.Close());
  EXPECT_FALSE(FileExists(b.Data() + kImportMarker));
  // A live record after the last entry, and a marker left for it.
  std::string bok = test::ReadAll(b.File(sweets, ".bok"));
  const size_t whole = bok.size();
  bok += bok.substr(kBookHeaderSize);
  test::WriteAll(b.File(sweets, ".bok"), bok);
  ASSERT_TRUE(BeginImportMarker(b.Data(), sweets, static_cast<long long>(whole), 1));
  LeaveImportMarker();
  FinishInterruptedWork(b.Data());
  EXPECT_FALSE(FileExists(b.Data() + kImportMarker));
  EXPECT_EQ(test::ReadAll(b.File(sweets, ".bok")).size(), whole);
}

}  // namespace
}  // namespace tav
