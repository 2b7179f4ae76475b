// Books whose files are damaged or come from elsewhere: a damaged index is said once and its
// rebuild offered, an index entry a lost machine tore goes quietly, an index too large for its
// record file is not read, a damaged record file is said once per book, an append cut short is
// cut off at the next open, damaged description files are kept as a copy, and files whose
// names carry upper-case extensions are the book's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "book_test_util.h"
#include "platform/paths.h"
#include "recipedb/book_appender.h"
#include "recipedb/book_compression.h"
#include "recipedb/book_recovery.h"
#include "recipedb/index_file.h"
#include "recipedb/recipe_rewrite.h"
#include "recipedb/record_file.h"
#include "services/text_tools.h"
#include "support/file_failure_text.h"
#include "support/read_faults.h"

namespace tav {
namespace {

using test::BookEnv;
using test::Fixture;
using test::ReadAll;
using test::WriteAll;

// The fixture book: six recipes, the second saved twice, the fifth deleted.
constexpr int kLiveRecipes = 5;

// A data root whose current book "Musterbuch" has the given files (fixture names), under names
// with the given extensions.
struct FixtureBook : BookEnv {
  explicit FixtureBook(const std::string& bok = "sound_book.bok",
                       const std::string& idx = "sound_book.idx",
                       const std::string& inf = "sound_book.inf",
                       const char* const (&ext)[3] = kLower)
      : BookEnv("Musterbuch") {
    for (const char* e : {".bok", ".idx", ".inf"}) EXPECT_TRUE(RemoveFile(File("Musterbuch", e)));
    const std::string sources[3] = {bok, idx, inf};
    for (int i = 0; i < 3; ++i)
      WriteAll(Data() + "Musterbuch" + ext[i], ReadAll(Fixture(sources[i])));
    books.ScanKBooks();
    books.SelectKBook("Musterbuch");
    env.messages.shown.clear();
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> titles;
    for (const auto& item : list.items) titles.push_back(item.title);
    return titles;
  }
  static constexpr const char* kLower[3] = {".bok", ".idx", ".inf"};
};

std::string IndexMessage() {
  return GetLangText(36) + "\n\n" + FormatLangText(GetLangText(830), {"Musterbuch"});
}

TEST(DamagedBooks, ADamagedIndexIsSaidOnceAndItsRebuildOffered) {
  struct Case {
    const char* fixture;
    size_t listedWhenKept;  // live recipes of the entries that still point at records
  } cases[] = {{"index_cut_inside_an_entry.idx", 4},
               {"index_with_garbage_entries.idx", 3},
               {"index_counter_past_the_end.idx", 0},
               {"index_header_broken.idx", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    {
      // Declined: the book shows what the index still holds; nothing on disk changes.
      FixtureBook b("sound_book.bok", c.fixture);
      const std::string damaged = ReadAll(b.File("Musterbuch", ".idx"));
      b.env.messages.answers = {IDNO};
      (void)b.store.ReloadBookIndex();
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.env.messages.shown[0].text, IndexMessage());
      EXPECT_EQ(b.env.messages.shown[0].flags & MB_YESNO, MB_YESNO);
      EXPECT_EQ(b.list.items.size(), c.listedWhenKept);
      (void)b.store.ReloadBookIndex();
      EXPECT_EQ(b.env.messages.shown.size(), 1u);  // once per book and session
      EXPECT_EQ(ReadAll(b.File("Musterbuch", ".idx")), damaged);
      EXPECT_FALSE(FileExists(b.File("Musterbuch", ".idx.damaged")));
    }
    {
      // Accepted: the damaged index is kept as a copy and every live recipe comes back.
      FixtureBook b("sound_book.bok", c.fixture);
      const std::string damaged = ReadAll(b.File("Musterbuch", ".idx"));
      b.env.messages.answers = {IDYES};
      (void)b.store.ReloadBookIndex();
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.list.items.size(), static_cast<size_t>(kLiveRecipes));
      EXPECT_EQ(ReadAll(b.File("Musterbuch", ".idx.damaged")), damaged);
      for (int i = 0; i < static_cast<int>(b.store.BookIndex().size()); ++i) {
        if (b.store.BookIndex()[static_cast<size_t>(i)].deleted) continue;
        REZBLOCK r;
        EXPECT_TRUE(b.store.ReadRezBlock("", nullptr, i, r));
      }
      EXPECT_EQ(b.env.messages.shown.size(), 1u);
    }
  }
}

// Ninety-nine kept copies of earlier damaged indexes: the hundredth is never written over one of
// them, so there is no copy and no rebuild (1078), and the index and the copies stay as they were.
TEST(DamagedBooks, ARebuildWithEveryCopyNameTakenWritesOverNone) {
  FixtureBook b("sound_book.bok", "index_header_broken.idx");
  const std::string index = b.File("Musterbuch", ".idx");
  const std::string damaged = ReadAll(index);
  WriteAll(index + ".damaged", "Kopie 1");
  for (int n = 2; n < 100; ++n)
    WriteAll(index + ".damaged-" + std::to_string(n), "Kopie " + std::to_string(n));
  b.env.messages.answers = {IDYES};
  (void)b.store.ReloadBookIndex();
  ASSERT_EQ(b.env.messages.shown.size(), 2u);
  EXPECT_EQ(b.env.messages.shown[1].text,
            test::WithFailure(FormatLangText(GetLangText(1078), {index}), index + ".damaged-99",
                              test::kNotEmpty));
  EXPECT_EQ(ReadAll(index + ".damaged-99"), "Kopie 99");
  EXPECT_EQ(ReadAll(index), damaged);
}

TEST(DamagedBooks, ASoundIndexSaysNothing) {
  FixtureBook b;
  (void)b.store.ReloadBookIndex();
  EXPECT_TRUE(b.env.messages.shown.empty());
  EXPECT_EQ(b.Listed(),
            (std::vector<std::string>{"Apfelstrudel nach Gro\xDFmutters Art",
                                      "Linsensuppe mit W\xFCrstchen", "K\xE4sesp\xE4tzle",
                                      "Zwetschgendatschi", "Schweinebraten mit Kruste"}));
}

TEST(DamagedBooks, ADamagedRecordFileIsSaidOncePerBook) {
  FixtureBook b("records_overwritten_in_a_record.bok");
  (void)b.store.ReloadBookIndex();
  const std::string bok = ReadAll(b.File("Musterbuch", ".bok"));
  // The fourth recipe's record head is overwritten; reading it again and again, and the
  // compression that stops at it, say it once.
  REZBLOCK r;
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(b.store.ReadRezBlock("", nullptr, 3, r));
  EXPECT_TRUE(b.store.ReadRezBlock("", nullptr, 2, r));
  BookCompression compression;
  EXPECT_EQ(compression.ReorgKBook("Musterbuch"), CompressionOutcome::kFailed);
  ASSERT_EQ(b.env.messages.shown.size(), 1u);
  EXPECT_EQ(b.env.messages.shown[0].text, FormatLangText(GetLangText(831), {"Musterbuch"}));
  EXPECT_EQ(ReadAll(b.File("Musterbuch", ".bok")), bok);
  // What the message offers: the rebuild finds the readable recipes, then compression works.
  ASSERT_TRUE(b.store.RebuildIndex());
  EXPECT_EQ(b.list.items.size(), static_cast<size_t>(kLiveRecipes - 1));
  EXPECT_EQ(compression.ReorgKBook("Musterbuch"), CompressionOutcome::kDone);
  (void)b.store.ReloadBookIndex();
  EXPECT_EQ(b.list.items.size(), static_cast<size_t>(kLiveRecipes - 1));
  EXPECT_EQ(b.env.messages.shown.size(), 1u);
}

TEST(DamagedBooks, AnAppendCutShortIsCutOffAtTheNextOpen) {
  FixtureBook b("records_unfinished_append_at_the_end.bok");
  (void)b.store.ReloadBookIndex();
  EXPECT_TRUE(b.env.messages.shown.empty());
  EXPECT_EQ(ReadAll(b.File("Musterbuch", ".bok")), ReadAll(Fixture("sound_book.bok")));
  // The next recipe goes where the cut record began, and a rebuild finds no half record.
  REZBLOCK r = test::RichRecipe(1);
  b.AddRecipe(r);
  EXPECT_EQ(b.store.BookIndex().back().offset,
            static_cast<int32_t>(ReadAll(Fixture("sound_book.bok")).size()));
  ASSERT_TRUE(b.store.RebuildIndex());
  EXPECT_EQ(b.list.items.size(), static_cast<size_t>(kLiveRecipes + 1));
  // Bytes after the records that are no record start are nobody's to cut, nor a record cut
  // short that whole records follow (a record damaged in place, whose followers a rebuild finds).
  const std::string whole = ReadAll(b.File("Musterbuch", ".bok"));
  std::string bok = whole + "no record here";
  WriteAll(b.File("Musterbuch", ".bok"), bok);
  (void)b.store.ReloadBookIndex();
  EXPECT_EQ(ReadAll(b.File("Musterbuch", ".bok")), bok);
  const REZINDEX last = b.store.BookIndex().back();
  std::string record = whole.substr(static_cast<size_t>(last.offset));
  std::string damaged = record;
  const int32_t tooLong = 1 << 20;
  std::memcpy(damaged.data() + 11, &tooLong, 4);
  bok = whole + damaged + record;
  WriteAll(b.File("Musterbuch", ".bok"), bok);
  (void)b.store.ReloadBookIndex();
  EXPECT_EQ(ReadAll(b.File("Musterbuch", ".bok")), bok);
}

// The sound book's index in pieces: its header and counter, and entry i.
std::string SoundIndexHead() {
  return ReadAll(Fixture("sound_book.idx")).substr(0, kIndexEntriesPos);
}
std::string SoundEntry(int i) {
  return ReadAll(Fixture("sound_book.idx"))
      .substr(static_cast<size_t>(IndexEntryPos(i)), kIndexEntrySize);
}
// The last recipe's record again at the end of the record file, live or deleted, and an entry
// for it there: a seventh recipe whose append a lost machine cut.
std::string RecordFileWithSeventh(bool live) {
  const std::string bok = ReadAll(Fixture("sound_book.bok"));
  REZINDEX last;
  std::memcpy(&last, SoundEntry(5).data(), sizeof last);
  std::string record = bok.substr(static_cast<size_t>(last.offset), last.length);
  record[kRecordDeletedPos] = live ? 0 : 1;
  return bok + record;
}
std::string EntryOfSeventh() {
  REZINDEX e;
  std::memcpy(&e, SoundEntry(5).data(), sizeof e);
  e.offset = static_cast<int32_t>(ReadAll(Fixture("sound_book.bok")).size());
  e.number = 7;
  return std::string(reinterpret_cast<const char*>(&e), sizeof e);
}

// By the book's write order a record goes live only once its entry is on the disk: an entry a
// lost machine cut short (an append torn inside) held no live recipe and goes without a word.
// An index whose cut entry may have held one (cut by hand, or a live record that no entry
// names) is damage, said with the rebuild offered, and stays as it is.
TEST(DamagedBooks, ACutShortLastEntryGoesQuietlyOnlyWhenItHeldNoLiveRecipe) {
  const std::string sound = ReadAll(Fixture("sound_book.idx"));
  const std::string bok = ReadAll(Fixture("sound_book.bok"));
  std::string deletedLast = SoundIndexHead();  // the deleted recipe's entry moved to the end
  for (int i : {0, 1, 2, 3, 5}) deletedLast += SoundEntry(i);
  struct Case {
    const char* name;
    std::string idx, bok;
    bool damage;
    size_t listed;
  } cases[] = {
      {"an appended entry torn, its record not yet live", sound + EntryOfSeventh().substr(0, 41),
       RecordFileWithSeventh(false), false, kLiveRecipes},
      {"an appended entry torn before its record reached the disk",
       sound + EntryOfSeventh().substr(0, 60), bok, false, kLiveRecipes},
      {"cut inside the last entry, a deleted recipe's", deletedLast + SoundEntry(4).substr(0, 70),
       bok, false, kLiveRecipes},
      {"cut inside the last entry, a live recipe's", sound.substr(0, sound.size() - 30), bok, true,
       kLiveRecipes - 1},
      {"cut inside an earlier entry", ReadAll(Fixture("index_cut_inside_an_entry.idx")), bok, true,
       kLiveRecipes - 1},
      {"an entry torn beside a live record no entry names", sound + EntryOfSeventh().substr(0, 41),
       RecordFileWithSeventh(true), true, kLiveRecipes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureBook b;
    WriteAll(b.File("Musterbuch", ".idx"), c.idx);
    WriteAll(b.File("Musterbuch", ".bok"), c.bok);
    b.env.messages.answers = {IDNO};
    (void)b.store.ReloadBookIndex();
    EXPECT_EQ(b.list.items.size(), c.listed);
    EXPECT_EQ(ReadAll(b.File("Musterbuch", ".bok")), c.bok);
    const std::string idx = ReadAll(b.File("Musterbuch", ".idx"));
    if (c.damage) {
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.env.messages.shown[0].text, IndexMessage());
      EXPECT_EQ(idx, c.idx);
      continue;
    }
    EXPECT_TRUE(b.env.messages.shown.empty());
    // Cut back to its whole entries: the next recipe's entry is whole behind them.
    const size_t whole = static_cast<size_t>(
        IndexEntryPos(static_cast<long long>((c.idx.size() - kIndexEntriesPos) / kIndexEntrySize)));
    EXPECT_EQ(idx, c.idx.substr(0, whole));
    REZBLOCK r = test::RichRecipe(4);
    b.AddRecipe(r);
    (void)b.store.ReloadBookIndex();
    EXPECT_EQ(b.list.items.size(), c.listed + 1);
    EXPECT_TRUE(b.env.messages.shown.empty());
  }
}

// An index larger than its record file could ever need (an entry per record, no record shorter
// than the smallest) is not read at all: said once per file and run (1079), the rebuild offered
// as for a damaged index, and the index kept as a copy before it. Without the rebuild nothing is
// written into it. An index of the same size beside a record file that could need it is read;
// past the ceiling, as far as the ceiling (1273 first).
TEST(DamagedBooks, AnIndexTooLargeForItsRecordFileIsNeverRead) {
  struct Case {
    const char* name;
    long long idxSize, bokSize;  // bokSize 0: the sound record file
    bool tooLarge, pastCeiling;
  } cases[] = {
      {"5 MB beside 3.5 KB of records", 5LL << 20, 0, true, false},
      {"a gigabyte beside 3.5 KB of records", 1LL << 30, 0, true, false},
      {"a gigabyte beside 1.5 GB of records", 1LL << 30, 3LL << 29, false, true},
      {"5 MB beside 10 MB of records", 5LL << 20, 10LL << 20, false, false},
  };
  for (const Case& c : cases) {
    // The rebuild only where it copies and scans a few megabytes.
    const bool small = c.idxSize < (64LL << 20) && c.bokSize == 0;
    for (const int answer : small ? std::vector<int>{IDNO, IDYES} : std::vector<int>{IDNO}) {
      SCOPED_TRACE(std::string(c.name) + (answer == IDYES ? ", Yes" : ", No"));
      FixtureBook b;
      const std::string idx = b.File("Musterbuch", ".idx"), bok = b.File("Musterbuch", ".bok");
      // Sparse: the sound index (and records) followed by zeros, which cost no disk.
      ASSERT_EQ(::truncate(idx.c_str(), c.idxSize), 0);
      if (c.bokSize > 0) {
        ASSERT_EQ(::truncate(bok.c_str(), c.bokSize), 0);
      }
      b.env.messages.answers = {IDOK, answer};  // 1079 (or 1273) first
      if (!c.tooLarge && !c.pastCeiling) b.env.messages.answers.pop_front();
      (void)b.store.ReloadBookIndex();
      const auto& shown = b.env.messages.shown;
      ASSERT_EQ(shown.size(), c.tooLarge || c.pastCeiling ? 2u : 1u);
      EXPECT_EQ(shown.back().text, IndexMessage());
      if (!c.tooLarge && !c.pastCeiling) continue;  // read: its entries of zeros are damage
      const long long held = (c.idxSize - kIndexEntriesPos) / kIndexEntrySize;
      // Said with the most its record file allows (4 MB at least), or what was read of it.
      EXPECT_EQ(
          shown[0].text,
          c.pastCeiling
              ? FormatLangText(GetLangText(1273),
                               {idx, std::to_string(held), std::to_string(IndexCeilingEntries()),
                                std::to_string(kLiveRecipes)})
              : FormatLangText(GetLangText(1079), {idx, std::to_string(c.idxSize >> 20), "4"}));
      if (answer == IDYES) {
        EXPECT_EQ(FileSize(idx + ".damaged"), c.idxSize);
        EXPECT_EQ(b.list.items.size(), static_cast<size_t>(kLiveRecipes));
        EXPECT_LT(FileSize(idx), 1000);
        continue;
      }
      // Past the ceiling, the sound entries before the zeros are listed.
      EXPECT_EQ(b.list.items.size(), c.pastCeiling ? static_cast<size_t>(kLiveRecipes) : 0u);
      EXPECT_FALSE(FileExists(idx + ".damaged"));
      // Nothing is written into it (past the ceiling, not even a record), and no other reader
      // reads it or says it again.
      REZBLOCK r = test::RichRecipe(5);
      int32_t offset = 0, length = 0;
      EXPECT_EQ(b.store.WriteRezBlock("", r, offset, length), !c.pastCeiling);
      REZINDEX e = BookEnv::EntryFor(r, offset, length);
      EXPECT_FALSE(b.store.WriteIndexEntry(e, -1));
      EXPECT_EQ(shown.back().text,
                FormatLangText(GetLangText(c.pastCeiling ? 1274 : 1091), {"Musterbuch"}));
      EXPECT_FALSE(b.store.AppendIndexEntry("Musterbuch", e));
      BookAppender import(b.store);
      EXPECT_FALSE(import.Open("Musterbuch"));
      EXPECT_EQ(FileSize(idx), c.idxSize);
      const size_t said = shown.size();
      int32_t counter = 0;
      std::vector<REZINDEX> entries;
      EXPECT_FALSE(ReadIndexFile(idx, counter, entries));
      // Past the ceiling, the live entries it opens with: all but the fixture's deleted one
      // (zeros are live by their deleted byte).
      EXPECT_EQ(CountIndexEntries(idx, true), c.pastCeiling ? IndexCeilingEntries() - 1 : 0);
      (void)b.store.ReloadBookIndex();
      EXPECT_EQ(shown.size(), said);
    }
  }
}

// A marker of a book operation cut short that is far larger than any marker (100 MB; reading
// it cost seconds and hundreds of megabytes at every start), in UTF-16 (damage), or that cannot
// be read is no marker to act on: said naming the file, and left with the books as they are.
TEST(DamagedBooks, AMarkerNotReadWholeIsSaidAndLeftAsItIs) {
  struct Fault {
    const char* name;
    std::function<void(const std::string& path)> spoil;
    int failingRead;  // counted from the open; 0: none
    std::function<std::string(const std::string& path)> said;
  };
  const Fault faults[] = {
      {"100 MB",
       [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 100LL << 20), 0); }, 0,
       [](const std::string& path) {
         return FormatLangText(GetLangText(1079), {path, "100", "1"});
       }},
      {"UTF-16",
       [](const std::string& path) {
         std::string utf16 = "\xFF\xFE";
         for (const char c : ReadAll(path)) utf16 += std::string{c, '\0'};
         test::WriteAll(path, utf16);
       },
       0, [](const std::string& path) { return FormatLangText(GetLangText(1150), {path}); }},
      {"a read error at its first read", [](const std::string&) {}, 2,
       [](const std::string& path) { return FormatLangText(GetLangText(1131), {path}); }},
  };
  for (const char* marker : {"$$$.imp", "$$$.nam", "$$$.swp", "$$$.ren"}) {
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(marker) + ", " + f.name);
      FixtureBook b;
      const std::string path = b.Data() + marker;
      const std::string idx = b.File("Musterbuch", ".idx"), bok = b.File("Musterbuch", ".bok");
      const std::string index = ReadAll(idx), records = ReadAll(bok);
      test::WriteAll(path, "Musterbuch\r\n19\r\n0\r\n999999\r\n");
      f.spoil(path);
      const long long size = FileSize(path);
      {
        test::NthReadFault fault(f.failingRead, [&](const std::string& p) { return p == path; });
        if (f.failingRead == 0) fault.Off();
        FinishInterruptedWork(b.Data());
      }
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.env.messages.shown[0].text, f.said(path));
      EXPECT_EQ(FileSize(path), size);
      EXPECT_EQ(ReadAll(idx), index);
      EXPECT_EQ(ReadAll(bok), records);
    }
  }
}

