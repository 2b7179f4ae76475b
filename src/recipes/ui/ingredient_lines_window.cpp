/*
 * Shows the ingredient lines of one recipe as a list with Neue, Ändern and Löschen buttons and
 * up/down arrows, and keeps the list, the buttons and the chooser dialog in step. Every change
 * goes to the recipe through the tav:: line-block helpers; the list is then rebuilt from the
 * recipe and the selection is set again. Lines move, get deleted and set the arrow states as whole
 * blocks, found by FindLineBlock. The same widget can be placed in the editor's group or in the
 * chooser's group. The flag inChooser_ records where it sits, and it changes what a click, Neue
 * and Ändern do.
 */
#include "recipes/ui/ingredient_lines_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "recipes/ingredient_lines.h"
#include "recipes/ui/edit_page_dock.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/ingredient_chooser_dialog.h"
#include "recipes/ui/recipe_editor_window.h"
#include "services/ui/form_controls.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"

namespace tav {

// Global handle to the live instance. The constructor sets it, and the destructor clears it only
// if it still points at this object.
TEditZutatDlg* EditZutatDlg = nullptr;

namespace {

// Draws an entry's tab-separated parts at tab stops of 20 dialog units, as a list box with tab
// stops does: amount, unit and ingredient stand in columns.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The text is cleared so that drawControl paints only the background, the selection and the
    // focus frame; the loop below then draws the columns itself.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const QFontMetrics fm(opt.font);
    // One stop is five average character widths. The max keeps the stop at 1 or more, so the
    // division in the loop never divides by zero.
    const int stop = std::max(1, fm.averageCharWidth() * 5);
    painter->save();
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    int x = area.left() + 2;
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i) {
      // Moves x to the next stop strictly past the end of the previous part. With stop 35, a part
      // ending 21 px in gives (21/35+1)*35 = 35. One ending 40 px in gives 70. One ending exactly
      // 35 px in also gives 70, so parts never touch.
      if (i > 0) x = area.left() + 2 + ((x - area.left() - 2) / stop + 1) * stop;
      const QString part = parts[i];
      painter->drawText(QRect(x, area.top(), area.right() - x, area.height()),
                        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, part);
      x += fm.horizontalAdvance(part);
    }
    painter->restore();
  }
};

}  // namespace

TEditZutatDlg::TEditZutatDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  EditZutatDlg = this;
  setObjectName(QStringLiteral("EditZutatDlg"));
  ZutatLiBo = Named<QListWidget>(this, "ZutatLiBo");
  // The delegate is parented to the list, so it is destroyed with the list.
  ZutatLiBo->setItemDelegate(new TabStopDelegate(ZutatLiBo));
  ZutatLiBo->setSelectionMode(QAbstractItemView::SingleSelection);
  ZutatLiBo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ZutatNeuBtn = Named<QPushButton>(this, "ZutatNeuBtn");
  ZutatNeuBtn->setText(toQ("&Neue Zutat"));
  ZutatEditBtn = Named<QPushButton>(this, "ZutatEditBtn");
  ZutatEditBtn->setText(toQ("\xC4n&dern"));
  ZutatDelBtn = Named<QPushButton>(this, "ZutatDelBtn");
  ZutatDelBtn->setText(toQ("&L\xF6schen"));
  ZutatUpBtn = Named<QToolButton>(this, "ZutatUpBtn");
  ZutatUpBtn->setArrowType(Qt::UpArrow);
  ZutatUpBtn->setAutoRaise(true);
  ZutatDownBtn = Named<QToolButton>(this, "ZutatDownBtn");
  ZutatDownBtn->setArrowType(Qt::DownArrow);
  ZutatDownBtn->setAutoRaise(true);

  auto* arrows = new QHBoxLayout;
  arrows->addWidget(ZutatUpBtn);
  arrows->addWidget(ZutatDownBtn);
  arrows->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ZutatNeuBtn);
  buttons->addWidget(ZutatEditBtn);
  buttons->addWidget(ZutatDelBtn);
  buttons->addLayout(arrows);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ZutatLiBo, 1);
  layout->addLayout(buttons);

  ActOnCurrentRow(ZutatLiBo, [this] { ZutatLiBoClick(); });
  connect(ZutatLiBo, &QListWidget::currentRowChanged, this, [this] { UpdateLineButtons(); });
  connect(ZutatLiBo, &QListWidget::itemDoubleClicked, this, [this] { ZutatEditBtnClick(); });
  connect(ZutatNeuBtn, &QPushButton::clicked, this, [this] { ZutatNeuBtnClick(); });
  connect(ZutatEditBtn, &QPushButton::clicked, this, [this] { ZutatEditBtnClick(); });
  connect(ZutatDelBtn, &QPushButton::clicked, this, [this] { ZutatDelBtnClick(); });
  connect(ZutatUpBtn, &QToolButton::clicked, this, [this] { ZutatUpBtnClick(); });
  connect(ZutatDownBtn, &QToolButton::clicked, this, [this] { ZutatDownBtnClick(); });
  FormCreate();
  // With an editor window present, the list starts out in the editor's EditZutatGrp.
  if (NEditDlg) FillHost(this, NEditDlg->EditZutatGrp);
  // Sets the buttons once here, because no row is current yet and no currentRowChanged will fire.
  UpdateLineButtons();
}

