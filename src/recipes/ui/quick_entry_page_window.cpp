/*
 * Lets a recipe be edited as plain text lines, where a line's leading marker, such as "*", "-" or
 * a two-character command like "G>", sets its kind, and a side panel helps with the line that
 * holds the caret. Moving the caret calls QEditRefreshInfo. It splits the text into quick.lines,
 * finds the caret's line kind and lets ShowKind show that kind's label, hint, list, ingredient
 * form or rating picture. Changes made in the panel, the command buttons or the ingredient form go
 * back through QEditSetCommandLine, which replaces the caret's line both in quick.lines and in the
 * document. The flag busy keeps cursor moves made by code from refreshing the panel, and filling
 * keeps the form from rewriting the line while it is being filled from that line. QEditLoadRez
 * turns a recipe into this text, and QEditStoreRez parses the text back into the same recipe.
 */
#include "recipes/ui/quick_entry_page_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "nutrients/food_database.h"
#include "nutrients/ui/food_chooser_dialog.h"
#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "recipedb/category_table.h"
#include "recipedb/ingredient_catalogue.h"
#include "recipedb/unit_table.h"
#include "recipes/ui/edit_page_dock.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "services/amounts.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "services/ui/form_controls.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/main_window_access.h"

namespace tav {

// Global handle to the page, set by the constructor and cleared by the destructor only while it
// still points at that page; the recipe editor window reaches the page through it.
TQEditDlg* QEditDlg = nullptr;

namespace {

// Goes between an ingredient's visible text and its reference tag, so a rebuilt line reads like "2
// EL Mehl" followed by the blanks and "[3]".
constexpr const char* kTagLead = "         [";  // nine blanks before a tag
// Warning thresholds, all tested with >=: a title of 65 characters or more warns, as does trimmed
// ingredient text of 29 or more.
constexpr int kLongTitle = 65;
constexpr int kLongIngredient = 29;
// Counted on a heading or description line without its first (marker) character, after trimming.
constexpr int kLongHeading = 28;

// Label and hint texts by line kind (0: no hint).
constexpr int kKindLabel[17] = {492, 491, 493, 495, 496, 497, 498, 499, 494,
                                500, 501, 503, 656, 502, 504, 686, 688};
// Indexed by line kind, like kKindLabel; a zero entry leaves the hint text empty.
constexpr int kKindHint[17] = {0,   505, 507, 508, 509, 510, 513, 511, 519,
                               514, 515, 517, 657, 516, 518, 687, 689};

// Strips only blanks and tabs from both ends, not other whitespace; all-blank or empty input gives
// an empty string.
std::string Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// For the editable combos used here, this is the text as typed, not necessarily one of the list
// items.
std::string Text(const QComboBox* combo) {
  return fromQ(combo->currentText());
}

}  // namespace

// Builds the text editor, the command button grid, the information panel with its ingredient form,
// and the context menu, then wires signals; FormCreate runs last because it needs every widget to
// exist.
TQEditDlg::TQEditDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  QEditDlg = this;
  Registered<UnitComboView, kQuickEntryUnitCombo>::Enter(this);
  setObjectName(QStringLiteral("QEditDlg"));
  setWindowTitle(QString::fromUtf8("Schnell-Erfassung"));

  // Every widget of the page goes into this scroll box rather than directly into the window.
  QWidget* box = PageScrollBox(this, "ScrollBoxQuick", ScrollBoxQuick);

  TextRtf = Named<QTextEdit>(box, "TextRtf");
  TextRtf->setAcceptRichText(false);
  // No wrapping and a fixed font keep each quick-entry line on one row, so a line reads as it will
  // be parsed.
  TextRtf->setLineWrapMode(QTextEdit::NoWrap);
  TextRtf->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TextRtf->setContextMenuPolicy(Qt::CustomContextMenu);
  QFont textFont(QStringLiteral("Arial"));
  textFont.setPointSize(10);
  TextRtf->setFont(textFont);
  // Hidden helper that QEditPastePlain uses to pass clipboard text through a plain text edit.
  CopyTxt = Named<QPlainTextEdit>(box, "CopyTxt");
  CopyTxt->hide();

