// The unit of an ingredient line as the windows and printouts show it: in German by the code the
// book stores, in English by the unit's English short name (or its name), in the standard view,
// the editor's list, the print preview, the text view, the shopping list with its text and the
// nutrient calculation. The recipe keeps its codes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/ui/tips_dialog.h"
#include "exchange/print_canvas.h"
#include "exchange/ui/html_view_window.h"
#include "exchange/ui/print_preview_window.h"
#include "kitchen/shopping/shopping_note.h"
#include "kitchen/ui/shopping_dialog.h"
#include "kitchen/ui/shopping_list_window.h"
#include "nutrients/ui/nutrient_calc_dialog.h"
#include "recipedb/recipe_store.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/ingredient_lines_window.h"
#include "recipes/ui/ingredient_pane_window.h"
#include "recipes/ui/recipe_editor_window.h"
#include "services/options_store.h"
#include "services/ui/context_list_box.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;

// What a page layout drew, line by line.
class LineCanvas : public PrintCanvas {
 public:
  void SetFont(int, int, int) override {}
  void TextOut(int, int, const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

bool Holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// The ingredient lines of the recipe and how each language shows their units.
struct Shown {
  const char* amount;
  const char* code;
  const char* text;
  const char* german;
  const char* english;
};
const Shown kLines[] = {
    {"1/3", "Tas", "Dry Sherry", "Tas", "cup"},   // a name: the unit has no short name
    {"2", "EL", "Cornstarch", "EL", "tbsp"},      // its short name
    {"1", "Pk", "Vanilla sugar", "Pk", "pkg"},    // its short name
    {"2-3", "Tas", "Milk", "Tas", "cups"},        // a range counts by its upper end
    {"1", "Pr", "Salt", "Pr", "pinch"},           // one: the singular
    {"1", "Xyz", "Secret spice", "Xyz", "Xyz"}};  // no such unit: its code

class UnitNames : public test::KitchenProgram {
 protected:
  void SetUp() override {
    KitchenProgram::SetUp();
    std::vector<REZZUTAT> lines;
    for (const Shown& s : kLines) lines.push_back(Line(s.amount, s.code, s.text));
    MakeBook({Dish("Sherry-Creme", 4, lines, "Alles verr\xFChren."),
              Dish("Zwieback", 2, {Line("1", "Pk", "Zwieback")}, "Auspacken.")});
  }
  static std::string UnitOf(const Shown& s, const char* lang) {
    return std::string(lang) == "DE" ? s.german : s.english;
  }
  // "1/3 cup Dry Sherry", as the views join amount, unit and text.
  static std::string Joined(const Shown& s, const char* lang) {
    return std::string(s.amount) + " " + UnitOf(s, lang) + " " + s.text;
  }

  void ShowEverywhere(const char* lang) {
    Start(lang);
    ClickRecipe("Sherry-Creme");

    // The standard view's ingredient pane.
    const std::vector<std::string> pane = test::ListTexts(ZutatRezDlg->ZutatLiBo);
    for (const Shown& s : kLines) EXPECT_TRUE(Holds(pane, Joined(s, lang))) << Joined(s, lang);
    Shot(MainFrm, std::string("units_standard_view_") + lang);

    // The print preview, drawn as the printer draws it.
    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"EditMenu", "ViewPrint"}));
    ASSERT_TRUE(PrintRezDlg->isVisible());
    LineCanvas page;
    PrintRezDlg->LayoutRecipePage(page, 1);
    for (const Shown& s : kLines)
      EXPECT_TRUE(Holds(page.texts, Joined(s, lang))) << "preview: " << Joined(s, lang);
    Shot(MainFrm, std::string("units_print_preview_") + lang);

