// The whole start-up offscreen: every window created in its order, the main window's first
// start, its placement, command line, food-database installation and close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <functional>

#include "app/creation_order.h"
#include "app/ui/main_window.h"
#include "app/ui/options_dialog.h"
#include "app/ui/startup.h"
#include "app/ui/tips_dialog.h"
#include "diary/ui/diary_overview_dialog.h"
#include "exchange/ui/html_view_window.h"
#include "exchange/ui/print_preview_window.h"
#include "kitchen/ui/freezer_dialog.h"
#include "kitchen/ui/lexicon_dialog.h"
#include "kitchen/ui/menu_planner_window.h"
#include "kitchen/ui/season_dialog.h"
#include "kitchen/ui/season_input_dialog.h"
#include "maintenance/ui/takeover_dialog.h"
#include "nutrients/ui/food_browser_dialog.h"
#include "platform/file_ops.h"
#include "platform/folder_marks.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/empty_view_window.h"
#include "recipes/ui/recipe_editor_window.h"
#include "recipes/ui/standard_view_window.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "services/tools_module.h"
#include "services/ui/progress_dialog.h"
#include "services/web_addresses.h"
#include "support/test_env.h"
#include "support/test_seams.h"
#include "windows/user_input.h"
#include "windows/window_test_support.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// Counts how often a window was shown.
class ShowCounter : public QObject {
 public:
  // Number of Show events seen on the watched object. It starts at zero, so a test can check that
  // a window was shown exactly once.
  int shows = 0;
  // Counts only Show events and returns false, so the event still reaches the widget; returning
  // true would stop the window from being shown.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++shows;
    return false;
  }
};

// Waits for at least ms milliseconds while keeping the event loop running, so timers and queued
// calls can fire. Each processEvents call is limited to 20 ms, so the wait ends only slightly
// after ms.
void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A program folder of its own (for "Version.txt" and "BLS-Install/") and a data root holding
// the shipped language file and tips.
class Startup : public ::testing::Test {
 protected:
  // Supplies the data root, the data folder, the user settings, recorded messages, shell and
  // launcher fakes and the exit code that the tests read.
  test::TestEnv env;
  test::TempDir program;
  // Set when the fixture is built, before SetUp changes the program folder, so TearDown can
  // restore the folder other tests expect.
  std::string savedProgram = ProgramFolder();

  void SetUp() override {
    // Points the program folder at a fresh temporary folder. Version.txt lookups, the BLS-Install
    // folder and the Academy pages are then read only from there.
    SetProgramFolder(program.Path());
    // Copies the shipped GUI.klf and Assist.dat for DE and EN into the data root (four files). The
    // tests build expected texts with GetLangText, which needs these files, and the tip count
    // comes from Assist.dat.
    for (const char* lang : {"DE", "EN"})
      for (const char* file : {"GUI.klf", "Assist.dat"})
        WriteAll(env.Root() + "Data/" + lang + "/" + file,
                 ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + lang + "/" + file));
  }
  // Windows are destroyed first. A second creation while they still exist throws, as
  // CreatesEveryWindowOnceInItsOrder checks, so the next test's Start needs them gone.
  void TearDown() override {
    DestroyAllWindows();
    SetProgramFolder(savedProgram);
  }
  // The default argument list holds only the program name, so no command-line words act. The
  // command line is set after the start has succeeded. processEvents then lets the queued first
  // show and activation run before any check.
  void Start(std::vector<std::string> args = {"tavolin"}) {
    test::StartOrFail(env.messages);
    MainFrm->SetCommandLine(std::move(args));
    QApplication::processEvents();
  }
  // "?" is the default, so a value that was never written can be told apart from an empty one.
  std::string Param(const char* name) { return env.userSettings.Read(kRegParam, name, "?"); }
};

// A folder the file system gives no lock (a network drive that refuses it) keeps no second
// program out: the start says so for each folder, once the texts are there, and goes on.
TEST_F(Startup, AFolderTheSystemWillNotMarkIsSaidAndTheProgramStarts) {
  // Every folder mark now fails with ENOLCK, whatever the path. The marks still report success,
  // because a lock the system refuses does not block the start.
  test::SetFolderMarkFault([](const std::string&) { return ENOLCK; });
  const bool marked = MarkDataInUse();
  // Clears the fault before Start, so later marking in the run behaves normally.
  test::SetFolderMarkFault({});
  EXPECT_TRUE(marked);
  Start();
  EXPECT_TRUE(MainFrm->isVisible());
  std::vector<std::string> said;
  // Collects each folder, the data root or the settings folder, whose message starts with the
  // formatted text 1241 for that folder and also contains text 1291. Exactly two hits means each
  // folder was reported, and neither twice.
  for (const auto& m : env.messages.shown)
    for (const std::string& folder :
         {WithSeparator(FindDataRoot(ProgramFolder())), SettingsFolder()})
      if (m.text.starts_with(FormatLangText(GetLangText(1241), {folder})) &&
          m.text.find(GetLangText(1291)) != std::string::npos)  // the reason in words
        said.push_back(folder);
  EXPECT_EQ(said.size(), 2u);
  // Releases the locks this process holds, so the temporary folders carry no marks into later
  // tests.
  ReleaseFolderMarksOfProcess();
}

// A start refused at the settings folder (its lock file's place taken by a folder) lets go of
// the data root it marked before: a later start on that root is not kept out by a program that
// never ran.
TEST_F(Startup, ARefusedStartLetsGoOfTheFolderItMarkedBefore) {
  // An empty lock file in the data root counts as that root already being marked by this start.
  const std::string root = WithSeparator(FindDataRoot(ProgramFolder()));
  WriteAll(root + kFolderMarkFile, "");                  // marked first: its lock file is there
  (void)RemoveFile(SettingsFolder() + kFolderMarkFile);  // one an earlier start made
  // A folder placed where the settings folder's lock file belongs makes that mark fail, so the
  // whole start is refused.
  ASSERT_TRUE(MakeDirs(SettingsFolder() + kFolderMarkFile));
  EXPECT_FALSE(MarkDataInUse());
  // A separate FolderMarks can mark the root again only if the refused start let go of it.
  FolderMarks probe;
  EXPECT_TRUE(probe.MarkFolders({root}));
  EXPECT_EQ(probe.Marks().back().state, FolderMarks::State::kMarked);
  probe.Release();
  // With the blocking folder gone, a normal start succeeds again, which shows the refusal left
  // nothing behind.
  ASSERT_TRUE(RemoveFolder(SettingsFolder() + kFolderMarkFile));
  EXPECT_TRUE(MarkDataInUse());
  ReleaseFolderMarksOfProcess();
}

