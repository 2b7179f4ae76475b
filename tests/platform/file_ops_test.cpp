// The file calls beside whole-file reads and writes: a read error is never an end of file, an
// open that fails for anything but "not there" is a read error, and every copy, claim or patch
// either completes or leaves the target as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_change.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/staged_file.h"
#include "platform/text_file.h"
#include "support/read_faults.h"
#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::NthReadFault;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Reads a stream to its end in small pieces: the bytes, or "<error>" at a read error.
std::string ReadToEnd(ReadStream& in) {
  std::string bytes;
  char chunk[7];
  for (;;) {
    const long long n = in.Read(chunk, sizeof chunk);
    if (n < 0) return "<error>";
    if (n == 0) return bytes;
    bytes.append(chunk, static_cast<size_t>(n));
  }
}

TEST(ReadStream, AReadErrorAtAnyReadIsNeverTheEnd) {
  TempDir dir;
  const std::string file = dir.Path() + "import.mm";
  const std::string text =
      "MMMMM----- Recipe via Meal-Master\r\n     Title: Gr\xFCne So\xDF"
      "e\r\nMMMMM\r\n";
  WriteAll(file, text);
  {
    ReadStream whole(file);
    EXPECT_EQ(ReadToEnd(whole), text);
    EXPECT_FALSE(whole.Failed());
  }
  // The first read is the open; each later one a block.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    NthReadFault fault(n);
    ReadStream in(file);
    const std::string got = in.IsOpen() ? ReadToEnd(in) : "<not open>";
    fault.Off();
    if (!fault.Hit()) {
      EXPECT_EQ(got, text);
      EXPECT_GT(n, 3);
      break;
    }
    EXPECT_EQ(got, n == 1 ? "<not open>" : "<error>");
    EXPECT_TRUE(in.Failed());
  }
}

TEST(ReadStream, OnlyAMissingFileIsNotThere) {
  TempDir dir;
  ReadStream missing(dir.Path() + "fehlt.jpg");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(missing.Failed());
  // A file behind a link that leads round in a circle cannot even be looked at: no missing
  // file, but one that cannot be read.
  ASSERT_EQ(::symlink("Kreis", (dir.Path() + "Kreis").c_str()), 0);
  ReadStream loop(dir.Path() + "Kreis/Bild.jpg");
  EXPECT_FALSE(loop.IsOpen());
  EXPECT_TRUE(loop.Failed());
  EXPECT_EQ(
      LineReader(dir.Path() + "Kreis/Users.dat", MegaBytes(1), LineKind::kValues, Expect::kNothing)
          .Verdict(),
      ReadVerdict::kReadError);
  EXPECT_EQ(
      ReadWholeFile(dir.Path() + "Kreis/Users.dat", MegaBytes(1), FileKind::kText, Expect::kNothing)
          .Verdict(),
      ReadVerdict::kReadError);
  EXPECT_FALSE(FileIsMissing(dir.Path() + "Kreis/Users.dat"));
  EXPECT_TRUE(FileIsMissing(dir.Path() + "fehlt.jpg"));
  // A folder in a file's place opens but cannot be read.
  ASSERT_TRUE(MakeDirs(dir.Path() + "Ordner.jpg"));
  ReadStream folder(dir.Path() + "Ordner.jpg");
  char c;
  EXPECT_EQ(folder.Read(&c, 1), -1);
  EXPECT_TRUE(folder.Failed());
}

TEST(LineReader, AByteOrderMarkIsAnotherEncodingAndNeverPartOfTheFirstValue) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string first;  // the first value read
    bool other;         // another encoding (read as such: UTF-16's lines, those after a mark)
  };
  const Case cases[] = {
      {"Weight.dat",
       "\xEF\xBB\xBF"
       "05012024:073081,5#92#\r\n",
       "05012024:073081,5#92#", true},
      {"Kauflist.dat", std::string("\xFF\xFEM\0i\0l\0c\0h\0\r\0\n\0", 16), "Milch", true},
      {"Portions.dat",
       "Scheibe\r\nSt\xFC"
       "ck\r\n",
       "Scheibe", false},
      {"leer.dat", "", "", false},
      {"kurz.dat", "\xEF\xBB", "\xEF\xBB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir.Path() + c.name, c.bytes);
    LineReader in(dir.Path() + c.name, MegaBytes(1), LineKind::kValues, Expect::kNothing);
    std::string line;
    if (!in.Next(line)) line.clear();
    EXPECT_EQ(line, c.first);
    const ReadVerdict verdict = c.other ? ReadVerdict::kOtherEncoding : ReadVerdict::kWhole;
    EXPECT_EQ(in.Verdict(), verdict);
    const TextLines read = ReadTextLines(dir.Path() + c.name, MegaBytes(1), Expect::kNothing);
    EXPECT_EQ(read.Verdict(), verdict);
    // Only a whole read hands out its lines; the lines after a UTF-8 mark are asked for apart.
    EXPECT_EQ(read.Lines() != nullptr, !c.other);
    // UTF-16 is read as such by the whole read too (every character Windows-1252 holds).
    const std::vector<std::string>* lines = read.LinesKept();
    EXPECT_EQ(lines && !lines->empty() ? lines->front() : std::string(), c.first);
  }
}

