// The one read of a whole file: its bytes only with a verdict, for every way a file can fail to
// be what its reader takes it for, and the line readers with the same verdicts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
#include "support/read_faults.h"
#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::TempDir;
using test::WriteAll;

std::string Utf16(const std::string& text, const std::string& mark, bool bigEndian) {
  std::string out = mark;
  for (const char c : text) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

TEST(ReadWholeFile, GivesItsBytesOnlyWithTheVerdictWhole) {
  TempDir dir;
  const std::string text = "Mehl#12\r\nZucker#3\r\n\xC4pfel#2\r\n";
  std::string big;
  for (int i = 0; i < 9000; ++i) big += "Zeile " + std::to_string(i) + "\r\n";  // 3 blocks
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    ReadLimit limit;
    FileKind kind;
    int failingRead;  // counted from the open (1); 0: none
    ReadVerdict verdict;
    TextEncoding encoding;
  };
  const auto file = [](const std::string& bytes) {
    return [bytes](const std::string& path) { WriteAll(path, bytes); };
  };
  const Case cases[] = {
      {"a text", file(text), KiloBytes(1), FileKind::kText, 0, ReadVerdict::kWhole,
       TextEncoding::kWindows1252},
      {"an empty file", file(""), KiloBytes(1), FileKind::kText, 0, ReadVerdict::kWhole,
       TextEncoding::kWindows1252},
      {"exactly at the limit", file(std::string(1024, 'x')), KiloBytes(1), FileKind::kText, 0,
       ReadVerdict::kWhole, TextEncoding::kWindows1252},
      {"one byte over the limit", file(std::string(1025, 'x')), KiloBytes(1), FileKind::kText, 0,
       ReadVerdict::kTooLarge, TextEncoding::kWindows1252},
      {"no file", [](const std::string&) {}, KiloBytes(1), FileKind::kText, 0,
       ReadVerdict::kMissing, TextEncoding::kWindows1252},
      {"a link to nothing",
       [](const std::string& path) {
         ASSERT_EQ(::symlink((path + ".offline/x").c_str(), path.c_str()), 0);
       },
       KiloBytes(1), FileKind::kText, 0, ReadVerdict::kReadError, TextEncoding::kWindows1252},
      {"a folder in its place", [](const std::string& path) { ASSERT_TRUE(MakeDirs(path)); },
       KiloBytes(1), FileKind::kText, 0, ReadVerdict::kNotRegular, TextEncoding::kWindows1252},
      // Opened as any file, a FIFO would hold the read until a writer came: for ever.
      {"a FIFO in its place",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, KiloBytes(1),
       FileKind::kText, 0, ReadVerdict::kNotRegular, TextEncoding::kWindows1252},
      {"a FIFO read as bytes",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, KiloBytes(1),
       FileKind::kBinary, 0, ReadVerdict::kNotRegular, TextEncoding::kWindows1252},
      {"a read error at the open", file(text), KiloBytes(1), FileKind::kText, 1,
       ReadVerdict::kReadError, TextEncoding::kWindows1252},
      {"a read error at the first block", file(text), KiloBytes(1), FileKind::kText, 2,
       ReadVerdict::kReadError, TextEncoding::kWindows1252},
      {"a read error at the third block", file(big), MegaBytes(1), FileKind::kText, 4,
       ReadVerdict::kReadError, TextEncoding::kWindows1252},
      {"UTF-16 LE with its mark", file(Utf16(text, "\xFF\xFE", false)), KiloBytes(1),
       FileKind::kText, 0, ReadVerdict::kOtherEncoding, TextEncoding::kUtf16},
      {"UTF-16 BE with its mark", file(Utf16(text, "\xFE\xFF", true)), KiloBytes(1),
       FileKind::kText, 0, ReadVerdict::kOtherEncoding, TextEncoding::kUtf16},
      {"UTF-16 LE without a mark", file(Utf16(text, "", false)), KiloBytes(1), FileKind::kText, 0,
       ReadVerdict::kOtherEncoding, TextEncoding::kUtf16},
      {"UTF-16 BE without a mark", file(Utf16(text, "", true)), KiloBytes(1), FileKind::kText, 0,
       ReadVerdict::kOtherEncoding, TextEncoding::kUtf16},
      {"a UTF-8 mark", file("\xEF\xBB\xBF" + text), KiloBytes(1), FileKind::kText, 0,
       ReadVerdict::kOtherEncoding, TextEncoding::kUtf8Mark},
      {"zeros where text was (blocks never written)", file(std::string(64, '\0')), KiloBytes(1),
       FileKind::kText, 0, ReadVerdict::kNulBytes, TextEncoding::kWindows1252},
      {"a text with a zeroed end", file(text + std::string(200, '\0')), KiloBytes(1),
       FileKind::kText, 0, ReadVerdict::kNulBytes, TextEncoding::kWindows1252},
      {"UTF-16 with a character Windows-1252 lacks",
       file(Utf16(text, "\xFF\xFE", false) + "\x41\x01"), KiloBytes(1), FileKind::kText, 0,
       ReadVerdict::kOtherEncoding, TextEncoding::kUtf16},
      {"UTF-16 with a zeroed end", file(Utf16(text, "\xFF\xFE", false) + std::string(8, '\0')),
       KiloBytes(1), FileKind::kText, 0, ReadVerdict::kOtherEncoding, TextEncoding::kUtf16},
      {"zeros read as bytes", file(std::string(64, '\0')), KiloBytes(1), FileKind::kBinary, 0,
       ReadVerdict::kWhole, TextEncoding::kWindows1252},
      {"UTF-16 bytes read as bytes", file(Utf16(text, "\xFF\xFE", false)), KiloBytes(1),
       FileKind::kBinary, 0, ReadVerdict::kWhole, TextEncoding::kWindows1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir here;
    const std::string path = here.Path() + "Haendler.dat";
    c.make(path);
    test::NthReadFault fault(c.failingRead, [&](const std::string& p) { return p == path; });
    if (c.failingRead == 0) fault.Off();
    const WholeFile read = ReadWholeFile(path, c.limit, c.kind, Expect::kNothing);
    fault.Off();
    EXPECT_EQ(read.Verdict(), c.verdict);
    EXPECT_EQ(read.Encoding(), c.encoding);
    EXPECT_EQ(read.Path(), path);
    EXPECT_EQ(read.Limit(), c.limit.bytes);
    if (c.verdict == ReadVerdict::kWhole) {
      ASSERT_NE(read.Bytes(), nullptr);
      EXPECT_EQ(*read.Bytes(), test::ReadAll(path));
      EXPECT_EQ(read.Size(), static_cast<long long>(read.Bytes()->size()));
    } else {
      EXPECT_EQ(read.Bytes(), nullptr);
    }
    // What a reader that keeps what it can takes: the text before a zeroed end, a UTF-16 text
    // whose every character Windows-1252 holds in Windows-1252; nothing of any other.
    const std::string name = c.name;
    const bool keptText = name == "a text with a zeroed end" || name == "a UTF-8 mark" ||
                          (name.starts_with("UTF-16 ") && name.find("mark") != std::string::npos);
    if (keptText) {
      ASSERT_NE(read.BytesKept(), nullptr);
      EXPECT_EQ(*read.BytesKept(), text);
    } else if (c.verdict != ReadVerdict::kWhole &&
               name != "zeros where text was (blocks never written)") {
      EXPECT_EQ(read.BytesKept(), nullptr);
    }
    // Only a UTF-8 mark leaves the bytes after it to a reader that asks for them.
    if (c.encoding == TextEncoding::kUtf8Mark) {
      ASSERT_NE(read.BytesAfterUtf8Mark(), nullptr);
      EXPECT_EQ(*read.BytesAfterUtf8Mark(), text);
    } else {
      EXPECT_EQ(read.BytesAfterUtf8Mark(), nullptr);
    }
    // The line readers give the same verdict.
    {
      test::NthReadFault again(c.failingRead, [&](const std::string& p) { return p == path; });
      if (c.failingRead == 0) again.Off();
      const TextLines lines = ReadTextLines(path, c.limit, Expect::kNothing);
      if (c.kind == FileKind::kText) {
        EXPECT_EQ(lines.Verdict(), c.verdict);
      }
      EXPECT_EQ(lines.Lines() != nullptr, lines.Verdict() == ReadVerdict::kWhole);
    }
    if (c.kind == FileKind::kText) {
      test::NthReadFault again(c.failingRead, [&](const std::string& p) { return p == path; });
      if (c.failingRead == 0) again.Off();
      LineReader in(path, c.limit, LineKind::kValues, Expect::kNothing);
      for (std::string line; in.Next(line);) {
      }
      EXPECT_EQ(in.Verdict(), c.verdict);
    }
  }
}

// A file over its caller's limit is not read at all: a hostile file of gigabytes costs nothing.
TEST(ReadWholeFile, AFileOverItsLimitIsNotRead) {
  TempDir dir;
  const std::string path = dir.Path() + "$$$.imp";
  WriteAll(path, "Familie\r\n");
  ASSERT_EQ(::truncate(path.c_str(), 3LL << 30), 0);  // sparse: 3 GB that take no room
  test::NthReadFault second(2, [&](const std::string& p) { return p == path; });
  const WholeFile read = ReadWholeFile(path, MegaBytes(1), FileKind::kText, Expect::kNothing);
  EXPECT_FALSE(second.Hit());  // the open, no block
  EXPECT_EQ(read.Verdict(), ReadVerdict::kTooLarge);
  EXPECT_EQ(read.Size(), 3LL << 30);
  EXPECT_EQ(read.Limit(), 1LL << 20);
  EXPECT_EQ(read.Bytes(), nullptr);
}

// The read takes the file's size at the open into one buffer of that size; a file that grows
// or shrinks while it is read still gives the bytes it holds at the end, and one that grows past
// the limit is refused. The change is made at the first block, after the size was taken.
TEST(ReadWholeFile, AFileThatChangesWhileItIsReadGivesWhatItHoldsAtTheEnd) {
  // In place, as another program appends: the open file is the one that grows.
  const auto append = [](const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  std::string start;
  for (int i = 0; i < 9000; ++i) start += "K\xE4se " + std::to_string(i) + "\r\n";  // 2 blocks
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
    ReadVerdict verdict;
  };
  const Case cases[] = {
      {"grown by more than a block",
       [&](const std::string& path) { append(path, std::string(150000, 'x')); },
       ReadVerdict::kWhole},
      {"grown by a few bytes", [&](const std::string& path) { append(path, "Ende\r\n"); },
       ReadVerdict::kWhole},
      {"grown past the limit",
       [&](const std::string& path) { append(path, std::string(300000, 'x')); },
       ReadVerdict::kTooLarge},
      {"cut to a third",
       [&start](const std::string& path) {
         ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(start.size() / 3)), 0);
       },
       ReadVerdict::kWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Path() + "Vorrat.dat";
    WriteAll(path, start);
    int asked = 0;
    test::SetReadFault([&](const std::string& p) {
      if (p == path && ++asked == 2) c.change(path);  // 1: at the open, 2: the first block
      return false;
    });
    const WholeFile read = ReadWholeFile(path, KiloBytes(256), FileKind::kText, Expect::kNothing);
    test::SetReadFault(nullptr);
    ASSERT_GE(asked, 2);
    EXPECT_EQ(read.Verdict(), c.verdict);
    if (c.verdict == ReadVerdict::kWhole) {
      ASSERT_NE(read.Bytes(), nullptr);
      EXPECT_EQ(*read.Bytes(), test::ReadAll(path));
      EXPECT_EQ(read.Size(), static_cast<long long>(test::ReadAll(path).size()));
    } else {
      EXPECT_EQ(read.Bytes(), nullptr);
    }
  }
}

