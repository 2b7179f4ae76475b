/*
 * Edits the dealers and the ingredients each dealer sells. A tree shows dealers with their
 * ingredients below them, and a dealer list is kept in step with it; both are rebuilt from the
 * dealers vector. Edits change dealers in memory at once. OK writes the vector with SaveHaendler,
 * and every way of closing ends in done, which rereads the file with ReadHaendler, so unsaved
 * edits are dropped. Each node stores its vector index in Qt::UserRole, which is why any change of
 * order rebuilds the tree instead of moving nodes. updating_ keeps changes the code makes to the
 * list, tree and edits from running the change handlers.
 */
#include "kitchen/ui/dealers_dialog.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "services/context.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/name_fields.h"
#include "services/ui/named_controls.h"
#include "services/ui/pane_parts.h"
#include "services/ui/selected_row.h"
#include "services/ui/tips_access.h"

namespace tav {

// Set by the constructor and cleared by the destructor.
TThekeDlg* ThekeDlg = nullptr;

namespace {

// The tree takes only its own ingredient nodes; the window moves them in the table and
// rebuilds the tree, so the view itself moves nothing.
class DealerTree : public QTreeWidget {
 public:
  // The drop action stays Copy, so the view never removes a dragged node itself. dropEvent passes
  // the target to the dialog, which changes the table and rebuilds the tree.
  explicit DealerTree(TThekeDlg* dlg) : QTreeWidget(dlg), dlg_(dlg) {
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
  }

 protected:
  bool Accepts(const QDropEvent* e) const {
    // Only drags that started in this tree while an ingredient node is current are taken.
    return e->source() == this && dlg_->CanDragIngredient();
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (Accepts(e))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    // While moving, the cursor must be over a node; empty space below the nodes refuses the drop.
    if (Accepts(e) && itemAt(e->position().toPoint()))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dropEvent(QDropEvent* e) override {
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    if (!Accepts(e) || !target) {
      e->ignore();
      return;
    }
    // With Copy the view keeps its source node. The dialog rebuilds the whole tree in
    // ThekeTreeDragDrop.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    dlg_->ThekeTreeDragDrop(target);
  }

 private:
  TThekeDlg* dlg_;
};

}  // namespace

TThekeDlg::TThekeDlg(QWidget* parent) : QDialog(parent) {
  ThekeDlg = this;
  setObjectName(QStringLiteral("ThekeDlg"));
  setWindowTitle(toQ("H\xE4ndler und Abteilungen zum Erwerb von Zutaten"));
  setModal(true);

  ThekeTree = new DealerTree(this);
  ThekeTree->setObjectName(QStringLiteral("ThekeTree"));
  ThekeTree->setHeaderHidden(true);
  ThekeTree->setSelectionMode(QAbstractItemView::SingleSelection);
  ThekeTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ThekeTree->setMinimumWidth(240);

  HaendlerGrp = KitchenGroup(this, "HaendlerGrp", " H\xE4ndler oder Theke: ");
  HaendlerEdt = Named<QLineEdit>(HaendlerGrp, "HaendlerEdt");
  RefuseBadNames(HaendlerEdt, DealerNameUse());
  HaendlerLiBo = Named<QListWidget>(HaendlerGrp, "HaendlerLiBo");
  NewHaendlerBtn =
      Captioned<QPushButton>(HaendlerGrp, "NewHaendlerBtn", "&Neuen H\xE4ndler aufnehmen");
  ToolUpBtn = Named<QToolButton>(HaendlerGrp, "ToolUpBtn");
  ToolUpBtn->setArrowType(Qt::UpArrow);
  ToolDownBtn = Named<QToolButton>(HaendlerGrp, "ToolDownBtn");
  ToolDownBtn->setArrowType(Qt::DownArrow);
  DelHaendlerBtn = Captioned<QPushButton>(HaendlerGrp, "DelHaendlerBtn",
                                          "H\xE4ndler und alle seine Zutaten &l\xF6schen");
  auto* moves = new QVBoxLayout;
  moves->addWidget(ToolUpBtn);
  moves->addWidget(ToolDownBtn);
  moves->addStretch(1);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(HaendlerLiBo, 1);
  listRow->addLayout(moves);
  auto* dealerBox = new QVBoxLayout(HaendlerGrp);
  dealerBox->addWidget(HaendlerEdt);
  dealerBox->addLayout(listRow, 1);
  dealerBox->addWidget(NewHaendlerBtn);
  dealerBox->addWidget(DelHaendlerBtn);

  ZutatPnl = KitchenGroup(this, "ZutatPnl", " Zutat: ");
  ZutatEdt = Named<QLineEdit>(ZutatPnl, "ZutatEdt");
  RefuseBadNames(ZutatEdt, DealerIngredientNameUse());
  NewZutatBtn =
      Captioned<QPushButton>(ZutatPnl, "NewZutatBtn", "Neue &Zutat zum H\xE4ndler hinzuf\xFCgen");
  DelZutatBtn = Captioned<QPushButton>(ZutatPnl, "DelZutatBtn", "Zutat des H\xE4ndlers &entfernen");
  auto* zutatBox = new QVBoxLayout(ZutatPnl);
  zutatBox->addWidget(ZutatEdt);
  zutatBox->addWidget(NewZutatBtn);
  zutatBox->addWidget(DelZutatBtn);

  HelpBtn = Captioned<QToolButton>(this, "HelpBtn", "?");
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn", "&OK"));
  OKBtn->setDefault(true);
  CloseBtn = ClosesWindow(Captioned<QPushButton>(this, "CloseBtn", "&Abbrechen"));

  auto* right = new QVBoxLayout;
  right->addWidget(HaendlerGrp, 1);
  right->addWidget(ZutatPnl);
  auto* top = new QHBoxLayout;
  top->addWidget(ThekeTree, 1);
  top->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(DialogButtonRow(HelpBtn, {OKBtn, CloseBtn}));

  ActOnCurrentRow(HaendlerLiBo, [this] { HaendlerLiBoClick(); });
  // Changes of the current item that the code makes (MakeCurrent, FillThekeTree) set updating_ and
  // are not passed on.
  connect(ThekeTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
    if (!updating_) ThekeTreeChange(node);
  });
  connect(HaendlerEdt, &QLineEdit::textChanged, this, [this] { HaendlerEdtChange(); });
  connect(ZutatEdt, &QLineEdit::textChanged, this, [this] { ZutatEdtChange(); });
  connect(NewHaendlerBtn, &QPushButton::clicked, this, [this] { NewHaendlerBtnClick(); });
  connect(DelHaendlerBtn, &QPushButton::clicked, this, [this] { DelHaendlerBtnClick(); });
  connect(ToolUpBtn, &QToolButton::clicked, this, [this] { ToolUpBtnClick(); });
  connect(ToolDownBtn, &QToolButton::clicked, this, [this] { ToolDownBtnClick(); });
  connect(NewZutatBtn, &QPushButton::clicked, this, [this] { NewZutatBtnClick(); });
  connect(DelZutatBtn, &QPushButton::clicked, this, [this] { DelZutatBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });

