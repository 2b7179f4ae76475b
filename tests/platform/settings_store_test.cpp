#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "support/read_faults.h"
#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

TEST(SettingsStore, NamesAndKeysIgnoreCase) {
  MemorySettingsStore s;
  ASSERT_TRUE(s.WriteString(kRegParam, "ImportPath", "C:\\x\\"));
  std::string v;
  EXPECT_TRUE(s.ReadString("software\\brimo\\TAVOLIN\\param", "IMPORTPATH", v));
  EXPECT_EQ(v, "C:\\x\\");
  EXPECT_TRUE(s.KeyExists("Software\\Brimo"));
  EXPECT_FALSE(s.ReadString(kRegParam, "missing", v));
  EXPECT_EQ(s.Read(kRegParam, "missing", "def"), "def");
}

TEST(SettingsStore, DeletingAKeyTakesItsSubkeys) {
  MemorySettingsStore s;
  ASSERT_TRUE(s.WriteString("Software\\Brimo\\Tavolin\\Export", "a", "1"));
  ASSERT_TRUE(s.WriteString("Software\\Brimo\\Tavolin\\Export\\Sub", "b", "2"));
  ASSERT_TRUE(s.WriteString("Software\\Brimo\\Tavolin\\ExportOther", "c", "3"));
  EXPECT_EQ(s.SubKeys("Software\\Brimo\\Tavolin"),
            (std::vector<std::string>{"Export", "ExportOther"}));
  EXPECT_TRUE(s.DeleteKey("Software\\Brimo\\Tavolin\\Export"));
  EXPECT_FALSE(s.KeyExists("Software\\Brimo\\Tavolin\\Export\\Sub"));
  EXPECT_TRUE(s.KeyExists("Software\\Brimo\\Tavolin\\ExportOther"));
  EXPECT_TRUE(s.DeleteValue("Software\\Brimo\\Tavolin\\ExportOther", "C"));
  EXPECT_TRUE(s.ValueNames("Software\\Brimo\\Tavolin\\ExportOther").empty());
}

TEST(IniSettingsStore, ValuesSurviveAReopenWithAwkwardCharacters) {
  TempDir dir;
  const std::string file = dir.Path() + "user.ini";
  {
    IniSettingsStore s(file, false);
    ASSERT_TRUE(s.WriteString(kRegParam, "AName", "M\xFCller = \\ ok\r\nsecond line"));
    ASSERT_TRUE(s.WriteString(kRegParam, "Odd=Name", "x"));
    ASSERT_TRUE(s.WriteString("Software\\Brimo\\Tavolin\\Assist", "StartTip", "3"));
    // Names that begin like a key header or a comment line were once lost.
    for (const char* name : {"[Head]", ";semi", "#hash"})
      ASSERT_TRUE(s.WriteString(kRegParam, name, name));
  }
  IniSettingsStore s(file, false);
  for (const char* name : {"[Head]", ";semi", "#hash"}) EXPECT_EQ(s.Read(kRegParam, name), name);
  EXPECT_EQ(s.Read(kRegParam, "aname"), "M\xFCller = \\ ok\r\nsecond line");
  EXPECT_EQ(s.Read(kRegParam, "odd=name"), "x");
  EXPECT_EQ(s.Read("Software\\Brimo\\Tavolin\\Assist", "StartTip"), "3");
  // The file itself is UTF-8.
  EXPECT_NE(test::ReadAll(file).find("M\xC3\xBCller"), std::string::npos);
}

TEST(IniSettingsStore, AnInterruptedWriteKeepsTheWholeOldFile) {
  TempDir dir;
  const std::string file = dir.Path() + "user.ini";
  IniSettingsStore s(file, false);
  ASSERT_TRUE(s.WriteString(kRegParam, "KBook", "Meine Rezepte"));
  const std::string before = test::ReadAll(file);
  test::SetAtomicWriteFault(5);
  EXPECT_FALSE(s.WriteString(kRegParam, "AName", "Someone"));
  EXPECT_EQ(test::ReadAll(file), before);
  IniSettingsStore again(file, false);
  EXPECT_EQ(again.Read(kRegParam, "KBook"), "Meine Rezepte");
}

