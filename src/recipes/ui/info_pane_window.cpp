/*
 * Builds the recipe information pane, a tab widget with three pages: key figures beside the recipe
 * picture, an online lexicon, and a season panel borrowed from the season window. InfoPageChange
 * keeps InfoPageNo in step with the shown tab and refreshes that page through the lexicon or
 * season access objects, or reloads the picture. The picture is decoded at the size the panel
 * needs, cached by path, file stamp and size, and fitted into PicPanel with its proportions kept.
 * The width of the key-figure side is kept in infoW_ and in the user settings across runs.
 */
#include "recipes/ui/info_pane_window.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pictures/ui/picture_loader.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "recipes/recipe_view.h"
#include "recipes/ui/data_pane_window.h"
#include "recipes/ui/key_figures_dialog.h"
#include "recipes/ui/lexicon_access.h"
#include "recipes/ui/rating_pictures.h"
#include "recipes/ui/season_access.h"
#include "services/context.h"
#include "services/file_functions.h"
#include "services/options_store.h"
#include "services/ui/context_list_box.h"
#include "services/ui/elided_label.h"
#include "services/ui/form_controls.h"
#include "services/ui/keyboard_rules.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/main_window_access.h"
#include "services/ui/selected_row.h"

namespace tav {

// Points at the live pane; set by the constructor.
TInfoRezDlg* InfoRezDlg = nullptr;

namespace {

// Draws the key-figure grid's cells through the pane.
class KeyFigureCells : public QStyledItemDelegate {
 public:
  // The pane is the delegate's parent, so it is deleted with the pane.
  explicit KeyFigureCells(TInfoRezDlg* pane) : QStyledItemDelegate(pane), pane_(pane) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Only column, row and rect are passed on; the cell's selection and focus state are not drawn.
    pane_->InfoGrdDrawCell(painter, index.column(), index.row(), option.rect);
  }

 private:
  TInfoRezDlg* pane_;
};

// A rating picture with white as the transparent colour.
QPixmap Transparent(QPixmap pm) {
  // Every pure white pixel becomes transparent, including white inside a mark.
  pm.setMask(pm.createMaskFromColor(Qt::white));
  return pm;
}

}  // namespace

