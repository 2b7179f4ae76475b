/*
 * Builds and runs the recipe list pane: a docked window with a title, a filter combo (all recipes,
 * the search result, then the main categories), a quick-search row and a TRecipeListBox. The
 * recipe store fills the list through BeginFill, ClearRecipeList, AddRecipeListItem and EndFill,
 * which append rows in bulk and sort them once; outside such a fill, rows are inserted one at a
 * time. Clicks, keys and navigation pick a row and pass its item data to the view chosen by
 * ViewMode (standard, HTML or print), after the editor has agreed to drop or save its changes.
 * ShownItem remembers the item on screen, so a row is not shown twice and a refused change can
 * select it back. Deleting, marking and the shopping list, diary, week plan and menu planner
 * commands all act on the selected rows through their entries in the store.
 */
#include "recipes/ui/recipe_list_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "recipedb/category_table.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipedb/servings.h"
#include "recipedb/shopping_list_access.h"
#include "recipes/recipe_list_commands.h"
#include "recipes/ui/data_pane_window.h"
#include "recipes/ui/empty_view_window.h"
#include "recipes/ui/menu_planner_access.h"
#include "recipes/ui/power_search_dialog.h"
#include "recipes/ui/recipe_editor_window.h"
#include "recipes/ui/recipe_list_box.h"
#include "recipes/ui/recipe_list_export_access.h"
#include "recipes/ui/recipe_output_views.h"
#include "recipes/ui/standard_view_window.h"
#include "recipes/ui/week_plan_access.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/diary_access.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/form_controls.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/main_window_access.h"

namespace tav {

// The pane instance, set by the constructor; the destructor clears it only while it still points
// at that pane.
TChooseRezDlg* ChooseRezDlg = nullptr;

namespace {

// The object name lets LangDlg->TranslateMenu and other code find the item by name; the caption is
// read as UTF-8.
QAction* ListAction(QMenu* menu, const char* name, const char* caption) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

// The quick-search buttons' pictures: arrows down and up, and the two search modes (the text
// anywhere in the title, or at its start).
QIcon SearchIcon(int kind) {
  // A transparent 16×16 pixmap, so a tool button shows only the ink: kinds 0 and 1 are filled
  // triangles, and any other kind is drawn as text.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 40, 110);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  if (kind == 0 || kind == 1) {
    QPolygonF arrow;
    // Kind 0 points down (base at y 5, tip at y 12); kind 1 points up (base at y 11, tip at y 4).
    if (kind == 0)
      arrow << QPointF(3, 5) << QPointF(13, 5) << QPointF(8, 12);
    else
      arrow << QPointF(3, 11) << QPointF(13, 11) << QPointF(8, 4);
    p.drawPolygon(arrow);
  } else {
    QFont f = QApplication::font();
    // A pixel size, not a point size, keeps the letters inside the 16-pixel picture whatever the
    // application font is.
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    if (kind == 2) {  // anywhere: the letters between dots
      p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("\u00B7a\u00B7"));
    } else {  // title start: a bar before the letters
      // The half-pixel x puts the one-pixel line on a pixel centre, so antialiasing does not smear
      // it over two columns.
      p.drawLine(QPointF(2.5, 3), QPointF(2.5, 13));
      p.drawText(QRectF(3, 0, 13, 16), Qt::AlignCenter, QStringLiteral("a\u00B7"));
    }
  }
  return QIcon(pm);
}

// --- what the pane asks of the standard view ---------------------------------------------------

void ViewShowRecipe(int item, bool force) {
  if (DataRezDlg) DataRezDlg->ShowRecipe(item, force);
}

void ViewSetItem(int item) {
  if (showRezDlg) showRezDlg->SetStdViewItem(item);
}

bool ViewShowsItem(int item) {
  // True only when the standard view exists, is visible and holds this item; ForgetDeletedRow uses
  // this to clear the view when its recipe leaves the list.
  return showRezDlg && showRezDlg->isVisible() && showRezDlg->GetStdViewItem() == item;
}

}  // namespace

