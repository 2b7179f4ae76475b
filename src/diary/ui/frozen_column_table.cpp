#include "diary/ui/frozen_column_table.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>

namespace tav {

namespace {

// The view of the fixed columns never scrolls by itself: its rows stand where the grid's stand,
// whichever of the two laid its rows out last. A view that kept a scroll position of its own
// showed, after a refill with more rows, the dates of one row beside the values of another.
class FixedColumnsView : public QTableView {
 public:
  explicit FixedColumnsView(QTableView* grid) : QTableView(grid), grid_(grid) {
    setAutoScroll(false);  // no scrolling of its own while the mouse drags a selection
  }

  void FollowGrid() {
    const QScrollBar* theirs = grid_->verticalScrollBar();
    QScrollBar* mine = verticalScrollBar();
    mine->setRange(theirs->minimum(), theirs->maximum());
    mine->setValue(theirs->value());
    horizontalScrollBar()->setValue(0);
  }

  // The grid brings a cell into view; these rows follow it.
  void scrollTo(const QModelIndex&, ScrollHint) override {}

 protected:
  void updateGeometries() override {
    QTableView::updateGeometries();
    FollowGrid();
  }
  // The wheel over the fixed columns scrolls the grid.
  void wheelEvent(QWheelEvent* e) override {
    QWheelEvent copy(grid_->viewport()->mapFromGlobal(e->globalPosition()), e->globalPosition(),
                     e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(), e->phase(),
                     e->inverted(), e->source());
    QCoreApplication::sendEvent(grid_->viewport(), &copy);
    e->setAccepted(copy.isAccepted());
  }

 private:
  QTableView* grid_;
};

}  // namespace

FrozenColumnTable::FrozenColumnTable(QWidget* parent, int frozenColumns)
    : QTableWidget(parent), frozen_(new FixedColumnsView(this)), count_(frozenColumns) {
  frozen_->setObjectName(QStringLiteral("FrozenColumns"));
  frozen_->setModel(model());
  frozen_->setSelectionModel(selectionModel());
  frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->verticalHeader()->hide();
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The keyboard stays with the grid: a click on a frozen cell hands it the focus.
  frozen_->setFocusPolicy(Qt::ClickFocus);
  frozen_->setFocusProxy(this);
  // Pixel steps in both views keep the rows of the two in line.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  viewport()->stackUnder(frozen_);

  // The grid's scroll position is the one both views show.
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { FollowGrid(); });
  connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { FollowGrid(); });
  // What the user does on a frozen cell is done on the grid.
  connect(frozen_, &QAbstractItemView::pressed, this, &QAbstractItemView::pressed);
  connect(frozen_, &QAbstractItemView::clicked, this, &QAbstractItemView::clicked);
  connect(frozen_, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
  connect(frozen_, &QAbstractItemView::activated, this, &QAbstractItemView::activated);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
    if (column >= count_) return;
    SyncColumn(column);
    Place();
  });
  // Columns that come later are hidden in the fixed view, unless they are fixed ones.
  for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
    connect(model(), signal, this, [this] { SyncColumns(); });
  connect(model(), &QAbstractItemModel::modelReset, this, [this] {
    SyncColumns();
    SyncRows();
  });
  // New rows come into both views at the default height; a row resized or hidden in the grid
  // says so by its section.
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { SyncRows(); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row) { SyncRow(row); });
  connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
          [this](int value) { SnapSideways(value); });
  SyncColumns();
  Sync();
}

// The grid's model and headers are children that die after this object's own part: what they
// signal while they go must not reach the frozen view, which may be gone already.
FrozenColumnTable::~FrozenColumnTable() {
  disconnect(model(), nullptr, this, nullptr);
  disconnect(horizontalHeader(), nullptr, this, nullptr);
  disconnect(verticalHeader(), nullptr, this, nullptr);
  disconnect(verticalScrollBar(), nullptr, this, nullptr);
}

void FrozenColumnTable::SetFrozenDelegate(QAbstractItemDelegate* delegate) {
  frozen_->setItemDelegate(delegate);
}

int FrozenColumnTable::FrozenWidth() const {
  int width = 0;
  for (int c = 0; c < std::min(count_, columnCount()); ++c)
    if (!isColumnHidden(c)) width += columnWidth(c);
  return width;
}

// What a layout pass of the grid brings to the fixed view: the grid's settings and its fixed
// columns, and the rows only where they are out of step. Nothing here walks the rows or the
// columns beyond the fixed ones: a year of rows lays out as fast as a week.
void FrozenColumnTable::Sync() {
  frozen_->setSelectionBehavior(selectionBehavior());
  frozen_->setSelectionMode(selectionMode());
  frozen_->setShowGrid(showGrid());
  QHeaderView* top = frozen_->horizontalHeader();
  top->setDefaultAlignment(horizontalHeader()->defaultAlignment());
  top->setHighlightSections(horizontalHeader()->highlightSections());
  top->setVisible(!horizontalHeader()->isHidden());
  for (int c = 0; c < std::min(count_, columnCount()); ++c) SyncColumn(c);
  SyncRows();
  Place();
}

