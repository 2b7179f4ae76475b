// A read error of the record file while the editor loads a recipe (F2 on a flaky stick): the
// store says it, the editor says that it does not open and stays closed, so that the user's OK
// never puts what was typed into an empty editor in the recipe's place. Read whole, the recipe
// opens as it is. The program is ended as the user ends it and the book's files read afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/recipe_editor_window.h"
#include "support/read_faults.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;
using test::ReadAll;

class UnreadRecipe : public test::KitchenProgram {};

REZBLOCK Rouladen() {
  REZBLOCK r =
      Dish("Rinderrouladen", 4,
           {Line("4", "", "Rinderrouladen"), Line("2", "TL", "Senf, scharf"),
            Line("4", "Sch",
                 "Fr\xFChst\xFC"
                 "cksspeck"),
            Line("2", "", "Gew\xFCrzgurken"), Line("2", "", "Zwiebeln"),
            Line("1", "EL", "Butterschmalz"), Line("1", "", "Karotte"), Line("1", "St", "Lauch"),
            Line("0.25", "l", "Rotwein"), Line("0.5", "l", "Rinderbr\xFChe"),
            Line("1", "EL", "Tomatenmark"), Line("", "", "Salz"), Line("", "", "Pfeffer")},
           "Die Rouladen d\xFCnn klopfen, mit Senf bestreichen, belegen und aufrollen.\r\n"
           "Anbraten und 90 Minuten schmoren.");
  r.pictures = {{'F', "rouladen.jpg"}};
  return r;
}

TEST_F(UnreadRecipe, AReadErrorAtF2OpensNoEditorAndOkCannotReplaceTheRecipe) {
  MakeBook({Dish("Apfelkuchen", 12, {Line("1", "kg", "\xC4pfel")}, "Backen."), Rouladen()});
  Start();
  const std::string bok = env.DataFolder() + "Hausbuch.bok";
  const std::string idx = env.DataFolder() + "Hausbuch.idx";
  const std::string bokBytes = ReadAll(bok), idxBytes = ReadAll(idx);
  const auto isBok = [](const std::string& path) { return path.ends_with("Hausbuch.bok"); };
  // Each read of the editor's load fails in turn, until the load makes no more reads.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ClickRecipe("Rinderrouladen");
    env.messages.shown.clear();
    bool hit = false;
    {
      test::NthReadFault fault(n, isBok);
      QTest::keyClick(list->ChooseLiBo, Qt::Key_F2);
      QApplication::processEvents();
      hit = fault.Hit();
    }
    if (!hit) {
      ASSERT_TRUE(EditRezDlg->isVisible());
      EXPECT_EQ(fromQ(NEditDlg->TitelEdt->text()), "Rinderrouladen");
      EXPECT_EQ(EditRezDlg->WorkRecipe.lines.size(), 13u);
      EXPECT_EQ(EditRezDlg->WorkRecipe.pictures.size(), 1u);
      ASSERT_TRUE(test::Click(EditRezDlg->CancelBtn));
      break;
    }
    EXPECT_FALSE(EditRezDlg->isVisible());
    // The store said the read error (the open's with the file and the reason; a record's once
    // per book), then the editor.
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), GetLangText(1280));
    if (n == 1) {
      EXPECT_EQ(Messages().size(), 2u);
    }
    if (EditRezDlg->isVisible()) {  // what the user does in an editor that opened all the same
      ASSERT_TRUE(test::TypeInto(NEditDlg->TitelEdt, QStringLiteral("Rouladen")));
      ASSERT_TRUE(test::TypeInto(NEditDlg->TextRtf, QStringLiteral("Schmoren.")));
      ASSERT_TRUE(test::Click(EditRezDlg->OKBtn));
    }
  }
  EndProgram();
  EXPECT_EQ(ReadAll(bok), bokBytes);
  EXPECT_EQ(ReadAll(idx), idxBytes);
}

}  // namespace
}  // namespace tav
