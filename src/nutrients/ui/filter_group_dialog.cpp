/*
 * A dialog for editing nutrient filter groups: the user picks a group in the combo box, ticks and
 * orders that group's nutrients in a check list, creates or deletes groups, and marks one group
 * for the day values. The list's ticks are written into the nutrient table by StoreStoffChecks.
 * They are then saved with SaveFilterFields before anything replaces the loaded fields: a switch
 * of group, a new group, a close. currentGroup indexes Groups() and is -1 while no group is
 * loaded. filling_ and updating keep handlers from reacting to changes the code makes itself.
 * closing_ makes every way of closing pass once through CloseBtnClick, which hands the chosen
 * filter back to the browser and rebuilds the day table.
 */
#include "nutrients/ui/filter_group_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "nutrients/filter_group_edit.h"
#include "nutrients/ui/food_browser_dialog.h"
#include "nutrients/ui/new_filter_dialog.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"
#include "services/ui/style_icons.h"

namespace tav {

TBLSFilterDlg* BLSFilterDlg = nullptr;

TBLSFilterDlg::TBLSFilterDlg(QWidget* parent) : QDialog(parent) {
  // The dialog enters itself both as the global BLSFilterDlg and as the context's nutrients entry;
  // the destructor undoes both, but only while they still point here.
  BLSFilterDlg = this;
  setObjectName(QStringLiteral("BLSFilterDlg"));
  setWindowTitle(toQ("Stoff-Filtergruppen"));
  setSizeGripEnabled(true);
  ctx().nutrients = this;

  Label1 = Captioned<QLabel>(this, "Label1", "&Filtergruppe:");
  FiltGrpCoBo = Named<QComboBox>(this, "FiltGrpCoBo");
  FiltGrpCoBo->setMinimumContentsLength(24);
  Label1->setBuddy(FiltGrpCoBo);
  NewFiltGrpBrn = Captioned<QPushButton>(this, "NewFiltGrpBrn", "&Neue Gruppe ...");
  DelFiltGrpBrn = Captioned<QPushButton>(this, "DelFiltGrpBrn", "Gruppe &l\xF6schen");
  DayValuesChk =
      Captioned<QCheckBox>(this, "DayValuesChk", "Diese Gruppe f\xFCr die &Tageswerte verwenden");
  IStoffLiBo = Named<QListWidget>(this, "IStoffLiBo");
  ZutatUpBtn = Named<QPushButton>(this, "ZutatUpBtn");
  ZutatUpBtn->setIcon(StyleIcon(style(), QStyle::SP_ArrowUp));
  ZutatDownBtn = Named<QPushButton>(this, "ZutatDownBtn");
  ZutatDownBtn->setIcon(StyleIcon(style(), QStyle::SP_ArrowDown));
  // The two notices stand in a box of their own that takes the list's place.
  infoBox_ = new QWidget(this);
  InfoTxt =
      Captioned<QLabel>(infoBox_, "InfoTxt", "Bitte w\xE4hlen Sie zuerst eine Filtergruppe aus");
  Info2Txt = Captioned<QLabel>(infoBox_, "Info2Txt", "oder legen Sie eine neue Gruppe an.");
  for (QLabel* l : {InfoTxt, Info2Txt}) l->setAlignment(Qt::AlignCenter);
  auto* info = new QVBoxLayout(infoBox_);
  info->addStretch(1);
  info->addWidget(InfoTxt);
  info->addWidget(Info2Txt);
  info->addStretch(1);
  HelpBtn = Captioned<QPushButton>(this, "HelpBtn", "&Hilfe");
  CloseBtn = ClosesWindow(Captioned<QPushButton>(this, "CloseBtn",
                                                 "&Schlie\xDF"
                                                 "en"));
  // Without auto-default, Enter does not press these buttons; the close button is left out of this
  // list, so it keeps that behaviour.
  for (QPushButton* b : {NewFiltGrpBrn, DelFiltGrpBrn, ZutatUpBtn, ZutatDownBtn, HelpBtn})
    b->setAutoDefault(false);

  auto* groupRow = new QHBoxLayout;
  groupRow->addWidget(Label1);
  groupRow->addWidget(FiltGrpCoBo, 1);
  groupRow->addWidget(NewFiltGrpBrn);
  groupRow->addWidget(DelFiltGrpBrn);
  auto* moves = new QVBoxLayout;
  moves->addWidget(ZutatUpBtn);
  moves->addWidget(ZutatDownBtn);
  moves->addStretch(1);
  auto* listRow = new QHBoxLayout;
  auto* listColumn = new QVBoxLayout;
  // The list, or in its place the notices.
  stack_ = new QStackedWidget(this);
  // IStoffLiBo is page 0 and infoBox_ page 1; ShowCheckListBySelection switches between them by
  // widget, not by index.
  stack_->addWidget(IStoffLiBo);
  stack_->addWidget(infoBox_);
  listColumn->addWidget(stack_, 1);
  listRow->addLayout(listColumn, 1);
  listRow->addLayout(moves);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpBtn);
  buttons->addStretch(1);
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groupRow);
  layout->addWidget(DayValuesChk);
  layout->addLayout(listRow, 1);
  layout->addLayout(buttons);
  resize(520, 600);

  connect(FiltGrpCoBo, &QComboBox::currentIndexChanged, this, [this] {
    // The guard keeps the clear, add and reselect steps of FillFilterGroupList and
    // SelectGroupEntry from running the full group switch.
    if (!filling_) FiltGrpCoBoChange();
  });
  connect(NewFiltGrpBrn, &QPushButton::clicked, this, [this] { NewFiltGrpBrnClick(); });
  connect(DelFiltGrpBrn, &QPushButton::clicked, this, [this] { DelFiltGrpBrnClick(); });
  connect(DayValuesChk, &QCheckBox::clicked, this, [this] { DayValuesChkClick(); });
  connect(ZutatUpBtn, &QPushButton::clicked, this, [this] { ZutatUpBtnClick(); });
  connect(ZutatDownBtn, &QPushButton::clicked, this, [this] { ZutatDownBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

  // The browser's filter list is filled as the table is read.
  if (BLSMainDlg) BLSMainDlg->WatchFilterLists();
  // Without Fields.bls the window stays untranslated.
  if (LoadNutrientTable() && LangDlg) LangDlg->TranslateForm(this);
}

TBLSFilterDlg::~TBLSFilterDlg() {
  if (ctx().nutrients == this) ctx().nutrients = nullptr;
  if (BLSFilterDlg == this) BLSFilterDlg = nullptr;
}

// Lists the group names sorted case-insensitively; the stable sort keeps names that differ only in
// case in table order. The combo is left with no choice while it is filled. The group at
// currentGroup is then selected again by name, so its place after sorting does not matter.
void TBLSFilterDlg::FillFilterGroupList() {
  std::vector<std::string> names;
  for (const FILTGRP& g : Groups()) names.push_back(g.name);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareTextNoCase(a, b) < 0;
  });
  filling_ = true;
  FiltGrpCoBo->clear();
  for (const std::string& n : names) FiltGrpCoBo->addItem(toQ(n));
  FiltGrpCoBo->setCurrentIndex(-1);
  filling_ = false;
  if (currentGroup >= 0 && currentGroup < static_cast<int>(Groups().size()))
    SelectGroupEntry(Groups()[static_cast<size_t>(currentGroup)].name);
}

