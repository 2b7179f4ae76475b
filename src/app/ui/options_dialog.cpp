/*
 * Shows and edits the program's options in a modal tab dialog, one tab per topic. The constructor
 * loads the option store, registers the dialog as `ParaDlg` and as `ctx().options`, and builds the
 * pages, mostly through the `PageForm` row helper. Every showing refills the controls from the
 * store (`Str`, `Int`, `Flag`), so edits dropped with Cancel are gone the next time. OK writes
 * everything back in `SaveAll`, then asks the other open windows to take up the new values. Three
 * pages edit lists held in the dialog's own fields (weight-chart parts, the duplicate-search book
 * order and the external tools); the tools list also feeds the main window's Tools menu.
 */
#include "app/ui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/main_window.h"
#include "exchange/ui/auto_import_dialog.h"
#include "exchange/ui/html_view_window.h"
#include "exchange/ui/print_preview_window.h"
#include "nutrients/nutrient_table.h"
#include "nutrients/recipe_calc.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/ui/cookbook_dialog.h"
#include "recipedb/ui/unit_combo_view.h"
#include "recipes/ui/data_pane_window.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/info_pane_window.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_functions.h"
#include "services/store_file.h"
#include "services/tools_module.h"
#include "services/ui/file_dialog_filter.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"
#include "services/ui/tips_access.h"

namespace tav {

// Set by the constructor; other code reaches the options dialog through this pointer.
TParaDlg* ParaDlg = nullptr;

namespace {

// The settings key that `ReShowAssisBtnClick` deletes so that the tips are shown again.
const char* const kAssistKey = "Software\\Brimo\\Tavolin\\Assist";
// The items of the Tools menu before the external tools: six courses, a separator, the item
// that sets up tools and another separator.
constexpr int kFixedToolsItems = 9;

// A page of label-and-field rows, check boxes and groups, top to bottom.
class PageForm {
 public:
  // The grid becomes the page's layout. Column 1 stretches, so the fields take the spare width
  // while the labels in column 0 keep their natural width.
  explicit PageForm(QWidget* page) : page_(page), grid_(new QGridLayout(page)) {
    grid_->setColumnStretch(1, 1);
  }
  // Adds one row: the label in column 0 with the field as its buddy, so the label's mnemonic
  // focuses the field, and the field in column 1. A `width` above 0 narrows the field to that many
  // '0' digits plus 12 pixels and aligns it left. For example, width 5 gives five digit advances
  // plus 12.
  QLineEdit* Field(const char* name, const char* labelName, const char* caption, int width = 0) {
    auto* edit = Named<QLineEdit>(page_, name);
    auto* label = Captioned<QLabel>(page_, labelName, caption);
    label->setBuddy(edit);
    grid_->addWidget(label, row_, 0);
    if (width > 0) {
      edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * width + 12);
      grid_->addWidget(edit, row_++, 1, Qt::AlignLeft);
    } else {
      grid_->addWidget(edit, row_++, 1);
    }
    return edit;
  }
  // Adds a label-and-choice-box row, built the same way as `Field` but always full width.
  QComboBox* Combo(const char* name, const char* labelName, const char* caption) {
    auto* combo = Named<QComboBox>(page_, name);
    auto* label = Captioned<QLabel>(page_, labelName, caption);
    label->setBuddy(combo);
    grid_->addWidget(label, row_, 0);
    grid_->addWidget(combo, row_++, 1);
    return combo;
  }
  // Adds a widget that spans both columns on a row of its own.
  template <typename W>
  W* Line(W* w) {
    grid_->addWidget(w, row_++, 0, 1, 2);
    return w;
  }
  QCheckBox* Box(const char* name, const char* caption) {
    return Line(Captioned<QCheckBox>(page_, name, caption));
  }
  // Adds a nested layout across both columns, such as a row of radio buttons or a box with its
  // field.
  void Layout(QLayout* layout) { grid_->addLayout(layout, row_++, 0, 1, 2); }
  // Inserts an empty row at least 8 pixels high as a gap between groups.
  void Space() { grid_->setRowMinimumHeight(row_++, 8); }
  // Gives one row all the spare height so the rows above stay at the top. By default that is the
  // empty row after the last one. The BLS page passes `Row() - 1` so that its nutrient list grows
  // instead.
  void End(int stretchRow = -1) { grid_->setRowStretch(stretchRow < 0 ? row_ : stretchRow, 1); }
  int Row() const { return row_; }
  QWidget* PageWidget() const { return page_; }

 private:
  QWidget* page_;
  QGridLayout* grid_;
  int row_ = 0;
};

// A number of an edit as atol reads it.
int EditNumber(const QLineEdit* edit) {
  // Leading and trailing blanks are cut before the text is read. The long result is narrowed to
  // int.
  return static_cast<int>(ReadLong(fromQ(edit->text().trimmed())));
}

// Builds a read-only table: no row header, rows a little taller than the font (height + 6),
// whole-row single selection, and a stretched last column. The tools grid sets its own edit
// triggers afterwards.
QTableWidget* Grid(QWidget* parent, const char* name, int columns) {
  auto* g = Named<QTableWidget>(parent, name);
  g->setColumnCount(columns);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->horizontalHeader()->setStretchLastSection(true);
  g->horizontalHeader()->setHighlightSections(false);
  return g;
}

// A cell that never got an item reads as an empty string, not as an error.
std::string OptionCellText(const QTableWidget* g, int row, int column) {
  const QTableWidgetItem* item = g->item(row, column);
  return item ? fromQ(item->text()) : std::string();
}

// Replaces the cell's item with a new one; the table takes ownership of it.
void SetCellText(QTableWidget* g, int row, int column, const std::string& text) {
  g->setItem(row, column, new QTableWidgetItem(toQ(text)));
}

// The cell editor of the tools grid: what is typed reaches the cell at every key, and `typed`
// runs after it (the grid's key handler); Escape gives the cell back the text it had.
class TypedCellDelegate : public QStyledItemDelegate {
 public:
  // Escape closes the editor with `RevertModelCache`. Because every keystroke has already been
  // committed to the cell, the cell is given back the text saved in "cellBefore", and `typed_`
  // runs so the field below shows it as well.
  TypedCellDelegate(QTableWidget* grid, std::function<void()> typed)
      : QStyledItemDelegate(grid), typed_(std::move(typed)) {
    connect(this, &QAbstractItemDelegate::closeEditor, grid,
            [this, grid](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
              if (hint != QAbstractItemDelegate::RevertModelCache) return;
              const QVariant before = editor->property("cellBefore");
              QTableWidgetItem* cell = grid->currentItem();
              if (!before.isValid() || !cell) return;
              cell->setText(before.toString());
              if (typed_) typed_();
            });
  }
  // For a line editor, the cell's text at the start is kept as a property for Escape. Every edit
  // is committed at once, so the cell always holds what is typed and `typed_` can copy it into the
  // matching field. `commitData` is a signal, and `createEditor` is const, hence the `const_cast`.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setProperty("cellBefore", index.data().toString());
      connect(line, &QLineEdit::textEdited, this, [this, line] {
        emit const_cast<TypedCellDelegate*>(this)->commitData(line);
        if (typed_) typed_();
      });
    }
    return editor;
  }

 private:
  // The grid's key handler; may be empty, which both callers check.
  std::function<void()> typed_;
};

}  // namespace

