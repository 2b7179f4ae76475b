/*
 * Asks for the name of a new filter group. The caller seeds the field with SetNewFilterName, runs
 * the dialog and reads the trimmed text back with GetNewFilterName. done() keeps the window open
 * while TypedNameAccepted rejects the typed name, and it empties the field on every close except
 * OK, so a caller reading the name after Cancel gets an empty string.
 */
#include "nutrients/ui/new_filter_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "nutrients/nutrient_table.h"
#include "platform/qt/qt_text.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/name_fields.h"
#include "services/ui/named_controls.h"

namespace tav {

// Points at the newest dialog; the constructor sets it.
TNewFilterDlg* NewFilterDlg = nullptr;

TNewFilterDlg::TNewFilterDlg(QWidget* parent) : QDialog(parent) {
  NewFilterDlg = this;
  setObjectName(QStringLiteral("NewFilterDlg"));
  setWindowTitle(toQ("Neue Filtergruppe"));
  FiltGrpNameEdt = new QLineEdit(this);
  FiltGrpNameEdt->setObjectName(QStringLiteral("FiltGrpNameEdt"));
  FiltGrpNameEdt->setMinimumWidth(260);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  ClosesWindow(OKBtn);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(toQ("&Abbrechen"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  ClosesWindow(CancelBtn);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FiltGrpNameEdt);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Runs last, so every control created and named above is there to be translated.
  if (LangDlg) LangDlg->TranslateForm(this);
}

void TNewFilterDlg::SetNewFilterName(const std::string& name) {
  FiltGrpNameEdt->setText(toQ(name));
}

std::string TNewFilterDlg::GetNewFilterName() const {
  // Surrounding blanks are dropped, so "  Obst " comes back as "Obst".
  return fromQ(FiltGrpNameEdt->text().trimmed());
}

void TNewFilterDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window. Focus and centring happen only when the program itself shows the dialog.
  if (event->spontaneous()) return;
  FiltGrpNameEdt->setFocus();
  CenterOnForm(this);
}

void TNewFilterDlg::done(int result) {
  // A name the group list cannot hold is said, and the window stays for the user to mend it.
  if (result == QDialog::Accepted) {
    const QString typed = FiltGrpNameEdt->text().trimmed();
    // An empty field skips the check, so OK with a blank name still closes, and the caller reads
    // an empty name.
    if (!typed.isEmpty() && !TypedNameAccepted(typed, FilterGroupNameUse())) {
      FiltGrpNameEdt->setFocus();
      return;
    }
  }
  // Only OK names a group: Cancel, Esc and the title bar create none.
  if (result != QDialog::Accepted) FiltGrpNameEdt->clear();
  QDialog::done(result);
}

}  // namespace tav