  CmdPnl = Named<QFrame>(box, "CmdPnl");
  auto* cmds = new QGridLayout(CmdPnl);
  cmds->setContentsMargins(0, 0, 0, 0);
  cmds->setSpacing(4);
  // Each entry gives the member to fill, the object name, the caption and the prefix that the
  // button puts on the caret's line.
  struct Command {
    QPushButton** button;
    const char* name;
    const char* caption;
    const char* command;
  } const commands[] = {
      {&CmdTrennBtn, "CmdTrennBtn", "* Überschrift", "*"},
      {&CmdZutInfBtn, "CmdZutInfBtn", "- Beschreibung", "-"},
      {&CmdPortionBtn, "CmdPortionBtn", "P> Portionen", "P>"},
      {&CmdZeitBtn, "CmdZeitBtn", "Z> Zeit", "Z>"},
      {&CmdGattungBtn, "CmdGattungBtn", "G> Gattungen", "G>"},
      {&CmdStichwortBtn, "CmdStichwortBtn", "S> Stichworte", "S>"},
      {&CmdErfasserBtn, "CmdErfasserBtn", "A> Erfasser", "A>"},
      {&CmdQuelleBtn, "CmdQuelleBtn", "Q> Quelle", "Q>"},
      {&CmdKostenBtn, "CmdKostenBtn", "K> Kosten", "K>"},
      {&CmdEnergieBtn, "CmdEnergieBtn", "N> Energie", "N>"},
      {&CmdQualityBtn, "CmdQualityBtn", "B> Bewertung", "B>"},
      {&CmdDifficultyBtn, "CmdDifficultyBtn", "D> Schwierigkeit", "D>"},
  };
  // Buttons fill a grid four wide: the sixth button (i = 5) lands in row 1, column 1.
  int i = 0;
  for (const Command& c : commands) {
    QPushButton* b = Named<QPushButton>(CmdPnl, c.name);
    b->setText(QString::fromUtf8(c.caption));
    // Without focus, a click leaves focus and caret in TextRtf, so QEditInsertCommand acts on the
    // line the user was on.
    b->setFocusPolicy(Qt::NoFocus);
    *c.button = b;
    cmds->addWidget(b, i / 4, i % 4);
    // The prefix is captured by value, so each button's lambda keeps its own command.
    const std::string command = c.command;
    connect(b, &QPushButton::clicked, this, [this, command] { QEditInsertCommand(command); });
    ++i;
  }

  QEditInfoPnl = Named<QFrame>(box, "QEditInfoPnl");
  QEditInfoPnl->setFrameShape(QFrame::StyledPanel);
  QEditInfoPnl->setFixedWidth(300);
  LineTypeTxt = Named<QLabel>(QEditInfoPnl, "LineTypeTxt");
  QFont bold = LineTypeTxt->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  LineTypeTxt->setFont(bold);
  HelpLiBo = Named<QListWidget>(QEditInfoPnl, "HelpLiBo");
  // Several categories can be selected at once; HelpLiBoClick joins all selected names into one
  // "G>" line.
  HelpLiBo->setSelectionMode(QAbstractItemView::MultiSelection);
  HelpLiBo->setMinimumHeight(150);

  HelpIngPnl = Named<QFrame>(QEditInfoPnl, "HelpIngPnl");
  HelpZutatMengeCoBo = Named<QComboBox>(HelpIngPnl, "HelpZutatMengeCoBo");
  HelpZutatMengeCoBo->setEditable(true);
  // Typed text is never added to the lists; only the edit text counts when the line is rebuilt.
  HelpZutatMengeCoBo->setInsertPolicy(QComboBox::NoInsert);
  HelpZutatMengeCoBo->addItems(
      {"1/4", "1/2", "3/4", "1", "2", "3", "4", "5", "10", "12", "20", "24", "25", "50", "100"});
  HelpZutatEinheitCoBo = Named<QComboBox>(HelpIngPnl, "HelpZutatEinheitCoBo");
  HelpZutatEinheitCoBo->setEditable(true);
  HelpZutatEinheitCoBo->setInsertPolicy(QComboBox::NoInsert);
  HelpZutatCoBo = Named<QComboBox>(HelpIngPnl, "HelpZutatCoBo");
  HelpZutatCoBo->setEditable(true);
  HelpZutatCoBo->setInsertPolicy(QComboBox::NoInsert);
  NotKListChk = Named<QCheckBox>(HelpIngPnl, "NotKListChk");
  NotKListChk->setText(QString::fromUtf8("Soll nicht auf die &Einkaufliste"));
  EntsprichtTxt = Named<QLabel>(HelpIngPnl, "EntsprichtTxt");
  EntsprichtTxt->setText(QString::fromUtf8("entspricht"));
  GrammEdt = Named<QLineEdit>(HelpIngPnl, "GrammEdt");
  GrammEdt->setMaximumWidth(70);
  GrammTxt = Named<QLabel>(HelpIngPnl, "GrammTxt");
  GrammTxt->setText(QString::fromUtf8("Gramm"));
  UnbedeutendChk = Named<QCheckBox>(HelpIngPnl, "UnbedeutendChk");
  UnbedeutendChk->setText(QString::fromUtf8("Unbedeutend"));
  BLSBtn = Named<QPushButton>(HelpIngPnl, "BLSBtn");
  BLSBtn->setText(QString::fromUtf8("&BLS:"));
  BLSStoffTxt = Named<QLabel>(HelpIngPnl, "BLSStoffTxt");
  BLSStoffTxt->setWordWrap(true);
  DelBLSBtn = Named<QPushButton>(HelpIngPnl, "DelBLSBtn");
  DelBLSBtn->setText(QString::fromUtf8("&X"));
  DelBLSBtn->setMaximumWidth(30);
  auto* form = new QGridLayout(HelpIngPnl);
  form->setContentsMargins(0, 0, 0, 0);
  form->addWidget(HelpZutatMengeCoBo, 0, 0);
  form->addWidget(HelpZutatEinheitCoBo, 0, 1, 1, 3);
  form->addWidget(HelpZutatCoBo, 1, 0, 1, 4);
  auto* grams = new QHBoxLayout;
  grams->addWidget(EntsprichtTxt);
  grams->addWidget(GrammEdt);
  grams->addWidget(GrammTxt);
  grams->addStretch(1);
  form->addLayout(grams, 2, 0, 1, 4);
  form->addWidget(UnbedeutendChk, 3, 0, 1, 4);
  form->addWidget(NotKListChk, 4, 0, 1, 4);
  form->addWidget(BLSBtn, 5, 0);
  form->addWidget(BLSStoffTxt, 5, 1, 1, 2);
  form->addWidget(DelBLSBtn, 5, 3);
  form->setColumnStretch(1, 1);
  form->setColumnMinimumWidth(0, 70);