  // Creation: the table from the file, then the texts.
  ReadHaendler();
  // Paired with Leave in the destructor.
  Registered<DealerAccess>::Enter(this);
  if (LangDlg) LangDlg->TranslateForm(this);
  resize(620, 460);
}

TThekeDlg::~TThekeDlg() {
  Registered<DealerAccess>::Leave(this);
  if (ThekeDlg == this) ThekeDlg = nullptr;
}

// Ingredient nodes are the only nodes with a parent. A null node is not an ingredient.
bool TThekeDlg::IsIngredient(const QTreeWidgetItem* node) {
  return node && node->parent();
}

// The dealer index sits on the top node. Example: ingredient 2 under dealer node 1 returns 1, as
// does dealer node 1 itself; a null node gives -1.
int TThekeDlg::DealerOf(const QTreeWidgetItem* node) {
  if (!node) return -1;
  const QTreeWidgetItem* top = node->parent() ? node->parent() : node;
  return top->data(0, Qt::UserRole).toInt();
}

bool TThekeDlg::CanDragIngredient() const {
  return IsIngredient(currentNode);
}

void TThekeDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A show from the window system keeps the current state; only a show started by the program
  // resets the views.
  if (e->spontaneous()) return;
  FillHaendlerList();
  FillThekeTree();
  updating_ = true;
  currentNode = nullptr;
  HaendlerLiBo->setCurrentRow(-1);
  HaendlerLiBo->clearSelection();
  HaendlerEdt->clear();
  updating_ = false;
  ShowZutatControls(false);
  CenterOnForm(this);
  // The tip is queued until the event loop runs again, after the dialog is on screen.
  QTimer::singleShot(0, this, [] {
    if (TipsAccess* tips = TipsWindow()) tips->ShowTip(25, 2);
  });
}

// This runs after OK too. In that case the file was just written, so rereading it gives back the
// same table.
void TThekeDlg::done(int result) {
  QDialog::done(result);
  // Edits not saved with OK are dropped.
  ReadHaendler();
}