TChooseRezDlg::TChooseRezDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  // The global ChooseRezDlg and ctx().recipeList both point at this pane until the destructor
  // clears them.
  ChooseRezDlg = this;
  setObjectName(QStringLiteral("ChooseRezDlg"));
  setWindowTitle(QStringLiteral("Rezeptliste"));

  RezTitle = Named<QLabel>(this, "RezTitle");
  RezTitle->setText(QStringLiteral("  Rezeptliste"));
  // Bold yellow Arial on dark blue, as the title bar of the recipe on screen beside it.
  QFont titleFont(QStringLiteral("Arial"));
  // The title font is 1.35 times the pane's own size: for example, a 9-point pane font gives a
  // 12.15-point title.
  titleFont.setPointSizeF(font().pointSizeF() * 1.35);
  titleFont.setBold(true);
  RezTitle->setFont(titleFont);
  RezTitle->setStyleSheet(
      QStringLiteral("QLabel#RezTitle { background: #1c2f66; color: #ffd21f; padding: 5px 2px; }"));
  GattLiBo = Named<QComboBox>(this, "GattLiBo");
  // Forty visible entries leave room for many categories; the width is based on at least eight
  // characters rather than on the longest name.
  GattLiBo->setMaxVisibleItems(40);
  GattLiBo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  GattLiBo->setMinimumContentsLength(8);
  SearchTxt = Named<QLabel>(this, "SearchTxt");
  SearchTxt->setText(QStringLiteral("Suche:"));
  SearchEdt = Named<QLineEdit>(this, "SearchEdt");
  SearchEdt->setClearButtonEnabled(true);
  QSDownBtn = Named<QToolButton>(this, "QSDownBtn");
  QSUpBtn = Named<QToolButton>(this, "QSUpBtn");
  QSAllBtn = Named<QToolButton>(this, "QSAllBtn");
  QSLeftBtn = Named<QToolButton>(this, "QSLeftBtn");
  // The icons match the buttons in the same order: down, up, search anywhere, search at the title
  // start.
  const QIcon icons[4] = {SearchIcon(0), SearchIcon(1), SearchIcon(2), SearchIcon(3)};
  QToolButton* buttons[4] = {QSDownBtn, QSUpBtn, QSAllBtn, QSLeftBtn};
  for (int k = 0; k < 4; ++k) {
    buttons[k]->setIcon(icons[k]);
    buttons[k]->setAutoRaise(true);
    // NoFocus keeps the keyboard in the search field or the list when a button is clicked.
    buttons[k]->setFocusPolicy(Qt::NoFocus);
  }
  // Only one of the two mode buttons is visible at a time, and it shows the current mode: QSAllBtn
  // means anywhere in the title, QSLeftBtn means the title start. QSBtnClick swaps them, and
  // QuickSearch reads QSLeftBtn's visibility.
  QSLeftBtn->hide();
  ChooseLiBo = Named<TRecipeListBox>(this, "ChooseLiBo");

  // The search row: the label, the edit stretched over the free width, then the four buttons; the
  // list below gets all the spare height.
  auto* search = new QHBoxLayout;
  search->setContentsMargins(2, 2, 1, 2);
  search->setSpacing(2);
  search->addWidget(SearchTxt);
  search->addWidget(SearchEdt, 1);
  search->addWidget(QSDownBtn);
  search->addWidget(QSUpBtn);
  search->addWidget(QSAllBtn);
  search->addWidget(QSLeftBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(RezTitle);
  layout->addWidget(GattLiBo);
  layout->addLayout(search);
  layout->addWidget(ChooseLiBo, 1);

  // The menu must exist before it is handed to the list, which opens it on a right click.
  BuildPopupMenu();
  ChooseLiBo->SetPopupMenu(ChooseMnu);
  // ChooseLiBoaClick shows the row only when KeySelect is 0, so a type-ahead jump in the list does
  // not load a recipe.
  ChooseLiBo->OnRowClick = [this] { ChooseLiBoaClick(); };
  // A press on the list starts the mouse's way to a row, which shows the recipe again after a
  // typed character's jump did not.
  ChooseLiBo->OnMousePress = [this] { KeySelect = 0; };
  ChooseLiBo->OnKey = [this](QKeyEvent* e) { return ChooseLiBoaKeyPress(e); };
  // A shopping list item dropped here is removed from the shopping list; the list box refuses
  // drags from anywhere else.
  ChooseLiBo->OnShoppingListDrop = [] {
    if (ShoppingListAccess* list = ShoppingListPane()) list->RemoveKaufListEntry();
  };
  // A double click edits the recipe, as does the menu's default item.
  connect(ChooseLiBo, &QAbstractItemView::doubleClicked, this, [this] { EditRezMnuClick(); });
  // activated comes only from a choice by the user, so the programmatic index changes in
  // SetCategoryIndex and FillRecipeFilterCombo never refill the list.
  connect(GattLiBo, &QComboBox::activated, this, [this] { GattLiBoChange(); });
  // textEdited, unlike textChanged, is not emitted by setText, so only typing starts a quick
  // search.
  connect(SearchEdt, &QLineEdit::textEdited, this, [this] { SearchEdtChange(); });
  connect(QSDownBtn, &QToolButton::clicked, this, [this] { QSDownBtnClick(); });
  connect(QSUpBtn, &QToolButton::clicked, this, [this] { QSUpBtnClick(); });
  // Both mode buttons toggle the same mode; only the visible one can be clicked.
  connect(QSAllBtn, &QToolButton::clicked, this, [this] { QSBtnClick(); });
  connect(QSLeftBtn, &QToolButton::clicked, this, [this] { QSBtnClick(); });

  // Creation: dock into the left pane, the filter on all recipes, then the texts.
  if (auto* main = MainWindow()) {
    main->DockForm(this, main->PaneOf(MainPane::RecipeList));
    setVisible(true);
  }
  ctx().recipeList = this;
  // The combo must hold its entries before SetCategoryIndex(0) can select the first entry and
  // record it in categoryIndex_; this does not fill the list itself.
  FillRecipeFilterCombo();
  SetCategoryIndex(0);
  if (LangDlg) {
    LangDlg->TranslateForm(this);
    LangDlg->TranslateMenu("ChooseRezDlg", ChooseMnu);
  }
  QSDownBtn->setToolTip(toQ(GetLangText(588)));
  QSUpBtn->setToolTip(toQ(GetLangText(589)));
  QSAllBtn->setToolTip(toQ(GetLangText(590)));
  QSLeftBtn->setToolTip(toQ(GetLangText(769)));
}

TChooseRezDlg::~TChooseRezDlg() {
  // Each global is cleared only if it still points here, so a pane registered later is left alone.
  if (ctx().recipeList == this) ctx().recipeList = nullptr;
  if (ChooseRezDlg == this) ChooseRezDlg = nullptr;
}

