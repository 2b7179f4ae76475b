/*
 * Runs the menu planner: the open menu lives in `plan`, whose `open` part is edited and whose
 * `compare` part is the baseline that `HasMenuChanged` checks against. The recipe list drives the
 * window through `OpenMenuPlan`, `OpenSelectedMenuRecipe` and `AddRecipeToMenu`. Buttons, the
 * course editor and drops change `plan`, and `ShowMenuPlan` then redraws the pane from it. The
 * course list holds only empty placeholder items, one per course, and `CourseRows` paints each row
 * straight from `plan.open.courses`. The memo texts reach the plan only through `HasMenuChanged`,
 * so that call must come before any step that stores, prints or redraws the plan.
 */
#include "kitchen/ui/menu_planner_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "kitchen/menus/menu_card.h"
#include "kitchen/ui/menu_course_dialog.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_store.h"
#include "recipes/ui/recipe_list_window.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_functions.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/elided_label.h"
#include "services/ui/form_controls.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/main_window_access.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"

namespace tav {

// Set by the constructor. The destructor clears it only while it still points to that instance.
TMenuCenterDlg* MenuCenterDlg = nullptr;

namespace {

// Background colour of both the title strip and the left panel.
const QColor kNavy(0x00, 0x00, 0x88);

// A picture of the data folder (option 2); null when it is missing.
QPixmap DataPicture(const char* name) {
  QPixmap pixmap;
  // Without an options store the pixmap stays null, and callers treat a null pixmap as "no
  // picture".
  if (ctx().options) pixmap.load(toQ(FindFileNoCase(ctx().options->Str(2) + name)));
  return pixmap;
}

// One course a row: the course type's colour (else alternating blue tints), the type, then
// print title and persons.
class CourseRows : public QStyledItemDelegate {
 public:
  // Keeps a reference to the plan and reads it at every paint, so a row always shows the plan's
  // current course with no item data kept in sync.
  explicit CourseRows(const MenuPlan& plan, QObject* parent)
      : QStyledItemDelegate(parent), plan_(plan) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const std::vector<MN_RECIPE>& courses = plan_.open.courses;
    const int i = index.row();
    // A row with no matching course, for example while the list and the plan differ in length,
    // paints nothing.
    if (i < 0 || i >= static_cast<int>(courses.size())) return;
    const MN_RECIPE& c = courses[static_cast<size_t>(i)];
    const bool selected = option.state & QStyle::State_Selected;
    // A colour of 0 counts as "no colour" and falls back to the tints: even rows F0F0FF, odd rows
    // F8F8FF.
    const uint32_t colour = CourseTypeColour(plan_.types, c.courseType);
    QColor back = colour ? QColor::fromRgb(colour)
                         : (i % 2 ? QColor(0xF8, 0xF8, 0xFF) : QColor(0xF0, 0xF0, 0xFF));
    if (selected) back = QColor(0x44, 0x44, 0x88);
    p->save();
    p->fillRect(option.rect, back);
    p->setPen(selected ? Qt::white : Qt::black);
    p->setFont(option.font);
    const QRect r = option.rect;
    int textLeft = 6;
    bool anyType = false;
    int typeWidth = 0;
    // Every course is scanned on every paint, so all rows share one type column, measured by the
    // widest type in the menu.
    for (const MN_RECIPE& other : courses) {
      if (other.courseType.empty()) continue;
      anyType = true;
      typeWidth = std::max(typeWidth, option.fontMetrics.horizontalAdvance(toQ(other.courseType)));
    }
    if (anyType) {
      // The type column is 100 pixels wide, or as wide as the longest type needs.
      textLeft = std::max(100, typeWidth + 18);
      // Example: the widest type measures 120 px, so the text starts at 138. At 60 px it starts at
      // the 100 px minimum. With no types at all it starts at 6 and no type is drawn.
      p->drawText(r.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, toQ(c.courseType));
    }
    // The rest of the row width, minus a 4 px right margin, is used, and text that does not fit is
    // cut with an ellipsis.
    p->drawText(r.adjusted(textLeft, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                option.fontMetrics.elidedText(toQ(CourseRowText(c)), Qt::ElideRight,
                                              r.width() - textLeft - 4));
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // A width of 0 leaves the width to the view. The height is fixed per font, which the list's
    // uniform item sizes depend on.
    return QSize(0, option.fontMetrics.height() + 4);
  }

