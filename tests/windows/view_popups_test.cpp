// The pop-up menus of the recipe views, opened with the right mouse button on the shown recipe
// in the whole program: each item leads where its caption says.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <string>

#include "exchange/ui/html_view_window.h"
#include "exchange/ui/print_preview_window.h"
#include "kitchen/ui/lexicon_dialog.h"
#include "recipes/ui/recipe_editor_window.h"
#include "recipes/ui/standard_view_window.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;

// Fixture whose tests each begin with the program running on a book of one recipe and that recipe
// on screen; the first test asserts that the standard view is the one shown.
class ViewPopups : public test::KitchenProgram {
 protected:
  // The base set-up runs first. Then the book of one dish is made: Linsensuppe for 4, with one
  // ingredient line and one step. The program is started on that book and the recipe is shown, so
  // every pop-up below has a recipe to act on.
  void SetUp() override {
    KitchenProgram::SetUp();
    MakeBook({Dish("Linsensuppe", 4, {Line("250", "g", "Linsen")}, "Linsen kochen.")});
    Start();
    ShowRecipe("Linsensuppe");
  }
  // The item `name` of `menu`, chosen in the pop-up menu of the text area `area`.
  static ::testing::AssertionResult Choose(QAbstractScrollArea* area, QMenu* menu,
                                           const char* name) {
    ::testing::AssertionResult done =
        test::PopupItem(area->viewport(), area->viewport()->rect().center(), menu, name);
    // Lets the chosen item's action run and its windows show or hide before the caller checks
    // them; the result of the click is kept from before this.
    QApplication::processEvents();
    return done;
  }
  // True when any target the fake shell was asked to open ends with `page`; "Win_ShowView.htm"
  // matches any path ending in it. The size check keeps compare from being given a start past the
  // end of a shorter target.
  bool HelpOpened(const std::string& page) const {
    for (const std::string& target : env.shell.opened)
      if (target.size() >= page.size() &&
          target.compare(target.size() - page.size(), page.size(), page) == 0)
        return true;
    return false;
  }
  // The HTML view's text area the user sees: the readable text or the page.
  static QAbstractScrollArea* HTMLViewArea() {
    // Only one of the two areas is shown at a time, and the pop-up must be opened on the one that
    // is visible.
    if (HTMLRezDlg->ViewText->isVisible()) return HTMLRezDlg->ViewText;
    return HTMLRezDlg->Browser;
  }
};

