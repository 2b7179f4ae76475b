// Every window of the program, reached as a user reaches it: the main menu's items and the tool
// bar's buttons clicked, then the buttons of each window that came up, modal windows caught
// while they are up. In each window every control a user can trigger must be wired to
// something (or be named below as inert, with its reason); no push button is a default button
// the user cannot see as one; Enter in a field ends the edit without opening or closing a
// window; a table's fixed columns stand beside their rows however it scrolls; Tab and
// Shift+Tab leave every control; each Alt letter of what the window shows at once (a pane with
// the main window's menu bar) leads to one control; and when the windows a command opened close,
// the keyboard is back where it was. A control or window added later is walked without a test of
// its own.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidgetAction>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/tips_dialog.h"
#include "diary/diary_module.h"
#include "kitchen/ui/menu_course_dialog.h"
#include "kitchen/ui/menu_planner_window.h"
#include "kitchen/ui/week_plan_window.h"
#include "recipes/ui/recipe_list_box.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/ui/named_controls.h"
#include "services/ui/selected_row.h"
#include "windows/alt_letters.h"
#include "windows/kitchen_program.h"
#include "windows/user_actions.h"
#include "windows/user_gestures.h"
#include "windows/user_input.h"
#include "windows/window_rules.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;

// Controls of a window, named with the reason they are what they are.
struct Named {
  const char* window;
  std::vector<const char*> controls;
  const char* reason;
};

// Controls a user can reach that are wired to nothing on purpose.
const std::vector<Named> kInert = {
    // Read when the window's OK, start or close button acts, not when they change.
    {"ParaDlg",
     {"ExpUmlIntChk", "DOSUmlChk", "NoExpInfoChk", "PicExportChk", "CMLLeadBytesChk"},
     "export flags, stored with the other options on OK"},
    {"ExportDlg", {"TileChk"}, "read when the export starts"},
    {"ImportDlg", {"ImportLiBo"}, "the target book, read when the import starts"},
    {"BackupDlg",
     {"BKBookChk", "BCRecPicsChk", "BCZutPicsChk", "BCDBsChk", "BCKontenChk", "BCLexikonChk",
      "BCHTMLChk"},
     "what to back up, read when the backup starts"},
    {"PSearchDlg",
     {"RezPicChk", "MarkChk", "CaseSensChk", "WWCompareCoBo"},
     "criteria read when the search starts"},
    {"DupesDlg",
     {"SameZutatAnzChk", "SameTextChk", "SameAutorChk", "SameQuelleChk", "SameGattChk",
      "SameStichChk"},
     "criteria read when the search starts"},
    {"MultiChangeDlg",
     {"StichwortChk", "GattungChk", "QuelleChk", "AutorChk", "EMailChk", "DatumChk"},
     "which fields change, read when the change runs (typing into a field ticks its box)"},
    {"AssistDlg",
     {"NextTipChk", "StartTipChk"},
     "stored when the tip closes or the next one comes"},
    {"ZutatenDlg", {"KListChk", "HaendlerCoBo"}, "stored with the ingredient on OK"},
    {"LexInpDlg", {"KapitelCoBo"}, "the entry's chapter, stored on OK"},
    {"InpEinheitDlg",
     {"MMChk", "FluessigChk", "MasseChk", "ZaehlChk", "LaengeChk", "KleinChk"},
     "stored with the unit on OK"},
    {"NEditDlg",
     {"GattLiBo", "PortArtCoBo"},
     "categories and serving type, read when the recipe is saved"},
    {"ZEditDlg", {"StoffCoBo"}, "a list to look through: the recipe's stored nutrient amounts"},
    {"AutoImpDlg", {"ImpListGrd"}, "its selected row is what the window's buttons act on"},
    {"UmfrageDlg",
     {"t1", "t2", "t3", "t4", "t5", "t6", "t7"},
     "answers, read when the survey is sent"},
    // Grids whose cells are typed into and read when the window confirms or computes.
    {"PortionsDlg", {"PortionsGrd"}, "the portion names, read on OK"},
    {"ZEditDlg", {"ErfasserGrd"}, "author and dates, read when the recipe is saved"},
    {"BLSZutatDlg", {"StoffGrd"}, "amounts and codes, read when the values are computed"},
    // Lists that only show: a log, figures, values.
    {"ImportDlg", {"LogLiBo"}, "the import's log"},
    {"ExportDlg", {"LogLiBo"}, "the export's log"},
    {"BackupDlg", {"BLogLiBo"}, "the backup's log"},
    {"DupesDlg", {"LogLiBo"}, "the search's log"},
    {"ReorgDlg", {"LogLiBo"}, "the compression's log"},
    {"StatistikDlg", {"GattGrd", "SonstGrd"}, "counts"},
    {"InfoRezDlg", {"InfoGrd"}, "the recipe's key figures"},
    {"BLSMainDlg", {"InhaltGrd"}, "the chosen food's values"},
    {"BLSCompareDlg", {"CompareGrd"}, "the compared foods' values"},
    {"ENViewDayDlg", {"VerlaufGrd"}, "the period's values"},
};

// Fields whose Enter presses a default button that is not the window's OK or close button
// (an OK or close button that is the shown default confirms the window, as Enter does in any
// dialog).
const std::vector<Named> kEnterActs = {
    {"EinkaufDlg", {"MengeEdt"}, "\"Einkaufszettel drucken\" is the window's default button"},
    {"ExportDlg", {"TileAnzEdt"}, "\"OK\" starts the export and is the window's default button"},
    // Whether a line is changed and which group shows depends on what the walk did before in
    // the window: the walk passed or failed by that.
    {"ChooseZutatDlg",
     {"QLineEdit"},
     "\"OK\", the default button, stores the line; a heading without text is said (57)"},
};

// Windows that show a tip of their own when they open, and its number.
const std::map<std::string, int> kTipOf = {
    {"EinkaufDlg", 5}, {"ThekeDlg", 25}, {"LexShowDlg", 10}, {"DupesDlg", 22}};

// Buttons whose work depends on no row of the window's lists: with none selected they may
// change the rows or a file.
const std::vector<Named> kActsOnNoRow = {
    {"EinkaufDlg", {"editList"}, "writes the whole buying list and opens it"},
    {"BLSZutatDlg", {"OutputResultBtn"}, "writes the values page of the whole calculation"},
    {"DateInpDlg",
     {"LastYearBtn", "LastMonthBtn", "NextMonthBtn", "NextYearBtn"},
     "turn the calendar to another month"},
    {"ENViewDayDlg", {"NewGewichtBtn"}, "a new weight for the calendar's day"},
    // A second click in the same second is refused (1058), one a second later makes a new
    // backup: the walk would pass or fail by the clock.
    {"BackupDlg", {"BStartBtn"}, "backs up the ticked books and sets, whatever row is selected"},
};

// Buttons the walk never clicks, by window: they compress the books.
const std::vector<Named> kNotClicked = {
    {"ReorgDlg", {"OKBtn"}, "compresses the books"},
};

// Pages the recipe views write to show a recipe: written whenever another recipe is shown.
bool ViewPage(const std::string& file) {
  return file == "$$$.html" || file == "$$$.txt" || file == "Rezept.html";
}

