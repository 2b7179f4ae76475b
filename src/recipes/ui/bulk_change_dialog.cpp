/*
 * A dialog that applies one set of field changes (keywords, categories, source, author, e-mail,
 * date) to all, the selected or the marked recipes of the recipe list window. The constructor
 * builds the controls, then FormCreate translates the form and fills the category and mode combos.
 * Start copies the controls into a BulkChangeSettings, collects the list's item data for the
 * chosen scope, and hands both to RunBulkChangeOver with a progress callback that stops once Esc
 * or closing the window asks it to. The outcome is reported in message boxes and the dialog then
 * accepts.
 */
#include "recipes/ui/bulk_change_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "recipedb/category_table.h"
#include "recipedb/recipe_store.h"
#include "recipes/recipe_list_commands.h"
#include "recipes/ui/recipe_editor_window.h"
#include "recipes/ui/recipe_list_window.h"
#include "services/context.h"
#include "services/text_tools.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/run_progress.h"

namespace tav {

// Set by the constructor to the dialog created last.
TMultiChangeDlg* MultiChangeDlg = nullptr;

namespace {

// Items come from consecutive messages from 640 on: a count of 4 takes 640 to 643, a count of 3
// takes 640 to 642.
void FillModes(QComboBox* box, int count, int selected) {
  box->clear();
  for (int i = 0; i < count; ++i) box->addItem(toQ(GetLangText(640 + i)));
  box->setCurrentIndex(selected);
}

}  // namespace

TMultiChangeDlg::TMultiChangeDlg(QWidget* parent) : QDialog(parent) {
  MultiChangeDlg = this;
  setObjectName(QStringLiteral("MultiChangeDlg"));
  setWindowTitle(toQ("Massendaten\xE4nderungen"));

  ScopeGrp = Named<QGroupBox>(this, "ScopeGrp");
  ScopeGrp->setTitle(toQ("Die \xC4nderungen sollen durchgef\xFChrt werden auf ..."));
  // Its caption stays empty here; showEvent sets it on every showing, from the list's search mode.
  AlleRecipesRdb = Captioned<QRadioButton>(ScopeGrp, "AlleRecipesRdb", "");
  AlleSelectRdb = Captioned<QRadioButton>(ScopeGrp, "AlleSelectRdb", "allen selektierten Rezepten");
  AlleMarkedRdb = Captioned<QRadioButton>(ScopeGrp, "AlleMarkedRdb", "allen markierten Rezepten");
  auto* scope = new QVBoxLayout(ScopeGrp);
  scope->addWidget(AlleRecipesRdb);
  scope->addWidget(AlleSelectRdb);
  scope->addWidget(AlleMarkedRdb);

  FieldGrp = Named<QGroupBox>(this, "FieldGrp");
  FieldGrp->setTitle(
      toQ("Was soll \xFC"
          "berall ge\xE4ndert werden ?"));
  StichwortChk = Captioned<QCheckBox>(FieldGrp, "StichwortChk", "Stichwort:");
  StichwortEdt = Named<QLineEdit>(FieldGrp, "StichwortEdt");
  StichwortLiBo = Named<QComboBox>(FieldGrp, "StichwortLiBo");
  GattungChk = Captioned<QCheckBox>(FieldGrp, "GattungChk", "Gattung:");
  GattungEdt = Named<QComboBox>(FieldGrp, "GattungEdt");
  GattungLiBo = Named<QComboBox>(FieldGrp, "GattungLiBo");
  QuelleChk = Captioned<QCheckBox>(FieldGrp, "QuelleChk", "Quelle:");
  QuelleEdt = Named<QPlainTextEdit>(FieldGrp, "QuelleEdt");
  // Tab moves the focus on instead of typing a tab into the source.
  QuelleEdt->setTabChangesFocus(true);
  QuelleLiBo = Named<QComboBox>(FieldGrp, "QuelleLiBo");
  AutorChk = Captioned<QCheckBox>(FieldGrp, "AutorChk", "Autorname:");
  AutorEdt = Named<QLineEdit>(FieldGrp, "AutorEdt");
  EMailChk = Captioned<QCheckBox>(FieldGrp, "EMailChk", "Autor-EMail:");
  EMailEdt = Named<QLineEdit>(FieldGrp, "EMailEdt");
  DatumChk = Captioned<QCheckBox>(FieldGrp, "DatumChk", "Datum:");
  DatumEdt = Named<QLineEdit>(FieldGrp, "DatumEdt");
  auto* fields = new QGridLayout(FieldGrp);
  fields->addWidget(StichwortChk, 0, 0);
  fields->addWidget(StichwortEdt, 0, 1);
  fields->addWidget(StichwortLiBo, 0, 2);
  fields->addWidget(GattungChk, 1, 0);
  fields->addWidget(GattungEdt, 1, 1);
  fields->addWidget(GattungLiBo, 1, 2);
  fields->addWidget(QuelleChk, 2, 0, Qt::AlignTop);
  fields->addWidget(QuelleEdt, 2, 1);
  fields->addWidget(QuelleLiBo, 2, 2, Qt::AlignTop);
  fields->addWidget(AutorChk, 3, 0);
  fields->addWidget(AutorEdt, 3, 1, 1, 2);
  fields->addWidget(EMailChk, 4, 0);
  fields->addWidget(EMailEdt, 4, 1, 1, 2);
  fields->addWidget(DatumChk, 5, 0);
  fields->addWidget(DatumEdt, 5, 1, 1, 2);
  fields->setColumnStretch(1, 1);

  HelpBtn = Named<QToolButton>(this, "HelpBtn");
  HelpBtn->setText(QStringLiteral("?"));
  // Start's click handler runs the whole change before the dialog accepts.
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn", "&Start"));
  OKBtn->setDefault(true);
  Button1 = ClosesWindow(Captioned<QPushButton>(this, "Button1", "&Abbrechen"));
  ProgressBar = Named<QProgressBar>(this, "ProgressBar");
  ProgressBar->setTextVisible(false);
  // Hidden until a run; RunBulkChange hides it again when the run ends.
  ProgressBar->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ScopeGrp);
  layout->addWidget(FieldGrp, 1);
  layout->addWidget(ProgressBar);
  layout->addLayout(DialogButtonRow(HelpBtn, {OKBtn, Button1}));

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  // textEdited fires only for edits by the user, and activated only for a choice by the user, so
  // filling these controls in code ticks no checkbox; the memo's textChanged also fires on changes
  // made in code.
  connect(StichwortEdt, &QLineEdit::textEdited, this, [this] { StichwortEdtChange(); });
  connect(StichwortLiBo, &QComboBox::activated, this, [this] { StichwortEdtChange(); });
  connect(GattungEdt, &QComboBox::activated, this, [this] { GattungEdtChange(); });
  connect(GattungLiBo, &QComboBox::activated, this, [this] { GattungEdtChange(); });
  connect(QuelleEdt, &QPlainTextEdit::textChanged, this, [this] { QuelleEdtChange(); });
  connect(QuelleLiBo, &QComboBox::activated, this, [this] { QuelleEdtChange(); });
  connect(AutorEdt, &QLineEdit::textEdited, this, [this] { AutorEdtChange(); });
  connect(EMailEdt, &QLineEdit::textEdited, this, [this] { EMailEdtChange(); });
  connect(DatumEdt, &QLineEdit::textEdited, this, [this] { DatumEdtChange(); });
  FormCreate();
}

