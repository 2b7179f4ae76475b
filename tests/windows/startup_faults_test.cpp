// Start-up with damaged, missing or unwritable files, offscreen with scripted message boxes: what
// the user is told, that the program ends where it cannot work, and that no file is destroyed
// without a copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/ui/main_window.h"
#include "app/ui/startup.h"
#include "platform/charset.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipedb/recipe_store.h"
#include "recipes/record_scan.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/recipe_editor_window.h"
#include "recipes/ui/recipe_list_window.h"
#include "services/file_failure.h"
#include "services/startup_texts.h"
#include "services/text_tools.h"
#include "support/file_failure_text.h"
#include "support/read_faults.h"
#include "support/test_env.h"
#include "support/test_seams.h"
#include "windows/user_actions.h"
#include "windows/window_test_support.h"

namespace tav {
namespace {

using test::Fixture;
using test::ReadAll;
using test::WriteAll;

// A program folder without "Data" and a data root with the shipped data files (as the install
// step leaves them), the current book "Musterbuch" (the fixture book) and German as the
// language.
class StartupFaults : public ::testing::Test {
 protected:
  explicit StartupFaults(const std::string& rootParent = std::string()) : env(rootParent) {}
  test::TestEnv env;
  test::TempDir program;
  std::string savedProgram = ProgramFolder();