  HelpErrorTxt = Named<QLabel>(QEditInfoPnl, "HelpErrorTxt");
  HelpErrorTxt->setWordWrap(true);
  QPalette red = HelpErrorTxt->palette();
  red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
  HelpErrorTxt->setPalette(red);
  // Room for the standard page's rating pictures, which it places on this panel while lent.
  RatingSpace = Named<QWidget>(QEditInfoPnl, "RatingSpace");
  // Starting height only; ShowRatingLine resizes it to fit the picture it shows.
  RatingSpace->setFixedHeight(80);
  HelpInfoTxt = Named<QLabel>(QEditInfoPnl, "HelpInfoTxt");
  HelpInfoTxt->setWordWrap(true);
  HelpInfoTxt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* info = new QVBoxLayout(QEditInfoPnl);
  info->setSpacing(10);
  info->addWidget(LineTypeTxt);
  info->addWidget(HelpLiBo);
  info->addWidget(HelpIngPnl);
  info->addWidget(HelpErrorTxt);
  info->addWidget(RatingSpace);
  info->addWidget(HelpInfoTxt);
  info->addStretch(1);

  // Empty host that QEditShowPage fills with the editor's picture panel.
  QEditPicPnl = Named<QWidget>(box, "QEditPicPnl");
  QEditPicPnl->setFixedWidth(300);
  QEditPicPnl->setMinimumHeight(170);

  auto* left = new QVBoxLayout;
  left->addWidget(TextRtf, 1);
  left->addWidget(CmdPnl);
  auto* right = new QVBoxLayout;
  right->addWidget(QEditInfoPnl, 1);
  right->addWidget(QEditPicPnl);
  auto* layout = new QHBoxLayout(box);
  layout->addLayout(left, 1);
  layout->addLayout(right);

  PopupMnu = new QMenu(this);
  PopupMnu->setObjectName(QStringLiteral("PopupMnu"));
  // Each action gets an object name besides its caption.
  auto item = [this](const char* name, const char* caption) {
    QAction* a = PopupMnu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  UndoMnu = item("UndoMnu", "Rückgängig");
  PopupMnu->addSeparator();
  CutMnu = item("CutMnu", "Ausschneiden");
  CopyMnu = item("CopyMnu", "Kopieren");
  PasteMnu = item("PasteMnu", "Einfügen");
  PopupMnu->addSeparator();
  SelectMnu = item("SelectMnu", "Alles selektieren");
  connect(UndoMnu, &QAction::triggered, TextRtf, &QTextEdit::undo);
  connect(CutMnu, &QAction::triggered, TextRtf, &QTextEdit::cut);
  connect(CopyMnu, &QAction::triggered, TextRtf, &QTextEdit::copy);
  // Paste goes through QEditPastePlain, so pasted text arrives as plain text from the clipboard
  // service, like a Shift+Insert or Ctrl+V caught in eventFilter.
  connect(PasteMnu, &QAction::triggered, this, [this] { QEditPastePlain(true); });
  connect(SelectMnu, &QAction::triggered, TextRtf, &QTextEdit::selectAll);
  connect(TextRtf, &QTextEdit::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMnu->popup(TextRtf->viewport()->mapToGlobal(p)); });

  // Every caret move refreshes the panel unless busy is set.
  connect(TextRtf, &QTextEdit::cursorPositionChanged, this, [this] { TextRtfSelectionChange(); });
  // Watched for focus changes and key presses; see eventFilter.
  TextRtf->installEventFilter(this);
  GrammEdt->installEventFilter(this);
  HelpZutatEinheitCoBo->installEventFilter(this);
  // A change in the amount or in the ingredient text rebuilds the whole ingredient line through
  // the same handler.
  connect(HelpZutatMengeCoBo, &QComboBox::currentTextChanged, this,
          [this] { HelpZutatMengeCoBoChange(); });
  connect(HelpZutatCoBo, &QComboBox::currentTextChanged, this,
          [this] { HelpZutatMengeCoBoChange(); });
  connect(HelpZutatEinheitCoBo, &QComboBox::currentTextChanged, this,
          [this] { HelpZutatEinheitCoBoChange(); });
  connect(GrammEdt, &QLineEdit::textChanged, this, [this] { GrammEdtChange(); });
  connect(NotKListChk, &QCheckBox::clicked, this, [this] { NotKListChkClick(); });
  connect(UnbedeutendChk, &QCheckBox::clicked, this, [this] { UnbedeutendChkClick(); });
  connect(BLSBtn, &QPushButton::clicked, this, [this] { BLSBtnClick(); });
  connect(DelBLSBtn, &QPushButton::clicked, this, [this] { DelBLSBtnClick(); });
  ActOnCurrentRow(HelpLiBo, [this] { HelpLiBoClick(); });
  // Translation, unit list and an empty panel come last, once all widgets are in place.
  FormCreate();
}