// `ParaDlg` and the option store are set up before any page is built, and `ctx().options` points
// here only after `LoadOptions`, so readers see loaded values.
TParaDlg::TParaDlg(QWidget* parent) : QDialog(parent) {
  ParaDlg = this;
  setObjectName(QStringLiteral("ParaDlg"));
  setWindowTitle(toQ("Optionen & Parameter"));
  setModal(true);
  // Without a tools module the options are loaded with an empty data path.
  const std::string root = ctx().tools ? ctx().tools->GetDataPath() : std::string();
  LoadOptions(root);
  ctx().options = this;

  // Every control must exist before anything below fills it.
  BuildPages();
  // Asks for an existing file, starting in `folder`, with the filters built from language text 27;
  // the fourth filter is preselected when there are at least four. Cancel returns false and leaves
  // `path` untouched.
  chooseToolFile = [this](const std::string& folder, std::string& path) {
    const QStringList filters = FileDialogFilters(GetLangText(27));
    QFileDialog dialog(this, QString(), toQ(folder));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (filters.size() >= 4) dialog.selectNameFilter(filters[3]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = fromQ(dialog.selectedFiles().front());
    return true;
  };

  // Creation: the tools, the log levels, the first page, the languages, the Tools menu and
  // the nutrients stored with recipes.
  LoadToolsGrid();
  // Loading the grid is not an edit, so OK rewrites the tools only after a real change.
  toolsChanged_ = false;
  // Four texts make up the log levels. The stored level is clamped to their indexes, so a stored 7
  // shows the last entry and a stored -1 the first.
  for (int t = 758; t <= 761; ++t) LogLevelCoBo->addItem(toQ(GetLangText(t)));
  LogLevelCoBo->setCurrentIndex(std::clamp(Int(92), 0, 3));
  // The dialog opens on its first tab unless `SelectParaPage` picks another before it is shown.
  ParamSheet->setCurrentIndex(0);
  LoadLanguageList();
  // Fills the main window's Tools menu from the loaded tools once, at creation; later it is
  // refilled only after OK with changed tools.
  RebuildToolsMenu();
  LoadBlsRezStoffe();
  // Translation runs after all pages exist, so every named control is reached.
  if (LangDlg) LangDlg->TranslateForm(this);
  // Marks the start of a run in the log and records the two paths there.
  if (ctx().tools) {
    ctx().tools->WriteLog("START", -1);
    ctx().tools->WriteLog("Exepath: " + Str(1), 0);
    ctx().tools->WriteLog("DataPath: " + Str(90), 0);
  }
}

// Passes the setting on to the tools module when there is one.
void TParaDlg::OnVisualStylesChanged(bool on) {
  if (ctx().tools) ctx().tools->SetVisualStyles(on);
}

// Each tab page is named, so `SelectParaPage` finds it by name and not by its place in the tab
// bar.
QWidget* TParaDlg::Page(const char* name, const char* caption) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  ParamSheet->addTab(page, toQ(caption));
  return page;
}

// ---------------------------------------------------------------------------------------------
// The pages

