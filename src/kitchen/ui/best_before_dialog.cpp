/*
 * Shows a modal list of stored foods whose best-before month is near or already past, and a double
 * click opens the freezer window on the chosen food. Each time the window is shown,
 * FillBestBeforeDialog rebuilds Warnings from the freezer window's freezers and options 79 to 81.
 * The list widget then gets one item per entry, and that item's text is only its index.
 * WarningRows paints each row straight from Warnings by row number. Either the list panel or the
 * "no food" text is visible, never both. Without a freezer window (CoolDlg null) the list stays
 * empty and the picture is plain white.
 */
#include "kitchen/ui/best_before_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "kitchen/ui/freezer_dialog.h"
#include "platform/qt/qt_text.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/tools_module.h"
#include "services/ui/form_placement_qt.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"
#include "services/ui/pane_parts.h"

namespace tav {

// Set by the constructor to the one instance.
TCoolMHDDlg* CoolMHDDlg = nullptr;

namespace {

// One warned food in three lines: its name in bold, the best-before month in orange (due soon)
// or red (expired), the freezer and compartment.
class WarningRows : public QStyledItemDelegate {
 public:
  // dlg_ is read on every paint, so Warnings must already match the list's items when a row is
  // drawn.
  WarningRows(const TCoolMHDDlg* dlg, QObject* parent) : QStyledItemDelegate(parent), dlg_(dlg) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Each row is 45 pixels high: three 14-pixel lines at offsets 2, 16 and 30, plus a margin.
    return QSize(100, 45);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int k = index.row();
    // The item carries only its index, so a row beyond Warnings (the list is not yet refilled)
    // draws nothing.
    if (k < 0 || k >= static_cast<int>(dlg_->Warnings.size())) return;
    const CO_SLIST& e = dlg_->Warnings[k];
    const QRect r = option.rect;
    p->save();
    // Odd rows get the lighter shade, so rows 0, 1, 2 alternate darker, lighter, darker.
    p->fillRect(r, k % 2 == 1 ? QColor(248, 248, 255) : QColor(240, 240, 255));
    QFont bold = option.font;
    bold.setBold(true);
    const int line = 14;
    p->setFont(bold);
    p->setPen(Qt::black);
    p->drawText(QRect(r.left() + 4, r.top() + 2, r.width() - 8, line), Qt::AlignLeft | Qt::AlignTop,
                toQ(e.copy.name));
    p->setFont(option.font);
    // Status 1 is drawn orange; every other status is drawn red.
    p->setPen(e.status == 1 ? QColor(246, 145, 0) : QColor(212, 22, 2));
    p->drawText(QRect(r.left() + 4, r.top() + 16, r.width() - 8, line),
                Qt::AlignLeft | Qt::AlignTop,
                toQ(GetLangText(734) + FormatFoodDate(0, e.copy.mhdMonth, e.copy.mhdYear)));
    // Example: freezer "Keller", entry number 3 and compartment "Fleisch" give "Keller, " + text
    // 720 + " 3: Fleisch"; without a compartment name the colon part is left off.
    std::string where = e.freezerName + ", " + GetLangText(720) + " " + std::to_string(e.number);
    if (!e.compartmentName.empty()) where += ": " + e.compartmentName;
    p->setPen(Qt::black);
    p->drawText(QRect(r.left() + 4, r.top() + 30, r.width() - 8, line),
                Qt::AlignLeft | Qt::AlignTop, toQ(where));
    // The delegate replaces the default painting, so the focus frame has to be drawn here.
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(Qt::black, 1, Qt::DotLine));
      p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }

 private:
  const TCoolMHDDlg* dlg_;
};

// A small freezer of six compartments, drawn from the freezer window's pictures.
class FreezerSketch : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Without the freezer window there are no pictures to draw from.
    if (!CoolDlg) return;
    // The freezer is put together unscaled: the top at y 10, six compartment pictures 48 pixels
    // apart from y 64 to 304, and the bottom at 352. Its 146 x 395 part is then scaled into a 110
    // x 220 rectangle at x 8.
    QImage temp(170, 396, QImage::Format_ARGB32);
    temp.fill(Qt::transparent);
    {
      QPainter t(&temp);
      t.drawImage(0, 10, CoolDlg->TruheObenImg);
      for (int y : {64, 112, 160, 208, 256, 304}) t.drawImage(0, y, CoolDlg->TruheFachImg);
      t.drawImage(0, 352, CoolDlg->TruheUntenImg);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(8, 0, 110, 220), temp, QRect(0, 0, 146, 395));
  }
};

}  // namespace

