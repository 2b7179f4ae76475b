/*
 * A dialog that searches foods by text and sends the hits elsewhere: one food to the browser
 * dialog for display, or any number of selected rows to the comparison window. FormShow resets the
 * grid columns and hides both action buttons on every programmatic show, and StartBtnClick shows
 * them again when the search finds anything.
 */
#include "nutrients/ui/food_search_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "nutrients/ui/food_browser_dialog.h"
#include "nutrients/ui/food_compare_window.h"
#include "nutrients/ui/food_grids.h"
#include "nutrients/ui/food_search_inputs.h"
#include "platform/qt/qt_text.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"

namespace tav {

// Global handle to the instance, set by the constructor.
TBLSSearchDlg* BLSSearchDlg = nullptr;

TBLSSearchDlg::TBLSSearchDlg(QWidget* parent) : QDialog(parent) {
  BLSSearchDlg = this;
  setObjectName(QStringLiteral("BLSSearchDlg"));
  setWindowTitle(toQ("Lebensmittel suchen"));
  setSizeGripEnabled(true);
  inputs = new FoodSearchInputs(this, {toQ(GetLangText(932)), toQ(GetLangText(933))});
  // Extended selection lets several rows go to comparison at once, while showing a food uses only
  // the row that SelectedRow reports.
  inputs->SearchResultGrd->setSelectionMode(QAbstractItemView::ExtendedSelection);
  inputs->SearchResultGrd->setColumnWidth(1, 280);
  ShowLMBtn = Captioned<QPushButton>(this, "ShowLMBtn", "Lebensmittel &anzeigen");
  CompareLMBtn = Captioned<QPushButton>(this, "CompareLMBtn", "Zum &Vergleich hinzuf\xFCgen");
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn",
                                                  "&Schlie\xDF"
                                                  "en"));
  HelpBtn = Captioned<QPushButton>(this, "HelpBtn", "&Hilfe");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(inputs->InputLayout());
  layout->addLayout(inputs->ResultLayout(), 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpBtn);
  buttons->addStretch(1);
  buttons->addWidget(ShowLMBtn);
  buttons->addWidget(CompareLMBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  resize(620, 480);

  connect(inputs, &FoodSearchInputs::InputChanged, this,
          [this] { inputs->StartBtn->setDefault(true); });
  connect(inputs->StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
  connect(ShowLMBtn, &QPushButton::clicked, this, [this] { ShowLMBtnClick(); });
  connect(inputs->SearchResultGrd, &QTableWidget::cellDoubleClicked, this,
          [this] { ShowLMBtnClick(); });
  connect(CompareLMBtn, &QPushButton::clicked, this, [this] { CompareLMBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  if (LangDlg) LangDlg->TranslateForm(this);
}

void TBLSSearchDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only shows triggered by code reset the dialog; window-system shows leave it as it was.
  if (!event->spontaneous()) FormShow();
}

void TBLSSearchDlg::FormShow() {
  SetFoodGridColumns(inputs->SearchResultGrd, ctx().options && ctx().options->Flag(55));
  inputs->StartBtn->setDefault(true);
  inputs->ShowNoSearchYet();
  ShowLMBtn->hide();
  CompareLMBtn->hide();
  CenterOnForm(this);
}

void TBLSSearchDlg::StartBtnClick() {
  const int hits = inputs->StartSearch();
  // A negative count changes nothing. Zero hits hide both buttons and give the default back to the
  // start button.
  if (hits < 0) return;
  ShowLMBtn->setVisible(hits > 0);
  CompareLMBtn->setVisible(hits > 0);
  if (hits > 0)
    ShowLMBtn->setDefault(true);
  else
    inputs->StartBtn->setDefault(true);
}

void TBLSSearchDlg::ShowLMBtnClick() {
  QTableWidget* grid = inputs->SearchResultGrd;
  // The key is read before accept closes the dialog. The browser is called only for a non-empty
  // key.
  const std::string key = CellText(grid, SelectedRow(grid), 0);
  accept();
  if (BLSMainDlg && !key.empty()) BLSMainDlg->ShowBLSFoodInTree(key.c_str());
}

void TBLSSearchDlg::CompareLMBtnClick() {
  QTableWidget* grid = inputs->SearchResultGrd;
  std::set<int> rows;
  // The set orders the rows ascending, so selecting rows 4 and then 1 adds row 1's food first, and
  // each row once.
  for (const QModelIndex& index : grid->selectionModel()->selectedRows()) rows.insert(index.row());
  for (int r : rows) {
    const std::string key = CellText(grid, r, 0);
    // Rows with an empty key are skipped, but the compare panel is still shown even if nothing was
    // added.
    if (!key.empty() && BLSCompareDlg) BLSCompareDlg->AddCompareFoodByKey(key.c_str());
  }
  if (BLSMainDlg) BLSMainDlg->ShowComparePanel(true);
}

void TBLSSearchDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgBLSSearch);
}

}  // namespace tav
