// Alt letters as a user presses them: each letter of what is seen at once leads to one control
// (the walker checks the windows it opens; here every page of every window of the program, and
// the main window with the editor and the menu planner open beside its menu bar), and a letter
// pressed does what its caption names, in German and in English.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "kitchen/ui/menu_course_dialog.h"
#include "kitchen/ui/menu_planner_window.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/recipe_editor_window.h"
#include "windows/alt_letters.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;

// The key that presses a caption's letter: Alt with the letter after its '&'.
QKeySequence AltKeyOf(const QString& caption) {
  return QKeySequence::mnemonic(caption);
}

class AltLetters : public test::KitchenProgram {
 protected:
  void SetUp() override {
    KitchenProgram::SetUp();
    MakeBook({Dish("Linsensuppe", 4, {Line("300", "g", "Linsen")}, "Weich kochen."),
              Dish("Pfannkuchen", 4, {Line("250", "g", "Mehl")}, "D\xFCnn ausbacken.")});
  }
  // The key pressed where the focus is, as a keyboard gives it: to the widget with the focus
  // and from there to the window's short-cuts; a modal window it opens runs inside.
  static void PressKeys(const QKeySequence& key) {
    ASSERT_FALSE(key.isEmpty());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "nothing has the focus";
    const QKeyCombination k = key[0];
    QTest::keyClick(focus, k.key(), k.keyboardModifiers());
    // A button pressed by its letter clicks after Qt's animated press (100 ms).
    QTest::qWait(150);
  }
  static bool AMenuIsOpen() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(w) && w->isVisible()) return true;
    return false;
  }
  static void CloseMenus() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(w) && w->isVisible()) w->close();
  }
  void NewMenu() {
    const bool made = test::WhileModal(
        [] {
          EXPECT_TRUE(test::TypeInto(MenuEditDlg->TitleEdt, QStringLiteral("Abendessen")));
          EXPECT_TRUE(test::TypeInto(MenuEditDlg->ServingEdt, QStringLiteral("2")));
          EXPECT_TRUE(test::Click(MenuEditDlg->OKBtn));
        },
        [] {
          EXPECT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "NewMenuMnu"}));
        });
    ASSERT_TRUE(made) << "no menu made";
    ASSERT_TRUE(MenuCenterDlg->isVisible());
  }
  void ExpectNoClash(QWidget* window, const std::string& where) {
    for (const std::string& clash : test::AltLetterClashes(window))
      ADD_FAILURE() << where << ": " << clash;
  }

  void PressTheirLetters(const char* lang);

  // Every window of the program, each page of its tab widgets in turn, shown or not.
  void CheckEveryPage(const char* lang) {
    Start(lang);
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const QString cls = QString::fromLatin1(w->metaObject()->className()).section("::", -1);
      if (w == MainFrm || !cls.startsWith(QLatin1Char('T')) || w->objectName().isEmpty()) continue;
      ++windows;
      const std::string name = lang + std::string(" ") + w->objectName().toStdString();
      ExpectNoClash(w, name);
      for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        if (tabs->window() != w) continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
          tabs->setCurrentIndex(i);
          ExpectNoClash(w, name + " page " + tabs->widget(i)->objectName().toStdString());
        }
        tabs->setCurrentIndex(was);
      }
    }
    EXPECT_GT(windows, 60);  // the program's windows and dialogs, not just a few
  }
};

// With a menu open in the planner above the recipe editor, each letter of the planner's and the
// editor's buttons presses that button, not a menu of the menu bar: the course added and
// removed, the changed title stored, the menu stored as the planner closes.
void AltLetters::PressTheirLetters(const char* lang) {
  Start(lang);
  NewMenu();
  TMenuCenterDlg* planner = MenuCenterDlg;
  ClickRecipe("Linsensuppe");
  PressKeys(AltKeyOf(planner->AddBtn->text()));
  EXPECT_FALSE(AMenuIsOpen()) << lang << ": " << planner->AddBtn->text().toStdString();
  CloseMenus();
  ASSERT_EQ(planner->RecipesLiBo->count(), 1) << lang;
  ASSERT_TRUE(test::ClickCell(planner->RecipesLiBo, 0));
  PressKeys(AltKeyOf(planner->DelBtn->text()));
  EXPECT_FALSE(AMenuIsOpen()) << lang << ": " << planner->DelBtn->text().toStdString();
  CloseMenus();
  EXPECT_EQ(planner->RecipesLiBo->count(), 0) << lang;
  ClickRecipe("Pfannkuchen");
  PressKeys(AltKeyOf(planner->AddBtn->text()));
  ASSERT_EQ(planner->RecipesLiBo->count(), 1) << lang;

  // The editor below the planner, by its key in the recipe list; each of its pages beside the
  // planner and the menu bar.
  ClickRecipe("Linsensuppe");
  PressKeys(QKeySequence(Qt::Key_F2));
  TEditRezDlg* editor = EditRezDlg;
  ASSERT_TRUE(editor->isVisible()) << lang;
  ASSERT_TRUE(planner->isVisible()) << lang;
  for (int page = editor->ShowModiTab->count() - 1; page >= 0; --page) {
    ASSERT_TRUE(test::ClickTab(editor->ShowModiTab, editor->ShowModiTab->tabText(page)));
    ExpectNoClash(MainFrm, std::string(lang) + " editor page " + std::to_string(page));
  }
  ASSERT_TRUE(test::TypeInto(NEditDlg->TitelEdt, QStringLiteral("Linsensuppe mit Speck")));
  PressKeys(AltKeyOf(editor->OKBtn->text()));
  EXPECT_FALSE(AMenuIsOpen()) << lang << ": " << editor->OKBtn->text().toStdString();
  CloseMenus();
  EXPECT_FALSE(editor->isVisible()) << lang;
  std::vector<std::string> titles;
  for (const REZINDEX& e : IndexEntries()) titles.push_back(e.Title());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Linsensuppe mit Speck"), titles.end()) << lang;

  // The planner closed by its letter stores the menu.
  ClickRecipe("Pfannkuchen");
  PressKeys(AltKeyOf(planner->CloseBtn2->text()));
  EXPECT_FALSE(AMenuIsOpen()) << lang << ": " << planner->CloseBtn2->text().toStdString();
  CloseMenus();
  EXPECT_FALSE(planner->isVisible()) << lang;
  titles.clear();
  for (const REZINDEX& e : IndexEntries()) titles.push_back(e.Title());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Abendessen"), titles.end()) << lang;
}

TEST_F(AltLetters, ThePlannerAndTheEditorBesideTheMenuBarInGerman) {
  PressTheirLetters("DE");
}

TEST_F(AltLetters, ThePlannerAndTheEditorBesideTheMenuBarInEnglish) {
  PressTheirLetters("EN");
}

TEST_F(AltLetters, EveryPageOfEveryWindowInGerman) {
  CheckEveryPage("DE");
}

TEST_F(AltLetters, EveryPageOfEveryWindowInEnglish) {
  CheckEveryPage("EN");
}

}  // namespace
}  // namespace tav