// Widgets are created without a parent and get one when added to a splitter, layout or tab.
// OnCreate runs last because it translates and measures the finished widgets.
TInfoRezDlg::TInfoRezDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  InfoRezDlg = this;
  setObjectName(QStringLiteral("InfoRezDlg"));

  // Information page: the key-figure grid left, the picture right.
  InfoGrd = Named<QTableWidget>(nullptr, "InfoGrd");
  InfoGrd->setColumnCount(2);
  // One row at first; FillKeyFigureGrid sets the real count.
  InfoGrd->setRowCount(1);
  InfoGrd->horizontalHeader()->hide();
  InfoGrd->verticalHeader()->hide();
  InfoGrd->horizontalHeader()->setStretchLastSection(true);
  InfoGrd->setShowGrid(false);
  InfoGrd->setFrameShape(QFrame::NoFrame);
  InfoGrd->setSelectionMode(QAbstractItemView::SingleSelection);
  InfoGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
  InfoGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  InfoGrd->setFocusPolicy(Qt::NoFocus);
  InfoGrd->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  InfoGrd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  InfoGrd->setItemDelegate(new KeyFigureCells(this));
  InfoPanel = Named<QWidget>(nullptr, "InfoPanel");
  DockColumn(InfoPanel)->addWidget(InfoGrd);

  PicPanel = Named<QWidget>(nullptr, "PicPanel");
  // A minimum width of 1, with non-collapsible splitter children, lets the picture side shrink to
  // a sliver without vanishing.
  PicPanel->setMinimumWidth(1);
  PicPanel->setAutoFillBackground(true);
  PicPanel->setBackgroundRole(QPalette::Base);
  PicPanel->setCursor(Qt::PointingHandCursor);
  RezImg = Named<QLabel>(PicPanel, "RezImg");
  // RezImg stretches its pixmap to its geometry; FitRecipePicture picks that geometry so the
  // proportions hold.
  RezImg->setScaledContents(true);
  RezImg->setCursor(Qt::PointingHandCursor);
  RezImg->setContextMenuPolicy(Qt::CustomContextMenu);
  RezImg->hide();
  // A picture panel narrower than the text shows it cut with an ellipsis.
  NoPicTxt = Named<ElidedLabel>(PicPanel, "NoPicTxt");
  NoPicTxt->setText(toQ("Kein Bild"));
  NoPicTxt->setAlignment(Qt::AlignCenter);
  NoPicTxt->setEnabled(false);
  // Clicks on the text reach the panel, which stands for it.
  NoPicTxt->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Panel resizes refit the picture, and left clicks on the panel or picture open it.
  PicPanel->installEventFilter(this);
  RezImg->installEventFilter(this);

  ChooseSplit = Named<QSplitter>(nullptr, "ChooseSplit");
  ChooseSplit->setChildrenCollapsible(false);
  ChooseSplit->setOpaqueResize(true);
  ChooseSplit->setHandleWidth(5);
  ChooseSplit->addWidget(InfoPanel);
  ChooseSplit->addWidget(PicPanel);
  // When the splitter grows, the picture side takes the extra room and the info side keeps its
  // width.
  ChooseSplit->setStretchFactor(0, 0);
  ChooseSplit->setStretchFactor(1, 1);
  InfoSheet = Named<QWidget>(nullptr, "InfoSheet");
  DockColumn(InfoSheet)->addWidget(ChooseSplit);
  // A resize of the information page reapplies the remembered info width.
  InfoSheet->installEventFilter(this);

  // Lexicon page: the terms left, the entry right.
  LexCaption = CaptionBar("LexCaption", toQ("Auto-Glossar"));
  LexListLiBo = Named<TContextListBox>(nullptr, "LexListLiBo");
  LexListLiBo->setFrameShape(QFrame::NoFrame);
  WikipediaBtn = Named<QPushButton>(nullptr, "WikipediaBtn");
  WikipediaBtn->setText(toQ("  in Wikipedia"));
  auto* lexLeft = Named<QWidget>(nullptr, "LexListPanel");
  QVBoxLayout* left = DockColumn(lexLeft);
  left->addWidget(LexCaption);
  left->addWidget(LexListLiBo, 1);
  left->addWidget(WikipediaBtn);
  LexTextCaption = CaptionBar("LexTextCaption", toQ("Lexikon-Eintrag"));
  LexTxt = Named<QPlainTextEdit>(nullptr, "LexTxt");
  LexTxt->setReadOnly(true);
  LexTxt->setFrameShape(QFrame::NoFrame);
  LexTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  LexTxt->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* lexRight = Named<QWidget>(nullptr, "LexTextPanel");
  QVBoxLayout* right = DockColumn(lexRight);
  right->addWidget(LexTextCaption);
  right->addWidget(LexTxt, 1);
  Splitter1 = Named<QSplitter>(nullptr, "Splitter1");
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(lexLeft);
  Splitter1->addWidget(lexRight);
  Splitter1->setStretchFactor(1, 1);
  // The list side gets 129/6 average character widths. Example: at 6 pixels per character, sizes
  // {129, 400}; the stretch then gives any extra room to the entry.
  Splitter1->setSizes({129 * fontMetrics().averageCharWidth() / 6, 400});
  LexSheet = Named<QWidget>(nullptr, "LexSheet");
  DockColumn(LexSheet)->addWidget(Splitter1);

  // Season page: the season window's panel moves in here.
  SaisonGround = Named<QWidget>(nullptr, "SaisonGround");
  // Given an empty layout so InfoPageChange can add the season panel into it.
  DockColumn(SaisonGround);
  SaisonSheet = Named<QWidget>(nullptr, "SaisonSheet");
  DockColumn(SaisonSheet)->addWidget(SaisonGround);

  InfoPage = Named<QTabWidget>(nullptr, "InfoPage");
  InfoPage->setDocumentMode(true);
  InfoPage->addTab(InfoSheet, toQ("Informationen"));
  InfoPage->addTab(LexSheet, toQ("Online-Lexikon"));
  InfoPage->addTab(SaisonSheet, toQ("Frische Zutaten"));
  DockColumn(this)->addWidget(InfoPage);

  InfoPopup = Named<QMenu>(nullptr, "InfoPopup");
  // Reparented as a popup of the pane, so it is deleted with it.
  InfoPopup->setParent(this, Qt::Popup);
  PicEdit = InfoPopup->addAction(toQ("&Bild bearbeiten"));
  PicEdit->setObjectName(QStringLiteral("PicEdit"));
  LexPopup = Named<QMenu>(nullptr, "LexPopup");
  LexPopup->setParent(this, Qt::Popup);
  ShowLex = LexPopup->addAction(toQ("&zugeh\xF6rigen Lexikoneintrag aufrufen"));
  ShowLex->setObjectName(QStringLiteral("ShowLex"));
  for (QAction* a : {PicEdit, ShowLex}) {
    QFont bold = a->font();
    bold.setBold(true);
    a->setFont(bold);  // default items
  }
  LexListLiBo->SetPopupMenu(LexPopup);

  // A tab change refreshes the new page, and a moved splitter refits the picture and stores the
  // width.
  connect(InfoPage, &QTabWidget::currentChanged, this, [this] { InfoPageChange(); });
  connect(ChooseSplit, &QSplitter::splitterMoved, this, [this] { ChooseSplitMoved(); });
  connect(PicEdit, &QAction::triggered, this, [this] { RezImgDblClick(); });
  connect(RezImg, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { InfoPopup->popup(RezImg->mapToGlobal(pos)); });
  ActOnCurrentRow(LexListLiBo, [this] { LexListLiBoClick(); });
  connect(LexListLiBo, &QListWidget::itemDoubleClicked, this, [this] { LexListLiBoDblClick(); });
  connect(ShowLex, &QAction::triggered, this, [this] { LexListLiBoDblClick(); });
  connect(LexTxt, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { LexPopup->popup(LexTxt->mapToGlobal(pos)); });
  connect(WikipediaBtn, &QPushButton::clicked, this, [this] { WikipediaBtnClick(); });
  OnCreate();
}

