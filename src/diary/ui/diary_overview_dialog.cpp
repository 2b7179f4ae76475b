/*
 * Builds and runs the diary overview window. It has a nutrition page with the chosen day's entries
 * and a period table, a weight page with an editable weight log, and a chart that draws either
 * page. The period (calendar day plus a span or an end date) drives the window: each change saves
 * the module's months, loads the months the period touches, refills both grids from the module's
 * text grids and schedules a chart repaint. The `filling_` flag marks fills made by code, so the
 * grid and combo signals they raise do not write back into the module. Chart and filter choices
 * live in the options store; they are read when the window is shown and written when it closes,
 * and changes made elsewhere arrive through a diary listener.
 */
#include "diary/ui/diary_overview_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "diary/day_panel_lines.h"
#include "diary/diary_charts.h"
#include "diary/diary_module.h"
#include "diary/diary_text.h"
#include "diary/ui/calendar_window.h"
#include "diary/ui/day_panel_window.h"
#include "diary/ui/diary_pictures.h"
#include "diary/ui/end_date_dialog.h"
#include "diary/ui/frozen_column_table.h"
#include "diary/ui/intake_tables_dialog.h"
#include "diary/ui/person_list_dialog.h"
#include "nutrients/nutrient_table.h"
#include "nutrients/recipe_calc.h"
#include "nutrients/ui/filter_group_dialog.h"
#include "nutrients/ui/food_browser_dialog.h"
#include "nutrients/ui/nutrient_calc_dialog.h"
#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "recipedb/ui/ingredient_links.h"
#include "recipes/ui/recipe_list_window.h"
#include "services/amounts.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/form_controls.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/main_window_access.h"
#include "services/ui/named_controls.h"
#include "services/ui/pane_parts.h"
#include "services/ui/selected_row.h"
#include "services/ui/style_icons.h"

namespace tav {

// Shared pointer to the overview window; null until assigned.
TENViewDayDlg* ENViewDayDlg = nullptr;

namespace {

// The paint box of the charts.
class GraphBox : public QWidget {
 public:
  // No parent yet: adding the box to GraphPnl's layout reparents it. The minimum height of 120
  // keeps some chart visible when the splitter squeezes the lower half.
  explicit GraphBox(TENViewDayDlg* owner) : QWidget(nullptr), owner_(owner) {
    setObjectName(QStringLiteral("PaintGraph"));
    setMinimumHeight(120);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Each paint hands the painter and the current size to the window, which lays out and draws
    // the whole chart; the box holds no chart state of its own.
    owner_->PaintGraphPaint(p, width(), height());
  }