// A renumbering marker beside an index far too large for its book: that index is no index the
// rebuild wrote, so it is not read into memory, the records keep their numbers and the marker
// goes; the index is said once (1079) and left as it is.
TEST(DamagedBooks, ARenumberingMarkerNeverReadsAnIndexFarTooLarge) {
  FixtureBook b;
  const std::string idx = b.File("Musterbuch", ".idx"), bok = b.File("Musterbuch", ".bok");
  const std::string records = ReadAll(bok);
  ASSERT_TRUE(BeginRenumber(b.Data(), "Musterbuch", ReadAll(idx)));
  ASSERT_EQ(::truncate(idx.c_str(), 1LL << 30), 0);  // sparse: costs no disk
  b.env.messages.answers = {IDOK};
  FinishInterruptedWork(b.Data());
  ASSERT_EQ(b.env.messages.shown.size(), 1u);
  EXPECT_EQ(b.env.messages.shown[0].text, FormatLangText(GetLangText(1079), {idx, "1024", "4"}));
  EXPECT_FALSE(FileExists(b.Data() + "$$$.ren"));
  EXPECT_EQ(FileSize(idx), 1LL << 30);
  EXPECT_EQ(ReadAll(bok), records);
}

// The rebuild replaces the index only once its copy is made: a copy the disk refuses (here a
// file size limit below the index's) is said, and the index stays as it was.
TEST(DamagedBooks, AnIndexWhoseCopyFailsIsNotRebuilt) {
  FixtureBook b;
  const std::string idx = b.File("Musterbuch", ".idx");
  ASSERT_EQ(::truncate(idx.c_str(), 5LL << 20), 0);
  b.env.messages.answers = {IDOK, IDYES};
  {
    test::FileSizeLimit limit(1 << 20);
    (void)b.store.ReloadBookIndex();
  }
  ASSERT_EQ(b.env.messages.shown.size(), 3u);
  EXPECT_EQ(b.env.messages.shown[1].text, IndexMessage());
  EXPECT_EQ(b.env.messages.shown[2].text,
            test::WithFailure(FormatLangText(GetLangText(1078), {idx}), idx + ".damaged",
                              test::kTooLarge));
  EXPECT_EQ(FileSize(idx), 5LL << 20);
  EXPECT_EQ(ReadAll(idx).substr(0, 647), ReadAll(Fixture("sound_book.idx")));
  EXPECT_FALSE(EntryExists(idx + ".damaged"));
  for (const std::string& name : ListFolder(b.Data()))
    EXPECT_EQ(name.find("$$$"), std::string::npos) << name;  // no half copy left
  EXPECT_TRUE(b.list.items.empty());
}

