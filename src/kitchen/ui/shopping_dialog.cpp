/*
 * Builds the buying list from the recipes on the shopping list pane. On each non-spontaneous show
 * it reloads those entries into records, lists them with tick boxes and servings, and computes the
 * ingredient grid from the ticked records through tav::BuildZutatenListe. A tick change or a
 * servings edit rebuilds the whole grid, replacing any edits made in it. Dealer assignments go
 * into the DealerTable, which Table() takes from the dealers dialog, and they are saved whenever
 * the dialog closes with dealersChanged set. OK and Escape store servings, grid rows and errands
 * in the user settings, and the text file for the editor or printer is written from the dialog's
 * current state.
 */
#include "kitchen/ui/shopping_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "exchange/ui/list_printing.h"
#include "kitchen/shopping/dealers.h"
#include "kitchen/shopping/shopping_note.h"
#include "kitchen/ui/dealers_dialog.h"
#include "kitchen/ui/shopping_list_window.h"
#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "recipedb/recipe_store.h"
#include "services/context.h"
#include "services/file_functions.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/pane_parts.h"
#include "services/ui/selected_row.h"
#include "services/ui/tips_access.h"

namespace tav {

TEinkaufDlg* EinkaufDlg = nullptr;

namespace {

// Seven cells per row. Only 1 (amount) and 2 are editable. 3 holds the buy mark toggled by a
// click, 4 the dealer name, 5 the dealer position as text, and 6 the value handed to
// SetHaendlerOfZutat with a dealer. Columns 0, 5 and 6 are hidden.
constexpr int kGridColumns = 7;
// Column widths of the ingredient grid at a character width of 6 pixels (the amount column at
// least as wide as "0000,00"); columns 5 and 6 hold data only.
constexpr int kColumnWidth[kGridColumns] = {10, 48, 160, 50, 110, 0, 0};

}  // namespace

TEinkaufDlg::TEinkaufDlg(QWidget* parent) : QDialog(parent) {
  EinkaufDlg = this;
  setObjectName(QStringLiteral("EinkaufDlg"));
  setWindowTitle(QStringLiteral("Einkaufsliste erstellen"));
  setModal(true);

  RezGrp = KitchenGroup(this, "RezGrp", " Rezeptliste: ");
  RezeptLiBo = Named<QListWidget>(RezGrp, "RezeptLiBo");
  MengeLbl = Captioned<QLabel>(RezGrp, "MengeLbl", "Zutaten f\xFCr:");
  MengeEdt = Named<QLineEdit>(RezGrp, "MengeEdt");
  MengeEdt->setMaxLength(98);
  MengeEdt->setFixedWidth(60);
  MengeTxt = Named<QLabel>(RezGrp, "MengeTxt");
  auto* servings = new QHBoxLayout;
  servings->addWidget(MengeLbl);
  servings->addWidget(MengeEdt);
  servings->addWidget(MengeTxt, 1);
  auto* rezBox = new QVBoxLayout(RezGrp);
  rezBox->addWidget(RezeptLiBo, 1);
  rezBox->addLayout(servings);

  SonstGrp = KitchenGroup(this, "SonstGrp", " Sonstige Besorgungen: ");
  SonstEdt = Named<QPlainTextEdit>(SonstGrp, "SonstEdt");
  auto* sonstBox = new QVBoxLayout(SonstGrp);
  sonstBox->addWidget(SonstEdt);

  ZutatGrp = KitchenGroup(this, "ZutatGrp", " Zutatenliste: ");
  ZutatGrd = Named<QTableWidget>(ZutatGrp, "ZutatGrd");
  ZutatGrd->setColumnCount(kGridColumns);
  ZutatGrd->setSelectionMode(QAbstractItemView::SingleSelection);
  ZutatGrd->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
  ZutatGrd->setWordWrap(false);
  // The narrow fixed first column is the row header: dragging it moves a row.
  ZutatGrd->setColumnHidden(0, true);
  ZutatGrd->setColumnHidden(5, true);
  ZutatGrd->setColumnHidden(6, true);
  QHeaderView* rowHeader = ZutatGrd->verticalHeader();
  rowHeader->setFixedWidth(kColumnWidth[0]);
  rowHeader->setSectionsMovable(true);
  rowHeader->setSectionResizeMode(QHeaderView::Fixed);
  rowHeader->setDefaultSectionSize(ZutatGrd->fontMetrics().height() + 4);
  // Wider with a wider font, so amounts such as "1250,75" fit.
  const double scale = std::max(1.0, ZutatGrd->fontMetrics().averageCharWidth() / 6.0);
  for (int c = 1; c < kGridColumns; ++c)
    ZutatGrd->setColumnWidth(c, static_cast<int>(kColumnWidth[c] * scale));
  ZutatGrd->setColumnWidth(1, std::max(ZutatGrd->columnWidth(1),
                                       ZutatGrd->fontMetrics().horizontalAdvance("0000,00") + 12));
  ZutatGrd->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Column 2 takes the spare width; the other columns can be resized by the user.
  ZutatGrd->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  // Lets eventFilter see Return and Enter in the grid before the default button does.
  ZutatGrd->installEventFilter(this);
  HaendlerLbl =
      Captioned<QLabel>(ZutatGrp, "HaendlerLbl", "Diese Zutat kaufen beim H\xE4ndler/Theke:");
  HaendlerCoBo = Named<QComboBox>(ZutatGrp, "HaendlerCoBo");
  HaendlerCoBo->setMinimumWidth(180);
  HaendlerBtn = Captioned<QToolButton>(ZutatGrp, "HaendlerBtn", "...");
  auto* dealerRow = new QHBoxLayout;
  dealerRow->addWidget(HaendlerLbl);
  dealerRow->addWidget(HaendlerCoBo, 1);
  dealerRow->addWidget(HaendlerBtn);
  auto* zutatBox = new QVBoxLayout(ZutatGrp);
  zutatBox->addWidget(ZutatGrd, 1);
  zutatBox->addLayout(dealerRow);

  editList = Captioned<QPushButton>(this, "editList", "Einkaufsliste im &Texteditor anzeigen");
  printList = Captioned<QPushButton>(this, "printList", "Einkaufszettel drucken");
  printList->setDefault(true);
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn",
                                              "&Schlie\xDF"
                                              "en"));
  // Without this the button would become the default when focused; as it is, Return keeps going to
  // printList.
  OKBtn->setAutoDefault(false);
  HelpBtn = Captioned<QToolButton>(this, "HelpBtn", "?");

  auto* left = new QVBoxLayout;
  left->addWidget(RezGrp, 3);
  left->addWidget(SonstGrp, 2);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 2);
  top->addWidget(ZutatGrp, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(DialogButtonRow(HelpBtn, {editList, printList, OKBtn}));

  connect(RezeptLiBo, &QListWidget::currentRowChanged, this, [this] { RezeptLiBoClick(); });
  connect(RezeptLiBo, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Only a changed tick counts; item texts are set by the dialog with signals blocked.
    const bool ticked = item->checkState() == Qt::Checked;
    // UserRole holds the last tick seen, so an itemChanged raised for anything but a change of the
    // tick is dropped here.
    if (item->data(Qt::UserRole).toBool() == ticked) return;
    item->setData(Qt::UserRole, ticked);
    RezeptLiBoClickCheck(RezeptLiBo->row(item));
  });
  connect(MengeEdt, &QLineEdit::textEdited, this, [this] { MengeEdtChange(); });
  // A row reached by any way shows its dealer; a click on the buy or dealer column also changes
  // that cell.
  ActOnCurrentRow(ZutatGrd, [this] { ShowRowDealer(SelectedRow(ZutatGrd)); });
  connect(ZutatGrd, &QTableWidget::cellClicked, this,
          [this](int row, int col) { ZutatGrdClick(row, col); });
  connect(HaendlerCoBo, &QComboBox::activated, this, [this](int i) { HaendlerCoBoChange(i); });
  connect(HaendlerBtn, &QToolButton::clicked, this, [this] { HaendlerBtnClick(); });
  connect(editList, &QPushButton::clicked, this, [this] { editListClick(); });
  connect(printList, &QPushButton::clicked, this, [this] { printListClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });

  if (LangDlg) LangDlg->TranslateForm(this);
  ZutatGrd->setHorizontalHeaderLabels({QString(), toQ(GetLangText(531)), toQ(GetLangText(532)),
                                       toQ(GetLangText(533)), toQ(GetLangText(534)), QString(),
                                       QString()});
  resize(820, 520);
}