TEST_F(Startup, CreatesEveryWindowOnceInItsOrder) {
  // The expected creation order has one entry per window, each name written once.
  std::vector<std::string> expected = {
      "TMainFrm",        "TLangDlg",      "TToolsMod",       "TParaDlg",        "TWPlanDlg",
      "TshowRezDlg",     "TGattDlg",      "TChooseRezDlg",   "TDataRezDlg",     "TInfoRezDlg",
      "TZutatRezDlg",    "TdbList",       "TEmptyDlg",       "THTMLRezDlg",     "TEinheitenDlg",
      "TPortionsDlg",    "TNEditDlg",     "TZEditDlg",       "TQEditDlg",       "TAEditDlg",
      "TEditRezDlg",     "TEditZutatDlg", "TKBookDlg",       "TInpGattDlg",     "TZutatenDlg",
      "TInpEinheitDlg",  "TInfoDlg",      "TChooseZutatDlg", "TPrintRezDlg",    "TWPBemDlg",
      "TAssistDlg",      "TImportDlg",    "TStatistikDlg",   "TKaufRezListDlg", "TEinkaufDlg",
      "TReorgDlg",       "TPSearchDlg",   "TPrintStartDlg",  "TLexBookDlg",     "TLexInpDlg",
      "TLexShowDlg",     "TWPParaDlg",    "TProgressDlg",    "TDupesDlg",       "TExpRezListDlg",
      "TAutoImpDlg",     "TGetZutatDlg",  "TSaisonDlg",      "TSaisonInpDlg",   "TZufuhrDlg",
      "TENApplogMod",    "TENAddDayDlg",  "TENViewDayDlg",   "TBLSMainDlg",     "TBLSCompareDlg",
      "TBLSFilterDlg",   "TBLSSearchDlg", "TDateInpDlg",     "TNewFilterDlg",   "TBLSZutatDlg",
      "TBLSChooseDlg",   "TPersListDlg",  "TPersDataDlg",    "TAgeInputDlg",    "TDateToDlg",
      "TThekeDlg",       "TKenndatenDlg", "TExportDlg",      "TUmfrageDlg",     "TBackupDlg",
      "TMultiChangeDlg", "TPersAnzDlg",   "TMenuCenterDlg",  "TMenuEditDlg",    "TCoolDlg",
      "TCoolMHDDlg",     "TQuenoraDlg",   "TAlertDlg"};
  // Guards the list itself: 78 names, so an entry dropped by mistake is caught here rather than
  // hidden in the comparison below.
  ASSERT_EQ(expected.size(), 78u);
  Start();
  // The two pending names are removed from the expectation only when the start did not create
  // them. If they are created, they must sit in their listed place.
  const std::vector<std::string>& created = CreatedWindows();
  // The recipe store and the compression window are created in their places once they are
  // part of the program.
  for (const char* pending : {"TdbList", "TReorgDlg"})
    if (std::find(created.begin(), created.end(), pending) == created.end())
      expected.erase(std::find(expected.begin(), expected.end(), pending));
  // A vector comparison checks the order and catches any window created twice or left out.
  EXPECT_EQ(created, expected);

  // Each window carries its component name: the class name without its "T".
  for (QWidget* w : QApplication::allWidgets())
    if (w->isWindow() && w->objectName().isEmpty() == false) {
      // Each top-level window with an object name is mapped back to a class name by prefixing "T".
      // The splash and updater windows and popup menus are not part of the creation order and are
      // skipped.
      const std::string cls = "T" + w->objectName().toStdString();
      if (w->objectName() == "SplashDlg" || w->objectName() == "UpdaterDlg") continue;
      if (std::find(created.begin(), created.end(), cls) != created.end()) continue;
      if (w->inherits("QMenu")) continue;
      ADD_FAILURE() << "window without its class in the creation order: " << cls;
    }
  // Creating the windows a second time while they exist is refused with a logic_error.
  EXPECT_THROW(CreateAllWindows(), std::logic_error);
}

TEST_F(Startup, TheTakeoverWindowComesFirstOnlyAfterAnInstallation) {
  Start();
  // Without any ".datu" update file, the takeover window is never created.
  EXPECT_EQ(UpdaterDlg, nullptr);
  DestroyAllWindows();
  // One pending update file is enough to make the next start show the takeover window.
  WriteAll(env.DataFolder() + "DE/Einheit.datu", "units");
  // Shown modally before any other window; its start button lets the start-up go on.
  bool shownFirst = false;
  // A zero-delay timer fires only once the modal takeover window runs its own event loop. Seeing
  // it visible while MainFrm is still null proves it comes before the main window. The click lets
  // Start continue, so the test does not hang.
  QTimer::singleShot(0, [&] {
    ASSERT_NE(UpdaterDlg, nullptr);
    shownFirst = UpdaterDlg->isVisible() && MainFrm == nullptr;
    UpdaterDlg->IDStartClick();
  });
  Start();
  EXPECT_TRUE(shownFirst);
  ASSERT_NE(UpdaterDlg, nullptr);
  EXPECT_EQ(UpdaterDlg->objectName(), "UpdaterDlg");
  // The takeover window has no parent, since no main window exists yet when it is shown.
  EXPECT_EQ(UpdaterDlg->parent(), nullptr);
  EXPECT_TRUE(MainFrm->isVisible());
  // The update file's content replaced the unit table.
  EXPECT_EQ(ReadAll(env.DataFolder() + "DE/Einheit.dat"), "units");
  EXPECT_EQ(env.exitCode, -1);
}

