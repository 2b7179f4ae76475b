/*
 * Shows the cooking lexicon in a window with a tab bar, a list of terms and the read-only text of
 * the chosen entry. Tab 0 lists the terms found in the current recipe, each pointing into the
 * loaded index. Every other tab lists the index entries of the chapter that the chapters dialog
 * reports for the current tab. Choosing a row reads that entry from the lexicon files and shows
 * its text. New, edit and delete go through the entry editor or the files, and afterwards the
 * index, the recipe terms and the list are rebuilt in that order. While it exists, the window is
 * entered in the LexiconAccess and LexiconCounts registries and in a global pointer.
 */
#include "kitchen/ui/lexicon_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "kitchen/ui/lexicon_chapters_dialog.h"
#include "kitchen/ui/lexicon_entry_dialog.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/file_functions.h"
#include "services/text_tools.h"
#include "services/tools_module.h"
#include "services/ui/context_list_box.h"
#include "services/ui/form_controls.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"
#include "services/ui/tab_keys.h"
#include "services/ui/tips_access.h"

namespace tav {

// Set by the constructor and cleared by the destructor only while it still points at that window,
// so other code can test it for null.
TLexShowDlg* LexShowDlg = nullptr;

TLexShowDlg::TLexShowDlg(QWidget* parent) : QDialog(parent) {
  LexShowDlg = this;
  // Entered here and left in the destructor, so the registries never hold a destroyed window.
  Registered<LexiconAccess>::Enter(this);
  Registered<LexiconCounts>::Enter(this);
  setObjectName(QStringLiteral("LexShowDlg"));
  setWindowTitle(toQ("Lexikon des Kochens"));
  setSizeGripEnabled(true);

  LexBookTab = Named<QTabBar>(this, "LexBookTab");
  LexBookTab->setExpanding(false);
  LexBookTab->setUsesScrollButtons(true);
  // Created without a parent because the splitter below takes over both the list and the text
  // view.
  LexChooseLiBo = Named<TContextListBox>(nullptr, "LexChooseLiBo");
  LexTxt = Named<QPlainTextEdit>(nullptr, "LexTxt");
  LexTxt->setReadOnly(true);
  LexSplit = Named<QSplitter>(this, "LexSplit");
  LexSplit->addWidget(LexChooseLiBo);
  LexSplit->addWidget(LexTxt);
  // The list gets two parts of the width and the text three; neither side can be collapsed to
  // nothing.
  LexSplit->setStretchFactor(0, 2);
  LexSplit->setStretchFactor(1, 3);
  LexSplit->setChildrenCollapsible(false);
  HilfeBtn = Named<QToolButton>(this, "HilfeBtn");
  HilfeBtn->setText(QStringLiteral("?"));
  NewBtn = Captioned<QPushButton>(this, "NewBtn", "&Neu");
  EditBtn = Captioned<QPushButton>(this, "EditBtn", "\xC4&ndern");
  DelBtn = Captioned<QPushButton>(this, "DelBtn", "&L\xF6schen");
  LexBookBtn = Captioned<QPushButton>(this, "LexBookBtn", "&Kapitel ...");
  WikipediaBtn = Captioned<QPushButton>(this, "WikipediaBtn", "in &Wikipedia");
  IDCancel = ClosesWindow(Captioned<QPushButton>(this, "IDCancel",
                                                 "&Schlie\xDF"
                                                 "en"));

  // The window has no default button: Enter in its list or tabs presses none.
  for (QPushButton* b : {NewBtn, EditBtn, DelBtn, LexBookBtn, WikipediaBtn, IDCancel})
    b->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HilfeBtn);
  for (QPushButton* b : {NewBtn, EditBtn, DelBtn, LexBookBtn}) buttons->addWidget(b);
  buttons->addSpacing(12);
  buttons->addWidget(WikipediaBtn);
  buttons->addStretch(1);
  buttons->addWidget(IDCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->addWidget(LexBookTab);
  layout->addWidget(LexSplit, 1);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  resize(860, 500);

  SwitchTabsByKeys(LexBookTab, this);
  connect(LexBookTab, &QTabBar::currentChanged, this, [this] { LexBookTabChange(); });
  // A click and the arrow keys both make a line current, which shows its text (the list is
  // filled anew whenever the text is emptied, so there is no current line without its text).
  connect(LexChooseLiBo, &QListWidget::currentRowChanged, this, [this] { LexChooseLiBo2Click(); });
  connect(LexChooseLiBo, &QListWidget::itemDoubleClicked, this, [this] { EditBtnClick(); });
  // Watched for double clicks, which open the editor on the selected entry (see eventFilter).
  LexTxt->viewport()->installEventFilter(this);
  connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
  connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(LexBookBtn, &QPushButton::clicked, this, [this] { LexBookBtnClick(); });
  connect(WikipediaBtn, &QPushButton::clicked, this, [this] { WikipediaBtnClick(); });
  connect(HilfeBtn, &QToolButton::clicked, this, [this] { HilfeBtnClick(); });
  connect(IDCancel, &QPushButton::clicked, this, [this] { IDCancelClick(); });
  // Runs after all the controls exist, because loading the chapters and the index fills them.
  FormCreate();
}

TLexShowDlg::~TLexShowDlg() {
  Registered<LexiconAccess>::Leave(this);
  Registered<LexiconCounts>::Leave(this);
  if (LexShowDlg == this) LexShowDlg = nullptr;
}

void TLexShowDlg::FormCreate() {
  // Chapters are loaded before the index so the chapter tabs exist when the list is filled.
  if (LexBookDlg) LexBookDlg->LoadLexiconChapters();
  LoadLexiconIndex();
  if (LangDlg) LangDlg->TranslateForm(this);
}

// --- what the recipe windows ask ------------------------------------------------------------

void TLexShowDlg::ShowLexicon() {
  show();
  raise();
  activateWindow();
}

// A hidden window only takes the recipe; its terms are looked up in showEvent when it is shown.
void TLexShowDlg::SetLexiconRecipe(const REZBLOCK& r) {
  TakeLexiconRecipe(r);
  if (!isVisible()) return;
  SelectLexiconTab(0);
  UpdateRecipeLexiconTerms(false);
}

// TermsFound skips a repeated lookup. With force set, the list is refilled even when another tab
// is shown; without it, the list is refilled only if the recipe tab is current.
void TLexShowDlg::UpdateRecipeLexiconTerms(bool force) {
  if (!force && TermsFound) return;
  FindRecipeLexiconTerms();
  TermsFound = true;
  if (CurrentTab() == 0 || force) FillLexiconList();
}

void TLexShowDlg::SelectLexiconTab(int tab) {
  // Out-of-range indexes and the tab already shown are ignored. The list is still cleared and
  // refilled below in every case.
  if (tab >= 0 && tab < LexBookTab->count() && tab != LexBookTab->currentIndex()) {
    // Blocked so currentChanged does not run LexBookTabChange, which would clear and fill the list
    // a second time.
    const QSignalBlocker quiet(LexBookTab);
    LexBookTab->setCurrentIndex(tab);
  }
  LexTxt->clear();
  FillLexiconList();
}

// Copies only the visible texts of the current tab, not the entry positions kept with each row.
void TLexShowDlg::CopyLexiconTermList(QListWidget* target) {
  if (!target) return;
  target->clear();
  for (int i = 0; i < LexChooseLiBo->count(); ++i) target->addItem(LexChooseLiBo->item(i)->text());
}

// The first row whose text matches exactly becomes current, and its entry is shown. If no row
// matches, nothing changes.
void TLexShowDlg::SelectLexiconTerm(const std::string& term) {
  const QString text = toQ(term);
  for (int i = 0; i < LexChooseLiBo->count(); ++i) {
    if (LexChooseLiBo->item(i)->text() != text) continue;
    LexChooseLiBo->setCurrentRow(i);
    ShowEntryText(LexChooseLiBo->GetItemData(i));
    return;
  }
}

int TLexShowDlg::CountLexiconChapters() const {
  return LexBookDlg ? LexBookDlg->CountLexiconChapters() : 0;
}

void TLexShowDlg::CopyLexiconText(QPlainTextEdit* target) {
  if (target) target->setPlainText(LexTxt->toPlainText());
}

// --- list and entries -----------------------------------------------------------------------

int TLexShowDlg::CurrentTab() const {
  // An empty tab bar reports -1, and this is treated as the recipe tab.
  return LexBookTab->currentIndex() < 0 ? 0 : LexBookTab->currentIndex();
}

void TLexShowDlg::FillLexiconList() {
  // Blocked so clearing and refilling does not fire currentRowChanged and show text for a row
  // along the way.
  const QSignalBlocker quiet(LexChooseLiBo);
  LexChooseLiBo->clear();
  if (CurrentTab() == 0) {
    for (const LEXINDEXAKTREZ& t : terms) {
      LexChooseLiBo->addItem(toQ(t.word));
      // On the recipe tab, each row carries the term's entryIndex. On a chapter tab, it carries
      // the position in index. In both cases, Entry and ShowEntryText take that value.
      LexChooseLiBo->SetItemData(LexChooseLiBo->count() - 1, t.entryIndex);
    }
    return;
  }
  // Without the chapters dialog the chapter is 0, so only entries filed under chapter 0 are
  // listed.
  const int16_t chapter = LexBookDlg ? LexBookDlg->ChapterOfCurrentTab() : 0;
  for (size_t i = 0; i < index.size(); ++i) {
    if (static_cast<uint16_t>(index[i].chapter) != static_cast<uint16_t>(chapter)) continue;
    LexChooseLiBo->addItem(toQ(index[i].title));
    LexChooseLiBo->SetItemData(LexChooseLiBo->count() - 1, static_cast<int>(i));
  }
}

// Gives -1 when there is no current row, or when the current row is not selected (for example,
// after a click that deselects it).
int TLexShowDlg::SelectedEntry() const {
  const int row = SelectedRow(LexChooseLiBo);
  if (row < 0 || !LexChooseLiBo->item(row)->isSelected()) return -1;
  return LexChooseLiBo->GetItemData(row);
}

void TLexShowDlg::ShowEntryText(int position) {
  const LEXINDEX* e = Entry(position);
  // Cleared before the read, so a missing entry or a failed read leaves the text view empty
  // instead of showing the previous entry.
  LexTxt->clear();
  if (!e) return;
  // Whole() fails when the entry could not be read completely. The message then names the entry's
  // title together with the file failure.
  const LexiconEntryRead read = Files().ReadLexiconEntry(*e);
  if (!read.Whole()) {
    MessageBox(WithFileFailure(FormatLangText(GetLangText(1281), {e->title}), read.failure),
               GetLangText(15), MB_OK | MB_ICONERROR);
    return;
  }
  LexTxt->setPlainText(MemoText(read.text));
}

bool TLexShowDlg::FindLexiconEntry(const std::string& word, bool withKeywords, bool select,
                                   int& out) {
  // The base class finds the entry's index position. Without select, the call ends there and the
  // window is left untouched.
  if (!CookingLexicon::FindLexiconEntry(word, withKeywords, out)) return false;
  if (!select) return true;
  const int16_t chapter = index[static_cast<size_t>(out)].chapter;
  const int16_t shown = LexBookDlg ? LexBookDlg->ChapterOfCurrentTab() : 0;
  // The chapter tab is switched only when it differs from the one shown, so the list below is
  // searched in the entry's own chapter.
  if (static_cast<uint16_t>(shown) != static_cast<uint16_t>(chapter) && LexBookDlg)
    LexBookDlg->SelectChapterTab(chapter);
  bool result = true;
  const QString text = toQ(word);
  // The loop does not stop at the first match. Each row with this text is made current and shown
  // in turn, so the last match wins.
  for (int i = 0; i < LexChooseLiBo->count(); ++i) {
    if (LexChooseLiBo->item(i)->text() != text) continue;
    // Blocked because ShowEntryText is called directly below; the signal would otherwise read the
    // entry twice.
    const QSignalBlocker quiet(LexChooseLiBo);
    LexChooseLiBo->setCurrentRow(i);
    const int data = LexChooseLiBo->GetItemData(i);
    // A row that points at no entry makes the result false. If no row matches at all, the result
    // stays true.
    if (data == -1) result = false;
    ShowEntryText(data);
  }
  return result;
}

void TLexShowDlg::EditLexiconChapters() {
  // exec blocks until the chapter editor closes, and only then are the index and the list rebuilt
  // from its changes.
  if (LexBookDlg) LexBookDlg->exec();
  LoadLexiconIndex();
  FillLexiconList();
}

void TLexShowDlg::RefreshLexiconChapters() {
  if (LexBookDlg) LexBookDlg->LoadLexiconChapters();
  LoadLexiconIndex();
  FillLexiconList();
}

// The text is cleared because the entry it showed may no longer be where the rebuilt list points.
void TLexShowDlg::OnLexiconReorganized() {
  FillLexiconList();
  LexTxt->clear();
}

// --- events -----------------------------------------------------------------------------------

void TLexShowDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The text is emptied so that no text is shown without its row (see the constructor's note on
  // currentRowChanged).
  LexTxt->clear();
  // The index first, so that the terms point into the index the list then shows.
  LoadLexiconIndex();
  FindRecipeLexiconTerms();
  TermsFound = true;
  FillLexiconList();
  // Placed after the list is filled, so the window is centred at its final size.
  CenterOnForm(this);
  // The tip stands over this window, once the window is up: shown with it, the window's own
  // activation would put it behind.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) return;
    // Also skipped when no tips window exists.
    if (TipsAccess* tips = TipsWindow()) tips->ShowTip(10, 2, this);
  });
}

void TLexShowDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // A hidden window always stands on the recipe's terms.
  SelectLexiconTab(0);
}

bool TLexShowDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LexTxt->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    EditBtnClick();
    // Consumed, so the text view does not also select a word on the double click.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TLexShowDlg::LexBookTabChange() {
  LexTxt->clear();
  FillLexiconList();
}

// Called for every change of the current row, by mouse or by arrow key. Rows with no position (-1)
// and an empty list show nothing.
void TLexShowDlg::LexChooseLiBo2Click() {
  const int row = LexChooseLiBo->currentRow();
  if (row < 0) return;
  const int data = LexChooseLiBo->GetItemData(row);
  if (data == -1) return;
  ShowEntryText(data);
}

// Called only after the editor closed with OK. It rebuilds everything, then makes the edited entry
// current by its title. GetLexiconEditTitle holds the new title when the title was changed.
void TLexShowDlg::AfterEntryEdit() {
  LoadLexiconIndex();
  FindRecipeLexiconTerms();
  FillLexiconList();
  int found = -1;
  if (LexInpDlg) FindLexiconEntry(LexInpDlg->GetLexiconEditTitle(), false, true, found);
}

void TLexShowDlg::NewBtnClick() {
  // SetLexiconEntry(nullptr) prepares an empty entry. If it fails, the editor is not opened.
  if (!LexInpDlg || !LexInpDlg->SetLexiconEntry(nullptr)) return;
  LexInpDlg->exec();
  // Nothing on disk changed when the editor was cancelled, so the list is kept as it is.
  if (LexInpDlg->LexiconEditCancelled()) return;
  AfterEntryEdit();
}