// The global is cleared only if it still points here, so a newer page's handle survives this one's
// teardown.
TQEditDlg::~TQEditDlg() {
  if (QEditDlg == this) QEditDlg = nullptr;
  Registered<UnitComboView, kQuickEntryUnitCombo>::Leave(this);
  // Rating pictures lent by the standard page go back before this page's children go.
  if (NEditDlg && NEditDlg->QualityPnl && NEditDlg->QualityPnl->parentWidget() == RatingSpace)
    NEditDlg->PlaceRatingPanels(false);
}

// Translates captions and menu first, then fills the unit list, and shows the empty-line kind; the
// label that ShowKind sets is cleared again, so the panel starts without a caption.
void TQEditDlg::FormCreate() {
  if (LangDlg) {
    LangDlg->TranslateForm(this);
    LangDlg->TranslateMenu("QEditDlg", PopupMnu);
  }
  RefillUnitCombo();
  HelpZutatMengeCoBo->setEditText(QString());
  ShowKind(kQuickEmpty);
  LineTypeTxt->clear();
}

// The signal blocker keeps clear and addItem from firing HelpZutatEinheitCoBoChange, which would
// rebuild the ingredient line; the typed text is put back because clear() wipes it.
void TQEditDlg::RefillUnitCombo() {
  const QSignalBlocker block(HelpZutatEinheitCoBo);
  const QString typed = HelpZutatEinheitCoBo->currentText();
  HelpZutatEinheitCoBo->clear();
  if (ctx().units) {
    std::vector<std::string> names;
    ctx().units->FillUnitCombo(names, false);
    for (const std::string& n : names) HelpZutatEinheitCoBo->addItem(toQ(n));
  }
  HelpZutatEinheitCoBo->setEditText(typed);
}

// Gaining or losing focus on the text or grams edit updates the main window's clipboard menu, and
// leaving the unit combo refreshes the ingredient list. Paste keys are handled here and consumed
// (true is returned), so QTextEdit's own paste never runs. The refresh after Delete is queued with
// a zero timer because the filter sees the key before the editor removes the text.
bool TQEditDlg::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == TextRtf || watched == GrammEdt) &&
      (type == QEvent::FocusIn || type == QEvent::FocusOut))
    EnableClipboard();
  if (watched == HelpZutatEinheitCoBo && type == QEvent::FocusOut) HelpZutatEinheitCoBoExit();
  if (watched == TextRtf && type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shiftInsert = key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier;
    if (shiftInsert || key->matches(QKeySequence::Paste)) {
      QEditPastePlain(true);
      return true;
    }
    if (key->key() == Qt::Key_Delete) QTimer::singleShot(0, this, [this] { QEditRefreshInfo(); });
  }
  return QWidget::eventFilter(watched, event);
}

void TQEditDlg::EnableClipboard() {
  if (auto* main = MainWindow()) main->UpdateClipboardMenu();
}

// Editor operations ----------------------------------------------------------------------------

void TQEditDlg::QEditLoadRez(REZBLOCK* recipe) {
  // Stored even when null, so that a null load turns QEditStoreRez into a no-op.
  editRecipe = recipe;
  if (!recipe) return;
  // busy stops the cursor moves made by setPlainText from refreshing the panel midway; clearing
  // the undo stack keeps Undo from bringing back the previous recipe's text.
  busy = 1;
  TextRtf->setPlainText(toQ(quick.RezToQuickText(*recipe)));
  TextRtf->moveCursor(QTextCursor::Start);
  TextRtf->document()->clearUndoRedoStacks();
  busy = 0;
  // The category list is refilled for the new recipe the next time a "G>" line holds the caret.
  categoryListFilled = 0;
  LendRatingPanels();
  QEditRefreshInfo();
}

// Refreshes caret and lines first, then splits the current text again and writes it into the
// loaded recipe; it returns true on every path, including when no recipe is loaded.
bool TQEditDlg::QEditStoreRez() {
  if (!editRecipe) return true;
  QEditRefreshInfo();
  quick.SplitQuickTextLines(fromQ(FieldText(TextRtf)));
  quick.QuickTextToRez(*editRecipe);
  return true;
}

