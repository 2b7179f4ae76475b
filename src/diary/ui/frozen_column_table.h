#pragma once
// A grid whose first columns stay in place while the others scroll sideways: a second view laid
// over its left edge shows those columns from the same model and selection. That view has no
// scroll position of its own: it shows the rows at the grid's, however and in whichever order
// the two were filled and laid out. Clicks on it reach the grid's own signals and give the grid
// the keyboard; the wheel over it scrolls the grid.
#include <QTableWidget>
#include <vector>

class QAbstractItemDelegate;
class QTableView;

namespace tav {

class FrozenColumnTable : public QTableWidget {
 public:
  FrozenColumnTable(QWidget* parent, int frozenColumns);
  ~FrozenColumnTable() override;

  QTableView* FrozenView() const { return frozen_; }
  int FrozenColumns() const { return count_; }
  // The frozen view draws with a delegate of its own: one delegate serves one view.
  void SetFrozenDelegate(QAbstractItemDelegate* delegate);
  // Width of the columns that stay in place.
  int FrozenWidth() const;

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void updateGeometries() override;

 private:
  void Sync();
  void SyncColumn(int column);
  void SyncColumns();
  void SyncRows();
  void SyncRow(int row);
  void Place();
  void FollowGrid();
  // Sideways, a column always starts at the edge of the fixed ones: no sliver of one shows
  // beside them. Moving on goes to the next such place, moving back to the one before.
  void SnapSideways(int value);
  std::vector<int> SidewaysStops() const;

  QTableView* frozen_;
  int count_;
  int snappedAt_ = 0;
  bool snapping_ = false;
};

}  // namespace tav
