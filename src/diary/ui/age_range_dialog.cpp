/*
 * A modal dialog that asks for the bound of a new age row in the intake tables: an age in years,
 * or the pregnant or nursing row. Each time the program shows it, the edit is cleared, no option
 * is checked and OK is disabled until one is chosen. OK turns the choice into a number and writes
 * it back into the edit as text: 1000 for pregnant, 1001 for nursing, or the parsed age. The
 * caller reads that number with GetNewAgeBound after the dialog is accepted. Cancel or closing
 * clears the edit instead.
 */
#include "diary/ui/age_range_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "diary/intake_editing.h"
#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/context.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"

namespace tav {

TAgeInputDlg* AgeInputDlg = nullptr;

TAgeInputDlg::TAgeInputDlg(QWidget* parent) : QDialog(parent) {
  // The constructor publishes itself in the global pointer, and the destructor withdraws it.
  AgeInputDlg = this;
  setObjectName(QStringLiteral("AgeInputDlg"));
  setWindowTitle(toQ("Definition Bereich"));
  auto* group = Named<QGroupBox>(this, "AgeGrp");
  group->setTitle(toQ(" Neuer Altersbereich: "));
  AlterRdb = Captioned<QRadioButton>(group, "AlterRdb", "Bis zum Alter von");
  SchwangerRdb = Captioned<QRadioButton>(group, "SchwangerRdb", "Schwangere Frauen");
  StillendRdb = Captioned<QRadioButton>(group, "StillendRdb", "Stillende Frauen");
  NewAgeEdt = Named<QLineEdit>(group, "NewAgeEdt");
  NewAgeEdt->setFixedWidth(44);
  auto* years = Captioned<QLabel>(group, "YearsLbl", "Jahren");
  auto* ageRow = new QHBoxLayout;
  ageRow->addWidget(AlterRdb);
  ageRow->addWidget(NewAgeEdt);
  ageRow->addWidget(years);
  ageRow->addStretch(1);
  auto* inner = new QVBoxLayout(group);
  inner->addLayout(ageRow);
  inner->addWidget(SchwangerRdb);
  inner->addWidget(StillendRdb);
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn", "&OK"));
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn", "&Abbrechen"));
  OKBtn->setDefault(true);
  auto* column = new QVBoxLayout(this);
  column->addWidget(group);
  column->addLayout(DialogButtonRow(nullptr, {OKBtn, CancelBtn}));
  column->setSizeConstraint(QLayout::SetFixedSize);
  // AlterRdbClick, bound to all three: a choice made enables OK.
  for (QRadioButton* r : {AlterRdb, SchwangerRdb, StillendRdb})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      // Only a button switched on enables OK. The button switched off at the same moment never
      // disables it again.
      if (on) OKBtn->setEnabled(true);
    });
  // NewAgeEdtChange: typing an age chooses the age option.
  connect(NewAgeEdt, &QLineEdit::textEdited, this, [this] { AlterRdb->setChecked(true); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  if (LangDlg) LangDlg->TranslateForm(this);
}

TAgeInputDlg::~TAgeInputDlg() {
  // Cleared only when it still names this dialog, so a newer dialog that took the pointer keeps
  // it.
  if (AgeInputDlg == this) AgeInputDlg = nullptr;
}

void TAgeInputDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous shows come from the window system, such as restoring a minimized window. They do
  // not reset the dialog, so a half-typed age survives them.
  if (!e->spontaneous()) FormShow();
}

void TAgeInputDlg::FormShow() {
  NewAgeEdt->clear();
  for (QRadioButton* r : {AlterRdb, SchwangerRdb, StillendRdb}) {
    // An exclusive button that is checked cannot be unchecked, so exclusivity is lifted around
    // setChecked(false).
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
  }
  OKBtn->setEnabled(false);
  NewAgeEdt->setFocus();
  CenterOnForm(this);
}

int TAgeInputDlg::GetNewAgeBound() const {
  // Reads the text that OKBtnClick normalized, for example "1001" after the nursing option was
  // chosen.
  return static_cast<int>(ReadLong(fromQ(NewAgeEdt->text())));
}

void TAgeInputDlg::OKBtnClick() {
  if (SchwangerRdb->isChecked()) {
    NewAgeEdt->setText(QString::number(IntakeTables::kPregnant));
  } else if (StillendRdb->isChecked()) {
    NewAgeEdt->setText(QString::number(IntakeTables::kNursing));
  } else {
    int bound = 0;
    // A bound that ParseAgeBound refuses keeps the dialog open with message 934, the text selected
    // for retyping.
    if (!ParseAgeBound(fromQ(NewAgeEdt->text()), bound)) {
      MessageBox(GetLangText(934), GetLangText(15), MB_OK);
      NewAgeEdt->setFocus();
      NewAgeEdt->selectAll();
      return;
    }
    NewAgeEdt->setText(QString::number(bound));
  }
  accept();
}

void TAgeInputDlg::CancelBtnClick() {
  reject();
}

// Also reached by Escape and by closing the window, so every way of leaving without OK leaves the
// edit empty.
void TAgeInputDlg::reject() {
  NewAgeEdt->clear();
  QDialog::reject();
}

}  // namespace tav
