/*
 * Builds the two-tab backup and restore dialog, keeps its choices in the user settings section and
 * drives DataBackup for backup, listing, log display, restore and deletion. FormShow rebuilds the
 * book list from the open cookbooks and restores checks, flags and path from settings. The start
 * button writes them back in one held write, then runs the backup while streaming log lines into
 * the visible list. Restore and delete work on listedPath_, the path captured when the list was
 * last filled, so later edits of the path field cannot redirect them. A restore ends the process
 * whatever its outcome.
 */
#include "maintenance/ui/backup_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "recipedb/cookbook_list.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"

namespace tav {

// Set by the constructor to the dialog being built.
TBackupDlg* BackupDlg = nullptr;

namespace {

const char kSection[] = "Software\\Brimo\\Tavolin\\Backup";

// Without a user settings store, reads give the default and writes are dropped.
std::string ReadValue(const char* name, const std::string& def) {
  return ctx().userSettings ? ctx().userSettings->Read(kSection, name, def) : def;
}

void WriteValue(const std::string& name, const std::string& value) {
  if (ctx().userSettings) ctx().userSettings->Write(kSection, name, value);
}

bool ReadFlag(const char* name) {
  // A flag is on only when its value parses to exactly 1. A missing value defaults to "1", so
  // boxes start checked, while "0" or non-numeric text reads as off.
  return std::atoi(ReadValue(name, "1").c_str()) == 1;
}

void WriteFlag(const char* name, bool on) {
  WriteValue(name, on ? "1" : "0");
}

// One of the six set boxes with its settings value.
struct SetBox {
  // A pointer to member lets one table drive the layout, loading and saving of the six boxes.
  QCheckBox* TBackupDlg::*box;
  const char* value;
};
// The order here is the order of the boxes on the page.
const SetBox kSetBoxes[] = {
    {&TBackupDlg::BCRecPicsChk, "BCRecPics"}, {&TBackupDlg::BCZutPicsChk, "BCZutPics"},
    {&TBackupDlg::BCDBsChk, "BCDBs"},         {&TBackupDlg::BCLexikonChk, "BCLexikon"},
    {&TBackupDlg::BCKontenChk, "BCKonten"},   {&TBackupDlg::BCHTMLChk, "BCHTML"},
};

}  // namespace

TBackupDlg::TBackupDlg(QWidget* parent) : QDialog(parent) {
  BackupDlg = this;
  setObjectName(QStringLiteral("BackupDlg"));
  setWindowTitle(toQ("Datensicherung"));

  BackupPCtl = Named<QTabWidget>(this, "BackupPCtl");
  // Both pages are made without a parent; addTab gives them to the tab widget.
  BackupPnl = Named<QWidget>(nullptr, "BackupPnl");
  RestorePnl = Named<QWidget>(nullptr, "RestorePnl");
  BackupPCtl->addTab(BackupPnl, toQ("Backup (Sichern der Datenbank)"));
  BackupPCtl->addTab(RestorePnl, toQ("Restore (Wiedereinspielen der Datenbank)"));

  // The backup page: what to save, where, and the log of the run.
  BChooseGrp = Named<QGroupBox>(BackupPnl, "BChooseGrp");
  BChooseGrp->setTitle(toQ(" Was soll ales gesichert werden ? "));
  BKBookChk = Captioned<QCheckBox>(BChooseGrp, "BKBookChk",
                                   "Kochb\xFC"
                                   "cher");
  BKBookChooseChk = Captioned<QRadioButton>(BChooseGrp, "BKBookChooseChk",
                                            "Nur die Kochb\xFC"
                                            "cher:");
  BKBookAllChk = Captioned<QRadioButton>(BChooseGrp, "BKBookAllChk",
                                         "alle Kochb\xFC"
                                         "cher");
  BKBookLiBo = Named<QListWidget>(BChooseGrp, "BKBookLiBo");
  BCRecPicsChk = Captioned<QCheckBox>(BChooseGrp, "BCRecPicsChk", "Rezeptbilder");
  BCZutPicsChk = Captioned<QCheckBox>(BChooseGrp, "BCZutPicsChk", "Zutatenbilder");
  BCDBsChk =
      Captioned<QCheckBox>(BChooseGrp, "BCDBsChk",
                           "Interne Datenbanken (Zutaten, Einheiten, Gattungen, H\xE4ndler usw.)");
  BCKontenChk = Captioned<QCheckBox>(BChooseGrp, "BCKontenChk",
                                     "Pers\xF6nliche Konten (Gewichts- und Verbrauchsdatenbanken)");
  BCLexikonChk = Captioned<QCheckBox>(BChooseGrp, "BCLexikonChk", "Lexikon-Eintragungen");
  BCHTMLChk = Captioned<QCheckBox>(BChooseGrp, "BCHTMLChk", "HTML-Vorlagen");
  // The books box spans row 0, the two radio buttons stack in column 0, and the list spans rows 1
  // to 3 of column 1. The stretch on row 3 lets the list grow below the radios.
  auto* books = new QGridLayout;
  books->addWidget(BKBookChk, 0, 0, 1, 2);
  books->addWidget(BKBookAllChk, 1, 0);
  books->addWidget(BKBookChooseChk, 2, 0);
  books->addWidget(BKBookLiBo, 1, 1, 3, 1);
  books->setRowStretch(3, 1);
  books->setColumnStretch(1, 1);
  books->setColumnMinimumWidth(0, 20);
  auto* choose = new QVBoxLayout(BChooseGrp);
  choose->addLayout(books, 1);
  // The six set boxes follow the books grid in table order.
  for (const SetBox& s : kSetBoxes) choose->addWidget(this->*(s.box));

  BStartGrp = Named<QGroupBox>(BackupPnl, "BStartGrp");
  BStartGrp->setTitle(toQ(" Start der Sicherung: "));
  Label1 = Captioned<QLabel>(BStartGrp, "Label1", "Backup-Pfad:");
  BPathEdt = Named<QLineEdit>(BStartGrp, "BPathEdt");
  BStartBtn = Captioned<QPushButton>(BStartGrp, "BStartBtn", "Backup &starten");
  auto* start = new QHBoxLayout(BStartGrp);
  start->addWidget(Label1);
  start->addWidget(BPathEdt, 1);
  start->addWidget(BStartBtn);

  BLogbuchGrp = Named<QGroupBox>(BackupPnl, "BLogbuchGrp");
  BLogbuchGrp->setTitle(toQ(" Verlauf des Backups: "));
  BLogLiBo = Named<QListWidget>(BLogbuchGrp, "BLogLiBo");
  (new QVBoxLayout(BLogbuchGrp))->addWidget(BLogLiBo);
  auto* backupPage = new QVBoxLayout(BackupPnl);
  backupPage->addWidget(BChooseGrp, 3);
  backupPage->addWidget(BStartGrp);
  backupPage->addWidget(BLogbuchGrp, 2);

  // The restore page: the backups, the log of the chosen one, the log of the restore.
  GroupBox3 = Named<QGroupBox>(RestorePnl, "GroupBox3");
  GroupBox3->setTitle(toQ(" Auswahl der Sicherung: "));
  BackupsLiBo = Named<QListWidget>(GroupBox3, "BackupsLiBo");
  DelBtn = Captioned<QPushButton>(GroupBox3, "DelBtn", "&L\xF6schen");
  RStartBtn = Captioned<QPushButton>(GroupBox3, "RStartBtn", "&Wiederherstellen starten");
  auto* chooseButtons = new QVBoxLayout;
  chooseButtons->addWidget(RStartBtn);
  chooseButtons->addWidget(DelBtn);
  chooseButtons->addStretch(1);
  auto* backups = new QHBoxLayout(GroupBox3);
  backups->addWidget(BackupsLiBo, 1);
  backups->addLayout(chooseButtons);
  GroupBox4 = Named<QGroupBox>(RestorePnl, "GroupBox4");
  GroupBox4->setTitle(toQ(" Damaliges Logfile "));
  LogfileLiBo = Named<QListWidget>(GroupBox4, "LogfileLiBo");
  (new QVBoxLayout(GroupBox4))->addWidget(LogfileLiBo);
  RLogbuchGrp = Named<QGroupBox>(RestorePnl, "RLogbuchGrp");
  RLogbuchGrp->setTitle(toQ(" Verlauf der Wiederherstellung: "));
  RLogLiBo = Named<QListWidget>(RLogbuchGrp, "RLogLiBo");
  (new QVBoxLayout(RLogbuchGrp))->addWidget(RLogLiBo);
  auto* restorePage = new QVBoxLayout(RestorePnl);
  restorePage->addWidget(GroupBox3, 2);
  restorePage->addWidget(GroupBox4, 2);
  restorePage->addWidget(RLogbuchGrp, 2);

  HelpBtn = Named<QToolButton>(this, "HelpBtn");
  HelpBtn->setText(QStringLiteral("?"));
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn",
                                                  "&Schlie\xDF"
                                                  "en"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BackupPCtl, 1);
  layout->addLayout(DialogButtonRow(HelpBtn, {CancelBtn}));
  resize(560, 600);