// Starts on the information page, docks the data window's info panel into this pane when one
// exists, restores the info width and sizes the grid rows.
void TInfoRezDlg::OnCreate() {
  InfoPage->setCurrentWidget(InfoSheet);
  if (DataRezDlg) DockInto(this, DataRezDlg->InfoDatPanel);
  std::string stored;
  // Wide enough for a label and its value side by side at the window font.
  long long w = std::max(200, 54 * fontMetrics().averageCharWidth());
  long long read = 0;
  // A stored, parseable InfoW overrides the font-based width; unparseable text keeps the default.
  if (ctx().userSettings && ctx().userSettings->ReadString(kRegParam, "InfoW", stored) &&
      ParseInt(stored, read))
    w = read;
  // Cut to the pane's width - 20 whenever the pane is laid out (ApplyInfoWidth); at creation
  // the pane has no width of its own yet.
  infoW_ = static_cast<int>(std::clamp(w, 1LL, 100000LL));
  if (LangDlg) {
    LangDlg->TranslateForm(this);
    LangDlg->TranslateMenu("InfoRezDlg", InfoPopup);
    LangDlg->TranslateMenu("InfoRezDlg", LexPopup);
  }
  const int line = fontMetrics().height();
  // Column 1 is set very wide and the last section stretches anyway. Row 0 is taller than the
  // rest: at a 16-pixel line it gets 26 pixels, the others 22.
  InfoGrd->setColumnWidth(0, 100);
  InfoGrd->setColumnWidth(1, 1000);
  InfoGrd->verticalHeader()->setMinimumSectionSize(1);
  InfoGrd->verticalHeader()->setDefaultSectionSize(std::max(13, line + 6));
  InfoGrd->setRowHeight(0, std::max(18, line + 10));
  ApplyInfoWidth();
}

// Key figures -------------------------------------------------------------------------------

void TInfoRezDlg::FillKeyFigureGrid(TDataRezDlg* data) {
  // Rebuilds the grid from the key-figure rows of the data window's shown recipe. At least one row
  // remains, with empty items when there are no rows, so row 0 keeps its header look. The label
  // column takes the widest label plus 16, never less than 100.
  if (!data) return;
  const std::vector<KeyFigureRow> rows = KeyFigureRows(data->ShownRecipe, KenndatenDlg, 0);
  InfoGrd->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
  if (rows.empty()) {
    InfoGrd->setItem(0, 0, new QTableWidgetItem);
    InfoGrd->setItem(0, 1, new QTableWidgetItem);
  }
  const QFontMetrics fm(InfoGrd->font());
  int labelWidth = 100;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const QString label = toQ(rows[r].label);
    InfoGrd->setItem(r, 0, new QTableWidgetItem(label));
    InfoGrd->setItem(r, 1, new QTableWidgetItem(toQ(rows[r].value)));
    labelWidth = std::max(labelWidth, fm.horizontalAdvance(label) + 16);
  }
  InfoGrd->setColumnWidth(0, labelWidth);
  const int line = fm.height();
  for (int r = 1; r < InfoGrd->rowCount(); ++r) InfoGrd->setRowHeight(r, std::max(13, line + 6));
  InfoGrd->setRowHeight(0, std::max(18, line + 10));
}

