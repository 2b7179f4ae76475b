#include "services/ui/tab_keys.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QTabBar>
#include <QWidget>
#include <utility>

namespace tav {

namespace {

void Step(QTabBar* bar, int by) {
  const int count = bar->count();
  for (int i = 1; i < count; ++i) {
    const int tab = ((bar->currentIndex() + by * i) % count + count) % count;
    if (bar->isTabVisible(tab) && bar->isTabEnabled(tab)) {
      bar->setCurrentIndex(tab);
      return;
    }
  }
}

}  // namespace

void SwitchTabsByKeys(QTabBar* bar, QWidget* scope) {
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
  for (const auto& [key, by] : keys) {
    auto* shortcut = new QShortcut(key, scope);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    const int step = by;
    QObject::connect(shortcut, &QShortcut::activated, bar, [bar, scope, step] {
      if (!bar->isVisible() || !bar->isEnabled()) return;
      Step(bar, step);
      // A field of the page gone from view hands the focus on, maybe out of the window's part:
      // it goes to the bar, as a click on the tab gives it, so the next Ctrl+Tab works too.
      QWidget* focus = QApplication::focusWidget();
      if (!focus || !focus->isVisible() || (focus != scope && !scope->isAncestorOf(focus)))
        bar->setFocus(Qt::ShortcutFocusReason);
    });
  }
}

}  // namespace tav