TEST(DamagedBooks, ADamagedDescriptionFileIsKeptAsACopy) {
  for (const char* fixture : {"description_empty.inf", "description_book_id_garbled.inf"}) {
    SCOPED_TRACE(fixture);
    FixtureBook b("sound_book.bok", "sound_book.idx", fixture);
    // The scan gave the book a new id and wrote its file anew, after keeping the old one.
    EXPECT_EQ(ReadAll(b.File("Musterbuch", ".inf.damaged")), ReadAll(Fixture(fixture)));
    int16_t id = 0;
    ASSERT_TRUE(ReadDescriptionBookId(b.File("Musterbuch", ".inf"), id));
    EXPECT_EQ(id, b.books.GetAktKBookId());
    EXPECT_LT(id, 0);
  }
  // A sound file is not copied, and a missing one has nothing to keep.
  FixtureBook b;
  EXPECT_FALSE(FileExists(b.File("Musterbuch", ".inf.damaged")));
  ASSERT_TRUE(RemoveFile(b.File("Musterbuch", ".inf")));
  b.books.ScanKBooks();
  EXPECT_FALSE(FileExists(b.File("Musterbuch", ".inf.damaged")));
}

TEST(DamagedBooks, ALongDescriptionLeavesTheBookIdReadable) {
  FixtureBook b;
  KBOOK book = b.books.Books().front();
  book.description = std::string(600, 'x');
  ASSERT_TRUE(CookbookList::WriteDescriptionFile(b.File("Musterbuch", ".inf"), book));
  const std::string inf = ReadAll(b.File("Musterbuch", ".inf"));
  EXPECT_EQ(inf.find("\r\n"), 249u);
  // The readers that take 255 characters a line find the id on line 2.
  EXPECT_EQ(inf.substr(251, inf.find("\r\n", 251) - 251),
            std::to_string(static_cast<uint16_t>(book.bookId)));
  int16_t id = 0;
  ASSERT_TRUE(ReadDescriptionBookId(b.File("Musterbuch", ".inf"), id));
  EXPECT_EQ(id, book.bookId);
}