void TBLSFilterDlg::SelectGroupEntry(const std::string& name) {
  filling_ = true;
  // findText gives -1 for a name not in the combo, which clears the selection, so an empty name
  // leaves no group chosen.
  FiltGrpCoBo->setCurrentIndex(FiltGrpCoBo->findText(toQ(name), Qt::MatchExactly));
  filling_ = false;
}

void TBLSFilterDlg::FillStoffCheckList() {
  IStoffLiBo->clear();
  // Each row's tick starts from the nutrient's visible flag, so a freshly loaded group shows its
  // stored choice.
  for (const ISTOFF* s : CheckListRows(Stoffe())) {
    auto* item = new QListWidgetItem(toQ(s->name), IStoffLiBo);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(s->visible ? Qt::Checked : Qt::Unchecked);
  }
}

// The ticks are collected in list order, so they land on the right nutrients only while the list
// rows still follow the table's CheckListRows order.
void TBLSFilterDlg::StoreStoffChecks() {
  std::vector<bool> checks;
  for (int r = 0; r < IStoffLiBo->count(); ++r)
    checks.push_back(IStoffLiBo->item(r)->checkState() == Qt::Checked);
  tav::StoreStoffChecks(Stoffe(), checks);
}

void TBLSFilterDlg::ShowCheckListBySelection() {
  // A group counts as chosen whenever the combo has a current index; without one, the moves and
  // the day-values box are disabled and the notices replace the list.
  const bool chosen = FiltGrpCoBo->currentIndex() >= 0;
  ZutatUpBtn->setEnabled(chosen);
  ZutatDownBtn->setEnabled(chosen);
  DayValuesChk->setEnabled(chosen);
  stack_->setCurrentWidget(chosen ? static_cast<QWidget*>(IStoffLiBo) : infoBox_);
}