  connect(BStartBtn, &QPushButton::clicked, this, [this] { BStartBtnClick(); });
  connect(RStartBtn, &QPushButton::clicked, this, [this] { RStartBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  ActOnCurrentRow(BackupsLiBo, [this] { BackupsLiBoClick(); });
  connect(BackupPCtl, &QTabWidget::currentChanged, this, [this] { BackupPCtlChange(); });
  ActOnCurrentRow(BKBookLiBo, [this] { BKBookLiBoClick(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { close(); });
  // FormCreate runs only after every widget and connection exists, so the translation reaches all
  // of them.
  FormCreate();
}

void TBackupDlg::FormCreate() {
  {
    // The blocker keeps BackupPCtlChange from firing here, since it would save the path and list
    // backups before the form is shown.
    const QSignalBlocker quiet(BackupPCtl);
    BackupPCtl->setCurrentWidget(BackupPnl);
  }
  // The folders are found once and handed to each DataBackup that MakeBackup builds.
  languageFolders_ = FindLanguageFolders(ctx().options ? ctx().options->Str(2) : std::string());
  if (LangDlg) LangDlg->TranslateForm(this);
}

void TBackupDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TBackupDlg::FormShow() {
  // Each show resets the page: groups enabled, both log groups hidden, and the book list rebuilt
  // with every book unchecked.
  BChooseGrp->setEnabled(true);
  BStartGrp->setEnabled(true);
  BLogbuchGrp->hide();
  RLogbuchGrp->hide();
  BKBookLiBo->clear();
  if (ctx().books)
    for (const KBOOK& book : ctx().books->Books()) {
      auto* item = new QListWidgetItem(toQ(book.name), BKBookLiBo);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  // Chosen books are read as KBook0, KBook1, ... up to the first empty or missing value, and only
  // exact name matches get a check. With KBook0="Beispiele" and KBook1="", only that book is
  // checked; a stored name no longer listed is ignored.
  for (int n = 0;; ++n) {
    const std::string name = ReadValue(("KBook" + std::to_string(n)).c_str(), "");
    if (name.empty()) break;
    for (int i = 0; i < BKBookLiBo->count(); ++i)
      if (fromQ(BKBookLiBo->item(i)->text()) == name)
        BKBookLiBo->item(i)->setCheckState(Qt::Checked);
  }
  const std::string root = ctx().options ? WithSeparator(ctx().options->Str(90)) : std::string();
  // When no path is stored, it defaults to the data root plus "Backup/".
  BPathEdt->setText(toQ(ReadValue("BackupPath", root + "Backup/")));
  BKBookChk->setChecked(ReadFlag("BKBook"));
  (ReadFlag("BKBookAll") ? BKBookAllChk : BKBookChooseChk)->setChecked(true);
  for (const SetBox& s : kSetBoxes) (this->*(s.box))->setChecked(ReadFlag(s.value));
  // Reopened on the restore page, the list has to be filled here because no tab change signal
  // comes.
  if (BackupPCtl->currentWidget() == RestorePnl) ListBackups();
  CenterOnForm(this);
}

bool TBackupDlg::SaveBackupPath() {
  std::string path = fromQ(BPathEdt->text());
  if (path.empty()) {
    // A single separator would name the root of the file system.
    ShowError(1050);
    return false;
  }
  // A missing trailing separator is added and the normalized path is stored and shown, so
  // "D:/Sich" becomes "D:/Sich/".
  if (!IsSeparator(path.back())) path += '/';
  WriteValue("BackupPath", path);
  BPathEdt->setText(toQ(path));
  return true;
}

void TBackupDlg::AddLogLine(const std::string& text) {
  // Lines go to the log list of whichever tab is current, so restore lines land in the restore
  // log.
  QListWidget* list = BackupPCtl->currentWidget() == RestorePnl ? RLogLiBo : BLogLiBo;
  list->addItem(toQ(text));
  list->setCurrentRow(list->count() - 1);
  list->scrollToBottom();
}

DataBackup TBackupDlg::MakeBackup() {
  // Each call builds a fresh DataBackup from the program's places, with this dialog's language
  // folders.
  BackupPlaces places = BackupPlaces::FromProgram();
  places.languageFolders = languageFolders_;
  // The books in the order of the list, which is what the choices refer to.
  places.books.clear();
  for (int i = 0; i < BKBookLiBo->count(); ++i)
    places.books.push_back(fromQ(BKBookLiBo->item(i)->text()));
  DataBackup backup(std::move(places));
  backup.onLogLine = [this](const std::string& line) {
    AddLogLine(line);
    // Processing events without user input lets the list repaint during a long run, while clicks
    // cannot re-enter the dialog.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  return backup;
}

void TBackupDlg::BStartBtnClick() {
  // The path, the chosen books and the flags go to the settings file in one write.
  HeldSettingsChanges hold(ctx().userSettings);
  // An empty path stops here, before any control is disabled.
  if (!SaveBackupPath()) return;
  BChooseGrp->setEnabled(false);
  BStartGrp->setEnabled(false);
  BLogbuchGrp->show();
  RLogbuchGrp->show();
  BLogLiBo->clear();
  BackupSets sets;
  // The checked books are written as KBook0 to KBook n-1 and closed by an empty KBook n, which is
  // where FormShow stops reading. With three checked, KBook3 is "". Entries of a longer earlier
  // list remain past it but are never read, and an empty book list leaves the stored choice
  // untouched.
  if (BKBookLiBo->count() > 0) {
    int n = 0;
    for (int i = 0; i < BKBookLiBo->count(); ++i)
      if (BKBookLiBo->item(i)->checkState() == Qt::Checked) {
        sets.chosenBooks.push_back(fromQ(BKBookLiBo->item(i)->text()));
        WriteValue("KBook" + std::to_string(n++), sets.chosenBooks.back());
      }
    WriteValue("KBook" + std::to_string(n), "");
  }
  sets.books = BKBookChk->isChecked();
  sets.allBooks = BKBookAllChk->isChecked();
  sets.recipePictures = BCRecPicsChk->isChecked();
  sets.ingredientPictures = BCZutPicsChk->isChecked();
  sets.databases = BCDBsChk->isChecked();
  sets.lexicon = BCLexikonChk->isChecked();
  sets.accounts = BCKontenChk->isChecked();
  sets.htmlTemplates = BCHTMLChk->isChecked();
  WriteFlag("BKBook", sets.books);
  WriteFlag("BKBookAll", sets.allBooks);
  for (const SetBox& s : kSetBoxes) WriteFlag(s.value, (this->*(s.box))->isChecked());
  (void)hold.Release();  // a failure is said by the store (1126); the backup goes on
  DataBackup backup = MakeBackup();
  std::string folder;
  (void)backup.RunBackup(fromQ(BPathEdt->text()), sets, folder);  // its log says how it went
  // Both groups are enabled again whatever the backup's outcome.
  BChooseGrp->setEnabled(true);
  BStartGrp->setEnabled(true);
}

void TBackupDlg::BackupPCtlChange() {
  // Only a switch to the restore page saves the path and lists; with an empty path the list is
  // cleared instead.
  if (BackupPCtl->currentWidget() != RestorePnl) return;
  if (SaveBackupPath())
    ListBackups();
  else
    BackupsLiBo->clear();
}

void TBackupDlg::ListBackups() {
  // The blocker keeps the current-row handler from firing for each cleared or added row;
  // ShowBackupLog is called once at the end instead.
  const QSignalBlocker quiet(BackupsLiBo);
  BackupsLiBo->clear();
  listedPath_ = fromQ(BPathEdt->text());
  if (!listedPath_.empty())
    for (const std::string& name : MakeBackup().ListBackups(listedPath_))
      BackupsLiBo->addItem(toQ(name));
  // The last listed backup is made current; with an empty list the row is -1 and nothing is
  // current.
  BackupsLiBo->setCurrentRow(BackupsLiBo->count() - 1);
  ShowBackupLog();
}

std::string TBackupDlg::SelectedBackup() const {
  const QListWidgetItem* item = BackupsLiBo->currentItem();
  // The current item counts only while it is also selected, so a deselected row gives an empty
  // name and the buttons do nothing.
  return item && item->isSelected() ? fromQ(item->text()) : std::string();
}

void TBackupDlg::ShowBackupLog() {
  LogfileLiBo->clear();
  const std::string name = SelectedBackup();
  if (name.empty()) return;
  // The log is read from listedPath_, the same path the list was made from.
  for (const std::string& line : MakeBackup().ReadBackupLog(listedPath_, name))
    LogfileLiBo->addItem(toQ(line));
}

void TBackupDlg::RStartBtnClick() {
  const std::string name = SelectedBackup();
  if (name.empty()) return;
  // The second button, No, is the default.
  if (MessageBox(GetLangText(602), GetLangText(17), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  DataBackup backup = MakeBackup();
  // The backup as it was listed, never whatever the path field holds by now.
  if (!backup.IsBackup(listedPath_, name)) {
    ShowError(1056);
    ListBackups();
    return;
  }
  RLogbuchGrp->show();
  RLogLiBo->clear();
  RestoreCounts counts;
  // Success and failure each get their own message, and the process exits afterwards in both
  // cases.
  const bool complete = backup.RestoreBackup(listedPath_, name, counts);
  if (complete)
    MessageBox(GetLangText(603), GetLangText(2), MB_OK | MB_ICONINFORMATION);
  else
    MessageBox(GetLangText(1053), GetLangText(15), MB_OK | MB_ICONERROR);
  // Every window holds the data from before: none may write it back on the way out.
  if (ctx().exitProcess) ctx().exitProcess(0);
}

void TBackupDlg::DelBtnClick() {
  const std::string name = SelectedBackup();
  if (name.empty()) return;
  if (MessageBox(GetLangText(601), GetLangText(17), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  DataBackup backup = MakeBackup();
  if (!backup.IsBackup(listedPath_, name)) {
    ShowError(1056);
  } else if (const FileResult removed = backup.DeleteBackup(listedPath_, name); !removed) {
    MessageBox(WithFileFailure(GetLangText(1055) + WithSeparator(listedPath_) + name, removed),
               GetLangText(15), MB_OK | MB_ICONERROR);
  }
  // The list is refilled after every confirmed delete, whether it succeeded or not.
  ListBackups();
}

void TBackupDlg::BKBookLiBoClick() {
  // Picking a book selects the radio for backing up only the chosen books.
  BKBookChooseChk->setChecked(true);
}

void TBackupDlg::HelpBtnClick() {
  // Without a tools module, the help button does nothing.
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgBackup);
}

}  // namespace tav
