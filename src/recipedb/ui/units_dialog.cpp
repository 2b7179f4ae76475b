/*
 * A modal window that lists the unit table in a six-column grid and edits it with New, Edit and
 * Delete. The window owns the UnitTable and publishes it in ctx().units for as long as it exists.
 * Each show reads the unit file again and refills the grid. Each grid row stores the table index
 * of its unit, so edits and deletes reach the right record whatever the sort or filter. Every
 * change re-sorts the table, refills the grid and refreshes the unit combo boxes elsewhere. Only
 * OK writes the file.
 */
#include "recipedb/ui/units_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "recipedb/ui/unit_combo_view.h"
#include "recipedb/ui/unit_input_dialog.h"
#include "services/context.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/grid_columns.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"

namespace tav {

TEinheitenDlg* EinheitenDlg = nullptr;

TEinheitenDlg::TEinheitenDlg(QWidget* parent) : QDialog(parent) {
  EinheitenDlg = this;
  setObjectName(QStringLiteral("EinheitenDlg"));
  setWindowTitle(toQ("Verwaltung der Einheiten"));
  setModal(true);

  EinheitGrd = Named<QTableWidget>(this, "EinheitGrd");
  EinheitGrd->setColumnCount(6);
  EinheitGrd->verticalHeader()->hide();
  EinheitGrd->verticalHeader()->setDefaultSectionSize(EinheitGrd->fontMetrics().height() + 6);
  EinheitGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EinheitGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
  EinheitGrd->setSelectionMode(QAbstractItemView::SingleSelection);
  EinheitGrd->horizontalHeader()->setStretchLastSection(true);
  EinheitGrd->horizontalHeader()->setHighlightSections(false);
  EinheitGrd->horizontalHeader()->setSectionsMovable(true);
  int c = 0;
  // Starting widths for name, code, kind, factor, target name and target code; the last column
  // also stretches.
  for (int w : {150, 50, 40, 50, 100, 50}) EinheitGrd->setColumnWidth(c++, w);
  showFesteChk = Captioned<QCheckBox>(this, "showFesteChk", "zeige &feste Einheiten an");
  showUmrechChk = Captioned<QCheckBox>(this, "showUmrechChk", "zeige &umzurechnende Einheiten an");
  NeuBtn = Captioned<QPushButton>(this, "NeuBtn", "&Neu");
  EditBtn = Captioned<QPushButton>(this, "EditBtn", "&\xC4ndern");
  DelBtn = Captioned<QPushButton>(this, "DelBtn", "&L\xF6schen");
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn", "&OK"));
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn", "&Abbrechen"));
  HelpBtn = Captioned<QToolButton>(this, "HelpBtn", "?");
  // No default button: Enter in the grid would save and close the window.
  for (QPushButton* b : {NeuBtn, EditBtn, DelBtn, OKBtn, CancelBtn}) b->setAutoDefault(false);

  auto* top = WithSideButtons(EinheitGrd, {NeuBtn, EditBtn, DelBtn});
  auto* filters = new QHBoxLayout;
  filters->addWidget(showFesteChk);
  filters->addWidget(showUmrechChk);
  filters->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(filters);
  layout->addLayout(DialogButtonRow(HelpBtn, {OKBtn, CancelBtn}));

  connect(EinheitGrd, &QTableWidget::cellDoubleClicked, this, [this] { EditBtnClick(); });
  connect(showFesteChk, &QCheckBox::clicked, this, [this] { showFesteChkClick(); });
  connect(showUmrechChk, &QCheckBox::clicked, this, [this] { showUmrechChkClick(); });
  connect(NeuBtn, &QPushButton::clicked, this, [this] { NeuBtnClick(); });
  connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });

  // The default editor runs the unit input dialog modally on the given record. It returns false
  // when that dialog does not exist, so New and Edit then change nothing.
  inputUnit = [](REZEINHEIT& unit, int position) {
    if (!InpEinheitDlg) return false;
    InpEinheitDlg->SetUnitInput(unit, position);
    InpEinheitDlg->exec();
    return InpEinheitDlg->Result();
  };

  if (LangDlg) LangDlg->TranslateForm(this);
  // Publishing the table lets the input dialog's target list and other unit lookups read these
  // units.
  units.ReadEinheiten();
  units.SortEinheiten();
  ctx().units = &units;
}

TEinheitenDlg::~TEinheitenDlg() {
  // Clears the shared pointers only if they still point here, so a newer window's values survive.
  if (ctx().units == &units) ctx().units = nullptr;
  if (EinheitenDlg == this) EinheitenDlg = nullptr;
}

void TEinheitenDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TEinheitenDlg::FormShow() {
  // The filter checkboxes show the remembered filter state, which persists across shows.
  showFesteChk->setChecked(showFixed);
  showUmrechChk->setChecked(showConverting);
  // Changes that were never saved are dropped here.
  units.ReadEinheiten();
  units.SortEinheiten();
  FillGrid();
  SelectRow(0);
  CenterOnForm(this);
}