void TMultiChangeDlg::FormCreate() {
  if (LangDlg) LangDlg->TranslateForm(this);
  // The source memo keeps the few lines a source takes instead of growing with the window.
  const int lines = QuelleEdt->fontMetrics().lineSpacing() * 3 + 2 * QuelleEdt->frameWidth() + 8;
  // Never lower than the memo's minimum height.
  QuelleEdt->setFixedHeight(std::max(lines, QuelleEdt->minimumHeight()));
  AlleSelectRdb->setChecked(true);
  GattungEdt->clear();
  std::vector<std::string> names;
  if (ctx().categories) ctx().categories->FillMainGattCombo(names);
  for (const std::string& n : names) GattungEdt->addItem(toQ(n));
  // Keyword and category modes start at kBulkAdd, the source mode at kBulkReplaceSource.
  FillModes(StichwortLiBo, 4, kBulkAdd);
  FillModes(GattungLiBo, 4, kBulkAdd);
  FillModes(QuelleLiBo, 3, kBulkReplaceSource);
}

void TMultiChangeDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool search = ChooseRezDlg && ChooseRezDlg->IsSearchMode();
  // Message 644 captions the first scope in search mode and 645 otherwise, refreshed on each
  // showing because the mode can change between showings.
  AlleRecipesRdb->setText(toQ(GetLangText(search ? 644 : 645)));
  CenterOnForm(this);
}

BulkChangeSettings TMultiChangeDlg::Settings() const {
  // Every text and mode is read whether or not its box is ticked; the ticked flags go along and
  // decide what is applied.
  BulkChangeSettings s;
  s.keywords = StichwortChk->isChecked();
  s.keywordMode = StichwortLiBo->currentIndex();
  s.keywordText = fromQ(StichwortEdt->text());
  s.categories = GattungChk->isChecked();
  s.categoryMode = GattungLiBo->currentIndex();
  s.categoryText = fromQ(GattungEdt->currentText());
  s.source = QuelleChk->isChecked();
  s.sourceMode = QuelleLiBo->currentIndex();
  s.sourceText = fromQ(QuelleEdt->toPlainText());
  s.author = AutorChk->isChecked();
  s.authorText = fromQ(AutorEdt->text());
  s.email = EMailChk->isChecked();
  s.emailText = fromQ(EMailEdt->text());
  s.date = DatumChk->isChecked();
  s.dateText = fromQ(DatumEdt->text());
  return s;
}