void TChooseRezDlg::BuildPopupMenu() {
  // The pane is the menu's parent, so Qt deletes the menu with the pane.
  ChooseMnu = new QMenu(this);
  ChooseMnu->setObjectName(QStringLiteral("ChooseMnu"));
  QMenu* m = ChooseMnu;
  connect(ListAction(m, "OpenRezMnu", "Rezept &öffnen"), &QAction::triggered, this,
          [this] { OpenRezMnuClick(); });
  QAction* edit = ListAction(m, "EditRezMnu", "Rezept ändern");
  connect(edit, &QAction::triggered, this, [this] { EditRezMnuClick(); });
  // Qt draws the default item in bold; it is the same command a double click runs.
  m->setDefaultAction(edit);
  connect(ListAction(m, "DelRezMnu", "Rezept löschen"), &QAction::triggered, this,
          [this] { DeleteSelectedRecipes(); });
  m->addSeparator()->setObjectName(QStringLiteral("N1"));
  connect(ListAction(m, "NewRezMnu", "&Neues Rezept eingeben"), &QAction::triggered, this,
          [this] { NewRezMnuClick(); });
  m->addSeparator()->setObjectName(QStringLiteral("N3"));
  connect(ListAction(m, "AddKListe", "Auf die Einkaufsliste"), &QAction::triggered, this,
          [this] { AddSelectedToKaufList(); });
  QAction* titles = ListAction(m, "ExportMnu", "Rezeptliste &exportieren");
  connect(titles, &QAction::triggered, this, [] {
    if (RecipeListExport* window = TitleListExport()) window->ShowRecipeListExport();
  });
  // The title list window is made after this pane: the item follows it when the menu opens.
  titles->setEnabled(false);
  connect(m, &QMenu::aboutToShow, this,
          [titles] { titles->setEnabled(TitleListExport() != nullptr); });
  m->addSeparator()->setObjectName(QStringLiteral("N4"));
  // Mode 0 goes to the selected rows only, while modes 1 and 2 go to every row (see
  // MarkSelectedRecipes); ChangeRecipeMark decides what each mode does to a mark.
  connect(ListAction(m, "markRez", "Selektierte Rezepte (de-)markieren"), &QAction::triggered, this,
          [this] { MarkSelectedRecipes(0); });
  connect(ListAction(m, "markAllRez", "Alle Rezepte markieren"), &QAction::triggered, this,
          [this] { MarkSelectedRecipes(1); });
  connect(ListAction(m, "demarkAllRez", "Alle Markierungen entfernen"), &QAction::triggered, this,
          [this] { MarkSelectedRecipes(2); });
  m->addSeparator()->setObjectName(QStringLiteral("N2"));
  connect(ListAction(m, "HelpMnu", "Hilfe zur Rezept-Auswahlliste"), &QAction::triggered, this,
          [this] { HelpMnuClick(); });
}

// --- what the recipe store asks -------------------------------------------------------------

bool TChooseRezDlg::IsSearchMode() const {
  // Entry 1 is the search result, which FillRecipeFilterCombo always puts second; its rows can
  // come from several books, so recipes are read by book and number (see ShowSelectedRecipe).
  return GattLiBo->currentIndex() == 1;
}

void TChooseRezDlg::SetCategoryIndex(int index) {
  // With signals blocked, this only moves the combo and records the index; the list is not
  // refilled.
  const QSignalBlocker quiet(GattLiBo);
  GattLiBo->setCurrentIndex(index);
  // The index is read back, so categoryIndex_ holds what the combo actually took; GattLiBoChange
  // restores it when the editor refuses a new filter.
  categoryIndex_ = GattLiBo->currentIndex();
}

void TChooseRezDlg::BeginFill() {
  // The focus moves to the combo while the rows are replaced and returns in EndFill. Painting
  // stays off, and filling_ makes ClearRecipeList and AddRecipeListItem work on the rows directly
  // inside the model's reset.
  listHadFocus_ = ChooseLiBo->hasFocus();
  if (listHadFocus_) GattLiBo->setFocus();
  ChooseLiBo->setUpdatesEnabled(false);
  filling_ = true;
  ChooseLiBo->Model()->BeginRefill();
}

void TChooseRezDlg::EndFill() {
  // Rows are appended unsorted during a fill and sorted once here, before EndRefill lets the view
  // read them.
  ChooseLiBo->Model()->Rows().Sort();
  ChooseLiBo->Model()->EndRefill();
  filling_ = false;
  ChooseLiBo->setUpdatesEnabled(true);
  if (listHadFocus_) ChooseLiBo->setFocus();
}

void TChooseRezDlg::ClearRecipeList() {
  // Inside a fill, the model is already in its reset, so the rows are cleared directly and room is
  // reserved for one row per entry of the book's index.
  if (filling_) {
    ChooseLiBo->Model()->Rows().Clear();
    if (ctx().dbList) ChooseLiBo->Model()->Rows().Reserve(ctx().dbList->BookIndex().size());
    return;
  }
  // Outside a fill, the clear makes its own reset, so the view drops all rows at once.
  ChooseLiBo->Model()->BeginRefill();
  ChooseLiBo->Model()->Rows().Clear();
  ChooseLiBo->Model()->EndRefill();
}

void TChooseRezDlg::AddRecipeListItem(const REZINDEX* entry, int index) {
  // Null entries and entries with any non-zero deleted value never become rows.
  if (!entry || entry->deleted != 0) return;
  // During a fill, the row is appended for the later sort; otherwise InsertRow adds it through the
  // model, which tells the view.
  if (filling_)
    ChooseLiBo->Model()->Rows().Append(entry->Title(), index);
  else
    ChooseLiBo->Model()->InsertRow(entry->Title(), index);
}

void TChooseRezDlg::ForgetShownRecipe() {
  // -1 matches no item, so the next ShowSelectedRecipe shows the current row even if its item was
  // on screen.
  ShownItem = -1;
}

