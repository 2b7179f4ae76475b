/*
 * Lets the user check a recipe's nutrient calculation line by line. ZutatGrd lists the ingredient
 * lines coloured by their conversion state, the controls beside it show and change how the
 * selected line's weight is found, and StoffGrd shows nutrient sums for the filter chosen in
 * BLSFilterCoBo. Each edit calls a setter for the line and then ShowCalcLines, which refills both
 * grids and keeps the selected row. The filling_ and fillingControls flags mark refills the code
 * does itself, so the signals those refills fire are not taken as user edits. The filter index
 * lives in option 53, which the food browser's filter also follows.
 */
#include "nutrients/ui/nutrient_calc_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "nutrients/nutrient_report.h"
#include "nutrients/nutrient_table.h"
#include "nutrients/ui/food_browser_dialog.h"
#include "nutrients/ui/food_chooser_dialog.h"
#include "platform/qt/qt_text.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"

namespace tav {

// Set by the constructor; the destructor clears it only while it still points at that dialog.
TBLSZutatDlg* BLSZutatDlg = nullptr;

namespace {

// Paints a cell without the selection highlight: PaintRows gives the selected row its colours.
class RowColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Also drops the focus rectangle, so only the row colours show which line is selected.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
  }
};

// Returns the widget, so creating and naming a control fit in one expression.
template <typename T>
T* WithName(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Read-only grid with five columns and no rows, selecting one whole row at a time; each row is the
// font height plus 6 pixels tall.
QTableWidget* NewGrid(const char* name, QWidget* parent) {
  auto* g = WithName(new QTableWidget(0, 5, parent), name);
  g->verticalHeader()->hide();
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
  g->horizontalHeader()->setHighlightSections(false);
  return g;
}

// The five titles are consecutive language texts from firstText on: 606 to 610 for the ingredient
// grid, 611 to 615 for the result grid.
void SetHeader(QTableWidget* grid, int firstText) {
  QStringList titles;
  for (int i = 0; i < 5; ++i) titles << toQ(GetLangText(firstText + i));
  grid->setHorizontalHeaderLabels(titles);
}

void SetRow(QTableWidget* grid, int row, const std::array<std::string, 5>& cells) {
  for (int c = 0; c < 5; ++c) {
    auto* item = new QTableWidgetItem(toQ(cells[c]));
    // The grid is told apart by object name, so only StoffGrd right-aligns columns 1 to 3;
    // renaming that grid would drop the alignment.
    if (grid->objectName() == QLatin1String("StoffGrd") && (c == 1 || c == 2 || c == 3))
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, c, item);
  }
}

void SetLabelColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace

// Registers itself as ctx().calc and BLSZutatDlg; the destructor undoes both.
TBLSZutatDlg::TBLSZutatDlg(QWidget* parent) : QDialog(parent) {
  BLSZutatDlg = this;
  ctx().calc = this;
  setObjectName(QStringLiteral("BLSZutatDlg"));
  setWindowTitle(QString::fromUtf8("Nährwertberechnung nach BLS"));
  setModal(true);

  Label1 = WithName(new QLabel(QStringLiteral("Rezept:"), this), "Label1");
  TitleTxt = WithName(new QLabel(this), "TitleTxt");
  QFont bold = TitleTxt->font();
  bold.setBold(true);
  TitleTxt->setFont(bold);

  ZutatGrd = NewGrid("ZutatGrd", this);
  SetHeader(ZutatGrd, 606);
  // The rows carry their own colours, the selected one included.
  ZutatGrd->setItemDelegate(new RowColourDelegate(ZutatGrd));
  const int ingredientWidths[] = {60, 50, 200, 200, 90};
  for (int c = 0; c < 5; ++c) ZutatGrd->setColumnWidth(c, ingredientWidths[c]);
  // Column 2 takes the width left over when the dialog grows.
  ZutatGrd->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

  MengeGrp = WithName(new QGroupBox(QString::fromUtf8(" Mengenumrechnung: "), this), "MengeGrp");
  CalcOKRdb = WithName(new QRadioButton(MengeGrp), "CalcOKRdb");
  // CalcOKRdb and NotCalcRdb are disabled and only show state set by code. Their texts are the
  // separate labels AutoCalcRdb and Label5, and a click on either label runs AutoCalcRdbClick
  // through eventFilter.
  CalcOKRdb->setEnabled(false);
  AutoCalcRdb =
      WithName(new QLabel(QStringLiteral("Autom. Umrechnung OK"), MengeGrp), "AutoCalcRdb");
  NotCalcRdb = WithName(new QRadioButton(MengeGrp), "NotCalcRdb");
  NotCalcRdb->setEnabled(false);
  Label5 = WithName(new QLabel(QStringLiteral("Nicht umrechenbar"), MengeGrp), "Label5");
  EgalRdb =
      WithName(new QRadioButton(QStringLiteral("Menge ist unbedeutend"), MengeGrp), "EgalRdb");
  ManInputRdb =
      WithName(new QRadioButton(QStringLiteral("Man. Gewichtseingabe:"), MengeGrp), "ManInputRdb");
  ManGrammEdt = WithName(new QLineEdit(MengeGrp), "ManGrammEdt");
  ManGrammEdt->setMaximumWidth(90);
  for (QLabel* l : {AutoCalcRdb, Label5}) {
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
  }
  auto* weights = new QGridLayout(MengeGrp);
  weights->addWidget(CalcOKRdb, 0, 0);
  weights->addWidget(AutoCalcRdb, 0, 1, 1, 2);
  weights->addWidget(NotCalcRdb, 1, 0);
  weights->addWidget(Label5, 1, 1, 1, 2);
  weights->addWidget(EgalRdb, 2, 0, 1, 3);
  weights->addWidget(ManInputRdb, 3, 0, 1, 2);
  weights->addWidget(ManGrammEdt, 3, 2);
  weights->setColumnStretch(1, 1);

  GetBLSCodeBtn =
      WithName(new QPushButton(QStringLiteral("&BLS-Code zuweisen"), this), "GetBLSCodeBtn");
  ErrMsgTxt = WithName(new QLabel(this), "ErrMsgTxt");
  ErrMsg2Txt = WithName(new QLabel(this), "ErrMsg2Txt");
  for (QLabel* l : {ErrMsgTxt, ErrMsg2Txt}) {
    SetLabelColour(l, QColor(0xFF, 0, 0));
    l->setWordWrap(true);
  }

  StoffGrd = NewGrid("StoffGrd", this);
  SetHeader(StoffGrd, 611);
  const int resultWidths[] = {240, 90, 90, 78, 80};
  for (int c = 0; c < 5; ++c) StoffGrd->setColumnWidth(c, resultWidths[c]);
  StoffGrd->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  Label2 = WithName(new QLabel(QStringLiteral("Stoff-Filter:"), this), "Label2");
  BLSFilterCoBo = WithName(new QComboBox(this), "BLSFilterCoBo");
  BLSFilterCoBo->setMinimumContentsLength(24);
  Label2->setBuddy(BLSFilterCoBo);
  OutputResultBtn =
      WithName(new QPushButton(QStringLiteral("Ausgabe der Werte"), this), "OutputResultBtn");
  ErrMsg3Txt = WithName(new QLabel(this), "ErrMsg3Txt");
  ErrMsg3Txt->setFont(bold);
  HelpBtn = WithName(new QPushButton(QStringLiteral("&Hilfe"), this), "HelpBtn");
  CloseBtn =
      ClosesWindow(WithName(new QPushButton(QString::fromUtf8("&Schließen"), this), "CloseBtn"));
  // With auto-default off, pressing Enter, for example in ManGrammEdt, does not press one of these
  // buttons.
  for (QPushButton* b : {GetBLSCodeBtn, OutputResultBtn, HelpBtn, CloseBtn})
    b->setAutoDefault(false);

  auto* title = new QHBoxLayout;
  title->addWidget(Label1);
  title->addWidget(TitleTxt, 1);
  auto* lineTools = new QVBoxLayout;
  lineTools->addWidget(MengeGrp);
  lineTools->addWidget(GetBLSCodeBtn);
  lineTools->addWidget(ErrMsgTxt);
  lineTools->addWidget(ErrMsg2Txt);
  lineTools->addStretch(1);
  auto* upper = new QHBoxLayout;
  upper->addWidget(ZutatGrd, 1);
  upper->addLayout(lineTools);
  auto* filter = new QHBoxLayout;
  filter->addWidget(Label2);
  filter->addWidget(BLSFilterCoBo);
  filter->addSpacing(12);
  filter->addWidget(ErrMsg3Txt, 1);
  filter->addWidget(OutputResultBtn);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(HelpBtn);
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(title);
  layout->addLayout(upper, 3);
  layout->addLayout(filter);
  layout->addWidget(StoffGrd, 4);
  layout->addLayout(buttons);
  resize(900, 640);

  // This also fires when ShowCalcLines calls setCurrentCell, and fillingControls makes
  // ZutatGrdClick return at once then.
  connect(ZutatGrd, &QTableWidget::currentCellChanged, this, [this] { ZutatGrdClick(); });
  connect(ZutatGrd, &QTableWidget::cellDoubleClicked, this, [this] { ZutatGrdDblClick(); });
  connect(GetBLSCodeBtn, &QPushButton::clicked, this, [this] { ZutatGrdDblClick(); });
  // textChanged also fires on the setText in ZutatGrdClick, which fillingControls masks.
  connect(ManGrammEdt, &QLineEdit::textChanged, this, [this] { ManGrammEdtChange(); });
  connect(ManInputRdb, &QRadioButton::clicked, this, [this] { ManGrammEdtChange(); });
  connect(EgalRdb, &QRadioButton::clicked, this, [this] { EgalRdbClick(); });
  connect(BLSFilterCoBo, &QComboBox::currentIndexChanged, this, [this] {
    // Refills and restores of the combo by the code set filling_, so they never write option 53
    // back or notify the other dialogs.
    if (!filling_) BLSFilterCoBoChange();
  });
  connect(OutputResultBtn, &QPushButton::clicked, this, [this] { OutputResultBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

  FillFilterCombo();
  // The handle is kept so the destructor can remove the listener again.
  if (ctx().nutrients)
    filterListener_ = ctx().nutrients->AddFilterListListener([this] { FillFilterCombo(); });
  if (LangDlg) LangDlg->TranslateForm(this);
}

TBLSZutatDlg::~TBLSZutatDlg() {
  if (ctx().nutrients) ctx().nutrients->RemoveFilterListListener(filterListener_);
  // Cleared only while still this dialog, so a newer dialog's registration survives.
  if (ctx().calc == this) ctx().calc = nullptr;
  if (BLSZutatDlg == this) BLSZutatDlg = nullptr;
}

// After a refill the first entry is current, or none when the list is empty; option 53 is applied
// only later by SetFilterFromOption.
void TBLSZutatDlg::FillFilterCombo() {
  filling_ = true;
  BLSFilterCoBo->clear();
  if (ctx().nutrients)
    for (const std::string& entry : ctx().nutrients->FilterEntries())
      BLSFilterCoBo->addItem(toQ(entry));
  filling_ = false;
}

// -1 when the grid has no current row.
int TBLSZutatDlg::SelectedLine() const {
  return ZutatGrd->currentRow();
}

int TBLSZutatDlg::FilterItem() const {
  return BLSFilterCoBo->currentIndex();
}

void TBLSZutatDlg::SetFilterFromOption() {
  const int option = ctx().options ? ctx().options->Int(53) : -1;
  filling_ = true;
  // An option outside the list, or no options store (-1), falls back to entry 0: option 7 with
  // five entries selects entry 0.
  BLSFilterCoBo->setCurrentIndex(option >= 0 && option < BLSFilterCoBo->count() ? option : 0);
  filling_ = false;
}

void TBLSZutatDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// The first ShowCalcResult runs before RecalcAllLines, and ShowCalcLines draws the result again
// afterwards.
void TBLSZutatDlg::FormShow() {
  TitleTxt->setText(calcRecipe ? toQ(calcRecipe->title) : QString());
  SetFilterFromOption();
  // The food browser's filter list takes option 53 as it stands.
  if (ctx().nutrients && ctx().options) ctx().nutrients->SetChosenFilter(ctx().options->Int(53));
  LoadLineFoods();
  ShowCalcResult();
  RecalcAllLines();
  ShowCalcLines();
  // Called directly because the setCurrentCell in ShowCalcLines was masked; this sets the weight
  // controls for the current line.
  ZutatGrdClick();
  CenterOnForm(this);
}

// The selection is read before the row count changes, so the same line stays current across
// refills.
void TBLSZutatDlg::ShowCalcLines() {
  const int selected = SelectedLine();
  const auto rows = IngredientRows();
  ZutatGrd->setRowCount(static_cast<int>(rows.size()));
  // With no lines the grid is emptied and the messages and result are left as they were.
  if (rows.empty()) return;
  fillingControls = true;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) SetRow(ZutatGrd, r, rows[r]);
  PaintRows();
  // A selection beyond the lines falls back to row 0: row 7 after the lines shrank to 5 becomes
  // row 0.
  const int line = selected >= 0 && selected < LineCount() ? selected : 0;
  ZutatGrd->setCurrentCell(line, 0);
  fillingControls = false;
  ShowLineMessages(line);
  SetFilterFromOption();
  LoadLineFoods();
  ShowCalcResult();
}

// Headings are dark grey with white text, yellow text when selected. Unimportant lines and
// converted lines with a BLS code are green, converted lines without a code yellow, all others
// red; the selected row gets the stronger tint.
void TBLSZutatDlg::PaintRows() {
  const int selected = SelectedLine();
  // Bounded by both the grid and the lines, so rows beyond either are left unpainted.
  for (int r = 0; r < ZutatGrd->rowCount() && r < LineCount(); ++r) {
    const BLSCALC& c = lines[r];
    const bool sel = r == selected;
    QColor back, text = Qt::black;
    if (c.isHeading) {
      back = QColor(0x40, 0x40, 0x40);
      text = sel ? QColor(0xFF, 0xFF, 0) : QColor(Qt::white);
    } else if (c.isUnimportant || (c.isConverted && !c.blsCode.empty())) {
      back = sel ? QColor(0xB0, 0xFF, 0xB0) : QColor(0xE0, 0xFF, 0xE0);
    } else if (c.isConverted) {
      back = sel ? QColor(0xFF, 0xFF, 0xB0) : QColor(0xFF, 0xFF, 0xE0);
    } else {
      back = sel ? QColor(0xFF, 0xB0, 0xB0) : QColor(0xFF, 0xE0, 0xE0);
    }
    for (int col = 0; col < 5; ++col) {
      if (QTableWidgetItem* item = ZutatGrd->item(r, col)) {
        item->setBackground(back);
        item->setForeground(text);
      }
    }
  }
}

void TBLSZutatDlg::ZutatGrdClick() {
  if (fillingControls) return;
  const int line = SelectedLine();
  if (line < 0 || line >= LineCount()) return;
  PaintRows();
  const BLSCALC& c = lines[line];
  // Heading lines hide the weight group, the code button and both messages.
  const bool visible = !c.isHeading;
  for (QWidget* w : std::initializer_list<QWidget*>{MengeGrp, GetBLSCodeBtn, ErrMsgTxt, ErrMsg2Txt})
    w->setVisible(visible);
  if (visible) {
    // Keeps this setText from running ManGrammEdtChange and marking the line as manual.
    fillingControls = true;
    ManGrammEdt->setText(toQ(c.manualGramsText));
    fillingControls = false;
    // Unimportant wins over manual, manual over converted; only converted and unconverted lines
    // refresh the messages.
    if (c.isUnimportant) {
      EgalRdb->setChecked(true);
    } else if (c.isManual) {
      ManInputRdb->setChecked(true);
    } else if (c.isConverted) {
      CalcOKRdb->setChecked(true);
      ShowLineMessages(line);
    } else {
      NotCalcRdb->setChecked(true);
      ShowLineMessages(line);
    }
  }
  ShowCalcResult();
}

void TBLSZutatDlg::ShowLineMessages(int line) {
  // The first text goes to ErrMsgTxt, the second to ErrMsg2Txt.
  const auto texts = LineMessages(line);
  ErrMsgTxt->setText(toQ(texts[0]));
  ErrMsg2Txt->setText(toQ(texts[1]));
}

void TBLSZutatDlg::ZutatGrdDblClick() {
  if (SelectedLine() < 0 || SelectedLine() >= LineCount()) return;
  ChooseFoodForLine();
}

// The chooseFood callback takes precedence over BLSChooseDlg. key and name start empty and stay
// empty if neither is there, yet SetLineFood still runs with them.
void TBLSZutatDlg::ChooseFoodForLine() {
  const int line = SelectedLine();
  std::string key, name;
  if (chooseFood)
    chooseFood(lines[line].ingredient, key, name);
  else if (BLSChooseDlg)
    BLSChooseDlg->ChooseFoodFor(lines[line].ingredient, key, name);
  SetLineFood(line, key, name);  // the lines are read and summed again either way
  ShowCalcLines();
}

void TBLSZutatDlg::ManGrammEdtChange() {
  if (fillingControls) return;
  const int line = SelectedLine();
  if (line < 0 || line >= LineCount()) return;
  ManInputRdb->setChecked(true);
  // Any edit, clearing the field included, makes the line manual; the text is passed untrimmed.
  SetManualGrams(line, fromQ(ManGrammEdt->text()));
  ShowCalcLines();
}

void TBLSZutatDlg::EgalRdbClick() {
  const int line = SelectedLine();
  if (line < 0 || line >= LineCount()) return;
  SetUnimportant(line);
  ShowCalcLines();
}

// After the refresh, the read-only radio buttons show whether the automatic conversion of the line
// succeeded.
void TBLSZutatDlg::AutoCalcRdbClick() {
  const int line = SelectedLine();
  if (line < 0 || line >= LineCount()) return;
  SetAutomatic(line);
  ShowCalcLines();
  if (lines[line].isConverted) {
    CalcOKRdb->setChecked(true);
  } else {
    NotCalcRdb->setChecked(true);
  }
}

void TBLSZutatDlg::ShowCalcResult() {
  SetFilterFromOption();
  // Sums for the current filter and selected line; setting the row count to the result drops rows
  // left from a longer result.
  const auto rows = ResultRows(FilterItem(), SelectedLine());
  StoffGrd->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) SetRow(StoffGrd, r, rows[r]);
}