void FrozenColumnTable::SyncColumn(int column) {
  const bool hidden = column >= count_ || isColumnHidden(column);
  if (frozen_->isColumnHidden(column) != hidden) frozen_->setColumnHidden(column, hidden);
  if (!hidden && frozen_->columnWidth(column) != columnWidth(column))
    frozen_->setColumnWidth(column, columnWidth(column));
}

// Once for each change of the model's columns: the fixed view shows the fixed ones only.
void FrozenColumnTable::SyncColumns() {
  for (int c = 0; c < columnCount(); ++c) SyncColumn(c);
}

// Both views hear of each row of the model at once and take it at the default height; a row the
// grid resizes or hides reaches this view by its section's signal (SyncRow). So the rows are
// taken to be in step while both sides hold as many rows over the same length, and walked only
// when not (after a change the signals did not tell, or a new model).
void FrozenColumnTable::SyncRows() {
  const QHeaderView* theirs = verticalHeader();
  QHeaderView* side = frozen_->verticalHeader();
  if (side->minimumSectionSize() != theirs->minimumSectionSize())
    side->setMinimumSectionSize(theirs->minimumSectionSize());
  if (side->defaultSectionSize() != theirs->defaultSectionSize())
    side->setDefaultSectionSize(theirs->defaultSectionSize());
  if (side->count() == theirs->count() && side->length() == theirs->length()) return;
  for (int r = 0; r < rowCount(); ++r) SyncRow(r);
}

// A row the grid hides is first resized to nothing and then marked hidden: the fixed view hides
// a row of no height at once.
void FrozenColumnTable::SyncRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  const int height = rowHeight(row);
  const bool hidden = isRowHidden(row) || height == 0;
  if (frozen_->isRowHidden(row) != hidden) frozen_->setRowHidden(row, hidden);
  if (!hidden && frozen_->rowHeight(row) != height) frozen_->setRowHeight(row, height);
}

void FrozenColumnTable::Place() {
  const int width = std::min(FrozenWidth(), viewport()->width());
  frozen_->setVisible(width > 0 && rowCount() > 0);
  const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
  if (!horizontalHeader()->isHidden()) frozen_->horizontalHeader()->setFixedHeight(header);
  const int left = frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
  frozen_->setGeometry(left, frameWidth(), width, viewport()->height() + header);
  FollowGrid();
}

void FrozenColumnTable::FollowGrid() {
  static_cast<FixedColumnsView*>(frozen_)->FollowGrid();
}

bool FrozenColumnTable::viewportEvent(QEvent* e) {
  const bool done = QTableWidget::viewportEvent(e);
  // A scroll bar that comes or goes changes the rows' height without resizing the grid.
  if (e->type() == QEvent::Resize) Place();
  return done;
}

void FrozenColumnTable::resizeEvent(QResizeEvent* e) {
  QTableWidget::resizeEvent(e);
  Place();
}

void FrozenColumnTable::updateGeometries() {
  QTableWidget::updateGeometries();
  // The last column may need room beyond the grid's end to start at the fixed columns' edge:
  // the bar ends at the first stop at or beyond its end, found from the last column back.
  QScrollBar* bar = horizontalScrollBar();
  const int fixed = FrozenWidth();
  int end = bar->maximum();
  for (int c = columnCount() - 1; c >= count_; --c) {
    if (isColumnHidden(c)) continue;
    const int stop = horizontalHeader()->sectionPosition(c) - fixed;
    if (stop < bar->maximum()) break;
    end = stop;
  }
  if (end > bar->maximum()) bar->setMaximum(end);
  Sync();
}

std::vector<int> FrozenColumnTable::SidewaysStops() const {
  std::vector<int> stops;
  const int fixed = FrozenWidth();
  for (int c = count_; c < columnCount(); ++c)
    if (!isColumnHidden(c)) stops.push_back(horizontalHeader()->sectionPosition(c) - fixed);
  return stops;
}

void FrozenColumnTable::SnapSideways(int value) {
  if (snapping_ || count_ <= 0) return;
  const std::vector<int> stops = SidewaysStops();
  if (stops.empty()) return;
  int target = value;
  if (value >= snappedAt_) {
    const auto next = std::lower_bound(stops.begin(), stops.end(), value);
    target = next != stops.end() ? *next : stops.back();
  } else {
    const auto after = std::upper_bound(stops.begin(), stops.end(), value);
    target = after != stops.begin() ? *(after - 1) : stops.front();
  }
  snappedAt_ = target;
  if (target == value) return;
  snapping_ = true;
  horizontalScrollBar()->setValue(target);
  snapping_ = false;
}

void FrozenColumnTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const int sideways = horizontalScrollBar()->value();
  QTableWidget::scrollTo(index, hint);
  if (!index.isValid() || count_ <= 0) return;
  // A frozen cell is always in view: only the rows move.
  if (index.column() < count_) {
    horizontalScrollBar()->setValue(sideways);
    return;
  }
  // Any other cell comes out from under the frozen columns.
  const int covered = FrozenWidth() - columnViewportPosition(index.column());
  if (covered > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}

}  // namespace tav
