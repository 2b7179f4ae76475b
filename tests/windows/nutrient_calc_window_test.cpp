// The nutrient calculation window offscreen: a recipe of the fixture food table, translated
// from the German language file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <filesystem>

#include "nutrients/nutrient_table.h"
#include "nutrients/ui/nutrient_calc_dialog.h"
#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "recipedb/book_test_util.h"
#include "recipedb/ingredient_catalogue.h"
#include "services/tools_module.h"
#include "services/ui/lang_dialog.h"
#include "window_test_support.h"
#include "windows/user_gestures.h"
#include "windows/window_checks.h"

namespace tav {
namespace {

// Builds one recipe line in field order: amount, unit, text, food key and grams, with the final
// field always 0. An empty key leaves the line without a food, and grams of -1 marks the line as
// unimportant, which is why the salt row shows "Unbedeutend".
REZZUTAT Line(const std::string& amount, const std::string& unit, const std::string& text,
              const std::string& key = "", int32_t grams = 0) {
  return REZZUTAT{amount, unit, text, key, grams, 0};
}

// Each test works on one fixture, a book folder holding the CRLF/CP1252 food table, with the
// German texts loaded. The table, the foods and the catalogue are members whose addresses go into
// ctx(), and one dialog is created per test. Show() hands the recipe to the dialog.
class CalcWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy overwrites existing files, so a folder left behind by an earlier run does not make
    // the copy fail.
    std::filesystem::copy(std::string(TAVOLIN_FIXTURES) + "/food_table_crlf_cp1252", b.Data(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // German is written before TLangDlg is created, so GetLangText and the window titles come out
    // in German.
    b.env.userSettings.Write(kRegParam, "AKTLANGUAGE", "DE");
    // Two nutrient numbers, marked as stored, are set here. This is why the Esc test expects
    // exactly two nutrients written back into the recipe.
    b.env.Options().blsRezStoffe = {4, 6};
    ctx().options->blsRezStoffeStored = true;
    lang = std::make_unique<TLangDlg>();
    lang->FormCreate(nullptr);
    // The global LangDlg points into the fixture. TearDown clears it only after the dialog is
    // gone.
    LangDlg = lang.get();
    ctx().nutrients = &table;
    ctx().foods = &foods;
    ctx().ingredients = &catalogue;
    // Both tables must load before the dialog is constructed. FilterListFollowsTheGroups counts
    // combo entries without ever calling Show, so the constructor already reads the table.
    ASSERT_TRUE(table.LoadNutrientTable());
    ASSERT_TRUE(foods.LoadBLSIndex());
    // The decimal comma makes the sums read "151,60". TearDown puts '.' back for the other tests.
    SetDecimalSep(',');
    dlg = std::make_unique<TBLSZutatDlg>();
    recipe.title = "Gem\xFCseteller";
    recipe.servings = 2;
    recipe.servingType = "Portionen";
    // The six lines become five grid rows, because "-gewaschen" joins the line above as "Spinat,
    // gewaschen". So grid row 2 is recipe.lines[3].
    recipe.lines = {Line("", "", "*Salat"),
                    Line("200", "g", "Spinat", "G101000"),
                    Line("", "", "-gewaschen"),
                    Line("100", "g", "Kidneybohnen"),
                    Line("1", "Prise", "Salz", "", -1),
                    Line("3", "EL", "Linsen", "H102000")};
  }
  void TearDown() override {
    // The dialog is destroyed while LangDlg and the ctx() tables are still valid.
    dlg.reset();
    LangDlg = nullptr;
    SetDecimalSep('.');
  }
  std::string Cell(QTableWidget* g, int r, int c) {
    const QTableWidgetItem* item = g->item(r, c);
    // A missing item reads as an empty string, so a wrong row fails the comparison instead of
    // crashing.
    return item ? fromQ(item->text()) : std::string();
  }
  void Show() {
    dlg->LoadRecipeBlockForCalc(&recipe);
    dlg->show();
    // Processing events lets the handlers that run at show time finish before any widget is
    // checked.
    QApplication::processEvents();
  }

  test::BookEnv b;
  std::unique_ptr<TLangDlg> lang;
  NutrientTable table;
  FoodDatabase foods;
  IngredientCatalogue catalogue;
  std::unique_ptr<TBLSZutatDlg> dlg;
  REZBLOCK recipe;
};

TEST_F(CalcWindow, ShowsTheLinesTheirColoursAndTheSums) {
  Show();
  EXPECT_EQ(fromQ(dlg->windowTitle()), "N\xE4hrwertberechnung nach BLS");
  EXPECT_EQ(fromQ(dlg->TitleTxt->text()), "Gem\xFCseteller");
  QTableWidget* g = dlg->ZutatGrd;
  ASSERT_EQ(g->rowCount(), 5);
  EXPECT_EQ(fromQ(g->horizontalHeaderItem(4)->text()), GetLangText(610));
  EXPECT_EQ(Cell(g, 1, 2), "Spinat, gewaschen");
  EXPECT_EQ(Cell(g, 1, 4), "200 g");
  EXPECT_EQ(Cell(g, 2, 4), "100 g");
  // The -1 grams of the salt line appear as "Unbedeutend" instead of a weight.
  EXPECT_EQ(Cell(g, 3, 4), "Unbedeutend");
  EXPECT_EQ(Cell(g, 4, 4), "30 g");
  // Heading dark, with food and weight green, weight without food yellow (the first row is
  // selected).
  EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0x40, 0x40, 0x40));
  EXPECT_EQ(g->item(0, 0)->foreground().color(), QColor(0xFF, 0xFF, 0));
  EXPECT_EQ(g->item(1, 0)->background().color(), QColor(0xE0, 0xFF, 0xE0));
  EXPECT_EQ(g->item(2, 0)->background().color(), QColor(0xFF, 0xFF, 0xE0));
  // Salt, marked unimportant, is green although it has no food. Only the bean row, with a weight
  // but no food, is yellow.
  EXPECT_EQ(g->item(3, 0)->background().color(), QColor(0xE0, 0xFF, 0xE0));
  // Clicking a heading hides the weight group, the food button and the messages.
  EXPECT_FALSE(dlg->MengeGrp->isVisible());
  EXPECT_FALSE(dlg->GetBLSCodeBtn->isVisible());

