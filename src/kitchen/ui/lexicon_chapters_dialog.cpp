/*
 * Edits the lexicon's chapter list: a list box of chapter names that sorts itself, an edit field
 * that either names a new chapter or renames the selected one, and buttons to take over, add and
 * delete. Chapters holds name and number pairs, and each list item carries its index into
 * Chapters, so the list is rebuilt with ListChapters after every sort or removal. A typed name is
 * stored only when ApplyChapterEdit runs: on the take-over button, on clicking another chapter,
 * and on closing by button, Escape or close box. Every stored change is written to the chapter
 * file at once. The lexicon view's tab bar mirrors the chapters: LoadLexiconChapters rebuilds it,
 * and hiding this dialog asks that view to refresh.
 */
#include "kitchen/ui/lexicon_chapters_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "kitchen/ui/lexicon_dialog.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/context_list_box.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/name_fields.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"

namespace tav {

TLexBookDlg* LexBookDlg = nullptr;

TLexBookDlg::TLexBookDlg(QWidget* parent) : QDialog(parent) {
  LexBookDlg = this;
  setObjectName(QStringLiteral("LexBookDlg"));
  setWindowTitle(toQ("Oberbegriffe des Lexikons"));
  setModal(true);

  LBookLiBo = Named<TContextListBox>(this, "LBookLiBo");
  LBookLiBo->setSortingEnabled(true);
  ActionTxt = Named<QGroupBox>(this, "ActionTxt");
  AktBookEdt = Named<QLineEdit>(ActionTxt, "AktBookEdt");
  RefuseBadNames(AktBookEdt, LexiconLineUse());
  // ApplyChapterEdit also cuts the stored name to 198 bytes.
  AktBookEdt->setMaxLength(198);
  overtakeBtn = Captioned<QPushButton>(ActionTxt, "overtakeBtn",
                                       "&\xDC"
                                       "bernehmen");
  overtakeBtn->setDefault(true);
  NewBtn = Captioned<QPushButton>(this, "NewBtn", "&Neu");
  DelBtn = Captioned<QPushButton>(this, "DelBtn", "&L\xF6schen");
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn",
                                                  "&Schlie\xDF"
                                                  "en"));
  HelpBtn = Named<QToolButton>(this, "HelpBtn");
  HelpBtn->setText(QStringLiteral("?"));

  auto* action = new QVBoxLayout(ActionTxt);
  action->addWidget(AktBookEdt);
  auto* take = new QHBoxLayout;
  take->addStretch(1);
  take->addWidget(overtakeBtn);
  action->addLayout(take);
  auto* side = new QVBoxLayout;
  side->addWidget(ActionTxt);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(NewBtn);
  listButtons->addWidget(DelBtn);
  listButtons->addStretch(1);
  side->addLayout(listButtons);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(LBookLiBo, 1);
  top->addLayout(side, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(DialogButtonRow(HelpBtn, {CancelBtn}));
  resize(480, 300);

  // Moving to a row loads that chapter into the edit field, while typing only marks the name
  // changed and shows the take-over button.
  ActOnCurrentRow(LBookLiBo, [this] { LBookLiBo2Click(); });
  connect(AktBookEdt, &QLineEdit::textEdited, this, [this] { AktBookEdtChange(); });
  connect(overtakeBtn, &QPushButton::clicked, this, [this] { ApplyChapterEdit(); });
  connect(NewBtn, &QPushButton::clicked, this, [this] { StartNewChapter(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  if (LangDlg) LangDlg->TranslateForm(this);
}

TLexBookDlg::~TLexBookDlg() {
  // Cleared only while it still names this dialog, so a newer instance set by its own constructor
  // is kept.
  if (LexBookDlg == this) LexBookDlg = nullptr;
}

LexiconFiles TLexBookDlg::Files() const {
  // The lexicon files are built from option 52's string; with no options store an empty string is
  // passed.
  return LexiconFiles(ctx().options ? ctx().options->Str(52) : std::string());
}

void TLexBookDlg::LoadLexiconChapters() {
  Files().LoadLexiconChapters(Chapters, &ChapterFile);
  if (!LexShowDlg) return;
  QTabBar* tabs = LexShowDlg->LexBookTab;
  // Blocked so the tab removals and additions below send no tab-change signals to the lexicon
  // view.
  const QSignalBlocker quiet(tabs);
  while (tabs->count() > 0) tabs->removeTab(0);
  // Tab 0 is the fixed entry of text 263, so chapter tabs start at index 1, which
  // ChapterOfCurrentTab and SelectChapterTab rely on.
  tabs->addTab(toQ(GetLangText(263)));
  for (const LEXBOOKS& c : Chapters) tabs->addTab(toQ(c.name));
  tabs->setCurrentIndex(0);
}

void TLexBookDlg::SaveLexiconChapters() {
  // A chapter file that cannot be written keeps the change in memory only (said there, 1174).
  (void)Files().SaveLexiconChapters(Chapters, &ChapterFile);
}

void TLexBookDlg::FillChapterCombo(QComboBox* combo, int16_t chapter) const {
  if (!combo) return;
  combo->clear();
  // Chapter 0 selects the first chapter. Numbers compare in their low 16 bits, so a stored 65535
  // matches chapter -1; with no match the first entry stays current.
  if (chapter == 0 && !Chapters.empty()) chapter = static_cast<int16_t>(Chapters[0].number);
  for (const LEXBOOKS& c : Chapters) {
    combo->addItem(toQ(c.name));
    if (static_cast<uint16_t>(c.number) == static_cast<uint16_t>(chapter))
      combo->setCurrentIndex(combo->count() - 1);
  }
}

int16_t TLexBookDlg::ChapterOfCurrentTab() const {
  if (!LexShowDlg || LexShowDlg->CurrentTab() == 0) return 0;
  const QTabBar* tabs = LexShowDlg->LexBookTab;
  // Tab texts are chapter names, so the number is found again by name; tab 0 or no lexicon view
  // gives 0.
  return ChapterNumberByName(Chapters, fromQ(tabs->tabText(tabs->currentIndex())));
}

void TLexBookDlg::SelectChapterTab(int16_t chapter) {
  if (!LexShowDlg) return;
  const std::string* name = nullptr;
  for (const LEXBOOKS& c : Chapters)
    if (static_cast<uint16_t>(c.number) == static_cast<uint16_t>(chapter)) name = &c.name;
  if (!name) return;
  const QTabBar* tabs = LexShowDlg->LexBookTab;
  // Starts past the fixed first tab; an unknown number or name leaves the tab unchanged.
  for (int i = 1; i < tabs->count(); ++i)
    if (fromQ(tabs->tabText(i)) == *name) {
      LexShowDlg->SelectLexiconTab(i);
      return;
    }
}

void TLexBookDlg::ListChapters() {
  LBookLiBo->clear();
  for (size_t i = 0; i < Chapters.size(); ++i) {
    auto* item = new QListWidgetItem(toQ(Chapters[i].name));
    item->setData(Qt::UserRole, static_cast<int>(i));
    LBookLiBo->addItem(item);
  }
}

void TLexBookDlg::FillChapterList() {
  const int row = LBookLiBo->currentRow();
  ListChapters();
  // Keeps the current row, clamped to the shorter list: row 4 with three items left becomes row 2.
  if (row >= 0 && LBookLiBo->count() > 0)
    LBookLiBo->setCurrentRow(std::min(row, LBookLiBo->count() - 1));
  // The button is off while fewer than two chapters exist, so a deletion always leaves at least
  // one.
  DelBtn->setEnabled(Chapters.size() >= 2);
}

void TLexBookDlg::StartNewChapter() {
  // Clearing the selection makes ApplyChapterEdit add a chapter rather than rename one; the
  // take-over button stays hidden until the name is edited.
  LBookLiBo->clearSelection();
  LBookLiBo->setCurrentRow(-1);
  AktBookEdt->clear();
  NewMode = true;
  NameChanged = false;
  ActionTxt->setTitle(toQ(GetLangText(265)));
  overtakeBtn->hide();
  AktBookEdt->setFocus();
}

void TLexBookDlg::LBookLiBo2Click() {
  const int row = LBookLiBo->currentRow();
  if (row < 0) return;
  const size_t position = static_cast<size_t>(LBookLiBo->GetItemData(row));
  if (position >= Chapters.size()) return;
  // A pending name is taken over first, which sorts the list anew: the clicked chapter is
  // found again by its number.
  const int32_t number = Chapters[position].number;
  ApplyChapterEdit();
  size_t now = Chapters.size();
  for (size_t i = 0; i < Chapters.size(); ++i)
    if (Chapters[i].number == number) now = i;
  if (now == Chapters.size()) return;
  for (int i = 0; i < LBookLiBo->count(); ++i)
    if (LBookLiBo->GetItemData(i) == static_cast<int>(now)) LBookLiBo->setCurrentRow(i);
  AktBookEdt->setText(toQ(Chapters[now].name));
  NewMode = false;
  NameChanged = false;
  ActionTxt->setTitle(toQ(GetLangText(264)));
  overtakeBtn->hide();
  AktBookEdt->setFocus();
}

void TLexBookDlg::AktBookEdtChange() {
  overtakeBtn->show();
  NameChanged = true;
}

void TLexBookDlg::ApplyChapterEdit() {
  if (!NameChanged) return;
  const std::string name = fromQ(AktBookEdt->text()).substr(0, 198);
  if (NewMode) {
    // The chooser gives a random index below count; a returned 0 is refused with message 1014,
    // nothing is added and NameChanged stays set.
    const int16_t number = NewChapterNumber(Chapters, [](int count) {
      return static_cast<int>(QRandomGenerator::global()->bounded(count));
    });
    if (number == 0) {
      MessageBox(GetLangText(1014), GetLangText(2), MB_OK | MB_ICONINFORMATION);
      return;
    }
    Chapters.push_back({name, number});
  } else {
    // A rename needs a row that is both current and selected; otherwise nothing is stored and
    // NameChanged stays set.
    const int row = SelectedRow(LBookLiBo);
    const size_t position =
        row < 0 ? Chapters.size() : static_cast<size_t>(LBookLiBo->GetItemData(row));
    if (row < 0 || !LBookLiBo->item(row)->isSelected() || position >= Chapters.size()) return;
    Chapters[position].name = name;
  }
  // Sorting reorders Chapters, so the list is rebuilt to renew each item's index before the field
  // returns to new-chapter mode.
  SortLexiconChapters(Chapters);
  ListChapters();
  SaveLexiconChapters();
  StartNewChapter();
}

void TLexBookDlg::DelBtnClick() {
  const int row = SelectedRow(LBookLiBo);
  if (row < 0 || !LBookLiBo->item(row)->isSelected()) return;
  const size_t position = static_cast<size_t>(LBookLiBo->GetItemData(row));
  if (position >= Chapters.size()) return;
  // No is the default button (MB_DEFBUTTON2).
  if (MessageBox(GetLangText(266), GetLangText(56), MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2) !=
      IDYES)
    return;
  if (LexShowDlg) {
    // The index is loaded fresh before this chapter's entries are marked deleted; if that write
    // fails the chapter stays and nothing is saved.
    LexShowDlg->LoadLexiconIndex();
    // Entries that stay live keep their chapter: it is not removed.
    FileResult failure;
    if (!LexShowDlg->Files().MarkChapterEntriesDeleted(
            LexShowDlg->index, static_cast<int16_t>(Chapters[position].number), &failure)) {
      MessageBox(WithFileFailure(GetLangText(1129), failure), GetLangText(15),
                 MB_OK | MB_ICONERROR);
      return;
    }
  }
  // The last chapter moves into the gap, so the order changes; FillChapterList rebuilds the item
  // indices and the list box sorts by name itself.
  Chapters[position] = Chapters.back();
  Chapters.pop_back();
  SaveLexiconChapters();
  FillChapterList();
  StartNewChapter();
}

void TLexBookDlg::CancelBtnClick() {
  // A pending name is stored before the dialog closes.
  ApplyChapterEdit();
  accept();
}

void TLexBookDlg::reject() {
  // Escape and the close box end like the close button.
  ApplyChapterEdit();
  QDialog::reject();
}

void TLexBookDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgLexBook);
}

void TLexBookDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing starts in new-chapter mode with an empty field, whatever the previous showing
  // left behind.
  ActionTxt->setTitle(toQ(GetLangText(265)));
  AktBookEdt->clear();
  overtakeBtn->hide();
  ListChapters();
  DelBtn->setEnabled(Chapters.size() >= 2);
  NewMode = true;
  NameChanged = false;
  CenterOnForm(this);
  AktBookEdt->setFocus();
}

void TLexBookDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Lets the lexicon view pick up the chapter changes once the dialog is gone.
  if (LexShowDlg) LexShowDlg->RefreshLexiconChapters();
}

}  // namespace tav
