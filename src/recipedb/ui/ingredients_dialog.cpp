/*
 * Runs the ingredient list window. The constructor builds and lays out every control, reads the
 * ingredient catalogue into its own catalogue member and publishes it as ctx().ingredients until
 * the window is destroyed. FormShow rereads the catalogue on every show, fills the unit,
 * ingredient and dealer lists and shows the ingredient at startPosition_. current_ holds the
 * catalogue index whose fields are on screen: before the selection moves on, and on Neu and OK,
 * ApplyZutatEdits stores the fields into that entry or refuses, and a refusal keeps the old
 * ingredient selected. List items carry catalogue indices as item data, so sorting and filtering
 * the list never move the catalogue entries; OK writes the catalogue and the dealers, and whatever
 * was not written is dropped by the next FormShow.
 */
#include "recipedb/ui/ingredients_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "pictures/picture_size.h"
#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "recipedb/dealer_access.h"
#include "recipedb/reference_tables.h"
#include "recipedb/ui/ingredient_links.h"
#include "recipedb/unit_table.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_functions.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/context_list_box.h"
#include "services/ui/file_dialog_filter.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/name_fields.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"
#include "services/ui/tab_keys.h"

namespace tav {

// Set by the constructor; the destructor clears it only while it still points to that window.
TZutatenDlg* ZutatenDlg = nullptr;

// 48 cells, four per month, each at least 5 pixels wide at the minimum width; the height stays
// fixed.
SeasonStrip::SeasonStrip(QWidget* parent) : QWidget(parent) {
  setMinimumSize(48 * 5, 18);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// With any false every cell is painted in its plain quarter colour, whatever the marks hold.
void SeasonStrip::SetSeason(const std::string& marks, bool any) {
  season_ = marks;
  any_ = any;
  update();
}

// Paints 48 equal cells across the width; cells 0 to 11 take the first quarter colour, 12 to 23
// the second, and so on, since k / 12 picks the colour.
void SeasonStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor quarters[] = {{238, 255, 238}, {255, 255, 238}, {255, 238, 238}, {238, 255, 255}};
  const double w = static_cast<double>(width()) / 48;
  for (int k = 0; k < 48; ++k) {
    const QRectF cell(k * w, 0, w, height());
    QColor fill = quarters[k / 12];
    // Cell k reads character k + 1, because character 0 of the season string is its leading flag;
    // e.g. cell 0 reads season_[1], and a string of 10 characters leaves cells 9 to 47 unmarked.
    const char mark = any_ && static_cast<size_t>(k + 1) < season_.size() ? season_[k + 1] : ' ';
    if (mark == 'N') fill = QColor(0, 255, 0);
    if (mark == 'S') fill = QColor(0, 170, 0);
    p.fillRect(cell, fill);
    // A line between the months.
    p.setPen(k % 4 == 0 ? QColor(150, 150, 150) : QColor(215, 215, 215));
    p.drawLine(cell.topLeft(), cell.bottomLeft());
  }
  p.setPen(QColor(150, 150, 150));
  // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Any mouse press on the strip runs clicked when one is set; the dialog sets it to open the season
// editor.
void SeasonStrip::mousePressEvent(QMouseEvent*) {
  if (clicked) clicked();
}

namespace {

// Without an options store only the relative "Pics/Zutaten/" part remains; option string 90 is
// used as the prefix as it stands.
std::string PictureFolder() {
  return (ctx().options ? ctx().options->Str(90) : std::string()) + "Pics/Zutaten/";
}

}  // namespace

TZutatenDlg::TZutatenDlg(QWidget* parent) : QDialog(parent) {
  ZutatenDlg = this;
  setObjectName(QStringLiteral("ZutatenDlg"));
  setWindowTitle(toQ("Zutatenliste"));
  setModal(true);

  FilterTab = Named<QTabBar>(this, "FilterTab");
  FilterTab->addTab(toQ("Alle"));
  FilterTab->addTab(toQ("ohne Einheitenzuweisungen"));
  FilterTab->setExpanding(false);
  FilterTab->setDrawBase(false);
  FilterTab->setUsesScrollButtons(false);
  FilterTab->setElideMode(Qt::ElideNone);
  ZutatLiBo = Named<TContextListBox>(this, "ZutatLiBo");
  NeuBtn = Captioned<QPushButton>(this, "NeuBtn", "&Neu");
  DelBtn = Captioned<QPushButton>(this, "DelBtn", "&L\xF6schen");
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn", "&OK"));
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn", "&Abbrechen"));
  HelpBtn = Captioned<QToolButton>(this, "HelpBtn", "?");

  DetailGrp = Named<QGroupBox>(this, "DetailGrp");
  DetailGrp->setTitle(toQ(" Angaben zur Zutat : "));
  NameTxt = Captioned<QLabel>(DetailGrp, "NameTxt", "Zutat (Mehrzahl):");
  NameEdt = Named<QLineEdit>(DetailGrp, "NameEdt");
  NameTxt->setBuddy(NameEdt);
  SingNameTxt = Captioned<QLabel>(DetailGrp, "SingNameTxt", "Einzahl:");
  SingNameEdt = Named<QLineEdit>(DetailGrp, "SingNameEdt");
  SingNameTxt->setBuddy(SingNameEdt);
  KListChk = Named<QCheckBox>(DetailGrp, "KListChk");
  KList1Txt = Captioned<QLabel>(DetailGrp, "KList1Txt", "Soll mit auf die ");
  KList2Txt = Captioned<QLabel>(DetailGrp, "KList2Txt", "&Einkaufsliste");
  KList2Txt->setBuddy(KListChk);

  SaisonPnl = Named<QGroupBox>(DetailGrp, "SaisonPnl");
  SaisonPnl->setTitle(toQ(" Saison "));
  DataGrd = Named<SeasonStrip>(SaisonPnl, "DataGrd");
  NoSaisonTxt = Captioned<QLabel>(SaisonPnl, "NoSaisonTxt", "Keine Saisonangaben verf\xFCgbar");
  InpSaisonBtn = Captioned<QToolButton>(SaisonPnl, "InpSaisonBtn", "...");

  HaendlerPnl = Named<QGroupBox>(DetailGrp, "HaendlerPnl");
  HaendlerPnl->setTitle(toQ(" H\xE4ndler "));
  HaendlerCoBo = Named<QComboBox>(HaendlerPnl, "HaendlerCoBo");
  HaendlerCoBo->setEditable(true);
  DelHaendlerBtn = Captioned<QToolButton>(HaendlerPnl, "DelHaendlerBtn", "X");

  EnergieGrp = Named<QGroupBox>(DetailGrp, "EnergieGrp");
  EnergieGrp->setTitle(toQ(" Energie "));
  NoEnergieRdb = Captioned<QRadioButton>(EnergieGrp, "NoEnergieRdb", "keine Angabe");
  UnwichtigRdb = Captioned<QRadioButton>(EnergieGrp, "UnwichtigRdb", "unbedeutender Gehalt");
  EnergieRdb = Captioned<QRadioButton>(EnergieGrp, "EnergieRdb", "folgender Wert:");
  // The group makes the three energy buttons exclusive; ShowZutat turns this off for a moment to
  // clear all three.
  auto* energyKinds = new QButtonGroup(this);
  for (QRadioButton* r : {NoEnergieRdb, UnwichtigRdb, EnergieRdb}) energyKinds->addButton(r);
  EnergieEdt = Named<QLineEdit>(EnergieGrp, "EnergieEdt");
  EnergieEinheitCoBo = Named<QComboBox>(EnergieGrp, "EnergieEinheitCoBo");
  // Item 0 is kcal and item 1 kJoule; ShowZutat maps the stored energyUnit onto these two
  // positions and ApplyZutatEdits stores the position back.
  EnergieEinheitCoBo->addItems({QStringLiteral("kcal"), QStringLiteral("kJoule")});
  ProTxt = Captioned<QLabel>(EnergieGrp, "ProTxt", "pro");
  MasseCoBo = Named<QComboBox>(EnergieGrp, "MasseCoBo");
  // The position of the chosen item is stored as energyBasis; ShowZutat clamps a stored basis to
  // 4, the last item.
  MasseCoBo->addItems({QStringLiteral("1 g"), QStringLiteral("100 g"), QStringLiteral("1 kg"),
                       QStringLiteral("1 cl"), QStringLiteral("1 l")});
  CalcBLSBtn = Captioned<QPushButton>(EnergieGrp, "CalcBLSBtn", "Aus BLS-Daten besorgen");

  BLSPnl = Named<QGroupBox>(DetailGrp, "BLSPnl");
  BLSPnl->setTitle(toQ(" Lebensmittel "));
  BLSKeyTxt = Captioned<QLabel>(BLSPnl, "BLSKeyTxt", "BLS-Schl\xFCssel:");
  BLSKey = Named<QLabel>(BLSPnl, "BLSKey");
  BLSBez = Named<QLabel>(BLSPnl, "BLSBez");
  BLSBez->setWordWrap(true);
  NoBLSTxt = Captioned<QLabel>(BLSPnl, "NoBLSTxt", "Derzeit keine Verkn\xFCpfung");
  AddBLSBtn = Captioned<QPushButton>(BLSPnl, "AddBLSBtn", "&Zuweisen");
  RemoveBLSBtn = Captioned<QPushButton>(BLSPnl, "RemoveBLSBtn", "Entfernen");
  ShowBLSBtn = Captioned<QPushButton>(BLSPnl, "ShowBLSBtn", "&BLS-Daten aufrufen");

  WeightPnl = Named<QGroupBox>(DetailGrp, "WeightPnl");
  WeightPnl->setTitle(
      toQ(" Gewicht pro St\xFC"
          "ck "));
  WeightEdt = Named<QLineEdit>(WeightPnl, "WeightEdt");
  WeightTxt = Captioned<QLabel>(WeightPnl, "WeightTxt", "g");

  PicGrp = Named<QGroupBox>(DetailGrp, "PicGrp");
  PicGrp->setTitle(toQ(" Bild "));
  BmpNameTxt = Named<QLabel>(PicGrp, "BmpNameTxt");
  PicNewBtn = Captioned<QPushButton>(PicGrp, "PicNewBtn", "Zu&weisen");
  PicDelBtn = Captioned<QPushButton>(PicGrp, "PicDelBtn", "Entfernen");
  PicEditBtn = Captioned<QPushButton>(PicGrp, "PicEditBtn", "An&schauen");

  EinheitGrp = Named<QGroupBox>(DetailGrp, "EinheitGrp");
  EinheitGrp->setTitle(toQ(" Zutat soll erscheinen bei : "));
  alwaysRdb = Captioned<QRadioButton>(EinheitGrp, "alwaysRdb",
                                      "Zutat soll immer zur Auswahl angeboten werden");
  onlyRdb =
      Captioned<QRadioButton>(EinheitGrp, "onlyRdb", "Zutat nur anbieten bei folgenden Einheiten:");
  EinheitLiBo = Named<TContextListBox>(EinheitGrp, "EinheitLiBo");
  EinheitLiBo->setSelectionMode(QAbstractItemView::MultiSelection);
  EinheitLiBo->setFlow(QListView::TopToBottom);
  EinheitLiBo->setWrapping(true);
  EinheitLiBo->setResizeMode(QListView::Adjust);
  // Resizes of the unit list's viewport reach eventFilter, which sets the grid so the wrapped
  // columns fill the width.
  EinheitLiBo->viewport()->installEventFilter(this);
  FluessigBtn = Captioned<QPushButton>(EinheitGrp, "FluessigBtn", "&Fl\xFCssigkeiten");
  GewichtBtn = Captioned<QPushButton>(EinheitGrp, "GewichtBtn", "&Gewichte");
  ZaehlBtn = Captioned<QPushButton>(EinheitGrp, "ZaehlBtn", "Z&\xE4hlbares");
  LaengeBtn = Captioned<QPushButton>(EinheitGrp, "LaengeBtn", "&Volumen");
  KleinBtn = Captioned<QPushButton>(EinheitGrp, "KleinBtn", "Gew&\xFCrze");
  for (QPushButton* b :
       {NeuBtn, DelBtn, CalcBLSBtn, AddBLSBtn, RemoveBLSBtn, ShowBLSBtn, PicNewBtn, PicDelBtn,
        PicEditBtn, FluessigBtn, GewichtBtn, ZaehlBtn, LaengeBtn, KleinBtn, OKBtn, CancelBtn})
    b->setAutoDefault(false);  // no default button: Enter in a field would close the window

  // Layouts of the groups.
  auto* season = new QHBoxLayout(SaisonPnl);
  season->addWidget(DataGrd, 1);
  season->addWidget(NoSaisonTxt, 1);
  season->addWidget(InpSaisonBtn);
  auto* dealer = new QHBoxLayout(HaendlerPnl);
  dealer->addWidget(HaendlerCoBo, 1);
  dealer->addWidget(DelHaendlerBtn);
  auto* energy = new QGridLayout(EnergieGrp);
  energy->addWidget(NoEnergieRdb, 0, 0, 1, 4);
  energy->addWidget(UnwichtigRdb, 1, 0, 1, 4);
  energy->addWidget(EnergieRdb, 2, 0, 1, 4);
  auto* value = new QHBoxLayout;
  value->addSpacing(20);
  value->addWidget(EnergieEdt, 1);
  value->addWidget(EnergieEinheitCoBo);
  value->addWidget(ProTxt);
  value->addWidget(MasseCoBo);
  energy->addLayout(value, 3, 0, 1, 4);
  energy->addWidget(CalcBLSBtn, 4, 0, 1, 4, Qt::AlignRight);
  energy->setRowStretch(5, 1);
  auto* food = new QGridLayout(BLSPnl);
  food->addWidget(BLSKeyTxt, 0, 0);
  food->addWidget(BLSKey, 0, 1);
  // NoBLSTxt shares row 0 with the key label and key; ShowLinkControls shows either it or them,
  // never both.
  food->addWidget(NoBLSTxt, 0, 0, 1, 2);
  food->addWidget(BLSBez, 1, 0, 1, 2);
  food->setRowStretch(2, 1);
  food->setColumnStretch(1, 1);
  auto* foodButtons = new QHBoxLayout;
  foodButtons->addWidget(AddBLSBtn);
  foodButtons->addWidget(RemoveBLSBtn);
  foodButtons->addWidget(ShowBLSBtn);
  foodButtons->addStretch(1);
  food->addLayout(foodButtons, 3, 0, 1, 2);
  auto* weight = new QHBoxLayout(WeightPnl);
  weight->addWidget(WeightEdt);
  weight->addWidget(WeightTxt);
  weight->addStretch(1);
  auto* picture = new QVBoxLayout(PicGrp);
  picture->addWidget(BmpNameTxt);
  auto* pictureButtons = new QHBoxLayout;
  pictureButtons->addWidget(PicNewBtn);
  pictureButtons->addWidget(PicDelBtn);
  pictureButtons->addWidget(PicEditBtn);
  picture->addLayout(pictureButtons);
  auto* units = new QVBoxLayout(EinheitGrp);
  units->addWidget(alwaysRdb);
  units->addWidget(onlyRdb);
  units->addLayout(
      WithSideButtons(EinheitLiBo, {FluessigBtn, GewichtBtn, ZaehlBtn, LaengeBtn, KleinBtn}), 1);

  auto* detail = new QGridLayout(DetailGrp);
  detail->addWidget(NameTxt, 0, 0);
  detail->addWidget(NameEdt, 0, 1);
  detail->addWidget(SingNameTxt, 0, 2);
  detail->addWidget(SingNameEdt, 0, 3);
  auto* shopping = new QHBoxLayout;
  shopping->setSpacing(0);
  shopping->addWidget(KListChk);
  shopping->addSpacing(4);
  shopping->addWidget(KList1Txt);
  shopping->addWidget(KList2Txt);
  shopping->addStretch(1);
  detail->addLayout(shopping, 1, 1, 1, 3);
  detail->addWidget(EnergieGrp, 2, 0, 1, 2);
  detail->addWidget(BLSPnl, 2, 2, 1, 2);
  detail->addWidget(SaisonPnl, 3, 0, 1, 2);
  detail->addWidget(HaendlerPnl, 3, 2, 1, 2);
  detail->addWidget(WeightPnl, 4, 0, 1, 2);
  detail->addWidget(PicGrp, 4, 2, 1, 2);
  detail->addWidget(EinheitGrp, 5, 0, 1, 4);
  detail->setRowStretch(5, 1);
  detail->setColumnStretch(1, 1);
  detail->setColumnStretch(3, 1);

  auto* left = TabbedList(FilterTab, ZutatLiBo, {NeuBtn, DelBtn});
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addWidget(DetailGrp, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(DialogButtonRow(HelpBtn, {OKBtn, CancelBtn}));

  // A mouse press or a key moves the current row first and the selection after it: the
  // ingredient is shown once the selection follows.
  connect(ZutatLiBo, &QListWidget::itemSelectionChanged, this, [this] { ZutatLiBo2Click(); });
  // Keys switch the filter tab; each switch reaches FilterTabChange through currentChanged.
  SwitchTabsByKeys(FilterTab, this);
  connect(FilterTab, &QTabBar::currentChanged, this, [this] { FilterTabChange(); });
  connect(NeuBtn, &QPushButton::clicked, this, [this] { NeuBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  // Each change of the unit selection rebuilds the ingredient's unit codes in EinheitLiBo2Click.
  ActOnCurrentRow(EinheitLiBo, [this] { EinheitLiBo2Click(); });
  connect(FluessigBtn, &QPushButton::clicked, this, [this] { AddUnitsOfKind(kUnitLiquid); });
  connect(GewichtBtn, &QPushButton::clicked, this, [this] { AddUnitsOfKind(kUnitWeight); });
  connect(ZaehlBtn, &QPushButton::clicked, this, [this] { AddUnitsOfKind(kUnitCountable); });
  connect(LaengeBtn, &QPushButton::clicked, this, [this] { AddUnitsOfKind(kUnitLengthOrVolume); });
  connect(KleinBtn, &QPushButton::clicked, this, [this] { AddUnitsOfKind(kUnitSmallAmount); });
  connect(InpSaisonBtn, &QToolButton::clicked, this, [this] { InpSaisonBtnClick(); });
  // Clicking the season strip does what the "..." button does.
  DataGrd->clicked = [this] { InpSaisonBtnClick(); };
  connect(AddBLSBtn, &QPushButton::clicked, this, [this] { AddBLSBtnClick(); });
  connect(RemoveBLSBtn, &QPushButton::clicked, this, [this] { RemoveBLSBtnClick(); });
  connect(ShowBLSBtn, &QPushButton::clicked, this, [this] { ShowBLSBtnClick(); });
  connect(CalcBLSBtn, &QPushButton::clicked, this, [this] { TakeBLSEnergy(); });
  // activated and textEdited fire only on user actions, not on setCurrentIndex or setText, so the
  // program's own filling of these controls does not reach MasseCoBoChange through them.
  connect(MasseCoBo, &QComboBox::activated, this, [this] { MasseCoBoChange(); });
  connect(EnergieEinheitCoBo, &QComboBox::activated, this, [this] { MasseCoBoChange(); });
  connect(EnergieEdt, &QLineEdit::textEdited, this, [this] { MasseCoBoChange(); });
  connect(DelHaendlerBtn, &QToolButton::clicked, this, [this] { DelHaendlerBtnClick(); });
  connect(PicNewBtn, &QPushButton::clicked, this, [this] { PicNewBtnClick(); });
  connect(PicDelBtn, &QPushButton::clicked, this, [this] { PicDelBtnClick(); });
  connect(PicEditBtn, &QPushButton::clicked, this, [this] { PicEditBtnClick(); });
  // Presses on the two shopping-list labels toggle the box, a press on the picture name opens the
  // picture; eventFilter handles both.
  for (QLabel* label : {KList1Txt, KList2Txt, BmpNameTxt}) label->installEventFilter(this);

  // Replaceable; the default opens a file dialog in the ingredient picture folder and yields false
  // when cancelled or when no file was chosen.
  choosePictureFile = [this](std::string& path) {
    const QStringList filters = FileDialogFilters(GetLangText(5));
    QFileDialog dialog(this, toQ(GetLangText(378)), toQ(PictureFolder()));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = fromQ(dialog.selectedFiles().front());
    return true;
  };

  // The first open lists every ingredient; FilterTabChange changes this flag later.
  catalogue.onlyWithoutUnits = false;
  catalogue.ReadZutaten();
  // The pointer is taken back in the destructor, so ctx().ingredients never outlives this
  // catalogue.
  ctx().ingredients = &catalogue;
  FillUnitList();
  if (LangDlg) LangDlg->TranslateForm(this);
  // About six text lines high for the unit list and about ten digits wide for the weight.
  EinheitLiBo->setMinimumHeight(EinheitLiBo->fontMetrics().height() * 6);
  WeightEdt->setMaximumWidth(WeightEdt->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 10);
}

// Each global is cleared only when it still refers to this window, so a newer window's
// registration survives.
TZutatenDlg::~TZutatenDlg() {
  if (ctx().ingredients == &catalogue) ctx().ingredients = nullptr;
  if (ZutatenDlg == this) ZutatenDlg = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Lists

int TZutatenDlg::SelectedZutat() const {
  // A current row counts only while its item is also selected; the item data must be a valid
  // catalogue index, else -1 is returned.
  const int row = SelectedRow(ZutatLiBo);
  if (row < 0 || !ZutatLiBo->item(row)->isSelected()) return -1;
  const int index = ZutatLiBo->GetItemData(row);
  return index >= 0 && index < static_cast<int>(catalogue.zutaten.size()) ? index : -1;
}

REZZUTATEN* TZutatenDlg::CurrentZutat() {
  // current_ may be -1 or beyond the end after a deletion, which yields nullptr. The pointer
  // points into catalogue.zutaten, so it holds only until the vector changes size.
  if (current_ < 0 || current_ >= static_cast<int>(catalogue.zutaten.size())) return nullptr;
  return &catalogue.zutaten[static_cast<size_t>(current_)];
}

void TZutatenDlg::FillZutatList() {
  // Blocking the signals keeps the refill from running ZutatLiBo2Click; after clear nothing is
  // selected.
  const QSignalBlocker quiet(ZutatLiBo);
  std::vector<ListItem> items;
  catalogue.FillZutatList(items, false);
  // stable_sort orders by text ignoring letter case and keeps catalogue order among equal texts,
  // e.g. two ingredients of one name keep their relative order.
  std::stable_sort(items.begin(), items.end(), [](const ListItem& a, const ListItem& b) {
    return CompareTextNoCase(a.text, b.text) < 0;
  });
  ZutatLiBo->clear();
  for (const ListItem& item : items) {
    ZutatLiBo->addItem(toQ(item.text));
    // The item data is the catalogue index that SelectedZutat reads back.
    ZutatLiBo->SetItemData(ZutatLiBo->count() - 1, item.data);
  }
}

void TZutatenDlg::SelectIndex(int index) {
  // Selects the first item whose data equals index. When none does, e.g. the ingredient is hidden
  // by the filter, nothing stays selected and SelectedZutat returns -1; with signals blocked
  // ZutatLiBo2Click does not run.
  const QSignalBlocker quiet(ZutatLiBo);
  ZutatLiBo->ClearSelection();
  for (int i = 0; i < ZutatLiBo->count(); ++i)
    if (ZutatLiBo->GetItemData(i) == index) {
      ZutatLiBo->setCurrentRow(i);
      return;
    }
}

void TZutatenDlg::SelectRow(int row) {
  // The row is clamped into the list: row 7 of five items gives row 4, a negative row gives row 0;
  // an empty list gets no selection.
  const QSignalBlocker quiet(ZutatLiBo);
  ZutatLiBo->ClearSelection();
  if (ZutatLiBo->count() > 0) ZutatLiBo->setCurrentRow(std::clamp(row, 0, ZutatLiBo->count() - 1));
}

void TZutatenDlg::FillUnitList() {
  // Item data are positions in the units table, read back through GetUnitAt; without a units table
  // the list stays empty.
  const QSignalBlocker quiet(EinheitLiBo);
  EinheitLiBo->clear();
  if (!ctx().units) return;
  std::vector<ListItem> items;
  ctx().units->FillUnitList(items);
  std::stable_sort(items.begin(), items.end(), [](const ListItem& a, const ListItem& b) {
    return CompareTextNoCase(a.text, b.text) < 0;
  });
  for (const ListItem& item : items) {
    EinheitLiBo->addItem(toQ(item.text));
    EinheitLiBo->SetItemData(EinheitLiBo->count() - 1, item.data);
  }
}

// ---------------------------------------------------------------------------------------------
// Showing

void TZutatenDlg::showEvent(QShowEvent* event) {
  // The base class runs first; FormShow then refreshes every list on each show.
  QDialog::showEvent(event);
  FormShow();
}

void TZutatenDlg::FormShow() {
  // Every change that was not written is dropped here.
  catalogue.ReadZutaten();
  // The unit list holds table positions, which a change of the units moves.
  FillUnitList();
  FillZutatList();
  // The dealer box is filled before the ingredient is shown: filling it puts the first dealer
  // into its edit, which OK would store as the ingredient's dealer.
  {
    const QSignalBlocker quiet(HaendlerCoBo);
    HaendlerCoBo->clear();
    if (const DealerAccess* dealers = Dealers())
      for (const std::string& d : dealers->DealerNames()) HaendlerCoBo->addItem(toQ(d));
    HaendlerPnl->setEnabled(Dealers() != nullptr);
  }
  // startPosition_ is a list row, clamped by SelectRow; an empty list leaves current_ at -1 and
  // ShowZutat shows empty fields.
  SelectRow(startPosition_);
  current_ = SelectedZutat();
  ShowZutat();
  // The food panel is hidden while option flag 56 is set.
  BLSPnl->setVisible(!(ctx().options && ctx().options->Flag(56)));
  CenterOnForm(this);
}

void TZutatenDlg::ShowLinkControls(bool linked) {
  // A link shows key and food name, no link shows NoBLSTxt alone. Show, take-energy and assign
  // also need their linked service to exist; assigning needs a current ingredient but not a link.
  BLSKeyTxt->setVisible(linked);
  BLSKey->setVisible(linked);
  BLSBez->setVisible(linked);
  NoBLSTxt->setVisible(!linked);
  ShowBLSBtn->setEnabled(linked && Linked<FoodBrowser>());
  RemoveBLSBtn->setEnabled(linked);
  CalcBLSBtn->setEnabled(linked && Linked<FoodData>());
  AddBLSBtn->setEnabled(current_ >= 0 && Linked<FoodChooser>());
}

// Viewing, removing and clicking the name make sense only with a picture, so all three follow any.
void TZutatenDlg::SetPictureControls(bool any) {
  PicEditBtn->setEnabled(any);
  PicDelBtn->setEnabled(any);
  BmpNameTxt->setEnabled(any);
}

void TZutatenDlg::ShowZutat() {
  // filling_ stays true for the whole method so MasseCoBoChange does not tick "folgender Wert"
  // while fields are filled.
  filling_ = true;
  const REZZUTATEN* z = CurrentZutat();
  // No current ingredient: every field is emptied and the shopping box ticked.
  if (!z) {
    NameEdt->clear();
    SingNameEdt->clear();
    KListChk->setChecked(true);
    auto* group = NoEnergieRdb->group();
    // In an exclusive group the checked button cannot be unchecked, so exclusiveness is switched
    // off to clear all three.
    group->setExclusive(false);
    for (QRadioButton* r : {NoEnergieRdb, UnwichtigRdb, EnergieRdb}) r->setChecked(false);
    group->setExclusive(true);
    MasseCoBo->setCurrentIndex(-1);
    EnergieEdt->clear();
    WeightEdt->clear();
    BmpNameTxt->clear();
    BLSKey->clear();
    ShowLinkControls(false);
    alwaysRdb->setChecked(true);
    SetPictureControls(false);
    EnableZutatUnitControls();
    ShowZutatSeason();
    filling_ = false;
    return;
  }
  NameEdt->setText(toQ(z->plural));
  SingNameEdt->setText(toQ(z->singular));
  // A weight of 0 shows as an empty field, which ApplyZutatEdits reads back through ReadLong.
  WeightEdt->setText(z->pieceWeight ? toQ(std::to_string(z->pieceWeight)) : QString());
  KListChk->setChecked(!z->notOnShoppingList);
  EnergieEdt->clear();
  BmpNameTxt->setText(toQ(z->picture));
  BLSKey->setText(toQ(z->blsKey));
  ShowZutatBLSName();
  ShowLinkControls(!z->blsKey.empty());
  (z->units.empty() ? alwaysRdb : onlyRdb)->setChecked(true);
  // Per 100 g and kcal are the defaults; a stored value replaces them.
  MasseCoBo->setCurrentIndex(REZZUTATEN::kPer100g);
  EnergieEinheitCoBo->setCurrentIndex(REZZUTATEN::kKcal);
  // An empty energy means no value, "?" an insignificant content, any other text the value itself.
  if (z->energy.empty()) {
    NoEnergieRdb->setChecked(true);
  } else if (z->energy == "?") {
    UnwichtigRdb->setChecked(true);
  } else {
    // A stored basis beyond the five items is clamped: 7 shows as 4, the last item.
    MasseCoBo->setCurrentIndex(std::min<int>(z->energyBasis, 4));
    EnergieEinheitCoBo->setCurrentIndex(z->energyUnit == REZZUTATEN::kKJ ? 1 : 0);
    EnergieEdt->setText(toQ(z->energy));
    EnergieRdb->setChecked(true);
  }
  SetPictureControls(!z->picture.empty());
  {
    // The dealer edit gets the ingredient's dealer or stays empty when none is found or no dealer
    // access exists.
    const QSignalBlocker quiet(HaendlerCoBo);
    std::string dealer;
    int sequence = 0;
    const DealerAccess* dealers = Dealers();
    HaendlerCoBo->setEditText(dealers && dealers->FindHaendlerOfZutat(z->plural, dealer, sequence)
                                  ? toQ(dealer)
                                  : QString());
  }
  EnableZutatUnitControls();
  ShowZutatSeason();
  filling_ = false;
}

void TZutatenDlg::ShowZutatUnits() {
  // Each unit item is selected exactly when the ingredient's unit codes hold that item's unit
  // code.
  const QSignalBlocker quiet(EinheitLiBo);
  const int index = SelectedZutat();
  if (index < 0) return;
  const REZZUTATEN& z = catalogue.zutaten[static_cast<size_t>(index)];
  for (int i = 0; i < EinheitLiBo->count(); ++i) {
    const REZEINHEIT* u =
        ctx().units ? ctx().units->GetUnitAt(static_cast<size_t>(EinheitLiBo->GetItemData(i)))
                    : nullptr;
    const bool marked = u && std::find(z.units.begin(), z.units.end(), u->code) != z.units.end();
    EinheitLiBo->item(i)->setSelected(marked);
  }
  // Codes the list does not show still count: the ingredient keeps being offered with them.
  (z.units.empty() ? alwaysRdb : onlyRdb)->setChecked(true);
}

void TZutatenDlg::EnableZutatUnitControls() {
  // Every unit control and Löschen need a selected ingredient; without one the unit selection is
  // cleared as well.
  const bool any = SelectedZutat() >= 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{FluessigBtn, GewichtBtn, ZaehlBtn, LaengeBtn, KleinBtn,
                                       EinheitLiBo, alwaysRdb, onlyRdb, DelBtn})
    w->setEnabled(any);
  if (!any) {
    const QSignalBlocker quiet(EinheitLiBo);
    EinheitLiBo->clearSelection();
    return;
  }
  ShowZutatUnits();
}

void TZutatenDlg::ShowZutatSeason() {
  // The strip shows only when the season string begins with 'J'; otherwise the no-season text
  // shows, while the strip still gets the marks for the next time it shows.
  const int index = SelectedZutat();
  const REZZUTATEN* z = index >= 0 ? &catalogue.zutaten[static_cast<size_t>(index)] : nullptr;
  const bool any = z && !z->season.empty() && z->season[0] == 'J';
  DataGrd->setVisible(any);
  NoSaisonTxt->setVisible(!any);
  DataGrd->SetSeason(z ? z->season : std::string(), z != nullptr);
  // Editing the season needs an ingredient and a linked season editor.
  InpSaisonBtn->setEnabled(z && Linked<SeasonEditor>());
}

void TZutatenDlg::ShowZutatBLSName() {
  // The name follows the key as shown in BLSKey, not the one stored; no key, no food data or no
  // match leaves the name empty.
  const std::string key = fromQ(BLSKey->text());
  std::string name;
  if (!key.empty())
    if (FoodData* foods = Linked<FoodData>()) foods->FoodNameByKey(key, name);
  BLSBez->setText(toQ(name));
}

// ---------------------------------------------------------------------------------------------
// Storing the edits

bool TZutatenDlg::ApplyZutatEdits() {
  // No ingredient on screen means nothing to store, which counts as success.
  REZZUTATEN* z = CurrentZutat();
  if (!z) return true;
  // Names are cut to 50 characters, and the fields are set to the cut text so the user sees what
  // is stored.
  const QString typedPlural = NameEdt->text().left(50);
  const QString typedSingular = SingNameEdt->text().left(50);
  if (NameEdt->text() != typedPlural) NameEdt->setText(typedPlural);
  if (SingNameEdt->text() != typedSingular) SingNameEdt->setText(typedSingular);
  // A name holding '#' would split its line of zutaten.dat, one beginning with '|' would be a
  // dealer in Haendler.dat, a letter Windows-1252 lacks would be stored as "?": refused, with
  // nothing of the edits taken.
  NameUse field;
  // Rules for the energy value: '#' is refused, empty is allowed.
  field.separators = "#";
  field.mayBeEmpty = true;
  const QString typedDealer = HaendlerCoBo->currentText();
  // The plural names the ingredient: a new one may not be empty (112); one an old file holds
  // empty stays as it is until the user names it.
  NameUse pluralUse = IngredientNameUse();
  // The plural may stay empty only when it was empty before: typed "" with a stored empty name
  // passes, typed "" over a stored non-empty name is refused.
  pluralUse.mayBeEmpty = typedPlural.isEmpty() && z->plural.empty();
  // Any refusal returns before the ingredient is touched, so a refused apply stores no field at
  // all.
  if (!TypedNameAccepted(typedPlural, pluralUse) ||
      !TypedNameAccepted(typedSingular, IngredientNameUse()) ||
      (EnergieRdb->isChecked() && !TypedNameAccepted(EnergieEdt->text(), field)) ||
      (Dealers() && !typedDealer.isEmpty() && !TypedNameAccepted(typedDealer, DealerNameUse())))
    return false;
  const std::string plural = fromQ(typedPlural);
  const std::string singular = fromQ(typedSingular);
  const std::string dealer = fromQ(typedDealer);
  // A plural names one ingredient: a new one that another has is refused (one an old file
  // holds twice may stay as it is).
  if (plural != z->plural) {
    if (const std::string refusal = catalogue.PluralRefusal(plural, current_); !refusal.empty()) {
      MessageBox(refusal, GetLangText(15), MB_OK | MB_ICONERROR);
      return false;
    }
  }
  z->plural = plural;
  z->singular = singular;
  // The box means "on the shopping list", the stored flag the opposite.
  z->notOnShoppingList = KListChk->isChecked() ? 0 : 1;
  if (EnergieRdb->isChecked()) {
    z->energy = fromQ(EnergieEdt->text());
    // A combo box without a chosen item gives -1, stored as position 0.
    z->energyBasis = static_cast<uint8_t>(std::max(0, MasseCoBo->currentIndex()));
    z->energyUnit = static_cast<uint8_t>(std::max(0, EnergieEinheitCoBo->currentIndex()));
  } else {
    // Without a typed value the basis and unit fall back to per 1 g and kcal.
    z->energy = UnwichtigRdb->isChecked() ? "?" : "";
    z->energyBasis = REZZUTATEN::kPer1g;
    z->energyUnit = REZZUTATEN::kKcal;
  }
  // "immer" empties the unit codes; "nur" keeps those set by the unit list and the kind buttons.
  if (alwaysRdb->isChecked()) z->units.clear();
  z->pieceWeight = static_cast<int32_t>(ReadLong(fromQ(WeightEdt->text())));
  if (DealerAccess* dealers = Dealers()) {
    // A dealer is added and linked to the new plural, an empty one included; when adding fails the
    // apply returns false although the ingredient fields are already stored.
    if (!dealers->AddHaendler(dealer)) return false;
    dealers->SetHaendlerOfZutat(dealer, plural);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TZutatenDlg::ZutatLiBo2Click() {
  // A deselection reaches here too and is ignored.
  if (SelectedZutat() < 0) return;
  const REZZUTATEN* before = CurrentZutat();
  const std::string oldPlural = before ? before->plural : std::string();
  // The fields still belong to current_, so they are stored there before the new ingredient is
  // shown.
  if (!ApplyZutatEdits()) {
    // The refused name stays in the field; the list goes back to its ingredient.
    SelectIndex(current_);
    return;
  }
  const REZZUTATEN* after = CurrentZutat();
  // A rename can move the item in the sorted list, so the list is refilled and the chosen
  // ingredient reselected by its index.
  if (after && after->plural != oldPlural) {
    // The item chosen stays chosen: by its ingredient, not by its text (two may share one).
    const int chosen = SelectedZutat();
    FillZutatList();
    SelectIndex(chosen);
  }
  const int index = SelectedZutat();
  if (index >= 0) current_ = index;
  ShowZutat();
}

void TZutatenDlg::NeuBtnClick() {
  // Edits of the shown ingredient are stored first; a refusal cancels Neu.
  if (!ApplyZutatEdits()) return;
  REZZUTATEN fresh;
  fresh.plural = GetLangText(956);
  // While a new ingredient is still unnamed, a second would share its name: it is said, and
  // the unnamed one is shown to be named.
  int shown = static_cast<int>(catalogue.zutaten.size());
  // When an ingredient already has the default new name, the message is shown and that ingredient
  // is shown instead of adding another.
  if (const REZZUTATEN* unnamed = catalogue.OtherWithPlural(fresh.plural, -1)) {
    MessageBox(catalogue.PluralRefusal(fresh.plural, -1), GetLangText(15), MB_OK | MB_ICONERROR);
    // The pointer's distance from the vector's start is its catalogue index.
    shown = static_cast<int>(unnamed - catalogue.zutaten.data());
  } else {
    // The new entry takes index size() from before the push, the value in shown.
    catalogue.zutaten.push_back(fresh);
    FillZutatList();
  }
  // With signals blocked, current_ is set by hand from the new selection.
  SelectIndex(shown);
  current_ = SelectedZutat();
  ShowZutatUnits();
  ShowZutat();
  NameEdt->setFocus();
  NameEdt->selectAll();
}

void TZutatenDlg::DelBtnClick() {
  // Nothing is applied: the edits of the deleted ingredient are dropped with it.
  const int index = SelectedZutat();
  if (index < 0) return;
  const int row = SelectedRow(ZutatLiBo);
  // The last entry moves into the freed index, so only the last entry's index changes; e.g.
  // deleting index 3 of 10 moves entry 9 to 3 and leaves 9 entries.
  catalogue.zutaten[static_cast<size_t>(index)] = catalogue.zutaten.back();
  catalogue.zutaten.pop_back();
  FillZutatList();
  // The same row is selected again, clamped when the last row was deleted.
  SelectRow(row);
  current_ = SelectedZutat();
  ShowZutatUnits();
  ShowZutat();
}

void TZutatenDlg::FilterTabChange() {
  // Tab 0 lists every ingredient, any other tab only those without unit assignments.
  catalogue.onlyWithoutUnits = FilterTab->currentIndex() != 0;
  FillZutatList();
  // The ingredient shown stays; its item is selected again when the list still holds it.
  SelectIndex(current_);
}

void TZutatenDlg::EinheitLiBo2Click() {
  // Needs a selected ingredient and a units table; the change of selection ticks "nur".
  const int index = SelectedZutat();
  if (index < 0 || !ctx().units) return;
  onlyRdb->setChecked(true);
  REZZUTATEN& z = catalogue.zutaten[static_cast<size_t>(index)];
  // The codes are rebuilt from the selected items alone; selecting none leaves no codes, which the
  // next show shows as "immer".
  z.units.clear();
  for (int i = 0; i < EinheitLiBo->count(); ++i) {
    if (!EinheitLiBo->item(i)->isSelected()) continue;
    if (const REZEINHEIT* u =
            ctx().units->GetUnitAt(static_cast<size_t>(EinheitLiBo->GetItemData(i))))
      z.units.push_back(u->code);
  }
}

// The units table adds the codes of that kind to the ingredient; the list then shows them
// selected.
void TZutatenDlg::AddUnitsOfKind(uint16_t mask) {
  const int index = SelectedZutat();
  if (index < 0 || !ctx().units) return;
  ctx().units->AddUnitsOfKind(catalogue.zutaten[static_cast<size_t>(index)], mask);
  onlyRdb->setChecked(true);
  ShowZutatUnits();
}

void TZutatenDlg::InpSaisonBtnClick() {
  const int index = SelectedZutat();
  SeasonEditor* editor = Linked<SeasonEditor>();
  if (index < 0 || !editor) return;
  // The editor works on a copy; only the season is taken back, and only when the editor reports
  // true.
  REZZUTATEN copy = catalogue.zutaten[static_cast<size_t>(index)];
  if (editor->EditSeason(copy)) catalogue.zutaten[static_cast<size_t>(index)].season = copy.season;
  ShowZutatSeason();
}

void TZutatenDlg::AddBLSBtnClick() {
  FoodChooser* chooser = Linked<FoodChooser>();
  REZZUTATEN* z = CurrentZutat();
  if (!chooser || !z) return;
  std::string key, name;
  chooser->ChooseFood(key, name);
  // Closed without a choice ("Schließen", Escape): a look changes nothing, the link stays;
  // "Entfernen" is the command that removes it.
  if (key.empty()) return;
  BLSKey->setText(toQ(key));
  BLSBez->setText(toQ(name));
  ShowZutatBLSName();
  ShowLinkControls(!key.empty());
  // The key goes into the ingredient at once, not through ApplyZutatEdits.
  z->blsKey = key;
  // After asking, the food's energy can be put into the energy fields.
  if (!key.empty() &&
      MessageBox(GetLangText(379), GetLangText(56), MB_YESNO | MB_ICONQUESTION) == IDYES)
    TakeBLSEnergy();
}

void TZutatenDlg::RemoveBLSBtnClick() {
  // The link is removed from the ingredient at once, as well as from the fields.
  if (REZZUTATEN* z = CurrentZutat()) z->blsKey.clear();
  BLSKey->clear();
  BLSBez->clear();
  ShowLinkControls(false);
}

void TZutatenDlg::ShowBLSBtnClick() {
  // Only the first 8 characters of the shown key are used; an empty key gives an information
  // message.
  const std::string key = fromQ(BLSKey->text()).substr(0, 8);
  if (key.empty()) {
    MessageBox(GetLangText(376), GetLangText(2), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (FoodBrowser* browser = Linked<FoodBrowser>()) browser->ShowFood(key);
}

void TZutatenDlg::TakeBLSEnergy() {
  const REZZUTATEN* z = CurrentZutat();
  FoodData* foods = Linked<FoodData>();
  if (!z || !foods) return;
  // Option flag 16 chooses kJ over kcal for the value taken.
  const bool kJ = ctx().options && ctx().options->Flag(16);
  std::string value;
  // When the food gives no energy the field is emptied and an error is shown.
  if (!foods->FoodEnergy(z->blsKey, kJ, value)) {
    value.clear();
    MessageBox(GetLangText(431), GetLangText(15), MB_OK | MB_ICONERROR);
  }
  EnergieEdt->setText(toQ(value));
  // The value is per 100 g in the unit chosen; MasseCoBoChange then ticks "folgender Wert", as
  // filling_ is false here. The value reaches the ingredient only at the next apply.
  MasseCoBo->setCurrentIndex(REZZUTATEN::kPer100g);
  EnergieEinheitCoBo->setCurrentIndex(kJ ? 1 : 0);
  MasseCoBoChange();
}

void TZutatenDlg::MasseCoBoChange() {
  // Any user change of the energy controls means a value is meant, except while ShowZutat fills
  // them.
  if (!filling_) EnergieRdb->setChecked(true);
}

void TZutatenDlg::KList1TxtClick() {
  KListChk->toggle();
}

void TZutatenDlg::DelHaendlerBtnClick() {
  // An empty dealer edit stores no dealer name for the ingredient at the next apply.
  HaendlerCoBo->setEditText(QString());
}

void TZutatenDlg::PicNewBtnClick() {
  REZZUTATEN* z = CurrentZutat();
  std::string path, name;
  // No ingredient, no chooser or a cancelled choice changes nothing.
  if (!z || !choosePictureFile || !choosePictureFile(path)) return;
  // The picture is shown from the ingredient picture folder; a "#" would end its field.
  if (!TakeFileIntoFolder(path, PictureFolder(), name, "#", kLargestPictureFile)) return;
  z->picture = name;
  BmpNameTxt->setText(toQ(name));
  SetPictureControls(true);
}

void TZutatenDlg::PicDelBtnClick() {
  // The picture name is cleared from the ingredient at once; the picture file itself is not
  // removed.
  if (REZZUTATEN* z = CurrentZutat()) z->picture.clear();
  BmpNameTxt->clear();
  SetPictureControls(false);
}

void TZutatenDlg::PicEditBtnClick() {
  const REZZUTATEN* z = CurrentZutat();
  // Opens the picture from the ingredient picture folder with the platform's file handler.
  if (z && !z->picture.empty()) ShellOpenFile(PictureFolder() + z->picture);
}

void TZutatenDlg::OKBtnClick() {
  // A refused apply keeps the window open with the edits in place.
  if (!ApplyZutatEdits()) return;
  (void)catalogue.WriteZutaten();  // a failure is said there (113)
  if (DealerAccess* dealers = Dealers()) (void)dealers->SaveHaendler();  // said there (528)
  accept();
}

void TZutatenDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgZutat);
}

bool TZutatenDlg::eventFilter(QObject* watched, QEvent* event) {
  // Presses on the watched labels are consumed, so they do nothing else.
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == KList1Txt || watched == KList2Txt) {
      KList1TxtClick();
      return true;
    }
    if (watched == BmpNameTxt) {
      PicEditBtnClick();
      return true;
    }
  }
  // The grid takes a quarter of the viewport width, at least 60: a width of 401 gives 99, so four
  // columns; the height is a text line plus 4. The resize still goes on to the base class.
  if (watched == EinheitLiBo->viewport() && event->type() == QEvent::Resize)
    EinheitLiBo->setGridSize(QSize(std::max(60, EinheitLiBo->viewport()->width() / 4 - 1),
                                   EinheitLiBo->fontMetrics().height() + 4));
  return QDialog::eventFilter(watched, event);
}

}  // namespace tav