void TBLSFilterDlg::ZutatUpBtnClick() {
  const int r = SelectedRow(IStoffLiBo);
  // r is -1 with no selection and 0 on the top row; neither can move up.
  if (r < 1) return;
  // The checks go into the table first, so each mark stays with its nutrient.
  StoreStoffChecks();
  // The list item moves only after the table agrees to the swap, so the list and the table never
  // disagree about the order.
  if (!SwapStoffPositions(Stoffe(), r)) return;
  QListWidgetItem* item = IStoffLiBo->takeItem(r);
  IStoffLiBo->insertItem(r - 1, item);
  IStoffLiBo->setCurrentRow(r - 1);
}

void TBLSFilterDlg::ZutatDownBtnClick() {
  const int r = SelectedRow(IStoffLiBo);
  if (r < 0 || r + 1 >= IStoffLiBo->count()) return;
  StoreStoffChecks();
  // Moving row r down is the same swap as moving row r+1 up, so the same call serves both buttons:
  // row 3 going down is the swap at 4, and its item then moves to row 4.
  if (!SwapStoffPositions(Stoffe(), r + 1)) return;
  QListWidgetItem* item = IStoffLiBo->takeItem(r);
  IStoffLiBo->insertItem(r + 1, item);
  IStoffLiBo->setCurrentRow(r + 1);
}

void TBLSFilterDlg::NewFiltGrpBrnClick() {
  if (!NewFilterDlg) return;
  NewFilterDlg->SetNewFilterName(std::string());
  NewFilterDlg->exec();
  const std::string name = NewFilterDlg->GetNewFilterName();
  // An empty name means the dialog was left without a name, so nothing is created.
  if (name.empty()) return;
  if (FilterGroupNameTaken(Groups(), name)) {
    ShowError(383);
    return;
  }
  // The edits of the group shown so far are kept before the table starts the new one.
  StoreStoffChecks();
  (void)SaveFilterFields();  // a failure is said there (385)
  const int added = AppendFilterGroup(Groups(), name);
  if (added < 0) return;  // a name the rule refuses (said)
  // From here on, saves and loads refer to the new group, so the fields that are reset and saved
  // next become the new group's file.
  currentGroup = added;
  (void)SaveFilterGroups();  // a failure is said there (384)
  ResetFilterFields();
  (void)SaveFilterFields();  // a failure is said there (385)
  FillStoffCheckList();
  filling_ = true;
  DayValuesChk->setChecked(false);
  filling_ = false;
  ShowCheckListBySelection();
}

