#pragma once
// The compression window "Datenbank komprimieren": compresses the current book, every book or
// the books chosen in its list, and shows a log of the run. A book whose copy takes longer than
// a moment shows its progress; "Abbrechen" (or Esc, or closing the window) stops the run: the
// book being copied stays as it was, the books before it are compressed, the others untouched.
#include <QDialog>
#include <memory>

#include "recipedb/book_compression.h"
#include "services/ui/run_progress.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tav {

class TReorgDlg : public QDialog, public BookCompression {
  Q_OBJECT
 public:
  explicit TReorgDlg(QWidget* parent = nullptr);

  // Mode 0 the current book, 1 every book, 2 the named book; fills the book list and empties
  // the log. The caller then shows the window modally.
  void PrepareReorgDlg(int16_t mode, const std::string& bookName);

  void FormCreate();
  void OKBtnClick();
  void CancelBtnClick();
  void KBookLiBoClick();
  void HelpBtnClick();

  QRadioButton* AktRdb;
  QRadioButton* AllRdb;
  QRadioButton* ExactRdb;
  QListWidget* KBookLiBo;
  QListWidget* LogLiBo;
  QLabel* StatusTxt;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QToolButton* HelpBtn;
  QProgressBar* ProgressBar;

  // A book's copy shows the progress bar once it has taken this long.
  int ProgressAfterMs = 300;
  bool IsRunning() const { return stop_.Running(); }
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool GoesOn(long long entriesDone, long long entries) override;
  void OnLogLine(const std::string& text) override;
  void OnLogCleared() override;
  void OnStatus(const std::string& text) override;

 private:
  RunStop stop_;
  // The pace of the book being copied (made at its first entry).
  std::unique_ptr<ProgressPace> pace_;
};

extern TReorgDlg* ReorgDlg;

}  // namespace tav