void TParaDlg::BuildPages() {
  // The tab widget is created before any `Page` call adds to it. The tab bar gets no scroll
  // arrows.
  ParamSheet = Named<QTabWidget>(this, "ParamSheet");
  ParamSheet->setUsesScrollButtons(false);

  PageForm general(Page("VorgabenPnl", "Vorgaben"));
  AutornameEdt = general.Field("AutornameEdt", "AutornameTxt", "Ihr Name (Autor neuer Rezepte):");
  AutorEMailEdt = general.Field("AutorEMailEdt", "AutorEMailTxt", "Ihre E-Mail-Adresse:");
  PersAnzEdt = general.Field("PersAnzEdt", "PersAnzTxt", "Portionen neuer Rezepte:", 5);
  general.Space();
  LangCoBo = general.Combo("LangCoBo", "LangTxt",
                           "Sprache (ab dem n\xE4"
                           "chsten Start):");
  LogLevelCoBo = general.Combo("LogLevelCoBo", "LogLevelTxt", "Protokoll f\xFCr den Support:");
  // The stretch row under the last field keeps this page's rows at the top.
  general.End();

  PageForm common(Page("AllgemeinPnl", "Allgemein"));
  DelAskChk = common.Box("DelAskChk", "Vor dem L\xF6schen von Rezepten nachfragen");
  EnergieChk = common.Box("EnergieChk", "Energie in kJ statt in kcal angeben");
  HTMLChk = common.Box("HTMLChk", "Rezepte als Webseite statt als Text anzeigen");
  InpMMChk = common.Box("InpMMChk", "Nur Einheiten anbieten, die es im Meal-Master-Format gibt");
  CopyBmpChk = common.Box("CopyBmpChk", "Rezeptbilder immer in den Bilderordner kopieren");
  AssisOnChk = common.Box("AssisOnChk", "Tipp des Tages beim Start zeigen");
  NoFootlineChk = common.Box("NoFootlineChk", "Keine Kennzeile am Ende eines Rezepts");
  XPLookChk = common.Box("XPLookChk", "Bedienelemente im Stil des Systems zeichnen");
  SameQuelleChk = common.Box("SameQuelleChk", "Letzte Quelle f\xFCr ein neues Rezept vorgeben");
  KalProPersChk =
      common.Box("KalProPersChk", "Energie pro Portion statt f\xFCr das ganze Rezept eingeben");
  common.Space();
  LexURLEdt =
      common.Field("LexURLEdt", "LexURLTxt", "Online-Lexikon (# steht f\xFCr den Begriff):");
  ReShowAssisBtn =
      Captioned<QPushButton>(common.PageWidget(), "ReShowAssisBtn", "Alle Tipps wieder anzeigen");
  // Fixed size so the button keeps its natural width instead of spanning both columns.
  common.Line(ReShowAssisBtn)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  common.End();

  PageForm bls(Page("BLSGPnl", "BLS"));
  BLSMustValueChk =
      bls.Box("BLSMustValueChk", "N\xE4hrstoffe nur zeigen, wenn ihr Wert nicht 0 ist");
  ShowBLSColChk = bls.Box("ShowBLSColChk",
                          "BLS-Schl\xFC"
                          "ssel in der Lebensmittelauswahl zeigen");
  NoBLSChk = bls.Box("NoBLSChk", "BLS-Funktionen ausblenden");
  CalcELTLChk = bls.Box("CalcELTLChk",
                        "Ess- und Teel\xF6"
                        "ffel mit festen Mengen berechnen:");
  CalcELEdt = bls.Field("CalcELEdt", "CalcELTxt",
                        "Gramm je Essl\xF6"
                        "ffel:",
                        5);
  CalcTLEdt = bls.Field("CalcTLEdt", "CalcTLTxt",
                        "Gramm je Teel\xF6"
                        "ffel:",
                        5);
  bls.Line(Captioned<QLabel>(bls.PageWidget(), "StoffChTxt",
                             "N\xE4hrstoffe, die mit dem Rezept gespeichert werden:"));
  StoffChLiBo = bls.Line(Named<QListWidget>(bls.PageWidget(), "StoffChLiBo"));
  // The stretch goes to the nutrient list's row, which is the last one added, so the list takes
  // the page's spare height.
  bls.End(bls.Row() - 1);

  PageForm import(Page("ImportPnl", "Import"));
  ImpPathEdt = import.Field("ImpPathEdt", "ImpPathTxt", "Import-Ordner:");
  UmlImpChk = import.Box("UmlImpChk", "ae, oe, ue nicht automatisch in Umlaute wandeln");
  ImpMarkerChk = import.Box("ImpMarkerChk", "Alle Rezepte eines Imports markieren");
  QuickWaitChk = import.Box("QuickWaitChk", "Nach dem Quick-Import die Anzahl melden");
  QEditFilterChk =
      import.Box("QEditFilterChk", "HTML-Tags beim Einf\xFCgen in die Schnellerfassung entfernen");
  NormalizeTitelChk = import.Box("NormalizeTitelChk", "Titel beim Import vereinheitlichen:");
  // The two title styles sit in one row, indented 20 pixels under the check box they belong to.
  ImpNormGrossChk = Captioned<QRadioButton>(import.PageWidget(), "ImpNormGrossChk",
                                            "ganz in Gro\xDF"
                                            "buchstaben");
  ImpNormKleinChk = Captioned<QRadioButton>(import.PageWidget(), "ImpNormKleinChk",
                                            "jedes Wort gro\xDF beginnen");
  auto* titles = new QHBoxLayout;
  titles->addSpacing(20);
  titles->addWidget(ImpNormGrossChk);
  titles->addWidget(ImpNormKleinChk);
  titles->addStretch(1);
  import.Layout(titles);
  // The follow-on book limit is a box, a field about six digits wide and a trailing label on one
  // row.
  AppendKBookChk = Captioned<QCheckBox>(import.PageWidget(), "AppendKBookChk",
                                        "In einem Folgekochbuch weiter nach");
  AppendKBookEdt = Named<QLineEdit>(import.PageWidget(), "AppendKBookEdt");
  AppendKBookEdt->setMaximumWidth(
      AppendKBookEdt->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
  auto* follow = new QHBoxLayout;
  follow->addWidget(AppendKBookChk);
  follow->addWidget(AppendKBookEdt);
  follow->addWidget(Captioned<QLabel>(import.PageWidget(), "AppendKBookTxt", "Rezepten"));
  follow->addStretch(1);
  import.Layout(follow);
  import.End();

  PageForm exportPage(Page("ExportPnl", "Export"));
  ExpPathEdt = exportPage.Field("ExpPathEdt", "ExpPathTxt", "Export-Ordner:");
  MaxExportLength = exportPage.Field("MaxExportLength", "MaxExportTxt",
                                     "Zeilenl\xE4nge beim Text-Export (60 bis 75):", 5);
  ExpUmlIntChk = exportPage.Box("ExpUmlIntChk", "Umlaute als ae, oe, ue schreiben");
  DOSUmlChk = exportPage.Box("DOSUmlChk", "Umlaute im DOS-Zeichensatz schreiben");
  NoExpInfoChk = exportPage.Box("NoExpInfoChk", "Zusatzangaben (Zeilen mit \":\") weglassen");
  PicExportChk = exportPage.Box("PicExportChk", "Bilder mit exportieren (nur CookML)");
  CMLLeadBytesChk = exportPage.Box("CMLLeadBytesChk", "CookML-Dateien mit UTF-8-Kennung beginnen");
  exportPage.End();

  PageForm html(Page("HTMLPnl", "HTML-Export"));
  TargetFrameEdt = html.Field("TargetFrameEdt", "TargetFrameTxt", "Zielrahmen der Links:");
  ShowHTMLExportChk = html.Box("ShowHTMLExportChk", "Seiten nach dem Export anzeigen");
  HTMLLinkListChk = html.Box("HTMLLinkListChk", "Inhaltsverzeichnis als Linkliste schreiben");
  HTMLExpTemplCoBo = html.Combo("HTMLExpTemplCoBo", "HTMLExpTemplTxt", "Vorlage des HTML-Exports:");
  HTMLQExpTemplCoBo = html.Combo("HTMLQExpTemplCoBo", "HTMLQExpTemplTxt",
                                 "Vorlage der Ansicht und des Schnell-Exports:");
  HTMLRezPathEdt = html.Field("HTMLRezPathEdt", "HTMLRezPathTxt", "Pfad zu den Rezeptbildern:");
  HTMLZutatPathEdt =
      html.Field("HTMLZutatPathEdt", "HTMLZutatPathTxt", "Pfad zu den Zutatenbildern:");
  html.End();

  PageForm autoImport(Page("AImportPnl", "Auto-Import"));
  ActivatedChk = autoImport.Box("ActivatedChk",
                                "Den \xFC"
                                "berwachten Ordner abfragen");
  IntervallEdt = autoImport.Field("IntervallEdt", "IntervallTxt", "Abfrage alle (Minuten):", 5);
  KBookCoBo = autoImport.Combo("KBookCoBo", "KBookTxt", "Ziel-Kochbuch:");
  // These are the only two radio buttons on this page, so Qt's per-parent exclusivity makes them
  // one choice. The title radio buttons live on the import page and do not interfere.
  DelImportedRdb = autoImport.Line(Captioned<QRadioButton>(
      autoImport.PageWidget(), "DelImportedRdb", "Importierte Dateien l\xF6schen"));
  MoveImportedRdb = autoImport.Line(Captioned<QRadioButton>(
      autoImport.PageWidget(), "MoveImportedRdb", "Importierte Dateien in *.OK umbenennen"));
  RenameChk = autoImport.Box("RenameChk", "Dateien ohne Rezepte in *.NoRez umbenennen");
  LogBookChk = autoImport.Box("LogBookChk", "Logbuch f\xFChren");
  autoImport.End();

  PageForm print(Page("PrintPnl", "Druckr\xE4nder"));
  // Each group box gets its own `PageForm` grid, so the two sets of margin fields line up inside
  // their boxes.
  auto* recipe = Named<QGroupBox>(print.PageWidget(), "RezPrintGrp");
  recipe->setTitle(toQ(" Rezepte (mm) "));
  auto* lists = Named<QGroupBox>(print.PageWidget(), "EListPrintGrp");
  lists->setTitle(toQ(" Einkaufszettel und Wochenplan (mm) "));
  PageForm recipeMargins(recipe), listMargins(lists);
  RezPrintLeftEdt = recipeMargins.Field("RezPrintLeftEdt", "RezPrintLeftTxt", "links:", 5);
  RezPrintTopEdt = recipeMargins.Field("RezPrintTopEdt", "RezPrintTopTxt", "oben:", 5);
  RezPrintBottomEdt = recipeMargins.Field("RezPrintBottomEdt", "RezPrintBottomTxt", "unten:", 5);
  EListPrintLeftEdt = listMargins.Field("EListPrintLeftEdt", "EListPrintLeftTxt", "links:", 5);
  EListPrintTopEdt = listMargins.Field("EListPrintTopEdt", "EListPrintTopTxt", "oben:", 5);
  EListPrintBotEdt = listMargins.Field("EListPrintBotEdt", "EListPrintBotTxt", "unten:", 5);
  print.Line(recipe);
  print.Line(lists);
  print.End();

  PageForm food(Page("NahrungPnl", "Ern\xE4hrung"));
  food.Line(Captioned<QLabel>(food.PageWidget(), "GewPartTxt", "Teile des Gewichtsverlaufs:"));
  GewPartLiBo = Named<QListWidget>(food.PageWidget(), "GewPartLiBo");
  GewPartUpLiBo = Captioned<QPushButton>(food.PageWidget(), "GewPartUpLiBo", "Nach &oben");
  GewPartDownLiBo = Captioned<QPushButton>(food.PageWidget(), "GewPartDownLiBo", "Nach &unten");
  food.Layout(WithSideButtons(GewPartLiBo, {GewPartUpLiBo, GewPartDownLiBo}));
  MultiDataDayChk =
      food.Box("MultiDataDayChk", "Mehrere Gewichtseintr\xE4ge an einem Tag erlauben");
  food.End();

  QWidget* toolsPage = Page("ToolsPnl", "Tools");
  // Three columns per tool: menu text, program or file, parameters.
  ToolListGrd = Grid(toolsPage, "ToolListGrd", 3);
  // A tool's cells are typed into as in any grid: a key on a cell starts its editor.
  ToolListGrd->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::DoubleClicked);
  // Each keystroke in a cell is copied into the field below through `ToolListGrdKeyUp`.
  ToolListGrd->setItemDelegate(new TypedCellDelegate(ToolListGrd, [this] { ToolListGrdKeyUp(); }));
  NewBtn = Captioned<QPushButton>(toolsPage, "NewBtn", "&Neu");
  DelBtn = Captioned<QPushButton>(toolsPage, "DelBtn", "&L\xF6schen");
  ToolUpBtn = Captioned<QPushButton>(toolsPage, "ToolUpBtn", "Nach &oben");
  ToolDownBtn = Captioned<QPushButton>(toolsPage, "ToolDownBtn", "Nach &unten");
  auto* toolsLayout = new QVBoxLayout(toolsPage);
  toolsLayout->addLayout(WithSideButtons(ToolListGrd, {NewBtn, DelBtn, ToolUpBtn, ToolDownBtn}), 1);
  // `PageForm` gives the field area a grid layout, which makes the cast below valid. The search
  // button goes to column 2 of row 1, beside the program field, since the menu text took row 0.
  auto* toolFields = new QWidget(toolsPage);
  PageForm tool(toolFields);
  ToolTextEdt = tool.Field("ToolTextEdt", "ToolTextTxt", "Men\xFCtext:");
  ToolPathEdt = tool.Field("ToolPathEdt", "ToolPathTxt", "Programm oder Datei:");
  ToolCmdEdt = tool.Field("ToolCmdEdt", "ToolCmdTxt", "Parameter:");
  SearchToolBtn = Captioned<QToolButton>(toolFields, "SearchToolBtn", "...");
  static_cast<QGridLayout*>(toolFields->layout())->addWidget(SearchToolBtn, 1, 2);
  // No margins, so the fields line up with the grid above them.
  toolFields->layout()->setContentsMargins(0, 0, 0, 0);
  toolsLayout->addWidget(toolFields);

  // A plain vertical layout: the order grid with its buttons, then the never-delete box for the
  // selected book.
  QWidget* dupePage = Page("DupePnl", "Doppelsuche");
  KBookOrderGrd = Grid(dupePage, "KBookOrderGrd", 2);
  KBookWrPrChk =
      Captioned<QCheckBox>(dupePage, "KBookWrPrChk", "Aus diesem Kochbuch nie l\xF6schen");
  OrderUpBtn = Captioned<QPushButton>(dupePage, "OrderUpBtn", "Nach &oben");
  OrderDownBtn = Captioned<QPushButton>(dupePage, "OrderDownBtn", "Nach &unten");
  auto* dupeLayout = new QVBoxLayout(dupePage);
  dupeLayout->addLayout(WithSideButtons(KBookOrderGrd, {OrderUpBtn, OrderDownBtn}), 1);
  dupeLayout->addWidget(KBookWrPrChk);

  PageForm cool(Page("CoolPnl", "Gefriergut"));
  ShowOldLMChk = cool.Box("ShowOldLMChk", "Beim Start abgelaufenes Gefriergut zeigen");
  ShowSoonLMChk = cool.Box("ShowSoonLMChk", "Beim Start Gefriergut zeigen, das bald abl\xE4uft");
  ShowSoonLMEdt =
      cool.Field("ShowSoonLMEdt", "ShowSoonLMTxt", "bald hei\xDFt innerhalb (Monate):", 5);
  OldRedChk = cool.Box("OldRedChk", "Abgelaufenes Gefriergut rot markieren");
  OldOrangeChk = cool.Box("OldOrangeChk", "Gefriergut orange markieren, das bald abl\xE4uft");
  OldOrangeEdt = cool.Field("OldOrangeEdt", "OldOrangeTxt", "orange innerhalb (Monate):", 5);
  PrintAddLineChk = cool.Box("PrintAddLineChk", "Beim Drucken leere Zeilen je Fach anf\xFCgen");
  PrintAddLineEdt = cool.Field("PrintAddLineEdt", "PrintAddLineTxt", "leere Zeilen je Fach:", 5);
  PrintOffLMChk = cool.Box("PrintOffLMChk", "Spalte zum Abhaken entnommener Ware drucken");
  cool.End();

  // The window-level buttons sit below the tabs, with help on the left of the button row.
  OKBtn = ClosesWindow(Captioned<QPushButton>(this, "OKBtn", "OK"));
  CancelBtn = ClosesWindow(Captioned<QPushButton>(this, "CancelBtn", "&Abbrechen"));
  HelpBtn = Captioned<QToolButton>(this, "HelpBtn", "?");
  // No default button: Enter in a field would store every option and close the window.
  for (QPushButton* b : {ReShowAssisBtn, GewPartUpLiBo, GewPartDownLiBo, NewBtn, DelBtn, ToolUpBtn,
                         ToolDownBtn, OrderUpBtn, OrderDownBtn, OKBtn, CancelBtn})
    b->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ParamSheet, 1);
  layout->addLayout(DialogButtonRow(HelpBtn, {OKBtn, CancelBtn}));

  // Each check box is paired with the flag option it shows. `FormShow` reads these pairs through
  // `Flag` and `SaveAll` writes them back through `SetParaBool`, so a new flag box needs only an
  // entry here.
  flagBoxes_ = {
      {DelAskChk, 18},       {NoBLSChk, 56},          {CalcELTLChk, 67},     {PicExportChk, 49},
      {CMLLeadBytesChk, 89}, {CopyBmpChk, 50},        {EnergieChk, 16},      {DOSUmlChk, 21},
      {UmlImpChk, 22},       {ExpUmlIntChk, 31},      {ShowBLSColChk, 55},   {NoExpInfoChk, 32},
      {HTMLChk, 19},         {InpMMChk, 33},          {ActivatedChk, 41},    {RenameChk, 45},
      {LogBookChk, 46},      {ImpMarkerChk, 34},      {QuickWaitChk, 48},    {QEditFilterChk, 78},
      {ShowOldLMChk, 79},    {ShowSoonLMChk, 80},     {OldRedChk, 82},       {OldOrangeChk, 83},
      {PrintAddLineChk, 85}, {PrintOffLMChk, 87},     {MultiDataDayChk, 76}, {AssisOnChk, 12},
      {HTMLLinkListChk, 40}, {NoFootlineChk, 36},     {XPLookChk, 75},       {SameQuelleChk, 77},
      {KalProPersChk, 88},   {ShowHTMLExportChk, 37}, {BLSMustValueChk, 54}};

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  connect(ReShowAssisBtn, &QPushButton::clicked, this, [this] { ReShowAssisBtnClick(); });
  // `textChanged` also fires when `FormShow` sets the text, so the link-list box follows a stored
  // target frame too.
  connect(TargetFrameEdt, &QLineEdit::textChanged, this, [this] { TargetFrameEdtChange(); });
  connect(ShowHTMLExportChk, &QCheckBox::clicked, this, [this] { ShowHTMLExportChkClick(); });
  // Choosing either title style also ticks the normalisation box.
  connect(ImpNormGrossChk, &QRadioButton::clicked, this, [this] { ImpNormKleinChkClick(); });
  connect(ImpNormKleinChk, &QRadioButton::clicked, this, [this] { ImpNormKleinChkClick(); });
  connect(NormalizeTitelChk, &QCheckBox::clicked, this, [this] { NormalizeTitelChkClick(); });
  // `textEdited` fires only when the user types, so `FormShow` filling the field does not tick the
  // box.
  connect(AppendKBookEdt, &QLineEdit::textEdited, this, [this] { AppendKBookEdtChange(); });
  connect(GewPartUpLiBo, &QPushButton::clicked, this, [this] { GewPartUpLiBoClick(); });
  connect(GewPartDownLiBo, &QPushButton::clicked, this, [this] { GewPartDownLiBoClick(); });
  connect(OrderUpBtn, &QPushButton::clicked, this, [this] { OrderUpBtnClick(); });
  connect(OrderDownBtn, &QPushButton::clicked, this, [this] { OrderDownBtnClick(); });
  // Selection changes come from the keyboard as well as from clicks; each one shows the selected
  // book's flag.
  connect(KBookOrderGrd, &QTableWidget::itemSelectionChanged, this,
          [this] { KBookOrderGrdClick(); });
  connect(KBookWrPrChk, &QCheckBox::clicked, this, [this] { KBookWrPrChkClick(); });
  connect(ToolListGrd, &QTableWidget::itemSelectionChanged, this, [this] { ToolListGrdClick(); });
  // These fire when `ShowToolRow` fills the fields as well; `toolsFilling_` keeps those fills from
  // counting as edits.
  connect(ToolTextEdt, &QLineEdit::textChanged, this, [this] { ToolEdtChange(0); });
  connect(ToolPathEdt, &QLineEdit::textChanged, this, [this] { ToolEdtChange(1); });
  connect(ToolCmdEdt, &QLineEdit::textChanged, this, [this] { ToolEdtChange(2); });
  connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(ToolUpBtn, &QPushButton::clicked, this, [this] { ToolUpBtnClick(); });
  connect(ToolDownBtn, &QPushButton::clicked, this, [this] { ToolDownBtnClick(); });
  connect(SearchToolBtn, &QToolButton::clicked, this, [this] { SearchToolBtnClick(); });
}