// An update brings a new version of the user's book, and the user's index of it cannot be
// read while the takeover compares it. The start button is clicked; the book stays the user's,
// all three files, its update files stay beside it, and once the program's texts are there
// the start says which book and which file, in the user's language.
TEST_F(Startup, AnUpdatedBookWithAFileThatCannotBeReadIsNotTakenAndTheStartSaysSo) {
  // The same pass runs in German and in English, to check that the message follows the user's
  // language.
  for (const char* lang : {"DE", "EN"}) {
    SCOPED_TRACE(lang);
    // Messages are cleared for each pass, so the count below sees only this pass's start.
    env.messages.shown.clear();
    env.userSettings.Write(kRegParam, "AktLanguage", lang);
    const std::string data = env.DataFolder();
    WriteAll(data + "DE/Einheit.dat", "user units\r\n");
    WriteAll(data + "DE/Einheit.datu", "new units\r\n");
    // The book's three files and their update twins ("u" appended) are laid out side by side.
    const char* const ext[] = {".bok", ".idx", ".inf"};
    const std::string mine[] = {
        "TAVOLIN__1.01_DAT\r\n#Omas Kn\xF6"
        "del",
        "TAVOLIN__1.01_IDX\r\n",
        "Omas B\xFC"
        "cher\r\n65000\r\n1\r\n\r\n"};
    for (int i = 0; i < 3; ++i) {
      WriteAll(data + "Beispiele" + ext[i], mine[i]);
      WriteAll(data + "Beispiele" + ext[i] + "u", std::string("update ") + ext[i]);
    }
    const std::string index = data + "Beispiele.idx";
    // Only reading the index fails. The takeover must then leave the whole book, all three files,
    // untouched.
    test::SetReadFault([&](const std::string& path) { return path == index; });
    QTimer::singleShot(0, [&] {
      ASSERT_NE(UpdaterDlg, nullptr);
      // Clicking the start button through the mouse also checks that the button reacts to a real
      // click.
      QTest::mouseClick(UpdaterDlg->IDStart, Qt::LeftButton);
    });
    Start();
    // The fault is cleared right after Start, so the checks below can read the index.
    test::SetReadFault(nullptr);
    EXPECT_TRUE(MainFrm->isVisible());
    for (int i = 0; i < 3; ++i) {
      // The user's book files are unchanged and each update file is still beside its file.
      EXPECT_EQ(ReadAll(data + "Beispiele" + ext[i]), mine[i]) << ext[i];
      EXPECT_EQ(ReadAll(data + "Beispiele" + ext[i] + "u"), std::string("update ") + ext[i]);
    }
    EXPECT_EQ(ReadAll(data + "DE/Einheit.dat"), "new units\r\n");  // the rest is taken
    // The reason of a read that failed is the read error.
    const std::string said = WithFileFailure(
        FormatLangText(GetLangText(1092), {"Beispiele", index}), FileResult::Failure(index, EIO));
    EXPECT_EQ(std::count_if(env.messages.shown.begin(), env.messages.shown.end(),
                            [&](const auto& m) { return m.text == said; }),
              1);
    // Destroying the windows lets the next pass's Start create them again and show the takeover
    // window anew.
    DestroyAllWindows();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(RemoveFile(data + "Beispiele" + ext[i] + "u"));
  }
}

TEST_F(Startup, ATakeoverCutShortIsFinishedByTheNextStartWithoutTheWindow) {
  // Killed after the unit table was taken: its marker is gone, the categories still wait, and
  // the choice made in the window is kept beside the data root.
  const std::string de = env.DataFolder() + "DE/";
  // The user's category table and its pending update differ, so it is visible whether the update
  // was applied.
  WriteAll(de + "Gattung.dat", ">0001 Meine Vorspeisen#\r\n");
  WriteAll(de + "Gattung.datu", ">0001 Vorspeisen#\r\n");
  // The pending marker next to the data root holds the choice made earlier in the takeover window.
  WriteAll(env.Root() + "Takeover.pending", "1111111\r\n");
  bool windowShown = false;
  // If the window does appear, the timer clicks start so the test fails on the flag below rather
  // than hanging in the modal window.
  QTimer::singleShot(0, [&] {
    if (UpdaterDlg && UpdaterDlg->isVisible()) {
      windowShown = true;
      UpdaterDlg->IDStartClick();
    }
  });
  Start();
  QApplication::processEvents();
  EXPECT_FALSE(windowShown);
  EXPECT_TRUE(MainFrm->isVisible());
  EXPECT_EQ(ReadAll(de + "Gattung.dat"), ">0001 Vorspeisen#\r\n");
  // The user's old table is kept as ".bak" before the update replaces it.
  EXPECT_EQ(ReadAll(de + "Gattung.dat.bak"), ">0001 Meine Vorspeisen#\r\n");
  EXPECT_FALSE(FileExists(de + "Gattung.datu"));
  // The marker is removed once the takeover has been finished.
  EXPECT_FALSE(FileExists(env.Root() + "Takeover.pending"));
}

TEST_F(Startup, FirstStartWithEmptySettingsAndDataFolder) {
  Start();
  ASSERT_TRUE(MainFrm && MainFrm->isVisible());
  // With empty settings and an empty data folder, the start creates this default book.
  const std::string book = env.DataFolder() + "Tavolin-Rezepte mit Bildern";
  EXPECT_EQ(ReadAll(book + ".bok"), std::string("TAVOLIN__1.01_DAT\r\n"));
  EXPECT_EQ(ReadAll(book + ".inf"), std::string("\r\n1\r\n"));
  EXPECT_EQ(Param("KBook"), "Tavolin-Rezepte mit Bildern");
  // Grown from 640 x 480 so that menu bar and tool bar show whole, as far as the screen allows.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  // The first size is 1024 x 700, clipped to the screen: on 1920 x 1080 it stays 1024 x 700, and
  // on 800 x 600 it becomes 800 x 600.
  const QSize first(std::min(screen.width(), 1024), std::min(screen.height(), 700));
  EXPECT_EQ(MainFrm->pos(), QPoint(0, 0));
  EXPECT_EQ(MainFrm->size(), first);
  // The window is at least as wide as the menu bar wants, unless the screen is narrower.
  EXPECT_GE(MainFrm->width(), std::min(screen.width(), MainFrm->MainMenu->sizeHint().width()));
  // The default pane sizes: the recipe list is 228 wide, the week plan is collapsed to 4, and the
  // consumption pane is closed.
  EXPECT_EQ(MainFrm->ChoosePaneWidth(), 228);
  EXPECT_EQ(MainFrm->WeekPlanHeight(), 4);
  EXPECT_EQ(MainFrm->ConsumptionPaneWidth(), 0);
  EXPECT_FALSE(MainFrm->MenuGnd->isVisible());
  // Beside the data root: the program folder may not be writable.
  EXPECT_EQ(ReadAll(env.Root() + "Version.txt"), "Tavolin: 1.00\r\n");
  // The main window translated itself at its first show, its menu was translated before.
  EXPECT_EQ(MainFrm->Action("FileExitItem")->text(), QString::fromUtf8("&Beenden"));
  // The first activation opened the default book.
  EXPECT_EQ(MainFrm->windowTitle(), "Tavolin!   Tavolin-Rezepte mit Bildern");

  const std::string log = ReadAll(env.Root() + "Tavolin.log");
  // rfind with position 0 matches only at the start, so this checks that the log begins with the
  // version header.
  EXPECT_EQ(log.rfind("Tavolin 1.00  (Build 1) / OS: ", 0), 0u) << log;
  EXPECT_NE(log.find("} START\r\n"), std::string::npos);
  EXPECT_NE(log.find("} Exepath: " + program.Path() + "\r\n"), std::string::npos);
  EXPECT_NE(log.find("} DataPath: " + env.Root() + "\r\n"), std::string::npos);
  // No END line before the close: the log is still open while the window is shown.
  EXPECT_EQ(log.find("END"), std::string::npos);

  // close() returns true when the window accepted the close. The placement and pane width are then
  // written back.
  EXPECT_TRUE(MainFrm->close());
  EXPECT_FALSE(MainFrm->isVisible());
  EXPECT_EQ(Param("WinX"), "0");
  EXPECT_EQ(Param("WinY"), "0");
  EXPECT_EQ(Param("WinW"), std::to_string(first.width()));
  EXPECT_EQ(Param("WinH"), std::to_string(first.height()));
  EXPECT_EQ(Param("WinI"), "0");
  EXPECT_EQ(Param("SliderChoose"), "228");
  const std::string after = ReadAll(env.Root() + "Tavolin.log");
  // The log must hold at least seven characters, so substr cannot throw before its tail is
  // compared.
  ASSERT_GE(after.size(), 7u);
  EXPECT_EQ(after.substr(after.size() - 7), "} END\r\n");
}

