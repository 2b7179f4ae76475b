// Energy and nutrients of one serving read the same wherever they are shown or written, whatever
// servings the recipe is shown for: the standard view's figures (the stored whole recipe's
// divided by its own servings) on paper and in the print preview, in the text and HTML views and
// the HTML page, in the readable text and in the exchange files; and each exchange file read back
// by our import shows them so again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "exchange/page_output.h"
#include "exchange/print_layout.h"
#include "exchange/recipe_list_snapshot.h"
#include "export_test_support.h"
#include "nutrients/nutrient_table.h"
#include "platform/numbers.h"
#include "recipedb/recipe_records.h"
#include "recipedb/servings.h"
#include "recipes/recipe_view.h"
#include "services/context.h"
#include "services/options_store.h"

namespace tav {
namespace {

using Figures = std::map<std::string, std::string>;  // label -> value

// The figures chosen for every output kind, each with a label of its own. The text exports
// write the energy figure last: of several energy lines the import keeps the last.
struct Wanted {
  int32_t id;
  const char* label;
  const char* code;
};
constexpr Wanted kFigures[] = {{kFigureNutrient, "Energie (kcal)", "GCAL"},
                               {kFigureNutrient, "Energie (kJ)", "GJ"},
                               {kFigureNutrient, "Fett", "ZF"},
                               {kFigureNutrient, "Protein", "ZE"},
                               {kFigureNutrient, "Natrium", "MNA"},
                               {kFigureEnergy, "Energie pro Portion", ""}};
constexpr const char* kEnergy = "Energie pro Portion";

// A recorder of the printed pages: every text drawn, one line each.
class PaperDevice : public PrintDevice, public PrintCanvas {
 public:
  int PageWidth() const override { return 2480; }
  int PageHeight() const override { return 3508; }
  bool BeginJob(const std::string&) override { return true; }
  void NewPage() override {}
  bool EndJob() override { return true; }
  PrintCanvas& Canvas() override { return *this; }
  void SetFont(int, int, int) override {}
  void TextOut(int, int, const std::string& text) override { drawn += text + "\r\n"; }
  std::string drawn;
};

// The value after "label: " (or "label pro Portion: ", as the exchange formats name one
// serving's value) up to the line's end or "<br>"; absent when no line names the label.
void Collect(const std::string& output, const std::string& label, Figures& into) {
  for (const std::string& head : {label + ": ", label + " pro Portion: "}) {
    const size_t at = output.find(head);
    if (at == std::string::npos) continue;
    const size_t from = at + head.size();
    const size_t end = std::min(output.find("\r\n", from), output.find("<br>", from));
    into[label] = output.substr(from, end == std::string::npos ? end : end - from);
    return;
  }
}

Figures Written(const std::string& output) {
  Figures figures;
  for (const Wanted& w : kFigures) Collect(output, w.label, figures);
  return figures;
}

// The number a figure starts with ("1000,00 kcal" -> 1000).
double Number(const std::string& value) {
  std::string n = value;
  std::replace(n.begin(), n.end(), ',', '.');
  return ReadNumber(n);
}

struct Case {
  const char* what;
  int own;     // the recipe's servings
  int chosen;  // the servings it is shown, printed and exported for
  std::vector<std::pair<const char*, const char*>> stored;
  // How far the energy in kJ of one serving may be off once a Meal-Master or RezKonv file is
  // read back: their import stores whole kcal, and no whole kcal of the servings written gives
  // some figures in kJ (1999 kcal for 6 servings, 1394 kJ each, written for 1: 333 kcal are
  // 1393 kJ, 334 are 1397).
  int kJOffInText = 0;
};

class ServingFigures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(table.ReadFieldsFile(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/DE/Fields.bls"));
    nutrientsBefore = ctx().nutrients;
    ctx().nutrients = &table;
    for (const char* name : {"ViewTPL.html", "QViewTPL.html", "IndexTPL.html"})
      test::WriteAll(e.env.Root() + "HTML/" + name,
                     test::ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/HTML/" + name));
    SetDecimalSep(',');  // a German system: the stored values have a decimal comma
    choice.keyFigures.clear();
    for (const int kind : {kKeyFiguresScreen, kKeyFiguresHtml, kKeyFiguresText, kKeyFiguresPrint})
      for (const Wanted& w : kFigures)
        choice.keyFigures.push_back(test::Figure(kind, w.id, w.label, w.code));
    e.exporter.keyFigures = &choice;
  }
  void TearDown() override {
    ctx().nutrients = nutrientsBefore;
    ctx().options->SetParaBool(16, false);
    SetChosenServings(0);
    SetDecimalSep('.');
  }

  // A lentil stew of the case's servings and stored figures, stored in "Ziel" and current in
  // the list.
  void Store(const Case& c) {
    REZBLOCK r;
    ClearRezBlock(r);
    r.title = "Linseneintopf " + std::to_string(++recipesStored);
    r.servings = c.own;
    r.servingType = "Portionen";
    r.lines = {{"500", "g", "Linsen", "", 0, 0},
               {"150", "g",
                "Speckw\xFC"
                "rfel",
                "", 0, 0},
               {"2", "", "Karotten", "", 0, 0},
               {"1,5", "l", "Gem\xFCsebr\xFChe", "", 0, 0}};
    r.text = "Linsen mit dem Gem\xFCse weich kochen.";
    for (const auto& [code, value] : c.stored) r.nutrients.push_back(test::Nutrient(code, value));
    e.AddRecipes({r});
    e.exporter.list = e.AllRows();
    for (size_t row = 0; row < e.list.items.size(); ++row) {
      if (e.list.items[row].title != r.title) continue;
      e.exporter.list.selected[row] = 1;
      e.exporter.list.currentRow = static_cast<int>(row);
      item = e.list.items[row].index;
    }
  }

  // The standard view's figures of the current recipe shown at `servings` (0: its own).
  Figures StandardView(int servings) {
    SetChosenServings(servings);
    REZBLOCK shown;
    EXPECT_TRUE(ReadRecipeOfListItem(item, false, shown));
    ScaleToChosenServings(shown);
    Figures figures;
    for (const KeyFigureRow& row : KeyFigureRows(shown, &choice, kKeyFiguresScreen))
      figures[row.label] = row.value;
    return figures;
  }
  // The standard view's figures of a recipe read back by the import.
  Figures ReadBack(const std::string& file, const std::string& book) {
    const std::vector<REZBLOCK> back = e.ImportInto(file, book);
    EXPECT_EQ(back.size(), 1u) << test::ReadAll(file);
    if (back.empty()) return {};
    SetChosenServings(0);
    REZBLOCK shown = back[0];
    ScaleToChosenServings(shown);
    Figures figures;
    for (const KeyFigureRow& row : KeyFigureRows(shown, &choice, kKeyFiguresScreen))
      figures[row.label] = row.value;
    return figures;
  }

  test::ExportEnv e;
  NutrientTable table;
  NutrientTable* nutrientsBefore = nullptr;
  KeyFigureChoice choice;
  int recipesStored = 0;
  int item = -1;  // the current recipe's item data
};

TEST_F(ServingFigures, EveryPlaceShowsAndEveryFileCarriesTheStandardViewsFigures) {
  const Case cases[] = {
      {"its own servings", 3, 3, {{"GCAL", "3000"}, {"ZF", "60,6"}, {"MNA", "10"}}},
      {"more servings", 3, 6, {{"GCAL", "3000"}, {"ZF", "60,6"}, {"MNA", "10"}}},
      {"fewer servings", 4, 2, {{"GCAL", "2000,00"}, {"ZF", "45,50"}, {"MNA", "250,00"}}},
      {"thirds", 3, 7, {{"GCAL", "2000,00"}, {"GJ", "8370,00"}, {"ZF", "12,50"}, {"MNA", "35,5"}}},
      {"a whole that would round past a serving", 4, 2, {{"GCAL", "2999"}}, 1},
      {"energy stored in kJ only", 4, 10, {{"GJ", "8370"}, {"ZE", "80,25"}}},
      {"one serving of its own", 1, 4, {{"GCAL", "420"}, {"ZF", "15,30"}}},
      {"down to one serving", 6, 1, {{"GCAL", "1999"}, {"ZF", "50"}}, 1},
      {"thousands of servings", 3000, 7, {{"GCAL", "10"}, {"MNA", "900"}}},
  };
  int book = 0;
  for (const bool kj : {false, true}) {
    ctx().options->SetParaBool(16, kj);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (kj ? ", in kJ" : ", in kcal"));
      Store(c);
      const Figures standard = StandardView(0);
      ASSERT_TRUE(standard.count(kEnergy)) << "the recipe shows its energy per serving";
      EXPECT_EQ(StandardView(c.chosen), standard) << "standard view";

      SetChosenServings(c.chosen);
      RecipePrintView view;
      view.keyFigures = &choice;
      ASSERT_TRUE(view.LoadPreviewRecipe(item, false));
      PaperDevice preview, paper;
      view.PageWidth = preview.PageWidth();
      view.PageHeight = preview.PageHeight();
      view.SetRecipeMargins();
      view.LayoutRecipePage(preview, 1);
      EXPECT_EQ(Written(preview.drawn), standard) << "print preview\n" << preview.drawn;
      ASSERT_TRUE(view.PrintRecipe(paper, view.Recipe, view.OwnServings));
      EXPECT_EQ(Written(paper.drawn), standard) << "printout\n" << paper.drawn;

      ASSERT_TRUE(ExportPreview(e.exporter, true));
      const std::string html = test::ReadAll(PreviewFilePath(true));
      EXPECT_EQ(Written(html), standard) << "HTML view\n" << html;
      ShowRecipeHTML(e.exporter);
      const std::string page = test::ReadAll(e.Path("Rezept.html"));
      EXPECT_EQ(Written(page), standard) << "HTML page\n" << page;
      ASSERT_TRUE(ExportPreview(e.exporter, false));
      const std::string text = test::ReadAll(PreviewFilePath(false));
      EXPECT_EQ(Written(text), standard) << "text view\n" << text;
      e.Export(kFormatText, kSetCurrent, "Eintopf.txt");
      EXPECT_EQ(Written(test::ReadAll(e.Path("Eintopf.txt"))), standard) << "text export";

      // Meal-Master and RezKonv write one serving's figures, energy with the decimals the
      // import needs to multiply the whole back; read back, the energy is the recipe's.
      for (const auto& [format, name] :
           {std::pair<uint8_t, std::string>{kFormatMealMaster, "mm"}, {kFormatRezKonv, "rk"}}) {
        SCOPED_TRACE(name);
        const std::string file = "Eintopf." + name;
        e.Export(format, kSetCurrent, file);
        const std::string written = test::ReadAll(e.Path(file));
        const Figures out = Written(written);
        EXPECT_EQ(out.size(), standard.size()) << written;
        for (const auto& [label, value] : standard) {
          if (!out.count(label)) continue;
          if (std::string(label).starts_with("Energie")) {
            // The view cuts the energy to whole units or shows two decimals.
            EXPECT_LT(std::fabs(Number(out.at(label)) - Number(value)), 1) << label << written;
            if (label == kEnergy) {
              EXPECT_EQ(std::trunc(Number(out.at(label))), Number(value));
            }
          } else {
            EXPECT_EQ(out.at(label), value) << label << written;
          }
        }
        const Figures back = ReadBack(e.Path(file), "B" + std::to_string(++book));
        ASSERT_TRUE(back.count(kEnergy)) << written;
        if (kj) {
          EXPECT_LE(std::fabs(Number(back.at(kEnergy)) - Number(standard.at(kEnergy))),
                    c.kJOffInText)
              << written;
        } else {
          EXPECT_EQ(back.at(kEnergy), standard.at(kEnergy)) << written;
        }
      }

      // CookML carries the whole recipe's values at the servings it writes: read back, each
      // stored nutrient's figures are the recipe's.
      e.Export(kFormatCookML, kSetCurrent, "Eintopf.cml");
      const std::string cookml = test::ReadAll(e.Path("Eintopf.cml"));
      EXPECT_NE(cookml.find("servingqty=\"" + std::to_string(c.chosen) + "\""), std::string::npos);
      const Figures back = ReadBack(e.Path("Eintopf.cml"), "C" + std::to_string(++book));
      for (const Wanted& w : kFigures) {
        const bool stored = std::any_of(c.stored.begin(), c.stored.end(), [&](const auto& s) {
          return s.first == std::string(w.code);
        });
        // A figure worked out from the other energy unit takes the whole units of the stored
        // value alone, which a scaled whole cannot keep.
        if (w.id == kFigureNutrient && !stored && c.own != c.chosen) continue;
        const std::string want = standard.count(w.label) ? standard.at(w.label) : "";
        const std::string got = back.count(w.label) ? back.at(w.label) : "";
        if (c.chosen == 1 && w.id == kFigureNutrient) {
          // One serving's nutrient is shown as stored: the value written with a decimal point.
          EXPECT_EQ(Number(got), Number(want)) << w.label << "\n" << cookml;
        } else {
          EXPECT_EQ(got, want) << w.label << "\n" << cookml;
        }
      }
    }
  }
}

// The examples as the user sees them: 3000 kcal for 3 servings is 1000 a serving also
// for 6; 2000 kcal for 4 servings is 500 a serving also printed for 2; and a recipe of 2
// servings exported for 4 carries 4000 kcal, 1000 a serving.
TEST_F(ServingFigures, TheExamplesOfOtherServings) {
  Store({"", 3, 3, {{"GCAL", "3000"}}});
  SetChosenServings(6);
  ASSERT_TRUE(ExportPreview(e.exporter, false));
  EXPECT_NE(test::ReadAll(PreviewFilePath(false)).find(":Energie pro Portion: 1000 kcal\r\n"),
            std::string::npos);

  Store({"", 4, 4, {{"GCAL", "2000"}}});
  SetChosenServings(2);
  RecipePrintView view;
  view.keyFigures = &choice;
  ASSERT_TRUE(view.LoadPreviewRecipe(item, false));
  PaperDevice paper;
  ASSERT_TRUE(view.PrintRecipe(paper, view.Recipe, view.OwnServings));
  EXPECT_NE(paper.drawn.find("Energie pro Portion: 500 kcal\r\n"), std::string::npos)
      << paper.drawn;

  Store({"", 2, 2, {{"GCAL", "2000"}}});
  SetChosenServings(4);
  e.Export(kFormatCookML, kSetCurrent, "vier.cml");
  EXPECT_NE(test::ReadAll(e.Path("vier.cml")).find("<content type=\"GCAL\" value=\"4000\"/>"),
            std::string::npos);
  e.Export(kFormatRezKonv, kSetCurrent, "vier.rk");
  const std::string rk = test::ReadAll(e.Path("vier.rk"));
  EXPECT_NE(rk.find(":Energie pro Portion: 1000 kcal\r\n"), std::string::npos) << rk;
  EXPECT_NE(rk.find("     Menge: 4 Portionen\r\n"), std::string::npos) << rk;
}

}  // namespace
}  // namespace tav