// Files joined into one: the later ones' marks are no part of their first values (saved first
// in a file, such a value would read back as the mark and the rest), nor are marks in a row
// left by files joined more than once.
TEST(LineReader, AMarkFurtherOnIsLeftFromJoinedFilesAndNoPartOfAValue) {
  TempDir dir;
  WriteAll(dir.Path() + "zutaten.dat",
           "\r\nApfel|1\r\n\xEF\xBB\xBF"
           "Birne|2\r\n\xEF\xBB\xBF\r\nZitrone\xEF\xBB\xBF|3\r\n"
           "\xEF\xBB\xBF\xEF\xBB\xBF\x82pfel|4\r\n");
  const TextLines read = ReadTextLines(dir.Path() + "zutaten.dat", MegaBytes(1), Expect::kNothing);
  ASSERT_EQ(read.Verdict(), ReadVerdict::kWhole);
  EXPECT_EQ(read.NulLines(), 0);
  EXPECT_EQ(*read.Lines(), (std::vector<std::string>{"", "Apfel|1", "Birne|2", "",
                                                     "Zitrone\xEF\xBB\xBF|3", "\x82pfel|4"}));
  // Lines as stored keep every byte.
  LineReader stored(dir.Path() + "zutaten.dat", MegaBytes(1), LineKind::kAsStored,
                    Expect::kNothing);
  std::string line;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(stored.Next(line));
  EXPECT_EQ(line,
            "\xEF\xBB\xBF"
            "Birne|2");
}

TEST(LineReader, ALastLineWithoutItsLineEndIsCutShort) {
  TempDir dir;
  struct Case {
    std::string bytes;
    bool cut;
  };
  const Case cases[] = {
      {">N#Truhe\r\n+Fach 1\r\n~12#Erbsen#500#g\r\n", false},
      {">N#Truhe\r\n+Fach 1\r\n~12#Erb", true},
      {">N#Truhe\r\n+Fach 1\r", false},  // cut between CR and LF: the line is whole
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteAll(dir.Path() + "CoolBoxes.dat", c.bytes);
    const TextLines read =
        ReadTextLines(dir.Path() + "CoolBoxes.dat", MegaBytes(1), Expect::kNothing);
    ASSERT_EQ(read.Verdict(), ReadVerdict::kWhole);
    EXPECT_EQ(read.CutShort(), c.cut);
    EXPECT_EQ(read.NulLines(), 0);
  }
}

// Readers that jump from entry to entry of an index take the lines of the block they hold.
TEST(LineReader, SeeksForwardAndBackInsideAndBeyondTheBlock) {
  TempDir dir;
  std::string text;
  std::vector<long long> starts;
  for (int i = 0; i < 20000; ++i) {
    starts.push_back(static_cast<long long>(text.size()));
    text += "Zeile " + std::to_string(i) + ";M\xF6hre\r\n";
  }
  WriteAll(dir.Path() + "Names.bls", text);
  LineReader in(dir.Path() + "Names.bls", MegaBytes(1), LineKind::kAsStored, Expect::kNothing);
  for (int i : {5, 3, 4, 19999, 7, 12000, 11999, 0, 19998}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(in.Seek(starts[static_cast<size_t>(i)]));
    std::string line;
    ASSERT_TRUE(in.Next(line));
    EXPECT_EQ(line, "Zeile " + std::to_string(i) + ";M\xF6hre");
    EXPECT_EQ(in.Position(),
              starts[static_cast<size_t>(i)] + static_cast<long long>(line.size()) + 2);
  }
}

