#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/text_file.h"
#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

constexpr ReadLimit kAny = MegaBytes(64);

// The lines of a file read whole; a failure when it was not.
std::vector<std::string> WholeLines(const std::string& path) {
  const TextLines read = ReadTextLines(path, kAny, Expect::kNothing);
  EXPECT_EQ(read.Verdict(), ReadVerdict::kWhole) << path;
  return read.Lines() ? *read.Lines() : std::vector<std::string>();
}

TEST(LineReader, ReadsCrLfAndLfAlikeAndKeepsAFinalLineWithoutBreak) {
  TempDir dir;
  WriteAll(dir.Path() + "mixed.txt", "one\r\ntwo\nthree\r\n\r\nlast");
  LineReader r(dir.Path() + "mixed.txt", kAny, LineKind::kValues, Expect::kNothing);
  std::vector<std::string> lines;
  std::string line;
  while (r.Next(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
  EXPECT_FALSE(r.LastHadBreak());
}

TEST(LineReader, NeverSplitsALongLine) {
  TempDir dir;
  const std::string longLine(300000, 'x');
  WriteAll(dir.Path() + "long.txt", "a\r\n" + longLine + "\r\nb\r\n");
  const std::vector<std::string> lines = WholeLines(dir.Path() + "long.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], longLine);
  EXPECT_EQ(lines[2], "b");
}

TEST(LineReader, CrLfSplitAcrossTheBufferBoundaryIsOneLineEnd) {
  TempDir dir;
  // The first chunk ends between CR and LF.
  std::string first((1 << 16) - 1, 'y');
  WriteAll(dir.Path() + "edge.txt", first + "\r\nz\r\n");
  const std::vector<std::string> lines = WholeLines(dir.Path() + "edge.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1], "z");
}

TEST(LineReader, MissingFileIsNotOpen) {
  LineReader r("/nonexistent/dir/file.txt", kAny, LineKind::kValues, Expect::kNothing);
  EXPECT_EQ(r.Verdict(), ReadVerdict::kMissing);
  std::string line;
  EXPECT_FALSE(r.Next(line));
  const TextLines read = ReadTextLines("/nonexistent/dir/file.txt", kAny, Expect::kNothing);
  EXPECT_EQ(read.Verdict(), ReadVerdict::kMissing);
  EXPECT_EQ(read.Lines(), nullptr);
}

// Every way of ending lines, read through LineReader (in blocks that split a CR from its LF)
// and SplitLines alike: CR LF, LF and CR alone end a line, so no value holds a line end.
TEST(LineReader, LineEndsOfEveryKindAreReadAlike) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string block((1 << 16) - 1, 'k');
  const std::vector<Case> cases = {
      {"CR only (old Mac editor)",
       "#\r>NAnna\r>G05031970\r#\r",
       {"#", ">NAnna", ">G05031970", "#"}},
      {"CR only, last line bare", "Mehl#12\rZucker#3", {"Mehl#12", "Zucker#3"}},
      {"CR only, empty lines kept", "a\r\r\rb\r", {"a", "", "", "b"}},
      {"CR first, then CR LF and LF", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
      {"CR LF first, then a file cut between CR and LF",
       "05012024:073081,5#92#\r\n06012024:080080,9#\r07012024:073079,8#\r\n",
       {"05012024:073081,5#92#", "06012024:080080,9#", "07012024:073079,8#"}},
      {"a value written back with its CR: CR CR LF is one line end",
       "Gramm#g\r\r\nKilogramm#kg\r\r\r\n",
       {"Gramm#g", "Kilogramm#kg"}},
      {"a last line cut after its CR", "Mehl#12\r\nZucker#3\r", {"Mehl#12", "Zucker#3"}},
      {"CR runs across a block boundary", block + "\r\r\r\nz\r\r", {block, "z", ""}},
      {"CR only across a block boundary", block + "\rz\r", {block, "z"}},
      {"CR LF across a block boundary after CR-only lines",
       "a\r" + block + "\r\nz",
       {"a", block, "z"}},
      {"a single CR", "\r", {""}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir.Path() + "ends.txt", c.bytes);
    EXPECT_EQ(WholeLines(dir.Path() + "ends.txt"), c.lines);
    LineReader in(dir.Path() + "ends.txt", kAny, LineKind::kValues, Expect::kNothing);
    std::vector<std::string> streamed;
    for (std::string line; in.Next(line);) streamed.push_back(line);
    EXPECT_EQ(streamed, c.lines);
    EXPECT_EQ(SplitLines(c.bytes), c.lines);
  }
}

// The lexicon keeps its texts as stored: after a first line ended by CR LF a lone CR stays.
TEST(LineReader, AsStoredKeepsALoneCrAfterACrLfFirstLine) {
  TempDir dir;
  WriteAll(dir.Path() + "Lexika.ldt", "SAPLEX\r\ntext\r\r\nmore\r");
  LineReader in(dir.Path() + "Lexika.ldt", kAny, LineKind::kAsStored, Expect::kNothing);
  std::vector<std::string> lines;
  for (std::string line; in.Next(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"SAPLEX", "text\r", "more\r"}));
  const TextLines read =
      ReadTextLines(dir.Path() + "Lexika.ldt", kAny, LineKind::kAsStored, Expect::kNothing);
  ASSERT_NE(read.Lines(), nullptr);
  EXPECT_EQ(*read.Lines(), lines);
}

// A file in UTF-16 (with its mark or without) is another encoding and gives no line as a whole
// read (its lines are kept, read as such); NUL junk among sound lines is passed over and counted,
// never taken for values, and makes the file damaged (kNulBytes).
TEST(LineReader, LinesHoldingNulBytesArePassedOverAndCounted) {
  struct Case {
    const char* fixture;
    ReadVerdict verdict;
    int nulLines;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"haendler_utf16le_with_bom.dat", ReadVerdict::kOtherEncoding, 0, {}},
      {"einheit_utf16be_without_bom.dat", ReadVerdict::kOtherEncoding, 0, {}},
      {"zutaten_nul_run_among_sound_lines.dat",
       ReadVerdict::kNulBytes,
       1,
       {"Granat\xE4pfel#Granatapfel#1#83#K#Sk~g~kg~#J" + std::string(36, ' ') +
            "SSSSSSSSNNNN#K#F510000##300",
        "\xC4pfel#Apfel#1#52#K#Sk~kl~mi~gr~g~kg~#J" + std::string(28, 'N') + std::string(12, 'S') +
            std::string(8, 'N') + "#K#F101000##150"}},
      {"coolboxes_two_freezers_cp1252.dat", ReadVerdict::kWhole, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const TextLines read = ReadTextLines(test::Fixture(c.fixture), kAny, Expect::kNothing);
    EXPECT_EQ(read.Verdict(), c.verdict);
    EXPECT_EQ(read.NulLines() > 0, c.nulLines > 0);
    if (c.verdict != ReadVerdict::kWhole) {
      EXPECT_EQ(read.Lines(), nullptr);
      EXPECT_EQ(read.LinesAfterUtf8Mark(), nullptr);
    }
    // The sound lines stay at hand for a store that keeps what it can (and the file first).
    if (!c.lines.empty()) {
      ASSERT_NE(read.LinesKept(), nullptr);
      EXPECT_EQ(*read.LinesKept(), c.lines);
    }
    // The streaming reader gives the same verdict and lines.
    LineReader in(test::Fixture(c.fixture), kAny, LineKind::kValues, Expect::kNothing);
    std::vector<std::string> streamed;
    for (std::string line; in.Next(line);) streamed.push_back(line);
    EXPECT_EQ(in.Verdict(), c.verdict);
    if (!c.lines.empty() || c.verdict != ReadVerdict::kWhole) {
      // (UTF-16 whose every character came through is read as such by both.)
      EXPECT_EQ(streamed, c.lines.empty() && read.LinesKept() ? *read.LinesKept() : c.lines);
    }
  }
}

// A file that is there but cannot be read is told from a missing one, and its lines are not
// taken as the whole file. An entry that is no regular file (a folder, a FIFO) is looked at
// before it is opened: a FIFO would hold the open until a writer came, for ever at a start.
TEST(LineReader, AFileThatCannotBeReadIsFailedNotEmpty) {
  TempDir dir;
  const std::string folderInPlace = dir.Path() + "Users.dat";
  ASSERT_TRUE(MakeDirs(folderInPlace));
  const std::string fifo = dir.Path() + "Kauflist.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {folderInPlace, fifo}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadTextLines(path, kAny, Expect::kNothing).Verdict(), ReadVerdict::kNotRegular);
    EXPECT_EQ(LineReader(path, kAny, LineKind::kValues, Expect::kNothing).Verdict(),
              ReadVerdict::kNotRegular);
    EXPECT_EQ(ReadWholeFile(path, kAny, FileKind::kBinary, Expect::kNothing).Verdict(),
              ReadVerdict::kNotRegular);
    EXPECT_TRUE(ReadTextLines(path, kAny, Expect::kNothing).Unreadable());
    RawFile raw;
    EXPECT_FALSE(raw.Open(path, RawFile::kRead));
    EXPECT_FALSE(raw.Open(path, RawFile::kReadWrite));
  }

  const std::string file = dir.Path() + "Weight.dat";
  WriteAll(file, "05012024:073081,5#92#\r\n");
  test::SetReadFault([&](const std::string& path) { return path == file; });
  EXPECT_EQ(ReadTextLines(file, kAny, Expect::kNothing).Verdict(), ReadVerdict::kReadError);
  EXPECT_EQ(LineReader(file, kAny, LineKind::kValues, Expect::kNothing).Verdict(),
            ReadVerdict::kReadError);
  EXPECT_EQ(ReadWholeFile(file, kAny, FileKind::kBinary, Expect::kNothing).Verdict(),
            ReadVerdict::kReadError);
  test::SetReadFault(nullptr);
  EXPECT_EQ(WholeLines(file), std::vector<std::string>{"05012024:073081,5#92#"});
  EXPECT_EQ(
      LineReader(dir.Path() + "missing.dat", kAny, LineKind::kValues, Expect::kNothing).Verdict(),
      ReadVerdict::kMissing);
}

TEST(DamagedFiles, AnUnreadableFileIsMovedAsideUnderAFreeName) {
  TempDir dir;
  const std::string path = dir.Path() + "Haendler.dat";
  WriteAll(path + ".damaged", "older copy");
  ASSERT_TRUE(MakeDirs(path));
  EXPECT_EQ(FreeDamagedName(path), path + ".damaged-2");
  EXPECT_EQ(MoveAsideDamaged(path), path + ".damaged-2");
  EXPECT_FALSE(EntryExists(path));
  EXPECT_EQ(ReadAll(path + ".damaged"), "older copy");
}

// With ".damaged" and "-2" to "-99" all there, a hundredth copy is refused: none of them is
// written over, and the damaged file stays where it is.
TEST(DamagedFiles, AKeptCopyIsNeverWrittenOver) {
  TempDir dir;
  const std::string path = dir.Path() + "Haendler.dat";
  WriteAll(path, "Metzgerei M\xFCller#\r\nB\xE4");
  WriteAll(path + ".damaged", "copy 1");
  for (int n = 2; n < 100; ++n)
    WriteAll(path + ".damaged-" + std::to_string(n), "copy " + std::to_string(n));
  FileResult failure;
  EXPECT_EQ(KeepDamagedCopy(path, MegaBytes(1), &failure), "");
  EXPECT_EQ(failure.Error(), EEXIST);
  EXPECT_EQ(MoveAsideDamaged(path, &failure), "");
  EXPECT_EQ(failure.Error(), EEXIST);
  EXPECT_EQ(ReadAll(path + ".damaged-99"), "copy 99");
  EXPECT_EQ(ReadAll(path + ".damaged-98"), "copy 98");
  EXPECT_EQ(ReadAll(path), "Metzgerei M\xFCller#\r\nB\xE4");
  ASSERT_TRUE(RemoveFile(path + ".damaged-42"));
  EXPECT_EQ(KeepDamagedCopy(path, MegaBytes(1)), path + ".damaged-42");
}

TEST(WriteText, LinesEndWithCrLf) {
  TempDir dir;
  ASSERT_TRUE(WriteTextLines(dir.Path() + "out.txt", {"a", "", "b"}));
  EXPECT_EQ(ReadAll(dir.Path() + "out.txt"), "a\r\n\r\nb\r\n");
}

TEST(WriteText, AnInterruptedReplaceLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.Path() + "keep.dat";
  ASSERT_TRUE(WriteFileAtomic(path, "old contents"));
  test::SetAtomicWriteFault(3);
  EXPECT_FALSE(WriteFileAtomic(path, "new contents that never arrive"));
  EXPECT_EQ(ReadAll(path), "old contents");
  // The next write works again and replaces the file.
  EXPECT_TRUE(WriteFileAtomic(path, "new"));
  EXPECT_EQ(ReadAll(path), "new");
}

TEST(WriteText, ReplaceFailsWhenTheFolderIsMissing) {
  EXPECT_FALSE(WriteFileAtomic("/nonexistent/dir/x.dat", "x"));
}

TEST(Paths, CaseInsensitiveLookupFindsTheRealName) {
  TempDir dir;
  WriteAll(dir.Path() + "Data/DE/Einheit.dat", "x");
  EXPECT_EQ(FindFileNoCase(dir.Path() + "DATA\\de\\einheit.DAT"),
            dir.Path() + "Data/DE/Einheit.dat");
  EXPECT_EQ(FindFileNoCase(dir.Path() + "data/de/none.dat"), dir.Path() + "data/de/none.dat");
}

TEST(Paths, BothSeparatorsAreAccepted) {
  EXPECT_EQ(NativePath("C:\\Rezepte\\Pics\\a.jpg"), "C:/Rezepte/Pics/a.jpg");
  EXPECT_EQ(LastSeparator("a/b\\c"), 3u);
  EXPECT_EQ(WithSeparator("x\\"), "x\\");
  EXPECT_EQ(WithSeparator("x"), "x/");
  EXPECT_EQ(WithSeparator(""), "");
}

// A lexicon or food table saved as "Unicode" is read as such by the reader in pieces, by the same
// rule as the whole read: every character one Windows-1252 holds gives the Windows-1252 file's
// lines, at the positions that file had (an index made of it still finds them); one character
// more, an odd byte or a NUL character, and no line at all.
TEST(LineReader, Utf16IsReadAsSuchOrRefusedWhole) {
  TempDir dir;
  std::string text = "SAPLEX V1.0\r\n#\r\n";
  std::vector<long long> starts;
  for (int i = 0; i < 3000; ++i) {  // past the reader's first block
    starts.push_back(static_cast<long long>(text.size()));
    text +=
        ">Gr\xFC"
        "ner Spargel " +
        std::to_string(i) + "\r\nF0\r\nCR CR LF\r\r\n#\r\n";
  }
  const auto wide = [](const std::string& bytes, bool big) {
    std::string out = big ? "" : "\xFF\xFE";
    for (const char c : bytes) out += big ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
  } cases[] = {
      {"little-endian with its mark", wide(text, false), true},
      {"big-endian without a mark", wide(text, true), true},
      {"a character Windows-1252 lacks", wide(text, false) + std::string("\xA9\x03", 2), false},
      {"an odd byte at the end", wide(text, false) + "x", false},
      {"a NUL character", wide(text, false) + std::string(2, '\0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir.Path() + "Lexika.ldt", c.bytes);
    for (const LineKind kind : {LineKind::kAsStored, LineKind::kValues}) {
      LineReader in(dir.Path() + "Lexika.ldt", kAny, kind, Expect::kLinesEnded);
      EXPECT_EQ(in.Verdict(), ReadVerdict::kOtherEncoding);
      EXPECT_EQ(in.Outcome().Encoding(), TextEncoding::kUtf16);
      EXPECT_EQ(in.Outcome().Kept(), c.read);
      std::vector<std::string> lines;
      for (std::string line; in.Next(line);) lines.push_back(line);
      if (!c.read) {
        EXPECT_TRUE(lines.empty());
        continue;
      }
      WriteAll(dir.Path() + "cp1252.ldt", text);
      const TextLines whole =
          ReadTextLines(dir.Path() + "cp1252.ldt", kAny, kind, Expect::kNothing);
      ASSERT_NE(whole.Lines(), nullptr);
      EXPECT_EQ(lines, *whole.Lines());
      EXPECT_EQ(in.Position(), static_cast<long long>(text.size()));
      EXPECT_EQ(in.Outcome().Kept(), true);
      for (const int i : {2999, 0, 1500, 7}) {
        ASSERT_TRUE(in.Seek(starts[static_cast<size_t>(i)]));
        std::string line;
        ASSERT_TRUE(in.Next(line));
        EXPECT_EQ(line,
                  ">Gr\xFC"
                  "ner Spargel " +
                      std::to_string(i));
      }
    }
  }
}

}  // namespace
}  // namespace tav