// clear() deletes the old items, so currentNode is reset first. Top nodes hold the dealer index
// and child nodes hold the ingredient index, both counted from 0 in vector order.
void TThekeDlg::FillThekeTree() {
  updating_ = true;
  currentNode = nullptr;
  ThekeTree->clear();
  const QIcon dealerIcon = PaneIcon(PanePicture::Dealer);
  const QIcon ingredientIcon = PaneIcon(PanePicture::Ingredient);
  for (size_t i = 0; i < dealers.size(); ++i) {
    auto* top = new QTreeWidgetItem(ThekeTree, {toQ(dealers[i].name)});
    top->setData(0, Qt::UserRole, static_cast<int>(i));
    top->setIcon(0, dealerIcon);
    for (size_t j = 0; j < dealers[i].ingredients.size(); ++j) {
      auto* child = new QTreeWidgetItem(top, {toQ(dealers[i].ingredients[j])});
      child->setData(0, Qt::UserRole, static_cast<int>(j));
      child->setIcon(0, ingredientIcon);
    }
  }
  ThekeTree->expandAll();
  updating_ = false;
}

void TThekeDlg::FillHaendlerList() {
  updating_ = true;
  HaendlerLiBo->clear();
  for (const HAENDLER& d : dealers) HaendlerLiBo->addItem(toQ(d.name));
  updating_ = false;
}

void TThekeDlg::SelectListRow(int row) {
  updating_ = true;
  // The row becomes current and the only selected row.
  HaendlerLiBo->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  updating_ = false;
}

void TThekeDlg::MakeCurrent(QTreeWidgetItem* node) {
  updating_ = true;
  ThekeTree->setCurrentItem(node);
  if (node) node->setSelected(true);
  currentNode = node;
  updating_ = false;
}

void TThekeDlg::SelectHaendlerNode(int k) {
  const int count = ThekeTree->topLevelItemCount();
  if (count == 0) return;
  // Indices past the end go to the last dealer. Example: k 5 with 3 dealers selects node 2. An
  // empty tree is left alone.
  MakeCurrent(ThekeTree->topLevelItem(std::min(k, count - 1)));
}

void TThekeDlg::ShowZutatControls(bool visible) {
  // Before the dialog is shown nothing is changed; showEvent calls this again after the first
  // fill.
  if (!isVisible()) return;
  updating_ = true;
  ZutatEdt->setVisible(visible);
  // On a dealer node the ingredient edit is hidden and its delete button disabled.
  DelZutatBtn->setEnabled(visible);
  updating_ = false;
}

void TThekeDlg::HaendlerLiBoClick() {
  const int row = SelectedRow(HaendlerLiBo);
  if (row < 0) return;
  updating_ = true;
  HaendlerEdt->setText(HaendlerLiBo->item(row)->text());
  updating_ = false;
  SelectHaendlerNode(row);
}

// Syncs the list row and the dealer edit with the tree's current node. The ingredient edit is
// filled only for ingredient nodes and is shown only for them.
void TThekeDlg::ThekeTreeChange(QTreeWidgetItem* node) {
  currentNode = node;
  if (!node) return;
  const int d = DealerOf(node);
  SelectListRow(d);
  updating_ = true;
  HaendlerEdt->setText(toQ(dealers[d].name));
  if (IsIngredient(node)) ZutatEdt->setText(node->text(0));
  updating_ = false;
  ShowZutatControls(IsIngredient(node));
}

void TThekeDlg::HaendlerEdtChange() {
  if (updating_ || !currentNode) return;
  // The tree's dealer node follows the node that is current.
  QTreeWidgetItem* top = currentNode->parent() ? currentNode->parent() : currentNode;
  top->setText(0, HaendlerEdt->text());
  // The list item and the vector follow the list's selected row, which ThekeTreeChange and the
  // other selection steps keep on the same dealer.
  const int row = SelectedRow(HaendlerLiBo);
  if (row < 0 || row >= static_cast<int>(dealers.size())) return;
  HaendlerLiBo->item(row)->setText(HaendlerEdt->text());
  dealers[row].name = fromQ(HaendlerEdt->text());
}

void TThekeDlg::ZutatEdtChange() {
  if (updating_ || !IsIngredient(currentNode)) return;
  const int d = DealerOf(currentNode);
  // The ingredient's position in its dealer's vector, stored in the node by FillThekeTree or
  // NewZutatBtnClick.
  const int z = currentNode->data(0, Qt::UserRole).toInt();
  if (z < 0 || z >= static_cast<int>(dealers[d].ingredients.size())) return;
  dealers[d].ingredients[z] = fromQ(ZutatEdt->text());
  currentNode->setText(0, ZutatEdt->text());
}

// Appends a dealer named with text 529 and adds its node directly rather than rebuilding. Its
// index is the new last one, so the node's UserRole matches the vector.
void TThekeDlg::NewHaendlerBtnClick() {
  HAENDLER d;
  d.name = GetLangText(529);
  dealers.push_back(d);
  const int index = static_cast<int>(dealers.size()) - 1;
  updating_ = true;
  HaendlerLiBo->addItem(toQ(d.name));
  updating_ = false;
  SelectListRow(index);
  auto* node = new QTreeWidgetItem(ThekeTree, {toQ(d.name)});
  node->setData(0, Qt::UserRole, index);
  node->setIcon(0, PaneIcon(PanePicture::Dealer));
  MakeCurrent(node);
  ShowZutatControls(false);
  updating_ = true;
  HaendlerEdt->setText(toQ(d.name));
  updating_ = false;
  // Focus with the whole name selected, so typing replaces the default name.
  HaendlerEdt->setFocus();
  HaendlerEdt->selectAll();
}