 private:
  const MenuPlan& plan_;
};

// Shows the picture at its natural size, or the fallback text when the picture cannot be loaded.
QToolButton* PictureButton(QWidget* parent, const char* name, const char* picture,
                           const char* fallback) {
  auto* b = Named<QToolButton>(parent, name);
  const QPixmap pixmap = DataPicture(picture);
  if (pixmap.isNull()) {
    b->setText(QString::fromLatin1(fallback));
  } else {
    b->setIcon(QIcon(pixmap));
    b->setIconSize(pixmap.size());
  }
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

std::string BookName(int16_t id) {
  // Gives an empty name when no cookbook list is present.
  return ctx().books ? ctx().books->GetKBookName(id) : std::string();
}

int16_t CurrentBook() {
  // Prefers the cookbook list's current book, then the recipe store's book, and returns 0 when
  // neither exists.
  if (ctx().books) return ctx().books->GetAktKBookId();
  return ctx().dbList ? ctx().dbList->BookId() : 0;
}

}  // namespace

// Builds the title strip, the left picture panel and the three tab pages, then wires the handlers.
// `FormCreate` runs last because it needs the buttons to exist.
TMenuCenterDlg::TMenuCenterDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  MenuCenterDlg = this;
  // Paired with `Leave` in the destructor.
  Registered<MenuPlannerAccess>::Enter(this);
  setObjectName(QStringLiteral("MenuCenterDlg"));
  setWindowTitle(toQ("Men\xFC-Planung"));

  // Title strip: dark blue, yellow bold caption, help and close pictures at its right.
  TitleStrip = Named<QWidget>(this, "TitleStrip");
  TitleStrip->setAutoFillBackground(true);
  QPalette strip = TitleStrip->palette();
  strip.setColor(QPalette::Window, kNavy);
  TitleStrip->setPalette(strip);
  RezTitle = Captioned<ElidedLabel>(TitleStrip, "RezTitle", "  Men\xFC-Planung");
  QFont bold = RezTitle->font();
  bold.setBold(true);
  RezTitle->setFont(bold);
  RezTitle->setStyleSheet(QStringLiteral("color: #ffdd33;"));
  THelpBtn = PictureButton(TitleStrip, "THelpBtn", "Hilfe14.png", "?");
  TitleCloseBtn = ClosesWindow(PictureButton(TitleStrip, "TitleCloseBtn", "Schliessen14.png", "x"));
  auto* stripRow = new QHBoxLayout(TitleStrip);
  stripRow->setContentsMargins(0, 2, 4, 2);
  stripRow->setSpacing(2);
  stripRow->addWidget(RezTitle, 1);
  stripRow->addWidget(THelpBtn);
  stripRow->addWidget(TitleCloseBtn);

  // Left: the menu picture (a click opens the course editor) and the close button.
  Panel1 = Named<QWidget>(this, "Panel1");
  Panel1->setFixedWidth(113);
  Panel1->setAutoFillBackground(true);
  Panel1->setPalette(strip);
  MenuImg = Named<QLabel>(Panel1, "MenuImg");
  MenuImg->setAlignment(Qt::AlignCenter);
  MenuImg->setPixmap(DataPicture("Menueplan.png"));
  MenuImg->setCursor(Qt::PointingHandCursor);
  // A left-button release on the picture is turned into `MenuImgClick` by `eventFilter`.
  MenuImg->installEventFilter(this);
  CloseBtn2 = ClosesWindow(Captioned<QPushButton>(Panel1, "CloseBtn2",
                                                  "&Schlie\xDF"
                                                  "en"));
  auto* left = new QVBoxLayout(Panel1);
  left->setContentsMargins(8, 6, 8, 8);
  left->addWidget(MenuImg, 1);
  left->addWidget(CloseBtn2);

