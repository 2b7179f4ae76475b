/*
 * Lists the persons that have a diary account in a read-only, single-selection grid and lets the
 * user add, edit or delete them. The rows come from the diary module's person grid. New and edited
 * persons are handed to the shared person data dialog through ShowPerson, and that dialog is then
 * run modally. While this dialog exists, the diary module can open it through a hook, which the
 * destructor clears. However the dialog closes, the diary module is notified so that its views can
 * follow.
 */
#include "diary/ui/person_list_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "diary/diary_module.h"
#include "diary/text_grid.h"
#include "diary/ui/person_data_dialog.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/context.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"

namespace tav {

TPersListDlg* PersListDlg = nullptr;

TPersListDlg::TPersListDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PersListDlg"));
  setWindowTitle(toQ("Liste der Personen mit Ern\xE4hrungskonto"));
  PersListGrd = Named<QTableWidget>(this, "PersListGrd");
  PersListGrd->setColumnCount(2);
  PersListGrd->setHorizontalHeaderLabels({toQ(GetLangText(444)), toQ(GetLangText(445))});
  PersListGrd->setColumnWidth(0, 180);
  PersListGrd->setColumnWidth(1, 200);
  PersListGrd->horizontalHeader()->setStretchLastSection(true);
  PersListGrd->verticalHeader()->setVisible(false);
  PersListGrd->verticalHeader()->setDefaultSectionSize(20);
  PersListGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
  PersListGrd->setSelectionMode(QAbstractItemView::SingleSelection);
  PersListGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PersListGrd->setMinimumSize(400, 200);
  NewBtn = Captioned<QPushButton>(this, "NewBtn", "&Neu");
  DelBtn = Captioned<QPushButton>(this, "DelBtn", "&L\xF6schen");
  EditBtn = Captioned<QPushButton>(this, "EditBtn", "&\xC4ndern");
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn",
                                              "&Schlie\xDF"
                                              "en"));
  HelpBtn = Captioned<QPushButton>(this, "HelpBtn", "&Hilfe");
  EditBtn->setDefault(true);
  auto* column = new QVBoxLayout(this);
  column->addLayout(WithSideButtons(PersListGrd, {NewBtn, EditBtn, DelBtn}));
  column->addLayout(DialogButtonRow(HelpBtn, {OKBtn}));
  connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
  connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
  connect(PersListGrd, &QTableWidget::cellDoubleClicked, this, [this] { EditBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { accept(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  if (LangDlg) LangDlg->TranslateForm(this);
  // The diary asks for the list when a diary function finds no person at all.
  if (ENApplogMod) ENApplogMod->hooks.showPersonList = [this] { exec(); };
}

TPersListDlg::~TPersListDlg() {
  // Cleared here so that the diary module never calls exec on a destroyed dialog.
  if (ENApplogMod) ENApplogMod->hooks.showPersonList = nullptr;
}

void TPersListDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, such as a restore from minimized; only
  // the dialog's own show refills and recentres it.
  if (e->spontaneous()) return;
  FillGrid();
  CenterOnForm(this);
}

void TPersListDlg::done(int result) {
  QDialog::done(result);
  // However the window closes, the diary views follow.
  if (ENApplogMod) ENApplogMod->NotifyDiaryChanged();
}

void TPersListDlg::FillGrid() {
  // The current row is kept so that the selection stays near its place after the refill.
  const int current = PersListGrd->currentRow();
  TextGrid grid;
  if (ENApplogMod) ENApplogMod->FillPersonGrid(grid);
  PersListGrd->clearContents();
  // Without persons the list holds no row: an empty one would be shown selected.
  const bool none = grid.RowCount() <= 2 && grid.Cell(0, 1).empty();
  // Row 0 of the text grid holds the headers, so grid row r goes to table row r-1; for example, a
  // grid of 4 rows gives 3 table rows. Cells are addressed as (column, row).
  PersListGrd->setRowCount(none ? 0 : grid.RowCount() - 1);
  for (int r = 1; r < grid.RowCount() && !none; ++r)
    for (int c = 0; c < 2; ++c)
      PersListGrd->setItem(r - 1, c, new QTableWidgetItem(toQ(grid.Cell(c, r))));
  // The clamp keeps the old position in range: if row 5 was current and 5 rows remain (0 to 4),
  // row 4 is selected, and a current row of -1 becomes row 0.
  if (!none) PersListGrd->setCurrentCell(std::clamp(current, 0, PersListGrd->rowCount() - 1), 0);
}

void TPersListDlg::NewBtnClick() {
  if (!PersDataDlg) return;
  ENPERSON person;  // the defaults of a new person; an empty name makes it new
  person.name.clear();
  // Because exec runs modally, the local person lives through the whole edit.
  PersDataDlg->ShowPerson(&person);
  PersDataDlg->exec();
  // The grid is refilled whatever the data dialog did.
  FillGrid();
}

void TPersListDlg::EditBtnClick() {
  // The person is found by the name in column 0; with no selected row, no data dialog, no module
  // or an unknown name, nothing happens.
  const int row = SelectedRow(PersListGrd);
  const QTableWidgetItem* cell = row >= 0 ? PersListGrd->item(row, 0) : nullptr;
  ENPERSON* person = nullptr;
  if (!cell || !PersDataDlg || !ENApplogMod ||
      !ENApplogMod->FindPerson(fromQ(cell->text()), &person))
    return;
  PersDataDlg->ShowPerson(person);
  PersDataDlg->exec();
  // Only a stored person refreshes the grid and the diary views; a cancelled edit leaves both as
  // they were.
  if (PersDataDlg->WasPersonStored()) {
    FillGrid();
    ENApplogMod->NotifyDiaryChanged();
  }
}

void TPersListDlg::DelBtnClick() {
  const QTableWidgetItem* first = PersListGrd->item(0, 0);
  const int row = SelectedRow(PersListGrd);
  const QTableWidgetItem* cell = row >= 0 ? PersListGrd->item(row, 0) : nullptr;
  // A missing or empty first cell means there are no persons, so there is nothing to delete.
  if (!first || first->text().isEmpty() || !cell || !ENApplogMod) return;
  // No is the default button, and any answer but Yes keeps the person.
  if (MessageBox(GetLangText(458), GetLangText(56), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  ENApplogMod->DeletePerson(fromQ(cell->text()));
  // The list is refilled before the users file is written, so it shows the deletion even when that
  // write fails.
  FillGrid();
  (void)ENApplogMod->WriteUsers();  // a failure is said there (891)
  ENApplogMod->NotifyDiaryChanged();
}

void TPersListDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgPersList);
}

}  // namespace tav
