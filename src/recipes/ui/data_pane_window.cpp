/*
 * Shows one recipe of the recipe list: a title band above a horizontal splitter that holds an
 * ingredient panel and an info panel. ShowRecipe reads the recipe at a list position, by its book
 * and number in search mode and by position otherwise, and keeps that key in shownBook_ and
 * shownNumber_. It then hands the block to the lexicon, season, info and ingredient panes and to
 * showRezDlg's text field. RedisplayCurrentRecipe sets the servings, finds the shown recipe's
 * entry again by its key and forces a fresh read through ShowRecipe.
 */
#include "recipes/ui/data_pane_window.h"

#include <QLabel>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_list_view.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipedb/servings.h"
#include "recipes/recipe_view.h"
#include "recipes/ui/info_pane_window.h"
#include "recipes/ui/ingredient_pane_window.h"
#include "recipes/ui/key_figures_dialog.h"
#include "recipes/ui/lexicon_access.h"
#include "recipes/ui/season_access.h"
#include "recipes/ui/standard_view_window.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/ui/context_list_box.h"
#include "services/ui/elided_label.h"
#include "services/ui/form_controls.h"
#include "services/ui/lang_dialog.h"

namespace tav {

// Set by the constructor to the instance just built.
TDataRezDlg* DataRezDlg = nullptr;

namespace {

bool SearchMode() {
  // Without a recipe list there is no search mode.
  return ctx().recipeList && ctx().recipeList->IsSearchMode();
}

int16_t CurrentBookId() {
  // The cookbook list's current book comes first; without it the store's book, and 0 when neither
  // exists.
  if (ctx().books) return ctx().books->GetAktKBookId();
  return ctx().dbList ? ctx().dbList->BookId() : 0;
}

// The text field shows line feeds only.
QString PlainText(const std::string& text) {
  QString t = toQ(text);
  // Carriage return plus line feed pairs become single line feeds, e.g. "a\r\nb" gives "a\nb"; a
  // lone "\r" stays.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return t;
}

}  // namespace

TDataRezDlg::TDataRezDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  DataRezDlg = this;
  setObjectName(QStringLiteral("DataRezDlg"));
  // Starts from an empty block, so the fields are defined before the first ShowRecipe.
  ClearRezBlock(ShownRecipe);

  // A long title is cut, so it never takes width from the recipe list beside the view.
  RezTitle = new ElidedLabel(toQ("  Bezeichnung"));
  RezTitle->setObjectName(QStringLiteral("RezTitle"));
  QFont title(QStringLiteral("Arial"));
  // The title is 1.35 times the widget's font, e.g. 10 pt becomes 13.5 pt.
  title.setPointSizeF(font().pointSizeF() * 1.35);
  title.setBold(true);
  RezTitle->setFont(title);
  RezTitle->setStyleSheet(
      QStringLiteral("QLabel#RezTitle { background: #1c2f66; color: #ffd21f; padding: 5px 6px; }"));
  RezTitle->setTextInteractionFlags(Qt::TextSelectableByMouse);

  ZutatPanel = DockPanel("ZutatPanel");
  InfoDatPanel = DockPanel("InfoDatPanel");
  // Together with setChildrenCollapsible(false), a panel dragged to the edge keeps at least 3
  // pixels and never disappears.
  ZutatPanel->setMinimumWidth(3);
  InfoDatPanel->setMinimumWidth(3);
  DataSplit = new QSplitter(Qt::Horizontal);
  DataSplit->setObjectName(QStringLiteral("DataSplit"));
  DataSplit->setChildrenCollapsible(false);
  DataSplit->setHandleWidth(5);
  DataSplit->addWidget(ZutatPanel);
  DataSplit->addWidget(InfoDatPanel);
  // On resize only the info panel grows or shrinks; the ingredient panel keeps its width.
  DataSplit->setStretchFactor(0, 0);
  DataSplit->setStretchFactor(1, 1);
  // Starting widths: about 40 average characters for the ingredients and 600 for the info; the
  // splitter scales these to the width it really has.
  DataSplit->setSizes({fontMetrics().averageCharWidth() * 40, 600});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(RezTitle);
  layout->addWidget(DataSplit, 1);
  OnCreate();
}

