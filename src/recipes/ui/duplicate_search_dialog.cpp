/*
 * Builds the duplicate search dialog and runs the search. OKBtnClick drives a run: it scans every
 * chosen book into Books, and CompareDupes hands them to a DuplicateFinder. The finder adds each
 * hit to ChooseRezDlg's search result and pumps events through keepGoing, so a second click on the
 * same button can clear DupesRunning and stop the run. Timer1 refreshes the progress bar
 * meanwhile. After a run that found groups, OfferAutomaticDelete picks the surplus copies by the
 * options' book order, and DeleteDuplicates removes them by key through ChooseRezDlg. DupesRunning
 * blocks reject and the close button while a run lasts.
 */
#include "recipes/ui/duplicate_search_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <new>

#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_store.h"
#include "recipes/ui/recipe_editor_window.h"
#include "recipes/ui/recipe_list_window.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/tips_access.h"

namespace tav {

// Set by the constructor to the instance just built.
TDupesDlg* DupesDlg = nullptr;

namespace {}  // namespace

// bookChoice_ is built in the initializer list, so its widgets exist before the body copies them
// into the fields below.
TDupesDlg::TDupesDlg(QWidget* parent) : QDialog(parent), bookChoice_(this) {
  DupesDlg = this;
  setObjectName(QStringLiteral("DupesDlg"));
  setWindowTitle(QStringLiteral("Suche nach doppelten Rezepten"));

  // The book group, its radio buttons and the book list belong to bookChoice_; these fields only
  // point at them.
  BookGrp = bookChoice_.group;
  BookAktRdb = bookChoice_.current;
  BookAllRdb = bookChoice_.all;
  BookSelRdb = bookChoice_.chosen;
  KBookLiBo = bookChoice_.list;

  CritGrp = Named<QGroupBox>(this, "CritGrp");
  CritGrp->setTitle(QStringLiteral(" Kriterien: "));
  SameTitleTxt = Captioned<QLabel>(CritGrp, "SameTitleTxt", "Der gleiche Rezepttitel und:");
  ZutatPercentEdt = Named<QLineEdit>(CritGrp, "ZutatPercentEdt");
  ZutatPercentEdt->setText(QStringLiteral("50"));
  // Three characters are enough for every percentage up to "100"; Criteria clamps what is typed.
  ZutatPercentEdt->setMaxLength(3);
  ZutatPercentTxt = Captioned<QLabel>(CritGrp, "ZutatPercentTxt", "% der Zutaten sind gleich");
  SameZutatAnzChk = Captioned<QCheckBox>(CritGrp, "SameZutatAnzChk", "gleiche Zutatenanzahl");
  SameZutatAnzChk->setChecked(true);
  SameTextChk = Captioned<QCheckBox>(CritGrp, "SameTextChk", "gleicher Anleitungstext");
  SameAutorChk = Captioned<QCheckBox>(CritGrp, "SameAutorChk", "gleicher Erfasser");
  SameQuelleChk = Captioned<QCheckBox>(CritGrp, "SameQuelleChk", "gleiche Quelle");
  SameGattChk = Captioned<QCheckBox>(CritGrp, "SameGattChk", "gleiche Gattungen");
  SameStichChk = Captioned<QCheckBox>(CritGrp, "SameStichChk", "gleiche Stichproben");
  auto* crit = new QVBoxLayout(CritGrp);
  crit->addWidget(SameTitleTxt);
  auto* percent = new QHBoxLayout;
  percent->addWidget(ZutatPercentEdt);
  percent->addWidget(ZutatPercentTxt, 1);
  crit->addLayout(percent);
  for (QCheckBox* c :
       {SameZutatAnzChk, SameTextChk, SameAutorChk, SameQuelleChk, SameGattChk, SameStichChk})
    crit->addWidget(c);

  LogGrp = Named<QGroupBox>(this, "LogGrp");
  LogGrp->setTitle(QStringLiteral(" Fortschritt: "));
  LogLiBo = Named<QListWidget>(LogGrp, "LogLiBo");
  auto* log = new QVBoxLayout(LogGrp);
  log->addWidget(LogLiBo);

  ProgressBar = Named<QProgressBar>(this, "ProgressBar");
  ProgressBar->setTextVisible(false);
  HelpBtn = Named<QToolButton>(this, "HelpBtn");
  HelpBtn->setText(QStringLiteral("?"));
  OKBtn = Captioned<QPushButton>(this, "OKBtn", "St&art");
  OKBtn->setDefault(true);
  // The literal is split so that the "en" after the hex escape is not read as further hex digits
  // of that escape.
  CloseBtn = ClosesWindow(Captioned<QPushButton>(this, "CloseBtn",
                                                 "&Schlie\xDF"
                                                 "en"));
  Timer1 = new QTimer(this);
  // While a comparison runs, the timer refreshes the progress bar every 500 ms.
  Timer1->setInterval(500);

  auto* left = new QVBoxLayout;
  left->addWidget(BookGrp, 1);
  left->addWidget(CritGrp);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addWidget(LogGrp, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(ProgressBar);
  layout->addLayout(DialogButtonRow(HelpBtn, {OKBtn, CloseBtn}));

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  // Picking a book in the list also switches the scope to the chosen books.
  ActOnCurrentRow(KBookLiBo, [this] { KBookLiBoClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  FormCreate();
}

void TDupesDlg::FormCreate() {
  if (LangDlg) LangDlg->TranslateForm(this);
  // MaxDupes stays 1000 unless the setting parses as a number from 1 to 1000000, e.g. "0", "-5" or
  // "abc" all keep 1000.
  MaxDupes = 1000;
  std::string text;
  long long v = 0;
  if (ctx().userSettings && ctx().userSettings->ReadString(kRegParam, "MaxDupes", text) &&
      ParseInt(text, v) && v > 0 && v <= 1000000)
    MaxDupes = static_cast<int>(v);
}

void TDupesDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every showing starts afresh: the current book is chosen, the book list refilled, the log
  // cleared and the bar hidden.
  BookAktRdb->setChecked(true);
  bookChoice_.FillAllBooks();
  LogLiBo->clear();
  ProgressBar->hide();
  OKBtn->setDefault(true);
  CenterOnForm(this);
}

bool TDupesDlg::event(QEvent* e) {
  // FormActivate runs on every activation of the window, not only the first.
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(e);
}

void TDupesDlg::FormActivate() {
  if (auto* tips = TipsWindow()) tips->ShowTip(22, 2);
}

void TDupesDlg::reject() {
  // A running search ends first; the close button is off meanwhile, and so is Esc.
  if (DupesRunning) return;
  QDialog::reject();
}

void TDupesDlg::KBookLiBoClick() {
  BookSelRdb->setChecked(true);
}

void TDupesDlg::CloseBtnClick() {
  close();
}

void TDupesDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgDupes);
}

void TDupesDlg::Log(const std::string& line) {
  LogLiBo->addItem(toQ(line));
  // The last line is selected so the log scrolls with the run; repaint draws it at once, since a
  // run can go on a long time between event loops.
  LogLiBo->setCurrentRow(LogLiBo->count() - 1);
  LogLiBo->repaint();
}

void TDupesDlg::UpdateDupesProgress() {
  // QProgressBar ignores values outside its range, so a count above the maximum is clamped and the
  // bar shows as full.
  ProgressBar->setValue(std::min(DupesDone, ProgressBar->maximum()));
}

int TDupesDlg::ScanBookForDupes(const std::string& name, std::vector<DUPESENTRY>& table) {
  table.clear();
  // A book without recipes, or no cookbook list at all, gives 0 without opening the book file.
  if (!ctx().books || ctx().books->CountKBookRecipes(name, false) == 0) return 0;
  try {
    tav::ScanBookForDupes(TdbList::BookFilePath(name, ".bok"), SameZutatAnzChk->isChecked(), table);
  } catch (const std::bad_alloc&) {
    // Out of memory, the partial table is dropped and its capacity released, the error is shown,
    // and the book counts as empty.
    table.clear();
    table.shrink_to_fit();
    MessageBox(GetLangText(311), GetLangText(15), MB_OK | MB_ICONERROR);
  }
  return static_cast<int>(table.size());
}

DupesCriteria TDupesDlg::Criteria() const {
  DupesCriteria criteria;
  // The percentage is clamped to 0..100, e.g. "150" gives 100 and "-3" gives 0.
  criteria.percent =
      static_cast<int>(std::clamp(ReadLong(fromQ(ZutatPercentEdt->text())), 0L, 100L));
  criteria.sameLineCount = SameZutatAnzChk->isChecked();
  criteria.sameText = SameTextChk->isChecked();
  criteria.sameAuthor = SameAutorChk->isChecked();
  criteria.sameSource = SameQuelleChk->isChecked();
  criteria.sameCategories = SameGattChk->isChecked();
  criteria.sameKeywords = SameStichChk->isChecked();
  return criteria;
}

int TDupesDlg::CompareDupes() {
  DuplicateFinder finder;
  finder.criteria = Criteria();
  finder.maxDupes = MaxDupes;
  // Books is moved into the finder and back afterwards, so it is empty while the comparison runs.
  finder.books = std::move(Books);
  EventPump events;
  // The finder calls this repeatedly: it copies the progress for the timer, lets pending events
  // run (timer ticks, a stop click) and continues only while DupesRunning holds.
  finder.keepGoing = [&] {
    DupesDone = finder.done;
    events.Run();
    return DupesRunning;
  };
  finder.onResult = [](const REZINDEX& e) {
    if (ChooseRezDlg) ChooseRezDlg->AddToSearchResult(e);
  };
  const int groups = finder.CompareDupes();
  DupesDone = finder.done;
  Books = std::move(finder.books);
  HitList = std::move(finder.hitList);
  // The finder stopped after MaxDupes hits; the message names that limit.
  if (finder.stoppedAtMax)
    MessageBox(FormatLangText(GetLangText(678), {std::to_string(MaxDupes)}), GetLangText(2), MB_OK);
  return groups;
}

void TDupesDlg::OKBtnClick() {
  // This click came in through the event pump of the run still in progress; clearing the flag
  // makes that run stop at its next check.
  if (DupesRunning) {
    DupesRunning = false;
    return;
  }
  DupesTotal = DupesDone = 0;
  DupesRunning = true;
  CloseBtn->setEnabled(false);
  OKBtn->setText(toQ(GetLangText(170)));
  LogLiBo->clear();
  Log(GetLangText(302));
  Log(GetLangText(303));
  if (ChooseRezDlg) ChooseRezDlg->ResetSearchResult();
  // The previous run's books and groups are dropped before the scan.
  Books.clear();
  HitList.clear();

  const std::vector<std::string> names = bookChoice_.ChosenNames();
  for (const std::string& name : names) {
    DUPESBOOK book;
    const int n = ScanBookForDupes(name, book.entries);
    // Books that give no entries stay out of Books and out of the total.
    if (n <= 0) continue;
    DupesTotal += n;
    // Without a cookbook list the book id is 0.
    book.bookId = ctx().books ? ctx().books->FindKBookId(name) : 0;
    book.name = name;
    book.count = n;
    Books.push_back(std::move(book));
    // Events are handled between books, so a stop click during the scan is seen before the
    // comparison starts.
    QApplication::processEvents();
  }

  int groups = 0;
  bool closeAfter = false;
  if (Books.empty()) {
    MessageBox(GetLangText(304), GetLangText(2), MB_OK);
    // Nothing to compare: the window closes after the log and buttons are restored.
    closeAfter = true;
  } else {
    Timer1->start();
    // The range is at least 0..1, so it never collapses to 0..0.
    ProgressBar->setRange(0, std::max(DupesTotal, 1));
    UpdateDupesProgress();
    ProgressBar->show();
    Log(GetLangText(305));
    // A stop during the scan skips the comparison, and the run reports 0 groups.
    if (DupesRunning) groups = CompareDupes();
  }
  // The flag is read here, before it is cleared below, to tell a stopped run from a finished one.
  const bool stopped = !DupesRunning;
  // The scanned entries are freed; HitList is kept for the deletion that may follow.
  Books.clear();
  Timer1->stop();
  UpdateDupesProgress();

  Log("");
  Log(GetLangText(306) + std::to_string(groups) + GetLangText(307));
  if (groups > 0) {
    if (ChooseRezDlg) ChooseRezDlg->ShowSearchResult();
    Log(GetLangText(308));
  }
  Log("");
  if (stopped) {
    Log(GetLangText(309));
    Log("");
  }
  Log(GetLangText(310));
  OKBtn->setText(QStringLiteral("&OK"));
  CloseBtn->setEnabled(true);
  DupesRunning = false;
  // QDialog's close passes through reject, which refuses while DupesRunning is set, so the flag
  // has to be cleared first.
  if (closeAfter) close();

  // The offer comes only after the run has ended and the buttons work again.
  if (groups > 0) OfferAutomaticDelete();
}

void TDupesDlg::OfferAutomaticDelete() {
  const std::vector<std::pair<int16_t, int32_t>> gone = CopiesToDelete();
  // No question whose Yes could delete nothing: where the option is comes instead.
  if (gone.empty()) {
    MessageBox(GetLangText(1242), GetLangText(2), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // No is the default button, so Enter does not delete.
  if (MessageBox(GetLangText(420), GetLangText(17), MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2) ==
      IDYES)
    DeleteDuplicates(gone);
}

std::vector<std::pair<int16_t, int32_t>> TDupesDlg::CopiesToDelete() {
  OptionsStore* options = ctx().options;
  // The options' auto-delete book list is first brought in line with the current books by name and
  // id; without options or a cookbook list this step is skipped.
  if (options && ctx().books) {
    std::vector<BookNameId> refs;
    for (const KBOOK& b : ctx().books->Books())
      refs.push_back({b.name, static_cast<int16_t>(ctx().books->FindKBookId(b.name))});
    options->SyncAutoDelBooks(refs);
  }
  return ChooseCopiesToDelete(HitList, [options](int16_t bookId, bool& never) {
    // Without options every book gets kNoAutoDelBook; otherwise FindAutoDelBook also fills the
    // never flag.
    return options ? options->FindAutoDelBook(bookId, &never) : kNoAutoDelBook;
  });
}

void TDupesDlg::DeleteDuplicates(std::vector<std::pair<int16_t, int32_t>> gone) {
  // A stored recipe the editor holds changed: once saved it may be no copy any more.
  const bool changed = EditRezDlg && !EditRezDlg->isHidden() && !EditRezDlg->IsNewRecipe &&
                       EditRezDlg->IsRecipeModified();
  // The key {0, 0} stands for "no changed recipe in the editor".
  const std::pair<int16_t, int32_t> edited =
      changed ? std::pair{EditRezDlg->RecipeBookId, EditRezDlg->RecipeNumber}
              : std::pair<int16_t, int32_t>{0, 0};
  // One question for all copies, before the first: its Cancel deletes none.
  if (!EditorLetsListChange()) {
    MessageBox(GetLangText(1243), GetLangText(2), MB_OK | MB_ICONINFORMATION);
    return;
  }
  TdbList* store = ctx().dbList;
  // The groups are decided after the save, from the recipes as the books hold them now.
  if (changed && store &&
      RegroupChangedRecipe(
          HitList, edited,
          [store](int16_t book, int32_t number, REZBLOCK& r) {
            return store->ReadRezBlockByKey(book, number, r);
          },
          Criteria())) {
    // A regrouped group can change which copies go; if none is left, the user is told and nothing
    // is deleted.
    gone = CopiesToDelete();
    if (gone.empty()) {
      MessageBox(GetLangText(1286), GetLangText(17), MB_OK);
      return;
    }
  }
  int deleted = 0;
  for (const auto& [book, number] : gone) {
    if (!ChooseRezDlg || !store) break;
    // A deletion the store refused was said there; the copies after it stay, and no success
    // is reported.
    if (!ChooseRezDlg->DeleteRecipeByKey(book, number)) return;
    REZINDEX e;
    // A copy counts only when its index entry, read back by key, is marked deleted.
    if (store->ReadIndexEntryByKey(book, number, e) && e.deleted != 0) ++deleted;
  }
  // Every copy sits in a never-delete book: say so rather than report a deletion.
  MessageBox(GetLangText(deleted > 0 ? 442 : 970), GetLangText(17), MB_OK);
}

}  // namespace tav