void TChooseRezDlg::ProcessMessages() {
  // Paint the progress window; no user input while the book's index is half loaded.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- the list -------------------------------------------------------------------------------

int TChooseRezDlg::Count() const {
  return ChooseLiBo->Count();
}
int TChooseRezDlg::CurrentRow() const {
  return ChooseLiBo->CurrentRow();
}
int TChooseRezDlg::ItemData(int row) const {
  return ChooseLiBo->ItemData(row);
}
bool TChooseRezDlg::IsSelected(int row) const {
  return ChooseLiBo->IsSelected(row);
}
std::vector<int> TChooseRezDlg::SelectedRows() const {
  return ChooseLiBo->SelectedRows();
}

bool TChooseRezDlg::RowEntry(int row, REZINDEX& out) const {
  return ChooseLiBo->Model()->Entry(row, out);
}

// Every other selection is cleared first, then the chosen row becomes current and is scrolled into
// view.
void TChooseRezDlg::SelectOnly(int row) {
  ChooseLiBo->SelectAll(false);
  ChooseLiBo->SetSelected(row, true);
  ChooseLiBo->SetCurrentRow(row);
}

int TChooseRezDlg::SelectedCurrentRow() const {
  // The focus can make a row current without selecting it; such a row does not count here, and the
  // result is then -1.
  const int row = CurrentRow();
  return IsSelected(row) ? row : -1;
}

void TChooseRezDlg::RemoveRow(int row) {
  ChooseLiBo->Model()->RemoveRow(row);
}

// --- filling --------------------------------------------------------------------------------

void TChooseRezDlg::FillRecipeFilterCombo() {
  // The old position and text are taken before the clear, so the same entry can be found again by
  // its text after the refill. Failing that, the old position is kept; if the combo is now
  // shorter, there is no entry (index 5 with only 4 entries gives -1).
  const int position = GattLiBo->currentIndex();
  const QString text = GattLiBo->currentText();
  const QSignalBlocker quiet(GattLiBo);
  GattLiBo->clear();
  // The two fixed entries stay in front; the main categories follow in dictionary order.
  GattLiBo->addItem(toQ(GetLangText(347)));
  GattLiBo->addItem(toQ(GetLangText(348)));
  std::vector<std::string> names;
  if (ctx().categories) ctx().categories->FillMainGattCombo(names);
  // stable_sort with a case-blind comparison keeps names that differ only in case in the order the
  // category table gave them.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareTextNoCase(a, b) < 0;
  });
  for (const std::string& n : names) GattLiBo->addItem(toQ(n));
  int select = -1;
  // If several entries carry the old text, the last one wins.
  for (int i = 0; i < GattLiBo->count(); ++i)
    if (GattLiBo->itemText(i) == text) select = i;
  if (select < 0) select = position;
  GattLiBo->setCurrentIndex(select < GattLiBo->count() ? select : -1);
  categoryIndex_ = GattLiBo->currentIndex();
}

void TChooseRezDlg::RefreshRecipeList() {
  const int p = GattLiBo->currentIndex();
  ClearRecipeList();
  TdbList* store = ctx().dbList;
  if (store) {
    // Entry 0 fills with 0, entry 1 with -1 (the search result), and entries from 2 up with the
    // first id of the named category.
    if (p == 0) {
      store->FillRecipeList(0);
    } else if (p == 1) {
      // An empty search result does not fill the list; it opens the power search dialog, which is
      // not modal, and ShowSearchResult refills the list once a result exists.
      if (store->CountSearchResult() != 0) {
        store->FillRecipeList(-1);
      } else if (EditorAgrees(true)) {
        // Without waiting: the search shows its result in this list when it ends.
        if (PSearchDlg) PSearchDlg->show();
        if (auto* main = MainWindow()) main->UpdateRecipeButtons();
      }
    } else if (p >= 2 && ctx().categories) {
      // There is room for ten ids, but only the first one fills the list; if GetGattIds finds no
      // category for the name, the list stays empty.
      uint16_t ids[10] = {};
      if (ctx().categories->GetGattIds(fromQ(GattLiBo->itemText(p)), ids))
        store->FillRecipeList(ids[0]);
    }
  }
  // Nothing from the new rows is on screen yet, so the next click shows its recipe.
  ShownItem = -1;
}

void TChooseRezDlg::GattLiBoChange() {
  // A new filter replaces the recipe on screen: the editor's question comes first, and Cancel
  // puts the filter back.
  if (!EditorAgrees(true)) {
    // The last accepted filter is put back with signals blocked, so nothing is refilled.
    SetCategoryIndex(categoryIndex_);
    return;
  }
  categoryIndex_ = GattLiBo->currentIndex();
  // The editor goes first, so that choosing an empty search result does not ask again.
  ShowEmptyView();
  RefreshRecipeList();
}

// --- showing --------------------------------------------------------------------------------

bool TChooseRezDlg::EditorAgrees(bool reselect) {
  // Every command that would replace the recipe on screen asks this first; on false the caller
  // leaves everything as it is, and without an editor the answer is always true.
  return !EditRezDlg || EditRezDlg->AskSaveChanges(reselect);
}

void TChooseRezDlg::ShowEmptyView() {
  if (auto* main = MainWindow()) main->ShowEmptyView(EmptyDlg, true);
}

void TChooseRezDlg::ChooseLiBoaClick() {
  // KeySelect is 1 after a printable key, Space or Return in the list, and a mouse press resets it
  // to 0; only then is the clicked row shown.
  if (KeySelect == 0) ShowSelectedRecipe(false);
}