TEST_F(Startup, StoredPlacementIsKeptOnTheScreen) {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  env.userSettings.Write(kRegParam, "WinX", "30");
  env.userSettings.Write(kRegParam, "WinY", "20");
  // The stored width is 100 more than the screen. The start narrows it to the screen width and
  // moves x from 30 to 0, so the right edge stays on screen, while y 20 and height 300 are kept.
  env.userSettings.Write(kRegParam, "WinW", std::to_string(screen.width() + 100));
  env.userSettings.Write(kRegParam, "WinH", "300");
  // A recipe-list width of 5000 is wider than the window, so it falls back to the default 228.
  env.userSettings.Write(kRegParam, "SliderChoose", "5000");
  env.userSettings.Write(kRegParam, "KBook", "Eigenes");
  // The stored book exists, so it stays chosen instead of the default book being made.
  WriteAll(env.DataFolder() + "Eigenes.bok", "TAVOLIN__1.01_DAT\r\n");
  Start();
  EXPECT_EQ(MainFrm->pos(), QPoint(0, 20));
  EXPECT_EQ(MainFrm->size(), QSize(screen.width(), 300));
  EXPECT_EQ(MainFrm->ChoosePaneWidth(), 228);  // wider than the window
  EXPECT_EQ(Param("KBook"), "Eigenes");
}

TEST_F(Startup, StoredLeftPaneWidthIsRestored) {
  env.userSettings.Write(kRegParam, "SliderChoose", "300");
  Start();
  EXPECT_EQ(MainFrm->ChoosePaneWidth(), 300);
  // The second pane takes the rest, less 5, so the first pane's new width of 250 is what the close
  // writes back.
  MainFrm->ChooseSplit->setSizes({250, MainFrm->width() - 255});
  MainFrm->close();
  EXPECT_EQ(Param("SliderChoose"), "250");
}

TEST_F(Startup, CommandLineWordsActOnceAfterTheWindowIsShown) {
  // The first argument is the program path. The words after it name windows to open; "weight"
  // needs a diary person.
  Start({"/usr/bin/tavolin", "BLS", "Cool", "weight", "other"});
  ShowCounter bls, cool;
  // Filters are installed after Start, but before the start timer acts, so every show is counted.
  BLSMainDlg->installEventFilter(&bls);
  CoolDlg->installEventFilter(&cool);
  EXPECT_FALSE(BLSMainDlg->isVisible());  // not before the start timer
  // Modal windows that come up are closed again, and the person lists among them counted.
  int personLists = 0;
  // Every 20 ms, any modal dialog is rejected, so the person check cannot block the wait. The
  // person lists among the rejected dialogs are counted.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&personLists] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (modal->objectName() == QStringLiteral("PersListDlg")) ++personLists;
      modal->reject();
    }
  });
  closer.start(20);
  // The start timer may come late on a busy machine: wait for it to have acted, not a fixed time.
  QElapsedTimer started;
  started.start();
  // The loop ends when the start timer has stopped and the person list has appeared, or after 10 s
  // at most.
  while ((MainFrm->TimerMain->isActive() || personLists == 0) && started.elapsed() < 10000)
    Wait(20);
  // A little more time for shows queued after the timer fired.
  Wait(200);
  EXPECT_TRUE(BLSMainDlg->isVisible());
  EXPECT_TRUE(CoolDlg->isVisible());
  EXPECT_EQ(bls.shows, 1);
  EXPECT_EQ(cool.shows, 1);
  // "weight" without a diary person: the person check speaks and brings up the person list.
  const auto personChecks = [this] {
    return std::count_if(env.messages.shown.begin(), env.messages.shown.end(),
                         [](const auto& m) { return m.text == GetLangText(443); });
  };
  EXPECT_EQ(personChecks(), 1);
  EXPECT_EQ(personLists, 1);
  EXPECT_FALSE(MainFrm->TimerMain->isActive());
  BLSMainDlg->hide();
  CoolDlg->hide();
  // More than a second passes with both windows hidden. Since the timer has stopped, nothing
  // reopens them and no second person check appears: the words act once.
  Wait(1100);
  EXPECT_FALSE(BLSMainDlg->isVisible());
  EXPECT_FALSE(CoolDlg->isVisible());
  EXPECT_EQ(bls.shows, 1);
  EXPECT_EQ(cool.shows, 1);
  EXPECT_EQ(personChecks(), 1);
}

TEST_F(Startup, TheWeightWordOpensTheOverviewInItsWeightView) {
  // One person record in the users file, logged in through LastLogin, so the weight view has a
  // person and no person check is needed.
  WriteAll(env.DataFolder() + "Users.dat",
           "#\r\n>NAnna\r\n>G05031970\r\n>W70\r\n>H170\r\n>SF\r\n>TN\r\n#\r\n");
  env.userSettings.Write(kRegParam, "LastLogin", "Anna");
  Start({"/usr/bin/tavolin", "weight"});
  EXPECT_FALSE(ENViewDayDlg->isVisible());  // not before the start timer
  QElapsedTimer started;
  started.start();
  while (!ENViewDayDlg->isVisible() && started.elapsed() < 10000) Wait(20);
  EXPECT_TRUE(ENViewDayDlg->isVisible());
  // The overview opened on its weight view, with the weight panel showing.
  EXPECT_EQ(ENViewDayDlg->WeightView, 1);
  EXPECT_TRUE(ENViewDayDlg->GewichtPnl->isVisible());
  for (const auto& m : env.messages.shown) EXPECT_NE(m.text, GetLangText(443));  // a person
  ENViewDayDlg->close();
}