void TDataRezDlg::OnCreate() {
  // Docking and translation come after the layout, so every child control exists when they run.
  if (showRezDlg) DockInto(this, showRezDlg->DataParPanel);
  if (LangDlg) LangDlg->TranslateForm(this);
}

void TDataRezDlg::ShowRecipe(int item, bool force) {
  TdbList* store = ctx().dbList;
  const bool search = SearchMode();
  REZINDEX entry;
  // When there is no store or no entry at this position, listed is false and entry keeps its
  // default values.
  const bool listed = store && store->GetListEntry(entry, item);
  // A search result mixes books, so the book comes from the entry; otherwise the list shows the
  // current book.
  const int16_t book = search ? entry.bookId : CurrentBookId();
  // Positions change when the list is refilled; the recipe's key does not.
  if (!force && listed && shownNumber_ >= 0 && book == shownBook_ && entry.number == shownNumber_) {
    // The position is still updated, since the same recipe can stand at another position after a
    // refill.
    DataItem = item;
    return;
  }
  DataItem = item;

  // A cleared block leaves read false, so shownNumber_ becomes -1 and the next call always reads
  // again.
  bool read = false;
  if (!store || (search && !listed)) {
    ClearRezBlock(ShownRecipe);
  } else if (search) {
    read = store->ReadRezBlockByKey(entry.bookId, entry.number, ShownRecipe);
  } else {
    read = store->ReadRezBlock(std::string(), nullptr, item, ShownRecipe);
  }
  ShownRecipe.bookId = book;
  shownBook_ = book;
  // A number of -1 also keeps RedisplayCurrentRecipe from searching for the recipe by key.
  shownNumber_ = read ? entry.number : -1;

  if (LexiconAccess* lexicon = Lexicon()) lexicon->SetLexiconRecipe(ShownRecipe);
  if (SeasonAccess* season = Season()) season->SetSeasonRecipe(ShownRecipe);
  // Scales the block in place to the chosen servings before the title, panes and text are filled
  // from it.
  ScaleToChosenServings(ShownRecipe);

  // The book name goes into the title only in search mode, where the recipes come from several
  // books.
  const std::string bookName = search && ctx().books ? ctx().books->GetKBookName(book) : "";
  RezTitle->setText(toQ(ShownRecipeTitle(ShownRecipe, search ? bookName : std::string())));
  if (InfoRezDlg) {
    InfoRezDlg->FillKeyFigureGrid(this);
    InfoRezDlg->ShowInfoPicture();
    // The lexicon page follows the recipe.
    if (InfoRezDlg->InfoPageNo == 2) {
      if (LexiconAccess* lexicon = Lexicon()) {
        lexicon->UpdateRecipeLexiconTerms(true);
        lexicon->CopyLexiconTermList(InfoRezDlg->LexListLiBo);
      }
      InfoRezDlg->ResetLexiconPage();
    }
  }
  if (ZutatRezDlg) ZutatRezDlg->FillIngredientPane(this);

  // Without KenndatenDlg the remark mode is 0; the user name comes from option 10.
  const int remarkMode = KenndatenDlg ? KenndatenDlg->GetRemarkShowMode(0) : 0;
  const std::string user = ctx().options ? ctx().options->Str(10) : std::string();
  if (showRezDlg)
    showRezDlg->RezTextRtf->setPlainText(PlainText(ShownRecipeText(ShownRecipe, remarkMode, user)));
}

void TDataRezDlg::RedisplayCurrentRecipe(int servings) {
  SetChosenServings(servings);
  // The shown recipe's entry may stand elsewhere after a refill of the list.
  int item = DataItem;
  if (TdbList* store = ctx().dbList; store && shownNumber_ >= 0) {
    const int at = SearchMode() ? store->FindSearchEntry(shownBook_, shownNumber_)
                                : store->FindIndexEntry(shownBook_, shownNumber_);
    // When the key is no longer found, the last stored position is used.
    if (at >= 0) item = at;
  }
  // The read is forced, so a change of servings shows even though the recipe is the same.
  ShowRecipe(item, true);
}

std::string TDataRezDlg::GetShownPictureName() const {
  // Gives an empty name when the recipe has no pictures, else the first picture's name.
  return ShownRecipe.pictures.empty() ? std::string() : ShownRecipe.pictures.front().name;
}

}  // namespace tav