void TChooseRezDlg::ShowSelectedRecipe(bool force) {
  const int pos = CurrentRow();
  if (!force) {
    // Without force, the editor is asked first. If it refuses, the row of the recipe still on
    // screen is selected again, so the list matches the view; nothing is reselected when that item
    // is no longer listed.
    if (!EditorAgrees(false)) {
      const int back = ChooseLiBo->Model()->Rows().RowOfItem(ShownItem);
      if (back >= 0) SelectOnly(back);
      return;
    }
    if (ItemData(pos) == ShownItem) return;  // that recipe is on screen
  }
  // A row that is only focused becomes selected, because the view methods use SelectedCurrentRow
  // and would otherwise show nothing.
  if (pos >= 0) {
    ChooseLiBo->SetSelected(pos, true);
    ChooseLiBo->SetCurrentRow(pos);
  }
  ShownItem = ItemData(pos);
  REZINDEX e;
  // An entry flagged kRecipeMenu goes to the menu planner instead of a recipe view, and the view
  // area shows the empty view with its background picture.
  if (ctx().dbList && ctx().dbList->GetListEntry(e, ShownItem) && (e.flags & kRecipeMenu)) {
    MenuShown = 1;
    if (MenuPlannerAccess* planner = MenuPlanner()) {
      REZBLOCK menu;
      ClearRezBlock(menu);
      // In search mode, rows can come from several books, so the block is read by book and number;
      // otherwise it is read by the item in the open book.
      const bool read = IsSearchMode()
                            ? ctx().dbList->ReadRezBlockByKey(e.bookId, e.number, menu)
                            : ctx().dbList->ReadRezBlock(std::string(), nullptr, ShownItem, menu);
      // bookId is set after the read, so the planner gets the entry's book whichever read was
      // used.
      menu.bookId = e.bookId;
      if (read) planner->OpenMenuPlan(&menu, false);
    }
    if (EmptyDlg) EmptyDlg->LoadViewBackground("Hintergrund.bmp");
    ShowEmptyView();
    return;
  }
  MenuShown = 0;
  // With no current row (-1), the empty view is shown; otherwise the view chosen by ViewMode is.
  if (pos == -1)
    ShowEmptyView();
  else
    ShowByViewMode(force);
  if (auto* main = MainWindow()) main->UpdateRecipeButtons();
}

void TChooseRezDlg::ShowByViewMode(bool force) {
  // Modes 1, 2 and 4 are the standard, HTML and print views; any other mode shows nothing here.
  switch (ViewMode) {
    case 1:
      ShowInStandardView(true, force);
      break;
    case 2:
      ShowInHTMLView(true);
      break;
    case 4:
      ShowInPrintView(true);
      break;
    default:
      break;
  }
}

void TChooseRezDlg::ShowInStandardView(bool followRecipeServings, bool force) {
  // ViewMode is set even when the method returns early, so the next ShowByViewMode uses this view;
  // the same holds for the HTML and print views.
  ViewMode = 1;
  const int row = SelectedCurrentRow();
  if (MenuShown || row < 0) return;
  if (auto* main = MainWindow()) main->ShowStandardView(showRezDlg, true);
  const int item = ItemData(row);
  ShownItem = item;
  ViewSetItem(item);
  // -2 lets the recipe follow its own servings; when the servings are kept instead, the recipe is
  // always shown again (force true).
  if (followRecipeServings) SetChosenServings(-2);
  ViewShowRecipe(item, force || !followRecipeServings);
}

void TChooseRezDlg::ShowInHTMLView(bool followRecipeServings) {
  ViewMode = 2;
  const int row = SelectedCurrentRow();
  if (MenuShown || row < 0) return;
  ShownItem = ItemData(row);
  if (followRecipeServings) SetChosenServings(-2);
  RecipeOutputView* view = OutputView(OutputViewKind::HTML);
  if (view) view->ShowListRecipe(ShownItem);
  if (auto* main = MainWindow()) main->ShowHTMLView(view ? view->ViewWidget() : nullptr, true);
}

void TChooseRezDlg::ShowInPrintView(bool followRecipeServings) {
  ViewMode = 4;
  const int row = SelectedCurrentRow();
  if (MenuShown || row < 0) return;
  RecipeOutputView* view = OutputView(OutputViewKind::Print);
  if (auto* main = MainWindow()) main->ShowPrintView(view ? view->ViewWidget() : nullptr, true);
  ShownItem = ItemData(row);
  if (followRecipeServings) SetChosenServings(-2);
  if (view) view->ShowListRecipe(ShownItem);
}

void TChooseRezDlg::RefreshShownRecipe() {
  // Only the standard view is refreshed, forced so that the unchanged item is drawn again; the
  // HTML and print views are left as they are.
  if (ViewMode == 1) {
    const int item = ItemData(CurrentRow());
    ViewSetItem(item);
    ViewShowRecipe(item, true);
  }
  if (auto* main = MainWindow()) main->UpdateRecipeButtons();
}

void TChooseRezDlg::SelectRecipeListEntry(const REZINDEX& entry) {
  // There are two passes: first by the entry's offset, then, if no row matched, by the exact
  // title. The first match in list order wins, and nothing changes when neither pass finds the
  // entry.
  int found = -1;
  REZINDEX e;
  for (int row = 0; row < Count() && found < 0; ++row)
    if (RowEntry(row, e) && e.offset == entry.offset) found = row;
  const std::string title = entry.Title();
  for (int row = 0; row < Count() && found < 0; ++row)
    if (RowEntry(row, e) && e.Title() == title) found = row;
  if (found < 0) return;
  SelectOnly(found);
  // ShownItem is set without showing anything, so a later click on this row does not load it
  // again.
  ShownItem = ItemData(found);
}

// --- navigating -----------------------------------------------------------------------------

void TChooseRezDlg::NavigateRecipe(int how) {
  // how is 0 for the last row, 1 for the first, 2 for the row before the last selected one, 3 for
  // the row after it, and any other value for a random row. Previous and next need exactly one
  // selected row; with none or with two or more, nothing moves.
  const std::vector<int> selected = SelectedRows();
  if (selected.size() >= 2 && (how == 2 || how == 3)) return;
  const int n = Count();
  if (n == 0) return;
  int d = -1;
  if (how == 2 || how == 3) {
    if (selected.empty()) return;
    d = selected.back();
  }
  if (!EditorAgrees(true)) return;
  int target = 0;
  switch (how) {
    case 0:
      target = n - 1;
      break;
    case 1:
      target = 0;
      break;
    case 2:
      // At either end the row stays: with 10 rows and row 9 selected, next gives row 9 again.
      target = d > 0 ? d - 1 : d;
      break;
    case 3:
      target = d < n - 1 ? d + 1 : d;
      break;
    default:
      // std::rand() % n lies in 0..n-1, and n is at least 1 here.
      target = std::rand() % n;
      break;
  }
  SelectOnly(target);
  ShowByViewMode(false);
  if (auto* main = MainWindow()) main->UpdateRecipeButtons();
}

