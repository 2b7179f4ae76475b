// The whole program: a new book whose name differs from the open book's only in letter case is
// refused in the cookbook window, and the book keeps its files and its id, so the shopping list
// still finds its recipe after the next start.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "kitchen/ui/shopping_list_window.h"
#include "recipedb/ui/cookbook_dialog.h"
#include "services/text_tools.h"
#include "services/ui/context_list_box.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::ReadAll;

class BookNamesProgram : public test::KitchenProgram {};

TEST_F(BookNamesProgram, ANewBookInOtherLetterCaseLeavesTheBookAndTheShoppingListWhole) {
  MakeBook({test::Dish("Bauernbrot", 4, {test::Line("500", "g", "Roggenmehl")}, "Backen.")});
  Start();
  ClickRecipe("Bauernbrot");
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "zurEinkaufsliste1"}));
  ASSERT_EQ(test::ListTexts(KaufRezListDlg->EinkaufLiBo), std::vector<std::string>{"Bauernbrot"});
  const std::string data = env.DataFolder();
  const std::string description = ReadAll(data + "Hausbuch.inf");
  const std::string shopping = ReadAll(data + "Kauflist.dat");
  env.messages.shown.clear();
  for (const char* typed : {"hausbuch", "HAUSBUCH"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(WhileModal(
        [&] {
          ASSERT_TRUE(test::Click(KBookDlg->NewBtn));
          test::TypeKeys(QString::fromLatin1(typed));
          test::PressKey(Qt::Key_Return);
          // Mended to nothing, the name applies nothing; the window closes.
          ASSERT_TRUE(test::TypeInto(KBookDlg->AktBookEdt, QString()));
          ASSERT_TRUE(test::Click(KBookDlg->CancelBtn));
        },
        [] {
          ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"KBMenu", "MnNewBook"}));
        }));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], FormatLangText(GetLangText(1300), {"Hausbuch"}));
    env.messages.shown.clear();
    EXPECT_EQ(test::ListTexts(KBookDlg->KBookLiBo), std::vector<std::string>{"Hausbuch"});
  }
  EXPECT_EQ(ReadAll(data + "Hausbuch.inf"), description);
  for (const char* spelling : {"hausbuch", "HAUSBUCH"})
    for (const char* ext : {".bok", ".idx", ".inf"})
      EXPECT_FALSE(FileExists(data + spelling + ext)) << spelling << ext;
  EndProgram();
  Start();
  EXPECT_EQ(test::ListTexts(KaufRezListDlg->EinkaufLiBo), std::vector<std::string>{"Bauernbrot"});
  EXPECT_EQ(ReadAll(data + "Kauflist.dat"), shopping);
  EXPECT_EQ(ReadAll(data + "Hausbuch.inf"), description);
  EndProgram();
}

}  // namespace
}  // namespace tav