// Docks this page in the editor and moves the editor's picture panel into QEditPicPnl.
void TQEditDlg::QEditShowPage() {
  DockEditPage(this);
  FillHost(EditorPart("ImagePnl"), QEditPicPnl);
}

// The standard page's rating pictures, lent to this page's panel by the editor before it loads
// the page, stay hidden until a "B>" or "D>" line holds the caret.
void TQEditDlg::LendRatingPanels() {
  // The recursive findChild also finds the pictures placed inside RatingSpace.
  for (const char* name : {"QualityPnl", "DifficultyPnl"})
    if (QWidget* w = QEditInfoPnl->findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
}

// Replaces whatever the caret's line holds, so rating '4' makes it "B> 4"; nothing changes if the
// caret's line is outside quick.lines.
void TQEditDlg::QEditSetQuality(char rating) {
  QEditSetCommandLine(std::string("B> ") + rating);
}

void TQEditDlg::QEditSetDifficulty(char rating) {
  QEditSetCommandLine(std::string("D> ") + rating);
}

// The information panel ------------------------------------------------------------------------

void TQEditDlg::CaretToLine() {
  if (TextRtf->document()->isEmpty()) return;
  const QTextCursor c = TextRtf->textCursor();
  // The block number is the line index into quick.lines, since each text line is one block.
  currentLine = c.blockNumber();
  currentColumn = c.positionInBlock();
}

// An out-of-range caret line reads as an empty string, which every caller copes with.
std::string TQEditDlg::CurrentLineText() const {
  if (currentLine < 0 || currentLine >= static_cast<int>(quick.lines.size())) return std::string();
  return quick.lines[currentLine];
}

void TQEditDlg::TextRtfSelectionChange() {
  if (!busy) QEditRefreshInfo();
}

// The caret position is read before the text is re-split, so both describe the same state; if the
// caret's line lies outside the lines, the panel keeps its old content. Any kind other than
// categories resets categoryListFilled, so returning to a "G>" line reloads the list.
void TQEditDlg::QEditRefreshInfo() {
  CaretToLine();
  quick.SplitQuickTextLines(fromQ(FieldText(TextRtf)));
  if (currentLine < 0 || currentLine >= static_cast<int>(quick.lines.size())) return;
  const int kind = quick.LineKind(currentLine);
  if (kind != kQuickCategories) categoryListFilled = 0;
  ShowKind(kind);
}

void TQEditDlg::ShowWarning(const std::string& text) {
  HelpErrorTxt->setText(toQ(text));
  HelpErrorTxt->show();
}

// Kinds outside 0..kQuickDifficulty are ignored. All optional parts are hidden first, and the
// switch shows only what the kind needs, so nothing from the previous line's kind lingers.
void TQEditDlg::ShowKind(int kind) {
  if (kind < 0 || kind > kQuickDifficulty) return;
  LineTypeTxt->setText(toQ(GetLangText(kKindLabel[kind])));
  HelpInfoTxt->setText(kKindHint[kind] ? toQ(GetLangText(kKindHint[kind])) : QString());
  HelpInfoTxt->setVisible(kind != kQuickEmpty);
  HelpLiBo->hide();
  HelpErrorTxt->hide();
  HelpIngPnl->hide();
  RatingSpace->hide();
  for (const char* name : {"QualityPnl", "DifficultyPnl"})
    if (QWidget* w = QEditInfoPnl->findChild<QWidget*>(QString::fromLatin1(name))) w->hide();

  const std::string line = CurrentLineText();
  switch (kind) {
    case kQuickTitle:
      if (static_cast<int>(line.size()) >= kLongTitle) ShowWarning(GetLangText(506));
      break;
    case kQuickIngredient:
      FillIngredientForm();
      break;
    case kQuickHeading:
    case kQuickDescription:
      // The first character is the marker, so "-  Sauce " is measured as "Sauce" (5 characters);
      // an empty line is measured from position 0.
      if (static_cast<int>(Trim(std::string_view(line).substr(line.empty() ? 0 : 1)).size()) >=
          kLongHeading) {
        ShowWarning(GetLangText(526));
        HelpInfoTxt->hide();
      }
      if (kind == kQuickDescription) FillDescriptionList();
      break;
    case kQuickCategories:
      FillCategoryList();
      break;
    case kQuickQuality:
    case kQuickDifficulty:
      ShowRatingLine(kind);
      break;
    default:
      break;
  }
}

// The ingredient names offered depend on the unit code; the blocker keeps refilling from
// rebuilding the line, and the typed text is restored after clear().
void TQEditDlg::RefillIngredientCombo(const std::string& unitCode) {
  const QSignalBlocker block(HelpZutatCoBo);
  const QString typed = HelpZutatCoBo->currentText();
  HelpZutatCoBo->clear();
  if (ctx().ingredients) {
    std::vector<std::string> names;
    ctx().ingredients->FillZutatCombo(unitCode, names);
    for (const std::string& n : names) HelpZutatCoBo->addItem(toQ(n));
  }
  HelpZutatCoBo->setEditText(typed);
}

// filling and the blockers keep the line from being rewritten while the form is set from it;
// setChecked does not emit clicked, so the checkboxes need no blocker. The unit is looked up with
// the plural flag set when the amount reads as anything but 1. The ingredient list is refilled
// only if that unit name resolves to a code. A reference below 1 means the line has no tag, and
// the hidden fields are reset.
void TQEditDlg::FillIngredientForm() {
  filling = 1;
  const QSignalBlocker b1(HelpZutatMengeCoBo), b2(HelpZutatEinheitCoBo), b3(HelpZutatCoBo),
      b4(GrammEdt);
  HelpIngPnl->show();
  BLSStoffTxt->setText(QStringLiteral("???"));
  QuickIngredient parts;
  ParseQuickIngredientLine(Trim(CurrentLineText()), parts);
  currentReference = parts.reference;
  if (static_cast<int>(Trim(parts.text).size()) >= kLongIngredient) {
    ShowWarning(GetLangText(512));
    HelpInfoTxt->hide();
  }
  HelpZutatMengeCoBo->setEditText(toQ(parts.amount));
  std::string unitName;
  if (ctx().units)
    ctx().units->GetUnitName(Trim(parts.unit), ReadLong(parts.amount) != 1, unitName);
  HelpZutatEinheitCoBo->setEditText(toQ(unitName));
  HelpZutatCoBo->clear();
  std::string code;
  if (ctx().units && ctx().units->ResolveUnitCode(unitName, code)) RefillIngredientCombo(code);
  HelpZutatCoBo->setEditText(toQ(parts.text));

  const ZUTAT_ADDS* ref = currentReference >= 1 ? quick.FindReference(currentReference) : nullptr;
  if (ref) {
    NotKListChk->setChecked(ref->notOnShoppingList != 0);
    // Grams of -1 mark an unimportant ingredient; grams below 1 leave the grams field empty.
    UnbedeutendChk->setChecked(ref->grams == -1);
    GrammEdt->setText(ref->grams < 1 ? QString() : QString::number(ref->grams));
    blsCode = ref->blsCode;
    std::string name;
    if (!blsCode.empty() && ctx().foods && ctx().foods->FindBLSNameByKey(blsCode, &name))
      BLSStoffTxt->setText(toQ(name));
  } else {
    NotKListChk->setChecked(false);
    UnbedeutendChk->setChecked(false);
    GrammEdt->clear();
    blsCode.clear();
  }
  filling = 0;
}

// Walks up from the caret over "-" lines to the line that leads them, then lists that line whole
// and each following "-" line without its marker. With lines "Titel", "*Teig", "-Mehl", "-Ei",
// "Text" and the caret on "-Ei", i ends at 1 and the list shows "*Teig", "Mehl", "Ei".
void TQEditDlg::FillDescriptionList() {
  HelpLiBo->setSortingEnabled(false);
  HelpLiBo->clear();
  HelpLiBo->show();
  const auto& lines = quick.lines;
  const int last = static_cast<int>(lines.size()) - 1;
  int i = currentLine;
  while (i >= 0 && !lines[i].empty() && lines[i][0] == '-') --i;
  // The leading line is listed only when it is not the first or last line; the loop below also
  // stops before the last line.
  if (i >= 1 && i < last) HelpLiBo->addItem(toQ(lines[i]));
  for (int j = i + 1; j < last && !lines[j].empty() && lines[j][0] == '-'; ++j)
    HelpLiBo->addItem(toQ(lines[j].substr(1)));
}

// The list is loaded once per stay on category lines, so a click that rewrites the "G>" line does
// not reload it; the scroll position is restored at the end because refilling and reselecting can
// move it.
void TQEditDlg::FillCategoryList() {
  const int scroll = HelpLiBo->verticalScrollBar()->value();
  HelpLiBo->setSortingEnabled(true);
  HelpLiBo->show();
  if (!categoryListFilled) {
    HelpLiBo->clear();
    if (ctx().categories) {
      std::vector<ListItem> items;
      ctx().categories->FillMainGattList(items);
      for (const ListItem& it : items) {
        auto* item = new QListWidgetItem(toQ(it.text));
        item->setData(Qt::UserRole, it.data);
        HelpLiBo->addItem(item);
      }
    }
    categoryListFilled = 1;
  }
  const std::string line = Trim(CurrentLineText());
  // Everything after the two-character "G>" prefix is the list of names.
  const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
  std::vector<uint16_t> ids;
  std::vector<std::string> unknown;
  CategoryIdsFromNames(rest, ids, &unknown);
  // Selection is reset and rebuilt from the line only when the line names something; an empty "G>"
  // line keeps the current selection.
  if (!Trim(rest).empty()) {
    HelpLiBo->clearSelection();
    for (int r = 0; r < HelpLiBo->count(); ++r) {
      const int id = HelpLiBo->item(r)->data(Qt::UserRole).toInt();
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) HelpLiBo->item(r)->setSelected(true);
    }
  }
  if (!unknown.empty()) {
    std::string warning = GetLangText(527);
    // Each unknown name is added on its own line after the warning text.
    for (const std::string& w : unknown) warning += w + "\n";
    ShowWarning(warning);
  }
  HelpLiBo->verticalScrollBar()->setValue(scroll);
}