void TChooseRezDlg::JumpToRecipe(int16_t book, int32_t number, bool keepFilter, int servings) {
  if (!EditorAgrees(true)) return;
  // The recipe on screen before the jump: another one is shown for its own servings.
  REZINDEX before;
  // When the store has no entry for ShownItem, wasShown is false and any jump without given
  // servings resets them.
  const bool wasShown = ctx().dbList && ctx().dbList->GetListEntry(before, ShownItem);
  MenuShown = 0;
  // keepFilter only clears the selection. Otherwise the filter goes back to entry 0, the list is
  // refilled, and another book is opened by its name.
  if (keepFilter) {
    SelectAllRecipes(false);
  } else {
    SetCategoryIndex(0);
    RefreshRecipeList();
    const int16_t current = ctx().books ? ctx().books->GetAktKBookId() : 0;
    if (book != current) {
      // A book that no longer exists has nothing to show.
      const std::string name = ctx().books ? ctx().books->GetKBookName(book) : std::string();
      MainWindowAccess* main = MainWindow();
      if (name.empty() || !main) return;
      main->OpenBook(name);
    }
  }
  // Book and number together name a recipe: the search result holds recipes of many books.
  int first = -1;
  REZINDEX e;
  // Every row with this book and number is selected, and the first one becomes current; nothing is
  // selected when the recipe is not listed.
  for (int row = 0; row < Count(); ++row) {
    if (!RowEntry(row, e) || e.bookId != book || e.number != number) continue;
    ChooseLiBo->SetSelected(row, true);
    if (first < 0) first = row;
  }
  if (first >= 0) ChooseLiBo->SetCurrentRow(first);
  // Servings the user chose stay with the recipe they were chosen for (the view switch below
  // keeps them); a different recipe follows its own, as when it is clicked.
  if (servings > 0)
    SetChosenServings(servings);
  else if (!wasShown || before.bookId != book || before.number != number)
    SetChosenServings(-2);
  MainWindowAccess* main = MainWindow();
  // With an empty list, the main window's view mode and buttons are left unchanged.
  if (Count() > 0 && main) {
    main->SetViewMode(0);
    main->UpdateRecipeButtons();
  }
}

void TChooseRezDlg::QuickSearch(int direction) {
  const std::string text = UpperCaseAnsi(fromQ(SearchEdt->text()));
  REZINDEX e;
  // An empty field jumps to the first row and gives the field back its normal colour.
  if (text.empty()) {
    if (Count() > 0 && RowEntry(0, e)) JumpToRecipe(e.bookId, e.number, true);
    SetSearchColour(0);
    return;
  }
  const int cur = CurrentRow();
  // Only direction 1 is passed to Find as true; direction -1, used after a mode switch, also
  // replaces the current row with -1 as the start.
  const int start = direction == -1 ? -1 : cur;
  const int found =
      ChooseLiBo->Model()->Rows().Find(text, start, direction == 1, !QSLeftBtn->isHidden());
  // With no match, the field turns light red (state 2) and the list stays as it was; a match turns
  // it light green.
  if (found < 0) {
    SetSearchColour(2);
    return;
  }
  SetSearchColour(1);
  // The list may stand on a row it has not selected (the focus alone makes a row current):
  // a match there is selected and shown as well.
  if ((found != cur || !IsSelected(found)) && RowEntry(found, e))
    JumpToRecipe(e.bookId, e.number, true);
}

void TChooseRezDlg::SetSearchColour(int state) {
  // State 0 takes back the pane's own Base colour, so the field loses any colour a previous search
  // gave it.
  QPalette pal = SearchEdt->palette();
  if (state == 0)
    pal.setColor(QPalette::Base, palette().color(QPalette::Base));
  else
    pal.setColor(QPalette::Base, state == 1 ? QColor(238, 255, 238) : QColor(255, 238, 238));
  SearchEdt->setPalette(pal);
}

void TChooseRezDlg::QSBtnClick() {
  const bool startOnly = QSLeftBtn->isHidden();  // the mode the click switches to
  // The button of the old mode is hidden and the other one shown, so the visible button always
  // shows the mode QuickSearch uses; the search then runs again at once.
  QSAllBtn->setHidden(startOnly);
  QSLeftBtn->setHidden(!startOnly);
  QuickSearch(-1);
}

void TChooseRezDlg::SelectAllRecipes(bool select) {
  if (Count() == 0) return;
  ChooseLiBo->setUpdatesEnabled(false);
  // The scroll position is saved and put back around SelectAll, with painting off, so the visible
  // rows stay where they were.
  const int top = ChooseLiBo->verticalScrollBar()->value();
  ChooseLiBo->SelectAll(select);
  ChooseLiBo->verticalScrollBar()->setValue(top);
  ChooseLiBo->setUpdatesEnabled(true);
}

// --- keys -----------------------------------------------------------------------------------

void TChooseRezDlg::TakeKeyboard() {
  // Called while the search field has focus, this moves the keyboard to the list; otherwise the
  // search field gets it.
  if (SearchEdt->hasFocus()) {
    ChooseLiBo->setFocus(Qt::ShortcutFocusReason);
    return;
  }
  SearchEdt->setFocus(Qt::ShortcutFocusReason);  // a field reached by a key selects its text
}