void TBLSFilterDlg::DelFiltGrpBrnClick() {
  // -1 means no group is selected, so there is nothing to delete.
  if (FiltGrpCoBo->currentIndex() < 0) return;
  // Only Yes deletes; a box closed otherwise keeps the group.
  if (MessageBox(GetLangText(388), GetLangText(56), MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  // No group is current until the next is chosen: no save may write the removed group's checks.
  currentGroup = -1;
  // A group the list could not be written without stays listed (said there, 384).
  (void)DeleteFilterGroup(fromQ(FiltGrpCoBo->currentText()));
  IStoffLiBo->clear();
  if (FiltGrpCoBo->count() > 0) {
    // The first remaining group is shown, as if the user had chosen it.
    filling_ = true;
    FiltGrpCoBo->setCurrentIndex(0);
    filling_ = false;
    // The change handler is called directly because the guarded index change did not trigger it;
    // the list is already empty, so no ticks are stored for the deleted group.
    FiltGrpCoBoChange();
    return;
  }
  filling_ = true;
  DayValuesChk->setChecked(false);
  filling_ = false;
  ShowCheckListBySelection();
}

void TBLSFilterDlg::FiltGrpCoBoChange() {
  // The loaded group's ticks are stored and saved before the new group's fields are loaded;
  // loading first would write the old ticks into the new group.
  StoreStoffChecks();
  (void)SaveFilterFields();  // a failure is said there (385)
  ShowCheckListBySelection();
  const std::string name = fromQ(FiltGrpCoBo->currentText());
  currentGroup = -1;
  // The group is found by exact name. With duplicate names the last one wins, and a name that is
  // not found leaves currentGroup at -1 and the list unloaded.
  for (size_t i = 0; i < Groups().size(); ++i)
    if (Groups()[i].name == name) currentGroup = static_cast<int>(i);
  updating = true;
  DayValuesChk->setChecked(currentGroup >= 0 &&
                           Groups()[static_cast<size_t>(currentGroup)].forDayValues);
  updating = false;
  if (currentGroup >= 0) LoadFilterFields(Groups()[static_cast<size_t>(currentGroup)].id);
  FillStoffCheckList();
}

void TBLSFilterDlg::DayValuesChkClick() {
  // Set while the box is changed from code. Even so, only a user click sends clicked, so the reset
  // through setChecked does not arrive here.
  if (updating) return;
  DayValuesChk->setChecked(true);  // cleared only by choosing another group
  // The group is found by the combo's text, not by currentGroup.
  SetDayValuesGroup(Groups(), fromQ(FiltGrpCoBo->currentText()));
  (void)SaveFilterGroups();  // a failure is said there (384)
}

void TBLSFilterDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as a restore from minimised; only
  // show() or exec() sets the dialog up again.
  if (!event->spontaneous()) FormShow();
}

void TBLSFilterDlg::FormShow() {
  // Reset on every show, so a dialog closed before runs the close steps again the next time.
  closing_ = false;
  if (Groups().empty()) {
    currentGroup = -1;
    (void)SaveFilterGroups();  // a failure is said there (384)
  }
  // The browser's entry at option 53 names the group to edit; outside the list none.
  const int option = ctx().options ? ctx().options->Int(53) : ChosenFilter();
  const std::vector<std::string>& entries = FilterEntries();
  const std::string entry = option >= 0 && option < static_cast<int>(entries.size())
                                ? entries[static_cast<size_t>(option)]
                                : "";
  currentGroup = -1;
  for (size_t i = 0; i < Groups().size(); ++i)
    if (!entry.empty() && Groups()[i].name == entry) currentGroup = static_cast<int>(i);
  // With no match, an empty name is passed, so no text is chosen in the combo; the next lines make
  // sure the index is -1.
  SelectGroupEntry(currentGroup >= 0 ? entry : std::string());
  if (currentGroup < 0) {
    filling_ = true;
    FiltGrpCoBo->setCurrentIndex(-1);
    filling_ = false;
  }
  updating = true;
  DayValuesChk->setChecked(currentGroup >= 0 &&
                           Groups()[static_cast<size_t>(currentGroup)].forDayValues);
  updating = false;
  ShowCheckListBySelection();
  IStoffLiBo->clear();
  if (currentGroup >= 0) {
    // The group's own file, not whatever view the table was left in by another window.
    LoadFilterFields(Groups()[static_cast<size_t>(currentGroup)].id);
    FillStoffCheckList();
  }
  // Placed after the state is loaded, each time the dialog is shown.
  CenterOnForm(this);
}

void TBLSFilterDlg::CloseBtnClick() {
  if (!closing_) {
    closing_ = true;
    StoreStoffChecks();
    (void)SaveFilterFields();  // a failure is said there (385)
    // The combo index shifted by one: index 2 gives 3, and no selection (-1) gives 0, the value
    // that FormShow and the browser's AllNutrientsChosen treat as the first entry.
    const int s = FiltGrpCoBo->currentIndex() + 1;
    FillFilterGroupCombos();
    SetChosenFilter(s);
    if (ctx().options) ctx().options->SetParaInt(53, s);
    // No group stays current after closing, so a later save cannot write to a group the next show
    // has not loaded.
    currentGroup = -1;
    BuildDayStoffTable();
    if (dayValuesChanged) dayValuesChanged();
  }
  // Called through done() from Esc or the title bar, the dialog may already be closing; done is
  // only run while it is still visible.
  if (isVisible()) QDialog::done(QDialog::Accepted);
}

void TBLSFilterDlg::done(int result) {
  // Esc and the title bar close as the close button does.
  if (!closing_) {
    CloseBtnClick();
    return;
  }
  // Reached only after CloseBtnClick has set closing_, which then calls back here through
  // QDialog::done.
  QDialog::done(result);
}

void TBLSFilterDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgBLSFilter);
}

}  // namespace tav
