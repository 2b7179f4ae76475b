/*
 * A modal dialog that edits the name and kind of one category. SetGattInput points the dialog at a
 * REZGATT and fills the name field and radio buttons from it. OK checks the typed name, writes the
 * name and kind back into that category and accepts. Cancel rejects and leaves the category as it
 * was. Until SetGattInput has run, OK changes nothing.
 */
#include "recipedb/ui/category_input_dialog.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "recipedb/category_table.h"
#include "services/context.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/name_fields.h"
#include "services/ui/named_controls.h"

namespace tav {

TInpGattDlg* InpGattDlg = nullptr;

TInpGattDlg::TInpGattDlg(QWidget* parent) : QDialog(parent) {
  InpGattDlg = this;
  setObjectName(QStringLiteral("InpGattDlg"));
  setWindowTitle(toQ("Gattung"));
  setModal(true);
  NameEdt = Named<QLineEdit>(this, "NameEdt");
  NameEdt->setMinimumWidth(260);
  MainRdb = Captioned<QRadioButton>(this, "MainRdb", "ist &Hauptgattung");
  UnterRdb = Captioned<QRadioButton>(this, "UnterRdb", "ist &Nebengattung");
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn", "OK"));
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn", "&Abbrechen"));
  // No default button: Enter in the name field ends the typing, only a click on OK confirms.
  for (QPushButton* b : {OKBtn, CancelBtn}) b->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NameEdt);
  layout->addWidget(MainRdb);
  layout->addWidget(UnterRdb);
  layout->addSpacing(6);
  layout->addLayout(DialogButtonRow(nullptr, {OKBtn, CancelBtn}));

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  if (LangDlg) LangDlg->TranslateForm(this);
}

void TInpGattDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  NameEdt->setFocus();
  NameEdt->selectAll();
  CenterOnForm(this);
}

void TInpGattDlg::SetGattInput(REZGATT& category) {
  category_ = &category;
  // An empty name (a new category) takes text 109 for the title; any other name takes 108.
  setWindowTitle(toQ(GetLangText(category.name.empty() ? 109 : 108)));
  NameEdt->setText(toQ(category.name));
  // A new category starts as a main one. The second radio shows text 111 only for an existing sub
  // category, and 110 otherwise.
  if (category.name.empty() || category.kind == REZGATT::kMain) {
    MainRdb->setChecked(true);
    UnterRdb->setText(toQ(GetLangText(110)));
  } else {
    UnterRdb->setChecked(true);
    UnterRdb->setText(toQ(GetLangText(category.kind == REZGATT::kFree ? 110 : 111)));
  }
}

void TInpGattDlg::OKBtnClick() {
  // Only the first 198 characters are kept.
  const QString typed = NameEdt->text().left(198);
  if (typed.isEmpty()) {
    MessageBox(GetLangText(112), GetLangText(15), MB_OK | MB_ICONERROR);
    return;
  }
  // A refused name leaves the dialog open with the typing intact.
  if (!category_ || !TypedNameAccepted(typed, CategoryNameUse())) return;
  const std::string name = fromQ(typed);
  if (MainRdb->isChecked())
    category_->kind = REZGATT::kMain;
  else
    category_->kind = category_->kind == REZGATT::kSub ? REZGATT::kSub : REZGATT::kFree;
  category_->name = name;
  accept();
}

}  // namespace tav
