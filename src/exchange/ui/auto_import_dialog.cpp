/*
 * Shows the files of the watched auto-import folder, each with its import state, and lets the user
 * import them all or one, delete one, open the folder's log book or change the auto-import
 * options. The constructor builds the widgets and connects each button to its handler, then calls
 * FormCreate to set up the timer and the filter list. FormShow fills the list each time the dialog
 * opens, and the buttons refill it after they act. The timer runs the whole auto-import each
 * interval, but only while this dialog is hidden and nothing else holds the program. The
 * importFile hook hands each file to the import dialog.
 */
#include "exchange/ui/auto_import_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "exchange/ui/import_dialog.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/file_functions.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/main_window_access.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"

namespace tav {

// Null until a dialog is constructed; each construction points it at the newest dialog.
TAutoImpDlg* AutoImpDlg = nullptr;

TAutoImpDlg::TAutoImpDlg(QWidget* parent) : QDialog(parent) {
  AutoImpDlg = this;
  setObjectName(QStringLiteral("AutoImpDlg"));
  setWindowTitle(toQ("Auto-Import von Rezeptdateien"));

  FilterCoBo = Named<QComboBox>(this, "FilterCoBo");
  ImpListGrd = Named<QTableWidget>(this, "ImpListGrd");
  ImpListGrd->setColumnCount(2);
  ImpListGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
  ImpListGrd->setSelectionMode(QAbstractItemView::SingleSelection);
  ImpListGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ImpListGrd->verticalHeader()->hide();
  ImpListGrd->horizontalHeader()->setStretchLastSection(true);
  ImpListGrd->setShowGrid(false);
  StartBtn = Captioned<QPushButton>(this, "StartBtn", "Auto-&Import jetzt ausf\xFChren");
  StartOneBtm = Captioned<QPushButton>(this, "StartOneBtm", "Datei jetzt importieren");
  DelBtn = Captioned<QPushButton>(this, "DelBtn", "Datei l\xF6schen");
  LogBookBtn = Captioned<QPushButton>(this, "LogBookBtn", "Logbuch anzeigen");
  IAOptionsBtn = Captioned<QPushButton>(this, "IAOptionsBtn", "Optionen");
  IDCancelBtn = ClosesWindow(Captioned<QPushButton>(this, "IDCancelBtn",
                                                    "&Schlie\xDF"
                                                    "en"));
  HelpBtn = Named<QToolButton>(this, "HelpBtn");
  HelpBtn->setText(QStringLiteral("?"));
  AutoImpTimer = new QTimer(this);
  AutoImpTimer->setObjectName(QStringLiteral("AutoImpTimer"));

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {StartBtn, StartOneBtm, DelBtn, LogBookBtn}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(IAOptionsBtn);
  auto* files = new QVBoxLayout;
  files->addWidget(FilterCoBo);
  files->addWidget(ImpListGrd, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(files, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(DialogButtonRow(HelpBtn, {IDCancelBtn}));

  // With no import dialog, the result stays default-constructed. Otherwise it carries the number
  // of recipes ImportFileIntoBook reports and whether the import dialog read the last file whole.
  importFile = [](const std::string& file, const std::string& book, int alreadyStored,
                  const ImportBookHook& entering) {
    FileResult result;
    if (!ImportDlg) return result;
    result.count = ImportDlg->ImportFileIntoBook(file, book, alreadyStored, entering);
    result.whole = ImportDlg->LastFileWhole();
    return result;
  };
  connect(FilterCoBo, &QComboBox::currentIndexChanged, this, [this] { FilterCoBoChange(); });
  connect(StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
  connect(StartOneBtm, &QPushButton::clicked, this, [this] { StartOneBtmClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(LogBookBtn, &QPushButton::clicked, this, [this] { LogBookBtnClick(); });
  connect(IAOptionsBtn, &QPushButton::clicked, this, [this] { IAOptionsBtnClick(); });
  connect(IDCancelBtn, &QPushButton::clicked, this, [this] { close(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  connect(AutoImpTimer, &QTimer::timeout, this, [this] { AutoImpTimerTimer(); });
  FormCreate();
}

void TAutoImpDlg::FormCreate() {
  ApplyAutoImportTimer();
  if (LangDlg) LangDlg->TranslateForm(this);
  // With signals blocked, clearing and refilling the filter does not reach FilterCoBoChange before
  // the dialog is shown.
  const QSignalBlocker quiet(FilterCoBo);
  FilterCoBo->clear();
  for (int text : {361, 362, 363}) FilterCoBo->addItem(toQ(GetLangText(text)));
}

void TAutoImpDlg::ApplyAutoImportTimer() {
  const int minutes = ctx().options ? ctx().options->Int(42) : 3;
  // Option 42 is in minutes and the timer wants milliseconds, with 1 minute as the floor: 3 gives
  // 180000 ms, while 0 or a negative value gives 60000 ms. Without an options store the default of
  // 3 applies.
  AutoImpTimer->setInterval((minutes < 1 ? 1 : minutes) * 60000);
  // The timer runs only while option 41 is set. Without an options store it is stopped, whatever
  // the interval.
  if (ctx().options && ctx().options->Flag(41))
    AutoImpTimer->start();
  else
    AutoImpTimer->stop();
}

void TAutoImpDlg::IAOptionsBtnClick() {
  MainWindowAccess* main = MainWindow();
  if (!main) return;
  main->ShowOptionsWindow(kAutoImportOptionsPage);
  // The folder's list and the timer follow what was set there.
  ApplyAutoImportTimer();
  FillAutoImportList();
}

void TAutoImpDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TAutoImpDlg::FormShow() {
  {
    const QSignalBlocker quiet(FilterCoBo);
    // The third filter entry (text 363) is chosen with signals blocked, so the list below is
    // filled once, not also by FilterCoBoChange.
    FilterCoBo->setCurrentIndex(2);
  }
  ImpListGrd->setColumnWidth(0, 150);
  ImpListGrd->setColumnWidth(1, 250);
  ImpListGrd->setHorizontalHeaderLabels({toQ(GetLangText(333)), toQ(GetLangText(334))});
  FillAutoImportList();
  CenterOnForm(this);
}

void TAutoImpDlg::FillAutoImportList() {
  const std::vector<FolderFile> files = ListWatchedFolder(FilterCoBo->currentIndex());
  ImpListGrd->clearContents();
  // An empty folder still shows one row: a blank name beside text 332. SelectedFile reads that
  // blank name as empty, so the one-file and delete buttons do nothing for it.
  ImpListGrd->setRowCount(files.empty() ? 1 : static_cast<int>(files.size()));
  if (files.empty()) {
    ImpListGrd->setItem(0, 0, new QTableWidgetItem(QString()));
    ImpListGrd->setItem(0, 1, new QTableWidgetItem(toQ(GetLangText(332))));
    return;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const int row = static_cast<int>(i);
    // Texts 329 and 330 stand for imported and no recipe; every other state shows text 331.
    const int state = files[i].state == kImported ? 329 : files[i].state == kNoRecipe ? 330 : 331;
    ImpListGrd->setItem(row, 0, new QTableWidgetItem(toQ(files[i].name)));
    ImpListGrd->setItem(row, 1, new QTableWidgetItem(toQ(GetLangText(state))));
  }
}

std::string TAutoImpDlg::SelectedFile() const {
  const int row = SelectedRow(ImpListGrd);
  // With no selected row, or no item in its first column, the result is an empty name, which every
  // caller treats as nothing chosen.
  const QTableWidgetItem* item = row >= 0 ? ImpListGrd->item(row, 0) : nullptr;
  return item ? fromQ(item->text()) : std::string();
}

void TAutoImpDlg::StartBtnClick() {
  RunAutoImport();
  FillAutoImportList();
}

void TAutoImpDlg::StartOneBtmClick() {
  const std::string name = SelectedFile();
  if (name.empty()) return;
  // The list is refilled whatever the outcome; the open book is reloaded only when AutoImportFile
  // returns nonzero.
  const int result = AutoImportFile(WatchedFolder() + name);
  FillAutoImportList();
  if (result != 0) ReloadIfAutoImportBook();
}

void TAutoImpDlg::DelBtnClick() {
  const std::string name = SelectedFile();
  if (name.empty()) return;
  // On failure the error is shown with text 850 and the list is left as it stands.
  if (const tav::FileResult removed = RemoveFile(WatchedFolder() + name); !removed) {
    ShowFileError(850, removed);
    return;
  }
  FillAutoImportList();
}

void TAutoImpDlg::LogBookBtnClick() {
  // The log book's name is matched without regard to case.
  ShellOpenFile(FindFileNoCase(WatchedFolder() + "Logbuch.txt"));
}

void TAutoImpDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgAImport);
}

void TAutoImpDlg::AutoImpTimerTimer() {
  // Never over an open window: this one, a modal one, or a run still in hand.
  if (isVisible() || QApplication::activeModalWidget() || IsBusy()) return;
  RunAutoImport();
}

}  // namespace tav