  // All nutrients: "à Portion" above the per-serving column; incomplete in red.
  EXPECT_EQ(fromQ(dlg->StoffGrd->horizontalHeaderItem(2)->text()), "\xE0 Portion");
  EXPECT_EQ(fromQ(dlg->ErrMsg3Txt->text()), GetLangText(410));
  EXPECT_EQ(dlg->ErrMsg3Txt->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
  EXPECT_EQ(dlg->StoffGrd->rowCount(), table.GetStoffCount());
  EXPECT_EQ(Cell(dlg->StoffGrd, 4, 0), "Energie (kcal)");
  // Only the rows that have a food add energy: spinach gives 46 and the lentils give 105,6. The
  // beans have no key and the salt is unimportant, so they add nothing.
  EXPECT_EQ(Cell(dlg->StoffGrd, 4, 1), "151,60");  // 46 + 105,6
  // Per serving: 151,60 / 2 servings = 75,80.
  EXPECT_EQ(Cell(dlg->StoffGrd, 4, 2), "75,80");
  EXPECT_EQ(Cell(dlg->StoffGrd, 4, 4), "kcal");
}

TEST_F(CalcWindow, RepairingTheLinesCompletesTheCalculation) {
  Show();
  // The hook takes the place of the food chooser. It fills in key and name and returns true to
  // accept them; it also checks that the search text is the row's ingredient text.
  dlg->chooseFood = [](const std::string& search, std::string& key, std::string& name) {
    EXPECT_EQ(search, "Kidneybohnen");
    key = "H101000";
    name = "Gr\xFCne Erbsen, getrocknet";
    return true;
  };
  // Row 2 is the bean line, recipe.lines[3].
  dlg->ZutatGrd->setCurrentCell(2, 0);
  EXPECT_TRUE(dlg->MengeGrp->isVisible());
  EXPECT_TRUE(dlg->CalcOKRdb->isChecked());
  EXPECT_EQ(fromQ(dlg->ErrMsgTxt->text()), GetLangText(405));
  EXPECT_EQ(fromQ(dlg->ErrMsg2Txt->text()), GetLangText(406));
  dlg->GetBLSCodeBtn->click();
  EXPECT_EQ(Cell(dlg->ZutatGrd, 2, 3),
            "Gr\xFC"
            "ne Erbsen, getrocknet");
  EXPECT_EQ(fromQ(dlg->ErrMsgTxt->text()), "");
  EXPECT_EQ(fromQ(dlg->ErrMsg3Txt->text()), GetLangText(409));
  // Once every line is complete, text 409 is shown in green where the red 410 stood before.
  EXPECT_EQ(dlg->ErrMsg3Txt->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
  dlg->ManGrammEdt->setText("150");  // typing selects the manual mode
  EXPECT_TRUE(dlg->ManInputRdb->isChecked());
  EXPECT_EQ(Cell(dlg->ZutatGrd, 2, 4), "150 g");
  // Column 3 holds the selected line alone: the 150 g of the new food.
  EXPECT_EQ(Cell(dlg->StoffGrd, 4, 3), "546,00");  // the selected line's own value

  // The filter list: a group shows its nutrients, and the choice is kept as option 53.
  dlg->BLSFilterCoBo->setCurrentIndex(2);  // "Mineralstoffe"
  // The filter index is written to option 53 as soon as the selection changes.
  EXPECT_EQ(ctx().options->Int(53), 2);
  ASSERT_EQ(dlg->StoffGrd->rowCount(), 1);
  EXPECT_EQ(Cell(dlg->StoffGrd, 0, 0), "Natrium");

  // Closing with Esc stores sums, keys and weights into the edited recipe.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Only Esc stores the results; ClosingByTheTitleBarStoresNothing shows that close() stores
  // nothing.
  QApplication::sendEvent(dlg.get(), &esc);
  EXPECT_FALSE(dlg->isVisible());
  ASSERT_EQ(recipe.nutrients.size(), 2u);
  EXPECT_STREQ(recipe.nutrients[0].code, "GCAL");
  // 46 + 546 + 105,6 = 697,60, the recipe total after the repair.
  EXPECT_EQ(recipe.nutrients[0].value, "697,60");  // 46 + 546 + 105,6
  EXPECT_EQ(recipe.lines[3].blsCode, "H101000");
  EXPECT_EQ(recipe.lines[3].grams, 150);
}

// A double click on a line chooses its food; the manual button brings the typed grams back.
TEST_F(CalcWindow, ByMouseALineGetsItsFoodAndItsGrams) {
  Show();
  std::string asked;
  dlg->chooseFood = [&](const std::string& search, std::string& key, std::string& name) {
    asked = search;
    key = "H101000";
    name = "Gr\xFCne Erbsen, getrocknet";
    return true;
  };
  ASSERT_TRUE(test::DoubleClickCell(dlg->ZutatGrd, 2, 0));
  EXPECT_EQ(asked, "Kidneybohnen");
  EXPECT_EQ(Cell(dlg->ZutatGrd, 2, 3),
            "Gr\xFC"
            "ne Erbsen, getrocknet");
  ASSERT_TRUE(test::TypeInto(dlg->ManGrammEdt, "150"));
  EXPECT_EQ(Cell(dlg->ZutatGrd, 2, 4), "150 g");
  // Switching to unimportant and back keeps the typed 150, which returns together with the manual
  // button.
  ASSERT_TRUE(test::ClickBox(dlg->EgalRdb));
  EXPECT_EQ(Cell(dlg->ZutatGrd, 2, 4), "Unbedeutend");
  ASSERT_TRUE(test::ClickBox(dlg->ManInputRdb));
  EXPECT_EQ(Cell(dlg->ZutatGrd, 2, 4), "150 g");
}

TEST_F(CalcWindow, ClosingByTheTitleBarStoresNothing) {
  Show();
  dlg->ZutatGrd->setCurrentCell(2, 0);
  dlg->EgalRdb->click();
  EXPECT_EQ(fromQ(dlg->ErrMsg3Txt->text()), GetLangText(409));
  EXPECT_EQ(Cell(dlg->ZutatGrd, 2, 4), "Unbedeutend");
  dlg->close();
  EXPECT_TRUE(recipe.nutrients.empty());
  // The grams were changed only inside the dialog. Without the Esc path the recipe line keeps its
  // 0.
  EXPECT_EQ(recipe.lines[3].grams, 0);
}

TEST_F(CalcWindow, UnimportantAndBackToAutomatic) {
  Show();
  dlg->ZutatGrd->setCurrentCell(2, 0);
  dlg->EgalRdb->click();
  // The dialog's own line copy marks unimportant as -1 and automatic as 0.
  EXPECT_EQ(dlg->lines[2].gramsSetting, -1);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(dlg->AutoCalcRdb, &release);  // the label stands for its button
  EXPECT_EQ(dlg->lines[2].gramsSetting, 0);
  // Automatic takes the weight from the line's own amount, 100 g.
  EXPECT_EQ(Cell(dlg->ZutatGrd, 2, 4), "100 g");
  EXPECT_TRUE(dlg->CalcOKRdb->isChecked());
}

TEST_F(CalcWindow, ReportAndHelp) {
  Show();
  dlg->OutputResultBtn->click();
  // The report is written under the root's HTML folder and opened through the shell, which gives
  // entry 0 of opened.
  const std::string page = test::ReadAll(b.env.Root() + "HTML/blsvalues.html");
  EXPECT_NE(page.find("<font face=\"Arial\">Rezept: Gem\xFCseteller</font>"), std::string::npos);
  EXPECT_NE(page.find("<font face=\"Arial\">Spinat, gewaschen</font>"), std::string::npos);
  EXPECT_NE(page.find(GetLangText(410)), std::string::npos);
  TToolsMod tools;
  // The help button looks up its page through ctx().tools, so a tools module must be present
  // before the click.
  ctx().tools = &tools;
  dlg->HelpBtn->click();
  ASSERT_EQ(b.env.shell.opened.size(), 2u);
  EXPECT_EQ(b.env.shell.opened[0], b.env.Root() + "HTML/blsvalues.html");
  EXPECT_EQ(b.env.shell.opened[1], b.Data() + "DE/Help/Dlg_BLSNCalc.htm");
}

TEST_F(CalcWindow, LooksTidy) {
  Show();
  // A fixed size keeps the screenshot comparable from run to run.
  dlg->resize(960, 640);
  dlg->ZutatGrd->setCurrentCell(2, 0);
  EXPECT_TRUE(dlg->ErrMsgTxt->isVisible());
  test::Shot(dlg.get(), "nutrient_calculation");
}

TEST_F(CalcWindow, FilterListFollowsTheGroups) {
  // Three entries exist without Show, filled from the table when the dialog was built.
  EXPECT_EQ(dlg->BLSFilterCoBo->count(), 3);
  table.Groups().push_back({"Aaa", 9, false});
  table.FillFilterGroupCombos();
  ASSERT_EQ(dlg->BLSFilterCoBo->count(), 4);
  EXPECT_EQ(fromQ(dlg->BLSFilterCoBo->itemText(1)), "Aaa");
  dlg.reset();
  // Refilling after the dialog is destroyed must not touch its freed combo box; the table's own
  // filter list still holds the 4 entries.
  table.FillFilterGroupCombos();  // the window is gone and no longer called
  EXPECT_EQ(table.FilterEntries().size(), 4u);
}

}  // namespace
}  // namespace tav