 private:
  // The box is a descendant of the window and is destroyed with it.
  TENViewDayDlg* owner_;
};

// Marks drawn over the grids' cells: the calculated check or cross, and the requirement marks
// of the period table ('>' '<' red arrows, 'O' 'U' green).
class MarkDelegate : public QStyledItemDelegate {
 public:
  MarkDelegate(QObject* parent, bool period) : QStyledItemDelegate(parent), period_(period) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QString text = index.data().toString();
    const QRect r = option.rect;
    // The check mark sits in column 1 of the period table and column 2 of the day table. Row 0 is
    // the hidden title row and is left to the base class.
    const int markColumn = period_ ? 1 : 2;
    if (index.column() == markColumn && index.row() > 0) {
      // The base paint gets an empty index, so none of the cell's own text is drawn. The fill
      // below then puts the selection or base colour under the picture.
      QStyledItemDelegate::paint(p, option, QModelIndex());
      p->fillRect(r, option.state & QStyle::State_Selected ? option.palette.highlight()
                                                           : option.palette.base());
      // A cell holding exactly one space counts as calculated; any other text shows the
      // not-calculated picture. It is scaled to 16 by 16 to fit the 16-pixel rows that Grid sets.
      p->drawPixmap(r.left() + 2, r.top(),
                    DiaryPixmap(text == QStringLiteral(" ") ? DiaryPicture::Calculated
                                                            : DiaryPicture::NotCalculated)
                        .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      return;
    }
    // Requirement marks: the first character picks the picture and colour, and the rest is drawn
    // as text 17 pixels in, beside the picture. For example, a cell '>12' shows the up arrow
    // followed by '12'.
    if (period_ && index.row() > 0 && !text.isEmpty() &&
        QStringLiteral("><OU").contains(text.front())) {
      const QChar c = text.front();
      // '>' and '<' take the alarm colour and their arrows; 'O' and 'U' share the met picture and
      // the other colour.
      const bool alarm = c == u'>' || c == u'<';
      p->fillRect(r, option.palette.base());
      p->drawPixmap(r.left(), r.top(),
                    DiaryPixmap(c == u'>'   ? DiaryPicture::ArrowUp
                                : c == u'<' ? DiaryPicture::ArrowDown
                                            : DiaryPicture::Met));
      p->setPen(alarm ? FromColorRef(0x0000FF) : FromColorRef(0x008000));
      p->drawText(r.adjusted(17, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.mid(1));
      return;
    }
    QStyledItemDelegate::paint(p, option, index);
  }

 private:
  // True for the period table, whose check column is 1 and which also carries requirement marks;
  // false for the day table.
  bool period_;
};

// Row 0 holds the titles as the diary fills its grids; it is hidden and the titles stand in the
// header, which stays in place while the rows scroll. The first `frozen` columns stay in place
// while the others scroll sideways.
FrozenColumnTable* Grid(QWidget* parent, const char* name, int frozen) {
  // Rows default to 16 pixels, with 14 as the least, and columns start at 100 pixels; FitColumns
  // later only widens them.
  auto* g = new FrozenColumnTable(parent, frozen);
  g->setObjectName(QString::fromLatin1(name));
  g->verticalHeader()->setVisible(false);
  g->horizontalHeader()->setHighlightSections(false);
  g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  g->verticalHeader()->setDefaultSectionSize(16);
  g->verticalHeader()->setMinimumSectionSize(14);
  g->horizontalHeader()->setDefaultSectionSize(100);
  return g;
}

// A grid filled by the diary: row 0 holds the titles as the program's grids do.
void CopyGrid(const TextGrid& from, QTableWidget* to, int keepTitleColumns) {
  // The title columns are kept even when the diary's grid is narrower: an empty day grid still
  // keeps its 3 titled columns. At least one row remains for the hidden title row.
  to->setColumnCount(std::max(from.ColCount(), keepTitleColumns));
  to->setRowCount(std::max(1, from.RowCount()));
  {
    // A year is some 55,000 cells: the view hears of them once, not cell by cell.
    const QSignalBlocker quiet(to->model());
    // Source row 0 is skipped because SetTitle writes the titles after the copy; a source of 5
    // rows fills rows 1 to 4.
    for (int r = 1; r < from.RowCount(); ++r)
      for (int c = 0; c < from.ColCount(); ++c) {
        auto* item = new QTableWidgetItem(toQ(from.Cell(c, r)));
        // Cells are read-only: amounts change through the amount box, not in the grid.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        to->setItem(r, c, item);
      }
  }
  // The blocked model sent no change signals, so the viewport is asked to repaint once here.
  to->viewport()->update();
}

void SetTitle(QTableWidget* g, int column, const std::string& text) {
  // The grid grows to take the column, and a title row is made if there is none.
  if (column >= g->columnCount()) g->setColumnCount(column + 1);
  if (g->rowCount() < 1) g->setRowCount(1);
  auto* item = new QTableWidgetItem(toQ(text));
  // Only enabled: the title cell can be neither selected nor edited.
  item->setFlags(Qt::ItemIsEnabled);
  QFont f = item->font();
  f.setBold(true);
  item->setFont(f);
  // The header gets a copy and row 0 keeps the original, so code reading row 0 still finds the
  // title while the header shows it.
  g->setHorizontalHeaderItem(column, item->clone());
  // On the weight grid this setItem raises cellChanged. SetWeightColumns sets filling_ first, so
  // the handler ignores it.
  g->setItem(0, column, item);
  g->setRowHidden(0, true);
}

// Every column at least as wide as its title and, for the first `byContents` columns, its
// widest text among the rows shown.
void FitColumns(QTableWidget* g, int byContents) {
  // Hidden columns, such as the weight grid's time column when MultiDataDay is off, keep their
  // width of 0.
  for (int c = 0; c < g->columnCount(); ++c) {
    if (g->isColumnHidden(c)) continue;
    int need = g->horizontalHeader()->sectionSizeHint(c);
    if (c < byContents)
      need = std::max(need, static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(c));
    // Columns are only widened, never narrowed, so a larger width set earlier or by hand stays.
    if (g->columnWidth(c) < need) g->setColumnWidth(c, need);
  }
}

QWidget* TitledPane(QWidget* parent, const char* stripName, QLabel*& caption, const char* text) {
  // The strip's button row is not used by these panes.
  QHBoxLayout* buttons = nullptr;
  QWidget* strip = PaneTitleStrip(parent, stripName, caption, buttons);
  caption->setText(toQ(text));
  return strip;
}

int Option(int id, int fallback) {
  // v starts at the fallback. When there is no options store or the id can't be read, the fallback
  // comes back: Option(53, 0) gives 0 without an options store.
  int v = fallback;
  return ctx().options && ctx().options->GetParaInt(id, &v) ? v : fallback;
}

}  // namespace

TENViewDayDlg::TENViewDayDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ENViewDayDlg"));
  setWindowTitle(
      toQ("Pers\xF6nliche Ern\xE4hrungs- und Gewichts-\xDC"
          "bersicht"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);
  resize(874, 638);

  // Menu and tool bar.
  MainMnu = Named<QMenuBar>(this, "MainMnu");
  QMenu* file = MainMnu->addMenu(toQ("&Datei"));
  file->menuAction()->setObjectName(QStringLiteral("Datei1"));
  CloseENModulMnu =
      file->addAction(toQ("Ern\xE4hrungs-Modul schlie\xDF"
                          "en"));
  QMenu* view = MainMnu->addMenu(toQ("Ansicht"));
  view->menuAction()->setObjectName(QStringLiteral("Ansicht1"));
  ErnaehrungMnu = view->addAction(toQ("Ern\xE4hrungs-Ansicht"));
  GewichtMnu = view->addAction(toQ("Gewichtsdarstellung"));
  view->addSeparator();
  ViewTableMnu = view->addAction(toQ("Darstellung als Tabelle"));
  ViewGraphMnu = view->addAction(toQ("Darstellung als Graph"));
  QMenu* diet = MainMnu->addMenu(toQ("Ern\xE4hrung"));
  diet->menuAction()->setObjectName(QStringLiteral("Ernaehrung1"));
  VerbrauchslisteMnu = diet->addAction(toQ("&Verbrauchsliste einblenden"));
  VerbrauchslisteMnu->setShortcut(Qt::Key_F11);
  VerbrauchslisteMnu->setCheckable(true);
  diet->addSeparator();
  StammdatenMnu = diet->addAction(toQ("Stammdaten der aktuellen Person ..."));
  ZufuhrMnu = diet->addAction(toQ("Stoff-Zufuhr-Tabellen ..."));
  QMenu* info = MainMnu->addMenu(toQ("&Info"));
  info->menuAction()->setObjectName(QStringLiteral("Info1"));
  InfoMnu = info->addAction(toQ("Info zu Tavolin"));
  for (auto [a, n] : {std::pair{CloseENModulMnu, "CloseENModulMnu"},
                      {ErnaehrungMnu, "ErnaehrungMnu"},
                      {GewichtMnu, "GewichtMnu"},
                      {ViewTableMnu, "ViewTableMnu"},
                      {ViewGraphMnu, "ViewGraphMnu"},
                      {VerbrauchslisteMnu, "VerbrauchslisteMnu"},
                      {StammdatenMnu, "StammdatenMnu"},
                      {ZufuhrMnu, "ZufuhrMnu"},
                      {InfoMnu, "InfoMnu"}})
    a->setObjectName(QString::fromLatin1(n));
  // The four view actions mark the current page and display. The starting marks show the nutrition
  // page as a table, matching the panes shown at start below.
  for (QAction* a : {ErnaehrungMnu, GewichtMnu, ViewTableMnu, ViewGraphMnu}) a->setCheckable(true);
  ErnaehrungMnu->setChecked(true);
  ViewTableMnu->setChecked(true);

  ENToolBar = Named<QToolBar>(this, "ENToolBar");
  ENToolBar->setIconSize(QSize(24, 24));
  ENToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  TBViewModeSwitch = ENToolBar->addAction(StyleIcon(style(), QStyle::SP_BrowserReload), QString());
  TBViewModeSwitch->setObjectName(QStringLiteral("TBViewModeSwitch"));
  TBViewModeSwitch->setToolTip(toQ("Umschalten zwischen Verbrauchs- und Gewichtsansicht"));
  TBGraph = ENToolBar->addAction(StyleIcon(style(), QStyle::SP_FileDialogContentsView), QString());
  TBGraph->setObjectName(QStringLiteral("TBGraph"));
  TBGraph->setToolTip(toQ("Umschalten zwischen Tabelle und Graph"));
  ENToolBar->addSeparator();
  PersonBtn = Captioned<QPushButton>(ENToolBar, "PersonBtn", "Person:");
  PersonCoBo = Named<QComboBox>(ENToolBar, "PersonCoBo");
  PersonCoBo->setMinimumWidth(145);
  StoffFiltBtn = Captioned<QPushButton>(ENToolBar, "StoffFiltBtn", "Stoff-Filter: ");
  BLSFilterCoBo = Named<QComboBox>(ENToolBar, "BLSFilterCoBo");
  BLSFilterCoBo->setMinimumWidth(145);
  // Tool-bar buttons: flat, and like the bar's other buttons they leave the keyboard where it is.
  for (QPushButton* b : {PersonBtn, StoffFiltBtn}) {
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  ENToolBar->addWidget(PersonBtn);
  ENToolBar->addWidget(PersonCoBo);
  ENToolBar->addSeparator();
  ENToolBar->addWidget(StoffFiltBtn);
  ENToolBar->addWidget(BLSFilterCoBo);
  ENToolBar->addSeparator();
  HelpBtn = ENToolBar->addAction(StyleIcon(style(), QStyle::SP_MessageBoxQuestion), QString());
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  HelpBtn->setToolTip(toQ("Hilfe"));
  auto* spacer = new QWidget(ENToolBar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  ENToolBar->addWidget(spacer);
  TBInfo = ENToolBar->addAction(StyleIcon(style(), QStyle::SP_MessageBoxInformation), QString());
  TBInfo->setObjectName(QStringLiteral("TBInfo"));
  TBInfo->setToolTip(toQ("Info / Web"));

  // The parameter band: the period on the left, the nutrition or the weight page on its right.
  auto* ParamPnl = Named<QWidget>(nullptr, "ParamPnl");
  auto* Panel1 = Named<QWidget>(ParamPnl, "Panel1");
  // The period column keeps 222 pixels and the calendar panel 193 by 193, so the band's other page
  // takes all remaining width.
  Panel1->setFixedWidth(222);
  QWidget* periodStrip = TitledPane(Panel1, "RezTitle", RezTitle, "  Zeitraum");
  DiffDateRdb = Captioned<QRadioButton>(Panel1, "DiffDateRdb", "Zeitraum:");
  DiffDateRdb->setChecked(true);
  DiffDateCoBo = Named<QComboBox>(Panel1, "DiffDateCoBo");
  DatePnl = Named<QWidget>(Panel1, "DatePnl");
  DatePnl->setFixedSize(193, 193);
  // Each day picked in the calendar runs OverviewDateChanged, which saves, reloads and refreshes
  // for the new period.
  Calendar = DockCalendar(DatePnl, [this] { OverviewDateChanged(); });
  DateMoreDaysRDB = Captioned<QRadioButton>(Panel1, "DateMoreDaysRDB", "bis zum");
  DateToBtn = Captioned<QPushButton>(Panel1, "DateToBtn", "< Bitte w\xE4hlen >");
  auto* periodColumn = new QVBoxLayout(Panel1);
  periodColumn->setContentsMargins(0, 0, 0, 0);
  periodColumn->addWidget(periodStrip);
  auto* spanRow = new QHBoxLayout;
  spanRow->setContentsMargins(8, 0, 8, 0);
  spanRow->addWidget(DiffDateRdb);
  spanRow->addWidget(DiffDateCoBo, 1);
  periodColumn->addLayout(spanRow);
  periodColumn->addWidget(DatePnl, 0, Qt::AlignHCenter);
  auto* endRow = new QHBoxLayout;
  endRow->setContentsMargins(8, 0, 8, 0);
  endRow->addWidget(DateMoreDaysRDB);
  endRow->addWidget(DateToBtn, 1);
  periodColumn->addLayout(endRow);
  periodColumn->addStretch(1);

  TagPnl = Named<QWidget>(ParamPnl, "TagPnl");
  QLabel* Panel5 = nullptr;
  QWidget* dayStrip = TitledPane(TagPnl, "Panel5", Panel5, "   Tagesverbrauch");
  auto* VerbrauchDataPnl = Named<QGroupBox>(TagPnl, "VerbrauchDataPnl");
  VerbrauchDataPnl->setTitle(toQ(" Rezepte && Nahrungsmittel des Tages: "));
  // The day grid keeps its first three columns in place, including the check column, while the
  // nutrient columns scroll sideways.
  FrozenColumnTable* dayGrid = Grid(VerbrauchDataPnl, "DayGrd", 3);
  DayGrd = dayGrid;
  DayGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
  DayGrd->setSelectionMode(QAbstractItemView::SingleSelection);
  DayGrd->setItemDelegate(new MarkDelegate(DayGrd, false));
  // The frozen columns are drawn by a view of their own and need their own delegate; the check
  // column lies in that frozen part.
  dayGrid->SetFrozenDelegate(new MarkDelegate(dayGrid->FrozenView(), false));
  auto* DayEditPnl = Named<QWidget>(VerbrauchDataPnl, "DayEditPnl");
  auto* Menge1Txt = Captioned<QLabel>(DayEditPnl, "Menge1Txt", "Menge:");
  MengeEdt = Named<QLineEdit>(DayEditPnl, "MengeEdt");
  MengeEdt->setMaximumWidth(60);
  Menge2Txt = Captioned<QLabel>(DayEditPnl, "Menge2Txt", "Portionen");
  CalcRezeptBtn = Captioned<QPushButton>(DayEditPnl, "CalcRezeptBtn", "&Berechnen");
  CallRezeptBtn = Captioned<QPushButton>(DayEditPnl, "CallRezeptBtn", "&Anzeigen");
  DelRezeptBtn = Captioned<QPushButton>(DayEditPnl, "DelRezeptBtn", "&Entfernen");
  auto* editRow = new QHBoxLayout(DayEditPnl);
  editRow->setContentsMargins(0, 2, 0, 0);
  editRow->addWidget(Menge1Txt);
  editRow->addWidget(MengeEdt);
  editRow->addWidget(Menge2Txt);
  editRow->addSpacing(30);
  editRow->addWidget(CalcRezeptBtn);
  editRow->addSpacing(12);
  editRow->addWidget(CallRezeptBtn);
  editRow->addWidget(DelRezeptBtn);
  editRow->addStretch(1);
  auto* dayColumn = new QVBoxLayout(VerbrauchDataPnl);
  dayColumn->addWidget(DayGrd, 1);
  dayColumn->addWidget(DayEditPnl);
  auto* GraphItemsPnl = Named<QGroupBox>(TagPnl, "GraphItemsPnl");
  GraphItemsPnl->setTitle(toQ(" Darzustellende Stoffe im Graphen:  "));
  Graph1CoBo = Named<QComboBox>(GraphItemsPnl, "Graph1CoBo");
  Graph2Chk = Captioned<QCheckBox>(GraphItemsPnl, "Graph2Chk", ":");
  Graph2CoBo = Named<QComboBox>(GraphItemsPnl, "Graph2CoBo");
  QPalette red = Graph1CoBo->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  red.setColor(QPalette::Text, Qt::red);
  Graph1CoBo->setPalette(red);
  QPalette green = Graph2CoBo->palette();
  green.setColor(QPalette::ButtonText, QColor(0, 128, 0));
  green.setColor(QPalette::Text, QColor(0, 128, 0));
  Graph2CoBo->setPalette(green);
  auto* graphRow = new QHBoxLayout(GraphItemsPnl);
  graphRow->addWidget(Graph1CoBo, 1);
  graphRow->addSpacing(24);
  graphRow->addWidget(Graph2Chk);
  graphRow->addWidget(Graph2CoBo, 1);
  auto* tagColumn = new QVBoxLayout(TagPnl);
  tagColumn->setContentsMargins(0, 0, 0, 0);
  tagColumn->addWidget(dayStrip);
  tagColumn->addWidget(VerbrauchDataPnl, 1);
  tagColumn->addWidget(GraphItemsPnl);

  GewichtPnl = Named<QWidget>(ParamPnl, "GewichtPnl");
  QLabel* Panel3 = nullptr;
  QWidget* weightStrip = TitledPane(GewichtPnl, "Panel3", Panel3, "   Gewichtsliste");
  auto* GewichtListPnl = Named<QGroupBox>(GewichtPnl, "GewichtListPnl");
  GewichtListPnl->setTitle(toQ(" Gewichtsverlauf: "));
  // Only the date column stays in place while the weight columns scroll.
  GewichtGrd = Grid(GewichtListPnl, "GewichtGrd", 1);
  // A selected cell takes what is typed, as in any grid. Not on a change of the current cell:
  // the grid makes a cell current as it opens, and that alone opens no editor.
  GewichtGrd->setEditTriggers(QAbstractItemView::DoubleClicked |
                              QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  auto* weightList = new QVBoxLayout(GewichtListPnl);
  weightList->addWidget(GewichtGrd);
  auto* CompareItemPnl = Named<QGroupBox>(GewichtPnl, "CompareItemPnl");
  CompareItemPnl->setTitle(toQ(" Vergleichslinie:  "));
  CompareItemChk = Captioned<QCheckBox>(CompareItemPnl, "CompareItemChk",
                                        "Folgende Werte mit im Graph ausgeben:");
  CompareItemCoBo = Named<QComboBox>(CompareItemPnl, "CompareItemCoBo");
  auto* compareRow = new QHBoxLayout(CompareItemPnl);
  compareRow->addWidget(CompareItemChk);
  compareRow->addWidget(CompareItemCoBo, 1);
  NewGewichtBtn = Captioned<QPushButton>(GewichtPnl, "NewGewichtBtn", "&Neue Eingabe");
  DelGewichtBtn = Captioned<QPushButton>(GewichtPnl, "DelGewichtBtn", "&Entfernen");
  auto* weightBottom = new QHBoxLayout;
  weightBottom->addWidget(NewGewichtBtn);
  weightBottom->addWidget(DelGewichtBtn);
  weightBottom->addWidget(CompareItemPnl, 1);
  auto* weightColumn = new QVBoxLayout(GewichtPnl);
  weightColumn->setContentsMargins(0, 0, 0, 0);
  weightColumn->addWidget(weightStrip);
  weightColumn->addWidget(GewichtListPnl, 1);
  weightColumn->addLayout(weightBottom);

  auto* bandRow = new QHBoxLayout(ParamPnl);
  bandRow->setContentsMargins(0, 0, 0, 0);
  bandRow->addWidget(Panel1);
  bandRow->addWidget(TagPnl, 1);
  bandRow->addWidget(GewichtPnl, 1);
  // The nutrition page is shown at start; the two pages share the band's width and only one is
  // visible at a time.
  GewichtPnl->hide();

  // Under the band: the period table or the chart.
  auto* lower = Named<QWidget>(nullptr, "LowerPnl");
  VerlaufPnl = Named<QWidget>(lower, "VerlaufPnl");
  QWidget* tableStrip = TitledPane(VerlaufPnl, "VerlaufTitleTxt", VerlaufTitleTxt, "");
  FrozenColumnTable* periodGrid = Grid(VerlaufPnl, "VerlaufGrd", 2);
  VerlaufGrd = periodGrid;
  // The period table is read-only.
  VerlaufGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VerlaufGrd->setItemDelegate(new MarkDelegate(VerlaufGrd, true));
  periodGrid->SetFrozenDelegate(new MarkDelegate(periodGrid->FrozenView(), true));
  auto* tableColumn = new QVBoxLayout(VerlaufPnl);
  tableColumn->setContentsMargins(0, 0, 0, 0);
  tableColumn->setSpacing(0);
  tableColumn->addWidget(tableStrip);
  tableColumn->addWidget(VerlaufGrd, 1);
  GraphPnl = Named<QWidget>(lower, "GraphPnl");
  QWidget* graphStrip = TitledPane(GraphPnl, "GraphTitleTxt", GraphTitleTxt, "");
  // Gets its parent only once graphColumn adds it to GraphPnl.
  PaintGraph = new GraphBox(this);
  auto* graphColumn = new QVBoxLayout(GraphPnl);
  graphColumn->setContentsMargins(0, 0, 0, 0);
  graphColumn->setSpacing(0);
  graphColumn->addWidget(graphStrip);
  graphColumn->addWidget(PaintGraph, 1);
  // The table shows first; ViewGraphMnuClick and GewichtMnuClick swap the two panes.
  GraphPnl->hide();
  auto* lowerColumn = new QVBoxLayout(lower);
  lowerColumn->setContentsMargins(0, 0, 0, 0);
  lowerColumn->addWidget(VerlaufPnl);
  lowerColumn->addWidget(GraphPnl);

  auto* Splitter2 = Named<QSplitter>(this, "Splitter2");
  Splitter2->setOrientation(Qt::Vertical);
  Splitter2->addWidget(ParamPnl);
  Splitter2->addWidget(lower);
  // Only the lower half grows when the window is enlarged; the band keeps its height.
  Splitter2->setStretchFactor(0, 0);
  Splitter2->setStretchFactor(1, 1);
  Splitter2->setSizes({275, 300});
  StatusBar = Named<QStatusBar>(this, "StatusBar");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setMenuBar(MainMnu);
  column->addWidget(ENToolBar);
  column->addWidget(Splitter2, 1);
  column->addWidget(StatusBar);

  // FormCreate.
  CurDate = Calendar->Date();
  // Five span choices; index 1 is the starting span, passed to PeriodBack as the combo index.
  for (int t = 470; t <= 474; ++t) DiffDateCoBo->addItem(toQ(GetLangText(t)));
  DiffDateCoBo->setCurrentIndex(1);
  ComputePeriod();
  // The grids get their titles before any diary data, so they show complete headers even before
  // FormShow fills them.
  DayGrd->setColumnCount(3);
  DayGrd->setRowCount(1);
  SetTitle(DayGrd, 0, GetLangText(562));
  SetTitle(DayGrd, 1, GetLangText(563));
  SetTitle(DayGrd, 2, GetLangText(564));
  DayGrd->setColumnWidth(0, 170);
  DayGrd->setColumnWidth(1, 80);
  DayGrd->setColumnWidth(2, 30);
  VerlaufGrd->setColumnCount(2);
  VerlaufGrd->setRowCount(1);
  SetTitle(VerlaufGrd, 0, GetLangText(466));
  SetTitle(VerlaufGrd, 1, GetLangText(564));
  VerlaufGrd->setColumnWidth(0, 80);
  VerlaufGrd->setColumnWidth(1, 30);
  // Five comparison choices; the position plus one is what the chart and option 71 use.
  for (int t = 620; t <= 624; ++t) CompareItemCoBo->addItem(toQ(GetLangText(t)));
  // Enter ends the edit of the field it is typed in and presses no button of its own accord:
  // the window has no default button (keyPressEvent).
  for (QPushButton* b : findChildren<QPushButton*>()) {
    // Both flags are cleared: autoDefault would make a button the dialog's default as soon as it
    // gets the focus.
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  connect(CloseENModulMnu, &QAction::triggered, this, [this] { close(); });
  connect(ErnaehrungMnu, &QAction::triggered, this, [this] { ErnaehrungMnuClick(); });
  connect(GewichtMnu, &QAction::triggered, this, [this] { GewichtMnuClick(); });
  connect(ViewTableMnu, &QAction::triggered, this, [this] { ViewTableMnuClick(); });
  connect(ViewGraphMnu, &QAction::triggered, this, [this] { ViewGraphMnuClick(); });
  // The menu switches the pane with true; FormShow calls the same method with false only to align
  // the check mark with the main window.
  connect(VerbrauchslisteMnu, &QAction::triggered, this, [this] { ToggleVerbrauchsliste(true); });
  connect(StammdatenMnu, &QAction::triggered, this, [] {
    // The active person is edited only when the module confirms that one exists.
    if (ENApplogMod && ENApplogMod->CheckPersonExists()) ENApplogMod->EditActivePerson();
  });
  connect(ZufuhrMnu, &QAction::triggered, this, [] {
    if (ZufuhrDlg) ZufuhrDlg->exec();
  });
  auto about = [] {
    if (MainWindowAccess* main = MainWindow()) main->ShowAboutBox();
  };
  connect(InfoMnu, &QAction::triggered, this, about);
  connect(TBInfo, &QAction::triggered, this, about);
  connect(TBViewModeSwitch, &QAction::triggered, this, [this] { TBViewModeSwitchClick(); });
  connect(TBGraph, &QAction::triggered, this, [this] { TBGraphClick(); });
  connect(PersonBtn, &QPushButton::clicked, this, [this] { PersonBtnClick(); });
  connect(StoffFiltBtn, &QPushButton::clicked, this, [this] { StoffFiltBtnClick(); });
  connect(HelpBtn, &QAction::triggered, this, [this] { HelpBtnClick(); });
  // activated fires only on a user's choice, not on setCurrentIndex, so the fills in FormShow and
  // RefreshOverviewGrids switch neither person nor filter.
  connect(PersonCoBo, &QComboBox::activated, this, [this] { PersonCoBoChange(); });
  connect(BLSFilterCoBo, &QComboBox::activated, this, [this] { BLSFilterCoBoChange(); });
  connect(DiffDateRdb, &QRadioButton::clicked, this, [this] { DiffDateRdbClick(); });
  // Choosing a span also returns from end-date mode to span mode.
  connect(DiffDateCoBo, &QComboBox::activated, this, [this] { DiffDateRdbClick(); });
  connect(DateMoreDaysRDB, &QRadioButton::clicked, this, [this] { DateMoreDaysRDBClick(); });
  connect(DateToBtn, &QPushButton::clicked, this, [this] { DateToBtnClick(); });
  // Qt passes the new current row first; the other arguments are dropped.
  connect(DayGrd, &QTableWidget::currentCellChanged, this,
          [this](int row) { DayGrdSelectCell(row); });
  connect(DayGrd, &QTableWidget::cellDoubleClicked, this, [this] { DayGrdDblClick(); });
  connect(MengeEdt, &QLineEdit::editingFinished, this, [this] { MengeEdtExit(); });
  connect(CalcRezeptBtn, &QPushButton::clicked, this, [this] { CalcRezeptBtnClick(); });
  connect(CallRezeptBtn, &QPushButton::clicked, this, [this] { CallRezeptBtnClick(); });
  connect(DelRezeptBtn, &QPushButton::clicked, this, [this] { DelRezeptBtnClick(); });
  connect(Graph1CoBo, &QComboBox::activated, this, [this] { RepaintGraph(); });
  connect(Graph2Chk, &QCheckBox::clicked, this, [this] { RepaintGraph(); });
  connect(Graph2CoBo, &QComboBox::activated, this, [this] {
    // Picking a second nutrient turns its line on.
    Graph2Chk->setChecked(true);
    RepaintGraph();
  });
  connect(NewGewichtBtn, &QPushButton::clicked, this, [this] { NewGewichtBtnClick(); });
  connect(DelGewichtBtn, &QPushButton::clicked, this, [this] { DelGewichtBtnClick(); });
  connect(GewichtGrd, &QTableWidget::cellChanged, this, [this](int row, int column) {
    // cellChanged also fires when code writes cells. SetWeightColumns and FillWeightGridHere set
    // filling_ while they do, so only typed edits reach the module.
    if (filling_) return;
    const QTableWidgetItem* item = GewichtGrd->item(row, column);
    GewichtGrdSetEditText(column, row, item ? fromQ(item->text()) : std::string());
  });
  connect(CompareItemChk, &QCheckBox::clicked, this, [this] { CompareItemChkClick(); });
  connect(CompareItemCoBo, &QComboBox::activated, this, [this] { CompareItemCoBoChange(); });

  // Translation runs after all controls and their texts exist. It replaces captions, which is why
  // FormShow writes the period titles again.
  if (LangDlg) {
    LangDlg->TranslateForm(this);
    LangDlg->TranslateMenu("ENViewDay", MainMnu);
    LangDlg->TranslateToolBar("ENViewDay", ENToolBar);
  }
  if (ENApplogMod) {
    // The handle is kept so the destructor can remove the listener.
    listener_ = ENApplogMod->AddDiaryListener([this] { DiaryChanged(); });
    // The last person went: the panes close and so does this window.
    ENApplogMod->hooks.closeDiaryViews = [this] {
      // The main window's consumption pane goes first; close() then runs closeEvent and with it
      // FormClose.
      if (MainWindowAccess* main = MainWindow())
        if (main->IsConsumptionPaneShown()) main->ToggleConsumptionPane(false);
      close();
    };
  }
}

TENViewDayDlg::~TENViewDayDlg() {
  // Without this, the module could call DiaryChanged or the close hook on a destroyed window.
  if (ENApplogMod) {
    ENApplogMod->RemoveDiaryListener(listener_);
    ENApplogMod->hooks.closeDiaryViews = nullptr;
  }
}

// --- showing and the views ---------------------------------------------------------------

void TENViewDayDlg::SetOverviewMode(int weight) {
  // 1 chooses the weight page; any other value chooses the nutrition page.
  if (weight == 1)
    GewichtMnuClick();
  else
    ErnaehrungMnuClick();
}

void TENViewDayDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous shows come from the window system, such as a restore from minimized; only an
  // explicit show refills the window.
  if (!e->spontaneous()) FormShow();
}

void TENViewDayDlg::FormShow() {
  // filling_ keeps the combo and grid handlers quiet while the lists are rebuilt.
  filling_ = true;
  FillFilterCombo();
  BLSFilterCoBo->setCurrentIndex(0);
  GraphNutrients.clear();
  Graph1CoBo->clear();
  Graph2CoBo->clear();
  // GraphNutrients maps a chart combo position to a nutrient index, skipping unnamed and text
  // nutrients. With a text nutrient at table position 1, combo position 1 holds the nutrient of
  // table position 2.
  if (NutrientTable* table = ctx().nutrients; table && table->GetStoffCount() > 0) {
    for (int p = 0; p < table->GetStoffCount(); ++p) {
      ISTOFF s;
      table->GetStoffAtPos(p, &s);
      if (s.name.empty() || table->IsTextStoff(s.index)) continue;
      Graph1CoBo->addItem(toQ(s.name));
      Graph2CoBo->addItem(toQ(s.name));
      GraphNutrients.push_back(s.index);
    }
    // The stored values are positions plus one, with the sign carrying a tick. Option 65 negative
    // means the second line is on; option 71 positive means the comparison is on. So g2 = -3
    // selects position 2 ticked, and gw = -1 selects position 0 unticked with CompareMarker -1.
    const int g1 = Option(64, 1), g2 = Option(65, -1), gw = Option(71, -1);
    Graph1CoBo->setCurrentIndex(g1 - 1);
    Graph2CoBo->setCurrentIndex(std::abs(g2) - 1);
    Graph2Chk->setChecked(g2 < 0);
    CompareItemChk->setChecked(gw > 0);
    CompareItemCoBo->setCurrentIndex(std::abs(gw) - 1);
    CompareMarker = gw > 0 ? -2 : -1;
  }
  filling_ = false;
  // The period's titles: the translation of the form has emptied the strips since creation.
  ComputePeriod();
  FillPersonCombo();
  // Read before SetWeightColumns, which shows or hides the time column by this flag.
  MultiDataDay = ctx().options && ctx().options->Flag(76);
  SetWeightColumns();
  // SetWeightColumns sets the column count that FillWeightGridHere hands to the module, so it runs
  // first.
  FillWeightGridHere();
  // The months are loaded before any fill reads them.
  LoadPeriodMonths();
  // The tables are filled once, after the filter entry is taken over.
  const int filter = Option(53, 0);
  // A stored filter outside the box's range shows the box's first entry.
  BLSFilterCoBo->setCurrentIndex(filter >= 0 && filter < BLSFilterCoBo->count() ? filter : 0);
  if (ctx().nutrients) ctx().nutrients->SetChosenFilter(filter);
  // The food browser is told of the filter taken over here.
  if (BLSMainDlg) BLSMainDlg->FilterChosenElsewhere();
  RefreshOverviewGrids();
  ToggleVerbrauchsliste(false);
  CenterOnForm(this);
}

void TENViewDayDlg::FillFilterCombo() {
  // The previous value is restored rather than cleared, so a caller already inside a fill stays
  // inside it.
  const bool wasFilling = filling_;
  filling_ = true;
  BLSFilterCoBo->clear();
  if (ctx().nutrients)
    for (const std::string& entry : ctx().nutrients->FilterEntries())
      BLSFilterCoBo->addItem(toQ(entry));
  filling_ = wasFilling;
}

void TENViewDayDlg::StoffFiltBtnClick() {
  if (BLSFilterDlg) BLSFilterDlg->exec();
  // Groups may have come or gone: the lists, the browser's food, the comparison and the
  // calculation follow.
  FillFilterCombo();
  if (BLSMainDlg) BLSMainDlg->FilterChosenElsewhere();
  RefreshOverviewGrids();
}

void TENViewDayDlg::FillPersonCombo() {
  filling_ = true;
  PersonCoBo->clear();
  if (ENApplogMod) {
    std::vector<std::string> names = ENApplogMod->PersonNames();
    std::sort(names.begin(), names.end());  // the combo sorts
    for (const std::string& n : names) PersonCoBo->addItem(toQ(n));
    // The chosen name is option 61's string, read only when its integer value is not negative. A
    // name not in the list leaves the box on its first entry.
    const QString active = toQ(Option(61, 0) >= 0 && ctx().options ? ctx().options->Str(61) : "");
    for (int i = 0; i < PersonCoBo->count(); ++i)
      if (PersonCoBo->itemText(i) == active) PersonCoBo->setCurrentIndex(i);
    // shownPerson_ records whose log the window shows; DiaryChanged and PersonBtnClick compare it
    // with the module's active person.
    shownPerson_ = ENApplogMod->GetActivePersonName();
  }
  filling_ = false;
}

void TENViewDayDlg::ErnaehrungMnuClick() {
  // TableView keeps the table-or-graph choice made before, and it is restored here.
  WeightView = 0;
  TagPnl->show();
  GewichtPnl->hide();
  ErnaehrungMnu->setChecked(true);
  GewichtMnu->setChecked(false);
  // These were disabled on the weight page.
  for (QAction* a : {ViewTableMnu, ViewGraphMnu, TBGraph}) a->setEnabled(true);
  if (TableView)
    ViewTableMnuClick();
  else
    ViewGraphMnuClick();
  RepaintGraph();
}

void TENViewDayDlg::GewichtMnuClick() {
  WeightView = 1;
  TagPnl->hide();
  GewichtPnl->show();
  ErnaehrungMnu->setChecked(false);
  GewichtMnu->setChecked(true);
  // The weight view always shows its chart.
  VerlaufPnl->hide();
  GraphPnl->show();
  // Table and graph switches are off on the weight page, and TBGraphClick also returns early
  // there.
  for (QAction* a : {ViewTableMnu, ViewGraphMnu, TBGraph}) a->setEnabled(false);
  RepaintGraph();
}

void TENViewDayDlg::ViewTableMnuClick() {
  // No repaint here: the chart is hidden while the table shows.
  TableView = 1;
  VerlaufPnl->show();
  GraphPnl->hide();
  ViewTableMnu->setChecked(true);
  ViewGraphMnu->setChecked(false);
}

void TENViewDayDlg::ViewGraphMnuClick() {
  TableView = 0;
  VerlaufPnl->hide();
  GraphPnl->show();
  ViewTableMnu->setChecked(false);
  ViewGraphMnu->setChecked(true);
  // The chart comes into view, so it is repainted.
  RepaintGraph();
}

void TENViewDayDlg::TBViewModeSwitchClick() {
  if (WeightView == 1)
    ErnaehrungMnuClick();
  else
    GewichtMnuClick();
}

void TENViewDayDlg::TBGraphClick() {
  if (WeightView == 1) return;
  if (TableView)
    ViewGraphMnuClick();
  else
    ViewTableMnuClick();
}

void TENViewDayDlg::ToggleVerbrauchsliste(bool toggle) {
  MainWindowAccess* main = MainWindow();
  if (!main) return;
  // The main window switches its pane and the food browser's together.
  if (toggle) main->ToggleConsumptionPane(true);
  // The check mark follows what the main window reports, whether or not the pane was switched
  // here.
  VerbrauchslisteMnu->setChecked(main->IsConsumptionPaneShown());
}

void TENViewDayDlg::PersonBtnClick() {
  if (PersListDlg) PersListDlg->exec();
  // The list may have made a new person the active one or dropped the one shown: the person
  // box shows the active person, and the weight grid is that person's.
  if (ENApplogMod && ENApplogMod->GetActivePersonName() != shownPerson_)
    PersonChanged();
  else
    FillPersonCombo();
}

void TENViewDayDlg::HelpBtnClick() {
  if (ctx().tools)
    ctx().tools->ShowHelpPage(TagPnl->isVisible() ? HelpPage::WinNahrung : HelpPage::WinGewicht);
}

// --- the period --------------------------------------------------------------------------------

void TENViewDayDlg::DiffDateRdbClick() {
  // Reached from the radio and from the span combo, so the radio is ticked in both cases.
  DiffDateRdb->setChecked(true);
  OverviewDateChanged();
  RepaintGraph();
}

void TENViewDayDlg::DateMoreDaysRDBClick() {
  OverviewDateChanged();
  // A negative day means no end date is held yet, so the date dialog opens; an existing end date
  // is checked against the new start.
  if (EndDate.day < 0)
    DateToBtnClick();
  else
    CheckEndDate();
  // Computed again because CheckEndDate may have dropped the end date and gone back to the span.
  ComputePeriod();
  RepaintGraph();
}

void TENViewDayDlg::DateToBtnClick() {
  if (!DateToDlg) return;
  // Months are zero-based here, hence the plus one: month index 2 shows as 3.
  DateToDlg->setWindowTitle(toQ(GetLangText(653) + std::to_string(CurDate.day) + "." +
                                std::to_string(CurDate.month + 1) + "." +
                                std::to_string(CurDate.year) + GetLangText(654)));
  DateToDlg->exec();
  int d = 0, m = 0, y = 0;
  // A cancelled dialog leaves the end date and the mode as they were.
  if (!DateToDlg->GetSelectedDate(d, m, y)) return;
  EndDate = {d, m, y};
  if (!CheckEndDate()) return;
  // The month's text is taken at 236 plus the zero-based month, so 238 for month index 2.
  DateToBtn->setText(toQ(std::to_string(d) + "." + GetLangText(236 + m) + " " + std::to_string(y)));
  DateMoreDaysRDB->setChecked(true);
  OverviewDateChanged();
  RepaintGraph();
}

bool TENViewDayDlg::CheckEndDate() {
  // EndDateUsable judges the end date against the current start date.
  if (EndDateUsable(CurDate, EndDate)) return true;
  ShowError(464);
  DiffDateRdb->setChecked(true);
  DateToBtn->setText(toQ(GetLangText(465)));
  // All parts at -1 mark that no end date is held, the state DateMoreDaysRDBClick tests with day <
  // 0.
  EndDate = {-1, -1, -1};
  return false;
}

void TENViewDayDlg::OverviewDateChanged() {
  // The months held are saved before the period moves.
  if (ENApplogMod) (void)ENApplogMod->SaveAllMonths();  // a failure is said there (478, 890)
  // The amount box belonged to an entry of the day left: no entry of the new day is chosen.
  const CalendarDate date = Calendar->Date();
  if (date.day != CurDate.day || date.month != CurDate.month || date.year != CurDate.year) {
    // Blocked so that clearing the current cell does not run DayGrdSelectCell.
    const QSignalBlocker quiet(DayGrd);
    DayGrd->setCurrentCell(-1, -1);
    MengeEdt->clear();
  }
  CurDate = date;
  // In end-date mode the end date is checked against the new start; a refused one falls back to
  // span mode.
  if (DateMoreDaysRDB->isChecked()) CheckEndDate();
  ComputePeriod();
  // Loaded before the grids and the chart, which read only months already held.
  LoadPeriodMonths();
  RefreshOverviewGrids();
  RepaintGraph();
}

void TENViewDayDlg::ComputePeriod() {
  // The end date counts only in end-date mode with a set end (day above zero); otherwise the span
  // runs back from the current day by the combo's choice.
  if (DateMoreDaysRDB->isChecked() && EndDate.day > 0)
    Period = {CurDate, EndDate};
  else
    Period = PeriodBack(CurDate, DiffDateCoBo->currentIndex());
  const std::string t = PeriodTitle(Period);
  GraphTitleTxt->setText(toQ(GetLangText(475) + t));
  VerlaufTitleTxt->setText(toQ(GetLangText(476) + t));
}

void TENViewDayDlg::LoadPeriodMonths() {
  if (!ENApplogMod) return;
  // Each month the period touches is loaded on each period change.
  for (const auto& [m, y] : PeriodMonths(Period)) ENApplogMod->LoadMonth(m, y);
}

// --- the tables --------------------------------------------------------------------------

void TENViewDayDlg::RefreshOverview() {
  RefreshOverviewGrids();
}

void TENViewDayDlg::RefreshOverviewGrids() {
  NutrientTable* table = ctx().nutrients;
  // A filter of 0 or below prepares the table without a chosen group; a positive filter is set
  // first and then prepared.
  const int filter = Option(53, 0);
  if (table) {
    if (filter < 1) {
      table->PrepareFilter(true);
    } else {
      table->SetChosenFilter(filter);
      table->PrepareFilter(false);
    }
  }
  // Without a module both stay empty, and the grids keep only their titles.
  TextGrid day, period;
  if (ENApplogMod) {
    ENApplogMod->FillDayGrid(day, CurDate.day, CurDate.month, CurDate.year);
    ENApplogMod->FillPeriodGrid(period, Period.from.day, Period.from.month, Period.from.year,
                                Period.to.day, Period.to.month, Period.to.year);
  }
  // The row chosen before the refill is kept, so the same position is chosen again after it.
  const int dayRow = DayGrd->currentRow();
  for (QTableWidget* g : {DayGrd, VerlaufGrd}) {
    // Painting is held off until the contents, titles and widths are all set.
    g->setUpdatesEnabled(false);
    g->clearContents();
  }
  CopyGrid(day, DayGrd, 3);
  CopyGrid(period, VerlaufGrd, 2);
  // CopyGrid leaves row 0 empty, so the fixed titles go back on each refill.
  SetTitle(DayGrd, 0, GetLangText(562));
  SetTitle(DayGrd, 1, GetLangText(563));
  SetTitle(DayGrd, 2, GetLangText(564));
  SetTitle(VerlaufGrd, 0, GetLangText(466));
  SetTitle(VerlaufGrd, 1, GetLangText(564));
  // Without a complete day the period table has no nutrient values, and its one empty column
  // no title.
  bool anyComplete = false;
  // The same one-space marker that the delegate draws as the calculated check.
  for (int r = 1; r < period.RowCount() && !anyComplete; ++r)
    anyComplete = period.Cell(1, r) == " ";
  // A column no nutrient names (a filter that shows none) has an empty title, not its number.
  for (int c = 3; c < DayGrd->columnCount(); ++c) SetTitle(DayGrd, c, std::string());
  for (int c = 2; c < VerlaufGrd->columnCount(); ++c) SetTitle(VerlaufGrd, c, std::string());
  if (table) {
    // Nutrient titles start after the fixed columns (3 in the day grid, 2 in the period grid), one
    // per readable nutrient in table order. The fifth readable nutrient titles day column 7 and
    // period column 6.
    int dayColumn = 3, periodColumn = 2;
    for (int p = 0; p < table->GetStoffCount(); ++p) {
      ISTOFF s;
      if (!table->GetStoffAtPos(p, &s)) continue;
      if (dayColumn < DayGrd->columnCount()) SetTitle(DayGrd, dayColumn, s.name);
      if (anyComplete && periodColumn < VerlaufGrd->columnCount())
        SetTitle(VerlaufGrd, periodColumn, s.name);
      ++dayColumn;
      ++periodColumn;
    }
  }
  // The current row is restored under filling_, so DayGrdSelectCell does not run; ShowChosenEntry
  // then shows the amount once.
  filling_ = true;
  BLSFilterCoBo->setCurrentIndex(filter >= 0 && filter < BLSFilterCoBo->count() ? filter : 0);
  // Row 0 is the hidden title row, and a row past the end no longer exists, so neither is
  // restored.
  if (dayRow > 0 && dayRow < DayGrd->rowCount()) DayGrd->setCurrentCell(dayRow, 0);
  filling_ = false;
  // The chosen row may now be another entry (the one after a removed one): the amount follows.
  ShowChosenEntry();
  // The day grid fits its first two columns to their text and the period grid its first column;
  // the rest fit only their titles.
  FitColumns(DayGrd, 2);
  FitColumns(VerlaufGrd, 1);
  for (QTableWidget* g : {DayGrd, VerlaufGrd}) g->setUpdatesEnabled(true);
}

void TENViewDayDlg::BLSFilterCoBoChange() {
  const int item = BLSFilterCoBo->currentIndex();
  // Stored as option 53, the value FormShow and RefreshOverviewGrids read back.
  if (ctx().options) ctx().options->SetParaInt(53, item);
  if (ctx().nutrients) ctx().nutrients->SetChosenFilter(item);
  // The food browser's list, its food, the comparison and the calculation follow.
  if (BLSMainDlg) BLSMainDlg->FilterChosenElsewhere();
  RefreshOverviewGrids();
}

int TENViewDayDlg::SelectedEntry() const {
  const int row = SelectedRow(DayGrd);
  // Row 1 is entry 0; no selection or the title row gives -1.
  return row < 1 ? -1 : row - 1;  // row 0 holds the titles
}

void TENViewDayDlg::DayGrdSelectCell(int row) {
  // A click makes the row current before it selects it: the new current row is the chosen one.
  if (!filling_) ShowEntry(row - 1);
}

void TENViewDayDlg::ShowChosenEntry() {
  ShowEntry(SelectedEntry());
}

void TENViewDayDlg::ShowEntry(int index) {
  // With no module, or no entry at that index, the amount box is cleared.
  const ENENTRY* e = ENApplogMod
                         ? ENApplogMod->GetDayEntry(CurDate.day, CurDate.month, CurDate.year, index)
                         : nullptr;
  if (!e) {
    // No amount of another entry may stay to be written onto the next one.
    MengeEdt->clear();
    return;
  }
  // The unit text and the calculate button follow the entry; the button shows only for recipes.
  MengeEdt->setText(toQ(FormatGeneral(e->amount)));
  Menge2Txt->setText(toQ(ShownEntryUnit(*e)));
  CalcRezeptBtn->setVisible(e->isRecipe);
}

void TENViewDayDlg::MengeEdtExit() {
  if (!ENApplogMod || !ctx().calc) return;
  const int index = SelectedEntry();
  const ENENTRY* e = ENApplogMod->GetDayEntry(CurDate.day, CurDate.month, CurDate.year, index);
  if (!e) return;
  std::string text = fromQ(MengeEdt->text());
  double value = TypedAmount(text);
  MengeEdt->setText(toQ(text));
  // An amount of zero is taken as 1, both in the box and in the entry.
  if (value == 0) {
    value = 1;
    MengeEdt->setText(QStringLiteral("1"));
  }
  // An unchanged amount writes nothing and refreshes nothing.
  if (value == e->amount) return;
  // The module sums the day and writes the month at once; one below zero is refused.
  if (!ENApplogMod->ChangeEntryAmount(CurDate.day, CurDate.month, CurDate.year, index, value)) {
    // A refused amount puts the stored one back in the box.
    MengeEdt->setText(toQ(FormatGeneral(e->amount)));
    return;
  }
  // The grids show the new sums.
  RefreshOverviewGrids();
}

void TENViewDayDlg::CalcRezeptBtnClick() {
  RecipeCalc* calc = ctx().calc;
  if (!ENApplogMod || !calc) return;
  const int index = SelectedEntry();
  const ENENTRY* e = ENApplogMod->GetDayEntry(CurDate.day, CurDate.month, CurDate.year, index);
  if (!e || !e->isRecipe) return;
  std::string text = fromQ(MengeEdt->text());
  const double amount = TypedAmount(text);
  // A refused amount leaves the entry alone and shows its stored amount again.
  if (TENApplogMod::AmountRefused(amount)) {
    MengeEdt->setText(toQ(FormatGeneral(e->amount)));
    return;
  }
  // The recipe is loaded for calculation first; if that fails, an error shows and the entry stays
  // as it was.
  if (!calc->LoadRecipeForCalc(static_cast<int16_t>(e->book), e->recipeNumber)) {
    ShowError(567);
    return;
  }
  // The ingredient dialog runs modally on the loaded recipe; the result is then taken over for
  // this entry at the typed amount.
  if (BLSZutatDlg) BLSZutatDlg->exec();
  ENApplogMod->TakeRecipeRecalculation(CurDate.day, CurDate.month, CurDate.year, index, amount);
  RefreshOverviewGrids();
}

void TENViewDayDlg::CallRezeptBtnClick() {
  if (!ENApplogMod) return;
  const ENENTRY* e =
      ENApplogMod->GetDayEntry(CurDate.day, CurDate.month, CurDate.year, SelectedEntry());
  if (!e) return;
  // Recipes open in the recipe list with the main window brought to the front; foods open in the
  // linked food browser, when there is one.
  if (e->isRecipe) {
    if (ChooseRezDlg)
      ChooseRezDlg->JumpToRecipe(static_cast<int16_t>(e->book), e->recipeNumber, false);
    if (MainWindowAccess* main = MainWindow()) {
      main->FrameWidget()->raise();
      main->FrameWidget()->activateWindow();
    }
  } else if (FoodBrowser* browser = Linked<FoodBrowser>()) {
    browser->ShowFood(e->foodKey);
  }
}

void TENViewDayDlg::DelRezeptBtnClick() {
  const int index = SelectedEntry();
  // Nothing happens without a chosen entry (index -1).
  if (index < 0 || !ENApplogMod) return;
  // The module sums the day, writes the month and tells every view.
  ENApplogMod->DeleteEntry(CurDate.day, CurDate.month, CurDate.year, index);
}

void TENViewDayDlg::DayGrdDblClick() {
  if (!ENApplogMod) return;
  const ENENTRY* e =
      ENApplogMod->GetDayEntry(CurDate.day, CurDate.month, CurDate.year, SelectedEntry());
  if (!e) return;
  // Double-clicking a recipe recalculates it; any other entry is shown in the food browser.
  if (e->isRecipe)
    CalcRezeptBtnClick();
  else
    CallRezeptBtnClick();
}

// --- persons and refreshes ---------------------------------------------------------------

void TENViewDayDlg::PersonCoBoChange() {
  // filling_ guards against FillPersonCombo's own changes; an empty box has index -1.
  if (filling_ || !ENApplogMod || PersonCoBo->currentIndex() < 0) return;
  ENApplogMod->SwitchPerson(fromQ(PersonCoBo->currentText()));
  PersonChanged();
}

void TENViewDayDlg::PersonChanged() {
  if (!ENApplogMod) return;
  shownPerson_ = ENApplogMod->GetActivePersonName();
  // The weight grid, the period months and the grids all change with the person; months are loaded
  // before the refresh reads them.
  FillPersonCombo();
  FillWeightGridHere();
  LoadPeriodMonths();
  RefreshOverviewGrids();
  RepaintGraph();
}

void TENViewDayDlg::DiaryChanged() {
  // A hidden window is refilled by FormShow when shown, so notices are dropped meanwhile, as they
  // are during a fill.
  if (!isVisible() || !ENApplogMod || filling_) return;
  // Another window changed the person: the weight grid must never edit another person's log.
  if (ENApplogMod->GetActivePersonName() != shownPerson_) {
    PersonChanged();
    return;
  }
  RefreshOverview();
  RepaintGraph();
}

void TENViewDayDlg::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Keypad Enter carries the keypad modifier, which is ignored here; Enter with Shift, Ctrl or Alt
  // goes to the base class.
  if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // The field it was typed in has ended its edit; a button with the focus is pressed.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget());
        button && button->isVisible() && button->isEnabled())
      button->click();
    // Accepted in every case, so plain Enter never reaches QDialog's own handling.
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Closed as the close box closes it: the months are written and the chart settings kept.
    e->accept();
    // close() rather than QDialog's reject, so closeEvent runs FormClose.
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TENViewDayDlg::closeEvent(QCloseEvent* e) {
  // Months and settings are written before the window closes.
  FormClose();
  QDialog::closeEvent(e);
}

void TENViewDayDlg::FormClose() {
  if (ENApplogMod) (void)ENApplogMod->SaveAllMonths();  // a failure is said there (478, 890)
  if (!ctx().options) return;
  const HeldSettingsChanges hold(ctx().userSettings);  // the graph choices in one write
  // An empty first box (index -1) leaves option 64 as stored.
  if (Graph1CoBo->currentIndex() >= 0)
    ctx().options->SetParaInt(64, Graph1CoBo->currentIndex() + 1);
  const int g2 = Graph2CoBo->currentIndex() + 1;
  // Written as position plus one, negative when the second line is on: position 4 ticked gives -5.
  ctx().options->SetParaInt(65, Graph2Chk->isChecked() ? -g2 : g2);
  const int gw = CompareItemCoBo->currentIndex() + 1;
  // Here positive means on: position 0 unticked gives -1, the form FormShow reads back.
  ctx().options->SetParaInt(71, CompareItemChk->isChecked() ? gw : -gw);
}

// --- the weight page ---------------------------------------------------------------------

void TENViewDayDlg::SetWeightColumns() {
  const std::vector<int> parts =
      ctx().options ? ctx().options->ShownWeightParts() : std::vector<int>();
  filling_ = true;
  // With k shown parts there are k + 3 columns: date at 0, time at 1, the parts from 2 and the
  // comment last. Two parts give columns 0 to 4, with the comment at 4.
  GewichtGrd->setColumnCount(parts.empty() ? 4 : static_cast<int>(parts.size()) + 3);
  GewichtGrd->setRowCount(std::max(1, GewichtGrd->rowCount()));
  GewichtGrd->setColumnWidth(0, 105);
  // Without MultiDataDay the time column is hidden with width 0.
  GewichtGrd->setColumnWidth(1, MultiDataDay ? 36 : 0);
  GewichtGrd->setColumnHidden(1, !MultiDataDay);
  SetTitle(GewichtGrd, 0, GetLangText(466));
  SetTitle(GewichtGrd, 1, GetLangText(467));
  int col = 2;
  for (int k : parts) {
    GewichtGrd->setColumnWidth(col, 55);
    // Each part's title is text 628 plus the part's number.
    SetTitle(GewichtGrd, col++, GetLangText(628 + k));
  }
  // The comment column is set very wide so that it takes the rest of the row.
  GewichtGrd->setColumnWidth(col, 1500);
  SetTitle(GewichtGrd, col, GetLangText(468));
  FitColumns(GewichtGrd, 0);
  filling_ = false;
}

void TENViewDayDlg::FillWeightGridHere() {
  if (!ENApplogMod) return;
  TextGrid grid;
  // The module fills as many columns as the grid has, so SetWeightColumns must have run first.
  grid.SetColCount(GewichtGrd->columnCount());
  ENApplogMod->FillWeightGrid(grid);
  filling_ = true;
  // A cell editor still open belongs to the rows replaced now (or to the person before): it
  // goes unsaved, so that the editor of the refilled grid is the one the keyboard reaches.
  GewichtGrd->setCurrentCell(-1, -1);
  // At least two rows: the hidden title row and one row to type into, even for an empty log.
  GewichtGrd->setRowCount(std::max(2, grid.RowCount()));
  for (int r = 1; r < GewichtGrd->rowCount(); ++r)
    for (int c = 0; c < GewichtGrd->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(toQ(grid.Cell(c, r)));
      // Dates in column 0 are read-only; times, values and comments can be typed.
      if (c == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      GewichtGrd->setItem(r, c, item);
    }
  GewichtGrd->setEnabled(grid.enabled);
  // The module's current row is chosen, on the first value column.
  GewichtGrd->setCurrentCell(grid.currentRow, 2);
  FitColumns(GewichtGrd, 2);  // the dates and times
  filling_ = false;
}

void TENViewDayDlg::NewGewichtBtnClick() {
  if (!ENApplogMod) return;
  const int index = ENApplogMod->AddWeightEntry(CurDate.day, CurDate.month, CurDate.year);
  FillWeightGridHere();
  // The module returns the new entry's index, and its row is index + 1 because of the title row:
  // entry 3 sits on row 4.
  GewichtGrd->setCurrentCell(index + 1, 2);
  // What the user types next is the weight of the new row: its cell editor takes the keyboard.
  GewichtGrd->setFocus(Qt::OtherFocusReason);
  const QModelIndex cell = GewichtGrd->model()->index(index + 1, 2);
  // Nothing is edited when the module has disabled the grid.
  if (cell.isValid() && GewichtGrd->isEnabled()) {
    // An editor already open gets the focus; otherwise one is opened.
    if (QWidget* editor = GewichtGrd->indexWidget(cell))
      editor->setFocus(Qt::OtherFocusReason);
    else
      GewichtGrd->edit(cell);
  }
  RepaintGraph();
}

void TENViewDayDlg::DelGewichtBtnClick() {
  GEWICHTLIST* w = nullptr;
  // The selected row minus the title row names the entry; a failed lookup, as with no selection,
  // does nothing.
  if (!ENApplogMod || !ENApplogMod->GetWeightEntry(SelectedRow(GewichtGrd) - 1, &w)) return;
  // The entry is removed by its date and time, read from the entry before the grid is refilled.
  ENApplogMod->DeleteWeightEntry(w->day, w->month, w->year, w->hour, w->minute);
  FillWeightGridHere();
  // Afterwards the last row is chosen.
  GewichtGrd->setCurrentCell(GewichtGrd->rowCount() - 1, 2);
  RepaintGraph();
}

void TENViewDayDlg::GewichtGrdSetEditText(int column, int row, const std::string& text) {
  // Row 0 is the title row and never reaches the module.
  if (!ENApplogMod || row < 1) return;
  const int entry = row - 1;
  const int last = GewichtGrd->columnCount() - 1;
  if (column == 1) {
    // A time is taken only as hours:minutes with a non-empty hour part and both parts reading as
    // zero or more. '7:30' is stored; '730' has no colon and is ignored.
    const size_t colon = text.find(':');
    if (colon != std::string::npos && ReadLong(text.substr(0, colon)) >= 0 &&
        ReadLong(text.substr(colon + 1)) >= 0 && !text.substr(0, colon).empty())
      ENApplogMod->SetWeightTime(entry, text);
  } else if (column == last) {
    ENApplogMod->SetWeightComment(entry, text);
  } else if (column >= 2 && ctx().options) {
    // Columns from 2 map to the shown parts in order, so column 3 sets parts[1]; a column past the
    // parts is ignored.
    const std::vector<int> parts = ctx().options->ShownWeightParts();
    if (static_cast<size_t>(column - 2) < parts.size())
      ENApplogMod->SetWeightValue(entry, parts[static_cast<size_t>(column - 2)], text);
  }
  // The chart is repainted after each edit that gets this far.
  RepaintGraph();
}

void TENViewDayDlg::CompareItemChkClick() {
  // -2 turns the comparison line on and -1 off; PaintGraphPaint acts only on -2.
  CompareMarker = CompareItemChk->isChecked() ? -2 : -1;
  RepaintGraph();
}

void TENViewDayDlg::CompareItemCoBoChange() {
  // Choosing an item ticks the box, and CompareItemChkClick sets CompareMarker from it.
  CompareItemChk->setChecked(true);
  CompareItemChkClick();
  RepaintGraph();
}

// --- the charts --------------------------------------------------------------------------

void TENViewDayDlg::RepaintGraph() {
  // update() only schedules a paint; GraphBox's paintEvent then calls PaintGraphPaint, so several
  // calls in a row draw once.
  PaintGraph->update();
}

void TENViewDayDlg::PaintGraphPaint(QPainter& p, int width, int height) {
  // The background is always drawn, and it is all that shows when there is no module.
  p.fillRect(0, 0, width, height, FromColorRef(kChartBackground));
  if (!ENApplogMod) return;
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);
  const QFontMetrics fm(font);
  ChartCanvas canvas;
  canvas.width = width;
  canvas.height = height;
  // cx is the width of 'W' and cy a line's height: the character cell the layout measures in.
  canvas.cx = fm.horizontalAdvance(QLatin1Char('W'));
  canvas.cy = fm.height();
  // Captures fm by reference, so it is valid only while this call runs, which covers the layout
  // calls below.
  canvas.textWidth = [&fm](const std::string& t) { return fm.horizontalAdvance(toQ(t)); };
  ChartScene scene;
  if (WeightView == 1) {
    WeightChartInput in;
    in.period = Period;
    for (const GEWICHTLIST& w : ENApplogMod->weights) {
      WeightChartEntry e;
      e.date = {w.day, w.month, w.year};
      // Six values per weight entry are copied as they stand.
      for (int k = 0; k < 6; ++k) e.values[k] = w.values[k];
      in.entries.push_back(e);
    }
    // The comparison item goes in as its position plus one, and only while CompareMarker is -2.
    if (CompareMarker == -2 && CompareItemCoBo->currentIndex() >= 0)
      in.compare = CompareItemCoBo->currentIndex() + 1;
    scene = LayoutWeightChart(in, canvas);
  } else {
    NutrientChartInput in;
    in.period = Period;
    // A combo position maps to a nutrient index through GraphNutrients; no selection, or a
    // position past the list, gives 0.
    auto nutrient = [this](const QComboBox* combo) {
      const int i = combo->currentIndex();
      return i >= 0 && i < static_cast<int>(GraphNutrients.size())
                 ? GraphNutrients[static_cast<size_t>(i)]
                 : 0;
    };
    const int a = nutrient(Graph1CoBo);
    const int b = nutrient(Graph2CoBo);
    in.withB = Graph2Chk->isChecked();
    auto series = [](int index) {
      NutrientChartSeries s;
      const ISTOFF* st = ctx().nutrients ? ctx().nutrients->StoffAt(index) : nullptr;
      if (!st) return s;
      const std::string unit = st->unit;
      // The unit stops before any '/': 'mg/100 g' becomes 'mg'.
      s.unit = unit.substr(0, unit.find('/'));
      double value = -1;
      char alarm = '-';
      s.hasRequirement = ENApplogMod->GetDailyRequirement(st->code, value, alarm);
      // Without a daily requirement the requirement is -1.
      s.requirement = s.hasRequirement ? value : -1;
      return s;
    };
    in.a = series(a);
    if (in.withB) in.b = series(b);
    // Only what the period change loaded: a paint never reads a file.
    for (const auto& [m, y] : PeriodMonths(Period)) {
      if (const ENMONTH* month = ENApplogMod->GetMonth(m, y))
        for (const ENDAY& d : month->days) {
          const CalendarDate date{d.day, d.month, d.year};
          // Only complete days inside the period are plotted; a month that is not loaded gives
          // null and is skipped.
          if (!d.complete || !DateInPeriod(date, Period)) continue;
          // The day's values are read at the nutrient indexes a and b.
          in.days.push_back({date, ReadNumber(d.dayValues.Value(static_cast<size_t>(a))),
                             ReadNumber(d.dayValues.Value(static_cast<size_t>(b)))});
        }
    }
    scene = LayoutNutrientChart(in, canvas);
  }
  // Lines, text and squares are drawn without antialiasing; only circles switch it on, and back
  // off after.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const ChartShape& s : scene.shapes) {
    const QColor colour = FromColorRef(s.colour);
    switch (s.kind) {
      case ChartShape::Kind::Polyline: {
        QPolygon poly;
        for (const auto& [x, y] : s.points) poly << QPoint(x, y);
        p.setPen(colour);
        p.drawPolyline(poly);
        break;
      }
      case ChartShape::Kind::Text:
        p.setPen(colour);
        // Text runs from its point to the chart's right edge on one line.
        p.drawText(QRect(s.x, s.y, width, fm.height()), Qt::AlignLeft | Qt::AlignTop, toQ(s.text));
        break;
      case ChartShape::Kind::Square:
        p.setPen(colour);
        p.setBrush(colour);
        // Squares and circles are 6 by 6, filled in the shape's colour; the brush is cleared
        // afterwards so later polylines are not filled.
        p.drawRect(s.x, s.y, 6, 6);
        p.setBrush(Qt::NoBrush);
        break;
      case ChartShape::Kind::Circle:
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(colour);
        p.setBrush(colour);
        p.drawEllipse(s.x, s.y, 6, 6);
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
    }
  }
}

}  // namespace tav