TEditZutatDlg::~TEditZutatDlg() {
  if (EditZutatDlg == this) EditZutatDlg = nullptr;
}

void TEditZutatDlg::FormCreate() {
  if (LangDlg) LangDlg->TranslateForm(this);
}

void TEditZutatDlg::SetIngredientListRecipe(REZBLOCK* recipe) {
  ListRecipe = recipe;
  FillIngredientList();
}

int TEditZutatDlg::SelectedLine() const {
  const QList<QListWidgetItem*> selected = ZutatLiBo->selectedItems();
  // Uses the selection, not the current row, so a current but unselected row counts as -1.
  return selected.isEmpty() ? -1 : ZutatLiBo->row(selected.front());
}

void TEditZutatDlg::FillIngredientList() {
  // The selected row is read before clear() drops it. It is restored by index only if the rebuilt
  // list still has that many rows.
  const int selected = SelectedLine();
  ZutatLiBo->clear();
  if (!ListRecipe) return;
  for (const REZZUTAT& line : ListRecipe->lines) ZutatLiBo->addItem(toQ(IngredientListText(line)));
  if (selected >= 0 && selected < ZutatLiBo->count()) SelectIngredientLine(selected);
}

void TEditZutatDlg::FindLineBlock(int& first, int& last) const {
  if (ListRecipe) tav::FindLineBlock(*ListRecipe, first, last);
}

int TEditZutatDlg::DeleteLineBlock(int index) {
  if (!ListRecipe) return -1;
  // An index of -1 means the selected line. With no recipe or no selection the result is -1 and
  // nothing is deleted.
  if (index == -1) index = SelectedLine();
  if (index == -1) return -1;
  return tav::DeleteLineBlock(*ListRecipe, index);
}

void TEditZutatDlg::InsertLineGap(int at, int n) {
  if (ListRecipe) tav::InsertLineGap(*ListRecipe, at, n);
}

void TEditZutatDlg::StoreLineAt(int index, const REZZUTAT& line) {
  if (!ListRecipe) return;
  tav::StoreLineAt(*ListRecipe, index, line);
  // The list is rebuilt from the recipe after each store, so it never shows a stale copy of the
  // line.
  FillIngredientList();
  UpdateLineButtons();
}

void TEditZutatDlg::SelectIngredientLine(int index) {
  // -2 clears the selection, and -1 selects the last row. On an empty list, -1 becomes row -1,
  // item() returns null and nothing gets selected.
  if (index == -2) {
    ZutatLiBo->clearSelection();
    ZutatLiBo->setCurrentRow(-1);
  } else {
    if (index == -1) index = ZutatLiBo->count() - 1;
    ZutatLiBo->setCurrentRow(index);
    if (QListWidgetItem* item = ZutatLiBo->item(index)) {
      item->setSelected(true);
      ZutatLiBo->scrollToItem(item);
    }
  }
  UpdateLineButtons();
}

void TEditZutatDlg::UpdateLineButtons() {
  const int sel = SelectedLine();
  ZutatDelBtn->setEnabled(sel != -1);
  ZutatEditBtn->setEnabled(sel != -1);
  // first and last start at the selected row and are widened to the block around it. Up then needs
  // the block to start below row 0, and Down needs it to end above the last row.
  int first = sel, last = sel;
  FindLineBlock(first, last);
  ZutatUpBtn->setEnabled(sel != -1 && first > 0);
  ZutatDownBtn->setEnabled(sel != -1 && last < ZutatLiBo->count() - 1);
}