TEST_F(Startup, PendingFoodDatabaseIsInstalledAndTheProgramRestarts) {
  // A recipe-list width stored before the start, to see whether the restart's close overwrites it.
  env.userSettings.Write(kRegParam, "SliderChoose", "310");
  // Files waiting in the program folder's BLS-Install folder are moved into the data folder at the
  // start.
  const std::string pending = program.Path() + "BLS-Install/";
  WriteAll(pending + "Data.bls", "food data");
  WriteAll(pending + "DE/index.bls", "index");
  Start();
  EXPECT_EQ(ReadAll(env.DataFolder() + "Data.bls"), "food data");
  EXPECT_EQ(ReadAll(env.DataFolder() + "DE/index.bls"), "index");
  // The moved files are gone from the install folder. Only the now empty DE subfolder is left.
  EXPECT_EQ(ListFolder(pending), std::vector<std::string>{"DE"});
  ASSERT_FALSE(env.messages.shown.empty());
  EXPECT_EQ(env.messages.shown.back().text, GetLangText(435));
  EXPECT_EQ(env.messages.shown.back().title, GetLangText(2));
  // After the message, the program is restarted once, and the main window is closed for it.
  EXPECT_EQ(env.launcher.restarts, 1);
  EXPECT_FALSE(MainFrm->isVisible());
  // The close wrote the window width as usual.
  EXPECT_EQ(Param("WinW"), std::to_string(MainFrm->width()));
  // The recipe-list width stored before survives the restart (the close came before it was
  // applied).
  EXPECT_EQ(Param("SliderChoose"), "310");
  // The close before the restart ends the log like a normal exit.
  EXPECT_NE(ReadAll(env.Root() + "Tavolin.log").find("} END\r\n"), std::string::npos);
}

TEST_F(Startup, FailedFoodDatabaseInstallationIsReportedAndStartUpGoesOn) {
  WriteAll(program.Path() + "BLS-Install/Data.bls", "food data");
  // The data folder has no XX subfolder, so this file cannot be put in place.
  WriteAll(program.Path() + "BLS-Install/XX/index.bls", "index");  // no such data folder
  Start();
  ASSERT_FALSE(env.messages.shown.empty());
  // The file that could not be put in place and the system's reason follow the text.
  EXPECT_EQ(env.messages.shown.back().text,
            GetLangText(436) + "\n\n" +
                FormatLangText(GetLangText(1170),
                               {env.DataFolder() + "XX/index.bls", GetLangText(1226)}));
  EXPECT_EQ(env.messages.shown.back().title, GetLangText(56));
  // On failure there is no restart, and the main window comes up as usual.
  EXPECT_EQ(env.launcher.restarts, 0);
  EXPECT_TRUE(MainFrm->isVisible());
  // The pending Data.bls stays in the install folder.
  EXPECT_TRUE(FileExists(program.Path() + "BLS-Install/Data.bls"));
}

TEST_F(Startup, SeveralBooksWithoutKBookOpenTheFirstByName) {
  WriteAll(env.DataFolder() + "Vorspeisen.bok", "TAVOLIN__1.01_DAT\r\n");
  WriteAll(env.DataFolder() + "Desserts.bok", "TAVOLIN__1.01_DAT\r\n");
  Start();
  // With no stored book, the first book by name is opened: "Desserts" sorts before "Vorspeisen".
  // No default book is made.
  EXPECT_EQ(Param("KBook"), "Desserts");
  EXPECT_FALSE(FileExists(env.DataFolder() + "Tavolin-Rezepte mit Bildern.bok"));
}

TEST_F(Startup, TheStartTipIsShownUnlessSwitchedOff) {
  Start();
  ASSERT_TRUE(AssistDlg->isVisible());
  EXPECT_FALSE(AssistDlg->TextEdt->toPlainText().isEmpty());
  // The tip shown lies within the 34 tips read from the copied Assist.dat.
  EXPECT_LT(AssistDlg->CurrentTip(), 34);
  EXPECT_EQ(AssistDlg->TipCount(), 34);
}

TEST_F(Startup, NoStartTipWhenSwitchedOff) {
  // The tips window keeps its switch under its own settings key, not kRegParam.
  env.userSettings.Write("Software\\Brimo\\Tavolin\\Assist", "StartTip", "0");
  Start();
  EXPECT_FALSE(AssistDlg->isVisible());
}