TEST(IniSettingsStore, HeldChangesGoToTheFileWhenTheLastHoldEnds) {
  TempDir dir;
  const std::string file = dir.Path() + "user.ini";
  IniSettingsStore s(file, false);
  ASSERT_TRUE(s.WriteString(kRegParam, "KBook", "Meine Rezepte"));
  const std::string before = test::ReadAll(file);
  {
    const HeldSettingsChanges outer(&s);
    {
      const HeldSettingsChanges inner(&s);
      EXPECT_TRUE(s.WriteString(kRegParam, "AutoDelName0", "Ziel"));
      EXPECT_TRUE(s.DeleteValue(kRegParam, "KBook"));
    }
    EXPECT_EQ(test::ReadAll(file), before);  // the outer hold still holds them
    EXPECT_EQ(s.Read(kRegParam, "AutoDelName0"), "Ziel");
  }
  IniSettingsStore again(file, false);
  EXPECT_EQ(again.Read(kRegParam, "AutoDelName0"), "Ziel");
  EXPECT_EQ(again.Read(kRegParam, "KBook", "gone"), "gone");
}

// Many values held are one write of the file; a write that fails is the release's answer and
// is said once, as the write of one value is.
TEST(IniSettingsStore, HeldValuesAreOneWriteAndItsFailureIsSaidOnce) {
  TempDir dir;
  const std::string file = dir.Path() + "user.ini";
  IniSettingsStore s(file, false);
  std::vector<std::string> said;
  s.SetOnWriteFailure([&](const FileResult& f) { said.push_back(f.Path()); });
  ASSERT_TRUE(s.WriteString(kRegParam, "KBook", "Meine Rezepte"));
  const std::string before = test::ReadAll(file);
  const int saves = s.SaveCount();
  HeldSettingsChanges hold(&s);
  for (const char* name : {"AName", "AEMail", "PersAnz"})
    EXPECT_TRUE(s.WriteString(kRegParam, name, "M\xFCller"));
  test::SetAtomicWriteFault(5);
  EXPECT_FALSE(hold.Release());
  EXPECT_TRUE(hold.Release());  // released once only
  EXPECT_EQ(s.SaveCount(), saves + 1);
  EXPECT_EQ(said, std::vector<std::string>{file});
  EXPECT_EQ(test::ReadAll(file), before);
  {
    const HeldSettingsChanges again(&s);
    EXPECT_TRUE(s.WriteString(kRegParam, "PersAnz", "6"));
  }
  EXPECT_EQ(s.SaveCount(), saves + 2);
  EXPECT_EQ(IniSettingsStore(file, true).Read(kRegParam, "AEMail"), "M\xFCller");
  EXPECT_EQ(said.size(), 1u);
}

TEST(IniSettingsStore, AFileThatCannotBeReadIsNeverReplaced) {
  TempDir dir;
  // A settings file linked to a drive that is not there: the settings are not lost by the
  // next change, which stays in memory.
  const std::string file = dir.Path() + "user.ini";
  ASSERT_EQ(symlink((dir.Path() + "unmounted/user.ini").c_str(), file.c_str()), 0);
  IniSettingsStore s(file, false);
  EXPECT_FALSE(s.WriteString(kRegParam, "KBook", "Meine Rezepte"));
  EXPECT_EQ(s.Read(kRegParam, "KBook"), "Meine Rezepte");
  char target[512] = {};
  ASSERT_GT(readlink(file.c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), dir.Path() + "unmounted/user.ini");
}

// A settings file far larger than any (a garbled or hostile one) is not read, which would
// cost minutes and gigabytes, and like one that cannot be read it is never written over. The
// same holds for one behind a link that leads round in a circle.
TEST(IniSettingsStore, AHugeOrUnreachableFileIsNotReadAndNeverReplaced) {
  TempDir dir;
  const std::string huge = dir.Path() + "user.ini";
  WriteAll(huge, "[Software\\Brimo\\Tavolin\\Param]\nKBook=Omas Backbuch\n");
  ASSERT_EQ(truncate(huge.c_str(), 5LL << 20), 0);
  IniSettingsStore s(huge, false);
  EXPECT_TRUE(s.State().unreadable);
  EXPECT_FALSE(s.WriteString(kRegParam, "KBook", "Meine Rezepte"));
  EXPECT_EQ(FileSize(huge), 5LL << 20);
  EXPECT_EQ(ReadAll(huge).substr(0, 9), "[Software");

  ASSERT_EQ(symlink("Kreis", (dir.Path() + "Kreis").c_str()), 0);
  IniSettingsStore loop(dir.Path() + "Kreis/user.ini", false);
  EXPECT_TRUE(loop.State().unreadable);
  EXPECT_FALSE(loop.State().missing);
  EXPECT_FALSE(loop.WriteString(kRegParam, "KBook", "Meine Rezepte"));
}