void TEditZutatDlg::PlaceIngredientList(bool intoChooser) {
  // This flag decides whether a click reloads the chooser and whether Ändern does anything.
  inChooser_ = intoChooser;
  if (intoChooser) {
    if (ChooseZutatDlg) FillHost(this, ChooseZutatDlg->EditZutatGrp);
    ZutatNeuBtn->hide();
    ZutatEditBtn->hide();
  } else {
    if (NEditDlg) FillHost(this, NEditDlg->EditZutatGrp);
    ZutatNeuBtn->show();
    ZutatEditBtn->show();
    // The editor re-runs its layout only after the widget has been handed back to it.
    if (NEditDlg) NEditDlg->NEditLayout();
  }
}

void TEditZutatDlg::OpenChooser(int line) {
  if (!ChooseZutatDlg) return;
  // The list is moved into the chooser before the line is loaded and the modal loop starts.
  PlaceIngredientList(true);
  ChooseZutatDlg->LoadChooserLine(ListRecipe, line, false);
  ChooseZutatDlg->exec();
}

void TEditZutatDlg::MoveBlock(bool down) {
  if (!ListRecipe) return;
  const int sel = SelectedLine();
  const int moved = down ? MoveLineBlockDown(*ListRecipe, sel) : MoveLineBlockUp(*ListRecipe, sel);
  // An unchanged position means nothing moved, for example at the edge of the list or with no
  // selection, so the list is left as it is.
  if (moved == sel) return;
  FillIngredientList();
  SelectIngredientLine(moved);
  // The chooser follows the line to its new position.
  if (ChooseZutatDlg) ChooseZutatDlg->SetChooserEditIndex(moved);
  UpdateLineButtons();
}

void TEditZutatDlg::ZutatDownBtnClick() {
  MoveBlock(true);
}
void TEditZutatDlg::ZutatUpBtnClick() {
  MoveBlock(false);
}

void TEditZutatDlg::ZutatLiBoClick() {
  const int pos = SelectedLine();
  // The pending edit in the chooser is stored before another line is loaded into it, so switching
  // rows keeps what was typed.
  if (ChooseZutatDlg) ChooseZutatDlg->StoreChooserLine();
  // The position is the one clicked, taken before the pending line was stored.
  if (inChooser_ && ChooseZutatDlg) ChooseZutatDlg->LoadChooserLine(ListRecipe, pos, false);
  UpdateLineButtons();
}

void TEditZutatDlg::ZutatEditBtnClick() {
  // Inside the chooser, a double-click also lands here and does nothing.
  if (inChooser_) return;
  OpenChooser(SelectedLine());
}

void TEditZutatDlg::ZutatNeuBtnClick() {
  // Clears the selection first, so no existing line stays marked while a new one is entered.
  SelectIngredientLine(-2);
  if (inChooser_) {
    // -1 loads an empty line into the chooser, which is already open.
    if (ChooseZutatDlg) ChooseZutatDlg->LoadChooserLine(ListRecipe, -1, false);
    return;
  }
  if (ChooseZutatDlg) ChooseZutatDlg->IsIngredientLine = true;
  OpenChooser(-1);
}

void TEditZutatDlg::ZutatDelBtnClick() {
  // The position is taken before deleting. After the rebuild it names whatever block now sits
  // there.
  const int pos = SelectedLine();
  DeleteLineBlock(-1);
  FillIngredientList();
  int first = pos, last = pos;
  FindLineBlock(first, last);
  // An empty list clears the selection, and a block at pos is selected at its first row. A pos
  // past the end falls to the last row: with 3 rows left and first 3, row 2 is selected.
  if (ZutatLiBo->count() == 0)
    SelectIngredientLine(-2);
  else if (first >= 0 && first < ZutatLiBo->count())
    SelectIngredientLine(first);
  else
    SelectIngredientLine(-1);
  if (inChooser_ && ChooseZutatDlg)
    ChooseZutatDlg->LoadChooserLine(ListRecipe, SelectedLine(), false);
  UpdateLineButtons();
}

}  // namespace tav