void TLexShowDlg::EditBtnClick() {
  const LEXINDEX* e = Entry(SelectedEntry());
  // An entry that could not be read is not opened (the editor said why).
  if (!e || !LexInpDlg || !LexInpDlg->SetLexiconEntry(e)) return;
  LexInpDlg->exec();
  if (LexInpDlg->LexiconEditCancelled()) return;
  AfterEntryEdit();
}

void TLexShowDlg::DelBtnClick() {
  const LEXINDEX* e = Entry(SelectedEntry());
  if (!e) return;
  // The default button is No, so pressing Enter keeps the entry.
  if (MessageBox(GetLangText(261), GetLangText(17), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
      IDNO)
    return;
  // Even when marking the entry as deleted fails, the list is rebuilt below from what the files
  // now hold.
  if (FileResult failure; !Files().MarkLexiconEntryDeleted(*e, &failure))
    MessageBox(WithFileFailure(GetLangText(1129), failure), GetLangText(15), MB_OK | MB_ICONERROR);
  LexTxt->clear();
  LoadLexiconIndex();
  FindRecipeLexiconTerms();
  FillLexiconList();
}

void TLexShowDlg::LexBookBtnClick() {
  // The selected title is remembered before the chapter editor rebuilds the list, then found again
  // afterwards. With nothing selected, the title is empty.
  const int row = SelectedRow(LexChooseLiBo);
  const std::string title = row >= 0 && LexChooseLiBo->item(row)->isSelected()
                                ? fromQ(LexChooseLiBo->item(row)->text())
                                : std::string();
  EditLexiconChapters();
  int found = -1;
  FindLexiconEntry(title, false, true, found);
}

void TLexShowDlg::WikipediaBtnClick() {
  const int row = SelectedRow(LexChooseLiBo);
  // The count test comes first, so an empty list never reaches item(row).
  if (LexChooseLiBo->count() == 0 || row < 0 || !LexChooseLiBo->item(row)->isSelected()) return;
  WebSearch(fromQ(LexChooseLiBo->item(row)->text()));
}

void TLexShowDlg::HilfeBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgLexShow);
}

void TLexShowDlg::IDCancelClick() {
  close();
}

}  // namespace tav
