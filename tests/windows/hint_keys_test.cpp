// A hint that comes after the user's own action stands over the window without taking the
// keyboard: in the export window, a format chosen by its letter brings its hint and the next
// key, Enter or the Start button's letter, starts the export (the log's first line saying what
// to do in full); in the main window and the options window the next key works them as well.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <string>

#include "app/ui/options_dialog.h"
#include "app/ui/tips_dialog.h"
#include "exchange/ui/export_dialog.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/power_search_dialog.h"
#include "recipes/ui/recipe_editor_window.h"
#include "support/test_seams.h"
#include "windows/kitchen_program.h"
#include "windows/window_checks.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;

class HintKeys : public test::KitchenProgram {
 protected:
  void SetUp() override {
    KitchenProgram::SetUp();
    MakeBook({Dish("Linsensuppe", 4, {Line("300", "g", "Linsen")}, "Weich kochen.")});
  }
  // A key pressed where the focus is; a button pressed by its letter clicks after Qt's animated
  // press (100 ms).
  static void Press(const QKeySequence& key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "nothing has the focus";
    QTest::keyClick(focus, key[0].key(), key[0].keyboardModifiers());
    QTest::qWait(150);
  }

  // The current recipe exported as Meal-Master: the format chosen by its letter, then `start`.
  void ExportAsMealMaster(const char* lang, bool startByEnter) {
    Start(lang);
    ClickRecipe("Linsensuppe");
    const std::string file = env.Root() + "Export/linsen.mm";
    bool asked = false;
    const bool came = WhileModal(
        [&] {
          TExportDlg* dlg = ExportDlg;
          test::SetFileChooser([&](std::string& name) {
            asked = true;
            name = file;
            return true;
          });
          ASSERT_TRUE(QTest::qWaitFor([dlg] { return QApplication::activeWindow() == dlg; }, 1000));
          // The first line of the log, whole, without scrolling.
          ASSERT_GE(dlg->LogLiBo->count(), 1);
          EXPECT_TRUE(dlg->LogLiBo->viewport()->rect().contains(
              dlg->LogLiBo->visualItemRect(dlg->LogLiBo->item(0))))
              << fromQ(dlg->LogLiBo->item(0)->text());
          EXPECT_EQ(dlg->LogLiBo->horizontalScrollBar()->maximum(), 0);
          Shot(dlg, std::string("export_window_keys_") + lang);

          Press(QKeySequence::mnemonic(dlg->mMMFmtRdb->text()));
          ASSERT_TRUE(dlg->mMMFmtRdb->isChecked());
          ASSERT_TRUE(QTest::qWaitFor([] { return AssistDlg->isVisible(); }, 1000));
          EXPECT_EQ(AssistDlg->CurrentTip(), 0);
          // Given the time a window manager takes, the hint has still not taken the keyboard.
          EXPECT_FALSE(
              QTest::qWaitFor([] { return QApplication::activeWindow() == AssistDlg; }, 300));
          EXPECT_EQ(QApplication::activeWindow(), dlg);
          if (startByEnter)
            Press(QKeySequence(Qt::Key_Return));
          else
            Press(QKeySequence::mnemonic(dlg->OKBtn->text()));
          EXPECT_TRUE(asked) << "the export did not start";
          EXPECT_TRUE(AssistDlg->isVisible());  // the hint stays to be read
        },
        [] {
          EXPECT_TRUE(test::ClickMenuPath(MainFrm, {"FileMenu", "FileExport"}));
        });
    ASSERT_TRUE(came);
    const std::string written = test::ReadAll(file);
    EXPECT_NE(written.find("Linsensuppe"), std::string::npos) << written;
    EXPECT_NE(written.find("MMMMM"), std::string::npos) << written;
  }
};