// Buttons the walk does not click, by object name: they end the program, delete, print or wait
// for the printer, or compress books.
bool NotToClick(const QString& name) {
  static const char* const parts[] = {"Exit",  "Del",   "Loesch", "L\xC3\xB6sch", "Remove",
                                      "Print", "Druck", "Clear",  "Kill",         "reorg"};
  for (const char* p : parts)
    if (name.contains(QString::fromUtf8(p), Qt::CaseInsensitive)) return true;
  return false;
}

// Items of the main menu and tool bar the walk does not click: they end the program, delete
// recipes or plan entries, print at once or rebuild the book's index. Book items move and copy
// recipes and open nothing.
const std::set<std::string> kItemsNotToClick = {"FileExitItem", "Rezeptloeschen", "TBDel",
                                                "MnDelMarked",  "WPSelDel",       "WPGestDel",
                                                "WPAllDel",     "WPPrint",        "DoNewIniz"};

// Buttons that close their window (not clicked; the window is closed by the walk): marked so
// where they are made, or given a closing role in a button box.
bool Closes(const QAbstractButton* b) {
  if (!b) return false;
  if (b->property(kClosesWindow).toBool()) return true;
  auto* box = qobject_cast<const QDialogButtonBox*>(b->parentWidget());
  if (!box) return false;
  switch (box->buttonRole(const_cast<QAbstractButton*>(b))) {
    case QDialogButtonBox::AcceptRole:
    case QDialogButtonBox::RejectRole:
    case QDialogButtonBox::DestructiveRole:
    case QDialogButtonBox::YesRole:
    case QDialogButtonBox::NoRole:
      return true;
    default:
      return false;
  }
}

std::string NameOf(const QObject* o) {
  return o->objectName().isEmpty() ? std::string(o->metaObject()->className())
                                   : o->objectName().toStdString();
}

// --- who listens -------------------------------------------------------------------------------

// QObject::receivers is protected; a pointer to it taken through a class of our own reads it
// for any object.
struct SignalPeek : QObject {
  static int Count(const QObject* o, const QMetaMethod& signal) {
    const QByteArray sig = "2" + signal.methodSignature();
    return (o->*(&SignalPeek::receivers))(sig.constData());
  }
};

// Signals that say nothing about a user's action.
bool Bookkeeping(const QMetaMethod& m) {
  static const std::set<QByteArray> names = {"destroyed",
                                             "objectNameChanged",
                                             "windowTitleChanged",
                                             "windowIconChanged",
                                             "windowIconTextChanged",
                                             "iconSizeChanged",
                                             "viewportEntered",
                                             "entered",
                                             "hovered"};
  return names.count(m.name()) > 0;
}

// The connections a control's own signals carry beyond those Qt itself makes for a fresh control
// of the same Qt class (`fresh`).
int OwnConnections(const QObject* o, const QObject* fresh) {
  int own = 0;
  const QMetaObject* mo = o->metaObject();
  for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
    const QMetaMethod m = mo->method(i);
    if (m.methodType() != QMetaMethod::Signal || (m.attributes() & QMetaMethod::Cloned) ||
        Bookkeeping(m))
      continue;
    int base = 0;
    if (fresh) {
      const int j = fresh->metaObject()->indexOfSignal(m.methodSignature().constData());
      if (j >= 0) base = SignalPeek::Count(fresh, fresh->metaObject()->method(j));
    }
    own += std::max(0, SignalPeek::Count(o, m) - base);
  }
  return own;
}

// Fresh Qt controls, one per Qt class and set-up, to tell Qt's own connections from the program's.
class FreshControls {
 public:
  // The fresh twin of `o`: the nearest Qt class it derives from, set up as `o` is (in a button
  // box, with a model).
  const QObject* TwinOf(const QObject* o) {
    const QMetaObject* mo = o->metaObject();
    while (mo && !Makers().count(mo->className())) mo = mo->superClass();
    if (!mo) return nullptr;
    std::string key = mo->className();
    const bool inBox = qobject_cast<const QDialogButtonBox*>(o->parent()) != nullptr;
    if (inBox) key += "@box";
    QObject*& twin = made_[key];
    if (!twin) {
      twin = Makers().at(mo->className())();
      if (inBox) {
        auto* box = new QDialogButtonBox;
        box->addButton(static_cast<QAbstractButton*>(twin), QDialogButtonBox::AcceptRole);
        roots_.emplace_back(box);
      } else {
        roots_.emplace_back(twin);
      }
    }
    return twin;
  }
  // Qt's own connections to an action's `triggered` and `toggled` for each menu, tool bar and
  // tool button that shows it.
  int ActionBase(const QAction* a) {
    if (perMenu_ < 0) Measure();
    int base = 0;
    for (QObject* o : a->associatedObjects()) {
      if (qobject_cast<QMenu*>(o))
        base += perMenu_;
      else if (qobject_cast<QToolBar*>(o))
        base += perToolBar_;
      else if (qobject_cast<QToolButton*>(o) && !qobject_cast<QToolBar*>(o->parent()))
        base += perToolButton_;
    }
    if (a->actionGroup()) base += perGroup_;
    return base;
  }
  // Whether a menu, menu bar, tool bar or action group passes an action's trigger on to the
  // program: its own `triggered` (`actionTriggered`) has more listeners than Qt gives it.
  bool PassesOn(const QObject* o) {
    if (perMenu_ < 0) Measure();
    for (const char* signal : {"triggered(QAction*)", "actionTriggered(QAction*)"}) {
      if (o->metaObject()->indexOfSignal(signal) < 0) continue;
      int base = 0;
      for (const QObject* twin : passers_)
        if (o->inherits(twin->metaObject()->className()))
          base = std::max(base, Listeners(twin, signal));
      return Listeners(o, signal) > base;
    }
    return false;
  }
  static int Listeners(const QObject* o, const char* signal) {
    const int i = o->metaObject()->indexOfSignal(signal);
    return i < 0 ? 0 : SignalPeek::Count(o, o->metaObject()->method(i));
  }

