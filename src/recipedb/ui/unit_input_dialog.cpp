/*
 * A modal dialog that edits one unit-of-measure record, which a caller hands in through
 * SetUnitInput and reads back through Result. The fixed and converting radio buttons swap between
 * the kinds group and the factor-and-target group. Their click handlers write the choice into the
 * record at once. OKBtnClick builds a local copy from the fields and checks it against the table's
 * input rules, the typed-text rules and the table's duplicate-code check. Only after all three
 * pass does it write the copy back and accept. The target combo comes from the table published in
 * ctx().units, so it stays empty when no table is published.
 */
#include "recipedb/ui/unit_input_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/context.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/name_fields.h"
#include "services/ui/named_controls.h"

namespace tav {

// Set by the constructor; the units window's default inputUnit and its RefillUnitCombos reach this
// dialog only through this pointer.
TInpEinheitDlg* InpEinheitDlg = nullptr;

namespace {

// Makes a named label and links it to `buddy`, so the label's mnemonic moves focus to that field.
QLabel* Caption(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
  auto* label = Named<QLabel>(parent, name);
  label->setText(toQ(text));
  label->setBuddy(buddy);
  return label;
}

}  // namespace

TInpEinheitDlg::TInpEinheitDlg(QWidget* parent) : QDialog(parent) {
  InpEinheitDlg = this;
  setObjectName(QStringLiteral("InpEinheitDlg"));
  setWindowTitle(toQ("Eingabe einer Einheit"));
  setModal(true);

  NameEdt = Named<QLineEdit>(this, "NameEdt");
  NameTxt = Caption(this, "NameTxt", "Bezeichnung:", NameEdt);
  PluralEdt = Named<QLineEdit>(this, "PluralEdt");
  PluralTxt = Caption(this, "PluralTxt", "Plural (opt.):", PluralEdt);
  ShortEdt = Named<QLineEdit>(this, "ShortEdt");
  ShortTxt = Caption(this, "ShortTxt", "K\xFCrzform (opt.):", ShortEdt);
  AbkEdt = Named<QLineEdit>(this, "AbkEdt");
  // Keeps codes within the three columns that the unit file gives a code; OKBtnClick also cuts the
  // typed code to three characters.
  AbkEdt->setMaxLength(3);
  AbkTxt = Caption(this, "AbkTxt", "Abk\xFCrzung:", AbkEdt);
  MMChk = Captioned<QCheckBox>(this, "MMChk", "g\xFCltige &Meal-Master-Einheit");
  festeRdb = Captioned<QRadioButton>(this, "festeRdb", "&keine");
  umrechRdb = Captioned<QRadioButton>(this, "umrechRdb", "a&ktiviert");
  // The conversion label's buddy is the first radio button, so its mnemonic lands on the
  // fixed/converting choice.
  UmrechTxt = Caption(this, "UmrechTxt", "Umrechnung:", festeRdb);
  ArtGrp = Named<QGroupBox>(this, "ArtGrp");
  ArtGrp->setTitle(toQ(" Art der Einheit "));
  FluessigChk = Captioned<QCheckBox>(ArtGrp, "FluessigChk", "Fl\xFCssigkeiten");
  MasseChk = Captioned<QCheckBox>(ArtGrp, "MasseChk", "Gewichte");
  ZaehlChk = Captioned<QCheckBox>(ArtGrp, "ZaehlChk", "Z\xE4hlbares");
  LaengeChk = Captioned<QCheckBox>(ArtGrp, "LaengeChk", "L\xE4ngen und Volumen");
  KleinChk = Captioned<QCheckBox>(ArtGrp, "KleinChk", "Kleine Mengen (Gew\xFCrze)");
  UmrechGrp = Named<QGroupBox>(this, "UmrechGrp");
  UmrechGrp->setTitle(toQ(" bei umzurechnenden Einheiten"));
  FaktorEdt = Named<QLineEdit>(UmrechGrp, "FaktorEdt");
  FaktorTxt = Caption(UmrechGrp, "FaktorTxt", "Faktor:", FaktorEdt);
  DtEinheitCoBo = Named<QComboBox>(UmrechGrp, "DtEinheitCoBo");
  DtEinheitTxt = Caption(UmrechGrp, "DtEinheitTxt", "feste Einheit:", DtEinheitCoBo);
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn", "&OK"));
  // With OK as the default button, Enter in any line edit runs the full OKBtnClick check.
  OKBtn->setDefault(true);
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn", "&Abbrechen"));
  HelpBtn = Captioned<QToolButton>(this, "HelpBtn", "?");

  auto* kinds = new QVBoxLayout(ArtGrp);
  for (QCheckBox* c : {FluessigChk, MasseChk, ZaehlChk, LaengeChk, KleinChk}) kinds->addWidget(c);
  kinds->addStretch(1);
  auto* convert = new QGridLayout(UmrechGrp);
  convert->addWidget(FaktorTxt, 0, 0);
  convert->addWidget(FaktorEdt, 0, 1);
  convert->addWidget(DtEinheitTxt, 1, 0);
  convert->addWidget(DtEinheitCoBo, 1, 1);
  convert->setRowStretch(2, 1);
  convert->setColumnStretch(1, 1);

  auto* fields = new QGridLayout;
  fields->addWidget(NameTxt, 0, 0);
  fields->addWidget(NameEdt, 0, 1);
  fields->addWidget(PluralTxt, 1, 0);
  fields->addWidget(PluralEdt, 1, 1);
  fields->addWidget(ShortTxt, 2, 0);
  fields->addWidget(ShortEdt, 2, 1);
  fields->addWidget(AbkTxt, 3, 0);
  fields->addWidget(AbkEdt, 3, 1, Qt::AlignLeft);
  fields->addWidget(MMChk, 4, 1);
  auto* choice = new QHBoxLayout;
  choice->addWidget(festeRdb);
  choice->addWidget(umrechRdb);
  choice->addStretch(1);
  fields->addWidget(UmrechTxt, 5, 0);
  fields->addLayout(choice, 5, 1);
  fields->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(ArtGrp, 1);
  layout->addWidget(UmrechGrp, 1);
  layout->addLayout(DialogButtonRow(HelpBtn, {OKBtn, CancelBtn}));

  // Both radio handlers change the caller's record straight away; OK takes the fixed flag again
  // from the radio state.
  connect(festeRdb, &QRadioButton::clicked, this, [this] { festeRdbClick(); });
  connect(umrechRdb, &QRadioButton::clicked, this, [this] { umrechRdbClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  // Translation runs before the width below is measured, so the width uses the final font.
  if (LangDlg) LangDlg->TranslateForm(this);
  // Wide enough for four capital M characters plus 12 pixels, which fits any three-character code.
  AbkEdt->setFixedWidth(AbkEdt->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 12);
  // Starts hidden; SetUnitInput then shows exactly one of the two groups, according to the
  // record's fixed flag.
  UmrechGrp->hide();
}

void TInpEinheitDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the name each time the dialog opens, even when it is reused for another unit.
  NameEdt->setFocus();
  CenterOnForm(this);
}

void TInpEinheitDlg::done(int r) {
  // Only OK sets the result; the close box and Escape count as Cancel.
  if (r != QDialog::Accepted) result_ = false;
  QDialog::done(r);
}

// Keeps the chosen entry across the refill by matching its text. If the units window removed or
// renamed that entry, findText gives -1 and nothing stays selected.
void TInpEinheitDlg::FillTargetCombo() {
  const QString chosen = DtEinheitCoBo->currentText();
  DtEinheitCoBo->clear();
  std::vector<std::string> items;
  if (ctx().units) ctx().units->FillUnitCombo(items, true);
  for (const std::string& item : items) DtEinheitCoBo->addItem(toQ(item));
  DtEinheitCoBo->setCurrentIndex(DtEinheitCoBo->findText(chosen));
}

// Keeps a pointer to the caller's record, so the record must outlive the exec() that follows.
// Result is reset here, so a value left over from the last use never counts.
void TInpEinheitDlg::SetUnitInput(REZEINHEIT& unit, int position) {
  unit_ = &unit;
  position_ = position;
  result_ = false;
  // A fixed unit has no conversion, so factor and target are wiped in the caller's record itself,
  // before the fields are filled.
  if (unit.fixed) {
    unit.factor.clear();
    unit.target.clear();
  }
  NameEdt->setText(toQ(unit.name));
  PluralEdt->setText(toQ(unit.plural));
  ShortEdt->setText(toQ(unit.shortForm));
  AbkEdt->setText(toQ(unit.code));
  FaktorEdt->setText(toQ(unit.factor));
  festeRdb->setChecked(unit.fixed != 0);
  umrechRdb->setChecked(unit.fixed == 0);
  ArtGrp->setVisible(unit.fixed != 0);
  UmrechGrp->setVisible(unit.fixed == 0);
  MMChk->setChecked(unit.mealMaster == 1);
  DtEinheitCoBo->clear();
  FillTargetCombo();
  // Combo entries read "name [code]", so the target is found by the bracketed code. For example,
  // target "l" matches the entry "Liter [l]". An empty target gives no selection.
  const int target = DtEinheitCoBo->findText(toQ(" [" + unit.target + "]"), Qt::MatchContains);
  DtEinheitCoBo->setCurrentIndex(unit.target.empty() ? -1 : target);
  const std::pair<QCheckBox*, uint16_t> kinds[] = {{FluessigChk, kUnitLiquid},
                                                   {MasseChk, kUnitWeight},
                                                   {ZaehlChk, kUnitCountable},
                                                   {LaengeChk, kUnitLengthOrVolume},
                                                   {KleinChk, kUnitSmallAmount}};
  // One checkbox per kind bit; a kinds value of 5 ticks the first and third boxes.
  for (const auto& [box, bit] : kinds) box->setChecked((unit.kinds & bit) != 0);
}

void TInpEinheitDlg::festeRdbClick() {
  if (unit_) unit_->fixed = 1;
  ArtGrp->show();
  UmrechGrp->hide();
}

void TInpEinheitDlg::umrechRdbClick() {
  if (unit_) unit_->fixed = 0;
  UmrechGrp->show();
  ArtGrp->hide();
  // A converting unit with neither a stored nor a typed factor gets "1" as a starting value, with
  // focus on the field so it can be typed over.
  if (unit_ && unit_->factor.empty() && FaktorEdt->text().isEmpty()) {
    FaktorEdt->setText(QStringLiteral("1"));
    FaktorEdt->setFocus();
  }
}

void TInpEinheitDlg::OKBtnClick() {
  // Without a record from SetUnitInput, OK does nothing and the dialog stays open.
  if (!unit_) return;
  REZEINHEIT u = *unit_;
  // Texts are cut to 254 characters and the code to 3 before any check runs, so the checks see
  // exactly what will be stored.
  const QString typedName = NameEdt->text().left(254), typedPlural = PluralEdt->text().left(254),
                typedShort = ShortEdt->text().left(254), typedCode = AbkEdt->text().left(3),
                typedFactor = FaktorEdt->text().left(254);
  u.name = fromQ(typedName);
  u.plural = fromQ(typedPlural);
  u.shortForm = fromQ(typedShort);
  u.code = fromQ(typedCode);
  u.fixed = festeRdb->isChecked() ? 1 : 0;
  u.mealMaster = MMChk->isChecked() ? 1 : 0;
  if (u.fixed) {
    u.factor.clear();
    u.target.clear();
    // The kinds are rebuilt from the checkboxes only, so bits for which no box exists are dropped.
    u.kinds = 0;
    const std::pair<QCheckBox*, uint16_t> kinds[] = {{FluessigChk, kUnitLiquid},
                                                     {MasseChk, kUnitWeight},
                                                     {ZaehlChk, kUnitCountable},
                                                     {LaengeChk, kUnitLengthOrVolume},
                                                     {KleinChk, kUnitSmallAmount}};
    for (const auto& [box, bit] : kinds)
      if (box->isChecked()) u.kinds |= bit;
  } else {
    // A converting unit carries no kinds; it takes factor and target instead.
    u.kinds = 0;
    u.factor = fromQ(typedFactor);
    // Takes the code between the last '[' and the final character. For "Liter [l]": size 9, '[' at
    // 6, so substr(7, 1) gives "l". With no selection, the record keeps its previous target.
    const std::string item = fromQ(DtEinheitCoBo->currentText());
    const size_t open = item.rfind('[');
    if (DtEinheitCoBo->currentIndex() >= 0 && open != std::string::npos && item.size() > open + 1)
      u.target = item.substr(open + 1, item.size() - open - 2);
  }
  // The static input rules come first: a name, a code without spaces, and for converting units a
  // whole nonzero number as the factor.
  if (const int fault = UnitTable::UnitInputFault(u)) {
    MessageBox(GetLangText(fault), GetLangText(15), MB_OK | MB_ICONERROR);
    return;
  }
  // Each typed text must also pass the rules for the unit file's separators '#' and '~'; the
  // factor is checked only when it will be written.
  std::vector<QString> texts = {typedCode, typedName, typedPlural, typedShort};
  if (!u.fixed) texts.push_back(typedFactor);
  for (const QString& typed : texts)
    if (!TypedNameAccepted(typed, UnitTextUse())) return;
  // A code names one unit (the units window asks the table again as it stores the unit).
  if (ctx().units) {
    // The table skips `position_` when it looks for a clashing code, so an unchanged code on an
    // edited unit does not count against itself.
    if (const std::string refusal = ctx().units->UnitRefusal(u, position_); !refusal.empty()) {
      MessageBox(refusal, GetLangText(15), MB_OK | MB_ICONERROR);
      return;
    }
  }
  *unit_ = u;
  result_ = true;
  accept();
}

void TInpEinheitDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgAngEinheit);
}

}  // namespace tav