bool TChooseRezDlg::ChooseLiBoaKeyPress(QKeyEvent* e) {
  // A key that comes within the platform's keyboard input interval after the last printable key
  // continues a typed title.
  const bool typingTitle =
      typeAhead_.isValid() && typeAhead_.elapsed() < QApplication::keyboardInputInterval();
  // The timer is invalidated on every key, and only printable keys without Ctrl or Alt start it
  // again, so any other key ends the typed title.
  typeAhead_.invalidate();
  switch (e->key()) {
    case Qt::Key_Space:
      KeySelect = 1;
      if (typingTitle && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // "Apfel Crumble" typed into the list: the space goes on looking for the title.
        typeAhead_.start();
        ChooseLiBo->keyboardSearch(e->text());
        return true;
      }
      // Space with Ctrl or Alt, or outside a typed title, toggles the marks of the selected rows.
      MarkSelectedRecipes(0);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      KeySelect = 1;
      if (EditorAgrees(true)) {
        EditSelectedRecipe(false);
        if (auto* main = MainWindow()) main->UpdateRecipeButtons();
      }
      return true;
    case Qt::Key_Delete:
      KeySelect = 0;
      DeleteSelectedRecipes();
      if (auto* main = MainWindow()) main->UpdateRecipeButtons();
      return true;
    default:
      // A typed character lets the list jump to the next title with that initial, which shows
      // nothing; every other key shows what it selects.
      KeySelect = !e->text().isEmpty() && e->text().at(0).isPrint() ? 1 : 0;
      if (KeySelect && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        typeAhead_.start();
      // false lets the list handle the key itself, such as moving the current row or jumping to a
      // title.
      return false;
  }
}

// --- commands -------------------------------------------------------------------------------

void TChooseRezDlg::OpenRezMnuClick() {
  // Opening only asks the editor about pending changes; nothing else happens here.
  EditorAgrees(true);
}

void TChooseRezDlg::EditRezMnuClick() {
  // A menu opens in the menu planner with its editor instead.
  if (MenuPlannerAccess* planner = MenuPlanner(); planner && planner->OpenSelectedMenuRecipe())
    return;
  if (!EditorAgrees(true)) return;
  EditSelectedRecipe(false);
  if (auto* main = MainWindow()) main->UpdateRecipeButtons();
}

void TChooseRezDlg::EditSelectedRecipe(bool setMode) {
  (void)setMode;  // the list's view mode stays as it is
  const int row = SelectedCurrentRow();
  if (row < 0 || !EditRezDlg) return;
  // The editor opens only on a recipe it could read (it said why not).
  (void)EditRezDlg->LoadRecipeForEdit(ItemData(row), true);
}

void TChooseRezDlg::NewRezMnuClick() {
  if (!EditorAgrees(true) || !EditRezDlg) return;
  EditRezDlg->ShowEditView(true);
  StartNewRecipe();
}

void TChooseRezDlg::StartNewRecipe() {
  if (EditRezDlg) EditRezDlg->NewRecipe();
}

void TChooseRezDlg::HelpMnuClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::WinChooseRez);
}