// What the caller expects of its file: one the program never writes empty, one whose every line
// it ends. Such a file read whole but empty, or cut inside its last line, is not whole; its
// bytes and lines stay at hand (BytesKept, LinesKept) for a store that keeps what it can. The
// three readers agree, and a caller that expects nothing takes every such file as whole.
TEST(ReadWholeFile, AFileThatBreaksItsCallersExpectationIsNotWhole) {
  const std::string text =
      "|B\xE4"
      "cker\r\nBrot\r\nBr\xF6tchen\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    Expect expect;
    ReadVerdict verdict;
  };
  const Case cases[] = {
      {"whole", text, Expect::kContent, ReadVerdict::kWhole},
      {"empty, never written so", "", Expect::kNotEmpty, ReadVerdict::kEmpty},
      {"empty, written so", "", Expect::kLinesEnded, ReadVerdict::kWhole},
      {"cut inside its last line", text.substr(0, text.size() - 5), Expect::kLinesEnded,
       ReadVerdict::kCutShort},
      {"cut inside its last line, never empty", text.substr(0, text.size() - 5), Expect::kContent,
       ReadVerdict::kCutShort},
      {"cut inside its last line, not asked", text.substr(0, text.size() - 5), Expect::kNotEmpty,
       ReadVerdict::kWhole},
      {"cut between CR and LF", text.substr(0, text.size() - 1), Expect::kLinesEnded,
       ReadVerdict::kWhole},
      {"LF line ends", "Brot\nMehl\n", Expect::kLinesEnded, ReadVerdict::kWhole},
      {"one line without its end", "Brot", Expect::kContent, ReadVerdict::kCutShort},
      {"not asked", "", Expect::kNothing, ReadVerdict::kWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir here;
    const std::string path = here.Path() + "Haendler.dat";
    WriteAll(path, c.bytes);
    const WholeFile read = ReadWholeFile(path, KiloBytes(1), FileKind::kText, c.expect);
    EXPECT_EQ(read.Verdict(), c.verdict);
    EXPECT_EQ(read.Whole(), c.verdict == ReadVerdict::kWhole);
    EXPECT_EQ(read.Bytes() != nullptr, c.verdict == ReadVerdict::kWhole);
    ASSERT_NE(read.BytesKept(), nullptr);
    EXPECT_EQ(*read.BytesKept(), c.bytes);

    const TextLines lines = ReadTextLines(path, KiloBytes(1), c.expect);
    EXPECT_EQ(lines.Verdict(), c.verdict);
    EXPECT_EQ(lines.Lines() != nullptr, c.verdict == ReadVerdict::kWhole);
    ASSERT_NE(lines.LinesKept(), nullptr);
    EXPECT_EQ(*lines.LinesKept(), SplitLines(c.bytes));

    for (const LineKind kind : {LineKind::kValues, LineKind::kAsStored}) {
      LineReader in(path, KiloBytes(1), kind, c.expect);
      std::vector<std::string> got;
      for (std::string line; in.Next(line);) got.push_back(line);
      EXPECT_EQ(in.Verdict(), c.verdict);
      if (kind == LineKind::kValues) {
        EXPECT_EQ(got, SplitLines(c.bytes));
      }
    }
  }
  // A file that could not be read keeps no bytes, whatever is expected of it.
  TempDir here;
  const WholeFile missing =
      ReadWholeFile(here.Path() + "fehlt.dat", KiloBytes(1), FileKind::kText, Expect::kContent);
  EXPECT_EQ(missing.Verdict(), ReadVerdict::kMissing);
  EXPECT_EQ(missing.BytesKept(), nullptr);
}

}  // namespace
}  // namespace tav
