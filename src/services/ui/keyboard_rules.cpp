#include "services/ui/keyboard_rules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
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

// The row action of one view; a child of the view, gone with it.
class RowAction : public QObject {
 public:
  RowAction(QAbstractItemView* view, std::function<void()> act)
      : QObject(view), view_(view), act_(std::move(act)) {}

  bool acting = false;
  bool touched = false;  // the user's moves since the last press made the list act

  void Run() {
    if (acting || !view_) return;
    acting = true;
    const QPointer<RowAction> alive(this);
    act_();
    if (alive) acting = false;
  }

 private:
  QPointer<QAbstractItemView> view_;
  std::function<void()> act_;
};

// Which view the user's key or mouse event now being handled is for, and what it moved. A view
// says its moves through signals, several for one key (the marks, then the current row, or the
// other way round): the action runs once, when the next event comes (the key's or button's
// release at the latest), so that it sees the list as the whole move left it.
class RowMoves : public QObject {
 public:
  static RowMoves& Get() {
    static QPointer<RowMoves> moves;
    if (!moves) {
      moves = new RowMoves(qApp);
      qApp->installEventFilter(moves);
    }
    return *moves;
  }

  void Watch(QAbstractItemView* view, std::function<void()> act) {
    auto* action = new RowAction(view, std::move(act));
    QPointer<RowAction> guarded(action);
    for (QObject* o : {static_cast<QObject*>(view), static_cast<QObject*>(view->viewport())}) {
      actions_.insert(o, guarded);
      connect(o, &QObject::destroyed, this, [this, o] { actions_.remove(o); });
    }
    QItemSelectionModel* marks = view->selectionModel();
    if (!marks) return;
    connect(marks, &QItemSelectionModel::currentChanged, action,
            [this, action](const QModelIndex& now, const QModelIndex& before) {
              if (now.row() != before.row() || now.isValid() != before.isValid()) Moved(action);
            });
    connect(marks, &QItemSelectionModel::selectionChanged, action, [this, action, view] {
      const auto mode = view->selectionMode();
      if (mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection)
        Moved(action);
    });
    // A click on the row already current acts as it always did; a click that moved the row
    // has acted by then.
    connect(view, &QAbstractItemView::clicked, action, [action](const QModelIndex& at) {
      if (at.isValid() && !action->touched) action->Run();
    });
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        Flush();
        user_ = nullptr;
        RowAction* action = actions_.value(o);
        if (!action || !Moves(e)) break;
        user_ = action;
        if (e->type() == QEvent::MouseButtonPress) action->touched = false;
        break;
      }
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
      case QEvent::Wheel:
      case QEvent::Shortcut:
      case QEvent::Timer:
      case QEvent::MetaCall:
      case QEvent::UpdateRequest:
        user_ = nullptr;
        Flush();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  using QObject::QObject;

  // Keys and mouse events that may move the current row or the marks; Enter, Delete and the
  // function keys act on their own and may move the row as the program does.
  static bool Moves(QEvent* e) {
    if (e->type() == QEvent::MouseMove)
      return static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton;
    if (e->type() != QEvent::KeyPress) return true;
    auto* key = static_cast<QKeyEvent*>(e);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Space:
      case Qt::Key_Select:
        return true;
      default:
        return !key->text().isEmpty() && key->text().at(0).isPrint() &&
               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
  }

  void Moved(RowAction* action) {
    if (action != user_ || action->acting) return;
    action->touched = true;
    pending_ = action;
  }

  void Flush() {
    if (!pending_) return;
    QPointer<RowAction> action = pending_;
    pending_ = nullptr;
    action->Run();
  }

  QHash<const QObject*, QPointer<RowAction>> actions_;  // by view and by its viewport
  QPointer<RowAction> user_;
  QPointer<RowAction> pending_;
};

}  // namespace

void ActOnCurrentRow(QAbstractItemView* view, std::function<void()> act) {
  if (!view || !qApp) return;
  RowMoves::Get().Watch(view, std::move(act));
}

void InstallKeyboardRules() {
  static QPointer<KeyboardRules> rules;
  if (rules || !qApp) return;
  rules = new KeyboardRules(qApp);
  qApp->installEventFilter(rules);
}

}  // namespace tav