int TMultiChangeDlg::RunBulkChange() {
  ChangedCount = 0;
  // 1 all, 2 selected, 3 marked; 0 when no radio button is checked, which ends the run with
  // nothing changed.
  const int scope = AlleRecipesRdb->isChecked()  ? 1
                    : AlleSelectRdb->isChecked() ? 2
                    : AlleMarkedRdb->isChecked() ? 3
                                                 : 0;
  TdbList* store = ctx().dbList;
  // A run already in progress, no scope, no list window or no store returns 0 at once.
  if (stop_.Running() || scope == 0 || !ChooseRezDlg || !store) return 0;
  // The recipe in the editor may be one of those changed: the editor is asked first.
  if (!EditorLetsListChange()) return 0;
  const BulkChangeSettings settings = Settings();
  const bool search = ChooseRezDlg->IsSearchMode();
  // The list as it stands when the run starts.
  std::vector<int> items;
  for (int row = 0; row < ChooseRezDlg->Count(); ++row) {
    REZINDEX e;
    // Marked rows are those whose index entry has nonzero flags; a row whose entry cannot be read
    // is left out.
    if (scope == 3 && (!ChooseRezDlg->RowEntry(row, e) || e.flags == 0)) continue;
    if (scope == 2 && !ChooseRezDlg->IsSelected(row)) continue;
    // The row's item data is collected, not its row number.
    items.push_back(ChooseRezDlg->ItemData(row));
  }
  // From here until End, OKBtnClick ignores clicks and reject and closeEvent ask the run to stop
  // instead of closing.
  stop_.Begin();
  OKBtn->setEnabled(false);
  ProgressPace pace(ProgressBar, ProgressBar, static_cast<int>(items.size()), ProgressAfterMs,
                    true);
  // The run calls this with the count done so far; it moves the bar and gives false once a stop
  // was asked.
  const auto keepGoing = [&](int done) {
    pace.Tick(done);
    return !stop_.Asked();
  };
  BulkRun run;
  {
    DeferredBookSyncs syncs;  // the syncs that keep no order, once for all recipes
    run = RunBulkChangeOver(*store, search, items, settings, keepGoing);
    // Runs before the scope ends, while the syncs object still lives.
    syncs.Finish();
  }
  ChangedCount = run.changed;
  stop_.End();
  OKBtn->setEnabled(true);
  ProgressBar->hide();
  ChooseRezDlg->ShowSelectedRecipe(true);
  // The total is the number of recipes collected, so a stopped run reports how many were changed
  // out of all that were meant.
  SayRun(run, static_cast<int>(items.size()));
  return ChangedCount;
}

void TMultiChangeDlg::SayRun(const BulkRun& run, int total) {
  // Recipes that could not be read are reported first.
  SayUnreadRecipes(run.unread);
  // A stopped run shows message 1360 with changed and total; a completed run shows 646 + count +
  // 647 only when it changed something; otherwise nothing is shown.
  if (run.stopped)
    MessageBox(
        FormatLangText(GetLangText(1360), {std::to_string(run.changed), std::to_string(total)}),
        GetLangText(2), MB_OK);
  else if (run.changed > 0)
    MessageBox(GetLangText(646) + std::to_string(run.changed) + GetLangText(647), GetLangText(2),
               MB_OK);
}

void TMultiChangeDlg::OKBtnClick() {
  // Clicks during a run are ignored; otherwise the dialog accepts once RunBulkChange has returned,
  // whatever it changed.
  if (stop_.Running()) return;
  RunBulkChange();
  accept();
}

void TMultiChangeDlg::Button1Click() {
  reject();
}

void TMultiChangeDlg::reject() {
  // Esc stops the run; the window closes when it has ended.
  if (!stop_.Intercept()) QDialog::reject();
}

void TMultiChangeDlg::closeEvent(QCloseEvent* event) {
  // Closing the window during a run likewise only asks the run to stop and keeps the window open.
  if (stop_.Intercept())
    event->ignore();
  else
    QDialog::closeEvent(event);
}

void TMultiChangeDlg::HelpBtnClick() {
  // Without the tools module no help is shown.
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgMultiChange);
}

void TMultiChangeDlg::StichwortEdtChange() {
  // Each change handler ticks its field's checkbox, so typing a value or choosing a mode is enough
  // to include the field.
  StichwortChk->setChecked(true);
}
void TMultiChangeDlg::GattungEdtChange() {
  GattungChk->setChecked(true);
}
void TMultiChangeDlg::QuelleEdtChange() {
  QuelleChk->setChecked(true);
}
void TMultiChangeDlg::AutorEdtChange() {
  AutorChk->setChecked(true);
}
void TMultiChangeDlg::EMailEdtChange() {
  EMailChk->setChecked(true);
}
void TMultiChangeDlg::DatumEdtChange() {
  DatumChk->setChecked(true);
}
void TMultiChangeDlg::AutorLiBoChange() {
  AutorChk->setChecked(true);
}

}  // namespace tav