DealerTable* TEinkaufDlg::Table() const {
  return ThekeDlg;
}

void TEinkaufDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous shows come from the window system, such as restoring a minimised window. Only a
  // show asked for by the program refills the dialog, which rebuilds records and the grid.
  if (e->spontaneous()) return;
  PrepareEinkaufList();
  FillDealerCombo();
  // Freshly filled combo and grid start with no unsaved dealer change.
  dealersChanged = false;
  CenterOnForm(this);
  // The tip comes with the window, once it is up: shown with it, the window's own activation
  // would put the tip behind.
  QTimer::singleShot(0, this, [this] {
    // The window may have been closed before the queued call runs.
    if (!isVisible()) return;
    if (TipsAccess* tips = TipsWindow()) tips->ShowTip(5, 2, this);
  });
}

void TEinkaufDlg::PrepareEinkaufList() {
  records.clear();
  // Without the shopping list pane, records stays empty and the grid gets no rows.
  if (KaufRezListDlg) BuildKaufZettel(KaufRezListDlg->list.Entries(), records);
  ReadZettelRecipes(records, ctx().dbList ? IndexedRecipeReader(*ctx().dbList) : RecipeReader());
  if (ctx().userSettings) ApplySavedServings(records, ReadSavedServings(*ctx().userSettings));

  // filling_ keeps MengeEdtChange from treating these changes as user edits. The blocker keeps
  // itemChanged and currentRowChanged from firing while the items are made.
  filling_ = true;
  {
    const QSignalBlocker quiet(RezeptLiBo);
    RezeptLiBo->clear();
    for (const KAUFZETTEL& z : records) {
      auto* item = new QListWidgetItem(toQ(ZettelItemText(z)), RezeptLiBo);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // A recipe whose record is missing starts unticked, and RezeptLiBoClickCheck keeps it
      // unticked.
      const bool ticked = !z.missing;
      item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
      item->setData(Qt::UserRole, ticked);
    }
    MengeEdt->clear();
    MengeTxt->clear();
    if (!records.empty()) {
      RezeptLiBo->setCurrentRow(0);
      MengeEdt->setText(toQ(FormatGeneral(records[0].chosenServings)));
      MengeTxt->setText(toQ(records[0].servingKind));
    }
  }
  filling_ = false;
  // Built only after the ticks exist, since Ticks reads them from the list items.
  BuildZutatenListe();
  SonstEdt->setPlainText(ctx().userSettings ? toQ(SavedErrands(*ctx().userSettings)) : QString());
  if (ctx().userSettings) {
    // Buy marks are restored on the freshly computed rows and written back, so they come from the
    // settings rather than the computation.
    std::vector<ShoppingRow> rows = GridRows();
    RestoreBuyMarks(rows, *ctx().userSettings);
    SetGridRows(rows);
  }
}

