#pragma once
// Rules every window keeps, checked on whatever window a test has up: the fixed columns of a
// table show the rows they stand beside, however the table is scrolled; Tab and Shift+Tab leave
// every control for another control of the same window.
#include <QAbstractItemModel>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/qt/qt_text.h"

namespace tav::test {

// A table and the view laid over it that shows its first columns from the same model.
struct FixedColumns {
  QTableView* grid;
  QTableView* fixed;
};

inline std::string Describe(const QWidget* w) {
  if (!w) return "nothing";
  return w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                   : w->objectName().toStdString();
}

// The shown tables of `window` with fixed columns.
inline std::vector<FixedColumns> FixedColumnTables(QWidget* window) {
  std::vector<FixedColumns> out;
  for (QTableView* grid : window->findChildren<QTableView*>()) {
    if (grid->window() != window || !grid->isVisible() || !grid->model()) continue;
    for (QTableView* fixed : grid->findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
      if (fixed->model() == grid->model()) out.push_back({grid, fixed});
  }
  return out;
}

// Empty while every row the grid shows has its fixed cells beside it on the screen, and the
// fixed columns stand at the grid's left edge; otherwise the first row that does not.
inline std::string RowsApart(const FixedColumns& t) {
  QTableView* grid = t.grid;
  QTableView* fixed = t.fixed;
  if (!fixed->isVisible()) return {};
  const QAbstractItemModel* m = grid->model();
  const QWidget* top = grid->window();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (fixed->isColumnHidden(c)) continue;
    if (fixed->columnViewportPosition(c) != 0)
      return "the fixed columns are scrolled sideways by " +
             std::to_string(-fixed->columnViewportPosition(c));
    break;
  }
  for (int r = 0; r < m->rowCount(); ++r) {
    if (grid->isRowHidden(r)) continue;
    const int y = grid->rowViewportPosition(r);
    if (y + grid->rowHeight(r) <= 0 || y >= grid->viewport()->height()) continue;
    const int onGrid = grid->viewport()->mapTo(top, QPoint(0, y)).y();
    const int onFixed = fixed->viewport()->mapTo(top, QPoint(0, fixed->rowViewportPosition(r))).y();
    if (fixed->isRowHidden(r) || onGrid != onFixed || fixed->rowHeight(r) != grid->rowHeight(r)) {
      const int beside = fixed->rowAt(
          fixed->viewport()->mapFromGlobal(grid->viewport()->mapToGlobal(QPoint(0, y))).y());
      return "row " + std::to_string(r) + " (" + fromQ(m->index(r, 0).data().toString()) +
             ") stands beside the fixed cells of row " + std::to_string(beside) + " (" +
             fromQ(m->index(beside, 0).data().toString()) + ")";
    }
  }
  return {};
}

// Each shown table with fixed columns of `window` scrolled down to its end, sideways to its
// end, up to its start and sideways back, as the scroll bars take the user; its rows checked at
// every stop. What was found apart, by table and stop.
inline std::vector<std::string> RowsApartWhenScrolled(QWidget* window) {
  std::vector<std::string> faults;
  for (const FixedColumns& t : FixedColumnTables(window)) {
    QScrollBar* down = t.grid->verticalScrollBar();
    QScrollBar* across = t.grid->horizontalScrollBar();
    const int wasDown = down->value(), wasAcross = across->value();
    const auto check = [&](const char* stop) {
      QApplication::processEvents();  // the layouts the scroll asked for
      if (const std::string apart = RowsApart(t); !apart.empty())
        faults.push_back(Describe(t.grid) + " " + stop + ": " + apart);
    };
    check("as shown");
    down->setValue(down->maximum());
    check("scrolled down");
    across->setValue(across->maximum());
    check("scrolled down and sideways");
    down->setValue(down->minimum());
    check("scrolled up");
    across->setValue(across->minimum());
    check("scrolled back");
    down->setValue(wasDown);
    across->setValue(wasAcross);
    QApplication::processEvents();
  }
  return faults;
}

// The controls of `window` that Tab stops at: shown, enabled, taking the focus by Tab (a control
// whose focus goes to another one counts as that one).
inline std::vector<QWidget*> TabStops(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->window() == window && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
        (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
      out.push_back(w);
  return out;
}

// Tab (or Shift+Tab) pressed in `control` once it has the keyboard: empty when the keyboard went
// on to another control of the window, else what happened. A control that takes no keyboard
// gives empty as well.
inline std::string TabStays(QWidget* control, bool back) {
  control->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  QApplication::processEvents();
  // The widget that took the keyboard: the control, or a part of it (an editable combo box's
  // line).
  QWidget* in = QApplication::focusWidget();
  if (!in || (in != control && !control->isAncestorOf(in))) return {};
  QTest::keyClick(in, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
  QApplication::processEvents();
  QWidget* now = QApplication::focusWidget();
  const std::string key = back ? "Shift+Tab" : "Tab";
  // Still in the control; a control inside it that Tab stops at (a field in a scroll area's
  // page, the arrow of a tab bar) is another one.
  const bool stays =
      now == in || now == control ||
      (now && control->isAncestorOf(now) && (now->focusPolicy() & Qt::TabFocus) != Qt::TabFocus);
  if (stays) return key + " stays in " + Describe(control);
  if (!now) return key + " in " + Describe(control) + " left the keyboard nowhere";
  if (now->window() != control->window())
    return key + " in " + Describe(control) + " went to the window " + Describe(now->window());
  return {};
}

}  // namespace tav::test
