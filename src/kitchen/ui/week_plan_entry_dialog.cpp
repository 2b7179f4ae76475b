/*
 * Shows one planned recipe of the week plan (title, cookbook and day) in a modal dialog where its
 * servings and remark can be changed; ShowPlannedRecipe displays such a recipe in the main window.
 * The caller hands the dialog an entry through SetWPParaEntry before exec. Each show the program
 * asks for fills the fields from that entry, and closing by the close button or Escape writes
 * servings and remark back into it.
 */
#include "kitchen/ui/week_plan_entry_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/servings.h"
#include "recipes/ui/data_pane_window.h"
#include "recipes/ui/recipe_list_window.h"
#include "recipes/ui/recipe_output_views.h"
#include "services/context.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/main_window_access.h"
#include "services/ui/named_controls.h"

namespace tav {

// Set by the constructor; the week plan pane does not edit a recipe entry while this is null.
TWPParaDlg* WPParaDlg = nullptr;

// The servings are set first, so every redisplay below already scales the recipe to them, and then
// the recipe list jumps to the book and number. A view is refreshed only while its main-window
// action is checked; a missing main window, action or view is skipped.
void ShowPlannedRecipe(int16_t book, int32_t number, int servings) {
  SetChosenServings(servings);
  // The views the main window has switched on show their recipe again for these servings.
  MainWindowAccess* main = MainWindow();
  auto on = [main](const char* item) {
    QAction* action = main ? main->Action(item) : nullptr;
    return action && action->isChecked();
  };
  if (on("ViewStd") && DataRezDlg) DataRezDlg->RedisplayCurrentRecipe(servings);
  if (on("ViewHTML"))
    if (RecipeOutputView* view = OutputView(OutputViewKind::HTML)) view->RefreshView();
  if (on("ViewPrint"))
    if (RecipeOutputView* view = OutputView(OutputViewKind::Print)) view->RefreshView();
  if (ChooseRezDlg) ChooseRezDlg->JumpToRecipe(book, number, false);
}

// Builds a five-row grid of caption and value, with the servings edit and its kind label sharing
// the fourth row, and puts the two buttons below it.
TWPParaDlg::TWPParaDlg(QWidget* parent) : QDialog(parent) {
  WPParaDlg = this;
  setObjectName(QStringLiteral("WPParaDlg"));
  setWindowTitle(QStringLiteral("Rezept im Wochenplan"));
  setModal(true);

  TitelLbl = Captioned<QLabel>(this, "TitelLbl", "Rezept:");
  WPPTitel = Named<QLabel>(this, "WPPTitel");
  QFont bold = WPPTitel->font();
  bold.setBold(true);
  WPPTitel->setFont(bold);
  WPPTitel->setStyleSheet(QStringLiteral("color: #770000;"));
  BookLbl = Captioned<QLabel>(this, "BookLbl", "Kochbuch:");
  WPPKBookName = Named<QLabel>(this, "WPPKBookName");
  DateLbl = Captioned<QLabel>(this, "DateLbl", "Tag:");
  WPPDate = Named<QLabel>(this, "WPPDate");
  ServLbl = Captioned<QLabel>(this, "ServLbl", "Geplant f\xFCr:");
  WPPAnzServ = Named<QLineEdit>(this, "WPPAnzServ");
  WPPAnzServ->setFixedWidth(50);
  WPPArtServ = Named<QLabel>(this, "WPPArtServ");
  BemLbl = Captioned<QLabel>(this, "BemLbl", "Bemerkung:");
  WPPBem = Named<QLineEdit>(this, "WPPBem");
  WPPBem->setMinimumWidth(280);
  ShowRezBtn = Captioned<QPushButton>(this, "ShowRezBtn", "&zum Rezept springen");
  // Without auto-default the jump button never becomes the Enter target, so Enter reaches the
  // default close button, which stores the edits.
  ShowRezBtn->setAutoDefault(false);
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn",
                                              "&Schlie\xDF"
                                              "en"));
  OKBtn->setDefault(true);

  auto* servings = new QHBoxLayout;
  servings->addWidget(WPPAnzServ);
  servings->addWidget(WPPArtServ, 1);
  auto* grid = new QGridLayout;
  grid->addWidget(TitelLbl, 0, 0);
  grid->addWidget(WPPTitel, 0, 1);
  grid->addWidget(BookLbl, 1, 0);
  grid->addWidget(WPPKBookName, 1, 1);
  grid->addWidget(DateLbl, 2, 0);
  grid->addWidget(WPPDate, 2, 1);
  grid->addWidget(ServLbl, 3, 0);
  grid->addLayout(servings, 3, 1);
  grid->addWidget(BemLbl, 4, 0);
  grid->addWidget(WPPBem, 4, 1);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(DialogButtonRow(nullptr, {ShowRezBtn, OKBtn}));

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(ShowRezBtn, &QPushButton::clicked, this, [this] { ShowRezBtnClick(); });
  if (LangDlg) LangDlg->TranslateForm(this);
}

void TWPParaDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only shows the program asks for, through show or exec, reload the fields. A re-show by the
  // window system, such as a restore after minimising, keeps what was typed.
  if (!e->spontaneous()) FormShow();
}

void TWPParaDlg::FormShow() {
  // Without an entry the fields keep their last texts, and the dialog is still centred.
  if (entry_) {
    WPPTitel->setText(toQ(entry_->text));
    WPPKBookName->setText(ctx().books ? toQ(ctx().books->GetKBookName(entry_->book)) : QString());
    // As the week grid's column titles write it, whatever the system's locale.
    WPPDate->setText(toQ(ShortDateText(entry_->day)));
    WPPAnzServ->setText(QString::number(entry_->servings));
    WPPArtServ->setText(toQ(entry_->servingKind));
    WPPBem->setText(toQ(entry_->remark));
  }
  CenterOnForm(this);
}

void TWPParaDlg::OKBtnClick() {
  if (entry_) {
    // The typed servings are parsed by ReadLong and narrowed to int32_t. Both values are written
    // through the pointer, so the caller's object changes with no separate copy step.
    entry_->servings = static_cast<int32_t>(ReadLong(fromQ(WPPAnzServ->text())));
    entry_->remark = fromQ(WPPBem->text());
  }
  accept();
}

void TWPParaDlg::keyPressEvent(QKeyEvent* e) {
  // The close button is also the cancel button: Escape keeps the edits as well.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    OKBtnClick();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TWPParaDlg::ShowRezBtnClick() {
  // Uses the servings stored in the entry, not the number being typed in the field, which is
  // stored only when the dialog closes.
  if (entry_) ShowPlannedRecipe(entry_->book, entry_->recipeNo, entry_->servings);
}

}  // namespace tav