TCoolMHDDlg::TCoolMHDDlg(QWidget* parent) : QDialog(parent) {
  CoolMHDDlg = this;
  setObjectName(QStringLiteral("CoolMHDDlg"));
  setWindowTitle(
      toQ("MHD-Untersuchung der Gefrierschr\xE4"
          "nke"));
  setModal(true);

  auto* left = Named<QWidget>(this, "LeftPnl");
  LMittelPnl = Named<QWidget>(left, "LMittelPnl");
  Label1 = Captioned<QLabel>(LMittelPnl, "Label1",
                             "Folgende Lebensmittel \xFC"
                             "berschreiten bald das MHD (Mindest-");
  Label2 = Captioned<QLabel>(LMittelPnl, "Label2",
                             "Haltbarkeits-Datum) oder haben es bereits \xFC"
                             "berschritten:");
  LMittelLiBo = Named<QListWidget>(LMittelPnl, "LMittelLiBo");
  // The delegate is parented to the list, so it is deleted with the list.
  LMittelLiBo->setItemDelegate(new WarningRows(this, LMittelLiBo));
  // Uniform sizes fit here because sizeHint returns the same size for every row.
  LMittelLiBo->setUniformItemSizes(true);
  auto* listColumn = new QVBoxLayout(LMittelPnl);
  listColumn->setContentsMargins(0, 0, 0, 0);
  listColumn->setSpacing(0);
  listColumn->addWidget(Label1);
  listColumn->addWidget(Label2);
  listColumn->addSpacing(4);
  listColumn->addWidget(LMittelLiBo, 1);
  NoLMittelTxt = Captioned<QLabel>(left, "NoLMittelTxt",
                                   "Es gibt kein Lebensmittel in der N\xE4"
                                   "he des Verfalldatums.");
  NoLMittelTxt->setWordWrap(true);
  // The panel and the "no food" text share one grid cell; showEvent keeps exactly one of them
  // visible.
  auto* stack = new QGridLayout(left);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(LMittelPnl, 0, 0);
  stack->addWidget(NoLMittelTxt, 0, 0, Qt::AlignTop);

  auto* right = Named<QWidget>(this, "RightPnl");
  PaintGraph = new FreezerSketch(right);
  PaintGraph->setObjectName(QStringLiteral("PaintGraph"));
  PaintGraph->setFixedSize(126, 220);
  HelpBtn = Named<QToolButton>(right, "HelpBtn");
  HelpBtn->setText(QStringLiteral("?"));
  CloseBtn = ClosesWindow(Captioned<QPushButton>(right, "CloseBtn",
                                                 "&Schlie\xDF"
                                                 "en"));
  CloseBtn->setDefault(true);
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  rightColumn->addWidget(PaintGraph);
  rightColumn->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpBtn);
  buttons->addWidget(CloseBtn, 1);
  rightColumn->addLayout(buttons);

  auto* body = new QHBoxLayout(this);
  body->addWidget(left, 1);
  body->addWidget(right);
  resize(443, 295);

  connect(LMittelLiBo, &QListWidget::itemDoubleClicked, this, [this] { LMittelLiBoDblClick(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { HelpBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
  // Translation runs after every named control exists, so each one can get its text.
  if (LangDlg) LangDlg->TranslateForm(this);
}

// Writes the list and returns whether it is non-empty. Without the freezer window it returns false
// with an empty list. Without an options store, BestBeforeOptions keeps its defaults.
bool TCoolMHDDlg::BuildBestBeforeList(std::vector<CO_SLIST>& list) const {
  list.clear();
  if (!CoolDlg) return false;
  BestBeforeOptions o;
  if (const OptionsStore* store = ctx().options) {
    o.showOld = store->Flag(79);
    o.showSoon = store->Flag(80);
    o.soonMonths = store->Int(81);
  }
  // The qualified name calls the free function in tav, not this member.
  list = tav::BuildBestBeforeList(CoolDlg->Freezers(), GetBestBeforeMode(), o, FreezerToday());
  return !list.empty();
}

bool TCoolMHDDlg::FillBestBeforeDialog() {
  // The return value is not used; the emptiness of Warnings gives the answer.
  BuildBestBeforeList(Warnings);
  LMittelLiBo->clear();
  for (size_t k = 0; k < Warnings.size(); ++k) LMittelLiBo->addItem(QString::number(k));
  return !Warnings.empty();
}

void TCoolMHDDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The list is refilled on each show, so it follows the freezer data as it is now.
  const bool any = FillBestBeforeDialog();
  LMittelPnl->setVisible(any);
  NoLMittelTxt->setVisible(!any);
  CenterOnForm(this);
}

void TCoolMHDDlg::LMittelLiBoDblClick() {
  const int k = LMittelLiBo->currentRow();
  if (k < 0 || k >= static_cast<int>(Warnings.size())) return;
  // The entry is copied, so what goes to ShowWarnedFood does not depend on Warnings once this
  // dialog has closed.
  const CO_SLIST entry = Warnings[k];
  reject();
  if (!CoolDlg) return;
  // The freezer window is shown first and then moved to the warned food's freezer, compartment and
  // row.
  CoolDlg->show();
  CoolDlg->ShowWarnedFood(entry);
}

void TCoolMHDDlg::HelpBtnClick() {
  if (ctx().tools) ctx().tools->ShowHelpPage(HelpPage::DlgCoolerMHD);
}

}  // namespace tav