TEST(IniSettingsStore, TheMachineScopeIsReadOnly) {
  TempDir dir;
  const std::string file = dir.Path() + "machine.ini";
  test::WriteAll(file, "[" + std::string(kRegAppPaths) + "]\nDataPath=/srv/tavolin/\n");
  IniSettingsStore s(file, true);
  EXPECT_EQ(s.Read(kRegAppPaths, "datapath"), "/srv/tavolin/");
  EXPECT_FALSE(s.WriteString(kRegAppPaths, "DataPath", "/elsewhere/"));
  EXPECT_EQ(s.Read(kRegAppPaths, "DataPath"), "/srv/tavolin/");
}

// Damaged user settings: the sound lines count, the damaged file is kept beside the new one,
// and the rewritten file reads back whole.
TEST(IniSettingsStore, ADamagedFileIsKeptAndWrittenAnew) {
  struct Case {
    const char* fixture;
    const char* lostName;  // a value of a damaged line, gone
  } cases[] = {{"user_settings_cut_inside_a_line.ini", "WinY"},
               {"user_settings_zero_filled_block.ini", "StartTip"},
               {"user_settings_garbled_lines.ini", "Tip12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TempDir dir;
    const std::string file = dir.Path() + "user.ini";
    const std::string damaged = test::ReadAll(test::Fixture(c.fixture));
    test::WriteAll(file, damaged);
    IniSettingsStore s(file, false);
    EXPECT_TRUE(s.State().damaged);
    EXPECT_EQ(s.State().damagedCopy, file + ".damaged");
    EXPECT_EQ(test::ReadAll(file + ".damaged"), damaged);
    // What the sound lines hold is there, the current book among it.
    EXPECT_EQ(s.Read(kRegParam, "KBook"), "Omas Backbuch");
    EXPECT_EQ(s.Read(kRegParam, "AName"), "Hildegard M\xFCller");
    EXPECT_EQ(s.Read(kRegParam, "IDCounter"), "1187");
    const std::string lostKey =
        std::string(c.lostName) == "WinY" ? kRegParam : "Software\\Brimo\\Tavolin\\Assist";
    EXPECT_EQ(s.Read(lostKey, c.lostName, "-"), "-");
    // The file is whole again, and a second damage keeps its own copy.
    IniSettingsStore again(file, false);
    EXPECT_FALSE(again.State().damaged);
    EXPECT_EQ(again.Read(kRegParam, "KBook"), "Omas Backbuch");
    test::WriteAll(file, damaged);
    IniSettingsStore third(file, false);
    EXPECT_EQ(third.State().damagedCopy, file + ".damaged-2");
    EXPECT_EQ(test::ReadAll(file + ".damaged"), damaged);
  }
}

// A settings file an editor saved with a byte-order mark, or in UTF-16: another encoding, read
// as such. The UTF-8 mark never joins the first header (its section, the identifier counter
// among it, would be lost); the file is kept as damaged and written anew in its own encoding.
TEST(IniSettingsStore, AByteOrderMarkIsAnotherEncoding) {
  TempDir sound;
  {
    IniSettingsStore s(sound.Path() + "user.ini", false);
    ASSERT_TRUE(s.WriteString(kRegParam, "IDCounter", "1187"));
    ASSERT_TRUE(s.WriteString(kRegParam, "KBook", "Omas Backbuch"));
    ASSERT_TRUE(s.WriteString(std::string(kRegParam) + "\\Fenster", "WinY", "120"));
  }
  const std::string text = ReadAll(sound.Path() + "user.ini");
  std::string wide = "\xFF\xFE";
  for (char c : text) wide += std::string{c, '\0'};
  struct Case {
    const char* name;
    std::string bytes;
    bool valuesKept;
  } cases[] = {{"UTF-8 with its mark", "\xEF\xBB\xBF" + text, true},
               {"UTF-16 with its mark", wide, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.Path() + "user.ini";
    WriteAll(file, c.bytes);
    IniSettingsStore s(file, false);
    EXPECT_TRUE(s.State().damaged);
    EXPECT_EQ(s.State().damagedCopy, file + ".damaged");
    EXPECT_EQ(ReadAll(file + ".damaged"), c.bytes);
    EXPECT_EQ(s.Read(kRegParam, "IDCounter", "-"), c.valuesKept ? "1187" : "-");
    EXPECT_EQ(s.Read(kRegParam, "KBook", "-"), c.valuesKept ? "Omas Backbuch" : "-");
    const std::string written = ReadAll(file);
    EXPECT_NE(written.compare(0, 3, "\xEF\xBB\xBF"), 0);
    EXPECT_EQ(written.find('\0'), std::string::npos);
    if (c.valuesKept) {
      EXPECT_EQ(written, text);
    }
  }
}

// A read error at the open or at any later read of the file is no empty settings file: the
// store holds nothing of it and never writes it over.
TEST(IniSettingsStore, AReadErrorAtAnyReadIsNeverAnEmptyFile) {
  TempDir dir;
  const std::string file = dir.Path() + "user.ini";
  {
    IniSettingsStore s(file, false);
    ASSERT_TRUE(s.WriteString(kRegParam, "IDCounter", "1187"));
  }
  // Large enough to take more than one block read.
  std::string big = ReadAll(file);
  for (int i = 0; i < 4000; ++i) big += "Tip" + std::to_string(i) + "=gelesen\r\n";
  WriteAll(file, big);
  for (int n = 1;; ++n) {
    SCOPED_TRACE("read " + std::to_string(n));
    test::NthReadFault fault(n, [&](const std::string& p) { return p == NativePath(file); });
    IniSettingsStore s(file, false);
    fault.Off();
    if (!fault.Hit()) break;
    EXPECT_TRUE(s.State().unreadable);
    EXPECT_FALSE(s.State().missing);
    EXPECT_FALSE(s.WriteString(kRegParam, "IDCounter", "1"));
    EXPECT_EQ(ReadAll(file), big);
    EXPECT_FALSE(EntryExists(file + ".damaged"));
  }
}

TEST(IniSettingsStore, ANulInAValueIsNoDamage) {
  TempDir dir;
  const std::string file = dir.Path() + "user.ini";
  const std::string value("vor\0nach", 8);
  {
    IniSettingsStore s(file, false);
    ASSERT_TRUE(s.WriteString(kRegParam, "Mit Null", value));
  }
  EXPECT_EQ(test::ReadAll(file).find('\0'), std::string::npos);
  IniSettingsStore s(file, false);
  EXPECT_FALSE(s.State().damaged);
  EXPECT_EQ(s.Read(kRegParam, "Mit Null"), value);
}

TEST(IniSettingsStore, ADamagedFileWithoutACopyIsNeverReplaced) {
  TempDir dir;
  const std::string file = dir.Path() + "user.ini";
  const std::string damaged = test::ReadAll(test::Fixture("user_settings_cut_inside_a_line.ini"));
  test::WriteAll(file, damaged);
  // Every name a copy could take is taken: no copy can be made.
  ASSERT_TRUE(MakeDirs(file + ".damaged"));
  for (int n = 2; n < 100; ++n) ASSERT_TRUE(MakeDirs(file + ".damaged-" + std::to_string(n)));
  IniSettingsStore s(file, false);
  EXPECT_TRUE(s.State().damaged);
  EXPECT_EQ(s.State().damagedCopy, "");
  EXPECT_EQ(s.Read(kRegParam, "KBook"), "Omas Backbuch");
  EXPECT_FALSE(s.WriteString(kRegParam, "KBook", "Anderes Buch"));
  EXPECT_EQ(test::ReadAll(file), damaged);
  // A read-only store never writes or copies.
  test::WriteAll(dir.Path() + "machine.ini", damaged);
  IniSettingsStore machine(dir.Path() + "machine.ini", true);
  EXPECT_TRUE(machine.State().damaged);
  EXPECT_FALSE(FileExists(dir.Path() + "machine.ini.damaged"));
}

TEST(IniSettingsStore, ConfigFolderComesFromTheEnvironment) {
  // The test program's own folders come back afterwards, so no later test reaches the user's.
  const std::string ownConfig = std::getenv("TAVOLIN_CONFIG_DIR");
  const std::string ownXdg = std::getenv("XDG_CONFIG_HOME");
  setenv("TAVOLIN_CONFIG_DIR", "/tmp/some-config", 1);
  EXPECT_EQ(SettingsFolder(), "/tmp/some-config/");
  unsetenv("TAVOLIN_CONFIG_DIR");
  setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(SettingsFolder(), "/tmp/xdg/Tavolin/");
  setenv("XDG_CONFIG_HOME", ownXdg.c_str(), 1);
  setenv("TAVOLIN_CONFIG_DIR", ownConfig.c_str(), 1);
}

}  // namespace
}  // namespace tav