 private:
  using Maker = std::function<QObject*()>;
  static const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> makers = {
        {"QPushButton", [] { return new QPushButton; }},
        {"QToolButton", [] { return new QToolButton; }},
        {"QCheckBox", [] { return new QCheckBox; }},
        {"QComboBox", [] { return new QComboBox; }},
        {"QTabBar", [] { return new QTabBar; }},
        {"QListWidget", [] { return new QListWidget; }},
        {"QTableWidget", [] { return new QTableWidget; }},
        {"QTreeWidget", [] { return new QTreeWidget; }},
        {"QListView", [] { return WithModel(new QListView); }},
        {"QTableView", [] { return WithModel(new QTableView); }},
        {"QTreeView", [] { return WithModel(new QTreeView); }},
        {"QButtonGroup", [] { return new QButtonGroup; }},
    };
    return makers;
  }
  static QAbstractItemView* WithModel(QAbstractItemView* v) {
    v->setModel(new QStandardItemModel(2, 2, v));
    return v;
  }
  static int Signals(const QAction& a) {
    return Listeners(&a, "triggered(bool)") + Listeners(&a, "toggled(bool)");
  }
  void Measure() {
    {
      QMenu menu;
      QAction a;
      menu.addAction(&a);
      perMenu_ = Signals(a);
    }
    {
      QToolBar bar;
      QAction a;
      bar.addAction(&a);
      perToolBar_ = Signals(a);
    }
    {
      QToolButton button;
      QAction a;
      button.setDefaultAction(&a);
      perToolButton_ = Signals(a);
    }
    {
      QActionGroup group(nullptr);
      QAction a;
      group.addAction(&a);
      perGroup_ = Signals(a);
    }
    // Menus in a menu bar, a sub-menu, a pop-up menu, a tool bar, a group: the listeners Qt
    // gives their `triggered` itself.
    auto* bar = new QMenuBar;
    QMenu* top = bar->addMenu(QStringLiteral("a"));
    QMenu* sub = top->addMenu(QStringLiteral("b"));
    sub->addAction(QStringLiteral("c"));
    top->addAction(QStringLiteral("d"));
    auto* popup = new QMenu;
    popup->addAction(QStringLiteral("e"));
    auto* toolBar = new QToolBar;
    toolBar->addAction(QStringLiteral("f"));
    auto* group = new QActionGroup(nullptr);
    group->addAction(QStringLiteral("g"));
    passers_ = {bar, top, sub, popup, toolBar, group};
    for (QObject* o : {static_cast<QObject*>(bar), static_cast<QObject*>(popup),
                       static_cast<QObject*>(toolBar), static_cast<QObject*>(group)})
      roots_.emplace_back(o);
  }
  std::map<std::string, QObject*> made_;
  std::vector<std::unique_ptr<QObject>> roots_;
  std::vector<const QObject*> passers_;
  int perMenu_ = -1, perToolBar_ = 0, perToolButton_ = 0, perGroup_ = 0;
};

// Whether a control is wired to something of the program: connections beyond those Qt makes
// for a fresh control of its kind, or a menu, a default action, a button box or a group that
// passes its signal on.
class Wiring {
 public:
  bool ActionWired(const QAction* a) {
    const int own = FreshControls::Listeners(a, "triggered(bool)") +
                    FreshControls::Listeners(a, "toggled(bool)");
    if (own > fresh.ActionBase(a)) return true;
    // The menus that show it pass its trigger on to their own `triggered`, up to the menu bar;
    // a group and a tool bar pass it on too.
    for (QObject* o : a->associatedObjects())
      for (QObject* m = o; m && (qobject_cast<QMenu*>(m) || qobject_cast<QMenuBar*>(m) ||
                                 qobject_cast<QToolBar*>(m));
           m = m->parent())
        if (fresh.PassesOn(m)) return true;
    return a->actionGroup() && fresh.PassesOn(a->actionGroup());
  }

  bool ButtonWired(const QAbstractButton* b) {
    if (auto* tool = qobject_cast<const QToolButton*>(b); tool && tool->defaultAction())
      return ActionWired(tool->defaultAction());
    if (auto* push = qobject_cast<const QPushButton*>(b); push && push->menu()) return true;
    if (auto* tool = qobject_cast<const QToolButton*>(b); tool && tool->menu()) return true;
    if (OwnConnections(b, fresh.TwinOf(b)) > 0) return true;
    if (auto* box = qobject_cast<const QDialogButtonBox*>(b->parent()))
      if (OwnConnections(box, nullptr) > 0) return true;
    return b->group() && OwnConnections(b->group(), fresh.TwinOf(b->group())) > 0;
  }

  bool ViewWired(const QAbstractItemView* v) {
    if (OwnConnections(v, fresh.TwinOf(v)) > 0) return true;
    // The selection model's signals: Qt's own view connects two of them (and its headers more);
    // the twin's count says how many.
    const auto* twin = qobject_cast<const QAbstractItemView*>(fresh.TwinOf(v));
    if (v->selectionModel() &&
        OwnConnections(v->selectionModel(), twin ? twin->selectionModel() : nullptr) > 0)
      return true;
    return false;
  }

  // A combo box or a tab bar.
  bool ControlWired(const QWidget* w) { return OwnConnections(w, fresh.TwinOf(w)) > 0; }

 private:
  FreshControls fresh;
};

// --- the walk ----------------------------------------------------------------------------------

class WindowWalker : public test::KitchenProgram {
 protected:
  Wiring wiring;
  std::vector<std::string> faults;
  std::set<std::string> faultSeen;
  std::set<std::string> walked;
  std::set<const QObject*> checked;       // controls already judged
  std::set<const QWidget*> enterPressed;  // fields already given Enter
  std::set<const QObject*> clicked;       // buttons already clicked
  const char* language = "DE";
  static constexpr int kDepth = 3;

  void Fault(const std::string& text) {
    if (faultSeen.insert(text).second) faults.push_back(text);
  }
  // A control by the window or pane that holds it: "GattDlg.OKBtn", "InfoRezDlg.InfoGrd".
  static std::string Key(const QWidget* window, const QObject* control) {
    return test::ControlKey(window, control);
  }
  static bool Listed(const std::vector<Named>& list, const std::string& key) {
    const size_t dot = key.find('.');
    for (const Named& n : list)
      if (key.compare(0, dot, n.window) == 0 && dot == std::string(n.window).size())
        for (const char* c : n.controls)
          if (key.compare(dot + 1, std::string::npos, c) == 0) return true;
    return false;
  }

