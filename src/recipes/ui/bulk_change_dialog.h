#pragma once
// The bulk change "Massendatenänderungen": sets the keywords, categories, source and creation
// data of all listed, the selected or the marked recipes of the recipe list at once
// (recipes/bulk_change.h). The changed recipes are stored together, each changed or as it was;
// a run longer than a moment shows its progress, and "Abbrechen" (or Esc) stops it at the next
// recipe.
#include <QDialog>

#include "recipes/bulk_change.h"
#include "services/ui/run_progress.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tav {

class TMultiChangeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TMultiChangeDlg(QWidget* parent = nullptr);

  void FormCreate();
  void OKBtnClick();
  // Closes the window without changing anything (also Esc); during a run it stops the run at
  // the next recipe.
  void Button1Click();
  void HelpBtnClick();
  void StichwortEdtChange();
  void GattungEdtChange();
  void QuelleEdtChange();
  void AutorEdtChange();
  void EMailEdtChange();
  void DatumEdtChange();
  void AutorLiBoChange();

  // Changes the recipes of the list in the chosen scope; gives how many were changed.
  int RunBulkChange();
  BulkChangeSettings Settings() const;

  QGroupBox* ScopeGrp;
  QRadioButton* AlleRecipesRdb;
  QRadioButton* AlleSelectRdb;
  QRadioButton* AlleMarkedRdb;
  QGroupBox* FieldGrp;
  QCheckBox* StichwortChk;
  QLineEdit* StichwortEdt;
  QComboBox* StichwortLiBo;
  QCheckBox* GattungChk;
  QComboBox* GattungEdt;
  QComboBox* GattungLiBo;
  QCheckBox* QuelleChk;
  QPlainTextEdit* QuelleEdt;
  QComboBox* QuelleLiBo;
  QCheckBox* AutorChk;
  QLineEdit* AutorEdt;
  QCheckBox* EMailChk;
  QLineEdit* EMailEdt;
  QCheckBox* DatumChk;
  QLineEdit* DatumEdt;
  QToolButton* HelpBtn;
  QPushButton* OKBtn;
  QPushButton* Button1;
  QProgressBar* ProgressBar;

  int ChangedCount = 0;
  // A run shows its progress bar once it has taken this long.
  int ProgressAfterMs = 300;
  bool IsRunning() const { return stop_.Running(); }

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Says what the run did: the recipes it could not read, then the count (and, when it was
  // stopped, how many of how many).
  void SayRun(const BulkRun& run, int total);

  RunStop stop_;
};

extern TMultiChangeDlg* MultiChangeDlg;

}  // namespace tav