// Shows the tab with the given number and ignores numbers outside 0 to 10. For example, 8 finds
// "ToolsPnl", the page that `StartToolOrAsk` opens.
void TParaDlg::SelectParaPage(int page) {
  // The page numbers skip the nutrition page.
  static const char* const pages[] = {"VorgabenPnl", "AllgemeinPnl", "BLSGPnl",    "ImportPnl",
                                      "ExportPnl",   "HTMLPnl",      "AImportPnl", "PrintPnl",
                                      "ToolsPnl",    "DupePnl",      "CoolPnl"};
  if (page < 0 || page > 10) return;
  for (int i = 0; i < ParamSheet->count(); ++i)
    if (ParamSheet->widget(i)->objectName() == QLatin1String(pages[page]))
      ParamSheet->setCurrentIndex(i);
}

// ---------------------------------------------------------------------------------------------
// Languages and templates

void TParaDlg::LoadLanguageList() {
  // Both lists are emptied first, so a missing EN list leaves no languages to choose. Every folder
  // under the data path with a Languages.dat adds one entry, read from the file's first line (at
  // most 198 characters) as code, '#', name. For example, "XY#Name" gives code "XY" and shows
  // "Name". Lines that are empty or have no '#' are passed over.
  languageCodes_.clear();
  LangCoBo->clear();
  const std::string data = Str(2);
  if (!FileExists(data + "EN/Languages.dat")) return;
  std::vector<std::pair<std::string, std::string>> languages;  // name, code
  for (const std::string& entry : ListFolder(data)) {
    if (!DirExists(data + entry)) continue;
    const std::string file = FindFileNoCase(data + entry + "/Languages.dat");
    // Read when the window opens: one of megabytes is no list of a language (said by 1079).
    // An editor's UTF-8 mark is passed over.
    const TextLines read = ReadTextLines(file, StoreReadLimit(file), Expect::kNothing);
    // An oversized file is reported with message 1131. `LinesKept` then gives no lines, so the
    // folder is skipped.
    if (read.Verdict() == ReadVerdict::kTooLarge) SayReadVerdict(read, 1131);
    const std::vector<std::string>* lines = read.LinesKept();
    if (!lines || lines->empty()) continue;
    const std::string first = lines->front().substr(0, 198);
    const size_t hash = first.find('#');
    if (first.empty() || hash == std::string::npos) continue;
    languages.push_back({first.substr(hash + 1), first.substr(0, hash)});
  }
  // Listed by their names, not in the order the file system gives the folders.
  std::sort(languages.begin(), languages.end(),
            [](const auto& a, const auto& b) { return CompareTextNoCase(a.first, b.first) < 0; });
  // `languageCodes_` runs parallel to the combo entries: index i holds the code of entry i.
  // `FormShow` and `SaveAll` rely on that.
  for (const auto& [name, code] : languages) {
    languageCodes_.push_back(code);
    LangCoBo->addItem(toQ(name));
  }
}

