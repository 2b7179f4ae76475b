// A list's row action (ActOnCurrentRow, services/ui/keyboard_rules.h) on small lists of known
// make: every way the user moves the current row or the marks runs it once, after the move is
// whole; a click on the row already current runs it; what the program moves does not, nor what
// the action itself moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "services/ui/keyboard_rules.h"
#include "windows/user_gestures.h"

namespace tav {
namespace {

// A window with a list of fruit names and a button beside it; the action records the current
// row and the marked rows it sees.
struct Fruits {
  explicit Fruits(QAbstractItemView::SelectionMode mode) {
    auto* layout = new QVBoxLayout(&window);
    list = new QListWidget(&window);
    for (const char* name : {"Apfel", "Birne", "Kirsche", "Pflaume", "Quitte", "Zitrone"})
      list->addItem(QString::fromLatin1(name));
    list->setSelectionMode(mode);
    button = new QPushButton(QStringLiteral("Weiter"), &window);
    layout->addWidget(list);
    layout->addWidget(button);
    ActOnCurrentRow(list, [this] {
      std::string seen = std::to_string(list->currentRow());
      for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected()) seen += " " + std::to_string(r);
      acts.push_back(seen);
      if (onAct) onAct();
    });
    window.resize(240, 320);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
  }
  QPoint At(int row) { return list->visualItemRect(list->item(row)).center(); }
  QWidget window;
  QListWidget* list;
  QPushButton* button;
  std::vector<std::string> acts;
  std::function<void()> onAct;
};

TEST(RowActions, EveryWayTheUserMovesTheRowActsOnceOnTheRowReached) {
  struct Case {
    const char* how;
    QAbstractItemView::SelectionMode mode;
    std::function<void(Fruits&)> gesture;
    std::vector<std::string> acts;  // current row, then the marked rows, at each run
  };
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    return [k, mods](Fruits& f) { QTest::keyClick(f.list, k, mods); };
  };
  const Case cases[] = {
      {"a click on another row",
       QAbstractItemView::SingleSelection,
       [](Fruits& f) { ASSERT_TRUE(test::ClickCell(f.list, 3)); },
       {"3 3"}},
      {"a click on the row already current",
       QAbstractItemView::SingleSelection,
       [](Fruits& f) { ASSERT_TRUE(test::ClickCell(f.list, 1)); },
       {"1 1"}},
      {"Down", QAbstractItemView::SingleSelection, key(Qt::Key_Down), {"2 2"}},
      {"Up", QAbstractItemView::SingleSelection, key(Qt::Key_Up), {"0 0"}},
      {"End", QAbstractItemView::SingleSelection, key(Qt::Key_End), {"5 5"}},
      {"Home", QAbstractItemView::SingleSelection, key(Qt::Key_Home), {"0 0"}},
      {"Page Down", QAbstractItemView::SingleSelection, key(Qt::Key_PageDown), {"5 5"}},
      {"a typed letter", QAbstractItemView::SingleSelection, key(Qt::Key_Q), {"4 4"}},
      {"a drag over two rows",
       QAbstractItemView::SingleSelection,
       [](Fruits& f) {
         QWidget* v = f.list->viewport();
         QTest::mousePress(v, Qt::LeftButton, {}, f.At(1));
         QTest::mouseMove(v, f.At(2));
         QTest::mouseMove(v, f.At(3));
         QTest::mouseRelease(v, Qt::LeftButton, {}, f.At(3));
       },
       {"2 2", "3 3"}},
      {"a key the list does not move by",
       QAbstractItemView::SingleSelection,
       key(Qt::Key_Return),
       {}},
      {"Space on a list of marks", QAbstractItemView::MultiSelection, key(Qt::Key_Space), {"1 1"}},
      {"Down and Space on a list of marks",
       QAbstractItemView::MultiSelection,
       [](Fruits& f) {
         QTest::keyClick(f.list, Qt::Key_Down);
         QTest::keyClick(f.list, Qt::Key_Space);
       },
       {"2", "2 2"}},
      {"a click that marks a row",
       QAbstractItemView::MultiSelection,
       [](Fruits& f) { ASSERT_TRUE(test::ClickCell(f.list, 4)); },
       {"4 4"}},
      {"Shift+Down in a list of several rows",
       QAbstractItemView::ExtendedSelection,
       key(Qt::Key_Down, Qt::ShiftModifier),
       {"2 1 2"}},
      {"a Ctrl click in a list of several rows",
       QAbstractItemView::ExtendedSelection,
       [](Fruits& f) { ASSERT_TRUE(test::ClickCell(f.list, 4, 0, Qt::ControlModifier)); },
       {"4 1 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Fruits f(c.mode);
    // The program's own moves: none acts.
    f.list->setCurrentRow(1);
    if (c.mode == QAbstractItemView::MultiSelection) f.list->item(1)->setSelected(false);
    f.list->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f.acts.empty());
    c.gesture(f);
    QApplication::processEvents();
    EXPECT_EQ(f.acts, c.acts);
  }
}

// The row the action moves, or a move the program makes from a button, runs nothing more; the
// next move of the user acts again.
TEST(RowActions, TheProgramsMovesDoNotAct) {
  Fruits f(QAbstractItemView::SingleSelection);
  f.onAct = [&f] { f.list->setCurrentRow(0); };  // a refusal puts the row back
  QObject::connect(f.button, &QPushButton::clicked, f.list, [&f] { f.list->setCurrentRow(5); });
  ASSERT_TRUE(test::ClickCell(f.list, 3));
  EXPECT_EQ(f.acts, (std::vector<std::string>{"3 3"}));
  EXPECT_EQ(f.list->currentRow(), 0);
  f.onAct = nullptr;
  ASSERT_TRUE(test::Click(f.button));
  f.list->setFocus();
  QTest::keyClick(f.list, Qt::Key_Up);
  EXPECT_EQ(f.acts, (std::vector<std::string>{"3 3", "4 4"}));
}

}  // namespace
}  // namespace tav
