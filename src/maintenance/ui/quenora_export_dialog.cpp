/*
 * Builds the "Abgleich Quenora" window. It has a synchronisation page with no controls and a BLS
 * export page whose two tabs hold the food groups and the nutrient choice. The nutrient tab works
 * on chosen_: each showing reads it from the sibling export file, the add and remove buttons
 * change it, and ShowSiblingNutrients redraws the grid from it after each change. The available
 * nutrients in StoffLiBo carry their position in the nutrient table as item data, and that is how
 * a selected row is turned back into a nutrient. SaveSiblingNutrients writes chosen_ back through
 * file_.
 */
#include "maintenance/ui/quenora_export_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "nutrients/food_database.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/ui/context_list_box.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"

namespace tav {

// The window of this kind in use; the constructor points it at itself, so a second window would
// take it over.
TQuenoraDlg* QuenoraDlg = nullptr;

TQuenoraDlg::TQuenoraDlg(QWidget* parent) : QDialog(parent) {
  QuenoraDlg = this;
  setObjectName(QStringLiteral("QuenoraDlg"));
  setWindowTitle(toQ("Abgleich Quenora"));
  resize(750, 558);

  QNSyncMnu = Named<QTabWidget>(this, "QNSyncMnu");
  SyncPage = new QWidget;  // the page has no component name
  BLSPage = Named<QWidget>(nullptr, "BLSPage");
  QNSyncMnu->addTab(SyncPage, toQ("Synchronisation"));
  QNSyncMnu->addTab(BLSPage, toQ("BLS-Datenexport"));

  StartExportBtn = Captioned<QPushButton>(BLSPage, "StartExportBtn", "Export starten");
  PageControl1 = Named<QTabWidget>(BLSPage, "PageControl1");
  TabSheet1 = Named<QWidget>(nullptr, "TabSheet1");
  TabSheet2 = Named<QWidget>(nullptr, "TabSheet2");
  PageControl1->addTab(TabSheet1, toQ("BLS-Lebensmittel"));
  PageControl1->addTab(TabSheet2, toQ("BLS-Inhaltsstoffe"));

  BLSTre = Named<QTreeWidget>(TabSheet1, "BLSTre");
  SelBLSTre = Named<QTreeWidget>(TabSheet1, "SelBLSTre");
  for (QTreeWidget* tree : {BLSTre, SelBLSTre}) tree->setHeaderHidden(true);
  Button3 = Captioned<QPushButton>(TabSheet1, "Button3", "<<");
  Button4 = Captioned<QPushButton>(TabSheet1, "Button4", ">>");
  // Foods are not exported yet: the buttons would do nothing.
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  auto* foodButtons = new QVBoxLayout;
  foodButtons->addStretch(1);
  foodButtons->addWidget(Button3);
  foodButtons->addWidget(Button4);
  foodButtons->addStretch(1);
  auto* foods = new QHBoxLayout(TabSheet1);
  foods->addWidget(SelBLSTre, 1);
  foods->addLayout(foodButtons);
  foods->addWidget(BLSTre, 1);

  StoffGrd = Named<QTableWidget>(TabSheet2, "StoffGrd");
  StoffGrd->setColumnCount(3);
  StoffGrd->verticalHeader()->hide();
  StoffGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
  StoffGrd->setSelectionMode(QAbstractItemView::SingleSelection);
  StoffGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StoffLiBo = Named<TContextListBox>(TabSheet2, "StoffLiBo");
  StoffLiBo->SetMultiSelect(true);
  AddStoffBtn = Captioned<QPushButton>(TabSheet2, "AddStoffBtn", "<<");
  RemoveStoffBtn = Captioned<QPushButton>(TabSheet2, "RemoveStoffBtn", ">>");
  auto* stoffButtons = new QVBoxLayout;
  stoffButtons->addStretch(1);
  stoffButtons->addWidget(AddStoffBtn);
  stoffButtons->addWidget(RemoveStoffBtn);
  stoffButtons->addStretch(1);
  auto* stoffe = new QHBoxLayout(TabSheet2);
  stoffe->addWidget(StoffGrd, 5);
  stoffe->addLayout(stoffButtons);
  stoffe->addWidget(StoffLiBo, 2);

  auto* blsPage = new QVBoxLayout(BLSPage);
  blsPage->addWidget(PageControl1, 1);
  auto* exportRow = new QHBoxLayout;
  exportRow->addStretch(1);
  exportRow->addWidget(StartExportBtn);
  blsPage->addLayout(exportRow);

  CloseBtn = ClosesWindow(Captioned<QPushButton>(this, "CloseBtn",
                                                 "&Schlie\xDF"
                                                 "en"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(QNSyncMnu, 1);
  layout->addLayout(DialogButtonRow(nullptr, {CloseBtn}));

  connect(StartExportBtn, &QPushButton::clicked, this, [this] { StartExportBtnClick(); });
  connect(AddStoffBtn, &QPushButton::clicked, this, [this] { AddStoffBtnClick(); });
  connect(StoffLiBo, &QListWidget::itemDoubleClicked, this, [this] { AddStoffBtnClick(); });
  connect(RemoveStoffBtn, &QPushButton::clicked, this, [this] { RemoveStoffBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  // FormCreate runs last, after every control it sizes and translates exists.
  FormCreate();
}

void TQuenoraDlg::FormCreate() {
  // Fixed widths for name, unit and code, the column order ShowSiblingNutrients fills; the last
  // column then stretches over the width left.
  StoffGrd->setColumnWidth(0, 270);
  StoffGrd->setColumnWidth(1, 50);
  StoffGrd->setColumnWidth(2, 40);
  StoffGrd->horizontalHeader()->setStretchLastSection(true);
  QNSyncMnu->setCurrentWidget(BLSPage);
  PageControl1->setCurrentWidget(TabSheet2);
  if (LangDlg) LangDlg->TranslateForm(this);
  // Set after TranslateForm, so the three header labels end up as language texts 1065 to 1067
  // whatever the form's translation did to them.
  StoffGrd->setHorizontalHeaderLabels(
      {toQ(GetLangText(1065)), toQ(GetLangText(1066)), toQ(GetLangText(1067))});
}

void TQuenoraDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TQuenoraDlg::FormShow() {
  // Read when shown rather than at every start: a missing group file is said when it matters.
  LoadBlsStructure();
  // Both the list and chosen_ need ctx().nutrients; without a table the list and chosen_ stay
  // empty and the grid shows one blank row.
  FillBlsNutrientList();
  LoadSiblingNutrients();
  ShowSiblingNutrients();
  CenterOnForm(this);
}

void TQuenoraDlg::LoadBlsStructure() {
  // Cleared first, so a failed read leaves the tree empty rather than showing an earlier reading.
  BLSTre->clear();
  std::vector<BLSGROUPNODE> tree;
  if (FileResult failure; !FoodDatabase::ReadBLSGroupTree(tree, &failure)) {
    ShowFileError(389, failure);
    return;
  }
  for (const BLSGROUPNODE& group : tree) {
    auto* item = new QTreeWidgetItem(BLSTre, {toQ(group.text)});
    // Only two levels are built, groups and their direct children; any deeper nodes in the data
    // are not shown.
    item->setData(0, Qt::UserRole, group.data);
    for (const BLSGROUPNODE& child : group.children)
      (new QTreeWidgetItem(item, {toQ(child.text)}))->setData(0, Qt::UserRole, child.data);
  }
}

void TQuenoraDlg::FillBlsNutrientList() {
  StoffLiBo->clear();
  NutrientTable* table = ctx().nutrients;
  if (!table) return;
  table->PrepareFilter(true);
  for (int p = 0; p < table->GetStoffCount(); ++p) {
    ISTOFF s;
    // Unreadable positions, hidden nutrients and text entries are skipped, so a list row number is
    // not the table position; the position is kept as item data instead.
    if (!table->GetStoffAtPos(p, &s) || !s.visible || s.isText) continue;
    StoffLiBo->addItem(toQ(s.name + " (" + CutUnit(s.unit) + ")"));
    StoffLiBo->SetItemData(StoffLiBo->count() - 1, p);
  }
}

void TQuenoraDlg::AddStoffBtnClick() {
  NutrientTable* table = ctx().nutrients;
  if (!table) return;
  // Every selected row of the multi-select list is looked up again by its stored table position,
  // and only records still readable and visible reach AddSiblingNutrient.
  for (int i = 0; i < StoffLiBo->count(); ++i) {
    if (!StoffLiBo->item(i)->isSelected()) continue;
    ISTOFF s;
    if (table->GetStoffAtPos(StoffLiBo->GetItemData(i), &s) && s.visible)
      AddSiblingNutrient(chosen_, s);
  }
  ShowSiblingNutrients();
}

void TQuenoraDlg::RemoveStoffBtnClick() {
  const int r = SelectedRow(StoffGrd) + 1;  // the grid's header is its row 0
  // With grid row 2 selected, r is 3 and the entry at index 2 is erased; an r below 1 or past the
  // end of chosen_ erases nothing, and the grid is redrawn either way.
  if (r >= 1 && r - 1 < static_cast<int>(chosen_.size())) chosen_.erase(chosen_.begin() + (r - 1));
  ShowSiblingNutrients();
}

void TQuenoraDlg::ShowSiblingNutrients() {
  StoffGrd->clearContents();
  // One row even when chosen_ is empty, so the grid keeps a blank line under its header.
  StoffGrd->setRowCount(chosen_.empty() ? 1 : static_cast<int>(chosen_.size()));
  for (size_t n = 0; n < chosen_.size(); ++n) {
    const int row = static_cast<int>(n);
    StoffGrd->setItem(row, 0, new QTableWidgetItem(toQ(chosen_[n].stoff.name)));
    StoffGrd->setItem(row, 1, new QTableWidgetItem(toQ(chosen_[n].stoff.unit)));
    StoffGrd->setItem(row, 2, new QTableWidgetItem(toQ(chosen_[n].stoff.code)));
  }
}

void TQuenoraDlg::SaveSiblingNutrients() {
  const FileResult saved = tav::SaveSiblingNutrients(SiblingExportFile(), chosen_, file_);
  // A failure is reported with its reason unless file_ says the write was refused; a refused write
  // stays silent here.
  if (!saved && !file_.Refused())
    MessageBox(WithFileFailure(GetLangText(1175), saved), GetLangText(15), MB_OK | MB_ICONERROR);
}

void TQuenoraDlg::LoadSiblingNutrients() {
  chosen_.clear();
  // Without a nutrient table chosen_ stays empty, since the loader is given the table to read the
  // file's entries against.
  if (ctx().nutrients)
    chosen_ = tav::LoadSiblingNutrients(SiblingExportFile(), *ctx().nutrients, file_);
}

}  // namespace tav