TEST(DamagedBooks, UpperCaseExtensionsAreTheBooksOwnFiles) {
  static constexpr const char* kUpper[3] = {".BOK", ".IDX", ".INF"};
  FixtureBook b("sound_book.bok", "sound_book.idx", "sound_book.inf", kUpper);
  int16_t id = 0;
  ASSERT_TRUE(ReadDescriptionBookId(Fixture("sound_book.inf"), id));
  EXPECT_EQ(b.books.GetAktKBookId(), id);  // the id of "Musterbuch.INF", no new one
  EXPECT_EQ(b.books.CountKBookRecipes("Musterbuch", true), kLiveRecipes);
  (void)b.store.ReloadBookIndex();
  EXPECT_EQ(b.list.items.size(), static_cast<size_t>(kLiveRecipes));
  REZBLOCK r;
  ASSERT_TRUE(b.store.ReadRezBlock("", nullptr, 0, r));
  EXPECT_EQ(r.title, "Apfelstrudel nach Gro\xDFmutters Art");

  // Saving, creating the book again, compressing and rebuilding all work in those files.
  REZBLOCK added = test::RichRecipe(3);
  b.AddRecipe(added);
  KBOOK again;
  again.name = "Musterbuch";
  EXPECT_TRUE(b.books.CreateKBook(again));
  BookCompression compression;
  EXPECT_EQ(compression.ReorgKBook("Musterbuch"), CompressionOutcome::kDone);
  ASSERT_TRUE(b.store.RebuildIndex());
  EXPECT_EQ(b.list.items.size(), static_cast<size_t>(kLiveRecipes + 1));
  std::vector<std::string> files;
  for (const std::string& name : ListFolder(b.Data()))
    if (name.rfind("Musterbuch", 0) == 0) files.push_back(name);
  EXPECT_EQ(files,
            (std::vector<std::string>{"Musterbuch.BOK", "Musterbuch.IDX", "Musterbuch.INF"}));
  EXPECT_TRUE(b.env.messages.shown.empty());
}