// Works only while the list holds categories. It joins up to ten selected names in row order, such
// as "G> Suppe, Vorspeise". Writing the line moves the caret, which refreshes the panel, and
// because categoryListFilled is still set the list is only reselected, not reloaded.
void TQEditDlg::HelpLiBoClick() {
  if (!categoryListFilled) return;
  const int scroll = HelpLiBo->verticalScrollBar()->value();
  // Names joined as the writer joins them, so that names holding blanks read back whole.
  std::string line = "G> ";
  int taken = 0;
  for (int r = 0; r < HelpLiBo->count() && taken < 10; ++r) {
    if (!HelpLiBo->item(r)->isSelected()) continue;
    line += (taken ? ", " : "") + fromQ(HelpLiBo->item(r)->text());
    ++taken;
  }
  QEditSetCommandLine(line);
  HelpLiBo->verticalScrollBar()->setValue(scroll);
}

// Shows the room and the single picture for the line's kind, reads the number after "B>" or "D>",
// clamps it to 0..5 and turns it into a digit ("B> 7" gives '5'). The digit goes straight into the
// loaded recipe and is passed on to the standard page's stars.
void TQEditDlg::ShowRatingLine(int kind) {
  RatingSpace->show();
  const char* panel = kind == kQuickQuality ? "QualityPnl" : "DifficultyPnl";
  if (QWidget* w = QEditInfoPnl->findChild<QWidget*>(QString::fromLatin1(panel))) {
    // The one picture shown stands at the top of its room, which fits it.
    if (w->parentWidget() == RatingSpace) {
      w->move(w->x(), 4);
      RatingSpace->setFixedHeight(w->height() + 8);
    }
    w->show();
    w->raise();
  }
  const std::string line = Trim(CurrentLineText());
  const long n = ReadLong(Trim(line.size() > 2 ? line.substr(2) : std::string()));
  const char rating = static_cast<char>('0' + std::clamp<long>(n, 0, 5));
  if (editRecipe) (kind == kQuickQuality ? editRecipe->quality : editRecipe->difficulty) = rating;
  if (!NEditDlg) return;
  if (kind == kQuickQuality)
    NEditDlg->ShowQualityStars(rating);
  else
    NEditDlg->ShowDifficultyStars(rating);
}

