/*
 * Paces progress bars and drives the one shared run window with its stop button. RunProgress takes
 * that window for one run. It begins its RunStop and sets the title. Each KeepGoing ticks
 * ProgressPace and reports whether a stop was asked. The destructor ends the stop and hides the
 * window. While a run lasts, reject and close only record the stop.
 */
#include "services/ui/run_progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "services/context.h"
#include "services/ui/named_controls.h"

namespace tav {

ProgressPace::ProgressPace(QProgressBar* bar, QWidget* reveal, int total, int showAfterMs,
                           bool inputBeforeShown)
    : bar_(bar), reveal_(reveal), showAfterMs_(showAfterMs), inputBeforeShown_(inputBeforeShown) {
  // A total of 0 or less still gives 0..1, since QProgressBar draws 0..0 as a busy indicator.
  bar_->setRange(0, std::max(total, 1));
  bar_->setValue(0);
  since_.start();
}

void ProgressPace::Tick(int done) {
  // Passes on multiples of 256 and on the first call, before the timer has started. Any other step
  // within 25 ms of the last pass returns here; for example, done 300 at 10 ms.
  if (done % 256 != 0 && sinceEvents_.isValid() && sinceEvents_.elapsed() < 25) return;
  if (!reveal_->isVisible() && since_.elapsed() >= showAfterMs_) reveal_->show();
  bar_->setValue(std::min(done, bar_->maximum()));
  if (reveal_->isVisible() || inputBeforeShown_) QApplication::processEvents();
  sinceEvents_.start();
}

namespace {
TRunProgressDlg* g_runProgress = nullptr;
}  // namespace

TRunProgressDlg::TRunProgressDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RunProgressDlg"));
  setWindowModality(Qt::ApplicationModal);
  TitleTxt = Named<QLabel>(this, "TitleTxt");
  TitleTxt->setAlignment(Qt::AlignCenter);
  ProgressBar = Named<QProgressBar>(this, "ProgressBar");
  ProgressBar->setTextVisible(false);
  ProgressBar->setMinimumWidth(320);
  StopBtn = ClosesWindow(Named<QPushButton>(this, "StopBtn"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TitleTxt);
  layout->addWidget(ProgressBar);
  layout->addLayout(DialogButtonRow(nullptr, {StopBtn}));
  connect(StopBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TRunProgressDlg::reject() {
  if (!stop_.Intercept()) QDialog::reject();
}

void TRunProgressDlg::closeEvent(QCloseEvent* event) {
  if (stop_.Intercept())
    event->ignore();
  else
    QDialog::closeEvent(event);
}

TRunProgressDlg* RunProgressWindow() {
  if (!g_runProgress) {
    QWidget* parent = nullptr;
    // The last top-level main window found becomes the parent, or none.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QMainWindow")) parent = w;
    g_runProgress = new TRunProgressDlg(parent);
    // Clears the global on destruction, so the next call makes a new window.
    QObject::connect(g_runProgress, &QObject::destroyed, [] { g_runProgress = nullptr; });
  }
  return g_runProgress;
}

RunProgress::RunProgress(const std::string& title, int total)
    : dlg_(RunProgressWindow()), pace_(dlg_->ProgressBar, dlg_, total, dlg_->ShowAfterMs, false) {
  dlg_->stop_.Begin();
  dlg_->setWindowTitle(toQ(title));
  dlg_->TitleTxt->setText(toQ(title));
  dlg_->StopBtn->setText(toQ(GetLangText(170)));
}

RunProgress::~RunProgress() {
  dlg_->stop_.End();
  dlg_->hide();
}

bool RunProgress::KeepGoing(int done) {
  pace_.Tick(done);
  return !dlg_->stop_.Asked();
}

}  // namespace tav