  // Whether `o` is part of a Qt control rather than one the program placed (the buttons of a
  // spin box, a combo's list, the header of a grid, a calendar's day grid).
  static bool PartOfQtControl(const QObject* o) {
    for (const QObject* p = o->parent(); p; p = p->parent()) {
      const QString cls = QString::fromLatin1(p->metaObject()->className());
      if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
          qobject_cast<const QTabBar*>(p) || cls == QLatin1String("QCalendarWidget") ||
          qobject_cast<const QHeaderView*>(p))
        return true;
      if (qobject_cast<const QTabWidget*>(p) && qobject_cast<const QTabBar*>(o)) return true;
      if (p->isWidgetType() && static_cast<const QWidget*>(p)->isWindow()) break;
    }
    return qobject_cast<const QHeaderView*>(o) != nullptr;
  }

  // Each Alt letter of what the user sees at once in `window` (a pane with the main window's
  // menu bar) leads to one control.
  void CheckAltLetters(QWidget* window) {
    for (const std::string& clash : test::AltLetterClashes(window))
      Fault(std::string(language) + ": " + NameOf(window) + " " + clash);
  }

  // The wiring and the default buttons of the controls of `window` shown now.
  void CheckControls(QWidget* window) {
    CheckAltLetters(window);
    auto judge = [&](const QObject* control, bool wired, const char* kind) {
      if (!checked.insert(control).second) return;
      const std::string key = Key(window, control);
      if (wired) return;
      if (Listed(kInert, key)) return;
      Fault(std::string(language) + ": " + kind + " " + key + " is wired to nothing");
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
      if (b->window() != window || !b->isVisible() || !b->isEnabled() || PartOfQtControl(b))
        continue;
      if (qobject_cast<QRadioButton*>(b)) continue;
      if (qobject_cast<QToolButton*>(b) && qobject_cast<QToolBar*>(b->parent()) &&
          static_cast<QToolButton*>(b)->defaultAction())
        continue;  // a tool bar's button: its action is judged with the tool bar
      judge(b, wiring.ButtonWired(b), qobject_cast<QCheckBox*>(b) ? "check box" : "button");
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
      const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
      if (!combo && !qobject_cast<QTabBar*>(w)) continue;
      if (w->window() != window || !w->isVisible() || !w->isEnabled() || PartOfQtControl(w))
        continue;
      judge(w, wiring.ControlWired(w), combo ? "combo box" : "tab bar");
    }
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
      if (v->window() != window || !v->isVisible() || !v->isEnabled() || PartOfQtControl(v))
        continue;
      judge(v, wiring.ViewWired(v), "list");
    }
    std::vector<QAction*> actions;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
      for (QAction* top : main->menuBar()->actions())
        if (top->menu()) CollectMenu(top->menu(), actions);
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
      for (QAction* top : bar->actions())
        if (top->menu()) CollectMenu(top->menu(), actions);
    for (QToolBar* bar : window->findChildren<QToolBar*>())
      if (bar->isVisible())
        for (QAction* a : bar->actions())
          if (!a->isSeparator() && !a->menu() && !qobject_cast<QWidgetAction*>(a) &&
              a->isVisible() && a->isEnabled())
            actions.push_back(a);
    for (QAction* a : actions) judge(a, wiring.ActionWired(a), "menu item");

    // Enter presses the dialog's default button when it is shown (Qt passes a hidden one by),
    // and a push button becomes the default as it takes the focus or as the first in the
    // dialog's focus chain: each one that may be pressed so must look like a default button.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
      if (b->window() != window || PartOfQtControl(b)) continue;
      if (!b->isDefault() && !b->autoDefault()) continue;
      const bool onToolBar = b->parentWidget() && qobject_cast<QToolBar*>(b->parentWidget());
      const bool offView =
          b->isVisible() &&
          (b->width() < 4 || b->height() < 4 ||
           !window->rect().intersects(QRect(b->mapTo(window, QPoint(0, 0)), b->size())));
      const char* why = b->isFlat() ? "flat"
                        : onToolBar ? "on a tool bar"
                        : offView   ? "out of sight"
                                    : nullptr;
      if (why)
        Fault(std::string(language) + ": " + Key(window, b) + " is " +
              (b->isDefault() ? "the default" : "an auto-default") + " button but " + why);
    }
  }

  static void CollectMenu(QMenu* menu, std::vector<QAction*>& out) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      if (a->menu()) {
        if (a->isEnabled()) CollectMenu(a->menu(), out);
        continue;
      }
      if (a->isEnabled() && !qobject_cast<QWidgetAction*>(a)) out.push_back(a);
    }
  }

  static std::set<QWidget*> ShownWindows() {
    std::set<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !qobject_cast<QMenu*>(w) && !w->inherits("QTipLabel") &&
          w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
        out.insert(w);
    return out;
  }

  // Runs `act`; every window that comes up meanwhile or stays up after it is handed to `met`
  // (modal ones while they are up) and then closed. `met` gets whether the window is modal.
  void Opening(const std::function<void()>& act, const std::function<void(QWidget*, bool)>& met) {
    const std::set<QWidget*> before = ShownWindows();
    QWidget* modalBefore = QApplication::activeModalWidget();
    const QPointer<QWidget> hadKeyboard = QApplication::activeWindow();
    std::vector<std::string> closed;  // the windows the command opened, as the walk closed them
    std::set<QWidget*> handled;
    bool busy = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (busy) return;
      QPointer<QWidget> modal = QApplication::activeModalWidget();
      // The windows that were up before (a modal window under the one `act` closes) are not
      // the command's.
      if (!modal || modal == modalBefore || before.count(modal) || !modal->isVisible()) return;
      // A window may come up twice in one command (shown while it works, then run modally).
      if (handled.insert(modal).second) {
        busy = true;
        met(modal, true);
        busy = false;
        if (modal) closed.push_back(NameOf(modal));
      }
      // Closed as the user closes it: from inside, where the keyboard is.
      if (modal && modal->isVisible()) test::ActivateForClick(modal);
      if (modal && modal->isVisible()) {
        if (auto* d = qobject_cast<QDialog*>(modal.data()))
          d->reject();
        else
          modal->close();
      }
      if (modal && modal->isVisible()) modal->hide();
    });
    watch.start();
    act();
    // The info button waits for a second click before its window comes (a button of the tool
    // bar, or of the main window's): caught by this step, not by whatever runs the event loop
    // next, where nothing would close it.
    if (QTimer* info =
            MainFrm ? MainFrm->findChild<QTimer*>(QStringLiteral("InfoClickTimer")) : nullptr)
      (void)QTest::qWaitFor([info] { return !info->isActive(); }, 5000);
    QApplication::processEvents();
    watch.stop();
    // The tip last: it may belong to a window that came up with it.
    const std::set<QWidget*> shown = ShownWindows();
    std::vector<QWidget*> after(shown.begin(), shown.end());
    std::stable_partition(after.begin(), after.end(),
                          [](const QWidget* w) { return w != AssistDlg; });
    for (QWidget* w : after) {
      if (before.count(w) || handled.count(w)) continue;
      met(w, false);
      closed.push_back(NameOf(w));
      if (w->isVisible()) test::ActivateForClick(w);
      if (w->isVisible()) w->close();
      if (w->isVisible()) w->hide();
    }
    CheckKeyboardCameBack(hadKeyboard, closed);
  }

  // The windows a command opened have closed: the keyboard is back in the window that had it.
  void CheckKeyboardCameBack(const QPointer<QWidget>& hadKeyboard,
                             const std::vector<std::string>& closed) {
    if (closed.empty() || !hadKeyboard || !hadKeyboard->isVisible()) return;
    if (QTest::qWaitFor([&] { return QApplication::activeWindow() == hadKeyboard; }, 500)) return;
    std::string names;
    for (const std::string& n : closed) names += (names.empty() ? "" : ", ") + n;
    Fault(std::string(language) + ": after " + names + " closed, the keyboard is in " +
          test::Describe(QApplication::activeWindow()) + ", not in " + NameOf(hadKeyboard) +
          " that had it");
  }

  // Every table with fixed columns of the window, scrolled both ways, keeps its rows together.
  void CheckFixedColumns(QWidget* window) {
    for (const std::string& apart : test::RowsApartWhenScrolled(window))
      Fault(std::string(language) + ": " + NameOf(window) + "." + apart);
  }

  // Tab and Shift+Tab leave every control of the window for another one of it.
  void CheckTabLeaves(QWidget* window) {
    test::ActivateForClick(window);
    const std::vector<QPointer<QWidget>> stops = TabStopsOf(window);
    if (stops.size() < 2) return;  // Tab comes back to a window's only control
    for (const QPointer<QWidget>& control : stops)
      for (const bool back : {false, true}) {
        if (!window->isVisible()) return;
        if (!control || !control->isVisible() || !control->isEnabled()) break;
        std::string stays;
        std::vector<std::string> opened;
        Opening([&] { stays = test::TabStays(control, back); },
                [&](QWidget* w, bool) { opened.push_back(NameOf(w)); });
        if (!stays.empty())
          Fault(std::string(language) + ": " + Key(window, control) + ": " + stays);
        for (const std::string& w : opened)
          Fault(std::string(language) + ": " + (back ? "Shift+Tab" : "Tab") + " in " +
                Key(window, control) + " opened " + w);
        if (!window->isVisible())
          Fault(std::string(language) + ": " + (back ? "Shift+Tab" : "Tab") + " in " +
                Key(window, control) + " closed its window");
      }
  }
  static std::vector<QPointer<QWidget>> TabStopsOf(QWidget* window) {
    std::vector<QPointer<QWidget>> out;
    for (QWidget* w : test::TabStops(window))
      if (!PartOfQtControl(w) || qobject_cast<QLineEdit*>(w)) out.emplace_back(w);
    return out;
  }

  // A window reached: its controls judged, its fields given Enter, the windows its buttons open
  // walked in turn.
  void Visit(QWidget* window, int depth) {
    const std::string name = NameOf(window);
    // Qt's own windows (file, page set-up, colour dialogs) are Qt's to test.
    if (window->metaObject()->className()[0] == 'Q') return;
    if (!walked.insert(name).second) return;
    test::ActivateForClick(window);  // the user is in the window that has just come up
    if (auto tip = kTipOf.find(name); tip != kTipOf.end()) CheckTip(window, tip->second);
    CheckControls(window);
    CheckFixedColumns(window);
    if (window->isVisible()) CheckTabLeaves(window);
    if (depth < kDepth) OpenFromButtons(window, depth);
    if (window->isVisible()) PressEnterInFields(window);
    if (window->isVisible()) CheckUnselectedRows(window);
    if (window->isVisible()) CheckKeyMovesAct(window);
  }

  // The tip of a window comes when the window has opened, and stands over it.
  void CheckTip(QWidget* window, int tip) {
    const std::string where =
        std::string(language) + ": the tip " + std::to_string(tip) + " of " + NameOf(window);
    bool up = false;
    Opening(
        [&] {
          up = QTest::qWaitFor(
              [tip] {
                return AssistDlg && AssistDlg->isVisible() && AssistDlg->CurrentTip() == tip;
              },
              1000);
        },
        [](QWidget*, bool) {});
    if (!up) {
      Fault(where + " did not come when the window opened (" +
            (AssistDlg && AssistDlg->isVisible()
                 ? "the tip " + std::to_string(AssistDlg->CurrentTip()) + " is up"
                 : std::string("no tip is up")) +
            ")");
      return;
    }
    if (!AssistDlg->windowHandle() ||
        AssistDlg->windowHandle()->transientParent() != window->windowHandle())
      Fault(where + " does not stand over its window");
    if (AssistDlg->NextTipChk->isChecked()) Fault(where + " came with its box ticked");
    AssistDlg->close();
  }

  // What a list shows, row by row (a tree's rows with their children after them).
  static void AddRows(const QAbstractItemModel* m, const QModelIndex& parent,
                      std::vector<std::string>& out) {
    for (int r = 0; r < m->rowCount(parent); ++r) {
      std::string row;
      for (int c = 0; c < m->columnCount(parent); ++c)
        row += m->index(r, c, parent).data().toString().toStdString() + "|";
      out.push_back(row);
      if (m->hasChildren(m->index(r, 0, parent))) AddRows(m, m->index(r, 0, parent), out);
    }
  }
  static std::vector<std::string> Rows(const QAbstractItemView* v) {
    std::vector<std::string> out;
    if (v && v->model()) AddRows(v->model(), v->rootIndex(), out);
    return out;
  }
  // Whether every row of `before` is still there, in its order, unchanged (rows may come in).
  static bool Kept(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    size_t i = 0;
    for (const std::string& row : after)
      if (i < before.size() && row == before[i]) ++i;
    return i == before.size();
  }
  // The files of the data root with their size and time.
  std::map<std::string, std::pair<uintmax_t, int64_t>> Disk() const {
    std::map<std::string, std::pair<uintmax_t, int64_t>> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(env.Root(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file(ec) && !ViewPage(it->path().filename().string()))
        out[it->path().string()] = {it->file_size(ec),
                                    it->last_write_time(ec).time_since_epoch().count()};
    return out;
  }
  static std::string Changed(const std::map<std::string, std::pair<uintmax_t, int64_t>>& before,
                             const std::map<std::string, std::pair<uintmax_t, int64_t>>& after) {
    for (const auto& [path, state] : before) {
      auto it = after.find(path);
      if (it == after.end() || it->second != state)
        return std::filesystem::path(path).filename().string();
    }
    for (const auto& [path, state] : after)
      if (!before.count(path)) return std::filesystem::path(path).filename().string();
    return {};
  }

  // With no row of a list selected (the selection cleared and the focus moved into the list, as
  // a click on another page does: Qt then makes the first row current without selecting it),
  // every button of the window changes neither the list's rows nor a file, or says a message.
  // What the user sees of `window` beside the list `moved`: the texts, ticks and enabled
  // states of its controls, the rows other lists show current and selected, and the messages
  // said. Two ways to the same row must leave the same.
  std::vector<std::string> Looks(QWidget* window, const QAbstractItemView* moved) const {
    std::vector<std::string> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->window() != window || !w->isVisible() || w == moved || moved->isAncestorOf(w) ||
          PartOfQtControl(w))
        continue;
      std::string look;
      if (auto* line = qobject_cast<QLineEdit*>(w))
        look = line->text().toStdString();
      else if (auto* b = qobject_cast<QAbstractButton*>(w))
        look = b->text().toStdString() + (b->isChecked() ? " ticked" : "") +
               (b->isEnabled() ? "" : " disabled");
      else if (auto* combo = qobject_cast<QComboBox*>(w))
        look = combo->currentText().toStdString();
      else if (auto* label = qobject_cast<QLabel*>(w))
        look = label->text().toStdString();
      else if (auto* text = qobject_cast<QTextEdit*>(w))
        look = text->toPlainText().toStdString();
      else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        look = plain->toPlainText().toStdString();
      else if (auto* box = qobject_cast<QGroupBox*>(w))
        look = box->title().toStdString();
      else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->selectionModel())
        look = "current " + std::to_string(v->currentIndex().row()) + ", " +
               std::to_string(v->selectionModel()->selectedIndexes().size()) + " selected";
      else
        continue;
      out.push_back(NameOf(w) + ": " + look);
    }
    return out;
  }

  // The rows of a list a user goes to first: the first two shown.
  static std::vector<int> FirstRows(const QAbstractItemView* v) {
    std::vector<int> rows;
    const auto* list = qobject_cast<const QListView*>(v);
    const auto* table = qobject_cast<const QTableView*>(v);
    for (int r = 0; r < v->model()->rowCount(v->rootIndex()) && rows.size() < 2; ++r)
      if (!(list && list->isRowHidden(r)) && !(table && table->isRowHidden(r)) &&
          (v->model()->flags(v->model()->index(r, 0, v->rootIndex())) & Qt::ItemIsSelectable))
        rows.push_back(r);
    return rows;
  }

  // Each list and grid of the window acts on a row the keys move to as on a row clicked: from
  // its first row (put there by the program, which acts on nothing), Down (and Space where the
  // list marks several rows) must leave the window as a click on the second row leaves it from
  // the same start. A list wired to its clicks alone has not acted after Down.
  void CheckKeyMovesAct(QWidget* window) {
    std::vector<QPointer<QAbstractItemView>> views;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
      if (v->window() == window && v->isVisible() && v->isEnabled() && !PartOfQtControl(v) &&
          !v->focusProxy() && v->model() && v->selectionModel() &&
          (qobject_cast<QListView*>(v) || qobject_cast<QTableView*>(v)) &&
          v->selectionMode() != QAbstractItemView::NoSelection && v->focusPolicy() != Qt::NoFocus &&
          FirstRows(v).size() == 2 && wiring.ViewWired(v) && !Listed(kInert, Key(window, v)))
        views.push_back(v);
    for (const QPointer<QAbstractItemView>& v : views) {
      if (!window->isVisible()) return;
      if (!v || !v->isVisible()) continue;
      const std::vector<int> rows = FirstRows(v);
      if (rows.size() != 2) continue;
      const bool marks = v->selectionMode() == QAbstractItemView::MultiSelection;
      const auto act = [&](const std::function<void()>& gesture) {
        std::vector<std::string> opened;
        const size_t said = env.messages.shown.size();
        Opening(
            [&] {
              if (!v) return;
              test::ActivateForClick(v);
              gesture();
              QApplication::processEvents();
            },
            [&](QWidget* w, bool) { opened.push_back(NameOf(w)); });
        std::vector<std::string> looks =
            v && window->isVisible() ? Looks(window, v) : std::vector<std::string>{};
        for (const std::string& w : opened) looks.push_back("opened " + w);
        for (size_t i = said; i < env.messages.shown.size(); ++i)
          looks.push_back("said " + env.messages.shown[i].text);
        return looks;
      };
      const auto click = [&](int row) {
        return [&, row] {
          if (v) QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, test::CellCentre(v, row, 0));
        };
      };
      const auto keys = [&](std::initializer_list<Qt::Key> list) {
        return [&, list] {
          for (Qt::Key k : list)
            if (v) QTest::keyClick(v, k);
        };
      };
      // The program puts the list on a row, which acts on nothing: both ways start there.
      const auto place = [&](int row) {
        if (!v) return;
        v->selectionModel()->setCurrentIndex(
            v->model()->index(row, 0, v->rootIndex()),
            marks ? QItemSelectionModel::NoUpdate
                  : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
      };
      place(rows[0]);
      if (!v || v->currentIndex().row() != rows[0]) continue;
      test::ActivateForClick(v);
      v->setFocus(Qt::MouseFocusReason);
      const std::vector<std::string> byKeys =
          act(marks ? keys({Qt::Key_Down, Qt::Key_Space}) : keys({Qt::Key_Down}));
      if (!v || v->currentIndex().row() != rows[1]) continue;  // the keys went elsewhere
      if (marks)  // the mark taken off again by the program
        v->selectionModel()->select(v->model()->index(rows[1], 0, v->rootIndex()),
                                    QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
      place(rows[0]);
      if (!v || !window->isVisible() || v->currentIndex().row() != rows[0]) continue;
      const std::vector<std::string> byClick = act(click(rows[1]));
      if (byKeys == byClick) continue;
      std::string differs;
      for (size_t i = 0; i < std::max(byKeys.size(), byClick.size()) && differs.empty(); ++i) {
        const std::string k = i < byKeys.size() ? byKeys[i] : "nothing";
        const std::string c = i < byClick.size() ? byClick[i] : "nothing";
        if (k != c) differs = "by keys \"" + k + "\", by a click \"" + c + "\"";
      }
      Fault(std::string(language) + ": " + Key(window, v) + (marks ? " marked" : " moved") +
            " to its row " + std::to_string(rows[1]) +
            " by keys does not act as a click: " + differs);
    }
  }

  void CheckUnselectedRows(QWidget* window) {
    std::vector<QPointer<QAbstractItemView>> views;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
      if (v->window() == window && v->isVisible() && v->isEnabled() && !PartOfQtControl(v) &&
          v->model() && v->model()->rowCount(v->rootIndex()) > 0 &&
          v->selectionMode() != QAbstractItemView::NoSelection && v->focusPolicy() != Qt::NoFocus)
        views.push_back(v);
    std::vector<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
      if (b->window() != window || PartOfQtControl(b) || Closes(b) ||
          !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
        continue;
      const QString name = b->objectName();
      bool never = false;
      for (const char* p : {"Exit", "Print", "Druck", "reorg", "Help", "Hilfe"})
        never = never || name.contains(QLatin1String(p), Qt::CaseInsensitive);
      if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->defaultAction())
        never = never || kItemsNotToClick.count(tool->defaultAction()->objectName().toStdString());
      if (!never && !Listed(kNotClicked, Key(window, b))) buttons.push_back(b);
    }
    for (const QPointer<QAbstractItemView>& v : views) {
      if (!v) continue;
      const std::string list = NameOf(v);
      for (const QPointer<QAbstractButton>& b : buttons) {
        if (!window->isVisible()) return;
        if (!v || !v->isVisible() || !b || !b->isVisible() || !b->isEnabled()) continue;
        // A window the program opens meanwhile (by a timer) is caught as in a command.
        Opening(
            [&] {
              test::ActivateForClick(v);
              if (!v || !b) return;
              b->setFocus(Qt::OtherFocusReason);
              // No row of any list of the window selected, shown or not.
              for (QAbstractItemView* other : window->findChildren<QAbstractItemView*>())
                if (other->window() == window && !PartOfQtControl(other) &&
                    other->selectionModel()) {
                  other->selectionModel()->clearSelection();
                  other->selectionModel()->clearCurrentIndex();
                }
              v->setFocus(Qt::TabFocusReason);
              QApplication::processEvents();
            },
            [&](QWidget* w, bool) { Visit(w, 1); });
        if (!v || SelectedRow(v) >= 0 || !b || !b->isVisible() || !b->isEnabled()) continue;
        const std::vector<std::string> rows = Rows(v);
        const auto files = Disk();
        const size_t said = env.messages.shown.size();
        Opening([&] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); },
                [&](QWidget* w, bool) { Visit(w, 1); });
        if (env.messages.shown.size() > said || !b) continue;
        std::string what;
        if (v && !Kept(rows, Rows(v)))
          what = "the rows of " + NameOf(v);
        else if (const std::string file = Changed(files, Disk()); !file.empty())
          what = file;
        if (!what.empty() && !Listed(kActsOnNoRow, Key(window, b)))
          Fault(std::string(language) + ": " + Key(window, b) + " changed " + what +
                " without a word while no row of " + list + " was selected");
      }
    }
  }

  void OpenFromButtons(QWidget* window, int depth) {
    std::vector<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
      if (b->window() == window && !PartOfQtControl(b) &&
          (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) &&
          !NotToClick(b->objectName()) && !Closes(b) &&
          !b->objectName().contains(QLatin1String("Help")) &&
          !b->objectName().contains(QLatin1String("Hilfe")))
        buttons.push_back(b);
    for (const QPointer<QAbstractButton>& b : buttons) {
      if (!window->isVisible()) return;
      if (!b || !b->isVisible() || !b->isEnabled() || !clicked.insert(b).second) continue;
      if (Listed(kNotClicked, Key(window, b))) continue;
      if (auto* tool = qobject_cast<QToolButton*>(b.data());
          tool && tool->defaultAction() && NotToClick(tool->defaultAction()->objectName()))
        continue;
      test::ActivateForClick(b);  // as the click itself does
      Opening([&] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); },
              [&](QWidget* w, bool) { Visit(w, depth + 1); });
      if (!window->isVisible()) {
        Fault(std::string(language) + ": " + Key(window, b) +
              " closed its window but is not made as a button that closes it");
        return;
      }
      CheckControls(window);  // what the click showed in the window itself
      CheckFixedColumns(window);
    }
  }

  // Enter in each field of the window: the edit ends, nothing opens, the window stays.
  void PressEnterInFields(QWidget* window) {
    std::vector<QPointer<QWidget>> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->window() != window || !w->isVisible() || !w->isEnabled()) continue;
      auto* line = qobject_cast<QLineEdit*>(w);
      auto* spin = qobject_cast<QAbstractSpinBox*>(w);
      if (line && (line->isReadOnly() || qobject_cast<QAbstractSpinBox*>(w->parent()))) continue;
      if (spin && spin->isReadOnly()) continue;
      if ((line || spin) && enterPressed.insert(w).second) fields.push_back(w);
    }
    for (const QPointer<QWidget>& f : fields) {
      if (!window->isVisible()) return;
      if (!f || !f->isVisible() || !f->isEnabled()) continue;
      const std::string key = Key(window, f);
      std::vector<std::string> opened;
      f->setFocus(Qt::OtherFocusReason);
      std::string pressed;  // the button Enter gives the click to, if any
      bool pressedCloses = false;
      for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->window() == window && b->isDefault() && b->isVisible()) {
          pressed = NameOf(b);
          pressedCloses = Closes(b);
        }
      Opening([&] { QTest::keyClick(f, Qt::Key_Return); },
              [&](QWidget* w, bool) { opened.push_back(NameOf(w)); });
      const std::string by = pressed.empty() ? std::string() : " (through " + pressed + ")";
      if (Listed(kEnterActs, key) || pressedCloses) {
        if (!window->isVisible()) break;
        continue;
      }
      for (const std::string& w : opened)
        Fault(std::string(language) + ": Enter in " + key + " opened " + w + by);
      if (!window->isVisible()) {
        Fault(std::string(language) + ": Enter in " + key + " closed its window" + by);
        break;
      }
    }
  }

  // The main window: its controls, then each item of the menu and each button of the tool bar
  // clicked, each window it opens walked.
  void WalkProgram(const char* lang) {
    language = lang;
    Start(lang);
    env.messages.defaultAnswer = IDNO;
    if (ENApplogMod && ENApplogMod->GetActivePersonName().empty()) AddPerson();
    // A recipe on Monday's plan, its cell current: the plan's items have something to act on.
    list->SelectOnly(0);
    WPlanDlg->WPlanGrdDragDrop(list->ChooseLiBo, 0, 1);
    WPlanDlg->SetCurrentCell(0, 1);
    MainFrm->show();
    // As wide as a desktop's window: on the narrow offscreen screen the last menus would go
    // into the bar's overflow menu.
    MainFrm->resize(std::max(MainFrm->width(), 1280), MainFrm->height());
    MainFrm->activateWindow();
    (void)QTest::qWaitForWindowActive(MainFrm);
    walked.insert(NameOf(MainFrm));
    CheckControls(MainFrm);
    std::vector<QAction*> items;
    for (QAction* top : MainFrm->menuBar()->actions())
      if (top->menu()) CollectMenu(top->menu(), items);
    const size_t menuItems = items.size();
    for (QAction* a : MainFrm->MainToolBar->actions())
      if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a) && a->isVisible())
        items.push_back(a);
    for (size_t i = 0; i < items.size(); ++i) {
      QPointer<QAction> a = items[i];
      if (!a || !a->isVisible() || !a->isEnabled()) continue;
      if (kItemsNotToClick.count(a->objectName().toStdString()) || a->property("bookItem").toBool())
        continue;
      test::ActivateForClick(MainFrm);
      Opening(
          [&] {
            if (i >= menuItems) {
              a->trigger();  // a tool bar button: its action, as the button's click gives it
              return;
            }
            test::ActivateForClick(MainFrm->menuBar());
            if (!test::ClickMenuItem(MainFrm->menuBar(), a))
              Fault(std::string(language) + ": the item " + NameOf(a) + " could not be clicked");
          },
          [&](QWidget* w, bool) { Visit(w, 1); });
      if (!MainFrm->isVisible()) MainFrm->show();
      CheckControls(MainFrm);
      PressEnterInFields(MainFrm);
    }
    // The main window's own buttons, in the recipe view and on each page of the editor.
    for (const char* view : {"ViewStd", "RezeptAendern", "NEditMnu", "QEditMnu", "ZEditMnu"}) {
      auto* item = MainFrm->findChild<QAction*>(QString::fromLatin1(view));
      if (!item || !item->isVisible() || !item->isEnabled()) continue;
      Opening(
          [&] {
            test::ActivateForClick(MainFrm->menuBar());
            if (!test::ClickMenuItem(MainFrm->menuBar(), item))
              Fault(std::string(language) + ": the item " + view + " could not be clicked");
          },
          [&](QWidget* w, bool) { Visit(w, 1); });
      CheckControls(MainFrm);
      OpenFromButtons(MainFrm, 0);
      PressEnterInFields(MainFrm);
      CheckUnselectedRows(MainFrm);
    }
    // A menu with courses in the planner: its course list too.
    ShowMenuWithCourses();
    CheckAltLetters(MainFrm);  // the planner's buttons beside the menu bar
    CheckUnselectedRows(MainFrm);
    CheckKeyMovesAct(MainFrm);
  }

  // Back in the standard view, a new menu made through the main menu, two recipes added to it.
  void ShowMenuWithCourses() {
    // The walk may have chosen the other book in the cookbook window.
    if (ctx().options && ctx().options->Str(6) != "Hausbuch") MainFrm->OpenBook("Hausbuch");
    auto* standard = MainFrm->findChild<QAction*>(QStringLiteral("ViewStd"));
    if (standard && standard->isEnabled())
      Opening(
          [&] {
            test::ActivateForClick(MainFrm->menuBar());
            (void)test::ClickMenuItem(MainFrm->menuBar(), standard);
          },
          [](QWidget*, bool) {});
    const bool made = test::WhileModal(
        [] {
          EXPECT_TRUE(test::TypeInto(MenuEditDlg->TitleEdt, QStringLiteral("Abendmenu")));
          EXPECT_TRUE(test::TypeInto(MenuEditDlg->ServingEdt, QStringLiteral("2")));
          EXPECT_TRUE(test::Click(MenuEditDlg->OKBtn));
        },
        [] {
          EXPECT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "NewMenuMnu"}));
        });
    ASSERT_TRUE(made) << "no menu made";
    ClickRecipe("Linsensuppe");
    ClickRecipe("Pfannkuchen", Qt::ControlModifier);
    ASSERT_TRUE(test::Click(MenuCenterDlg->AddBtn));
    ASSERT_EQ(MenuCenterDlg->RecipesLiBo->count(), 2);
  }

  void MakeKitchen() {
    MakeBook({Dish("Pfannkuchen", 4, {Line("250", "g", "Mehl"), Line("3", "", "Eier")},
                   "Teig ruhen lassen, dünn ausbacken."),
              Dish("Linsensuppe", 4, {Line("300", "g", "Linsen")}, "Weich kochen.")});
    // A second book: the lists of books have a row to move to.
    MakeBook({Dish("Apfelkuchen", 12, {Line("1", "kg", "\xC4pfel")}, "Backen.")}, "Backen");
  }
  // Wanda, with a weight on each of the last 40 days: more than the weight grid shows.
  void AddPerson() {
    ENPERSON walker;
    walker.name = "Wanda";
    ASSERT_TRUE(ENApplogMod->AddPerson(walker));
    ENApplogMod->SwitchPerson("Wanda");
    const QDate today = QDate::currentDate();
    for (int back = 40; back >= 1; --back) {
      const QDate d = today.addDays(-back);
      const int i = ENApplogMod->AddWeightEntryAt(d.day(), d.month() - 1, d.year(), 7, 0);
      ENApplogMod->SetWeightValue(i, 0, std::to_string(70 + back % 5));
    }
  }
  void Report() {
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
    // The walk got through: windows of each part of the program, from the menu, the tool bar,
    // a window's button and the editor's buttons.
    for (const char* w :
         {"ImportDlg", "ParaDlg", "GattDlg", "InpGattDlg", "EinheitenDlg", "ZutatenDlg", "KBookDlg",
          "CoolDlg", "LexShowDlg", "LexInpDlg", "BLSMainDlg", "NewFilterDlg", "ENViewDayDlg",
          "PersListDlg", "WPBemDlg", "ThekeDlg", "ChooseZutatDlg", "InfoDlg"})
      EXPECT_TRUE(walked.count(w)) << w << " was not reached";
  }
};