  // Pages: the courses, the description, the menu-card text.
  PageControl1 = Named<QTabWidget>(this, "PageControl1");
  // The pages start without a parent and are reparented into the tab widget by `addTab` below.
  MenuTab = Named<QWidget>(nullptr, "MenuTab");
  TabSheet2 = Named<QWidget>(nullptr, "TabSheet2");
  TabSheet3 = Named<QWidget>(nullptr, "TabSheet3");
  RecipesLiBo = Named<QListWidget>(MenuTab, "RecipesLiBo");
  // The delegate is a child of the list and is deleted with it.
  RecipesLiBo->setItemDelegate(new CourseRows(plan, RecipesLiBo));
  RecipesLiBo->setUniformItemSizes(true);
  RecipesLiBo->setStyleSheet(QStringLiteral("QListWidget#RecipesLiBo { background: #F8F8FF; }"));
  RecipesLiBo->setAcceptDrops(true);
  RecipesLiBo->setDragDropMode(QAbstractItemView::DropOnly);
  // Drops are judged in `eventFilter` on the viewport, not by the list itself.
  RecipesLiBo->viewport()->installEventFilter(this);
  Panel2 = Named<QWidget>(MenuTab, "Panel2");
  Panel2->setFixedWidth(96);
  AddBtn = Captioned<QPushButton>(Panel2, "AddBtn", "&Hinzuf\xFCgen");
  DelBtn = Captioned<QPushButton>(Panel2, "DelBtn", "&Entfernen");
  RecipeUpBtn = PictureButton(Panel2, "RecipeUpBtn", "PfeilAuf.png", "^");
  RecipeDownBtn = PictureButton(Panel2, "RecipeDownBtn", "PfeilAb.png", "v");
  auto* arrows = new QHBoxLayout;
  arrows->addStretch(1);
  arrows->addWidget(RecipeUpBtn);
  arrows->addWidget(RecipeDownBtn);
  arrows->addStretch(1);
  auto* side = new QVBoxLayout(Panel2);
  side->setContentsMargins(4, 0, 0, 0);
  side->addWidget(AddBtn);
  side->addWidget(DelBtn);
  side->addLayout(arrows);
  side->addStretch(1);
  auto* coursePage = new QHBoxLayout(MenuTab);
  coursePage->setContentsMargins(4, 4, 4, 4);
  coursePage->addWidget(RecipesLiBo, 1);
  coursePage->addWidget(Panel2);
  DescrEdt = Named<QPlainTextEdit>(TabSheet2, "DescrEdt");
  CardEdt = Named<QPlainTextEdit>(TabSheet3, "CardEdt");
  DockColumn(TabSheet2)->addWidget(DescrEdt);
  DockColumn(TabSheet3)->addWidget(CardEdt);
  PageControl1->addTab(MenuTab, toQ("G\xE4nge"));
  PageControl1->addTab(TabSheet2, toQ("Beschreibung"));
  PageControl1->addTab(TabSheet3, toQ("Speisekartentext"));

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  body->addWidget(Panel1);
  body->addWidget(PageControl1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TitleStrip);
  layout->addLayout(body, 1);