// Row 0 is painted in the button colour with its text 2 pixels lower; the other rows use the base
// colour and get a line beneath. A value cell that starts with "~Q" or "~D" followed by a digit
// from 0 to 5 shows a quality or difficulty picture instead of text; any other character there
// leaves only the background.
void TInfoRezDlg::InfoGrdDrawCell(QPainter* painter, int column, int row, const QRect& rect) const {
  painter->save();
  painter->fillRect(rect, palette().color(row == 0 ? QPalette::Button : QPalette::Base));
  const QTableWidgetItem* item = InfoGrd->item(row, column);
  const QString text = item ? item->text() : QString();
  const bool quality = text.startsWith(QLatin1String("~Q"));
  if (column == 1 && (quality || text.startsWith(QLatin1String("~D")))) {
    // Example: "~Q4" gives 4; "~Q" alone gives −1, and a non-digit gives a value out of range, so
    // nothing is drawn.
    const int d = text.size() > 2 ? text.at(2).unicode() - '0' : -1;
    if (d >= 0 && d <= 5) {
      // The picture keeps its cell's proportions (70 × 13, 70 × 9), scaled to the row.
      const int h = std::min(rect.height() - 4, (quality ? 13 : 9) * (rect.height() - 4) / 13);
      const int w = h * 70 / (quality ? 13 : 9);
      const QRect target(rect.left() + 8, rect.top() + (rect.height() - h) / 2, w, h);
      painter->setRenderHint(QPainter::SmoothPixmapTransform);
      painter->drawPixmap(target, Transparent(quality ? QualityPicture(d) : DifficultyPicture(d)));
    }
  } else {
    painter->setPen(palette().color(QPalette::Text));
    painter->setFont(InfoGrd->font());
    const QRect textRect = rect.adjusted(8, row == 0 ? 2 : 0, -2, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  }
  if (row > 0) {
    // A faint line between the rows keeps long lists readable.
    painter->setPen(palette().color(QPalette::Midlight));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  }
  painter->restore();
}

// Pages -------------------------------------------------------------------------------------

void TInfoRezDlg::InfoPageChange() {
  // Maps the current tab to InfoPageNo (1 information, 2 lexicon, 3 season) and refreshes that
  // page.
  QWidget* page = InfoPage->currentWidget();
  const int old = InfoPageNo;
  InfoPageNo = page == LexSheet ? 2 : page == SaisonSheet ? 3 : 1;
  // The season menu item stands for the page while it is shown.
  if (QAction* season = MainWindow() ? MainWindow()->Action("SaisonMnu") : nullptr) {
    // The item's state is saved on entering page 3 and restored on leaving it; changes that
    // neither enter nor leave page 3 leave it alone.
    if (InfoPageNo == 3 && old != 3) {
      seasonMenuWasEnabled_ = season->isEnabled();
      season->setEnabled(false);
    } else if (InfoPageNo != 3 && old == 3) {
      season->setEnabled(seasonMenuWasEnabled_);
    }
  }
  switch (InfoPageNo) {
    case 3:
      if (SeasonAccess* season = Season()) {
        // The calendar's grid panel is lent to this page.
        QWidget* panel = season->SeasonPanel();
        // Reparented only on the first visit; setParent hides a widget, so it is shown again on
        // every visit.
        if (panel && panel->parentWidget() != SaisonGround) {
          panel->setParent(SaisonGround);
          SaisonGround->layout()->addWidget(panel);
        }
        if (panel) panel->show();
        season->SetFilterTab(2);
        season->UpdateSeasonSlot();
      }
      break;
    case 2:
      if (LexiconAccess* lexicon = Lexicon()) {
        lexicon->SelectLexiconTab(0);
        lexicon->UpdateRecipeLexiconTerms(true);
        lexicon->CopyLexiconTermList(LexListLiBo);
      }
      // Runs even without lexicon access, clearing the entry text.
      ResetLexiconPage();
      break;
    default:
      ShowInfoPicture();
      break;
  }
}

void TInfoRezDlg::ShowInfoSheet() {
  InfoPage->setCurrentWidget(InfoSheet);
  InfoPageChange();
}

// Picture -----------------------------------------------------------------------------------

std::string TInfoRezDlg::PicturePath(const std::string& name) const {
  // A name containing a slash or backslash is taken as a path of its own; a bare name is looked up
  // under "Pics/" below the root from option string 90. Example: "soup.jpg" becomes root +
  // "Pics/soup.jpg".
  if (name.find_first_of("/\\") != std::string::npos) return FindFileNoCase(NativePath(name));
  const std::string root = ctx().options ? ctx().options->Str(90) : std::string();
  return FindFileNoCase(root + "Pics/" + name);
}

// Example: a 300 × 200 panel at device pixel ratio 2 wants 600; a small panel still wants 256.
int TInfoRezDlg::PictureSizeWanted() const {
  const double longer = std::max(PicPanel->width(), PicPanel->height()) * devicePixelRatioF();
  return std::max(256, static_cast<int>(longer));
}

bool TInfoRezDlg::LoadPicture(const std::string& path) {
  const QFileInfo info(toQ(path));
  // Mixing modification time and size makes a rewritten file at the same path load again.
  const long long stamp = info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 20);
  const int wanted = PictureSizeWanted();
  // The cached image is kept when path, stamp and size need all still match.
  if (!picture_.isNull() && path == picturePath_ && stamp == pictureStamp_ &&
      !NeedsLargerPicture(wanted))
    return true;
  // A camera picture is decoded no larger than the panel needs; a larger panel loads it again.
  QImage image;
  // A failed load clears the cache, so the next call tries the file again.
  if (!LoadPictureOrLog(path, image, wanted)) {
    picture_ = QImage();
    picturePath_.clear();
    return false;
  }
  picture_ = std::move(image);
  // Cleared so the next ShowInfoPicture finds a key mismatch and converts the new image.
  pixmapKey_ = 0;
  picturePath_ = path;
  pictureStamp_ = stamp;
  pictureFit_ = wanted;
  return true;
}