// Changing lines -------------------------------------------------------------------------------

void TQEditDlg::QEditSetCommandLine(const std::string& line) {
  if (currentLine < 0 || currentLine >= static_cast<int>(quick.lines.size())) return;
  quick.lines[currentLine] = line;
  QTextCursor caret = TextRtf->textCursor();
  const int offset = caret.position();
  QTextCursor c(TextRtf->document()->findBlockByNumber(currentLine));
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(toQ(line));
  caret.setPosition(std::min(offset, TextRtf->document()->characterCount() - 1));
  TextRtf->setTextCursor(caret);
}

// A one-character command swaps an existing "*" or "-" marker ("-Mehl" becomes "*Mehl") or is put
// in front ("Mehl" becomes "*Mehl"). A two-character command changes only the letter of an
// existing "X>" prefix ("Z> 30" becomes "K> 30") and otherwise prepends itself with a blank, so an
// empty line becomes "K> ".
void TQEditDlg::QEditInsertCommand(const std::string& command) {
  CaretToLine();
  quick.SplitQuickTextLines(fromQ(FieldText(TextRtf)));
  std::string line = CurrentLineText();
  if (command.size() == 1) {
    if (!line.empty() && (line[0] == '*' || line[0] == '-'))
      line[0] = command[0];
    else
      line = command + line;
  } else if (line.size() >= 2 && line[1] == '>') {
    line[0] = command[0];
  } else {
    line = line.empty() ? command + " " : command + " " + line;
  }
  QEditSetCommandLine(line);
  TextRtf->setFocus();
}