std::vector<bool> TEinkaufDlg::Ticks() const {
  std::vector<bool> ticks;
  for (int i = 0; i < RezeptLiBo->count(); ++i)
    ticks.push_back(RezeptLiBo->item(i)->checkState() == Qt::Checked);
  return ticks;
}

void TEinkaufDlg::BuildZutatenListe() {
  SetGridRows(tav::BuildZutatenListe(records, Ticks(), Table()));
}

void TEinkaufDlg::FillDealerCombo() {
  HaendlerCoBo->clear();
  if (DealerTable* t = Table())
    for (const std::string& name : t->DealerNames()) HaendlerCoBo->addItem(toQ(name));
  HaendlerCoBo->addItem(QStringLiteral("---"));
  HaendlerCoBo->setCurrentIndex(-1);
}

// Rows can be dragged by their header, so visual place and model row differ: after model row 3 is
// moved to the top, place 0 gives 3.
int TEinkaufDlg::ModelRow(int place) const {
  return ZutatGrd->verticalHeader()->logicalIndex(place);
}

QString TEinkaufDlg::Cell(int row, int col) const {
  const QTableWidgetItem* item = ZutatGrd->item(row, col);
  return item ? item->text() : QString();
}

void TEinkaufDlg::SetCell(int row, int col, const QString& text) {
  if (QTableWidgetItem* item = ZutatGrd->item(row, col)) item->setText(text);
}

