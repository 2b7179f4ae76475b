#pragma once
// The progress of a long command over many recipes and its stop. ProgressPace paces a bar: it
// appears once the run has taken a moment, and waiting events (the stop button, Esc) run every
// 256 steps and at least every 25 ms, so that a stop asked for is met at the next step. The bulk
// change and the compression pace the bars of their own windows so; copy and move of many
// recipes, run from a menu, show the window TRunProgressDlg: their title, the bar and
// "Abbrechen" (message 170), which, as Esc and the window's close, stops the run at the next
// step.
#include <QDialog>
#include <QElapsedTimer>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tav {

class ProgressPace {
 public:
  // `reveal` is shown (with `bar`) once the run has taken `showAfterMs`. Until then, with
  // `inputBeforeShown` false, no events run: no other command or timer's work starts inside the
  // run before its modal window is there (the watched folder's import waits for no modal
  // window), and a key or click waits for the window.
  ProgressPace(QProgressBar* bar, QWidget* reveal, int total, int showAfterMs,
               bool inputBeforeShown);
  // Shows `done` of the total, at the pace above.
  void Tick(int done);

 private:
  QProgressBar* bar_;
  QWidget* reveal_;
  int showAfterMs_;
  bool inputBeforeShown_;
  QElapsedTimer since_, sinceEvents_;
};

// Whether a window's run goes on: while it runs, its stop button, Esc and the window's close ask
// it to stop at its next step instead of closing the window.
class RunStop {
 public:
  void Begin() {
    running_ = true;
    asked_ = false;
  }
  void End() { running_ = false; }
  bool Running() const { return running_; }
  bool Asked() const { return asked_; }
  // A stop button, Esc or a close: during a run the stop is asked for and true is given (the
  // window stays); else false, and the window does what it does without a run.
  bool Intercept() {
    if (running_) asked_ = true;
    return running_;
  }

 private:
  bool running_ = false;
  bool asked_ = false;
};

class TRunProgressDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TRunProgressDlg(QWidget* parent = nullptr);

  QLabel* TitleTxt = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* StopBtn = nullptr;
  // A run shows the window once it has taken this long.
  int ShowAfterMs = 300;
  bool IsRunning() const { return stop_.Running(); }

  // Esc stops the run; the window hides when the run has ended.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class RunProgress;
  RunStop stop_;
};

// The one run window, made at its first use.
TRunProgressDlg* RunProgressWindow();

// One run of a command: from construction to destruction the window is its own (shown after
// its moment, application modal). KeepGoing before each step.
class RunProgress {
 public:
  RunProgress(const std::string& title, int total);
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;
  // Shows `done` of the total; false once a stop was asked for: the run ends before its next
  // step.
  [[nodiscard]] bool KeepGoing(int done);
  bool Stopped() const { return dlg_->stop_.Asked(); }

 private:
  TRunProgressDlg* dlg_;
  ProgressPace pace_;
};

}  // namespace tav