TEST(CopyFileReplacing, AFailedCopyLeavesTheTargetAsItWas) {
  TempDir dir;
  std::string picture;
  for (int i = 0; i < 300000; ++i) picture += static_cast<char>(i * 7);
  WriteAll(dir.Path() + "Bild.jpg", picture);
  WriteAll(dir.Path() + "Sicherung/Bild.jpg", "older backup");
  // A read error at the open or at any block of the source.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    NthReadFault fault(n);
    const FileResult copied =
        CopyFileReplacing(dir.Path() + "Bild.jpg", dir.Path() + "Sicherung/Bild.jpg");
    fault.Off();
    if (!fault.Hit()) {
      EXPECT_TRUE(copied);
      break;
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(ReadAll(dir.Path() + "Sicherung/Bild.jpg"), "older backup");
    EXPECT_EQ(ListFolder(dir.Path() + "Sicherung"), std::vector<std::string>{"Bild.jpg"});
  }
  EXPECT_EQ(ReadAll(dir.Path() + "Sicherung/Bild.jpg"), picture);

  // A link is refused where links are not followed; a missing source copies nothing.
  ASSERT_EQ(::symlink((dir.Path() + "Bild.jpg").c_str(), (dir.Path() + "Link.jpg").c_str()), 0);
  EXPECT_FALSE(CopyFileReplacing(dir.Path() + "Link.jpg", dir.Path() + "Kopie.jpg", false));
  EXPECT_FALSE(CopyFileReplacing(dir.Path() + "fehlt.jpg", dir.Path() + "Kopie.jpg"));
  EXPECT_FALSE(EntryExists(dir.Path() + "Kopie.jpg"));
  EXPECT_TRUE(CopyFileReplacing(dir.Path() + "Link.jpg", dir.Path() + "Kopie.jpg", true));
  EXPECT_EQ(ReadAll(dir.Path() + "Kopie.jpg"), picture);
}

// The files of a run handed to the writer's thread: each whole under its name in the order given,
// the change calls of both threads told one at a time; after a file that could not be put in
// place, none of those handed after it is written, and the caller hears of it.
TEST(StagedFileWriter, FilesGoInPlaceInOrderAndNoneAfterOneThatFailed) {
  TempDir dir;
  std::vector<std::string> order;
  int changes = 0;
  test::SetFileJournal([&](const FileEvent& e) {
    if (e.kind == FileEvent::kRename)
      order.emplace_back(e.newPath.substr(e.newPath.rfind('/') + 1));
  });
  test::SetFileChangeHook([&] { ++changes; });
  std::vector<std::string> expected;
  {
    StagedFileWriter writer;
    for (int i = 1; i <= 200; ++i) {
      const std::string name = "seite_" + std::to_string(i) + ".html";
      std::string bytes(static_cast<size_t>(i * 97), static_cast<char>('a' + i % 26));
      ASSERT_TRUE(writer.Put(dir.Path() + name, bytes)) << i;
      EXPECT_TRUE(bytes.empty());
      expected.push_back(name);
      if (i % 50 == 0) {  // the caller's own changes meanwhile
        ASSERT_TRUE(WriteFileAtomic(dir.Path() + "index_" + std::to_string(i), "x"));
      }
    }
    ASSERT_TRUE(writer.Finish());
    const std::vector<std::string> written = writer.TakeWritten();
    ASSERT_EQ(written.size(), 200u);
    EXPECT_EQ(written.back(), DiskPath(dir.Path() + "seite_200.html"));
    EXPECT_TRUE(writer.TakeWritten().empty());
  }
  test::SetFileChangeHook({});
  test::SetFileJournal({});
  order.erase(std::remove_if(order.begin(), order.end(),
                             [](const std::string& n) { return n.starts_with("index_"); }),
              order.end());
  EXPECT_EQ(order, expected);
  EXPECT_GE(changes, 200 * 3);  // create, write and rename of every page, counted
  EXPECT_EQ(ReadAll(dir.Path() + "seite_7.html"), std::string(7 * 97, 'a' + 7));

  // The third file's name is taken by a folder: its rename fails.
  TempDir failing;
  ASSERT_TRUE(MakeDirs(failing.Path() + "c.html/besetzt"));
  StagedFileWriter writer;
  for (const char* name : {"a.html", "b.html", "c.html", "d.html", "e.html"}) {
    std::string bytes = std::string("Seite ") + name;
    (void)writer.Put(failing.Path() + name, bytes);  // refused once the failure is seen, or not yet
  }
  EXPECT_FALSE(writer.Finish());
  std::string more = "später";
  EXPECT_FALSE(writer.Put(failing.Path() + "f.html", more));
  const std::vector<std::string> written = writer.TakeWritten();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1], DiskPath(failing.Path() + "b.html"));
  EXPECT_EQ(ListFolder(failing.Path()), (std::vector<std::string>{"a.html", "b.html", "c.html"}));
}