// The walk's judgement "wired to nothing", on small controls whose wiring is known.
TEST(WalkerWiring, ControlsOfKnownWiring) {
  using Make = std::function<QObject*(QWidget*)>;
  struct Case {
    const char* what;
    Make make;
    bool wired;
  };
  const auto noop = [] {};
  const Case cases[] = {
      {"a fresh push button", [](QWidget* w) { return new QPushButton(w); }, false},
      {"a push button's click",
       [&](QWidget* w) {
         auto* b = new QPushButton(w);
         QObject::connect(b, &QPushButton::clicked, w, noop);
         return b;
       },
       true},
      {"a push button's menu",
       [](QWidget* w) {
         auto* b = new QPushButton(w);
         b->setMenu(new QMenu(b));
         return b;
       },
       true},
      {"a tool button's default action, connected",
       [&](QWidget* w) {
         auto* b = new QToolButton(w);
         auto* a = new QAction(w);
         QObject::connect(a, &QAction::triggered, w, noop);
         b->setDefaultAction(a);
         return b;
       },
       true},
      {"a tool button's default action, not connected",
       [](QWidget* w) {
         auto* b = new QToolButton(w);
         b->setDefaultAction(new QAction(w));
         return b;
       },
       false},
      {"a button of a box whose accepted is connected",
       [&](QWidget* w) {
         auto* box = new QDialogButtonBox(w);
         QAbstractButton* b = box->addButton(QDialogButtonBox::Ok);
         QObject::connect(box, &QDialogButtonBox::accepted, w, noop);
         return b;
       },
       true},
      {"a button of a box connected to nothing",
       [](QWidget* w) {
         auto* box = new QDialogButtonBox(w);
         return box->addButton(QDialogButtonBox::Ok);
       },
       false},
      {"a check box of a connected group",
       [&](QWidget* w) {
         auto* b = new QCheckBox(w);
         auto* group = new QButtonGroup(w);
         group->addButton(b);
         QObject::connect(group, &QButtonGroup::idClicked, w, noop);
         return b;
       },
       true},
      {"a fresh check box", [](QWidget* w) { return new QCheckBox(w); }, false},
      {"a combo box's activation",
       [&](QWidget* w) {
         auto* c = new QComboBox(w);
         QObject::connect(c, &QComboBox::activated, w, noop);
         return c;
       },
       true},
      {"a fresh combo box", [](QWidget* w) { return new QComboBox(w); }, false},
      {"a list's item click",
       [&](QWidget* w) {
         auto* l = new QListWidget(w);
         QObject::connect(l, &QListWidget::itemClicked, w, noop);
         return l;
       },
       true},
      {"a fresh list", [](QWidget* w) { return new QListWidget(w); }, false},
      {"a table's current row, through its selection model",
       [&](QWidget* w) {
         auto* t = new QTableView(w);
         t->setModel(new QStandardItemModel(2, 2, t));
         QObject::connect(t->selectionModel(), &QItemSelectionModel::currentRowChanged, w, noop);
         return t;
       },
       true},
      {"a table with a model and nothing connected",
       [](QWidget* w) {
         auto* t = new QTableView(w);
         t->setModel(new QStandardItemModel(2, 2, t));
         return t;
       },
       false},
      {"a menu item whose menu passes its trigger on",
       [&](QWidget* w) {
         auto* menu = new QMenu(w);
         QAction* a = menu->addAction(QStringLiteral("a"));
         QObject::connect(menu, &QMenu::triggered, w, noop);
         return a;
       },
       true},
      {"a menu item connected to nothing",
       [](QWidget* w) { return (new QMenu(w))->addAction(QStringLiteral("a")); }, false},
  };
  Wiring wiring;
  for (const Case& c : cases) {
    QWidget owner;
    QObject* o = c.make(&owner);
    bool wired = false;
    if (auto* a = qobject_cast<QAction*>(o))
      wired = wiring.ActionWired(a);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
      wired = wiring.ButtonWired(b);
    else if (auto* v = qobject_cast<QAbstractItemView*>(o))
      wired = wiring.ViewWired(v);
    else
      wired = wiring.ControlWired(static_cast<QWidget*>(o));
    EXPECT_EQ(wired, c.wired) << c.what;
  }
}

TEST_F(WindowWalker, EveryControlOfEveryWindowIsWiredInGerman) {
  MakeKitchen();
  WalkProgram("DE");
  Report();
}

TEST_F(WindowWalker, EveryControlOfEveryWindowIsWiredInEnglish) {
  MakeKitchen();
  WalkProgram("EN");
  Report();
}

}  // namespace
}  // namespace tav