std::vector<ShoppingRow> TEinkaufDlg::GridRows() const {
  std::vector<ShoppingRow> rows;
  for (int place = 0; place < ZutatGrd->rowCount(); ++place) {
    const int r = ModelRow(place);
    ShoppingRow row;
    // Each ShoppingRow takes all seven columns, hidden ones included.
    for (int c = 0; c < kGridColumns; ++c) row[c] = fromQ(Cell(r, c));
    rows.push_back(std::move(row));
  }
  return rows;
}

void TEinkaufDlg::SetGridRows(const std::vector<ShoppingRow>& rows) {
  // Clearing to zero rows first drops every old item before the new ones are set.
  ZutatGrd->setRowCount(0);
  ZutatGrd->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      auto* item = new QTableWidgetItem(toQ(rows[r][c]));
      // Only columns 1 and 2 stay editable; edit triggers on any other column change nothing.
      if (c != 1 && c != 2) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      ZutatGrd->setItem(r, c, item);
    }
    // An empty header item per row keeps row numbers out of the narrow header used for dragging.
    ZutatGrd->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
  }
}

std::vector<std::string> TEinkaufDlg::TickedItems() const {
  std::vector<std::string> items;
  for (int i = 0; i < RezeptLiBo->count(); ++i)
    if (RezeptLiBo->item(i)->checkState() == Qt::Checked)
      items.push_back(fromQ(RezeptLiBo->item(i)->text()));
  return items;
}

void TEinkaufDlg::RezeptLiBoClick() {
  const int i = RezeptLiBo->currentRow();
  // A row of -1, as when nothing is current, and rows past records are ignored.
  if (i < 0 || i >= static_cast<int>(records.size())) return;
  filling_ = true;
  MengeEdt->setText(toQ(FormatGeneral(records[i].chosenServings)));
  MengeTxt->setText(toQ(records[i].servingKind));
  filling_ = false;
}

void TEinkaufDlg::RezeptLiBoClickCheck(int item) {
  if (item < 0 || item >= static_cast<int>(records.size())) return;
  // A missing recipe cannot be ticked. The tick is taken back with signals blocked, and the grid
  // stays as it was.
  if (records[item].missing) {
    QListWidgetItem* it = RezeptLiBo->item(item);
    const QSignalBlocker quiet(RezeptLiBo);
    it->setCheckState(Qt::Unchecked);
    it->setData(Qt::UserRole, false);
    return;
  }
  BuildZutatenListe();
}

void TEinkaufDlg::MengeEdtChange() {
  const int i = SelectedRow(RezeptLiBo);
  // filling_ is set while the dialog itself fills the edit, so only typing by the user goes on.
  if (filling_ || i < 0 || i >= static_cast<int>(records.size())) return;
  KAUFZETTEL& z = records[i];
  const std::string s = fromQ(MengeEdt->text());
  {
    const QSignalBlocker quiet(RezeptLiBo);
    // The item text is made from the typed text, not from the number ReadServings gets, so it
    // shows exactly what was typed.
    RezeptLiBo->item(i)->setText(toQ(EditedItemText(z.entry.title, s, z.servingKind)));
  }
  z.chosenServings = ReadServings(s);
  BuildZutatenListe();
}