// Files handed over and not waited for are still written before the writer goes.
TEST(StagedFileWriter, TheFilesHandedOverAreWrittenBeforeItEnds) {
  TempDir dir;
  {
    StagedFileWriter writer;
    for (int i = 0; i < 40; ++i) {
      std::string bytes = "Rezept " + std::to_string(i);
      ASSERT_TRUE(writer.Put(dir.Path() + std::to_string(i) + ".html", bytes));
    }
  }
  EXPECT_EQ(ListFolder(dir.Path()).size(), 40u);
  EXPECT_EQ(ReadAll(dir.Path() + "39.html"), "Rezept 39");
}

TEST(FileCalls, FoldersAndClaimsSayWhetherTheyWorked) {
  TempDir dir;
  EXPECT_TRUE(MakeFolder(dir.Path() + "Konten"));
  EXPECT_TRUE(DirExists(dir.Path() + "Konten"));
  EXPECT_FALSE(MakeFolder(dir.Path() + "Konten"));        // there already
  EXPECT_FALSE(MakeFolder(dir.Path() + "fehlt/Konten"));  // no parent
  WriteAll(dir.Path() + "Konten/Anna/Weight.dat", "x");
  EXPECT_FALSE(RemoveFolder(dir.Path() + "Konten"));  // not empty
  EXPECT_TRUE(DirExists(dir.Path() + "Konten"));

  const std::string picture = dir.Path() + "Pics/bild.jpg";
  WriteAll(picture, "a picture of someone else");
  EXPECT_FALSE(ClaimNewFile(picture));
  EXPECT_EQ(ReadAll(picture), "a picture of someone else");
  EXPECT_TRUE(ClaimNewFile(dir.Path() + "Pics/bild1.jpg"));
  EXPECT_EQ(ReadAll(dir.Path() + "Pics/bild1.jpg"), "");
}

// A new file is there whole or not at all, and never over an entry of its name: a file, a
// folder, a link whose target is missing (the link is not followed to make that target).
TEST(WriteNewFile, WholeOrNotAtAllAndNeverOverAnEntry) {
  TempDir dir;
  const std::string bytes = std::string("TAVOLIN__1.01_DAT\r\n") + '\0' +
                            "K\xFC"
                            "che";
  const std::string taken = dir.Path() + "Gem\xFCse.bok";
  WriteAll(taken, "records of another book");
  ASSERT_TRUE(MakeFolder(dir.Path() + "Ordner.bok"));
  ASSERT_EQ(::symlink((dir.Path() + "Ziel.bok").c_str(), (dir.Path() + "Link.bok").c_str()), 0);
  for (const char* name : {"Gem\xFCse.bok", "Ordner.bok", "Link.bok"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WriteNewFile(dir.Path() + name, bytes));
  }
  EXPECT_EQ(ReadAll(taken), "records of another book");
  EXPECT_TRUE(DirExists(dir.Path() + "Ordner.bok"));
  EXPECT_FALSE(EntryExists(dir.Path() + "Ziel.bok"));

  // Each sync refused in turn (the file's, the folder's): no file under the name, no
  // temporary file left.
  for (int failing = 0; failing < 2; ++failing) {
    SCOPED_TRACE("sync " + std::to_string(failing) + " refused");
    int seen = 0;
    test::SetSyncFault([&seen, failing](std::string_view) { return seen++ == failing; });
    EXPECT_FALSE(WriteNewFile(dir.Path() + "Neu.idx", bytes));
    test::SetSyncFault({});
    EXPECT_FALSE(EntryExists(dir.Path() + "Neu.idx"));
  }
  EXPECT_TRUE(WriteNewFile(dir.Path() + "Neu.idx", bytes));
  EXPECT_EQ(ReadAll(dir.Path() + "Neu.idx"), bytes);
  const std::vector<std::string> names = ListFolder(dir.Path());
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.find("$$$") != std::string::npos; }),
            0);
}

