// The maintenance windows in the whole program over the shipped data root: the first-start
// takeover before the start, backup and restore from the main menu, the user survey and the
// nutrient export for Quenora. Shots in both languages (TAVOLIN_SHOTS).
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <unistd.h>

#include "maintenance/data_backup.h"
#include "maintenance/ui/backup_dialog.h"
#include "maintenance/ui/quenora_export_dialog.h"
#include "maintenance/ui/survey_dialog.h"
#include "maintenance/ui/takeover_dialog.h"
#include "platform/text_file.h"
#include "services/text_tools.h"
#include "services/ui/context_list_box.h"
#include "support/file_failure_text.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;
using test::ReadAll;
using test::WriteAll;

// ---- first-start takeover ------------------------------------------------------------------

class TakeoverWindow : public ::testing::Test {
 protected:
  test::TestEnv env;
  // Each test gets its own environment; the tests read its root and data folder, its user
  // settings, its recorded exit code, the message boxes it has shown and the answers queued for
  // them.
  void TearDown() override {
    // Deletes whatever dialog the global UpdaterDlg points to and clears it, so no takeover dialog
    // outlives its test; a dialog on the stack must therefore be taken out of UpdaterDlg before
    // this runs.
    delete UpdaterDlg;
    UpdaterDlg = nullptr;
  }
};

// An older installation has user tables (.dat) beside newly shipped ones (.datu); each ticked
// table is replaced, each unticked one is kept, and the language stored under the legacy key is
// moved to kRegParam.
TEST_F(TakeoverWindow, OlderInstallationChoosesPerTable) {
  const std::string de = env.DataFolder() + "DE/";
  // Each table comes as a pair: the user's own file and the shipped replacement with the extra
  // "u".
  WriteAll(de + "Einheit.dat", "my units");
  WriteAll(de + "Einheit.datu", "new units");
  WriteAll(de + "Gattung.dat", "my categories");
  WriteAll(de + "Gattung.datu", "new categories");
  env.userSettings.Write("Software\\Orlak\\Sapurino\\Param", "AktLanguage", "DE");
  auto* dlg = new TUpdaterDlg(env.Root());
  dlg->PrepareUpdateDialog();
  // Without Version.txt the installation is of version 1: the ingredients are always taken.
  EXPECT_TRUE(dlg->ZutatenCB->isChecked());
  // Checked and disabled: the user cannot keep their own ingredients when the installation is of
  // version 1.
  EXPECT_FALSE(dlg->ZutatenCB->isEnabled());
  EXPECT_EQ(env.userSettings.Read(kRegParam, "AktLanguage"), "DE") << "legacy key moved";
  test::WhileShown(dlg, [&] {
    EXPECT_TRUE(dlg->UpdateGrp->isVisible());
    EXPECT_FALSE(dlg->HelloGrp->isVisible());
    EXPECT_TRUE(dlg->IDCancel->isVisible());
    for (QCheckBox* box : {dlg->RezepteCB, dlg->GattungenCB, dlg->EinheitenCB, dlg->LexikaCB,
                           dlg->HTMLCB, dlg->BackPicCB})
      EXPECT_TRUE(box->isChecked());
    // Unticks the categories; the memo then explains what keeping them means, which is why its
    // text is checked right after the click.
    dlg->GattungenCB->click();
    EXPECT_TRUE(dlg->MemoTxt->toPlainText().startsWith("Die Original-Gattungen"));
    test::Shot(dlg, "takeover_update");
    // Runs the takeover from inside the shown dialog, as the start button would.
    dlg->IDStartClick();
  });
  EXPECT_TRUE(dlg->Started());
  // The exit code stays at -1 after a takeover, while a cancel or a close leaves 0.
  EXPECT_EQ(env.exitCode, -1);
  // Units were ticked and are replaced; categories were unticked and keep the user's bytes, yet
  // their unused .datu is removed all the same.
  EXPECT_EQ(ReadAll(de + "Einheit.dat"), "new units");
  EXPECT_EQ(ReadAll(de + "Gattung.dat"), "my categories");
  EXPECT_FALSE(FileExists(de + "Gattung.datu"));
  // The install log gets a line for the kept category table, starting with its full path.
  EXPECT_NE(ReadAll(env.Root() + "InstLog.txt").find(de + "Gattung.dat;-;0;99;0."),
            std::string::npos);
}