void TThekeDlg::DelHaendlerBtnClick() {
  const int row = SelectedRow(HaendlerLiBo);
  if (row < 0 || row >= static_cast<int>(dealers.size())) return;
  // Erasing shifts every later dealer's index, so both views are rebuilt from the vector.
  dealers.erase(dealers.begin() + row);
  FillThekeTree();
  FillHaendlerList();
  updating_ = true;
  if (dealers.empty()) {
    HaendlerEdt->clear();
    currentNode = nullptr;
    updating_ = false;
    return;
  }
  // The same row, or the new last one. Example: 3 dealers, row 2 deleted, 2 left, k = min(2, 1) =
  // 1.
  const int k = std::min(row, static_cast<int>(dealers.size()) - 1);
  HaendlerEdt->setText(toQ(dealers[k].name));
  updating_ = false;
  SelectListRow(k);
  SelectHaendlerNode(k);
  ShowZutatControls(false);
}

// step -1 swaps with the dealer above, +1 with the one below. Example: row 0 with step -1 gives to
// -1 and nothing changes; the same happens without a selected row.
void TThekeDlg::MoveDealer(int step) {
  const int row = SelectedRow(HaendlerLiBo);
  const int to = row + step;
  if (row < 0 || to < 0 || to >= static_cast<int>(dealers.size())) return;
  std::swap(dealers[row], dealers[to]);
  FillThekeTree();
  FillHaendlerList();
  SelectListRow(to);
  SelectHaendlerNode(to);
}

// The new ingredient (text 530) goes to the dealer selected in the list, which is not always the
// tree's current node, and is appended as that dealer's last child.
void TThekeDlg::NewZutatBtnClick() {
  const int row = SelectedRow(HaendlerLiBo);
  if (row < 0 || row >= static_cast<int>(dealers.size())) return;
  const std::string name = GetLangText(530);
  dealers[row].ingredients.push_back(name);
  QTreeWidgetItem* top = ThekeTree->topLevelItem(row);
  if (!top) return;
  auto* node = new QTreeWidgetItem(top, {toQ(name)});
  // The index of the ingredient just appended.
  node->setData(0, Qt::UserRole, static_cast<int>(dealers[row].ingredients.size()) - 1);
  node->setIcon(0, PaneIcon(PanePicture::Ingredient));
  top->setExpanded(true);
  MakeCurrent(node);
  ShowZutatControls(true);
  updating_ = true;
  ZutatEdt->setText(toQ(name));
  updating_ = false;
  ZutatEdt->setFocus();
  ZutatEdt->selectAll();
}

void TThekeDlg::DelZutatBtnClick() {
  if (!IsIngredient(currentNode)) return;
  const int d = DealerOf(currentNode);
  const int z = currentNode->data(0, Qt::UserRole).toInt();
  auto& list = dealers[d].ingredients;
  // The later ingredients move down one place, so the tree is rebuilt to renumber them; the
  // dealer's node then becomes current.
  if (z >= 0 && z < static_cast<int>(list.size())) list.erase(list.begin() + z);
  FillThekeTree();
  SelectHaendlerNode(d);
  ShowZutatControls(false);
}

void TThekeDlg::ThekeTreeDragDrop(QTreeWidgetItem* target) {
  if (!IsIngredient(currentNode) || !target) return;
  const int from = DealerOf(currentNode);
  const int z = currentNode->data(0, Qt::UserRole).toInt();
  const int to = DealerOf(target);
  auto& old = dealers[from].ingredients;
  if (z < 0 || z >= static_cast<int>(old.size())) return;
  // Copied before the erase, which would invalidate a reference into the vector.
  const std::string name = old[z];
  dealers[to].ingredients.push_back(name);
  // Appended first, so within one dealer the name moves to the end.
  old.erase(old.begin() + z);
  FillThekeTree();
  // The moved ingredient is always the target dealer's last child. It is made current and
  // ThekeTreeChange fills the edits for it.
  QTreeWidgetItem* top = ThekeTree->topLevelItem(to);
  if (!top || top->childCount() == 0) return;
  MakeCurrent(top->child(top->childCount() - 1));
  ThekeTreeChange(currentNode);
}

void TThekeDlg::OKBtnClick() {
  // A list that is not written (a dealer without a name, the file refused) stays on screen.
  if (!SaveHaendler()) return;
  // Reached only after SaveHaendler succeeded.
  accept();
}

void TThekeDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgHaendler);
}

}  // namespace tav