// Another process takes the name after WriteNewFile looked at it, while its bytes are synced:
// the rename never replaces that file, and no temporary file is left.
TEST(WriteNewFile, ANameTakenBetweenTheLookAndTheRenameIsNeverReplaced) {
  TempDir dir;
  const std::string target = dir.Path() + "Neu.bok";
  bool synced = false, taken = false;
  test::SetFileJournal([&](const FileEvent& e) { synced = synced || e.kind == FileEvent::kSync; });
  test::SetFileChangeHook([&] {
    // The next change after the sync of the bytes is the rename.
    if (synced && !taken) {
      WriteAll(target, "the other process's file");
      taken = true;
    }
  });
  EXPECT_FALSE(WriteNewFile(target, "TAVOLIN__1.01_DAT\r\n"));
  test::SetFileChangeHook({});
  test::SetFileJournal({});
  ASSERT_TRUE(taken);
  EXPECT_EQ(ReadAll(target), "the other process's file");
  EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"Neu.bok"});
}

// A group of new files: a description replaced (its name given first), a record file (second)
// and an index that may be left out (last), each sync refused in turn. Every file is there
// whole, as it was, or not at all; no name is given before the names of the steps before it
// last; nothing of a group that stops before its first name is left.
TEST(WriteNewFiles, EachFileWholeOrAsItWasAndTheStepsInOrder) {
  struct Case {
    int refused;  // the sync refused: the three files' own, then the folder after each step
    int syncs;    // the syncs asked for
    bool result;
    const char* description;         // what the description file holds after it
    bool described, records, index;  // the files made
  };
  const Case cases[] = {
      {-1, 6, true, "neu", true, true, true},    {0, 1, false, "alt", false, false, false},
      {1, 2, false, "alt", false, false, false}, {2, 5, true, "neu", true, true, false},
      {3, 4, false, "neu", false, false, false}, {4, 5, false, "neu", true, false, false},
      {5, 6, true, "neu", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sync " + std::to_string(c.refused) + " refused");
    TempDir dir;
    WriteAll(dir.Path() + "Neu.inf", "alt");
    std::vector<NewFile> files = {{dir.Path() + "Neu.inf", "neu", 0, true},
                                  {dir.Path() + "Neu.bok", std::string("DAT\r\n\0K", 7), 1},
                                  {dir.Path() + "Neu.idx", "IDX", 2, false, true}};
    int seen = 0;
    test::SetSyncFault([&seen, &c](std::string_view) { return seen++ == c.refused; });
    EXPECT_EQ(WriteNewFiles(files).Ok(), c.result);
    test::SetSyncFault({});
    EXPECT_EQ(seen, c.syncs);
    EXPECT_EQ(ReadAll(dir.Path() + "Neu.inf"), c.description);
    EXPECT_EQ(files[0].made, c.described);
    EXPECT_EQ(EntryExists(dir.Path() + "Neu.bok"), c.records);
    EXPECT_EQ(files[1].made, c.records);
    if (c.records) {
      EXPECT_EQ(ReadAll(dir.Path() + "Neu.bok"), std::string("DAT\r\n\0K", 7));
    }
    EXPECT_EQ(EntryExists(dir.Path() + "Neu.idx"), c.index);
    EXPECT_EQ(files[2].made, c.index);
    for (const std::string& name : ListFolder(dir.Path()))
      EXPECT_EQ(name.find("$$$"), std::string::npos) << name;
  }
}

// A name that is taken stops the group before anything is written, unless its file may be left
// out: the entry under it stays as it was.
TEST(WriteNewFiles, ATakenNameIsNeverWrittenOver) {
  TempDir dir;
  WriteAll(dir.Path() + "Alt.bok", "records of another book");
  WriteAll(dir.Path() + "Alt.idx", "an index of another book");
  std::vector<NewFile> files = {{dir.Path() + "Alt.inf", "neu", 0},
                                {dir.Path() + "Alt.bok", "DAT", 1}};
  EXPECT_FALSE(WriteNewFiles(files));
  EXPECT_FALSE(EntryExists(dir.Path() + "Alt.inf"));
  EXPECT_EQ(ReadAll(dir.Path() + "Alt.bok"), "records of another book");

  files = {{dir.Path() + "Alt.inf", "neu", 0}, {dir.Path() + "Alt.idx", "IDX", 1, false, true}};
  EXPECT_TRUE(WriteNewFiles(files));
  EXPECT_TRUE(files[0].made);
  EXPECT_FALSE(files[1].made);
  EXPECT_EQ(ReadAll(dir.Path() + "Alt.inf"), "neu");
  EXPECT_EQ(ReadAll(dir.Path() + "Alt.idx"), "an index of another book");
  for (const std::string& name : ListFolder(dir.Path()))
    EXPECT_EQ(name.find("$$$"), std::string::npos) << name;
}

}  // namespace
}  // namespace tav