    // The text view.
    ctx().options->SetParaBool(19, false);
    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"EditMenu", "ViewHTML"}));
    ASSERT_TRUE(HTMLRezDlg->isVisible());
    HTMLRezDlg->ApplyHTMLViewMode();
    QApplication::processEvents();
    const std::string text = fromQ(HTMLRezDlg->ViewText->toPlainText());
    for (const Shown& s : kLines) {
      const std::string unitAndText = UnitOf(s, lang) + " " + s.text;
      EXPECT_NE(text.find(unitAndText), std::string::npos) << "text view: " << unitAndText;
    }
    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"EditMenu", "ViewStd"}));

    // The shopping list: the dialog's grid and the text it writes for the editor and printer.
    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "zurEinkaufsliste1"}));
    ASSERT_TRUE(WhileModal(
        [&] {
          QApplication::processEvents();
          if (AssistDlg->isVisible()) test::ClickThroughWindow(AssistDlg->IDCanc);
          std::vector<std::string> rows;
          for (const ShoppingRow& r : EinkaufDlg->GridRows()) rows.push_back(r[2]);
          for (const Shown& s : kLines) {
            const std::string unitAndText = UnitOf(s, lang) + " " + s.text;
            EXPECT_TRUE(Holds(rows, unitAndText)) << "shopping grid: " << unitAndText;
          }
          EXPECT_TRUE(test::Click(EinkaufDlg->editList));
        },
        [] { EXPECT_TRUE(test::Click(KaufRezListDlg->TShopBtn)); }));
    const std::string note = test::ReadAll(KaufListTextPath());
    EXPECT_NE(note.find(std::string("     1/3 ") + UnitOf(kLines[0], lang) + " Dry Sherry\r\n"),
              std::string::npos)
        << note;
    for (const Shown& s : kLines) {
      const std::string unitAndText = " " + UnitOf(s, lang) + " " + s.text + "\r\n";
      EXPECT_NE(note.find(unitAndText), std::string::npos) << "shopping text: " << unitAndText;
    }

    // The nutrient calculation's ingredient grid.
    ClickRecipe("Sherry-Creme");
    ASSERT_TRUE(WhileModal(
        [&] {
          for (size_t i = 0; i < std::size(kLines); ++i) {
            const QTableWidgetItem* unit = BLSZutatDlg->ZutatGrd->item(static_cast<int>(i), 1);
            EXPECT_EQ(unit ? fromQ(unit->text()) : std::string(), UnitOf(kLines[i], lang))
                << "calculation, line " << i;
          }
        },
        [] {
          EXPECT_TRUE(test::ClickMenuPath(MainFrm, {"BLS1", "CalcBLSRezept"}));
        }));

    // The editor's list; the recipe saved from the editor keeps its codes.
    ClickRecipe("Sherry-Creme");
    test::PressKey(Qt::Key_F2);
    ASSERT_TRUE(EditRezDlg->isVisible());
    const std::vector<std::string> edited = test::ListTexts(EditZutatDlg->ZutatLiBo);
    ASSERT_EQ(edited.size(), std::size(kLines));
    for (size_t i = 0; i < edited.size(); ++i)
      EXPECT_EQ(edited[i], std::string(kLines[i].amount) + "\t" + UnitOf(kLines[i], lang) + "\t" +
                               kLines[i].text);
    Shot(MainFrm, std::string("units_editor_") + lang);
    ASSERT_TRUE(test::TypeInto(NEditDlg->TitelEdt, QStringLiteral("Sherry-Creme fein")));
    ASSERT_TRUE(test::Click(EditRezDlg->OKBtn));
    REZINDEX e;
    ASSERT_TRUE(list->RowEntry(RowOf("Sherry-Creme fein"), e));
    REZBLOCK stored;
    ASSERT_TRUE(ctx().dbList->ReadRezBlockByKey(e.bookId, e.number, stored));
    ASSERT_EQ(stored.lines.size(), std::size(kLines));
    for (size_t i = 0; i < std::size(kLines); ++i)
      EXPECT_EQ(stored.lines[i].unit, kLines[i].code) << "stored line " << i;
  }
};

TEST_F(UnitNames, GermanWindowsAndPrintsShowTheCodes) {
  ShowEverywhere("DE");
}

TEST_F(UnitNames, EnglishWindowsAndPrintsShowTheEnglishShortNames) {
  ShowEverywhere("EN");
}

}  // namespace
}  // namespace tav
