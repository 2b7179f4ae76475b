// The keyboard rules every window keeps (services/ui/keyboard_rules.h), on small windows of known
// make: Tab and Shift+Tab leave every kind of control, also one whose window asked it to keep
// Tab, while the arrow keys move within a grid; a dialog that closes by any path gives the
// keyboard back to the window it was opened from (not to the menu that opened it), or to that
// one's opener when it is gone, and one that closes without the keyboard takes it from nobody.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

#include "windows/user_actions.h"
#include "windows/user_gestures.h"
#include "windows/user_input.h"
#include "windows/window_rules.h"

namespace tav {
namespace {

QTableWidget* FilledGrid(QWidget* parent) {
  auto* grid = new QTableWidget(3, 3, parent);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid->setItem(r, c, new QTableWidgetItem(QString::number(r * c)));
  return grid;
}

TEST(KeyboardRules, TabLeavesEveryKindOfControl) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* first = new QLineEdit(&window);
  QTableWidget* grid = FilledGrid(&window);
  QTableWidget* keepingGrid = FilledGrid(&window);
  keepingGrid->setTabKeyNavigation(true);  // what its window asked for goes around no rule
  auto* list = new QListWidget(&window);
  list->addItems({QStringLiteral("a"), QStringLiteral("b")});
  auto* tree = new QTreeWidget(&window);
  tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("a")}));
  auto* text = new QTextEdit(&window);
  text->setTabChangesFocus(false);
  auto* plain = new QPlainTextEdit(&window);
  auto* browser = new QTextBrowser(&window);
  browser->setPlainText(QStringLiteral("read only"));
  auto* last = new QPushButton(QStringLiteral("OK"), &window);
  const std::vector<QWidget*> controls = {first, grid,  keepingGrid, list, tree,
                                          text,  plain, browser,     last};
  for (QWidget* c : controls) column->addWidget(c);
  window.show();
  test::ActivateForClick(&window);
  ASSERT_EQ(QApplication::activeWindow(), &window);

  for (QWidget* c : controls)
    for (const bool back : {false, true})
      EXPECT_EQ(test::TabStays(c, back), "") << c->metaObject()->className();
  EXPECT_EQ(text->toPlainText(), QString());  // no tab character typed
  EXPECT_EQ(plain->toPlainText(), QString());

  // The arrow keys move within the grid.
  ASSERT_TRUE(test::ClickCell(grid, 0, 0));
  test::PressKey(Qt::Key_Right);
  test::PressKey(Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(QApplication::focusWidget(), grid);
}

// A window with a field that has the keyboard and a button that opens what `open` opens.
struct Opener {
  explicit Opener(QWidget* parent, Qt::WindowFlags flags = {}) : window(parent, flags) {
    auto* column = new QVBoxLayout(&window);
    field = new QLineEdit(&window);
    button = new QPushButton(QStringLiteral("Open"), &window);
    column->addWidget(field);
    column->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &window, [this] {
      if (open) open();
    });
  }
  QDialog window;
  QLineEdit* field;
  QPushButton* button;
  std::function<void()> open;
};

bool ActiveBecomes(QWidget* w) {
  return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 1000);
}

// The window activated as a click into it does.
bool Activated(QWidget* w) {
  test::ActivateForClick(w);
  return ActiveBecomes(w);
}

// The program's dialogs are owned by the main window; the one that opens a dialog may be another.
TEST(KeyboardRules, AClosedDialogGivesTheKeyboardBackToTheWindowThatOpenedIt) {
  QMainWindow main;
  main.setCentralWidget(new QLineEdit(&main));
  main.show();
  ASSERT_TRUE(Activated(&main));
  Opener lexicon(&main);
  lexicon.window.show();
  ASSERT_TRUE(test::TypeInto(lexicon.field, QStringLiteral("term")));  // the keyboard is there

  QDialog editor(&main);
  auto* ok = new QPushButton(QStringLiteral("OK"), &editor);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &editor);
  auto* row = new QVBoxLayout(&editor);
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, &editor, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &editor, &QDialog::reject);
  // Opened by a menu item of the main window: back in the main window, not in the menu.
  QAction* item =
      main.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Edit"));
  QObject::connect(item, &QAction::triggered, &main, [&] { editor.exec(); });
  ASSERT_TRUE(Activated(&main));
  ASSERT_TRUE(test::WhileModal(
      [&] {
        ASSERT_TRUE(Activated(&editor));
        EXPECT_TRUE(test::Click(cancel));
      },
      [&] { EXPECT_TRUE(test::ClickMenuItem(main.menuBar(), item)); }));
  EXPECT_TRUE(ActiveBecomes(&main));

  lexicon.open = [&] { editor.exec(); };
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"OK", [&] { EXPECT_TRUE(test::Click(ok)); }},
      {"Cancel", [&] { EXPECT_TRUE(test::Click(cancel)); }},
      {"Escape",
       [&] {
         test::ActivateForClick(&editor);
         test::PressKey(Qt::Key_Escape);
       }},
      {"the close box", [&] { editor.windowHandle()->close(); }},
  };
  for (const auto& [way, close] : ways) {
    ASSERT_TRUE(test::WhileModal(
        [&] {
          ASSERT_TRUE(Activated(&editor));
          close();
          EXPECT_FALSE(editor.isVisible());
        },
        [&] { EXPECT_TRUE(test::Click(lexicon.button)); }))
        << way;
    EXPECT_TRUE(ActiveBecomes(&lexicon.window)) << way;
    EXPECT_EQ(QApplication::focusWidget(), lexicon.button) << way;
  }
  // A field given the keyboard before is where it comes back to.
  lexicon.open = [&] { editor.show(); };
  ASSERT_TRUE(test::TypeInto(lexicon.field, QStringLiteral("more")));
  QTest::keyClick(lexicon.field, Qt::Key_Return);
  lexicon.open();
  ASSERT_TRUE(Activated(&editor));
  editor.windowHandle()->close();
  EXPECT_TRUE(ActiveBecomes(&lexicon.window));
  EXPECT_EQ(QApplication::focusWidget(), lexicon.field);

  // The opener went while its dialog was up: the keyboard goes to the opener's opener.
  editor.show();
  ASSERT_TRUE(Activated(&editor));
  lexicon.window.hide();
  editor.reject();
  EXPECT_TRUE(ActiveBecomes(&main));

  // A dialog that closes while another window has the keyboard takes it from nobody.
  lexicon.window.show();
  ASSERT_TRUE(Activated(&lexicon.window));
  editor.show();
  ASSERT_TRUE(Activated(&editor));
  ASSERT_TRUE(Activated(&main));
  editor.hide();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &main);
}

}  // namespace
}  // namespace tav
