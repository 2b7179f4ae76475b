#include "services/ui/selected_row.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTreeWidget>

namespace tav {
namespace {

// The selected index the user sees: the current one when it is selected, else the first.
QModelIndex SelectedIndex(const QAbstractItemView* view) {
  if (!view || !view->model()) return {};
  const QModelIndex current = view->currentIndex();
  if (view->selectionMode() == QAbstractItemView::NoSelection) return current;
  const QItemSelectionModel* selection = view->selectionModel();
  if (!selection) return {};
  if (current.isValid() && selection->isSelected(current)) return current;
  const QModelIndexList chosen = selection->selectedIndexes();
  if (chosen.isEmpty()) return {};
  QModelIndex first = chosen.front();
  for (const QModelIndex& i : chosen)
    if (i.parent() == first.parent() && i.row() < first.row()) first = i;
  return first;
}

}  // namespace

int SelectedRow(const QAbstractItemView* view) {
  const QModelIndex i = SelectedIndex(view);
  return i.isValid() ? i.row() : -1;
}

QListWidgetItem* SelectedItem(const QListWidget* list) {
  const int row = SelectedRow(list);
  return row < 0 ? nullptr : list->item(row);
}

QTreeWidgetItem* SelectedItem(const QTreeWidget* tree) {
  if (!tree) return nullptr;
  QTreeWidgetItem* current = tree->currentItem();
  if (tree->selectionMode() == QAbstractItemView::NoSelection) return current;
  if (current && current->isSelected()) return current;
  const QList<QTreeWidgetItem*> chosen = tree->selectedItems();
  return chosen.isEmpty() ? nullptr : chosen.front();
}

}  // namespace tav