// The standard view's menu is tried first, then the HTML view's. Items that replace the current
// view are followed by a main-menu command that brings back the view still under test.
TEST_F(ViewPopups, TheStandardAndTheTextViewLeadToHelpLexiconAndTheOtherViews) {
  ASSERT_TRUE(showRezDlg->isVisible());
  QTextEdit* text = showRezDlg->RezTextRtf;

  ASSERT_TRUE(Choose(text, showRezDlg->PopupMnu, "HelpBtn"));
  EXPECT_TRUE(HelpOpened("Win_ShowView.htm"));
  ASSERT_TRUE(Choose(text, showRezDlg->PopupMnu, "LexShowMnu"));
  EXPECT_TRUE(LexShowDlg->isVisible());
  LexShowDlg->close();
  QApplication::processEvents();

  // The print view takes the standard view's place, so ViewStd reopens the standard view for the
  // next item.
  ASSERT_TRUE(Choose(text, showRezDlg->PopupMnu, "showPrintMnu"));
  EXPECT_TRUE(PrintRezDlg->isVisible());
  EXPECT_FALSE(showRezDlg->isVisible());
  ASSERT_TRUE(test::ClickMenuItem(MainFrm->MainMenu, MainFrm->Action("ViewStd")));
  QApplication::processEvents();
  ASSERT_TRUE(showRezDlg->isVisible());

  ASSERT_TRUE(Choose(text, showRezDlg->PopupMnu, "showHTMLMnu"));
  ASSERT_TRUE(HTMLRezDlg->isVisible());
  EXPECT_FALSE(showRezDlg->isVisible());

  // Empties the fake shell's record so that only what the HTML view's help item opens is checked.
  env.shell.opened.clear();
  ASSERT_TRUE(Choose(HTMLViewArea(), HTMLRezDlg->PopupMnu, "HelpBtn"));
  EXPECT_TRUE(HelpOpened("Win_HTMLView.htm"));
  ASSERT_TRUE(Choose(HTMLViewArea(), HTMLRezDlg->PopupMnu, "showLexikonMnu"));
  EXPECT_TRUE(LexShowDlg->isVisible());
  LexShowDlg->close();
  QApplication::processEvents();
  ASSERT_TRUE(Choose(HTMLViewArea(), HTMLRezDlg->PopupMnu, "showPrintMnu"));
  EXPECT_TRUE(PrintRezDlg->isVisible());
  EXPECT_FALSE(HTMLRezDlg->isVisible());

  // The print view replaced the HTML view, so ViewHTML shows it again to try its last item.
  ASSERT_TRUE(test::ClickMenuItem(MainFrm->MainMenu, MainFrm->Action("ViewHTML")));
  QApplication::processEvents();
  ASSERT_TRUE(HTMLRezDlg->isVisible());
  ASSERT_TRUE(Choose(HTMLViewArea(), HTMLRezDlg->PopupMnu, "ZeigeRezeptinStandarddarstellung1"));
  EXPECT_TRUE(showRezDlg->isVisible());
  EXPECT_FALSE(HTMLRezDlg->isVisible());

  // Last: the editor takes the place of the views.
  ASSERT_TRUE(Choose(text, showRezDlg->PopupMnu, "editMnu"));
  EXPECT_TRUE(EditRezDlg->isVisible());
}

// The print view has no text area of its own here, so its pop-up is opened at the centre of the
// window itself.
TEST_F(ViewPopups, ThePrintViewLeadsToHelpLexiconAndTheOtherViews) {
  ASSERT_TRUE(test::ClickMenuItem(MainFrm->MainMenu, MainFrm->Action("ViewPrint")));
  QApplication::processEvents();
  ASSERT_TRUE(PrintRezDlg->isVisible());
  // Works like Choose, but right-clicks the print window directly instead of a viewport.
  const auto choose = [](const char* name) {
    ::testing::AssertionResult done =
        test::PopupItem(PrintRezDlg, PrintRezDlg->rect().center(), PrintRezDlg->PopupMnu, name);
    QApplication::processEvents();
    return done;
  };

  ASSERT_TRUE(choose("HelpBtn"));
  EXPECT_TRUE(HelpOpened("Win_PrintView.htm"));
  ASSERT_TRUE(choose("showLexikonMnu"));
  EXPECT_TRUE(LexShowDlg->isVisible());
  LexShowDlg->close();
  QApplication::processEvents();

  ASSERT_TRUE(choose("showHTMLMnu"));
  EXPECT_TRUE(HTMLRezDlg->isVisible());
  EXPECT_FALSE(PrintRezDlg->isVisible());
  // Each item that leaves the print view is followed by ViewPrint, so the next item is chosen in
  // the print view again.
  ASSERT_TRUE(test::ClickMenuItem(MainFrm->MainMenu, MainFrm->Action("ViewPrint")));
  QApplication::processEvents();
  ASSERT_TRUE(choose("showViewMnu"));
  EXPECT_TRUE(showRezDlg->isVisible());
  EXPECT_FALSE(PrintRezDlg->isVisible());

  ASSERT_TRUE(test::ClickMenuItem(MainFrm->MainMenu, MainFrm->Action("ViewPrint")));
  QApplication::processEvents();
  ASSERT_TRUE(choose("editMnu"));
  EXPECT_TRUE(EditRezDlg->isVisible());
}

}  // namespace
}  // namespace tav
