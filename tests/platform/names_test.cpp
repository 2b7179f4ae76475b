// The one rule for names that become file or folder names or fields of a separated line.
#include "platform/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/test_env.h"

namespace tav {
namespace {

NameUse Field(std::string_view separators) {
  NameUse use;
  use.separators = separators;
  return use;
}

// Every control character a paste or a file can bring, and the Windows-1252 gaps that become
// control characters on a disk of UTF-8 names, is refused wherever a name goes.
TEST(NameRule, ControlCharactersAreRefusedEverywhere) {
  std::vector<char> controls;
  for (int c = 0; c < 0x20; ++c) controls.push_back(static_cast<char>(c));
  for (int c : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D}) controls.push_back(static_cast<char>(c));
  for (const NameUse& use : {Field(""), Field("#"), EntryNameUse(), EntryNameUse(":")}) {
    for (const char c : controls) {
      const std::string name = std::string("Tab") + c + "Name";
      const NameVerdict v = CheckName(name, use);
      EXPECT_EQ(v.fault, NameFault::kControl) << static_cast<int>(static_cast<unsigned char>(c));
      EXPECT_EQ(v.character, c);
    }
    // Letters of Windows-1252 beyond ASCII are names' own.
    EXPECT_TRUE(CheckName("Gem\xFCse \x80 \x84\x93 \xDF \x9F", use).Fits());
  }
}

TEST(NameRule, SeparatorsPathsAndDots) {
  struct Case {
    std::string name;
    NameUse use;
    NameFault fault;
    char character;
  };
  NameUse firstBar = Field("");
  firstBar.notFirst = "|";
  NameUse empty = Field("#");
  empty.mayBeEmpty = true;
  const Case cases[] = {
      {"Obst#Gem\xFCse", Field("#"), NameFault::kSeparator, '#'},
      {"Obst#Gem\xFCse", Field("|"), NameFault::kNone, 0},
      {"ca.~5", Field("#~"), NameFault::kSeparator, '~'},
      {"a/b", Field("#"), NameFault::kNone, 0},  // a field may hold a slash
      {"a/b", EntryNameUse(), NameFault::kSeparator, '/'},
      {"a\\b", EntryNameUse(), NameFault::kSeparator, '\\'},
      {"../x", EntryNameUse(), NameFault::kSeparator, '/'},
      {"C:x", EntryNameUse(":"), NameFault::kSeparator, ':'},
      {".", EntryNameUse(), NameFault::kDots, 0},
      {"..", EntryNameUse(), NameFault::kDots, 0},
      {"...", EntryNameUse(), NameFault::kNone, 0},
      {".profil", EntryNameUse(), NameFault::kNone, 0},
      {"..", Field(""), NameFault::kNone, 0},  // no file name: dots are text
      {"|Salz", firstBar, NameFault::kSeparator, '|'},
      {"Salz|Pfeffer", firstBar, NameFault::kNone, 0},
      {"", Field("#"), NameFault::kEmpty, 0},
      {"", empty, NameFault::kNone, 0},
  };
  for (const Case& c : cases) {
    const NameVerdict v = CheckName(c.name, c.use);
    EXPECT_EQ(v.fault, c.fault) << c.name;
    EXPECT_EQ(v.character, c.character) << c.name;
  }
}

// A file name fits the folder's file system with the longest suffix the program adds, counted
// in bytes of its UTF-8 form; a folder still to be made counts by the folder above it.
TEST(NameRule, LengthCountsUtf8BytesAndTheSuffix) {
  test::TempDir dir;
  const size_t most = LongestNameIn(dir.Path());
  ASSERT_GE(most, 40u);
  NameUse use = EntryNameUse();
  use.folder = dir.Path() + "Konten";  // not there yet
  use.suffixBytes = 10;
  EXPECT_EQ(LongestNameIn(use.folder), most);
  EXPECT_EQ(LongestNameIn(dir.Path() + "a/b/c/"), most);
  const size_t room = most - 10;
  EXPECT_TRUE(CheckName(std::string(room, 'x'), use).Fits());
  const NameVerdict over = CheckName(std::string(room + 1, 'x'), use);
  EXPECT_EQ(over.fault, NameFault::kTooLong);
  EXPECT_EQ(over.longest, room);
  // An umlaut is two bytes on the disk.
  EXPECT_TRUE(CheckName(std::string(room / 2, '\xFC'), use).Fits());
  EXPECT_EQ(CheckName(std::string(room / 2 + 1, '\xFC'), use).fault, NameFault::kTooLong);
  // Without a folder the length is not measured.
  EXPECT_TRUE(CheckName(std::string(4 * most, 'x'), EntryNameUse()).Fits());
}

// A store's check before it writes refuses only what would break its lines or fields: a name
// its file held already reads back as it was and passes.
TEST(NameRule, TheStoredCheckRefusesOnlyWhatBreaksTheFile) {
  NameUse stored = Field("#");
  stored.stored = true;
  for (const char* kept : {"Tab\tName", "Esc\x1B", "\x7F", "..", "x"}) {
    EXPECT_TRUE(CheckName(kept, stored).Fits()) << kept;
  }
  EXPECT_EQ(CheckName(std::string("a\0b", 3), stored).fault, NameFault::kControl);
  EXPECT_EQ(CheckName("a\rb", stored).fault, NameFault::kControl);
  EXPECT_EQ(CheckName("a\nb", stored).fault, NameFault::kControl);
  EXPECT_EQ(CheckName("a#b", stored).fault, NameFault::kSeparator);
  EXPECT_EQ(CheckName("", stored).fault, NameFault::kEmpty);
  NameUse file = EntryNameUse();
  file.stored = true;
  file.folder = "/";
  file.suffixBytes = 10000;  // not measured
  EXPECT_TRUE(CheckName("Tab\tName", file).Fits());
  EXPECT_EQ(CheckName("a/b", file).fault, NameFault::kSeparator);
}

}  // namespace
}  // namespace tav
