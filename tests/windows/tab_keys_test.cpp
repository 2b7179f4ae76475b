// Ctrl+Tab and Ctrl+Shift+Tab switch the tabs of the bars that stand on their own, as a tab
// widget's pages switch: the seasonal calendar's lists, the recipe editor's pages, the lexicon's
// chapters; each tab shows what a click on it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/tips_dialog.h"
#include "kitchen/ui/lexicon_dialog.h"
#include "kitchen/ui/season_dialog.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/quick_entry_page_window.h"
#include "recipes/ui/recipe_editor_window.h"
#include "services/ui/context_list_box.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;

class TabKeys : public test::KitchenProgram {
 protected:
  void SetUp() override {
    KitchenProgram::SetUp();
    MakeBook({Dish("Erdbeer-Rhabarber-Kompott", 4,
                   {Line("500", "g", "Erdbeeren"), Line("300", "g", "Rhabarber")}, "Kochen.")});
  }
  // The keys where the focus is, as a keyboard gives them (Shift+Tab comes as Backtab).
  static void CtrlTab(bool back = false) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "nothing has the focus";
    if (back)
      QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    else
      QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (const REZZUTATEN& z : SaisonDlg->Shown) out.push_back(z.plural);
    return out;
  }
};

TEST_F(TabKeys, TheSeasonsListsTheEditorsPagesAndTheLexiconsChapters) {
  Start();
  ShowRecipe("Erdbeer-Rhabarber-Kompott");
  ASSERT_TRUE(WhileModal(
      [this] {
        TSaisonDlg* d = SaisonDlg;
        ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 1000));
        ASSERT_EQ(d->FilterTab->currentIndex(), 0);
        CtrlTab();
        EXPECT_EQ(d->FilterTab->currentIndex(), 1);
        EXPECT_GT(d->Shown.size(), 100u);  // every ingredient with a season
        CtrlTab();
        EXPECT_EQ(d->FilterTab->currentIndex(), 2);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"Erdbeeren", "Rhabarber"}));
        CtrlTab();  // round to the first
        EXPECT_EQ(d->FilterTab->currentIndex(), 0);
        CtrlTab(true);
        EXPECT_EQ(d->FilterTab->currentIndex(), 2);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"Erdbeeren", "Rhabarber"}));
      },
      [] {
        EXPECT_TRUE(test::ClickMenuPath(MainFrm, {"EditMenu", "SaisonMnu"}));
      }));

  // The editor's pages, from its title field on.
  ClickRecipe("Erdbeer-Rhabarber-Kompott");
  test::PressKey(Qt::Key_F2);
  ASSERT_TRUE(EditRezDlg->isVisible());
  ASSERT_TRUE(test::Click(NEditDlg->TitelEdt));
  ASSERT_EQ(EditRezDlg->ShowModiTab->currentIndex(), 0);
  CtrlTab();
  EXPECT_EQ(EditRezDlg->ShowModiTab->currentIndex(), 1);
  EXPECT_TRUE(QEditDlg->isVisible());
  EXPECT_FALSE(NEditDlg->isVisible());
  CtrlTab(true);
  EXPECT_EQ(EditRezDlg->ShowModiTab->currentIndex(), 0);
  EXPECT_TRUE(NEditDlg->isVisible());
  ASSERT_TRUE(test::Click(EditRezDlg->CancelBtn));

  // The lexicon's chapters.
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Aktionen1", "StartLexikon"}));
  TLexShowDlg* lexicon = LexShowDlg;
  ASSERT_TRUE(QTest::qWaitFor([lexicon] { return lexicon->isVisible(); }, 1000));
  // Its tip comes once it is up: read and closed.
  ASSERT_TRUE(QTest::qWaitFor([] { return AssistDlg->isVisible(); }, 1000));
  test::ClickThroughWindow(AssistDlg->IDCanc);
  ASSERT_TRUE(test::ClickCell(lexicon->LexChooseLiBo, 0));
  ASSERT_GT(lexicon->LexBookTab->count(), 1);
  const int chapter = lexicon->LexBookTab->currentIndex();
  CtrlTab();
  EXPECT_EQ(lexicon->LexBookTab->currentIndex(), (chapter + 1) % lexicon->LexBookTab->count());
  CtrlTab(true);
  EXPECT_EQ(lexicon->LexBookTab->currentIndex(), chapter);
  ASSERT_TRUE(test::Click(lexicon->IDCancel));
}

}  // namespace
}  // namespace tav