bool TChooseRezDlg::DeleteSelectedRecipes() {
  if (!EditorAgrees(true)) return false;
  const std::vector<int> selected = SelectedRows();
  const size_t n = selected.size();
  if (n == 0) return false;
  std::string question;
  // With one row, the question names the recipe, or the menu when it has kRecipeMenu; with several
  // rows, it gives their count.
  if (n == 1) {
    REZINDEX e;
    RowEntry(selected.front(), e);
    question = GetLangText(e.flags & kRecipeMenu ? 685 : 571) + " '" + e.Title() + "'\n";
  } else {
    question = std::to_string(n) + GetLangText(570);
  }
  question += GetLangText(572);
  // The question is asked only when the options have flag 18 set, otherwise the rows are deleted
  // at once; No is the default button, so Enter keeps the recipes.
  if (ctx().options && ctx().options->Flag(18) &&
      MessageBox(question, GetLangText(17), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return false;
  // Rows are tested with IsSelected at each step, because DeleteRows removes rows and shifts the
  // indices as it goes.
  DeleteRows([this](int row) { return IsSelected(row); });
  ShowEmptyView();
  return true;
}

bool TChooseRezDlg::DeleteRows(const std::function<bool(int row)>& chosen) {
  // One sync of the record files for all of them; the deletions are made by their entries,
  // on the disk already, so a sync refused at the end says they are done.
  const DeferredBookSyncs syncs(1292);
  ChooseLiBo->setUpdatesEnabled(false);
  bool refused = false;
  // If rows 2 and 3 are chosen, row 3 moves up to 2 after row 2 leaves, so i stays 2 and deletes
  // it next. The loop stops at the first refused deletion, and the result is then false.
  for (int i = 0; i < Count() && !refused;) {
    const int before = Count();
    // A row that left the list is followed by the next one at the same place.
    if (chosen(i)) refused = DeleteListedRecipe(i) == FlipOutcome::Refused;
    if (Count() == before) ++i;
  }
  ChooseLiBo->setUpdatesEnabled(true);
  return !refused;
}

// True when the row's recipe ended up deleted; in search mode, a restored recipe counts as well.
bool TChooseRezDlg::ToggleRecipeDeleted(int position) {
  const FlipOutcome outcome = DeleteListedRecipe(position);
  return outcome == FlipOutcome::Deleted || (IsSearchMode() && outcome == FlipOutcome::Restored);
}

FlipOutcome TChooseRezDlg::DeleteListedRecipe(int position) {
  const int item = ItemData(position);
  // A row without an item (-1), or a missing store, gives NotFound and leaves the row in place.
  if (item < 0 || !ctx().dbList) return FlipOutcome::NotFound;
  int16_t book = 0;
  int32_t number = 0;
  const FlipOutcome outcome = FlipRecipeDeleted(*ctx().dbList, IsSearchMode(), item, book, number);
  // Nothing that points at the recipe changes before its index says so on the disk.
  if (outcome == FlipOutcome::Refused) return outcome;
  // NotFound still removes the row, but with found false, so the shopping list is not changed.
  ForgetDeletedRow(position, item, outcome != FlipOutcome::NotFound, book, number);
  return outcome;
}

void TChooseRezDlg::ForgetDeletedRow(int position, int item, bool found, int16_t book,
                                     int32_t number) {
  // The row is removed first; a view or editor that shows this item then switches to the empty
  // view, and only a recipe that was found leaves the shopping list.
  RemoveRow(position);
  const bool edited =
      EditRezDlg && EditRezDlg->isVisible() && EditRezDlg->GetEditListIndex() == item;
  if (ViewShowsItem(item) || edited) ShowEmptyView();
  if (!found) return;
  if (ShoppingListAccess* list = ShoppingListPane()) list->RemoveFromKaufList(book, number);
}

void TChooseRezDlg::DropDeletedRecipes(const std::vector<REZINDEX>& deleted) {
  if (deleted.empty()) return;
  // The book goes in the high 32 bits and the number in the low 32 bits as unsigned: book 2,
  // number 7 gives 0x200000007, so equal numbers in different books never meet.
  const auto key = [](int16_t book, int32_t number) {
    return (static_cast<int64_t>(book) << 32) | static_cast<uint32_t>(number);
  };
  std::unordered_set<int64_t> gone;
  for (const REZINDEX& e : deleted) gone.insert(key(e.bookId, e.number));
  ChooseLiBo->setUpdatesEnabled(false);
  REZINDEX e;
  // The walk runs from the last row up, so removing a row never moves a row still to be checked.
  for (int row = Count() - 1; row >= 0; --row)
    if (RowEntry(row, e) && gone.count(key(e.bookId, e.number)) != 0)
      ForgetDeletedRow(row, ItemData(row), true, e.bookId, e.number);
  ChooseLiBo->setUpdatesEnabled(true);
}

// Each listed row with this book and number is tried in list order. The first deletion (or, in
// search mode, restoration) ends with true, and a refused one ends with false; when no row
// matches, the result is true.
bool TChooseRezDlg::DeleteRecipeByKey(int16_t book, int32_t number) {
  REZINDEX e;
  for (int row = 0; row < Count(); ++row) {
    if (!RowEntry(row, e) || e.bookId != book || e.number != number) continue;
    const FlipOutcome outcome = DeleteListedRecipe(row);
    if (outcome == FlipOutcome::Refused) return false;
    if (outcome == FlipOutcome::Deleted || (IsSearchMode() && outcome == FlipOutcome::Restored))
      return true;
  }
  return true;
}

void TChooseRezDlg::AddSelectedToMenu() {
  MenuPlannerAccess* planner = MenuPlanner();
  if (!planner) return;
  REZINDEX e;
  // Rows whose entry the store does not have are skipped; the same holds for the diary, shopping
  // list and week plan below.
  for (int row : SelectedRows())
    if (RowEntry(row, e)) planner->AddRecipeToMenu(e);
}

void TChooseRezDlg::MarkSelectedRecipes(int mode) {
  if (Count() == 0 || !ctx().dbList) return;
  const DeferredBookSyncs syncs;  // one sync of the book's files for all of them
  const bool hadFocus = ChooseLiBo->hasFocus();
  // The focus leaves the list while the marks change and comes back afterwards.
  if (hadFocus) GattLiBo->setFocus();
  const bool search = IsSearchMode();
  for (int row = 0; row < Count(); ++row)
    if (mode != 0 || IsSelected(row)) ChangeRecipeMark(*ctx().dbList, search, ItemData(row), mode);
  // The viewport is repainted so the delegate draws the new marks.
  ChooseLiBo->viewport()->update();
  if (hadFocus) ChooseLiBo->setFocus();
}

int TChooseRezDlg::AddSelectedToDiary(int day, int month, int year) {
  DiaryAccess* diary = Diary();
  // Returns how many selected recipes the diary accepted for that day, or 0 when there is no
  // diary.
  if (!diary) return 0;
  int added = 0;
  REZINDEX e;
  for (int row : SelectedRows())
    if (RowEntry(row, e) && diary->AddRecipeToDay(day, month, year, e.bookId, e.number)) ++added;
  return added;
}

void TChooseRezDlg::AddSelectedToKaufList() {
  ShoppingListAccess* list = ShoppingListPane();
  REZINDEX e;
  // Without the shopping list pane, nothing is added.
  for (int row : SelectedRows())
    if (list && RowEntry(row, e)) list->AddToKaufList(e, -1);
}

void TChooseRezDlg::AddSelectedToWeekPlan() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // More than 20 selected rows are refused with a message before the plan is touched.
  if (rows.size() > 20) {
    MessageBox(GetLangText(29), GetLangText(17), MB_OK);
    return;
  }
  WeekPlanAccess* plan = WeekPlanPane();
  if (!plan) return;
  REZINDEX e;
  for (int row : rows)
    if (RowEntry(row, e)) plan->AddRecipeToWeekPlan(&e);
  // The closing nullptr call is made even when no entry could be read.
  plan->AddRecipeToWeekPlan(nullptr);
}

// A search result is built with ResetSearchResult and AddToSearchResult; ShowSearchResult then
// selects entry 1 without signals and refills the list from it.
void TChooseRezDlg::ResetSearchResult() {
  if (ctx().dbList) ctx().dbList->ClearSearchResult();
}

void TChooseRezDlg::AddToSearchResult(const REZINDEX& entry) {
  if (ctx().dbList) ctx().dbList->AddSearchEntry(entry);
}

void TChooseRezDlg::ShowSearchResult() {
  SetCategoryIndex(1);
  RefreshRecipeList();
}

}  // namespace tav