// The same for the hints that come after the user's action in the main window: a recipe saved
// in the editor, the week plan opened, a power search run; the options window's box for HTML
// pages. The next key still works the window the user works in.
TEST_F(HintKeys, HintsAfterAnActionInTheMainWindowLeaveItTheKeyboard) {
  Start("EN");
  ClickRecipe("Linsensuppe");
  Press(QKeySequence(Qt::Key_F2));
  ASSERT_TRUE(EditRezDlg->isVisible());
  ASSERT_TRUE(test::TypeInto(NEditDlg->TitelEdt, QStringLiteral("Linsensuppe mit Speck")));
  Press(QKeySequence::mnemonic(EditRezDlg->OKBtn->text()));
  ASSERT_FALSE(EditRezDlg->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([] { return AssistDlg->isVisible(); }, 1000));
  EXPECT_EQ(AssistDlg->CurrentTip(), 1);
  EXPECT_FALSE(QTest::qWaitFor([] { return QApplication::activeWindow() == AssistDlg; }, 300));
  Press(QKeySequence(Qt::Key_F2));  // the editor again, for the recipe saved
  EXPECT_TRUE(EditRezDlg->isVisible());
  EXPECT_EQ(fromQ(NEditDlg->TitelEdt->text()), "Linsensuppe mit Speck");
  test::ClickThroughWindow(AssistDlg->IDCanc);
  ASSERT_TRUE(test::Click(EditRezDlg->CancelBtn));

  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Wochenplan1", "WPlan"}));
  ASSERT_TRUE(QTest::qWaitFor([] { return AssistDlg->isVisible(); }, 1000));
  EXPECT_EQ(AssistDlg->CurrentTip(), 20);
  EXPECT_FALSE(QTest::qWaitFor([] { return QApplication::activeWindow() == AssistDlg; }, 300));
  EXPECT_EQ(QApplication::activeWindow(), MainFrm);
  test::ClickThroughWindow(AssistDlg->IDCanc);

  ASSERT_TRUE(WhileModal(
      [] {
        EXPECT_TRUE(test::TypeInto(PSearchDlg->TitelEdt, QStringLiteral("Linsen")));
        EXPECT_TRUE(test::Click(PSearchDlg->StartBtn));
      },
      [] {
        EXPECT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "Powersuche1"}));
      }));
  ASSERT_TRUE(QTest::qWaitFor([] { return AssistDlg->isVisible(); }, 1000));
  EXPECT_EQ(AssistDlg->CurrentTip(), 7);
  EXPECT_FALSE(QTest::qWaitFor([] { return QApplication::activeWindow() == AssistDlg; }, 300));
  EXPECT_EQ(QApplication::activeWindow(), MainFrm);
  test::ClickThroughWindow(AssistDlg->IDCanc);

  // In the options window, the box that brings the hint about HTML pages keeps the keyboard.
  ASSERT_TRUE(WhileModal(
      [] {
        TParaDlg* options = ParaDlg;
        for (int i = 0; i < options->ParamSheet->count(); ++i) {
          if (options->ParamSheet->widget(i)->objectName() != QLatin1String("HTMLPnl")) continue;
          ASSERT_TRUE(
              test::ClickTab(options->ParamSheet->tabBar(), options->ParamSheet->tabText(i)));
        }
        ASSERT_TRUE(test::ClickBox(options->ShowHTMLExportChk));
        ASSERT_TRUE(QTest::qWaitFor([] { return AssistDlg->isVisible(); }, 1000));
        EXPECT_EQ(AssistDlg->CurrentTip(), 3);
        EXPECT_FALSE(
            QTest::qWaitFor([] { return QApplication::activeWindow() == AssistDlg; }, 300));
        EXPECT_EQ(QApplication::activeWindow(), options);
        EXPECT_TRUE(options->ShowHTMLExportChk->hasFocus());
      },
      [] {
        EXPECT_TRUE(test::ClickMenuPath(MainFrm, {"Extras1", "Optionen"}));
      }));
}

TEST_F(HintKeys, EnterStartsTheExportAfterTheFormatsHintInGerman) {
  ExportAsMealMaster("DE", true);
}

TEST_F(HintKeys, TheStartLetterStartsTheExportAfterTheFormatsHintInEnglish) {
  ExportAsMealMaster("EN", false);
}

}  // namespace
}  // namespace tav
