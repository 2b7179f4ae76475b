#pragma once
// The row of a list or grid that the user sees selected. Qt makes a row current without selecting
// it when the focus enters a list (a tab key, a page switched back to); a button must not act on
// that row, since nothing on the screen shows it as chosen.
class QAbstractItemView;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

// The current row when it is selected, else the first selected row; -1 when no row is selected.
// A view that selects nothing (it draws its own mark on the current row) gives its current row.
int SelectedRow(const QAbstractItemView* view);

// The item of SelectedRow; null when none is selected.
QListWidgetItem* SelectedItem(const QListWidget* list);
QTreeWidgetItem* SelectedItem(const QTreeWidget* tree);

}  // namespace tav