TEST_F(Startup, MenuAndToolBarAreBuiltAndTranslated) {
  // English is chosen, so the captions come from the EN language file.
  env.userSettings.Write(kRegParam, "AktLanguage", "EN");
  Start();
  const char* items[] = {"FileImport",
                         "FileExport",
                         "RezListExport",
                         "QuickImport",
                         "MnAutoImp",
                         "CoolMnu",
                         "MHDMnu",
                         "BackupMnu",
                         "FilePrintItem",
                         "FilePrintSetupItem",
                         "FileExitItem",
                         "MnNewBook",
                         "KBSepMenu",
                         "Powersuche1",
                         "NeuesRezept",
                         "RezeptAendern",
                         "Rezeptloeschen",
                         "ShowHTMLMnu",
                         "zurEinkaufsliste1",
                         "Einkaufsliste1",
                         "MnMoveRez",
                         "MnCopyRez",
                         "MnRandomRez",
                         "previousRezept",
                         "nextRezept",
                         "firstRezept",
                         "lastRezept",
                         "MnSelAll",
                         "NewMenuMnu",
                         "MenuEditMnu",
                         "MenuPrintMnu",
                         "CalcBLSStoffeMnu",
                         "StartLexikon",
                         "Statistik1",
                         "MultidataChangeMnu",
                         "MnDupeSearch",
                         "markRezept",
                         "markAllRezept",
                         "demarkAllRezept",
                         "MnMoveMarked",
                         "MnCopyMarked",
                         "MnDelMarked",
                         "EditCutItem",
                         "EditCopyItem",
                         "EditPasteItem",
                         "EditUndoMnu",
                         "CHooseListMnu",
                         "ViewStd",
                         "ViewHTML",
                         "ViewPrint",
                         "ChangePersAnzMnu",
                         "NEditMnu",
                         "QEditMnu",
                         "ZEditMnu",
                         "SaisonMnu",
                         "WPlan",
                         "WPPara",
                         "NewRemarkMnu",
                         "WPShow",
                         "WPPrint",
                         "WPKList",
                         "MoveWPUpMnu",
                         "MoveWPDownMnu",
                         "WPSelDel",
                         "WPGestDel",
                         "WPAllDel",
                         "BLSShowDlgMnu",
                         "BLSSearchMnu",
                         "CalcBLSRezept",
                         "VerbrauchslisteMnu",
                         "GewichtsverlaufMnu",
                         "ENStatistikMnu",
                         "PersonenListeMnu",
                         "StammdatenMnu",
                         "ZufuhrMnu",
                         "QuenoraMnu",
                         "Zutatenliste",
                         "Masseinheiten",
                         "editGattungen",
                         "PortionsMnu",
                         "KennDatenMnu",
                         "InpLexBegriffe",
                         "ThekeMnu",
                         "Optionen",
                         "AKKursImportMnu",
                         "AKSchnellerfMnu",
                         "AkEinkaufslisteMnu",
                         "AkNaehrberechMnu",
                         "AKGewichtMnu",
                         "AkErnaehrungMnu",
                         "AddToolsMnu",
                         "MnHelp",
                         "TavolinForumMnu",
                         "TavolinWebseiten1",
                         "MnAssistTip",
                         "UmfrageMnu",
                         "DoReorg",
                         "DoNewIniz",
                         "MnLogFile",
                         "HelpAboutItem",
                         "TBNew",
                         "TBEdit",
                         "TBDel",
                         "TBSearch",
                         "TBHTMLView",
                         "TBMView",
                         "TBMHTML",
                         "TBMCalc",
                         "TBQImport",
                         "TBLexik",
                         "TBWPlan",
                         "TBBLSBtn",
                         "TBBook",
                         "TBParam",
                         "TBPrint",
                         "HelpBtn",
                         "KBook1",
                         "KBook10",
                         "SpaceBtn",
                         "TBInfo"};
  // Every listed menu item and tool bar command exists, looked up by its object name.
  for (const char* name : items) EXPECT_NE(MainFrm->Action(name), nullptr) << name;
  const char* menus[] = {"FileMenu",      "KBMenu",   "Rezepte1",    "Aktionen1",
                         "Markierung1",   "EditMenu", "Wochenplan1", "BLS1",
                         "ErnaehrungMnu", "Extras1",  "ToolsMenu",   "HelpMenu"};
  // The menu bar holds exactly twelve top menus, in this order.
  ASSERT_EQ(MainFrm->MainMenu->actions().size(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(MainFrm->MainMenu->actions()[i]->objectName(), menus[i]);
  // English captions, hints and keys from the language file.
  EXPECT_EQ(MainFrm->Action("FileMenu")->text(), "&File");
  EXPECT_EQ(MainFrm->Action("FileExitItem")->text(), "E&xit");
  EXPECT_EQ(MainFrm->Action("FileExitItem")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
  EXPECT_EQ(MainFrm->Action("MnHelp")->shortcut(), QKeySequence(Qt::Key_F1));
  // "&&" is a literal ampersand in a Qt action text, not a mnemonic.
  EXPECT_EQ(MainFrm->Action("MnAssistTip")->text(), "Show tips && tricks");
  EXPECT_EQ(MainFrm->Action("TBNew")->text(), "New");
  EXPECT_EQ(MainFrm->Action("TBNew")->toolTip(), "New recipe");
  EXPECT_FALSE(MainFrm->Action("QuenoraMnu")->isVisible());
  // One quick book button for the default book; the tools menu has its nine fixed entries.
  EXPECT_TRUE(MainFrm->KBook[0]->isVisible());
  EXPECT_EQ(MainFrm->KBook[0]->toolTip(), "Tavolin-Rezepte mit Bildern");
  EXPECT_FALSE(MainFrm->KBook[1]->isVisible());
  EXPECT_EQ(MainFrm->ToolsMenu->actions().size(), 9);
  // Commands of windows still to come are unavailable; those that work are not.
  EXPECT_TRUE(MainFrm->Action("FileImport")->isEnabled());
  for (const char* maintenance : {"BackupMnu", "UmfrageMnu"})
    EXPECT_TRUE(MainFrm->Action(maintenance)->isEnabled()) << maintenance;
  for (const char* exchange : {"FileExport", "RezListExport", "MnAutoImp"})
    EXPECT_TRUE(MainFrm->Action(exchange)->isEnabled()) << exchange;
  EXPECT_TRUE(MainFrm->Action("MnHelp")->isEnabled());
  EXPECT_TRUE(MainFrm->Action("FileExitItem")->isEnabled());
}

TEST_F(Startup, HelpAndWebCommandsGoThroughTheShell) {
  // One course page ships: its item is on, the other courses are off.
  WriteAll(program.Path() + "Academy/ImportvonRezepten.html", "<html></html>");
  Start();
  for (const char* off : {"AKSchnellerfMnu", "AkEinkaufslisteMnu", "AkNaehrberechMnu",
                          "AKGewichtMnu", "AkErnaehrungMnu"})
    EXPECT_FALSE(MainFrm->Action(off)->isEnabled()) << off;
  ASSERT_TRUE(MainFrm->Action("AKKursImportMnu")->isEnabled());
  // Each command is passed to the shell fake, which records what it should open, in order.
  MainFrm->Action("MnHelp")->trigger();
  MainFrm->Action("MnLogFile")->trigger();
  MainFrm->Action("TavolinForumMnu")->trigger();
  MainFrm->Action("AKKursImportMnu")->trigger();
  ASSERT_EQ(env.shell.opened.size(), 4u);
  // The help page is in the German help folder, German being the language when none is stored.
  EXPECT_EQ(env.shell.opened[0], env.Root() + "Data/DE/Help/Start.htm");
  EXPECT_EQ(env.shell.opened[1], env.Root() + "Tavolin.log");
  EXPECT_EQ(env.shell.opened[2], kMakerFaqPage);
  EXPECT_NE(env.shell.opened[2].find("/index.php?Mod=Or&SCa=Tavolin-FAQ"), std::string::npos);
  EXPECT_EQ(env.shell.opened[3], program.Path() + "Academy/ImportvonRezepten.html");
}

TEST_F(Startup, IndexRebuildAsksAndRunsOnYes) {
  Start();
  const std::string index = env.DataFolder() + "Tavolin-Rezepte mit Bildern.idx";
  // The index made when the book was opened is removed, so its rebuild can be seen.
  ASSERT_TRUE(RemoveFile(index));  // made when the book was opened
  env.messages.shown.clear();
  // The message fake answers each question in turn from this list. The first run gets No.
  env.messages.answers = {IDNO};
  MainFrm->Action("DoNewIniz")->trigger();
  // One question is asked, with text 16 and title 17. After No, nothing is rebuilt.
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text, GetLangText(16));
  EXPECT_EQ(env.messages.shown[0].title, GetLangText(17));
  EXPECT_FALSE(FileExists(index));
  env.messages.answers = {IDYES};
  MainFrm->Action("DoNewIniz")->trigger();
  // After Yes, the question and the completion message are added, making three messages in all,
  // and the index exists again.
  ASSERT_EQ(env.messages.shown.size(), 3u);
  EXPECT_EQ(env.messages.shown[2].text, GetLangText(18));
  EXPECT_TRUE(FileExists(index));
}

TEST_F(Startup, ProgressWindowFollowsTheRelay) {
  Start();
  // The main window itself is the progress sink that receives the relayed calls.
  ProgressSink* sink = ctx().progress;
  ASSERT_EQ(sink, static_cast<ProgressSink*>(MainFrm));
  // Code 1 sets only the title and keeps the window hidden.
  sink->ProgressRelay(1, "vorher", 0);
  EXPECT_EQ(ProgressDlg->TitleTxt->text(), "vorher");
  EXPECT_FALSE(ProgressDlg->isVisible());
  // Code 0 shows the window, sets its title, uses the number as the bar's maximum and starts its
  // timer.
  sink->ProgressRelay(0, "Kochbuch wird geladen", 10);
  EXPECT_TRUE(ProgressDlg->isVisible());
  EXPECT_EQ(ProgressDlg->TitleTxt->text(), "Kochbuch wird geladen");
  EXPECT_EQ(ProgressDlg->MainPBr->maximum(), 10);
  EXPECT_TRUE(ProgressDlg->ProgTim->isActive());
  // Code 2 sets the position. The bar reads it on the timer's next tick, so the 400 ms wait lets
  // it catch up.
  sink->ProgressRelay(2, "", 4);
  EXPECT_EQ(ProgressDlg->MainPBr->value(), 0);  // the bar follows at the next tick
  Wait(400);
  EXPECT_EQ(ProgressDlg->MainPBr->value(), 4);
  // A position of 25 against a maximum of 10 is clamped to a full bar.
  sink->ProgressRelay(2, "", 25);
  Wait(400);
  EXPECT_EQ(ProgressDlg->MainPBr->value(), 10);  // past the maximum: a full bar
  // Code 7 leaves the window shown. Code 3 hides it and stops its timer.
  sink->ProgressRelay(7, "", 0);
  EXPECT_TRUE(ProgressDlg->isVisible());
  sink->ProgressRelay(3, "", 0);
  EXPECT_FALSE(ProgressDlg->isVisible());
  EXPECT_FALSE(ProgressDlg->ProgTim->isActive());
  // Code 3 again on a hidden window does nothing visible.
  sink->ProgressRelay(3, "", 0);
  sink->ProgressRelay(0, "wieder", 5);
  // A fresh code 0 starts again from position 0, not from the last position.
  EXPECT_EQ(ProgressDlg->Position, 0);
  EXPECT_EQ(ProgressDlg->MainPBr->value(), 0);
}

TEST_F(Startup, ExitClosesTheMainWindow) {
  Start();
  // The exit command closes the main window the same way as close().
  MainFrm->Action("FileExitItem")->trigger();
  EXPECT_FALSE(MainFrm->isVisible());
  EXPECT_NE(ReadAll(env.Root() + "Tavolin.log").find("} END\r\n"), std::string::npos);
}

TEST_F(Startup, PanesOpenAndClose) {
  Start();
  // Toggling opens the week plan to 150 and closes it back to 4.
  MainFrm->ToggleWeekPlanPane();
  EXPECT_EQ(MainFrm->WeekPlanHeight(), 150);
  MainFrm->ToggleWeekPlanPane();
  EXPECT_EQ(MainFrm->WeekPlanHeight(), 4);
  const QList<int> s = MainFrm->WPlanSplit->sizes();
  // The pane has been dragged by hand to 90. Toggling from a size that is not collapsed closes it.
  MainFrm->WPlanSplit->setSizes({s[0] + s[1] - 90, 90});  // dragged by the user
  MainFrm->ToggleWeekPlanPane();
  EXPECT_EQ(MainFrm->WeekPlanHeight(), 4);

  MainFrm->SetShoppingPaneOpen(true);
  // The shopping pane opens to a third of the left panel's height and closes to 17.
  EXPECT_EQ(MainFrm->ShoppingPaneHeight(), MainFrm->ChooseParPanel->height() / 3);
  MainFrm->SetShoppingPaneOpen(false);
  EXPECT_EQ(MainFrm->ShoppingPaneHeight(), 17);

  MainFrm->ShowMenuPane(true);
  EXPECT_TRUE(MainFrm->MenuGnd->isVisible());
  MainFrm->ShowMenuPane(false);
  EXPECT_FALSE(MainFrm->MenuGnd->isVisible());

  // The week-plan command (and its button) opens the pane and offers its tip once.
  EXPECT_TRUE(MainFrm->Action("WPlan")->isEnabled());
  EXPECT_TRUE(MainFrm->Action("TBWPlan")->isEnabled());
  // The tool bar button reaches the same command as the menu item and opens the pane to 150.
  MainFrm->Action("TBWPlan")->trigger();
  EXPECT_EQ(MainFrm->WeekPlanHeight(), 150);
}

// The view menu's items and the two view buttons, clicked: one button stays pressed, and the
// print preview, which has no button, leaves pressed the one pressed before it.
TEST_F(Startup, ViewModesFollowTheMenuAndTheButtons) {
  Start();
  OptionsStore& options = *ctx().options;
  // Returns the tool bar widget drawn for an action, the button the user sees.
  const auto button = [](QAction* a) { return MainFrm->MainToolBar->widgetForAction(a); };
  // A fatal ASSERT inside a lambda only leaves the lambda. The failure is still recorded, and the
  // step's checks run on.
  const auto clickButton = [&](QAction* a) {
    QWidget* b = button(a);
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
  };
  const auto clickItem = [](QAction* item) {
    ASSERT_TRUE(test::ClickMenuItem(MainFrm->MainMenu, item));
  };
  // One click, with the stored view mode, the checked menu item and the pressed button expected
  // afterwards.
  struct Step {
    const char* what;
    std::function<void()> click;
    int mode;
    QAction* item;     // the one checked view item
    QAction* pressed;  // the one pressed view button
  };
  QAction* std = MainFrm->ViewStd;
  QAction* html = MainFrm->ViewHTML;
  QAction* print = MainFrm->ViewPrint;
  // Modes are 1 standard, 2 HTML and 3 preview. Preview has no button, so after it the button
  // pressed before stays pressed. Clicking the pressed button keeps it pressed instead of
  // releasing it.
  const Step steps[] = {
      {"HTML item", [&] { clickItem(html); }, 2, html, MainFrm->TBMHTML},
      {"preview item after HTML", [&] { clickItem(print); }, 3, print, MainFrm->TBMHTML},
      {"standard button", [&] { clickButton(MainFrm->TBMView); }, 1, std, MainFrm->TBMView},
      {"preview item after standard", [&] { clickItem(print); }, 3, print, MainFrm->TBMView},
      {"the pressed standard button", [&] { clickButton(MainFrm->TBMView); }, 1, std,
       MainFrm->TBMView},
      {"HTML button", [&] { clickButton(MainFrm->TBMHTML); }, 2, html, MainFrm->TBMHTML},
      {"preview item", [&] { clickItem(print); }, 3, print, MainFrm->TBMHTML},
      {"the pressed HTML button", [&] { clickButton(MainFrm->TBMHTML); }, 2, html,
       MainFrm->TBMHTML},
      {"standard item", [&] { clickItem(std); }, 1, std, MainFrm->TBMView},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.click();
    // Lets queued reactions to the click finish before the checks.
    QApplication::processEvents();
    // The option at index 63 follows each step's view mode.
    EXPECT_EQ(options.Int(63), step.mode);
    // Exactly one view item is checked at a time.
    for (QAction* item : {std, html, print}) EXPECT_EQ(item->isChecked(), item == step.item);
    for (QAction* b : {MainFrm->TBMView, MainFrm->TBMHTML}) {
      EXPECT_EQ(b->isChecked(), b == step.pressed) << b->objectName().toStdString();
      // Pressed is what the user sees: the button is drawn down.
      auto* tool = qobject_cast<QToolButton*>(button(b));
      ASSERT_TRUE(tool);
      EXPECT_EQ(tool->isChecked(), b == step.pressed) << b->objectName().toStdString();
    }
  }
  // No check mark: mode 0 is stored and nothing is checked.
  MainFrm->ViewStd->setChecked(false);
  MainFrm->SetViewMode(0);
  EXPECT_EQ(options.Int(63), 0);
  EXPECT_FALSE(MainFrm->ViewStd->isChecked() || MainFrm->ViewHTML->isChecked() ||
               MainFrm->ViewPrint->isChecked());
}

TEST_F(Startup, TheStoredViewModeComesBackWithItsViewAndItsButton) {
  // Mode 2, stored before the start, must come back with its item checked and its button pressed.
  env.userSettings.Write(kRegParam, "ShowMode", "2");
  Start();
  EXPECT_TRUE(MainFrm->ViewHTML->isEnabled());
  EXPECT_TRUE(MainFrm->ViewPrint->isEnabled());
  EXPECT_TRUE(MainFrm->ViewHTML->isChecked());
  EXPECT_TRUE(MainFrm->TBMHTML->isChecked());
  EXPECT_FALSE(MainFrm->ViewStd->isChecked());
  MainFrm->SetViewMode(3);
  EXPECT_TRUE(MainFrm->ViewPrint->isChecked());
  // Switching the view writes the new mode to the ShowMode setting.
  EXPECT_EQ(Param("ShowMode"), "3");
}

TEST_F(Startup, OneRecipeViewAtATime) {
  Start();
  // The empty view is placed inside the main window's view panel.
  EXPECT_TRUE(EmptyDlg->isVisible());  // the first activation opened the book
  EXPECT_EQ(EmptyDlg->parentWidget(), MainFrm->ShowParPanel);
  // Showing the standard view puts it in the same panel and hides the empty view. Only one view is
  // visible at a time.
  MainFrm->ShowStandardView(showRezDlg, true);
  EXPECT_EQ(showRezDlg->parentWidget(), MainFrm->ShowParPanel);
  EXPECT_TRUE(showRezDlg->isVisible());
  EXPECT_FALSE(EmptyDlg->isVisible());
  MainFrm->ShowEmptyView(EmptyDlg, true);
  EXPECT_FALSE(showRezDlg->isVisible());
  // Hiding the empty view leaves no view shown.
  MainFrm->ShowEmptyView(EmptyDlg, false);
  EXPECT_FALSE(EmptyDlg->isVisible());
}

TEST_F(Startup, LowerWindowsReachTheHigherOnesThroughTheirInterfaces) {
  Start();
  // Each accessor returns the window that serves its interface, so lower windows reach higher ones
  // without depending on the classes themselves.
  EXPECT_EQ(MainWindow(), MainFrm);
  EXPECT_EQ(TipsWindow(), AssistDlg);
  EXPECT_EQ(Lexicon(), LexShowDlg);
  EXPECT_EQ(Season(), SaisonDlg);
  EXPECT_EQ(Linked<SeasonEditor>(), SaisonInpDlg);
  EXPECT_EQ(MenuPlanner(), MenuCenterDlg);
  EXPECT_EQ(Registered<LexiconReorganizer>::Get(), LexShowDlg);
  EXPECT_EQ(BookBackground(), EmptyDlg);
  EXPECT_EQ(OutputView(OutputViewKind::HTML), HTMLRezDlg);
  EXPECT_EQ(OutputView(OutputViewKind::Print), PrintRezDlg);

  // The standard view's menu switches the main window's view by its check marks.
  showRezDlg->showHTMLMnuClick();
  EXPECT_TRUE(MainFrm->ViewHTML->isChecked());
  EXPECT_FALSE(MainFrm->ViewStd->isChecked());
  EXPECT_EQ(ctx().options->Int(63), 2);
  showRezDlg->showPrintMnuClick();
  EXPECT_TRUE(MainFrm->ViewPrint->isChecked());
  EXPECT_FALSE(MainFrm->ViewHTML->isChecked());
  EXPECT_EQ(ctx().options->Int(63), 3);

  // The editor opens the lexicon; a missing author name opens the options window.
  EditRezDlg->showLexikonMnuClick();
  EXPECT_TRUE(LexShowDlg->isVisible());
  // Clearing parameter string 10 makes the button below open the options window.
  ctx().options->SetParaString(10, "");
  bool optionsShown = false;
  // The options window is modal. This zero-delay timer runs inside its loop, notes that it is
  // visible and rejects it, so the click returns. Giving ParaDlg as context drops the call if the
  // window is gone.
  QTimer::singleShot(0, ParaDlg, [&] {
    optionsShown = ParaDlg->isVisible();
    ParaDlg->reject();
  });
  NEditDlg->fillAutorBtnClick();
  EXPECT_TRUE(optionsShown);

  // With the windows destroyed, every accessor returns null instead of a window that no longer
  // exists.
  DestroyAllWindows();
  EXPECT_EQ(MainWindow(), nullptr);
  EXPECT_EQ(TipsWindow(), nullptr);
  EXPECT_EQ(Lexicon(), nullptr);
  EXPECT_EQ(BookBackground(), nullptr);
  EXPECT_EQ(OutputView(OutputViewKind::HTML), nullptr);
  EXPECT_EQ(OutputView(OutputViewKind::Print), nullptr);
}

}  // namespace
}  // namespace tav