// Builds "amount unit ingredient" from the form. For example, "2", "EL", "Mehl" and grams "30"
// give "2 EL Mehl" plus the tag lead and "[n]". Any hidden detail (BLS key, grams or either
// checkbox) keeps or creates a reference record and a tag. Without one, the records with this
// reference are removed and no tag is written. busy stops the resulting caret move from refilling
// the form while the user types.
void TQEditDlg::QEditRebuildIngredientLine() {
  std::string line = Trim(Text(HelpZutatMengeCoBo));
  if (!line.empty()) line += " ";
  const std::string unitText = Text(HelpZutatEinheitCoBo);
  std::string code;
  // A unit that does not resolve is used as its own code, so an empty unit leaves out the unit
  // word.
  if (!ctx().units || !ctx().units->ResolveUnitCode(unitText, code)) code = unitText;
  // A unit name holding a blank would read back by its first word only: the code stands in.
  if (!code.empty()) line += (unitText.find(' ') == std::string::npos ? unitText : code) + " ";
  line += Text(HelpZutatCoBo);

  const std::string gramsText = Trim(fromQ(GrammEdt->text()));
  const bool hidden = !blsCode.empty() || !gramsText.empty() || NotKListChk->isChecked() ||
                      UnbedeutendChk->isChecked();
  if (hidden) {
    int32_t grams = static_cast<int32_t>(ReadLong(gramsText));
    // Unimportant with no grams is stored as -1, which FillIngredientForm reads back as the
    // checked box.
    if (grams <= 0 && UnbedeutendChk->isChecked()) grams = -1;
    ZUTAT_ADDS* ref = quick.FindReference(currentReference);
    // A stale reference number is dropped, and the record below gets the next free one.
    if (!ref) currentReference = 0;
    const uint8_t flag = NotKListChk->isChecked() ? 1 : 0;
    if (ref) {
      ref->blsCode = blsCode;
      ref->grams = grams;
      ref->notOnShoppingList = flag;
    } else {
      currentReference = quick.NextReference();
      quick.references.push_back({currentReference, blsCode, grams, flag});
    }
    line += kTagLead + std::to_string(currentReference) + "]";
  } else {
    std::erase_if(quick.references,
                  [this](const ZUTAT_ADDS& a) { return a.reference == currentReference; });
  }
  busy = 1;
  QEditSetCommandLine(line);
  busy = 0;
}

void TQEditDlg::HelpZutatMengeCoBoChange() {
  if (!filling) QEditRebuildIngredientLine();
}

// The line is rebuilt even when the unit does not resolve; the raw text is then written in and a
// warning shown.
void TQEditDlg::HelpZutatEinheitCoBoChange() {
  std::string code;
  if (ctx().units && ctx().units->ResolveUnitCode(Text(HelpZutatEinheitCoBo), code)) {
    RefillIngredientCombo(code);
    HelpErrorTxt->hide();
  } else {
    ShowWarning(GetLangText(525));
  }
  if (!filling) QEditRebuildIngredientLine();
}

// Leaving the combo refreshes the ingredient list for a unit typed without picking from the list.
void TQEditDlg::HelpZutatEinheitCoBoExit() {
  std::string code;
  if (ctx().units && ctx().units->ResolveUnitCode(Text(HelpZutatEinheitCoBo), code))
    RefillIngredientCombo(code);
}

void TQEditDlg::GrammEdtChange() {
  if (!filling) QEditRebuildIngredientLine();
}

void TQEditDlg::NotKListChkClick() {
  if (filling) return;
  QEditRebuildIngredientLine();
  TextRtf->setFocus();
}

// Checking the box empties the grams field with its signal blocked, so GrammEdtChange does not
// rebuild the line before the box's state is final; the field is emptied even while filling.
void TQEditDlg::UnbedeutendChkClick() {
  if (UnbedeutendChk->isChecked()) {
    const QSignalBlocker block(GrammEdt);
    GrammEdt->clear();
  }
  if (filling) return;
  QEditRebuildIngredientLine();
  TextRtf->setFocus();
}

// Without a key yet, the ingredient catalogue is asked for one first. If a key is already set or
// none is found, a chooser opens: chooseFood when set, otherwise BLSChooseDlg. The line is rebuilt
// even if the chooser is cancelled.
void TQEditDlg::BLSBtnClick() {
  const std::string ingredient = Trim(Text(HelpZutatCoBo));
  std::string key, name;
  uint8_t notOnList = 0;
  if (blsCode.empty() && ctx().ingredients &&
      ctx().ingredients->GetZutatBLSKey(ingredient, key, notOnList)) {
    blsCode = key;
    if (!blsCode.empty() && ctx().foods && ctx().foods->FindBLSNameByKey(blsCode, &name))
      BLSStoffTxt->setText(toQ(name));
  } else if (chooseFood ? chooseFood(ingredient, key, name)
                        : BLSChooseDlg && BLSChooseDlg->ChooseFoodFor(ingredient, key, name)) {
    blsCode = key;
    BLSStoffTxt->setText(toQ(name));
  }
  QEditRebuildIngredientLine();
  TextRtf->setFocus();
}

// Dropping the key may drop the line's tag as well, if no other hidden detail remains.
void TQEditDlg::DelBLSBtnClick() {
  blsCode.clear();
  BLSStoffTxt->clear();
  QEditRebuildIngredientLine();
  TextRtf->setFocus();
}

// Pasting --------------------------------------------------------------------------------------

void TQEditDlg::QEditPastePlain(bool paste) {
  busy = 1;
  Clipboard* clip = ctx().clipboard;
  if (clip && ctx().options && ctx().options->Flag(78)) {
    CopyTxt->clear();
    CopyTxt->setPlainText(toQ(clip->Text()));
    clip->SetText(fromQ(CopyTxt->toPlainText()));
  }
  if (paste && clip) TextRtf->insertPlainText(toQ(clip->Text()));
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  TextRtf->setFont(font);
  TextRtf->setTextColor(Qt::black);
  TextRtf->setFocus();
  busy = 0;
}

}  // namespace tav