  // Both close buttons end in `CloseMenuPlan`, which stores a changed menu before the pane is
  // hidden.
  connect(CloseBtn2, &QPushButton::clicked, this, [this] { CloseBtn2Click(); });
  connect(TitleCloseBtn, &QToolButton::clicked, this, [this] { CloseBtn2Click(); });
  connect(THelpBtn, &QToolButton::clicked, this, [this] { THelpBtnClick(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(RecipeUpBtn, &QToolButton::clicked, this, [this] { RecipeUpBtnClick(); });
  connect(RecipeDownBtn, &QToolButton::clicked, this, [this] { RecipeDownBtnClick(); });
  ActOnCurrentRow(RecipesLiBo, [this] { RecipesLiBoClick(); });
  connect(RecipesLiBo, &QListWidget::itemDoubleClicked, this, [this] { RecipesLiBoDblClick(); });
  FormCreate();
}

// Clears the global pointer only while it still points here, so a newer window's pointer is kept.
TMenuCenterDlg::~TMenuCenterDlg() {
  Registered<MenuPlannerAccess>::Leave(this);
  if (MenuCenterDlg == this) MenuCenterDlg = nullptr;
}

void TMenuCenterDlg::FormCreate() {
  // Course types are read once, when the window is created. Without an options store they are left
  // as the plan holds them.
  if (ctx().options)
    plan.types = ReadMenuTypes(FindFileNoCase(ctx().options->Str(52) + "MenuTypes.dat"));
  if (LangDlg) LangDlg->TranslateForm(this);
  THelpBtn->setToolTip(toQ(GetLangText(736)));
  TitleCloseBtn->setToolTip(toQ(GetLangText(735)));
}

void TMenuCenterDlg::ShowPane(bool show) {
  // Does nothing when there is no main window.
  if (MainWindowAccess* main = MainWindow()) main->ShowMenuPane(show);
}

// --- opening and storing ----------------------------------------------------------------------

bool TMenuCenterDlg::HasMenuChanged() {
  // Without an open menu the pane shows nothing of the user's: nothing to store.
  if (!plan.IsOpen()) return false;
  // Copies the edited memo texts into the open menu. Several callers use this call only for that
  // side effect.
  plan.open.text = CrLfText(DescrEdt->toPlainText());
  plan.open.cardText = CrLfText(CardEdt->toPlainText());
  return plan.HasMenuChanged();
}

void TMenuCenterDlg::SaveQuestion() {
  if (!HasMenuChanged()) return;
  // The result is dropped, so a failed store does not stop the caller's next step.
  if (MessageBox(GetLangText(681), GetLangText(17), MB_YESNO | MB_ICONQUESTION) == IDYES)
    (void)SaveMenuRecipe();  // a failure is said by the recipe store
}

bool TMenuCenterDlg::SaveMenuRecipe(bool always) {
  // Without a recipe store nothing can be stored, so this reports failure even for an unchanged
  // menu.
  if (!ctx().dbList) return false;
  // `HasMenuChanged` is false for a menu that is not open, so such a menu is stored only when
  // `always` is set.
  if (!HasMenuChanged() && !always) return true;
  // Taken before the store, which can change whether the plan counts as open.
  const bool isNew = !plan.IsOpen();
  REZINDEX added;
  // Any result other than `Stored` is a failure, and the list is then left untouched.
  if (plan.SaveMenuRecipe(*ctx().dbList, &added, always) != MenuPlan::Store::Stored) return false;
  AfterStore(isNew, added);
  return true;
}

void TMenuCenterDlg::AfterStore(bool isNew, const REZINDEX& added) {
  TChooseRezDlg* list = ChooseRezDlg;
  // Nothing to refresh when the recipe list window does not exist.
  if (!list) return;
  if (isNew) {
    // The list is refreshed first, so that the new menu's entry exists when it is selected.
    list->RefreshRecipeList();
    list->SelectRecipeListEntry(added);
  }
  // The menu's entry stays selected with the empty view; a recipe shown is read again.
  if (!list->IsMenuShown()) list->RefreshShownRecipe();
}

bool TMenuCenterDlg::RunCourseEditor() {
  if (!MenuEditDlg) return false;
  // The editor works on `plan.open` in place, so a confirmed edit is already in the plan when
  // `exec` returns.
  MenuEditDlg->LoadMenuForEdit(&plan.open, plan.types);
  MenuEditDlg->exec();
  if (!MenuEditDlg->IsEditConfirmed()) return false;
  // Only after a confirmed edit does the view jump to the selected course's recipe.
  ShowCourseRecipe();
  return true;
}

// Covers three cases: a null menu starts a new one, the menu already open is shown again, and any
// other menu replaces the open one. Each case asks about storing the previous changes before
// `plan` is touched.
void TMenuCenterDlg::OpenMenuPlan(const REZBLOCK* menu, bool showEditor) {
  if (!menu) {
    SaveQuestion();
    ShowPane(false);
    plan.StartNewMenu(CurrentBook());
    ShowMenuPlan();  // the new menu starts without the texts of the one before
    // A cancelled editor leaves the new menu unstored and the pane hidden.
    if (RunCourseEditor()) {
      // A new menu is stored at once, so that it is in the list from now on.
      if (SaveMenuRecipe(true)) {
        ShowMenuPlan();
        ShowPane(true);
        if (ChooseRezDlg) ChooseRezDlg->SetMenuShown(true);
      } else {
        // When the store fails, the edited menu is dropped for a fresh empty one.
        plan.StartNewMenu(CurrentBook());
        ShowMenuPlan();
      }
    }
    // Whatever happened, the state now shown becomes the baseline, so an untouched new menu is not
    // reported as changed.
    plan.compare = plan.open;
    return;
  }
  if (plan.IsOpenMenu(*menu, menu->bookId)) {
    SaveQuestion();
    // Once the question is answered, the current state becomes the baseline, so declined changes
    // are not asked about again.
    plan.compare = plan.open;
    if (showEditor) RunCourseEditor();
    ShowMenuPlan();
    ShowPane(true);
    return;
  }
  SaveQuestion();
  plan.TakeMenuRecipe(*menu, menu->bookId);
  if (showEditor) RunCourseEditor();
  ShowMenuPlan();
  ShowPane(true);
}

// Returns false when there is no list or store, no selected row, no readable entry, or an entry
// without the menu flag, leaving such rows to the caller. Returns true for any menu entry, even
// one that could not be read.
bool TMenuCenterDlg::OpenSelectedMenuRecipe() {
  TChooseRezDlg* list = ChooseRezDlg;
  TdbList* store = ctx().dbList;
  if (!list || !store) return false;
  const int row = list->CurrentRow();
  REZINDEX e;
  if (row < 0 || !list->IsSelected(row) || !list->RowEntry(row, e) || !(e.flags & kRecipeMenu))
    return false;
  REZBLOCK menu;
  // In search mode the row is read by book and number, otherwise through the list's item data.
  const bool read = list->IsSearchMode()
                        ? store->ReadRezBlockByKey(e.bookId, e.number, menu)
                        : store->ReadRezBlock(std::string(), nullptr, list->ItemData(row), menu);
  if (!read) return true;  // a menu all the same; the store said what went wrong
  // The book of the index entry is what counts for this menu.
  menu.bookId = e.bookId;
  // If this menu is already open, the in-memory copy is passed instead, so unsaved edits are kept
  // rather than replaced by the stored version.
  OpenMenuPlan(plan.IsOpenMenu(menu, e.bookId) ? &plan.open : &menu, true);
  return true;
}

void TMenuCenterDlg::EditMenuPlan() {
  if (!plan.IsOpen()) {
    MessageBox(GetLangText(683), GetLangText(2), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Without this, the memo texts typed so far would be lost when `ShowMenuPlan` rewrites the
  // editors from the plan.
  HasMenuChanged();  // the memo texts go with the menu into the editor
  RunCourseEditor();
  ShowMenuPlan();
}

bool TMenuCenterDlg::CloseMenuPlan() {
  bool stored = true;
  if (HasMenuChanged()) {
    stored = SaveMenuRecipe();
    // The menu is cleared even when the store failed.
    if (!stored) MessageBox(GetLangText(1015), GetLangText(15), MB_OK | MB_ICONERROR);
  }
  plan.ClearMenu();
  // The pane keeps nothing of the closed menu, so no later store mistakes it for a change.
  ShowMenuPlan();
  ShowPane(false);
  // A click on the menu's entry opens it again.
  if (ChooseRezDlg && ChooseRezDlg->IsMenuShown()) ChooseRezDlg->ForgetShownRecipe();
  return stored;
}

// --- the pane -----------------------------------------------------------------------------------

void TMenuCenterDlg::ShowMenuPlan() {
  // The title shows language text 680 followed by the menu title.
  RezTitle->setText(toQ(GetLangText(680) + plan.open.title));
  DescrEdt->setPlainText(MemoText(plan.open.text));
  CardEdt->setPlainText(MemoText(plan.open.cardText));
  RecipesLiBo->clear();
  // Empty items, one per course; `CourseRows` draws their contents.
  for (size_t i = 0; i < plan.open.courses.size(); ++i) RecipesLiBo->addItem(QString());
  // No course is selected after a redraw, so Delete and the arrows need a new selection first.
  RecipesLiBo->setCurrentRow(-1);
}

void TMenuCenterDlg::ShowCourseRecipe() {
  const int row = SelectedRow(RecipesLiBo);
  // Does nothing with no selection, with a row outside the courses, or with no recipe list.
  if (row < 0 || row >= static_cast<int>(plan.open.courses.size()) || !ChooseRezDlg) return;
  const MN_RECIPE& c = plan.open.courses[static_cast<size_t>(row)];
  // Passing through `uint16_t` keeps the low 16 bits of the stored book id and reads them as the
  // signed id.
  ChooseRezDlg->JumpToRecipe(static_cast<int16_t>(static_cast<uint16_t>(c.bookId)), c.number, false,
                             c.persons);
}

void TMenuCenterDlg::AddRecipeToMenu(const REZINDEX& entry) {
  if (!ctx().dbList) return;
  // Pulls the memo texts into the plan so that the redraw after adding keeps them.
  HasMenuChanged();
  if (!plan.AddRecipeToMenu(*ctx().dbList, entry, BookName(entry.bookId))) return;
  ShowMenuPlan();
}

void TMenuCenterDlg::PrintMenuPlan() {
  // The menu card takes the current memo texts.
  HasMenuChanged();
  // With no options store the card is written with an empty root.
  const std::string root = ctx().options ? ctx().options->Str(90) : std::string();
  std::string page, fault;
  switch (WriteMenuCard(plan.open, root, page, fault)) {
    case MenuCardResult::NoCourse:
      MessageBox(GetLangText(754), GetLangText(15), MB_OK | MB_ICONERROR);
      return;
    case MenuCardResult::NoTemplate:
      MessageBox(GetLangText(752), GetLangText(15), MB_OK | MB_ICONERROR);
      if (ctx().tools) ctx().tools->WriteLog("Men\xFC-template is not available", 1);
      return;
    case MenuCardResult::TemplateUnread:
      // This case and the one after it show the reason that `WriteMenuCard` puts in `fault`, not a
      // fixed language text.
      MessageBox(fault, GetLangText(15), MB_OK | MB_ICONERROR);
      if (ctx().tools) ctx().tools->WriteLog("Men\xFC-template is not readable", 1);
      return;
    case MenuCardResult::NotWritable:
      MessageBox(fault, GetLangText(15), MB_OK | MB_ICONERROR);
      if (ctx().tools)
        ctx().tools->WriteLog(
            "Men\xFC"
            "file is not writable",
            1);
      return;
    case MenuCardResult::Written:
      // Only a written page is opened.
      LaunchProgramOrUrl(page, std::string());
      return;
  }
}

// --- handlers -----------------------------------------------------------------------------------

void TMenuCenterDlg::CloseBtn2Click() {
  CloseMenuPlan();
}

void TMenuCenterDlg::THelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgMenu);
}

void TMenuCenterDlg::MenuImgClick() {
  EditMenuPlan();
}

void TMenuCenterDlg::AddBtnClick() {
  // The recipe list decides which of its entries is added.
  if (ChooseRezDlg) ChooseRezDlg->AddSelectedToMenu();
}

void TMenuCenterDlg::DelBtnClick() {
  // Saves the memo texts before `ShowMenuPlan` rewrites them.
  HasMenuChanged();
  // Any false result from `RemoveCourse` shows message 682.
  if (!plan.RemoveCourse(SelectedRow(RecipesLiBo))) {
    MessageBox(GetLangText(682), GetLangText(2), MB_OK | MB_ICONINFORMATION);
    return;
  }
  ShowMenuPlan();
}

void TMenuCenterDlg::RecipeUpBtnClick() {
  const int row = SelectedRow(RecipesLiBo);
  if (row < 0) {
    MessageBox(GetLangText(682), GetLangText(2), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // When the plan does not move the course, the selection stays where it was.
  if (!plan.MoveCourseUp(row)) return;
  // The selection follows the moved course, for example row 3 up becomes row 2. Only the viewport
  // is repainted, because the delegate reads the plan itself.
  RecipesLiBo->setCurrentRow(row - 1);
  RecipesLiBo->viewport()->update();
}

void TMenuCenterDlg::RecipeDownBtnClick() {
  const int row = SelectedRow(RecipesLiBo);
  if (row < 0) {
    MessageBox(GetLangText(682), GetLangText(2), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!plan.MoveCourseDown(row)) return;
  RecipesLiBo->setCurrentRow(row + 1);
  RecipesLiBo->viewport()->update();
}

void TMenuCenterDlg::RecipesLiBoClick() {
  ShowCourseRecipe();
}

void TMenuCenterDlg::RecipesLiBoDblClick() {
  EditMenuPlan();
}

// Handles a left-button release on the menu picture and drags over the course list. Every other
// event goes to the base class.
bool TMenuCenterDlg::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == MenuImg && t == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    MenuImgClick();
    return true;
  }
  if (watched == RecipesLiBo->viewport() &&
      (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop)) {
    auto* drop = static_cast<QDropEvent*>(event);
    // Only rows dragged from the recipe list become courses.
    const QObject* source = drop->source();
    if (!source || source->objectName() != QStringLiteral("ChooseLiBo")) {
      drop->ignore();
      return true;
    }
    // Accepting on `DragEnter` and `DragMove` too is what lets the drop cursor show and the drop
    // arrive at all.
    drop->acceptProposedAction();
    // The drop's data is not read: a drop adds the recipe list's current selection, as the Add
    // button does.
    if (t == QEvent::Drop) AddBtnClick();
    // Returning true keeps the list from inserting an item itself, which would put the items out
    // of step with the courses.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tav