// Lists the files of the template folder whose names end in ".html" in any case and are longer
// than that ending. They are sorted by plain byte order, and the same list goes into both combos.
void TParaDlg::FillTemplateCombos() {
  HTMLExpTemplCoBo->clear();
  HTMLQExpTemplCoBo->clear();
  std::vector<std::string> names;
  const std::string folder = Str(5);
  for (const std::string& entry : ListFolder(folder))
    if (entry.size() > 5 && SameTextNoCase(entry.substr(entry.size() - 5), ".html") &&
        FileExists(folder + entry))
      names.push_back(entry);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    HTMLExpTemplCoBo->addItem(toQ(n));
    HTMLQExpTemplCoBo->addItem(toQ(n));
  }
}

// ---------------------------------------------------------------------------------------------
// Showing

void TParaDlg::showEvent(QShowEvent* event) {
  // `FormShow` runs on every showing, not just the first.
  QDialog::showEvent(event);
  FormShow();
}

void TParaDlg::keyPressEvent(QKeyEvent* event) {
  // Enter in a choice box (the language, the log level …) confirms the window as OK does; in a
  // field it only ends the typing.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // A disabled OK button lets Enter go on to the normal dialog handling.
  if (enter && qobject_cast<QComboBox*>(focusWidget()) && OKBtn->isEnabled()) {
    OKBtn->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The templates are listed again first, so that the stored names below can be found among the
// current files.
void TParaDlg::FormShow() {
  FillTemplateCombos();
  AutornameEdt->setText(toQ(Str(10)));
  AutorEMailEdt->setText(toQ(Str(62)));
  LogLevelCoBo->setCurrentIndex(std::clamp(Int(92), 0, 3));
  // A stored template that is no longer in the folder leaves the combo with no choice (index -1),
  // and `SaveAll` then keeps the stored name.
  HTMLExpTemplCoBo->setCurrentIndex(HTMLExpTemplCoBo->findText(toQ(Str(57)), Qt::MatchExactly));
  HTMLQExpTemplCoBo->setCurrentIndex(HTMLQExpTemplCoBo->findText(toQ(Str(58)), Qt::MatchExactly));
  HTMLRezPathEdt->setText(toQ(Str(59)));
  HTMLZutatPathEdt->setText(toQ(Str(60)));
  TargetFrameEdt->setText(toQ(Str(34)));
  ShowSoonLMEdt->setText(QString::number(Int(81)));
  OldOrangeEdt->setText(QString::number(Int(84)));
  PrintAddLineEdt->setText(QString::number(Int(86)));
  PersAnzEdt->setText(QString::number(Int(17)));
  CalcELEdt->setText(toQ(Str(68)));
  CalcTLEdt->setText(toQ(Str(69)));

  // 0 is off, 1 is all capitals, anything else is one capital per word. When normalisation is off,
  // the word style is checked, so ticking the box later starts from a choice.
  const int titles = Int(73);
  NormalizeTitelChk->setChecked(titles > 0);
  ImpNormGrossChk->setChecked(titles == 1);
  ImpNormKleinChk->setChecked(titles != 1);
  // Showing changes no option: the limit is worked out when OK stores it.
  const int limit = Int(74);
  // A stored 0 shows an empty field and an unticked box.
  AppendKBookEdt->setText(limit ? QString::number(limit) : QString());
  AppendKBookChk->setChecked(limit > 0);

  for (const auto& [box, id] : flagBoxes_) box->setChecked(Flag(id));
  (Flag(44) ? DelImportedRdb : MoveImportedRdb)->setChecked(true);
  // Runs after the flag boxes were set because it may override the link-list box. It also runs
  // when the text did not change, when `textChanged` stays silent.
  TargetFrameEdtChange();

  RezPrintLeftEdt->setText(QString::number(Int(13)));
  RezPrintTopEdt->setText(QString::number(Int(25)));
  RezPrintBottomEdt->setText(QString::number(Int(26)));
  EListPrintLeftEdt->setText(QString::number(Int(14)));
  EListPrintTopEdt->setText(QString::number(Int(27)));
  EListPrintBotEdt->setText(QString::number(Int(28)));
  MaxExportLength->setText(QString::number(Int(29)));
  IntervallEdt->setText(QString::number(Int(42)));
  ExpPathEdt->setText(toQ(Str(4)));
  ImpPathEdt->setText(toQ(Str(3)));
  // Without the cookbook window the combo stays empty, and `SaveAll` then keeps the stored target
  // book.
  if (KBookDlg)
    KBookDlg->FillKBookCombo(KBookCoBo, Str(43));
  else
    KBookCoBo->clear();
  LexURLEdt->setText(toQ(Str(66)));

  // The language stored for the next start, else the one of this run.
  std::string language = Str(51);
  // A language already chosen for the next start, stored in the user settings, wins over the one
  // of this run. A code not in the list leaves the combo's choice unchanged.
  if (ctx().userSettings) ctx().userSettings->ReadString(kRegParam, "AKTLANGUAGE", language);
  const auto code = std::find(languageCodes_.begin(), languageCodes_.end(), language);
  if (code != languageCodes_.end())
    LangCoBo->setCurrentIndex(static_cast<int>(code - languageCodes_.begin()));

  FillNutrientList();
  SyncAutoDelBooks();
  // Tool edits that were cancelled are not kept.
  LoadToolsGrid();
  toolsChanged_ = false;
  CenterOnForm(this);
  FillGewPartList();
}

// ---------------------------------------------------------------------------------------------
// OK and the other commands of the form

void TParaDlg::OKBtnClick() {
  // Everything is stored before the windows below are told, since they read the stored values.
  SaveAll();
  accept();

  // Other windows take up the new values.
  if (NEditDlg && NEditDlg->isVisible()) NEditDlg->NEditFillControls();
  // The key-figure grid is refilled only when both the info pane and the data pane exist.
  if (InfoRezDlg && DataRezDlg) InfoRezDlg->FillKeyFigureGrid(DataRezDlg);
  if (UnitComboView* chooser = UnitCombo<kChooserUnitCombo>()) chooser->RefillUnitCombo();
  // The Tools menu is rebuilt only after a tools edit; the other items stay as they are.
  if (toolsChanged_) RebuildToolsMenu();
  if (AutoImpDlg) AutoImpDlg->ApplyAutoImportTimer();
  // The text/HTML view takes option 19 and renders anew; the preview shows the new margins.
  if (HTMLRezDlg) HTMLRezDlg->ApplyHTMLViewMode();
  if (PrintRezDlg) PrintRezDlg->update();
}

void TParaDlg::SaveAll() {
  // One write of user.ini for the whole window: quicker than one synced file per value, and a
  // lost machine leaves the old options or the new ones, never a mix.
  const HeldSettingsChanges hold(ctx().userSettings);
  // The hold lasts to the end of this function, so every value below, the lists at the end
  // included, belongs to the one write.
  SetParaString(10, fromQ(AutornameEdt->text()));
  SetParaString(62, fromQ(AutorEMailEdt->text()));
  SetParaString(4, fromQ(ExpPathEdt->text()));
  SetParaString(3, fromQ(ImpPathEdt->text()));
  // A template that is not among the files keeps the name stored.
  if (HTMLExpTemplCoBo->currentIndex() >= 0)
    SetParaString(57, fromQ(HTMLExpTemplCoBo->currentText()));
  if (HTMLQExpTemplCoBo->currentIndex() >= 0)
    SetParaString(58, fromQ(HTMLQExpTemplCoBo->currentText()));
  SetParaString(59, fromQ(HTMLRezPathEdt->text()));
  SetParaString(60, fromQ(HTMLZutatPathEdt->text()));

  SetParaInt(17, EditNumber(PersAnzEdt));
  SetParaString(34, fromQ(TargetFrameEdt->text()));
  SetParaInt(81, EditNumber(ShowSoonLMEdt));
  SetParaInt(84, EditNumber(OldOrangeEdt));
  SetParaInt(86, EditNumber(PrintAddLineEdt));
  SetParaString(68, fromQ(CalcELEdt->text()));
  SetParaString(69, fromQ(CalcTLEdt->text()));

  // Stored as 0 (off), 1 (all capitals) or 2 (one capital per word), the values `FormShow` reads
  // back.
  SetParaInt(73, !NormalizeTitelChk->isChecked() ? 0 : ImpNormGrossChk->isChecked() ? 1 : 2);
  // A limit of 1 to 99 recipes is raised to 100.
  int limit = AppendKBookChk->isChecked() ? EditNumber(AppendKBookEdt) : 0;
  // For example, 50 is stored as 100, 150 stays 150, and an unticked box or a field that reads as
  // 0 stores 0.
  if (limit >= 1 && limit <= 99) limit = 100;
  SetParaInt(74, limit);

  // With no book in the combo, the stored target book stays.
  if (KBookCoBo->currentIndex() >= 0) SetParaString(43, fromQ(KBookCoBo->currentText()));
  SetParaString(66, fromQ(LexURLEdt->text()));
  // Without a chosen language the stored one stays.
  const int language = LangCoBo->currentIndex();
  if (language >= 0 && language < static_cast<int>(languageCodes_.size()))
    SetParaString(51, languageCodes_[static_cast<size_t>(language)]);

  // Option 44, the delete-or-rename choice, is written once, beside option 41 in the list.
  for (size_t i = 0; i < flagBoxes_.size(); ++i) {
    SetParaBool(flagBoxes_[i].second, flagBoxes_[i].first->isChecked());
    if (flagBoxes_[i].second == 41) SetParaBool(44, DelImportedRdb->isChecked());
  }

  SetParaInt(13, EditNumber(RezPrintLeftEdt));
  SetParaInt(25, EditNumber(RezPrintTopEdt));
  SetParaInt(26, EditNumber(RezPrintBottomEdt));
  SetParaInt(14, EditNumber(EListPrintLeftEdt));
  SetParaInt(27, EditNumber(EListPrintTopEdt));
  SetParaInt(28, EditNumber(EListPrintBotEdt));
  SetParaInt(42, EditNumber(IntervallEdt));
  // No selection (-1) is stored as 0.
  SetParaInt(92, std::max(0, LogLevelCoBo->currentIndex()));
  // For example, 80 is stored as 75, and an empty field, which reads as 0, is stored as 60.
  SetParaInt(29, std::clamp(EditNumber(MaxExportLength), 60, 75));

  SaveWeightChart();
  SaveAutoDelBooks();
  SaveNutrientList();
  // Rewriting the tools only after an edit leaves the stored list as it was when the grid was
  // merely looked at.
  if (toolsChanged_) SaveTools(ToolRows());
}

void TParaDlg::HelpBtnClick() {
  // Opens the help page for this dialog when there is a tools module.
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgParam);
}

void TParaDlg::ReShowAssisBtnClick() {
  // Not said done when the settings file kept them (the store says that failure, 1126).
  if (ctx().userSettings && !ctx().userSettings->DeleteKey(kAssistKey)) return;
  MessageBox(GetLangText(21), GetLangText(22), MB_OK | MB_ICONINFORMATION);
}

// A target frame forces the link list on and locks the box. Clearing the frame unlocks the box but
// leaves its tick as it is.
void TParaDlg::TargetFrameEdtChange() {
  if (TargetFrameEdt->text().isEmpty()) {
    HTMLLinkListChk->setEnabled(true);
    return;
  }
  HTMLLinkListChk->setChecked(true);
  HTMLLinkListChk->setEnabled(false);
}

void TParaDlg::ShowHTMLExportChkClick() {
  // Shows a tip beside the work area, when the tips window exists.
  if (TipsAccess* tips = TipsWindow()) tips->ShowTipBesideWork(3, 2);
}

void TParaDlg::ImpNormKleinChkClick() {
  // Picking a title style means the user wants titles normalised.
  NormalizeTitelChk->setChecked(true);
}

void TParaDlg::NormalizeTitelChkClick() {
  // Makes sure one of the two title styles is chosen once normalisation is ticked.
  if (!ImpNormGrossChk->isChecked()) ImpNormKleinChk->setChecked(true);
}

void TParaDlg::AppendKBookEdtChange() {
  // Typing a limit switches the follow-on book on.
  AppendKBookChk->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// Nutrients stored with recipes

void TParaDlg::FillNutrientList() {
  // Without a nutrient table the list stays empty, and `SaveNutrientList` then keeps the stored
  // choice.
  StoffChLiBo->clear();
  nutrientOfItem_.clear();
  if (!ctx().nutrients) return;
  NutrientTable& table = *ctx().nutrients;
  // Until a list is stored, the nutrients a calculation keeps by default show ticked.
  const std::vector<int> stored = NutrientsStoredWithRecipes();
  for (int i = 0; i < table.GetStoffCount(); ++i) {
    ISTOFF* s = nullptr;
    table.GetStoffPtr(i, &s);
    // Text entries of the table are not offered, so a list row can differ from its table index.
    // `nutrientOfItem_` maps each row back: if entry 2 is text, row 2 holds nutrient 3.
    if (!s || s->isText) continue;
    auto* item = new QListWidgetItem(toQ(s->name), StoffChLiBo);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool ticked = std::find(stored.begin(), stored.end(), i) != stored.end();
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    nutrientOfItem_.push_back(i);
  }
}

void TParaDlg::SaveNutrientList() {
  // An empty list means nothing was shown, so the stored list is left as it is.
  if (StoffChLiBo->count() == 0) return;
  std::vector<int32_t> list;
  for (int i = 0; i < StoffChLiBo->count(); ++i)
    if (StoffChLiBo->item(i)->checkState() == Qt::Checked)
      list.push_back(nutrientOfItem_[static_cast<size_t>(i)]);
  SaveBlsRezStoffe(list);
}

// ---------------------------------------------------------------------------------------------
// Weight-chart parts

void TParaDlg::FillGewPartList() {
  // Six unchecked rows are made first. Each part then writes its caption and tick into the row
  // given by its chart position; for example, part 0 at position 3 fills row 3 with text 619. The
  // selected row is kept across the refill.
  const int selected = GewPartLiBo->currentRow();
  GewPartLiBo->clear();
  for (int i = 0; i < 6; ++i) {
    auto* item = new QListWidgetItem(GewPartLiBo);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  for (int part = 0; part < 6; ++part) {
    QListWidgetItem* item = GewPartLiBo->item(GetGewChartPos(part));
    item->setText(toQ(GetLangText(619 + part)));
    item->setCheckState(GetGewChartVisible(part) ? Qt::Checked : Qt::Unchecked);
  }
  if (selected >= 0) GewPartLiBo->setCurrentRow(selected);
}

void TParaDlg::TakeGewPartTicks() {
  // Reads each part's tick from the row at its position, so the ticks survive a reorder and reach
  // the store.
  for (size_t part = 0; part < 6; ++part)
    chartVisible[part] = GewPartLiBo->item(chartPosition[part])->checkState() == Qt::Checked;
}

// The current ticks are taken first, so unsaved ticks are not lost in the refill. Then the two
// parts sitting at `row` and `other` swap positions, and the selection follows the moved part. A
// position held by no part (index 6) stops the swap.
void TParaDlg::SwapGewParts(int row, int other) {
  TakeGewPartTicks();
  auto at = [this](int r) {
    return std::find(chartPosition.begin(), chartPosition.end(), r) - chartPosition.begin();
  };
  const auto a = at(row), b = at(other);
  if (a >= 6 || b >= 6) return;
  std::swap(chartPosition[static_cast<size_t>(a)], chartPosition[static_cast<size_t>(b)]);
  FillGewPartList();
  GewPartLiBo->setCurrentRow(other);
}

void TParaDlg::GewPartUpLiBoClick() {
  const int row = SelectedRow(GewPartLiBo);
  // Row 0 cannot go up.
  if (row >= 1) SwapGewParts(row, row - 1);
}

void TParaDlg::GewPartDownLiBoClick() {
  const int row = SelectedRow(GewPartLiBo);
  // Row 5, the last of six, cannot go down.
  if (row >= 0 && row <= 4) SwapGewParts(row, row + 1);
}

void TParaDlg::SaveWeightChart() {
  // The ticks are taken into the fields before the chart is written as text into option 50.
  TakeGewPartTicks();
  SetParaString(70, WeightChartText());
}

// ---------------------------------------------------------------------------------------------
// Book order of the duplicate search

void TParaDlg::SyncAutoDelBooks() {
  // Signals are blocked so that refilling does not run `KBookOrderGrdClick`. With no books the
  // grid is emptied and the stored order is left alone. Otherwise the base store's order is
  // matched to the current books, and each row shows a book with its delete-or-keep text (423 or
  // 424).
  const CookbookList* books = ctx().books;
  const std::vector<BookNameId> ids = books ? books->BookNameIds() : std::vector<BookNameId>();
  const QSignalBlocker quiet(KBookOrderGrd);
  const int selected = KBookOrderGrd->currentRow();
  KBookOrderGrd->setRowCount(static_cast<int>(ids.size()));
  if (ids.empty()) return;
  KBookOrderGrd->setHorizontalHeaderLabels({toQ(GetLangText(421)), toQ(GetLangText(422))});
  KBookOrderGrd->setColumnWidth(0, 210);
  OptionsStore::SyncAutoDelBooks(ids);
  KBookOrderGrd->setRowCount(static_cast<int>(autoDelBooks.size()));
  for (size_t r = 0; r < autoDelBooks.size(); ++r) {
    SetCellText(KBookOrderGrd, static_cast<int>(r), 0, autoDelBooks[r].name);
    SetCellText(KBookOrderGrd, static_cast<int>(r), 1,
                GetLangText(autoDelBooks[r].neverDelete ? 423 : 424));
  }
  // A selection that no longer fits after books were removed is dropped.
  if (selected >= 0 && selected < KBookOrderGrd->rowCount()) KBookOrderGrd->selectRow(selected);
}

// The callers check both rows. The grid is refilled from the swapped list, and then the moved book
// is selected again.
void TParaDlg::SwapBookOrder(int row, int other) {
  std::swap(autoDelBooks[static_cast<size_t>(row)], autoDelBooks[static_cast<size_t>(other)]);
  SyncAutoDelBooks();
  KBookOrderGrd->selectRow(other);
}

void TParaDlg::OrderUpBtnClick() {
  const int row = SelectedRow(KBookOrderGrd);
  if (row >= 1 && row < static_cast<int>(autoDelBooks.size())) SwapBookOrder(row, row - 1);
}

void TParaDlg::OrderDownBtnClick() {
  const int row = SelectedRow(KBookOrderGrd);
  if (row >= 0 && row + 1 < static_cast<int>(autoDelBooks.size())) SwapBookOrder(row, row + 1);
}

void TParaDlg::KBookOrderGrdClick() {
  const int row = KBookOrderGrd->currentRow();
  if (row < 0 || row >= static_cast<int>(autoDelBooks.size())) return;
  // Shows the selected book's never-delete flag in the box below the grid.
  KBookWrPrChk->setChecked(autoDelBooks[static_cast<size_t>(row)].neverDelete);
}

void TParaDlg::KBookWrPrChkClick() {
  const int row = SelectedRow(KBookOrderGrd);
  if (row < 0 || row >= static_cast<int>(autoDelBooks.size())) return;
  // The flag is changed in the list first. The refill shows the new text, and the row is selected
  // again because the refill reset the selection.
  autoDelBooks[static_cast<size_t>(row)].neverDelete = KBookWrPrChk->isChecked();
  SyncAutoDelBooks();
  KBookOrderGrd->selectRow(row);
}

// ---------------------------------------------------------------------------------------------
// External tools

void TParaDlg::LoadToolsGrid() {
  // Signals are blocked while the grid is filled. There is always at least one row, blank when no
  // tools are stored, so the fields below always have a row to edit.
  LoadTools();
  const QSignalBlocker quiet(ToolListGrd);
  ToolListGrd->setHorizontalHeaderLabels(
      {toQ(GetLangText(24)), toQ(GetLangText(25)), toQ(GetLangText(26))});
  ToolListGrd->setColumnWidth(0, 110);
  ToolListGrd->setColumnWidth(1, 254);
  ToolListGrd->setRowCount(std::max<int>(1, static_cast<int>(tools.size())));
  for (int r = 0; r < ToolListGrd->rowCount(); ++r) {
    const EXTTOOL t =
        r < static_cast<int>(tools.size()) ? tools[static_cast<size_t>(r)] : EXTTOOL{};
    SetCellText(ToolListGrd, r, 0, t.text);
    SetCellText(ToolListGrd, r, 1, t.path);
    SetCellText(ToolListGrd, r, 2, t.params);
  }
  ToolListGrd->selectRow(0);
  ShowToolRow(0);
}

// Every row is returned, blank ones included.
std::vector<EXTTOOL> TParaDlg::ToolRows() const {
  std::vector<EXTTOOL> rows;
  for (int r = 0; r < ToolListGrd->rowCount(); ++r)
    rows.push_back({OptionCellText(ToolListGrd, r, 0), OptionCellText(ToolListGrd, r, 1),
                    OptionCellText(ToolListGrd, r, 2)});
  return rows;
}

// `toolsFilling_` keeps the fields' change signals from writing back into the grid or counting as
// an edit. A row without items, such as -1, shows empty fields.
void TParaDlg::ShowToolRow(int row) {
  toolsFilling_ = true;
  ToolTextEdt->setText(toQ(OptionCellText(ToolListGrd, row, 0)));
  ToolPathEdt->setText(toQ(OptionCellText(ToolListGrd, row, 1)));
  ToolCmdEdt->setText(toQ(OptionCellText(ToolListGrd, row, 2)));
  toolsFilling_ = false;
}

void TParaDlg::ToolListGrdClick() {
  ShowToolRow(ToolListGrd->currentRow());
}

void TParaDlg::ToolListGrdKeyUp() {
  // Copies the cell being typed into into the matching field below and counts as an edit.
  const int row = ToolListGrd->currentRow(), column = ToolListGrd->currentColumn();
  if (row < 0 || column < 0 || column > 2) return;
  QLineEdit* edits[] = {ToolTextEdt, ToolPathEdt, ToolCmdEdt};
  toolsFilling_ = true;
  edits[column]->setText(toQ(OptionCellText(ToolListGrd, row, column)));
  toolsFilling_ = false;
  toolsChanged_ = true;
}

// Writes a typed field into the current row's cell. A change with no current row still marks the
// tools as changed.
void TParaDlg::ToolEdtChange(int column) {
  if (toolsFilling_) return;
  const int row = ToolListGrd->currentRow();
  const QLineEdit* edits[] = {ToolTextEdt, ToolPathEdt, ToolCmdEdt};
  if (row >= 0) SetCellText(ToolListGrd, row, column, fromQ(edits[column]->text()));
  toolsChanged_ = true;
}

void TParaDlg::NewBtnClick() {
  // At `kMaxTools` rows the button does nothing.
  if (ToolListGrd->rowCount() >= kMaxTools) return;
  toolsChanged_ = true;
  const int row = ToolListGrd->rowCount();
  // The new row is appended blank and selected, with the cursor in its menu-text field.
  ToolListGrd->insertRow(row);
  for (int c = 0; c < 3; ++c) SetCellText(ToolListGrd, row, c, std::string());
  ToolListGrd->selectRow(row);
  ShowToolRow(row);
  ToolTextEdt->setFocus();
}

void TParaDlg::DelBtnClick() {
  const int row = SelectedRow(ToolListGrd);
  if (row < 0) return;  // none chosen: nothing to remove
  toolsChanged_ = true;
  // The last row is blanked instead of removed, so the grid keeps one row.
  if (ToolListGrd->rowCount() <= 1) {
    for (int c = 0; c < 3; ++c) SetCellText(ToolListGrd, 0, c, std::string());
    ShowToolRow(0);
    return;
  }
  ToolListGrd->removeRow(row);
  // The next row takes the selection; after removing the last row, the new last row does. For
  // example, deleting row 2 of 3 selects row 1.
  ToolListGrd->selectRow(std::min(row, ToolListGrd->rowCount() - 1));
  ShowToolRow(ToolListGrd->currentRow());
}

void TParaDlg::SwapToolRows(int row, int other) {
  toolsChanged_ = true;
  // All three cells trade places, and the selection follows the moved tool.
  for (int c = 0; c < 3; ++c) {
    const std::string a = OptionCellText(ToolListGrd, row, c);
    SetCellText(ToolListGrd, row, c, OptionCellText(ToolListGrd, other, c));
    SetCellText(ToolListGrd, other, c, a);
  }
  ToolListGrd->selectRow(other);
  ShowToolRow(other);
}

void TParaDlg::ToolUpBtnClick() {
  const int row = SelectedRow(ToolListGrd);
  if (row >= 1) SwapToolRows(row, row - 1);
}

void TParaDlg::ToolDownBtnClick() {
  const int row = SelectedRow(ToolListGrd);
  if (row >= 0 && row + 1 < ToolListGrd->rowCount()) SwapToolRows(row, row + 1);
}

void TParaDlg::SearchToolBtnClick() {
  std::string folder, name, path;
  // The file dialog starts in the folder of the current path. A cancelled choice leaves the field
  // unchanged.
  SplitPath(fromQ(ToolPathEdt->text()), folder, name);
  if (chooseToolFile && chooseToolFile(folder, path)) ToolPathEdt->setText(toQ(path));
}

void TParaDlg::RebuildToolsMenu() {
  // Does nothing before the main window and its Tools menu exist.
  if (!MainFrm || !MainFrm->ToolsMenu) return;
  QMenu* menu = MainFrm->ToolsMenu;
  const QList<QAction*> items = menu->actions();
  // Only the items after the fixed ones are removed.
  for (int i = kFixedToolsItems; i < items.size(); ++i) {
    menu->removeAction(items[i]);
    items[i]->deleteLater();  // the item may be the one whose click is running
  }
  // Each tool's item starts the tool by its menu text, with its path as tip and status text.
  for (const EXTTOOL& t : tools) {
    auto* item = new QAction(toQ(t.text), menu);
    item->setToolTip(toQ(t.path));
    item->setStatusTip(toQ(t.path));
    const std::string text = t.text;
    connect(item, &QAction::triggered, this, [this, text] { StartToolOrAsk(text); });
    menu->addAction(item);
  }
}

void TParaDlg::StartToolOrAsk(const std::string& text) {
  // If the tool does not start, this dialog opens modally on its tools page.
  if (StartTool(text)) return;
  SelectParaPage(8);
  exec();
}

}  // namespace tav