// A reload helps only when the panel now wants more than the last decode aimed at and the image is
// smaller than that. Example: decoded for 600 with a 600-pixel image, and the panel grows to 800:
// reload; an image already 1000 pixels wide is kept.
bool TInfoRezDlg::NeedsLargerPicture(int wanted) const {
  return wanted > pictureFit_ && std::max(picture_.width(), picture_.height()) < wanted;
}

// Shows the data window's current picture, or the placeholder text from language text 401 when
// there is no name, no file or a failed load; both paths end by fitting the panel.
void TInfoRezDlg::ShowInfoPicture() {
  const std::string name = DataRezDlg ? DataRezDlg->GetShownPictureName() : std::string();
  bool shown = false;
  if (!name.empty()) {
    const std::string path = PicturePath(name);
    shown = PathExists(path) && LoadPicture(path);
  }
  if (shown) {
    if (RezImg->pixmap().cacheKey() != pixmapKey_ || RezImg->pixmap().isNull()) {
      RezImg->setPixmap(QPixmap::fromImage(picture_));
      pixmapKey_ = RezImg->pixmap().cacheKey();
    }
    RezImg->show();
    NoPicTxt->hide();
    NoPicTxt->setEnabled(true);
  } else {
    picture_ = QImage();
    picturePath_.clear();
    RezImg->clear();
    pixmapKey_ = 0;
    RezImg->hide();
    NoPicTxt->setText(toQ(GetLangText(401)));
    NoPicTxt->setEnabled(false);
    NoPicTxt->show();
  }
  FitRecipePicture();
}

// Fits RezImg inside PicPanel with the picture's proportions and centres it along the spare
// direction. Example: a 400 × 300 picture in a 200 × 200 panel gives rp 1.33 > pp 1, so w = 200, h
// = 150 and top = 25.
void TInfoRezDlg::FitRecipePicture() {
  const int pw = PicPanel->width(), ph = PicPanel->height();
  NoPicTxt->setGeometry(0, 0, pw, ph);
  // The placeholder is sized first, so it fills the panel even when there is no picture to fit.
  if (ph == 0 || picture_.isNull() || picture_.height() == 0) return;
  if (NeedsLargerPicture(PictureSizeWanted())) {
    if (!LoadPicture(picturePath_)) {
      ShowInfoPicture();  // the file went away meanwhile
      return;
    }
    RezImg->setPixmap(QPixmap::fromImage(picture_));
    pixmapKey_ = RezImg->pixmap().cacheKey();
  }
  const double rp = static_cast<double>(picture_.width()) / picture_.height();
  const double pp = static_cast<double>(pw) / ph;
  int left = 0, top = 0, w = 0, h = 0;
  if (rp > pp) {
    w = pw;
    h = static_cast<int>(w / rp);
    top = ph / 2 - h / 2;
  } else {
    h = ph;
    w = static_cast<int>(h * rp);
    left = pw / 2 - w / 2;
  }
  RezImg->setGeometry(left, top, w, h);
}

