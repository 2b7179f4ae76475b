// A keyboard user looks for a recipe by its title, in German and in English: Ctrl+L ("Go to
// recipe list") puts the keyboard into "Find:", where a title with spaces is typed whole; a space
// typed into the list while its jump to a title runs belongs to the title and marks nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "recipedb/recipe_model.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::Dish;

class RecipeListKeys : public test::KitchenProgram,
                       public ::testing::WithParamInterface<const char*> {
 protected:
  const int savedInterval = QApplication::keyboardInputInterval();

  void SetUp() override {
    KitchenProgram::SetUp();
    std::vector<REZBLOCK> dishes;
    for (const char* title : {"Zwiebelsuppe", "Chicken Curry", "Chili con Carne", "Chili sin Carne",
                              "Chilibohnen", "K\xE4sesp\xE4tzle"})
      dishes.push_back(Dish(title, 4, {}, "Kochen."));
    MakeBook(dishes);
    Start(GetParam());
  }
  void TearDown() override {
    QApplication::setKeyboardInputInterval(savedInterval);
    KitchenProgram::TearDown();
  }
  bool German() const { return std::string(GetParam()) == "DE"; }

  // Ctrl+L where the keyboard is, as the user presses it.
  static void CtrlL() {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_L, Qt::ControlModifier);
  }
  static void Type(const QString& text) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    test::TypeKeys(text);
  }
  std::string Current() const {
    REZINDEX e;
    return list->RowEntry(list->CurrentRow(), e) ? e.Title() : std::string();
  }
  // The titles the book's index file holds marked.
  std::vector<std::string> Marked() const {
    std::vector<std::string> out;
    for (const REZINDEX& e : IndexEntries())
      if (e.IsMarked()) out.push_back(e.Title());
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, RecipeListKeys, ::testing::Values("DE", "EN"));

TEST_P(RecipeListKeys, CtrlLPutsTheKeyboardIntoFindAndThereIntoTheList) {
  EXPECT_EQ(fromQ(list->SearchTxt->text()), German() ? "Suche:" : "Find:");
  QAction* item = MainFrm->Action("CHooseListMnu");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(fromQ(item->text()), German() ? "Springe zur Rezeptliste" : "Go to recipe list");
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

  ClickRecipe("Zwiebelsuppe");
  ASSERT_EQ(QApplication::focusWidget(), list->ChooseLiBo);
  CtrlL();
  ASSERT_EQ(QApplication::focusWidget(), list->SearchEdt);
  Type(QStringLiteral("chicken curry"));
  EXPECT_EQ(fromQ(list->SearchEdt->text()), "chicken curry");
  EXPECT_EQ(list->SelectedRows(), std::vector<int>{RowOf("Chicken Curry")});
  EXPECT_EQ(list->ShownItem, list->ItemData(RowOf("Chicken Curry")));
  EXPECT_EQ(Marked(), std::vector<std::string>{});
  Shot(MainFrm, std::string("recipe_list_find_") + GetParam());

  // Pressed in "Find:", the keys go on to the list, on the recipe found.
  CtrlL();
  ASSERT_EQ(QApplication::focusWidget(), list->ChooseLiBo);
  EXPECT_EQ(Current(), "Chicken Curry");
  // Back in "Find:" the old text is selected: what is typed replaces it.
  CtrlL();
  ASSERT_EQ(QApplication::focusWidget(), list->SearchEdt);
  EXPECT_EQ(list->SearchEdt->selectedText(), QStringLiteral("chicken curry"));
  Type(QString::fromUtf8("k\xC3\xA4se"));
  EXPECT_EQ(list->SearchEdt->text(), QString::fromUtf8("k\xC3\xA4se"));
  EXPECT_EQ(list->SelectedRows(), std::vector<int>{RowOf("K\xE4sesp\xE4tzle")});
  EXPECT_EQ(Marked(), std::vector<std::string>{});
}

TEST_P(RecipeListKeys, ASpaceWhileATitleIsTypedIntoTheListMarksNothing) {
  QApplication::setKeyboardInputInterval(60000);  // however slowly the machine takes the keys
  ClickRecipe("Zwiebelsuppe");
  ASSERT_EQ(QApplication::focusWidget(), list->ChooseLiBo);
  Type(QStringLiteral("chili s"));
  EXPECT_EQ(Current(), "Chili sin Carne");
  EXPECT_EQ(Marked(), std::vector<std::string>{});

  // After the pause that ends a typed title, the space marks the recipe it stands on.
  QApplication::setKeyboardInputInterval(20);
  QTest::qWait(60);
  Type(QStringLiteral(" "));
  EXPECT_EQ(Marked(), std::vector<std::string>{"Chili sin Carne"});

  // An arrow key ends the title as well: the space after it marks the row it moved to.
  QApplication::setKeyboardInputInterval(60000);
  Type(QStringLiteral("c"));
  QTest::keyClick(list->ChooseLiBo, Qt::Key_Down);
  ASSERT_EQ(Current(), "Chilibohnen");
  Type(QStringLiteral(" "));
  EXPECT_EQ(Marked(), (std::vector<std::string>{"Chili sin Carne", "Chilibohnen"}));
}

}  // namespace
}  // namespace tav
