#include "services/ui/keyboard_rules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

namespace tav {

namespace {

bool IsDialog(const QWidget* w) {
  if (!w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

class KeyboardRules : public QObject {
 public:
  explicit KeyboardRules(QObject* parent) : QObject(parent) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    switch (e->type()) {
      case QEvent::Polish:
        TabLeaves(w);
        break;
      case QEvent::Show:
        if (!e->spontaneous() && IsDialog(w)) Opened(w);
        break;
      case QEvent::WindowActivate:
        // A menu or a combo box's list is no window the keyboard comes back to.
        if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
          Activated(w);
        break;
      case QEvent::Hide:
        if (!e->spontaneous() && IsDialog(w)) Closed(w);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Set as the control is first shown, after its window made it: no window keeps Tab.
  static void TabLeaves(QWidget* w) {
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
      view->setTabKeyNavigation(false);
    else if (auto* text = qobject_cast<QTextEdit*>(w))
      text->setTabChangesFocus(true);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
      plain->setTabChangesFocus(true);
  }

  // The opener is known when the dialog first gets the keyboard: the window that had it
  // last. At the show itself the window system may not yet have activated the window that was
  // shown just before (a tip over the window that has just opened).
  void Opened(QWidget* dialog) {
    if (!known_.contains(dialog)) {
      known_.insert(dialog);
      connect(dialog, &QObject::destroyed, this, [this, dialog] {
        known_.remove(dialog);
        openers_.remove(dialog);
        awaiting_.remove(dialog);
      });
    }
    openers_.remove(dialog);
    awaiting_.insert(dialog);
  }

  void Activated(QWidget* window) {
    QWidget* before = lastActive_;
    lastActive_ = window;
    if (awaiting_.remove(window) && before && before != window) openers_.insert(window, before);
  }

  void Closed(QWidget* dialog) {
    awaiting_.remove(dialog);
    // The window system has not yet chosen another window: this one still has the keyboard.
    QWidget* active = QApplication::activeWindow();
    if (active && active != dialog) return;
    // Back along the openers to the first one still shown.
    QWidget* to = openers_.value(dialog);
    for (int guard = 0; to && (!to->isVisible() || to == dialog) && guard < 100; ++guard)
      to = openers_.value(to);
    if (to && to->isVisible()) to->activateWindow();
  }

  QSet<const QWidget*> known_;  // the dialogs whose end is watched
  QHash<const QWidget*, QPointer<QWidget>> openers_;
  QSet<const QWidget*> awaiting_;  // shown, not yet given the keyboard
  QPointer<QWidget> lastActive_;
};

}  // namespace

void InstallKeyboardRules() {
  static QPointer<KeyboardRules> rules;
  if (rules || !qApp) return;
  rules = new KeyboardRules(qApp);
  qApp->installEventFilter(rules);
}

}  // namespace tav