// Opens the shown picture with the system's file handler, building the path as PicturePath does
// but without its file lookup.
void TInfoRezDlg::RezImgDblClick() {
  const std::string name = DataRezDlg ? DataRezDlg->GetShownPictureName() : std::string();
  if (name.find_first_of("/\\") != std::string::npos) {
    ShellOpenFile(name);
    return;
  }
  const std::string root = ctx().options ? ctx().options->Str(90) : std::string();
  ShellOpenFile(root + "Pics/" + name);
}

// Gives the info side the remembered width, cut so the other side keeps at least 20 pixels
// including the handle, and never below 1. Example: total 500, infoW_ 600 and a 5-pixel handle
// give sizes {480, 15}.
void TInfoRezDlg::ApplyInfoWidth() {
  const int total = ChooseSplit->width();
  const int w = std::max(1, std::min(infoW_, total - 20));
  ChooseSplit->setSizes({w, std::max(1, total - w - ChooseSplit->handleWidth())});
}

// Refits the picture, then keeps the info panel's new width for later layouts and, when a settings
// store exists, for the next run.
void TInfoRezDlg::ChooseSplitMoved() {
  FitRecipePicture();
  infoW_ = InfoPanel->width();
  if (ctx().userSettings) ctx().userSettings->Write(kRegParam, "InfoW", std::to_string(infoW_));
}

// Lexicon page ------------------------------------------------------------------------------

void TInfoRezDlg::LexListLiBoClick() {
  ShowLexiconTerm();
}

// Does nothing without lexicon access or a selected term; otherwise selects the term in the
// lexicon and copies its entry into LexTxt.
void TInfoRezDlg::ShowLexiconTerm() {
  LexiconAccess* lexicon = Lexicon();
  if (!lexicon || !SelectedItem(LexListLiBo)) return;
  lexicon->SelectLexiconTerm(fromQ(SelectedItem(LexListLiBo)->text()));
  lexicon->CopyLexiconText(LexTxt);
}

// The term is read first; then the lexicon window is shown and moved to that term.
void TInfoRezDlg::LexListLiBoDblClick() {
  LexiconAccess* lexicon = Lexicon();
  if (!lexicon || !SelectedItem(LexListLiBo)) return;
  const std::string term = fromQ(SelectedItem(LexListLiBo)->text());
  lexicon->ShowLexicon();
  lexicon->SelectLexiconTerm(term);
}

// Clears the entry; when terms exist but none is current, the first one is made current and shown.
void TInfoRezDlg::ResetLexiconPage() {
  LexTxt->clear();
  if (LexListLiBo->count() > 0 && LexListLiBo->currentRow() < 0) {
    LexListLiBo->setCurrentRow(0);
    ShowLexiconTerm();
  }
}

// Searches the web for the selected term; without a selection nothing happens.
void TInfoRezDlg::WikipediaBtnClick() {
  if (LexListLiBo->count() > 0 && SelectedItem(LexListLiBo))
    WebSearch(fromQ(SelectedItem(LexListLiBo)->text()));
}

// Resizes of the information page reapply the info width, and resizes of the picture panel refit
// the picture. Left releases and double clicks on the panel or picture are consumed.
bool TInfoRezDlg::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == InfoSheet && t == QEvent::Resize) {
    ApplyInfoWidth();
  } else if (watched == PicPanel && t == QEvent::Resize) {
    FitRecipePicture();
  } else if ((watched == PicPanel || watched == RezImg) &&
             (t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // A click opens the picture; a double click opens it once, not again on its release.
    if (t == QEvent::MouseButtonDblClick) {
      // Qt delivers press, release, double click, release; the first release already opened the
      // picture, so the flag eats the release that follows the double click.
      swallowRelease_ = true;
    } else if (swallowRelease_) {
      swallowRelease_ = false;
    } else {
      RezImgDblClick();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tav
