/*
 * Runs the compression of one or more cookbooks and shows its log. The constructor builds the
 * controls, and PrepareReorgDlg picks the mode and the books. OKBtnClick collects the book names,
 * then calls ReorgKBook for each one in turn. During each copy, the BookCompression base calls
 * back GoesOn for progress and OnLogLine, OnLogCleared and OnStatus for the log and status line.
 * stop_ brackets the run with Begin and End and is checked between books and in GoesOn. reject and
 * closeEvent consult it, so Esc or closing during a run does not close the window.
 */
#include "recipedb/ui/reorg_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_store.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"

namespace tav {

TReorgDlg* ReorgDlg = nullptr;

TReorgDlg::TReorgDlg(QWidget* parent) : QDialog(parent) {
  // The global pointer is how the statistics window reaches this window for its compress buttons.
  ReorgDlg = this;
  setObjectName(QStringLiteral("ReorgDlg"));
  setWindowTitle(toQ("Datenbank komprimieren"));
  setModal(true);

  AktRdb = Named<QRadioButton>(this, "AktRdb");
  AktRdb->setText(toQ("komprimiere aktuelles Kochbuch"));
  AllRdb = Named<QRadioButton>(this, "AllRdb");
  AllRdb->setText(
      toQ("komprimiere alle Kochb\xFC"
          "cher"));
  ExactRdb = Named<QRadioButton>(this, "ExactRdb");
  ExactRdb->setText(
      toQ("komprimiere nur folgende Kochb\xFC"
          "cher"));
  AktRdb->setChecked(true);
  KBookLiBo = Named<QListWidget>(this, "KBookLiBo");
  // Multi-selection lets a click toggle a book without modifier keys; the exact mode takes every
  // selected book.
  KBookLiBo->setSelectionMode(QAbstractItemView::MultiSelection);
  LogLiBo = Named<QListWidget>(this, "LogLiBo");
  StatusTxt = Named<QLabel>(this, "StatusTxt");
  OKBtn = Named<QPushButton>(this, "OKBtn");
  OKBtn->setText(toQ("&Start"));
  OKBtn->setDefault(true);
  CancelBtn = ClosesWindow(Named<QPushButton>(this, "CancelBtn"));
  CancelBtn->setText(toQ("&Abbrechen"));
  HelpBtn = Named<QToolButton>(this, "HelpBtn");
  HelpBtn->setText(QStringLiteral("?"));
  ProgressBar = Named<QProgressBar>(this, "ProgressBar");
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();

  auto* choice = new QVBoxLayout;
  choice->addWidget(AktRdb);
  choice->addWidget(AllRdb);
  choice->addWidget(ExactRdb);
  choice->addWidget(KBookLiBo, 1);
  auto* lists = new QHBoxLayout;
  lists->addLayout(choice);
  lists->addWidget(LogLiBo, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpBtn);
  buttons->addWidget(StatusTxt, 1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addWidget(ProgressBar);
  layout->addLayout(buttons);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  // Picking a book in the list switches to the "only these books" choice.
  ActOnCurrentRow(KBookLiBo, [this] { KBookLiBoClick(); });
  // Runs only once every control exists under its object name.
  FormCreate();
}

void TReorgDlg::FormCreate() {
  if (LangDlg) LangDlg->TranslateForm(this);
  // The language file's widths are least widths: a choice keeps its whole text beyond them.
  for (QRadioButton* r : {AktRdb, AllRdb, ExactRdb})
    r->setMinimumWidth(std::max(r->minimumWidth(), r->sizeHint().width()));
}

void TReorgDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  OKBtn->setFocus();
  CenterOnForm(this);
}

void TReorgDlg::PrepareReorgDlg(int16_t mode, const std::string& bookName) {
  KBookLiBo->clear();
  if (ctx().books)
    for (const KBOOK& b : ctx().books->Books()) KBookLiBo->addItem(toQ(b.name));
  // Any mode other than 0 or 1 is treated as the exact mode.
  if (mode == 0) {
    AktRdb->setChecked(true);
  } else if (mode == 1) {
    AllRdb->setChecked(true);
  } else {
    ExactRdb->setChecked(true);
    // Every item whose text equals bookName is selected; with no match nothing is, and Start then
    // shows message 226.
    for (int i = 0; i < KBookLiBo->count(); ++i)
      if (fromQ(KBookLiBo->item(i)->text()) == bookName) KBookLiBo->item(i)->setSelected(true);
  }
  ClearLog();
}

void TReorgDlg::OKBtnClick() {
  // Ignores a second Start while a run is still going.
  if (stop_.Running()) return;
  ClearLog();
  // The books as chosen when the run starts.
  std::vector<std::string> names;
  if (AktRdb->isChecked()) {
    // The current book's name is option 6; without options an empty name is still queued.
    names.push_back(ctx().options ? ctx().options->Str(6) : std::string());
  } else {
    for (int i = 0; i < KBookLiBo->count(); ++i)
      if (AllRdb->isChecked() || KBookLiBo->item(i)->isSelected())
        names.push_back(fromQ(KBookLiBo->item(i)->text()));
  }
  // Only the exact mode can end up with no books; the run then compresses nothing, and the closing
  // log line is 228 instead of 229.
  const bool nothing = ExactRdb->isChecked() && names.empty();
  if (nothing) MessageBox(GetLangText(226), GetLangText(15), MB_OK | MB_ICONQUESTION);
  stop_.Begin();
  OKBtn->setEnabled(false);
  int compressed = 0;
  for (const std::string& name : names) {
    // Checked before each book, so no book is started after a stop.
    if (stop_.Asked()) break;
    const CompressionOutcome outcome = ReorgKBook(name);
    // Dropping the pace lets the next book's first GoesOn build a fresh one sized to that book's
    // entry count.
    pace_.reset();
    ProgressBar->hide();
    // The log says of each book that stayed as it was; the message boxes said why.
    if (outcome == CompressionOutcome::kFailed || outcome == CompressionOutcome::kNotStarted)
      ReorgLogLine(GetLangText(1125), false);
    else if (outcome == CompressionOutcome::kStopped)
      ReorgLogLine(GetLangText(1254), false);
    else
      ++compressed;
  }
  // Tells the base whether every book was reached.
  FinishReorgRun(!stop_.Asked());
  stop_.End();
  OKBtn->setEnabled(true);
  CancelBtn->setText(toQ(GetLangText(227)));
  if (stop_.Asked())
    ReorgLogLine(FormatLangText(GetLangText(1255),
                                {std::to_string(compressed), std::to_string(names.size())}),
                 false);
  else
    ReorgLogLine(GetLangText(nothing ? 228 : 229), false);
  CancelBtn->setFocus();
}

bool TReorgDlg::GoesOn(long long entriesDone, long long entries) {
  // The progress bar takes int values, so counts are clamped; 3,000,000,000 entries become
  // INT_MAX.
  if (!pace_)
    pace_ = std::make_unique<ProgressPace>(ProgressBar, ProgressBar,
                                           static_cast<int>(std::min<long long>(entries, INT_MAX)),
                                           ProgressAfterMs, true);
  pace_->Tick(static_cast<int>(std::min<long long>(entriesDone, INT_MAX)));
  // A false return asks the copy to stop.
  return !stop_.Asked();
}

void TReorgDlg::CancelBtnClick() {
  close();
}

void TReorgDlg::reject() {
  // Esc stops the run; the window stays to show the log.
  if (!stop_.Intercept()) QDialog::reject();
}

void TReorgDlg::closeEvent(QCloseEvent* event) {
  // While a run is going, the close is refused so the window stays on screen.
  if (stop_.Intercept())
    event->ignore();
  else
    QDialog::closeEvent(event);
}

void TReorgDlg::KBookLiBoClick() {
  ExactRdb->setChecked(true);
}

void TReorgDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgReorg);
}

void TReorgDlg::OnLogLine(const std::string& text) {
  LogLiBo->addItem(toQ(text));
  // Keeps the newest line in view.
  LogLiBo->setCurrentRow(LogLiBo->count() - 1);
}

void TReorgDlg::OnLogCleared() {
  LogLiBo->clear();
}

void TReorgDlg::OnStatus(const std::string& text) {
  StatusTxt->setText(toQ(text));
  // Paints at once, because the run inside OKBtnClick keeps the event loop from painting.
  StatusTxt->repaint();
}

}  // namespace tav