  void SetUp() override {
    SetProgramFolder(program.Path());
    const std::filesystem::path shipped = std::string(TAVOLIN_SHIPPED_DATA) + "/Data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
      const std::string relative = std::filesystem::relative(entry.path(), shipped).string();
      if (entry.is_regular_file() && relative.find("Help") == std::string::npos)
        WriteAll(env.DataFolder() + relative, ReadAll(entry.path().string()));
    }
    // The page templates the text/HTML view (the first view shown) writes its pages from.
    for (const char* name : {"ViewTPL.html", "QViewTPL.html", "IndexTPL.html"})
      WriteAll(env.Root() + "HTML/" + name,
               ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/HTML/" + name));
    env.userSettings.Write(kRegParam, "AktLanguage", "DE");
    InstallBook("Musterbuch", "sound_book");
    env.userSettings.Write(kRegParam, "KBook", "Musterbuch");
  }
  void TearDown() override {
    DestroyAllWindows();
    SetProgramFolder(savedProgram);
  }
  // The fixture files of a book (`prefix` + extension), each replaceable by another fixture.
  void InstallBook(const std::string& name, const std::string& prefix,
                   const std::string& idx = std::string(), const std::string& bok = std::string(),
                   const std::string& inf = std::string()) {
    WriteAll(env.DataFolder() + name + ".bok",
             ReadAll(Fixture(bok.empty() ? prefix + ".bok" : bok)));
    WriteAll(env.DataFolder() + name + ".idx",
             ReadAll(Fixture(idx.empty() ? prefix + ".idx" : idx)));
    WriteAll(env.DataFolder() + name + ".inf",
             ReadAll(Fixture(inf.empty() ? prefix + ".inf" : inf)));
  }
  bool Start() {
    const bool started = StartProgram();
    QApplication::processEvents();
    return started;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : env.messages.shown) out.push_back(m.text);
    return out;
  }
  // A start that finds no data root, with the machine settings file `ini` as it reads now (then
  // `afterRead`): it ends with status 1 before any window; the one message it says.
  std::string StartWithoutDataRoot(const std::string& ini, const std::function<void()>& afterRead) {
    IniSettingsStore machine(ini, true);
    if (afterRead) afterRead();
    ctx().machineSettings = &machine;
    env.messages.shown.clear();
    env.exitCode = -1;
    EXPECT_FALSE(Start());
    ctx().machineSettings = &env.machineSettings;
    EXPECT_EQ(env.exitCode, 1);
    EXPECT_EQ(MainFrm, nullptr);
    EXPECT_EQ(env.messages.shown.size(), 1u);
    return env.messages.shown.empty() ? std::string() : env.messages.shown[0].text;
  }
};

TEST_F(StartupFaults, AMissingEmptyOrCutLanguageFileEndsTheProgramWithAMessageInBothLanguages) {
  const std::string file = env.DataFolder() + "DE/GUI.klf";
  const std::string whole = ReadAll(file);
  struct Case {
    const char* what;
    LanguageFileFault fault;
    std::function<void()> damage;
  } cases[] = {
      {"missing", LanguageFileFault::kMissing, [&] { ASSERT_TRUE(RemoveFile(file)); }},
      {"empty", LanguageFileFault::kEmpty, [&] { WriteAll(file, ""); }},
      {"cut short", LanguageFileFault::kDamaged,
       [&] { WriteAll(file, whole.substr(0, whole.size() / 3)); }},
      {"no language file", LanguageFileFault::kDamaged,
       [&] { WriteAll(file, ReadAll(Fixture("sound_book.bok"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    env.messages.shown.clear();
    env.exitCode = -1;
    EXPECT_FALSE(Start());
    ASSERT_EQ(env.messages.shown.size(), 1u);
    const std::string text = env.messages.shown[0].text;
    EXPECT_EQ(text, LanguageFileFaultText(c.fault, file));
    EXPECT_EQ(env.messages.shown[0].title, "Tavolin");
    EXPECT_NE(text.find(Utf8ToCp1252("Die Sprachdatei „" + file + "“")), std::string::npos);
    EXPECT_NE(text.find("The language file \"" + file + "\""), std::string::npos);
    EXPECT_EQ(text.find('{'), std::string::npos);
    EXPECT_EQ(env.exitCode, 1);
    EXPECT_EQ(MainFrm, nullptr);  // no window was made
  }
  // The English file is asked for when the language is English, and a sound one starts.
  WriteAll(file, whole);
  env.messages.shown.clear();
  EXPECT_TRUE(Start());
  EXPECT_TRUE(env.messages.shown.empty());
}

TEST_F(StartupFaults, WithoutADataRootTheProgramSaysWhereItLookedAndEnds) {
  const std::string workingData = std::filesystem::current_path().string() + "/Data";
  const bool hadWorkingData = EntryExists(workingData);
  test::TempDir config;
  struct Case {
    const char* what;
    std::string machineFile;  // "" : no file
    const char* says;
  } cases[] = {
      // What is wrong with the file is said with it (here: its NUL bytes).
      {"garbled", ReadAll(Fixture("machine_settings_garbled.ini")), "nennt keinen Datenordner"},
      // Never written empty: said as such, not as a file that names no folder.
      {"empty", "", "Die Datei ist leer"},
      // Saved by an editor as "Unicode": read as such, and what it holds names no folder.
      {"in UTF-16",
       test::AsUtf16("[" + std::string(kRegAppPaths) + "]\r\nPath=" + program.Path() + "\r\n"),
       "nicht im Zeichensatz des Programms gespeichert (UTF-16)"},
      {"missing", "", "Die Datei fehlt."},
      {"pointing nowhere", "[" + std::string(kRegAppPaths) + "]\nDataPath=/nowhere/at/all/\n",
       "„/nowhere/at/all/“ gibt es nicht"},
      {"relative", "[" + std::string(kRegAppPaths) + "]\nDataPath=tavolin-data/\n",
       "ist kein vollständiger Pfad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string ini = config.Path() + "machine.ini";
    (void)RemoveFile(ini);  // the case before may have left none
    if (!c.machineFile.empty() || std::string(c.what) == "empty") WriteAll(ini, c.machineFile);
    const std::string text = StartWithoutDataRoot(ini, {});
    EXPECT_NE(text.find(Utf8ToCp1252(c.says)), std::string::npos) << text;
    EXPECT_NE(text.find(ini), std::string::npos);                      // where it looked
    EXPECT_NE(text.find(program.Path() + "Data"), std::string::npos);  // and there
    EXPECT_NE(text.find("Tavolin cannot find its data folder"), std::string::npos);
    EXPECT_EQ(EntryExists(workingData), hadWorkingData);  // nothing made in the working folder
  }
}

// A machine settings file that is there but cannot be read (a folder in its place, a read
// error): the data folder may be sound, so the message names the file and the reason, not a
// missing data folder; the program ends before any window and the file stays as it is.
TEST_F(StartupFaults, AnUnreadableMachineSettingsFileIsSaidWithItsReason) {
  test::TempDir config;
  const std::string ini = config.Path() + "machine.ini";
  const std::string sound =
      "[" + std::string(kRegAppPaths) + "]\r\nDataPath=" + env.Root() + "\r\n";
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* reason;
  } cases[] = {
      {"a folder in its place", [&] { ASSERT_TRUE(MakeDirs(ini)); },
       "An ihrer Stelle steht ein Ordner."},
      {"a read error",
       [&] {
         WriteAll(ini, sound);
         test::SetReadFault([&](const std::string& p) { return p == NativePath(ini); });
       },
       "Beim Lesen meldete der Datentr\u00e4ger einen Fehler (Lesefehler)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    const std::string text = StartWithoutDataRoot(ini, [] { test::SetReadFault(nullptr); });
    EXPECT_NE(text.find(Utf8ToCp1252("Tavolin kann seine Einstellungsdatei \u201e" + ini +
                                     "\u201c nicht lesen")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(Utf8ToCp1252(c.reason)), std::string::npos) << text;
    EXPECT_EQ(text.find("cannot find its data folder"), std::string::npos) << text;
    if (DirExists(ini)) {
      EXPECT_TRUE(ListFolder(ini).empty());
      ASSERT_EQ(::rmdir(ini.c_str()), 0);
    } else {
      EXPECT_EQ(ReadAll(ini), sound);
    }
  }
}

TEST_F(StartupFaults, DamagedUserSettingsAreKeptSaidAndTheirBookOpened) {
  InstallBook("Omas Backbuch", "sound_book");
  test::TempDir config;
  const std::string file = config.Path() + "user.ini";
  const std::string damaged = ReadAll(Fixture("user_settings_zero_filled_block.ini"));
  WriteAll(file, damaged);
  IniSettingsStore user(file, false);
  ctx().userSettings = &user;
  ASSERT_TRUE(Start());
  ctx().userSettings = &env.userSettings;
  // Told once, and no word of a lost book: the book the file names is open.
  EXPECT_EQ(Texts(),
            std::vector<std::string>{FormatLangText(GetLangText(832), {file, file + ".damaged"})});
  EXPECT_EQ(ReadAll(file + ".damaged"), damaged);
  EXPECT_EQ(MainFrm->windowTitle().toStdString(),
            "Tavolin!   Omas Backbuch (Familienrezepte von Oma Hildegard)");
  EXPECT_EQ(ChooseRezDlg->Count(), 5);
  EXPECT_EQ(user.Read(kRegParam, "KBook"), "Omas Backbuch");
}

// An empty user settings file (never written empty: a machine lost while it was replaced) is
// damage: kept as "user.ini.damaged" and said with both names (832) before the run writes it
// anew; the data folder's files stay as they were.
TEST_F(StartupFaults, AnEmptyUserSettingsFileIsKeptAndSaid) {
  test::TempDir config;
  const std::string file = config.Path() + "user.ini";
  WriteAll(file, "");
  {
    // A run before, as a user who has used the program: what a first start makes is there.
    IniSettingsStore before(config.Path() + "first.ini", false);
    ctx().userSettings = &before;
    ASSERT_TRUE(Start());
    DestroyAllWindows();
  }
  (void)RemoveFile(config.Path() + "first.ini");
  const test::FolderBytes data = test::EveryFile(env.Root());
  env.messages.shown.clear();
  IniSettingsStore user(file, false);
  ctx().userSettings = &user;
  ASSERT_TRUE(Start());
  EXPECT_EQ(Texts(),
            std::vector<std::string>{FormatLangText(GetLangText(832), {file, file + ".damaged"})});
  DestroyAllWindows();
  ctx().userSettings = &env.userSettings;
  EXPECT_TRUE(EntryExists(file + ".damaged"));
  EXPECT_EQ(ReadAll(file + ".damaged"), "");
  EXPECT_TRUE(test::HoldsEveryFile(env.Root(), data, {"Tavolin.log"}));
}

// User settings that could not be read at all (a read error at their first read, a file of
// 100 MB) are said at the start; the run goes on with the defaults and leaves the file as it
// is, also when it ends; a recipe made meanwhile gets an identifier after every one the books
// carry, never one of a random start below them.
TEST_F(StartupFaults, UserSettingsNotReadAreSaidKeptAndGiveNoIdentifierTwice) {
  struct Case {
    const char* name;
    int failingRead;  // of user.ini's reads (the open is the first); 0: none
    long long size;   // sparse size; 0: as written
    std::function<std::string(const std::string& file)> said;
  };
  const Case cases[] = {
      {"a read error at the first read", 2, 0,
       [](const std::string& file) { return FormatLangText(GetLangText(1161), {file}); }},
      {"100 MB", 0, 100LL << 20,
       [](const std::string& file) {
         return FormatLangText(GetLangText(1162), {file, "100", "4"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyAllWindows();
    test::TempDir config;
    const std::string file = config.Path() + "user.ini";
    WriteAll(file, "[Software\\Brimo\\Tavolin\\Param]\nKBook=Musterbuch\nIDCounter=7\n\n");
    if (c.size > 0) {
      ASSERT_EQ(::truncate(file.c_str(), c.size), 0);
    }
    const std::string head = ReadAll(file).substr(0, 64);
    std::unique_ptr<IniSettingsStore> user;
    {
      test::NthReadFault fault(c.failingRead, [&](const std::string& p) { return p == file; });
      if (c.failingRead == 0) fault.Off();
      user = std::make_unique<IniSettingsStore>(file, false);
    }
    ctx().userSettings = user.get();
    env.messages.shown.clear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Texts(), std::vector<std::string>{c.said(file)});
    const long long highest = HighestIdCounterInBooks(env.DataFolder());
    ASSERT_GT(highest, 7);  // the books carry identifiers beyond the counter the file holds
    // A new recipe, as the user makes it.
    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "NeuesRezept"}));
    ASSERT_NE(NEditDlg, nullptr);
    // (Each case's own title: the books keep the recipes of the cases before.)
    const std::string title = "Linsensuppe " + std::to_string(&c - cases + 1);
    NEditDlg->TitelEdt->setText(QString::fromStdString(title));
    NEditDlg->TextRtf->setPlainText(QStringLiteral("Linsen kochen."));
    EditRezDlg->OKBtnClick();
    REZINDEX made;
    bool listed = false;
    for (int row = 0; row < ChooseRezDlg->Count() && !listed; ++row)
      listed = ChooseRezDlg->RowEntry(row, made) && made.Title() == title;
    ASSERT_TRUE(listed);
    REZBLOCK recipe;
    ASSERT_TRUE(ctx().dbList->ReadRezBlockByKey(made.bookId, made.number, recipe));
    EXPECT_EQ(recipe.title, title);
    EXPECT_EQ(static_cast<uint32_t>(recipe.recipeIdLow) & 0xFFFFF,
              static_cast<uint32_t>(highest + 1) & 0xFFFFF);
    // The program ends: the file is as it was, and no copy was made of it.
    DestroyAllWindows();
    ctx().userSettings = &env.userSettings;
    user.reset();
    EXPECT_EQ(FileSize(file), c.size > 0 ? c.size : static_cast<long long>(head.size()));
    EXPECT_EQ(ReadAll(file).substr(0, 64), head);
    EXPECT_FALSE(EntryExists(file + ".damaged"));
  }
}

TEST_F(StartupFaults, ADamagedIndexIsSaidAndRebuiltOnRequestKeepingACopy) {
  for (const char* fixture : {"index_cut_inside_an_entry.idx", "index_with_garbage_entries.idx",
                              "index_counter_past_the_end.idx", "index_header_broken.idx"}) {
    SCOPED_TRACE(fixture);
    DestroyAllWindows();
    InstallBook("Musterbuch", "sound_book", fixture);
    env.messages.shown.clear();
    env.messages.answers = {IDYES};
    ASSERT_TRUE(Start());
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].text,
              GetLangText(36) + "\n\n" + FormatLangText(GetLangText(830), {"Musterbuch"}));
    EXPECT_EQ(env.messages.shown[0].title, GetLangText(17));
    EXPECT_EQ(ReadAll(env.DataFolder() + "Musterbuch.idx.damaged"), ReadAll(Fixture(fixture)));
    EXPECT_EQ(ChooseRezDlg->Count(), 5);
    ASSERT_TRUE(RemoveFile(env.DataFolder() + "Musterbuch.idx.damaged"));
  }
}

// An index of a gigabyte (sparse) beside a book of a few kilobytes: the start does not read it
// (it took tens of seconds and gigabytes), says so once however many readers meet it, and
// offers the rebuild; after No the index stays as it was.
TEST_F(StartupFaults, AnIndexFarTooLargeForItsBookIsNotReadAtTheStart) {
  InstallBook("Musterbuch", "sound_book");
  const std::string idx = env.DataFolder() + "Musterbuch.idx";
  ASSERT_EQ(::truncate(idx.c_str(), 1LL << 30), 0);
  env.messages.answers = {IDOK, IDNO};
  ASSERT_TRUE(Start());
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                FormatLangText(GetLangText(1079), {idx, "1024", "4"}),
                GetLangText(36) + "\n\n" + FormatLangText(GetLangText(830), {"Musterbuch"})}));
  EXPECT_EQ(ChooseRezDlg->Count(), 0);
  EXPECT_EQ(FileSize(idx), 1LL << 30);
  EXPECT_FALSE(EntryExists(idx + ".damaged"));
}

TEST_F(StartupFaults, ADamagedRecordFileIsSaidOnceWhenItsRecipesAreShown) {
  InstallBook("Musterbuch", "sound_book", "", "records_overwritten_in_a_record.bok");
  const std::string bok = ReadAll(env.DataFolder() + "Musterbuch.bok");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(env.messages.shown.empty());
  ASSERT_EQ(ChooseRezDlg->Count(), 5);
  for (int pass = 0; pass < 2; ++pass)
    for (int row = 0; row < ChooseRezDlg->Count(); ++row) {
      ChooseRezDlg->SelectOnly(row);
      ChooseRezDlg->ShowSelectedRecipe(true);
    }
  EXPECT_EQ(Texts(), std::vector<std::string>{FormatLangText(GetLangText(831), {"Musterbuch"})});
  EXPECT_EQ(ReadAll(env.DataFolder() + "Musterbuch.bok"), bok);
}

TEST_F(StartupFaults, ADamagedDescriptionFileIsKeptBeforeItIsWrittenAnew) {
  for (const char* fixture : {"description_empty.inf", "description_book_id_garbled.inf"}) {
    SCOPED_TRACE(fixture);
    DestroyAllWindows();
    InstallBook("Musterbuch", "sound_book", "", "", fixture);
    (void)RemoveFile(env.DataFolder() + "Musterbuch.inf.damaged");  // the first fixture has none
    env.messages.shown.clear();
    ASSERT_TRUE(Start());
    // The book's id is lost with the file: the new one is said, with the copy.
    EXPECT_EQ(Texts(),
              std::vector<std::string>{FormatLangText(
                  GetLangText(1262), {"Musterbuch", env.DataFolder() + "Musterbuch.inf.damaged"})});
    EXPECT_EQ(ReadAll(env.DataFolder() + "Musterbuch.inf.damaged"), ReadAll(Fixture(fixture)));
    EXPECT_EQ(ChooseRezDlg->Count(), 5);
  }
}

TEST_F(StartupFaults, ABookCopiedFromWindowsWithUpperCaseExtensionsOpens) {
  for (const char* ext : {".bok", ".idx", ".inf"})
    ASSERT_TRUE(RemoveFile(env.DataFolder() + "Musterbuch" + ext));
  WriteAll(env.DataFolder() + "Musterbuch.BOK", ReadAll(Fixture("sound_book.bok")));
  WriteAll(env.DataFolder() + "Musterbuch.IDX", ReadAll(Fixture("sound_book.idx")));
  WriteAll(env.DataFolder() + "Musterbuch.INF", ReadAll(Fixture("sound_book.inf")));
  ASSERT_TRUE(Start());
  EXPECT_TRUE(env.messages.shown.empty());
  EXPECT_EQ(ChooseRezDlg->Count(), 5);
  EXPECT_EQ(MainFrm->windowTitle().toStdString(),
            "Tavolin!   Musterbuch (Familienrezepte von Oma Hildegard)");
  for (const char* ext : {".bok", ".idx", ".inf"})
    EXPECT_FALSE(EntryExists(env.DataFolder() + "Musterbuch" + ext)) << ext;
}

// The data root on a tmpfs that is made read-only once it is filled.
class ReadOnlyStartup : public StartupFaults {
 protected:
  static test::TmpfsMount& Disk() {
    static test::TmpfsMount disk(16 << 20);
    return disk;
  }
  ReadOnlyStartup() : StartupFaults(Disk().Mounted() ? Disk().Path() : std::string()) {}
};

TEST_F(ReadOnlyStartup, FoldersThatCannotBeWrittenAreSaidOnceAtStart) {
  if (!Disk().Mounted()) GTEST_SKIP() << Disk().SkipReason();
  test::TmpfsMount configDisk(1 << 20);
  ASSERT_TRUE(configDisk.Mounted());
  ASSERT_TRUE(Disk().MakeReadOnly());
  ASSERT_TRUE(configDisk.MakeReadOnly());
  IniSettingsStore user(configDisk.Path() + "user.ini", false);
  ctx().userSettings = &user;
  ASSERT_TRUE(Start());
  ctx().userSettings = &env.userSettings;
  ASSERT_EQ(env.messages.shown.size(), 1u);
  // Each folder with the system's reason: both disks are read-only.
  EXPECT_EQ(env.messages.shown[0].text,
            WithFileFailure(FormatLangText(GetLangText(834), {env.DataFolder()}),
                            FileResult::Failure(env.DataFolder(), EROFS)) +
                "\n\n" +
                WithFileFailure(FormatLangText(GetLangText(835), {configDisk.Path()}),
                                FileResult::Failure(configDisk.Path(), EROFS)));
  EXPECT_EQ(env.messages.shown[0].title, GetLangText(17));
  EXPECT_EQ(ChooseRezDlg->Count(), 5);  // the book is read all the same
}

// A damaged user settings file on a full disk: no copy can be kept, so it is not written, and
// the box says which copy failed and why (the user can make room and start again).
TEST_F(StartupFaults, ADamagedUserSettingsFileTheDiskHasNoRoomToCopyIsSaidWithTheReason) {
  InstallBook("Omas Backbuch", "sound_book");
  const std::string germanFile = ReadAll(Fixture("user_settings_zero_filled_block.ini"));
  const size_t language = germanFile.find("AktLanguage=DE");
  ASSERT_NE(language, std::string::npos);
  for (const char* code : {"DE", "EN"}) {
    SCOPED_TRACE(code);
    test::TmpfsMount configDisk(1 << 20);
    if (!configDisk.Mounted()) GTEST_SKIP() << configDisk.SkipReason();
    const std::string file = configDisk.Path() + "user.ini";
    std::string damaged = germanFile;
    damaged.replace(language, 14, std::string("AktLanguage=") + code);
    WriteAll(file, damaged);
    ASSERT_TRUE(configDisk.Fill());
    env.messages.shown.clear();
    IniSettingsStore user(file, false);
    ctx().userSettings = &user;
    ASSERT_TRUE(Start());
    ctx().userSettings = &env.userSettings;
    EXPECT_EQ(Texts(),
              std::vector<std::string>{test::WithFailure(FormatLangText(GetLangText(833), {file}),
                                                         file + ".damaged", test::kDiskFull)});
    EXPECT_EQ(GetLangText(1220),
              std::string(code) == "DE" ? "Der Datentr\xe4ger ist voll." : "The disk is full.");
    EXPECT_EQ(ReadAll(file), damaged);
    EXPECT_FALSE(EntryExists(file + ".damaged"));
    EXPECT_EQ(ChooseRezDlg->Count(), 5);
    DestroyAllWindows();
  }
}

}  // namespace
}  // namespace tav
