/*
 * Runs a modal dialog for editing the ordered list of portion unit names as a one-column table.
 * The names live in `names`: on creation they are loaded and copied into the grid. The New,
 * Delete, Up and Down buttons change only the grid. OK copies the grid rows back into `names` and
 * saves them, while Cancel reloads and refills, so the next showing starts from stored data. The
 * global `PortionsDlg` points at the live instance, so other code can call `FillPortionUnitCombo`
 * with the current names.
 */
#include "recipes/ui/portions_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "services/context.h"
#include "services/tools_module.h"
#include "services/ui/form_controls.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/name_fields.h"
#include "services/ui/selected_row.h"

namespace tav {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TPortionsDlg* PortionsDlg = nullptr;

TPortionsDlg::TPortionsDlg(QWidget* parent) : QDialog(parent) {
  PortionsDlg = this;
  setObjectName(QStringLiteral("PortionsDlg"));
  setWindowTitle(QString::fromUtf8("Portions-Einheiten"));
  setModal(true);

  PortionsGrd = Named<QTableWidget>(this, "PortionsGrd");
  PortionsGrd->setColumnCount(1);
  PortionsGrd->horizontalHeader()->setStretchLastSection(true);
  PortionsGrd->horizontalHeader()->setDefaultSectionSize(189);
  PortionsGrd->verticalHeader()->setDefaultSectionSize(20);
  PortionsGrd->verticalHeader()->hide();
  PortionsGrd->setSelectionMode(QAbstractItemView::SingleSelection);
  PortionsGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
  {
    NameUse line;
    line.mayBeEmpty = true;
    // Empty cells are allowed, so a blank row becomes an empty name when OK is pressed.
    PortionsGrd->setItemDelegate(new NameCellDelegate(line, PortionsGrd));
  }
  // AnyKeyPressed lets typing on a selected cell start editing at once, which is what NewBtnClick
  // relies on after giving the grid focus.
  PortionsGrd->setEditTriggers(
      QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
      QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  NewBtn = Named<QPushButton>(this, "NewBtn");
  NewBtn->setText(QString::fromUtf8("&Neu"));
  DelBtn = Named<QPushButton>(this, "DelBtn");
  DelBtn->setText(QString::fromUtf8("&Löschen"));
  UpBtn = Named<QPushButton>(this, "UpBtn");
  UpBtn->setText(QString::fromUtf8("Nach &oben"));
  DownBtn = Named<QPushButton>(this, "DownBtn");
  DownBtn->setText(QString::fromUtf8("Nach &unten"));
  // OK is the default button, so without keyPressEvent's filter an Enter typed in a cell would
  // also accept the dialog.
  OKBtn = ClosesWindow(Named<QPushButton>(this, "OKBtn"));
  OKBtn->setText(QStringLiteral("OK"));
  OKBtn->setDefault(true);
  CancelBtn = ClosesWindow(Named<QPushButton>(this, "CancelBtn"));
  CancelBtn->setText(QString::fromUtf8("&Abbrechen"));
  HelpBtn = Named<QToolButton>(this, "HelpBtn");
  HelpBtn->setText(QStringLiteral("?"));

  auto* side = new QVBoxLayout;
  side->addWidget(NewBtn);
  side->addWidget(DelBtn);
  side->addSpacing(12);
  side->addWidget(UpBtn);
  side->addWidget(DownBtn);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(PortionsGrd, 1);
  top->addLayout(side);
  auto* buttons = DialogButtonRow(HelpBtn, {OKBtn, CancelBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(UpBtn, &QPushButton::clicked, this, [this] { UpBtnClick(); });
  connect(DownBtn, &QPushButton::clicked, this, [this] { DownBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  FormCreate();
}

// Enter inside the grid or its cell editor is swallowed here; every other key, including Enter
// elsewhere, goes to QDialog, which presses the default OK button.
void TPortionsDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focus = QApplication::focusWidget();
  if (enter && focus && (focus == PortionsGrd || PortionsGrd->isAncestorOf(focus))) {
    // The cell's editor has taken the text over already; the window stays open.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

TPortionsDlg::~TPortionsDlg() {
  if (PortionsDlg == this) PortionsDlg = nullptr;
}

void TPortionsDlg::FormCreate() {
  if (LangDlg) LangDlg->TranslateForm(this);
  PortionsGrd->setHorizontalHeaderLabels({toQ(GetLangText(652))});
  LoadPortionUnits();
  FillGrid();
}

// Fills from `names`, the last loaded or saved list, not from unsaved edits in the grid; a null
// combo is ignored.
void TPortionsDlg::FillPortionUnitCombo(QComboBox* combo) const {
  if (!combo) return;
  combo->clear();
  for (const std::string& n : names) combo->addItem(toQ(n));
}

// Clearing to zero rows first drops the old items. An empty name list still gives one blank row,
// so the grid never opens without a row to type into.
void TPortionsDlg::FillGrid() {
  PortionsGrd->setRowCount(0);
  PortionsGrd->setRowCount(names.empty() ? 1 : static_cast<int>(names.size()));
  for (int r = 0; r < PortionsGrd->rowCount(); ++r)
    PortionsGrd->setItem(r, 0, new QTableWidgetItem(names.empty() ? QString() : toQ(names[r])));
  PortionsGrd->setCurrentCell(0, 0);
}

// Returns one entry per row in grid order, blank rows included; a cell with no item yields an
// empty string.
std::vector<std::string> TPortionsDlg::GridRows() const {
  std::vector<std::string> rows;
  for (int r = 0; r < PortionsGrd->rowCount(); ++r) {
    const QTableWidgetItem* item = PortionsGrd->item(r, 0);
    rows.push_back(item ? fromQ(item->text()) : std::string());
  }
  return rows;
}

// takeItem detaches both items without deleting them, so they can be placed in each other's cell.
// The current cell then moves to `b` so the moved entry stays selected for repeated Up or Down
// clicks.
void TPortionsDlg::SwapRows(int a, int b) {
  QTableWidgetItem* first = PortionsGrd->takeItem(a, 0);
  QTableWidgetItem* second = PortionsGrd->takeItem(b, 0);
  PortionsGrd->setItem(a, 0, second);
  PortionsGrd->setItem(b, 0, first);
  PortionsGrd->setCurrentCell(b, 0);
}

// Appends a blank row at the end and focuses it, so the next keystroke edits the new cell.
void TPortionsDlg::NewBtnClick() {
  const int row = PortionsGrd->rowCount();
  PortionsGrd->insertRow(row);
  PortionsGrd->setItem(row, 0, new QTableWidgetItem());
  PortionsGrd->setCurrentCell(row, 0);
  PortionsGrd->setFocus();
}

// The last remaining row is blanked instead of removed, which keeps at least one row in the grid;
// a negative selected row is skipped.
void TPortionsDlg::DelBtnClick() {
  if (PortionsGrd->rowCount() <= 1) {
    if (PortionsGrd->rowCount() == 1) PortionsGrd->setItem(0, 0, new QTableWidgetItem());
  } else {
    const int row = SelectedRow(PortionsGrd);
    if (row >= 0) PortionsGrd->removeRow(row);
  }
  PortionsGrd->setFocus();
}

void TPortionsDlg::UpBtnClick() {
  const int row = SelectedRow(PortionsGrd);
  // Row 0 cannot move up; DownBtnClick likewise stops at the last row.
  if (row > 0) SwapRows(row, row - 1);
}

void TPortionsDlg::DownBtnClick() {
  const int row = SelectedRow(PortionsGrd);
  if (row >= 0 && row + 1 < PortionsGrd->rowCount()) SwapRows(row, row + 1);
}

void TPortionsDlg::OKBtnClick() {
  // Blank rows are saved as empty names.
  names = GridRows();
  (void)SaveLoadedPortionUnits(names);  // a failure is said there (528)
  accept();
}

void TPortionsDlg::CancelBtnClick() {
  // Reloading discards grid edits so the dialog shows the stored list when opened again.
  LoadPortionUnits();
  FillGrid();
  reject();
}

void TPortionsDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgPortions);
}

}  // namespace tav