void TEinkaufDlg::ZutatGrdClick(int row, int col) {
  if (row < 0 || row >= ZutatGrd->rowCount()) return;
  // A click on the dealer column steps to the next dealer from the table. It puts the dealer name
  // in column 4 and its position in column 5, and records it for the value in column 6.
  // dealersChanged is set even without a table.
  if (col == 4) {
    dealersChanged = true;
    if (DealerTable* t = Table()) {
      int position = 0;
      const std::string next = t->GetNextHaendler(fromQ(Cell(row, 4)), position);
      SetCell(row, 4, toQ(next));
      SetCell(row, 5, QString::number(position));
      t->SetHaendlerOfZutat(next, fromQ(Cell(row, 6)));
    }
  }
  // Runs after the dealer step so the combo shows the new dealer.
  ShowRowDealer(row);
  if (col == 3) {
    const QString buy = toQ(GetLangText(223));
    // Toggles between texts 223 and 225: a cell holding text 223 gets 225, and any other text gets
    // 223.
    SetCell(row, 3, Cell(row, 3) == buy ? toQ(GetLangText(225)) : buy);
  }
  // Focus goes back to an editable column, so a key pressed after the click edits column 2 rather
  // than landing on a read-only cell.
  if (col > 2) ZutatGrd->setCurrentCell(row, 2);
}

void TEinkaufDlg::ShowRowDealer(int row) {
  if (row < 0 || row >= ZutatGrd->rowCount()) return;
  // findText gives -1 for an empty or unknown dealer, which leaves the combo blank.
  HaendlerCoBo->setCurrentIndex(
      HaendlerCoBo->findText(Cell(row, 4), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TEinkaufDlg::HaendlerCoBoChange(int index) {
  const int row = SelectedRow(ZutatGrd);
  if (row < 0 || index < 0) return;
  const QString name = HaendlerCoBo->itemText(index);
  // The "---" entry clears the row's dealer and sets position 0. It touches neither the dealer
  // table nor dealersChanged.
  if (name == QStringLiteral("---")) {
    SetCell(row, 4, QString());
    SetCell(row, 5, QStringLiteral("0"));
    return;
  }
  SetCell(row, 4, name);
  // Position is the combo index plus one: the first dealer gives "1", next to the 0 used above for
  // no dealer.
  SetCell(row, 5, QString::number(index + 1));
  if (DealerTable* t = Table()) t->SetHaendlerOfZutat(fromQ(name), fromQ(Cell(row, 6)));
  dealersChanged = true;
}

void TEinkaufDlg::HaendlerBtnClick() {
  DealerTable* t = Table();
  // Pending changes are saved before the dealers dialog opens, since that dialog is the same
  // table.
  if (dealersChanged && t) (void)t->SaveHaendler();  // a failure is said there (528)
  if (ThekeDlg) ThekeDlg->exec();
  // Dealer names may have changed in that dialog, so the combo is refilled; the grid keeps its
  // cell texts.
  FillDealerCombo();
}

bool TEinkaufDlg::WriteKaufListText() {
  // Written from the texts of the ticked recipes, the rows in the order shown and the errands.
  // Editing and printing go on only when this returns true.
  return tav::WriteKaufListText(TickedItems(), GridRows(), fromQ(SonstEdt->toPlainText()));
}

void TEinkaufDlg::editListClick() {
  if (WriteKaufListText()) ShellOpenFile(KaufListTextPath());
}

void TEinkaufDlg::printListClick() {
  if (WriteKaufListText()) PrintShoppingList(this);
}

void TEinkaufDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgKList);
}

void TEinkaufDlg::OKBtnClick() {
  if (ctx().userSettings)
    SaveShoppingState(*ctx().userSettings, records, GridRows(), fromQ(SonstEdt->toPlainText()));
  accept();
}

void TEinkaufDlg::keyPressEvent(QKeyEvent* e) {
  // Escape answers the close button, which keeps the choices.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    OKBtnClick();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool TEinkaufDlg::eventFilter(QObject* watched, QEvent* e) {
  // Enter in the grid ends the edit of a cell (its editor commits it) and nothing else: it
  // never reaches the default button, which would print.
  if (watched == ZutatGrd && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, e);
}

void TEinkaufDlg::done(int result) {
  // Every way of closing comes through here, so changed dealer assignments are saved whether the
  // dialog ends by OK, Escape or the close box.
  if (dealersChanged)
    if (DealerTable* t = Table()) (void)t->SaveHaendler();  // as above
  QDialog::done(result);
}

}  // namespace tav