void TEinheitenDlg::FillGrid() {
  QStringList headers;
  // Header texts come from language entries 341 to 346, one per column, so headers follow a
  // language switch when the grid is refilled.
  for (int t = 341; t <= 346; ++t) headers << toQ(GetLangText(t));
  EinheitGrd->setHorizontalHeaderLabels(headers);
  EinheitGrd->clearContents();
  std::vector<size_t> shown;
  for (size_t i = 0; i < units.units.size(); ++i)
    if (units.units[i].fixed ? showFixed : showConverting) shown.push_back(i);
  // There is always at least one row. With nothing to show, one blank row remains; it has no
  // items, so SelectedUnit returns -1 for it.
  EinheitGrd->setRowCount(std::max<int>(1, static_cast<int>(shown.size())));
  for (size_t r = 0; r < shown.size(); ++r) {
    const REZEINHEIT& u = units.units[shown[r]];
    std::string targetName;
    // The target's name comes from the first fixed unit whose code matches exactly; an unmatched
    // target leaves the cell empty.
    if (!u.fixed)
      for (const REZEINHEIT& t : units.units)
        if (t.fixed && t.code == u.target) {
          targetName = t.name;
          break;
        }
    const std::string cells[] = {u.name,
                                 u.code,
                                 GetLangText(u.fixed ? 954 : 955),
                                 u.fixed ? "" : u.factor,
                                 targetName,
                                 u.fixed ? "" : u.target};
    for (int col = 0; col < 6; ++col)
      EinheitGrd->setItem(static_cast<int>(r), col, new QTableWidgetItem(toQ(cells[col])));
    // Stores the table index in the row, because the grid is filtered and a code or name may
    // repeat.
    EinheitGrd->item(static_cast<int>(r), 0)->setData(Qt::UserRole, static_cast<int>(shown[r]));
  }
  FitGridColumns(EinheitGrd, 150);
}

void TEinheitenDlg::SelectRow(int row) {
  if (EinheitGrd->rowCount() == 0) return;
  // Clamps the row, so after a delete of the last row the new last row is chosen (row 5 of 3 rows
  // becomes row 2).
  EinheitGrd->selectRow(std::clamp(row, 0, EinheitGrd->rowCount() - 1));
}

int TEinheitenDlg::SelectedUnit() const {
  // The row's own unit, never the first of its code: two rows may show one code.
  const int row = SelectedRow(EinheitGrd);
  const QTableWidgetItem* first = row >= 0 ? EinheitGrd->item(row, 0) : nullptr;
  const QVariant position = first ? first->data(Qt::UserRole) : QVariant();
  if (!position.isValid()) return -1;
  const int p = position.toInt();
  // The stored index is checked against the table's size before anyone uses it.
  return p >= 0 && p < static_cast<int>(units.units.size()) ? p : -1;
}

void TEinheitenDlg::showFesteChkClick() {
  showFixed = showFesteChk->isChecked();
  FillGrid();
}

void TEinheitenDlg::showUmrechChkClick() {
  showConverting = showUmrechChk->isChecked();
  FillGrid();
}

void TEinheitenDlg::NeuBtnClick() {
  REZEINHEIT unit;
  // A new unit starts as fixed. SetUnitInput clears its factor, so switching to converting puts
  // "1" back through umrechRdbClick.
  unit.fixed = 1;
  unit.factor = "1";
  // The table changes only when the dialog returned OK and StoreUnit accepted the unit; StoreUnit
  // shows its own message when it refuses.
  if (!inputUnit || !inputUnit(unit, -1) || !units.StoreUnit(unit, -1)) return;
  units.SortEinheiten();
  FillGrid();
  SelectRow(0);
  RefillUnitCombos();
}

void TEinheitenDlg::EditBtnClick() {
  const int position = SelectedUnit();
  if (position < 0) return;
  // The dialog edits a copy, so Cancel or a refused store leaves the table as it was.
  REZEINHEIT copy = units.units[static_cast<size_t>(position)];
  if (!inputUnit || !inputUnit(copy, position) || !units.StoreUnit(copy, position)) return;
  units.SortEinheiten();
  FillGrid();
  // After sorting, the first row with the edited code is selected again; with two units of one
  // code, this may be the other one.
  for (int r = 0; r < EinheitGrd->rowCount(); ++r) {
    const QTableWidgetItem* code = EinheitGrd->item(r, 1);
    if (code && fromQ(code->text()) == copy.code) {
      SelectRow(r);
      break;
    }
  }
  RefillUnitCombos();
}

void TEinheitenDlg::DelBtnClick() {
  const int position = SelectedUnit();
  if (position < 0) return;
  const int row = SelectedRow(EinheitGrd);
  // Non-zero only when converting units target this unit's code and no other fixed unit has that
  // code. The question defaults to No.
  const int targeting = units.CountTargeting(static_cast<size_t>(position));
  if (targeting > 0 &&
      MessageBox(GetLangText(119) + std::to_string(targeting) + GetLangText(120), GetLangText(2),
                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // DeleteUnit turns the dependent units into fixed ones and moves the last unit into the freed
  // slot, so sorting again here is required.
  units.DeleteUnit(static_cast<size_t>(position));
  units.SortEinheiten();
  FillGrid();
  // Stays at the same row index, clamped, so the next unit down is selected.
  SelectRow(row);
  RefillUnitCombos();
}

void TEinheitenDlg::OKBtnClick() {
  (void)units.WriteEinheiten();  // shows its own message; the window closes all the same
  accept();
}

void TEinheitenDlg::RefillUnitCombos() {
  // Every open unit combo is refilled from the current table, so no combo shows a deleted or
  // renamed unit.
  if (UnitComboView* chooser = UnitCombo<kChooserUnitCombo>()) chooser->RefillUnitCombo();
  if (UnitComboView* quick = UnitCombo<kQuickEntryUnitCombo>()) quick->RefillUnitCombo();
  if (InpEinheitDlg) InpEinheitDlg->FillTargetCombo();
}

void TEinheitenDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgEinheit);
}

}  // namespace tav