void TBLSZutatDlg::ShowCalcState() {
  // Header item 2 is replaced by the serving title; the status is green when complete and red
  // otherwise.
  StoffGrd->setHorizontalHeaderItem(2, new QTableWidgetItem(toQ(ServingColumnTitle())));
  ErrMsg3Txt->setText(toQ(StatusText()));
  SetLabelColour(ErrMsg3Txt, complete ? QColor(0, 0x80, 0) : QColor(0xFF, 0, 0));
}

void TBLSZutatDlg::BLSFilterCoBoChange() {
  const int item = BLSFilterCoBo->currentIndex();
  // Stores the choice in option 53 and hands it to the nutrient table. It then tells either the
  // filterChanged callback or, when there is none, BLSMainDlg, and redraws the result.
  if (ctx().options) ctx().options->SetParaInt(53, item);
  if (ctx().nutrients) ctx().nutrients->SetChosenFilter(item);
  if (filterChanged)
    filterChanged(item);
  else if (BLSMainDlg)
    BLSMainDlg->FilterChosenElsewhere();
  ShowCalcResult();
}

void TBLSZutatDlg::OutputResultBtnClick() {
  NutrientReport report;
  report.title = fromQ(TitleTxt->text());
  // Missing cells become empty strings, so every row carries five texts.
  const auto cell = [](QTableWidget* g, int r, int c) {
    const QTableWidgetItem* item = g->item(r, c);
    return item ? fromQ(item->text()) : std::string();
  };
  // The report copies the grids as shown, so it matches what is on screen.
  for (int r = 0; r < ZutatGrd->rowCount(); ++r)
    report.ingredientRows.push_back({cell(ZutatGrd, r, 0), cell(ZutatGrd, r, 1),
                                     cell(ZutatGrd, r, 2), cell(ZutatGrd, r, 3),
                                     cell(ZutatGrd, r, 4)});
  for (int r = 0; r < StoffGrd->rowCount(); ++r)
    report.resultRows.push_back({cell(StoffGrd, r, 0), cell(StoffGrd, r, 1), cell(StoffGrd, r, 2),
                                 cell(StoffGrd, r, 3), cell(StoffGrd, r, 4)});
  const QTableWidgetItem* title = StoffGrd->horizontalHeaderItem(2);
  report.servingTitle = title ? fromQ(title->text()) : std::string();
  report.status = fromQ(ErrMsg3Txt->text());
  OutputNutrientReport(report);
}

void TBLSZutatDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgBLSNCalc);
}

void TBLSZutatDlg::CloseBtnClick() {
  // Closing stores the nutrient sums and hands the energy to the editor before the dialog is
  // accepted.
  StoreNutrientSums();
  HandEnergyToEditor();
  accept();
}

void TBLSZutatDlg::keyPressEvent(QKeyEvent* event) {
  // Escape goes through CloseBtnClick instead of reject, so it stores the sums as Close does.
  if (event->key() == Qt::Key_Escape) {
    CloseBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TBLSZutatDlg::eventFilter(QObject* watched, QEvent* event) {
  // Reacting on release lets a click on the label finish as a button's would; returning true keeps
  // the label from handling it too.
  if (event->type() == QEvent::MouseButtonRelease &&
      (watched == AutoCalcRdb || watched == Label5)) {
    AutoCalcRdbClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tav