// Cancelling ends the program with exit code 0 and leaves both the user's table and the shipped
// one untouched.
TEST_F(TakeoverWindow, CancelOnAnOlderInstallationTakesNothing) {
  const std::string de = env.DataFolder() + "DE/";
  WriteAll(de + "Einheit.dat", "my units");
  WriteAll(de + "Einheit.datu", "new units");
  auto* dlg = new TUpdaterDlg(env.Root());
  dlg->PrepareUpdateDialog();
  test::WhileShown(dlg, [&] {
    ASSERT_TRUE(dlg->UpdateGrp->isVisible());
    EXPECT_TRUE(test::Click(dlg->IDCancel));
    // The click may close the dialog later than it returns, so the test polls for up to 2000 ms
    // until the dialog is hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }, 2000));
  });
  EXPECT_FALSE(dlg->Started());
  EXPECT_EQ(env.exitCode, 0);
  EXPECT_EQ(ReadAll(de + "Einheit.dat"), "my units");
  EXPECT_EQ(ReadAll(de + "Einheit.datu"), "new units");
}

// Only data without a readable version counts as version 1 and locks the ingredients; in every
// case they stay ticked.
TEST_F(TakeoverWindow, OnlyDataOfTheFormerGenerationLocksTheIngredients) {
  WriteAll(env.DataFolder() + "DE/Einheit.dat", "my units");
  struct Case {
    // Each case gives the exact bytes of Version.txt, including the CRLF.
    const char* version;  // nullptr: no Version.txt
    bool locked;
  } cases[] = {
      {nullptr, true},               // data of the former generation
      {"1.52\r\n", true},            // too short for a version: 1
      {"Tavolin: 1.00\r\n", false},  // what this program writes at every start
      {"Tavolin: 4.21\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version ? c.version : "none");
    (void)RemoveFile(env.Root() + "Version.txt");  // the first case has none
    if (c.version) WriteAll(env.Root() + "Version.txt", c.version);
    TUpdaterDlg dlg(env.Root());
    dlg.PrepareUpdateDialog();
    // The box is enabled exactly when the case is not locked.
    EXPECT_EQ(dlg.ZutatenCB->isEnabled(), !c.locked);
    EXPECT_TRUE(dlg.ZutatenCB->isChecked());
    if (!c.locked) test::Shot(&dlg, "takeover_update_own_installation");
    UpdaterDlg = nullptr;
  }
}

// Only shipped .datu files and no user tables: the window shows the welcome group instead of the
// table choice and has no cancel button, so closing it is the only way out.
TEST_F(TakeoverWindow, FreshInstallationWelcomesAndCancelEndsTheProgram) {
  WriteAll(env.DataFolder() + "DE/einheit.datu", "units");
  auto* dlg = new TUpdaterDlg(env.Root());
  dlg->PrepareUpdateDialog();
  test::WhileShown(dlg, [&] {
    EXPECT_FALSE(dlg->UpdateGrp->isVisible());
    EXPECT_TRUE(dlg->HelloGrp->isVisible());
    EXPECT_FALSE(dlg->IDCancel->isVisible());
    EXPECT_FALSE(dlg->Image1->pixmap().isNull());
    EXPECT_TRUE(
        dlg->HelloTxt->toPlainText().endsWith(QString::fromUtf8("Viel Spaß mit Tavolin !")));
    test::Shot(dlg, "takeover_welcome");
    dlg->close();  // the title bar's close button
  });
  EXPECT_FALSE(dlg->Started());
  EXPECT_EQ(env.exitCode, 0);
  EXPECT_TRUE(FileExists(env.DataFolder() + "DE/einheit.datu")) << "nothing taken";
}

// ---- the windows of the running program ----------------------------------------------------

const char kAnswers[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<tantwort>\r\n  <antwort id=\"f_seit\" "
    "type=\"RBTN\">\r\n    <value>s2</value>\r\n  </antwort>\r\n</tantwort>\r\n";

// Starts the kitchen program over a two-recipe book, a recipe picture and earlier survey answers,
// so backup, restore and the survey have real data to work on.
class MaintenanceWindows : public test::KitchenProgram {
 protected:
  void SetUp() override {
    KitchenProgram::SetUp();
    // The second dish name has non-ASCII bytes, so the book and its backup carry them too.
    MakeBook({Dish("Linsensuppe", 4, {Line("250", "g", "Linsen")}, "Kochen."),
              Dish("K\xE4sesp\xE4tzle", 2, {Line("400", "g", "Sp\xE4tzle")}, "Backen.")});
    // A 4000-byte file under Pics gives the backup a picture to copy.
    WriteAll(env.Root() + "Pics/suppe.jpg", std::string(4000, '\xD8'));
    // These exact bytes are compared again after the restore and after the failed survey export.
    WriteAll(env.DataFolder() + "Antwort.xml", kAnswers);
  }
  std::string Root() const { return env.Root(); }
};

TEST_F(MaintenanceWindows, BackupThenRestoreTheListedBackup) {
  Start();
  const std::string book = env.DataFolder() + "Hausbuch.bok";
  const std::string bookBytes = ReadAll(book);
  // The first lambda runs while the modal window opened by the second is shown.
  WhileModal(
      [&] {
        TBackupDlg* d = BackupDlg;
        ASSERT_TRUE(d && d->isVisible());
        EXPECT_EQ(d->BackupPCtl->currentWidget(), d->BackupPnl);
        // The default settings: everything ticked, all books, the backup folder of the root.
        for (QCheckBox* box : {d->BKBookChk, d->BCRecPicsChk, d->BCZutPicsChk, d->BCDBsChk,
                               d->BCKontenChk, d->BCLexikonChk, d->BCHTMLChk})
          EXPECT_TRUE(box->isChecked()) << fromQ(box->objectName());
        EXPECT_TRUE(d->BKBookAllChk->isChecked());
        // The default backup path is the root's Backup folder, with a trailing slash.
        EXPECT_EQ(fromQ(d->BPathEdt->text()), Root() + "Backup/");
        EXPECT_FALSE(d->BLogbuchGrp->isVisible());
        EXPECT_EQ(test::ListTexts(d->BKBookLiBo), std::vector<std::string>{"Hausbuch"});
        Shot(d, "backup_DE");
        // Entered without a trailing slash; starting the backup adds one and stores the path in
        // the user settings.
        d->BPathEdt->setText(toQ(Root() + "Sicherungen"));
        EXPECT_TRUE(test::Click(d->BStartBtn));
        EXPECT_EQ(fromQ(d->BPathEdt->text()), Root() + "Sicherungen/");
        EXPECT_EQ(env.userSettings.Read("Software\\Brimo\\Tavolin\\Backup", "BackupPath"),
                  Root() + "Sicherungen/");
        EXPECT_TRUE(d->BLogbuchGrp->isVisible());
        // The log list gets more than three lines, ends with language text 599 and selects that
        // last row.
        ASSERT_GT(d->BLogLiBo->count(), 3);
        EXPECT_EQ(fromQ(d->BLogLiBo->item(d->BLogLiBo->count() - 1)->text()), GetLangText(599));
        EXPECT_EQ(d->BLogLiBo->currentRow(), d->BLogLiBo->count() - 1);
        Shot(d, "backup_run_DE");

        // On the restore tab the list shows the one backup just made, and the log list shows its
        // log, whose first line starts with "Tavolin - Backup ".
        d->BackupPCtl->setCurrentWidget(d->RestorePnl);
        ASSERT_EQ(d->BackupsLiBo->count(), 1);
        EXPECT_GT(d->LogfileLiBo->count(), 3);
        EXPECT_TRUE(fromQ(d->LogfileLiBo->item(0)->text()).rfind("Tavolin - Backup ", 0) == 0);
        Shot(d, "restore_DE");
        // The field changed after listing: restore still acts on the listed backup.
        d->BPathEdt->setText(toQ(Root() + "Anderswo/"));
        WriteAll(book, "overwritten");
        WriteAll(env.DataFolder() + "Antwort.xml", "");
        // Yes confirms the restore, then OK acknowledges the closing message; the restore then
        // ends the program with exit code 0.
        env.messages.answers = {IDYES, IDOK};
        EXPECT_TRUE(test::Click(d->RStartBtn));
        EXPECT_EQ(env.exitCode, 0) << "the program ends after a restore";
        EXPECT_TRUE(d->RLogbuchGrp->isVisible());
      },
      [] { MainFrm->BackupMnuClick(); });
  EXPECT_EQ(ReadAll(book), bookBytes);
  EXPECT_EQ(ReadAll(env.DataFolder() + "Antwort.xml"), kAnswers);
  // The first box is the restore question, the second is language text 603.
  ASSERT_EQ(env.messages.shown.size(), 2u);
  EXPECT_EQ(env.messages.shown[1].text, GetLangText(603));
}

TEST_F(MaintenanceWindows, EmptyPathAndDeletingABackup) {
  Start();
  WhileModal(
      [&] {
        TBackupDlg* d = BackupDlg;
        // A click on a book chooses the books one by one.
        ASSERT_TRUE(test::ClickCell(d->BKBookLiBo, 0));
        EXPECT_TRUE(d->BKBookChooseChk->isChecked());
        EXPECT_FALSE(d->BKBookAllChk->isChecked());
        // With an empty path the start is refused with language text 1050, and the choice group
        // stays enabled.
        d->BPathEdt->setText(QString());
        EXPECT_TRUE(test::Click(d->BStartBtn));
        ASSERT_EQ(env.messages.shown.size(), 1u);
        EXPECT_EQ(env.messages.shown[0].text, GetLangText(1050));
        EXPECT_TRUE(d->BChooseGrp->isEnabled());
        d->BPathEdt->setText(toQ(Root() + "Backup/"));
        EXPECT_TRUE(test::Click(d->BStartBtn));
        d->BackupPCtl->setCurrentWidget(d->RestorePnl);
        ASSERT_EQ(d->BackupsLiBo->count(), 1);
        // No leaves the backup listed; only Yes deletes it, together with its folder, which leaves
        // Backup empty.
        env.messages.answers = {IDNO};
        EXPECT_TRUE(test::Click(d->DelBtn));
        EXPECT_EQ(d->BackupsLiBo->count(), 1);
        env.messages.answers = {IDYES};
        EXPECT_TRUE(test::Click(d->DelBtn));
        EXPECT_EQ(d->BackupsLiBo->count(), 0);
        EXPECT_TRUE(ListFolder(Root() + "Backup/").empty());
      },
      [] { MainFrm->BackupMnuClick(); });
}

// The log beside the backups list is the log of the backup chosen there, by mouse or by key.
TEST_F(MaintenanceWindows, TheLogFollowsTheChosenBackup) {
  // Two backup folders with distinct log lines; the list shows the folder names, which is why
  // logOf can build the expected line from an item's text.
  for (const char* name : {"TavolinBackup_2020.1.1_10.00.00", "TavolinBackup_2021.1.1_10.00.00"})
    WriteAll(Root() + "Backup/" + name + "/Backup.log", std::string("log of ") + name + "\r\n");
  Start();
  WhileModal(
      [&] {
        TBackupDlg* d = BackupDlg;
        d->BackupPCtl->setCurrentWidget(d->RestorePnl);
        ASSERT_EQ(d->BackupsLiBo->count(), 2);
        const auto logOf = [&](int row) {
          return "log of " + fromQ(d->BackupsLiBo->item(row)->text());
        };
        const auto shown = [&] {
          return d->LogfileLiBo->count() ? fromQ(d->LogfileLiBo->item(0)->text()) : "";
        };
        // When the tab opens, row 1 is chosen and its log is shown.
        EXPECT_EQ(shown(), logOf(1));
        // A click with Ctrl takes the choice back, a plain click chooses the backup again.
        ASSERT_TRUE(test::ClickCell(d->BackupsLiBo, 1, 0, Qt::ControlModifier));
        EXPECT_EQ(d->LogfileLiBo->count(), 0);
        ASSERT_TRUE(test::ClickCell(d->BackupsLiBo, 1));
        EXPECT_EQ(shown(), logOf(1));
        // The key moves the choice to row 0, and the log follows the key as it follows the mouse.
        test::PressKey(Qt::Key_Up);
        EXPECT_EQ(d->BackupsLiBo->currentRow(), 0);
        EXPECT_EQ(shown(), logOf(0));
      },
      [] { MainFrm->BackupMnuClick(); });
}

TEST_F(MaintenanceWindows, BackupWindowInEnglish) {
  Start("EN");
  WhileModal(
      [&] {
        TBackupDlg* d = BackupDlg;
        EXPECT_EQ(d->BKBookAllChk->text(), "all cookbooks");
        EXPECT_EQ(d->BackupPCtl->tabText(1), "Restore (bring the database back)");
        Shot(d, "backup_EN");
        // Runs a backup to the default path, so the restore tab has an entry for the shot.
        d->BStartBtnClick();
        d->BackupPCtl->setCurrentWidget(d->RestorePnl);
        Shot(d, "restore_EN");
      },
      [] { MainFrm->BackupMnuClick(); });
}

// A backup on a disk that has turned read-only: the deletion says, in English, which entry
// stayed and why; the backup stays listed.
TEST_F(MaintenanceWindows, ABackupTheDiskKeepsIsSaidWithTheEntryAndTheReason) {
  // 4 << 20 is 4194304 bytes, a 4 MiB disk; the test is skipped where such a disk cannot be
  // mounted.
  test::TmpfsMount disk(4 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
  Start("EN");
  WhileModal(
      [&] {
        TBackupDlg* d = BackupDlg;
        d->BPathEdt->setText(toQ(disk.Path()));
        ASSERT_TRUE(test::Click(d->BStartBtn));
        d->BackupPCtl->setCurrentWidget(d->RestorePnl);
        ASSERT_EQ(d->BackupsLiBo->count(), 1);
        const std::string folder = fromQ(d->BackupsLiBo->item(0)->text());
        // The disk turns read-only only after the backup is on it, so the backup is listed but
        // cannot be deleted.
        ASSERT_TRUE(disk.MakeReadOnly());
        // Earlier boxes are dropped so that shown[0] is the deletion question and shown[1] the
        // failure.
        env.messages.shown.clear();
        env.messages.answers = {IDYES};
        EXPECT_TRUE(test::Click(d->DelBtn));
        ASSERT_EQ(env.messages.shown.size(), 2u);
        // The box names the backup, then the first entry that stayed with the disk's reason.
        const std::string& text = env.messages.shown[1].text;
        // The message starts with language text 1055 and the backup's full path, then a blank
        // line.
        const std::string head = GetLangText(1055) + disk.Path() + folder;
        EXPECT_EQ(text.rfind(head + "\n\n", 0), 0u) << text;
        // The reason is the second line the failure text gives for a read-only entry; the message
        // must end with it.
        const std::string reason = "\n" + SplitLines(test::FailureLine("x", test::kReadOnly))[1];
        EXPECT_TRUE(text.ends_with(reason)) << text;
        // The entry that stayed is named by a path inside the backup folder.
        EXPECT_NE(text.find(disk.Path() + folder + "/"), std::string::npos) << text;
        EXPECT_EQ(env.messages.shown[1].title, GetLangText(15));
        EXPECT_EQ(d->BackupsLiBo->count(), 1);
      },
      [] { MainFrm->BackupMnuClick(); });
}

// Answers given and confirmed with OK are written out, shown as a text export and read back when
// the survey opens again.
TEST_F(MaintenanceWindows, SurveyAnswersComeBack) {
  Start();
  TUmfrageDlg* d = UmfrageDlg;
  WhileModal(
      [&] {
        ASSERT_TRUE(d->isVisible());
        const std::vector<FRAGE>& q = d->Questions();
        ASSERT_GE(q.size(), 6u);
        EXPECT_EQ(d->TitleTxt->text(), "Tavolin Benutzer Umfrage");
        Shot(d, "survey_DE");
        d->findChild<QRadioButton*>("s3")->setChecked(true);
        d->findChild<QCheckBox*>("t1")->setChecked(true);
        d->findChild<QCheckBox*>("t6")->setChecked(true);
        // Characters that are special in XML check that the answers survive their file and come
        // back unchanged.
        d->findChild<QLineEdit*>("f_herkunft")->setText(toQ("Oma & <Kochbuch>"));
        d->findChild<QPlainTextEdit*>("f_wunsch")
            ->setPlainText(toQ("Mehr K\xE4se\nund 3 < 4 & mehr"));
        // OK shows language text 566 and opens Export/Umfrage.txt through the shell.
        d->OKBtnClick();
      },
      [] { MainFrm->UmfrageMnuClick(); });
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text, GetLangText(566));
  ASSERT_EQ(env.shell.opened.size(), 1u);
  EXPECT_EQ(env.shell.opened[0], Root() + "Export/Umfrage.txt");
  // The text export holds the answer as typed, indented by two spaces and ended by CRLF.
  EXPECT_NE(ReadAll(Root() + "Export/Umfrage.txt").find("  Oma & <Kochbuch>\r\n"),
            std::string::npos);

  WhileModal(
      [&] {
        // s3 replaces s2, the earlier answer of the same question in kAnswers.
        EXPECT_TRUE(d->findChild<QRadioButton*>("s3")->isChecked());
        EXPECT_FALSE(d->findChild<QRadioButton*>("s1")->isChecked());
        EXPECT_TRUE(d->findChild<QCheckBox*>("t6")->isChecked());
        EXPECT_FALSE(d->findChild<QCheckBox*>("t2")->isChecked());
        EXPECT_EQ(d->findChild<QLineEdit*>("f_herkunft")->text(), toQ("Oma & <Kochbuch>"));
        EXPECT_EQ(d->findChild<QPlainTextEdit*>("f_wunsch")->toPlainText(),
                  toQ("Mehr K\xE4se\nund 3 < 4 & mehr"));
      },
      [] { MainFrm->UmfrageMnuClick(); });
}

// A survey written for this test checks heights in line units, the skipped combo question and that
// one question keeps only one of two stored radio answers.
TEST_F(MaintenanceWindows, SurveyLayoutAndRadioGroups) {
  WriteAll(env.DataFolder() + "DE/Umfrage.xml",
           "<umfrage><frage id=\"a\" type=\"TEXT\" lines=\"3\"><text>x</text></frage>"
           "<frage id=\"c\" type=\"COBO\"><text>nie</text></frage>"
           "<frage id=\"r\" type=\"RBTN\"><text>eins|zwei</text><auswahl id=\"r1\" text=\"1\"/>"
           "<auswahl id=\"r2\" text=\"2\"/></frage>"
           "<frage id=\"s\" type=\"RBTN\"><text>andere</text><auswahl id=\"s1\" text=\"1\"/>"
           "</frage><frage id=\"e\" type=\"EDIT\"><text>Name</text></frage></umfrage>");
  // Question r has two stored values; question s has one.
  WriteAll(env.DataFolder() + "Antwort.xml",
           "<tantwort><antwort id=\"r\" type=\"RBTN\"><value>r1</value><value>r2</value>"
           "</antwort><antwort id=\"s\" type=\"RBTN\"><value>s1</value></antwort></tantwort>");
  Start();
  TUmfrageDlg* d = UmfrageDlg;
  WhileModal(
      [&] {
        // Every height below is a multiple of this unit.
        const int H = d->LineUnit();
        QWidget* text = d->findChild<QWidget*>("a");
        QWidget* radios = d->findChild<QWidget*>("r_1");
        ASSERT_TRUE(text && radios);
        EXPECT_EQ(text->height(), 3 * H);
        // The radio block starts 3 * H + 10 below the text field's top: its three lines plus a
        // 10-pixel gap, with nothing made for the combo question between them.
        EXPECT_EQ(radios->y(), text->y() + 3 * H + 10) << "a combo box takes no space";
        // The test expects five line units for the two-choice question.
        EXPECT_EQ(radios->height(), (2 + 2 + 1) * H);
        EXPECT_EQ(d->findChild<QWidget*>("c"), nullptr);
        // Two chosen radio buttons of one question: the later one wins; the other question's
        // own button stays selected.
        EXPECT_FALSE(d->findChild<QRadioButton*>("r1")->isChecked());
        EXPECT_TRUE(d->findChild<QRadioButton*>("r2")->isChecked());
        EXPECT_TRUE(d->findChild<QRadioButton*>("s1")->isChecked());
        // The edit field is 1.5 line units high, cut to an int.
        EXPECT_EQ(d->findChild<QLineEdit*>("e")->height(), static_cast<int>(1.5 * H));
        // The layout is run first so that the widths below are final.
        d->layout()->activate();
        // The content is at most 500 wide and the left panel takes half of the rest, or 0 when
        // narrower; for a width of 800: 150 and 500.
        EXPECT_NEAR(d->LinksPnl->width(), std::max((d->width() - 500) / 2, 0), 1);
        EXPECT_NEAR(d->Panel1->width(), std::min(d->width(), 500), 1);
      },
      [] { MainFrm->UmfrageMnuClick(); });
}

TEST_F(MaintenanceWindows, SurveyTextThatCannotBeWrittenIsSaid) {
  Start();
  // The export folder is a file: Umfrage.txt cannot be made there.
  ASSERT_TRUE(DataBackup::DeleteFolderTree(Root() + "Export"));
  ::rmdir((Root() + "Export").c_str());
  WriteAll(Root() + "Export", "no folder");
  TUmfrageDlg* d = UmfrageDlg;
  WhileModal(
      [&] {
        d->findChild<QCheckBox*>("t1")->setChecked(true);
        d->OKBtnClick();
        // After the failed export the dialog stays open and confirms nothing.
        EXPECT_TRUE(d->isVisible()) << "not confirmed, not closed";
      },
      [] { MainFrm->UmfrageMnuClick(); });
  ASSERT_EQ(env.messages.shown.size(), 1u);
  // The message joins language text 373 with the folder's path and the not-a-folder reason.
  EXPECT_EQ(env.messages.shown[0].text,
            test::WithFailure(GetLangText(373), Root() + "Export", test::kNotAFolder));
  // The answers file keeps the bytes of kAnswers, so the failed export wrote no answers either.
  EXPECT_EQ(ReadAll(env.DataFolder() + "Antwort.xml"), kAnswers) << "the earlier answers stay";
  EXPECT_TRUE(env.shell.opened.empty());
}

// Ticks the survey's first answer ("Rezepte sammeln und bearbeiten") and clicks OK, as the
// user does; false when the box is not there.
bool TickFirstUseAndClickOk(TUmfrageDlg* d) {
  // Clicks with the mouse as a user would; false when the box is missing or the click did not tick
  // it.
  QCheckBox* box = d->findChild<QCheckBox*>("t1");
  if (!box) return false;
  // The box may lie outside the scrolled area; the click would miss it without scrolling first.
  d->UmfrageScroll->ensureWidgetVisible(box);
  QTest::mouseClick(box, Qt::LeftButton);
  if (!box->isChecked()) return false;
  QTest::mouseClick(d->OKBtn, Qt::LeftButton);
  return true;
}

// Earlier answers in another encoding (UTF-16 from an editor): OK keeps them as
// "Antwort.xml.damaged" and says so before it writes the new answers.
TEST_F(MaintenanceWindows, SurveyAnswersInAnotherEncodingAreKeptBeforeOkWritesAnew) {
  // UTF-16LE bytes: the byte-order mark, then each ASCII byte of kAnswers followed by a zero byte.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string(kAnswers)) utf16 += std::string{c, '\0'};
  WriteAll(env.DataFolder() + "Antwort.xml", utf16);
  Start();
  TUmfrageDlg* d = UmfrageDlg;
  WhileModal([&] { ASSERT_TRUE(TickFirstUseAndClickOk(d)); }, [] { MainFrm->UmfrageMnuClick(); });
  const std::string path = env.DataFolder() + "Antwort.xml";
  // The old bytes are kept whole in the .damaged copy, and the new file holds the ticked answer.
  EXPECT_EQ(ReadAll(path + ".damaged"), utf16);
  EXPECT_NE(ReadAll(path).find("<value>t1</value>"), std::string::npos);
  // First the notice of the kept copy (text 1076 with both paths), then the usual confirmation
  // 566.
  ASSERT_EQ(env.messages.shown.size(), 2u);
  EXPECT_EQ(env.messages.shown[0].text,
            FormatLangText(GetLangText(1076), {path, path + ".damaged"}));
  EXPECT_EQ(env.messages.shown[1].text, GetLangText(566));
}

// Answers that could not be read (a folder in the file's place) are said when the window opens
// and written over only after Yes: after No the window stays open with the answers, and nothing
// is written.
TEST_F(MaintenanceWindows, SurveyAnswersThatCouldNotBeReadStayAfterNo) {
  // A folder with a file inside takes the answers' place, so they cannot be read.
  const std::string path = env.DataFolder() + "Antwort.xml";
  ASSERT_TRUE(RemoveFile(path));
  WriteAll(path + "/inside.txt", "kept");
  Start();
  TUmfrageDlg* d = UmfrageDlg;
  // The one queued answer is for the question at the first OK.
  env.messages.answers = {IDNO};
  WhileModal(
      [&] {
        // Said as the window opened, before anything is saved.
        ASSERT_EQ(env.messages.shown.size(), 1u);
        EXPECT_EQ(env.messages.shown[0].text,
                  FormatLangText(GetLangText(1137), {path}) + "\n\n" + GetLangText(1229));
        // The first OK asks whether to write over (text 1077) and gets No: the window stays open,
        // with the tick in place.
        ASSERT_TRUE(TickFirstUseAndClickOk(d));
        EXPECT_TRUE(d->isVisible()) << "not written, not closed";
        EXPECT_TRUE(d->findChild<QCheckBox*>("t1")->isChecked());
        // A second OK is refused without asking again; reject closes the window.
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);  // asked once: now refused quietly
        d->reject();
      },
      [] { MainFrm->UmfrageMnuClick(); });
  // The folder and its file are kept, no .damaged copy is made and no export is written or opened.
  EXPECT_EQ(ReadAll(path + "/inside.txt"), "kept");
  EXPECT_FALSE(EntryExists(path + ".damaged"));
  EXPECT_FALSE(EntryExists(Root() + "Export/Umfrage.txt"));
  ASSERT_EQ(env.messages.shown.size(), 2u);
  EXPECT_EQ(env.messages.shown[1].text,
            FormatLangText(GetLangText(1077), {path, path + ".damaged"}));
  EXPECT_TRUE(env.shell.opened.empty());
}

TEST_F(MaintenanceWindows, SurveyInEnglish) {
  Start("EN");
  WhileModal([&] { Shot(UmfrageDlg, "survey_EN"); }, [] { MainFrm->UmfrageMnuClick(); });
}

// Nutrients chosen by button or double click, each chosen only once, are exported to
// QN_Sync/bsl.snc only when that folder exists, and are read back when the window opens again.
TEST_F(MaintenanceWindows, QuenoraNutrientsAreChosenAndExported) {
  Start();
  TQuenoraDlg* d = QuenoraDlg;
  WhileModal(
      [&] {
        ASSERT_GT(d->StoffLiBo->count(), 10);
        EXPECT_GT(d->BLSTre->topLevelItemCount(), 5);
        EXPECT_FALSE(d->Button3->isEnabled());
        EXPECT_EQ(d->StoffGrd->rowCount(), 1);
        // Energy by the button, water by a double click, both again: each is chosen once.
        ASSERT_TRUE(test::ClickCell(d->StoffLiBo, 0));
        ASSERT_TRUE(test::Click(d->AddStoffBtn));
        ASSERT_EQ(d->Chosen().size(), 1u);
        ASSERT_TRUE(test::DoubleClickCell(d->StoffLiBo, 2));
        ASSERT_EQ(d->Chosen().size(), 2u);
        // Both rows chosen together and added again: the count stays 2, so no nutrient is added
        // twice.
        ASSERT_TRUE(test::ClickCell(d->StoffLiBo, 0));
        ASSERT_TRUE(test::ClickCell(d->StoffLiBo, 2, 0, Qt::ControlModifier));
        ASSERT_TRUE(test::Click(d->AddStoffBtn));
        ASSERT_EQ(d->Chosen().size(), 2u);
        EXPECT_EQ(d->StoffGrd->rowCount(), 2);
        // Column 1 of the grid holds the unit, "kcal" for energy.
        EXPECT_EQ(fromQ(d->StoffGrd->item(0, 1)->text()), "kcal");
        EXPECT_EQ(d->StoffGrd->horizontalHeaderItem(0)->text(), "Inhaltsstoffname");
        Shot(d, "quenora_DE");
        // Without the QN_Sync folder the export fails: text 1175, a blank line, then 1170 with the
        // file and the reason 1226; the folder is not made.
        d->StartExportBtnClick();  // no QN_Sync folder yet
        ASSERT_EQ(env.messages.shown.size(), 1u);
        // In the program's language, with the file and the system's reason.
        EXPECT_EQ(
            env.messages.shown[0].text,
            GetLangText(1175) + "\n\n" +
                FormatLangText(GetLangText(1170), {Root() + "QN_Sync/bsl.snc", GetLangText(1226)}));
        EXPECT_EQ(env.messages.shown[0].title, GetLangText(15));
        EXPECT_FALSE(EntryExists(Root() + "QN_Sync"));
        // Once the folder exists the export writes both nutrients.
        ASSERT_TRUE(MakeDirs(Root() + "QN_Sync"));
        d->StartExportBtnClick();
        // Energy is removed after the export, so the file still holds both.
        ASSERT_TRUE(test::ClickCell(d->StoffGrd, 0));
        ASSERT_TRUE(test::Click(d->RemoveStoffBtn));
        EXPECT_EQ(d->Chosen().size(), 1u);
        EXPECT_EQ(d->StoffGrd->rowCount(), 1);
        EXPECT_EQ(fromQ(d->StoffGrd->item(0, 2)->text()), "ZW") << "energy removed";
      },
      [] { MainFrm->QuenoraMnuClick(); });
  const std::string file = ReadAll(Root() + "QN_Sync/bsl.snc");
  // One line per nutrient, two codes joined by "#", ended by CRLF.
  EXPECT_EQ(file, "GCAL#GCAL\r\nZW#ZW\r\n");
  // Reopening reads the two nutrients back from the file, not the one left in the grid.
  WhileModal([&] { EXPECT_EQ(d->Chosen().size(), 2u) << "read back from the file"; },
             [] { MainFrm->QuenoraMnuClick(); });
}

// A nutrient file with a line the window drops (a code this food database lacks): the export
// keeps the file as "bsl.snc.damaged" and says so before it writes the chosen nutrients.
TEST_F(MaintenanceWindows, QuenoraExportKeepsAFileItDidNotReadWhole) {
  const std::string path = Root() + "QN_Sync/bsl.snc";
  // The first line has a known code, the second a code this food database lacks; the window drops
  // that line and reads one nutrient.
  const std::string earlier = "GCAL#KCAL\r\nXQ9#ALT\r\n";
  WriteAll(path, earlier);
  Start();
  TQuenoraDlg* d = QuenoraDlg;
  WhileModal(
      [&] {
        ASSERT_EQ(d->Chosen().size(), 1u);
        // The first export keeps the file as .damaged and says so with text 1076.
        QTest::mouseClick(d->StartExportBtn, Qt::LeftButton);
        ASSERT_EQ(env.messages.shown.size(), 1u);
        EXPECT_EQ(env.messages.shown[0].text,
                  FormatLangText(GetLangText(1076), {path, path + ".damaged"}));
        // A second export says nothing more.
        QTest::mouseClick(d->StartExportBtn, Qt::LeftButton);  // said once
        EXPECT_EQ(env.messages.shown.size(), 1u);
      },
      [] { MainFrm->QuenoraMnuClick(); });
  EXPECT_EQ(ReadAll(path + ".damaged"), earlier);
  // The line that was read is written back with its second field as read, "KCAL", and the dropped
  // line is gone.
  EXPECT_EQ(ReadAll(path), "GCAL#KCAL\r\n");
}

TEST_F(MaintenanceWindows, QuenoraInEnglish) {
  Start("EN");
  WhileModal(
      [&] {
        // The grid's header follows the program's language.
        EXPECT_EQ(QuenoraDlg->StoffGrd->horizontalHeaderItem(0)->text(), "Nutrient name");
        Shot(QuenoraDlg, "quenora_EN");
      },
      [] { MainFrm->QuenoraMnuClick(); });
}

}  // namespace
}  // namespace tav