// A record file that lost its last bytes after the last recipe was saved (a copy or a disk
// that cut it). Cut by its closing NULs only, the recipe's content is all there: it is kept,
// the file as it was is kept beside it and the message names both and the recipe; the next
// recipe goes after it, and the entry of each opens its own. Cut into the content, the record
// is the user's all the same: the record file is never cut, the index is damage (36/830), and
// after "Nein" nothing on the disk changed.
TEST(DamagedBooks, ALastRecordCutShortIsNeverCutOff) {
  for (const int lost : {1, 2, 3, 20, 40}) {
    SCOPED_TRACE(std::to_string(lost) + " bytes lost");
    FixtureBook b;
    (void)b.store.ReloadBookIndex();
    REZBLOCK last = test::RichRecipe(77);
    last.title = "Rezept 0077 neu";
    const REZINDEX saved = b.AddRecipe(last);
    const std::string bokPath = b.File("Musterbuch", ".bok");
    const std::string whole = ReadAll(bokPath);
    const std::string index = ReadAll(b.File("Musterbuch", ".idx"));
    ASSERT_EQ(static_cast<size_t>(saved.offset + saved.length), whole.size());
    const std::string cut = whole.substr(0, whole.size() - static_cast<size_t>(lost));
    WriteAll(bokPath, cut);
    b.env.messages.shown.clear();
    b.env.messages.answers = {IDNO};
    (void)b.store.ReloadBookIndex();
    EXPECT_EQ(ReadAll(b.File("Musterbuch", ".idx")), index);
    if (lost <= 2) {
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(
          b.env.messages.shown[0].text,
          FormatLangText(GetLangText(1266), {bokPath, "Rezept 0077 neu", bokPath + ".damaged"}));
      EXPECT_EQ(ReadAll(bokPath + ".damaged"), cut);
      EXPECT_EQ(ReadAll(bokPath), whole);
      ASSERT_EQ(b.list.items.size(), static_cast<size_t>(kLiveRecipes + 1));
      REZBLOCK again;
      ASSERT_TRUE(b.store.ReadRezBlock("", &saved, -1, again));
      EXPECT_EQ(again.title, "Rezept 0077 neu");
      // The next recipe goes after it; each entry opens its own recipe.
      REZBLOCK next = test::RichRecipe(78);
      const REZINDEX added = b.AddRecipe(next);
      EXPECT_EQ(added.offset, static_cast<int32_t>(whole.size()));
      ASSERT_TRUE(b.store.ReadRezBlock("", &saved, -1, again));
      EXPECT_EQ(again.title, "Rezept 0077 neu");
      (void)b.store.ReloadBookIndex();
      EXPECT_EQ(b.env.messages.shown.size(), 1u);
    } else {
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.env.messages.shown[0].text, IndexMessage());
      EXPECT_EQ(ReadAll(bokPath), cut);
      EXPECT_FALSE(EntryExists(bokPath + ".damaged"));
      // The next recipe saved after "Nein" goes past every byte the old entry names: that
      // entry never opens the new recipe, at this start or the next (it reads what its record
      // still holds), and the new one opens whole. The rebuild takes the new recipe and not
      // the cut one.
      REZBLOCK next = test::RichRecipe(78);
      next.title = "Rezept 0078 danach";
      next.text = "Den Teig ruhen lassen.";
      REZINDEX added;
      if (lost == 20) {  // the bulk change's, a listed recipe changed
        RecipeRewrite rewrite(b.store);
        RecipeRewrite::Slot slot;
        REZBLOCK changed;
        std::string title;
        ASSERT_TRUE(rewrite.Read(false, 0, changed, slot, title));
        changed.title = next.title;
        changed.text = next.text;
        rewrite.Queue(slot, changed);
        ASSERT_EQ(rewrite.Flush(), 1);
        added = b.store.BookIndex()[static_cast<size_t>(slot.position)];
      } else if (lost == 40) {  // an import's append
        BookAppender import(b.store);
        ASSERT_TRUE(import.Open("Musterbuch"));
        added = BookEnv::EntryFor(next, 0, 0);
        ASSERT_TRUE(import.Append(next, added));
        ASSERT_TRUE(import.Close());
      } else {  // the editor's
        added = b.AddRecipe(next);
      }
      EXPECT_GE(added.offset, saved.offset + saved.length);
      // (The bulk change marks the changed recipe's old record deleted.)
      if (lost != 20) {
        EXPECT_EQ(ReadAll(bokPath).compare(0, cut.size(), cut), 0);
      }
      for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "this start" : "the next start");
        REZBLOCK opened;
        ASSERT_TRUE(b.store.ReadRezBlock("", &added, -1, opened));
        EXPECT_EQ(opened.title, "Rezept 0078 danach");
        EXPECT_EQ(opened.text, next.text);
        REZBLOCK old;
        ASSERT_TRUE(b.store.ReadRezBlock("", &saved, -1, old));
        EXPECT_EQ(old.title, "Rezept 0077 neu");
        EXPECT_NE(old.text, next.text);
        b.env.messages.answers = {IDNO};
        (void)b.store.ReloadBookIndex();  // "Nein": the index stays as it is
      }
      // Nor does a compression make a whole recipe of what is left of the cut one.
      const std::string before = ReadAll(bokPath);
      b.env.messages.shown.clear();
      BookCompression compression;
      EXPECT_EQ(compression.ReorgKBook("Musterbuch"), CompressionOutcome::kFailed);
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.env.messages.shown[0].text, FormatLangText(GetLangText(831), {"Musterbuch"}));
      EXPECT_EQ(ReadAll(bokPath), before);
      b.env.messages.answers = {IDYES};
      ASSERT_TRUE(b.store.RebuildIndex());
      std::vector<std::string> listed = b.Listed();
      EXPECT_EQ(std::count(listed.begin(), listed.end(), "Rezept 0078 danach"), 1);
      EXPECT_EQ(std::count(listed.begin(), listed.end(), "Rezept 0077 neu"), 0);
    }
  }
}

}  // namespace
}  // namespace tav
