// What our own writers write, our readers read back with the same meaning: descriptions with
// dashes of their own or with no ingredient above them, ranges, the energy of one serving, the
// source and creator of RezKonv's source block and text lines that look like key figures. Each
// case is a fixture of the shape that changed on a round trip through Meal-Master, RezKonv or
// CookML.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "exchange/import_fields.h"
#include "export_test_support.h"
#include "nutrients/nutrient_table.h"
#include "platform/numbers.h"
#include "recipedb/recipe_records.h"
#include "services/context.h"
#include "services/dates.h"

namespace tav {
namespace {

using test::Ansi;
using test::ExpectLines;

using Format = test::ExchangeFormat;
using test::kExchangeFormats;

// The stored value of a nutrient; "" without it.
std::string NutrientValue(const REZBLOCK& r, const char* code) {
  for (const REZSTOFFMENGE& n : r.nutrients)
    if (std::strncmp(n.code, code, sizeof n.code) == 0) return n.value;
  return std::string();
}

class KeptMeaning : public ::testing::Test {
 protected:
  void SetUp() override {
    e.ChooseFigures({{kFigureAllRemarks}, {kFigureKeywords, "Stichwort"}, {kFigureEnergy}});
  }
  void TearDown() override {
    if (nutrientsBefore) ctx().nutrients = *nutrientsBefore;
  }
  // The shipped nutrient table gives the units of the nutrient figures while the test runs.
  void UseNutrientTable() {
    ASSERT_TRUE(table.ReadFieldsFile(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/DE/Fields.bls"));
    nutrientsBefore = ctx().nutrients;
    ctx().nutrients = &table;
  }
  // The fixture imported and stored in "Ziel", which the exports write.
  std::vector<REZBLOCK> First(const char* fixture) {
    Store(e.ImportInto(test::Fixture(fixture), "Quelle"));
    return e.Recipes("Ziel");
  }
  void Store(const std::vector<REZBLOCK>& recipes) {
    e.AddRecipes(recipes);
    e.exporter.list = e.AllRows();
  }
  // "Ziel" exported in the format and read back into a book of its own.
  std::vector<REZBLOCK> Back(const Format& f) {
    e.Export(f.format, kSetAll, f.name);
    return e.ImportInto(e.Path(f.name), f.name);
  }
  std::string Written(const Format& f) const { return test::ReadAll(e.Path(f.name)); }
  // Recipes of these servings and energies, each exported with its energy line as written
  // and read back with the same energy, in Meal-Master and RezKonv.
  struct EnergyCase {
    int servings;
    const char* kcal;
    const char* line;
  };
  void ExpectEnergiesBack(const std::vector<EnergyCase>& cases) {
    std::vector<REZBLOCK> recipes;
    for (const EnergyCase& c : cases) {
      REZBLOCK r = test::PlainRecipe(static_cast<int>(recipes.size()));
      r.servings = c.servings;
      r.nutrients = {test::Nutrient("GCAL", c.kcal)};
      recipes.push_back(r);
    }
    Store(recipes);
    for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
      SCOPED_TRACE(f.name);
      const std::vector<REZBLOCK> back = Back(f);
      ASSERT_EQ(back.size(), cases.size());
      for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NE(Written(f).find(cases[i].line), std::string::npos) << cases[i].line << Written(f);
        EXPECT_EQ(NutrientValue(back[i], "GCAL"), cases[i].kcal) << cases[i].servings;
      }
    }
  }
  test::ExportEnv e;
  NutrientTable table;
  std::optional<NutrientTable*> nutrientsBefore;
};

TEST_F(KeptMeaning, ADescriptionKeepsTheDashesOfItsOwnText) {
  const std::vector<REZBLOCK> first = First("cookml_notes_beginning_with_dashes.cml");
  ASSERT_EQ(first.size(), 1u);
  ExpectLines(first[0], {{"250", "g", "Zucker"},
                         {"", "", "--OR-"},
                         {"250", "g", "Honig"},
                         {"", "", "-------------"},
                         {"500", "g", "Mehl"},
                         {"", "", "--- gesiebt --"}});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].lines.size(), first[0].lines.size());
    for (size_t i = 0; i < first[0].lines.size(); ++i) {
      const std::string want = first[0].lines[i].text;
      EXPECT_EQ(back[0].lines[i].text, want);
    }
  }
}

// Description lines at the head of the list or of a group have no ingredient to belong to: they
// stay descriptions (off the shopping list), and "-*pastry" never turns into a heading.
TEST_F(KeptMeaning, DescriptionsBeforeAnyIngredientComeBackAsDescriptions) {
  const std::vector<REZBLOCK> first =
      First("mealmaster_descriptions_before_the_first_ingredient.mm");
  ASSERT_EQ(first.size(), 1u);
  ExpectLines(first[0], {{"", "", "-From the Kitchen of Mary"},
                         {"", "", "-"},
                         {"454", "g", "Chicken livers"},
                         {"1", "mi", "Onion, chopped"},
                         {"", "", "*SPREAD"},
                         {"", "", "-liver"},
                         {"4", "EL", "Butter"},
                         {"", "", "*CRUST"},
                         {"", "", "-*pastry"},
                         {"2", "Tas", "Flour"}});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].lines.size(), first[0].lines.size());
    for (size_t i = 0; i < first[0].lines.size(); ++i) {
      const REZZUTAT& want = first[0].lines[i];
      const REZZUTAT& got = back[0].lines[i];
      if (want.text[0] != '-') continue;
      EXPECT_EQ(got.text, want.text);
      EXPECT_TRUE(got.amount.empty() && got.unit.empty()) << got.text;
    }
  }
}

TEST_F(KeptMeaning, ARangeStaysTheAmountInEveryFormat) {
  const std::vector<REZBLOCK> first = First("rezkonv_range_amounts.rk");
  ASSERT_EQ(first.size(), 1u);
  ExpectLines(first[0], {{"1-2", "TL", "Salz"},
                         {"2-3", "Sk", "Kartoffeln"},
                         {"1/2-1", "l", "Gemüsebrühe"},
                         {"2", "EL", "Majoran"}});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    ExpectLines(back[0], {{"1-2", "TL", "Salz"},
                          {"2-3", "Sk", "Kartoffeln"},
                          {"1/2-1", "l", "Gemüsebrühe"},
                          {"2", "EL", "Majoran"}});
  }
}

// The model holds the whole recipe's energy; Meal-Master and RezKonv write one serving's.
TEST_F(KeptMeaning, TheEnergyOfOneServingComesBackAsTheWholeRecipes) {
  const std::vector<REZBLOCK> read = First("rezkonv_energy_per_serving.rk");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(NutrientValue(read[0], "GCAL"), "348");  // 87 kcal for each of 4 servings

  struct Case {
    int servings;
    const char* kcal;
    const char* line;  // what the exports write for one serving
  } cases[] = {{4, "350", ":Energie pro Portion: 87,5 kcal\r\n"},
               {3, "350", ":Energie pro Portion: 116,67 kcal\r\n"},
               {1, "420", ":Energie pro Portion: 420 kcal\r\n"},
               {6, "1200", ":Energie pro Portion: 200 kcal\r\n"},
               {0, "500", ":Energie pro Portion: 500 kcal\r\n"}};  // written as 1 serving
  std::vector<REZBLOCK> recipes;
  for (const Case& c : cases) {
    REZBLOCK r = test::PlainRecipe(static_cast<int>(recipes.size()));
    r.servings = c.servings;
    r.nutrients = {test::Nutrient("GCAL", c.kcal)};
    recipes.push_back(r);
  }
  test::ExportEnv fresh;
  fresh.ChooseFigures({{kFigureEnergy}});
  fresh.AddRecipes(recipes);
  fresh.exporter.list = fresh.AllRows();
  const char before = DecimalSep();
  for (const char sep : {',', '.'}) {  // the figure is written in the user's decimal sign
    SetDecimalSep(sep);
    for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
      SCOPED_TRACE(std::string(f.name) + " " + sep);
      fresh.Export(f.format, kSetAll, f.name);
      const std::string written = test::ReadAll(fresh.Path(f.name));
      const std::vector<REZBLOCK> back =
          fresh.ImportInto(fresh.Path(f.name), f.name + std::string(sep == ',' ? "k" : "p"));
      ASSERT_EQ(back.size(), std::size(cases));
      for (size_t i = 0; i < std::size(cases); ++i) {
        std::string line = cases[i].line;
        std::replace(line.begin(), line.end(), ',', sep);
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
        EXPECT_EQ(back[i].servings, std::max(cases[i].servings, 1));
        EXPECT_EQ(NutrientValue(back[i], "GCAL"), cases[i].kcal) << cases[i].servings;
      }
    }
  }
  SetDecimalSep(before);
}

// The energy chosen as a nutrient figure ("Energie (kcal)") is one serving's as well: its label
// says so, and it comes back as the whole recipe's.
TEST_F(KeptMeaning, ANutrientFigureOfEnergyNamesTheServing) {
  UseNutrientTable();
  e.ChooseFigures({{kFigureNutrient, "Energie (kcal)", "GCAL"}});
  ExpectEnergiesBack({{4, "350", ":Energie (kcal) pro Portion: 87.50 kcal\r\n"},
                      {3, "350", ":Energie (kcal) pro Portion: 116.67 kcal\r\n"},
                      {700, "87", ":Energie (kcal) pro Portion: 0.124 kcal\r\n"},
                      {1, "420", ":Energie (kcal): 420 kcal\r\n"}});
  // Other nutrients are not read back: a serving's share keeps the decimals a window shows.
  REZBLOCK salty = test::PlainRecipe(9);
  salty.nutrients = {test::Nutrient("MNA", "5")};
  e.ChooseFigures({{kFigureNutrient, "Natrium", "MNA"}});
  Store({salty});
  for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
    Back(f);
    EXPECT_NE(Written(f).find(":Natrium pro Portion: 1 mg\r\n"), std::string::npos) << Written(f);
  }
}

// The energy figure in kJ ("Energie (kJ)", worked out from the stored kcal) is energy too: one
// serving of thousands goes out with the decimals that give the whole back, so a recipe of
// 10 kcal for 3,000 servings comes back as 10 kcal, not 7, and 1 kcal for 1,000 not as 0.
TEST_F(KeptMeaning, ANutrientFigureOfEnergyInKiloJouleKeepsThousandsOfServings) {
  UseNutrientTable();
  e.ChooseFigures({{kFigureNutrient, "Energie (kJ)", "GJ"}});
  ExpectEnergiesBack({{3000, "10", ":Energie (kJ) pro Portion: 0.014 kJoule\r\n"},
                      {1000, "1", ":Energie (kJ) pro Portion: 0.004 kJoule\r\n"},
                      {4, "350", ":Energie (kJ) pro Portion: 366.25 kJoule\r\n"}});
}

// An energy in kJ is read as kcal by every reader, and what the writers make of it, in kcal or
// in kJ as the user shows energy, reads back as the same value.
TEST_F(KeptMeaning, AnEnergyInKiloJouleIsReadAsTheSameKcalEveryTime) {
  struct Case {
    const char* fixture;
    const char* kcal;
  } cases[] = {{"mahlzeit_energy_in_kj.txt", "287"},                // 1200 kJ
               {"rezkonv_energy_in_kj.rk", "358"},                  // 1500 kJ
               {"mealmaster_energy_per_serving_in_kj.mm", "600"}};  // 627,75 kJ for each of 4
  for (const Case& c : cases) {
    for (const bool showKJ : {false, true}) {
      SCOPED_TRACE(std::string(c.fixture) + (showKJ ? " kJ" : " kcal"));
      test::ExportEnv fresh;
      fresh.ChooseFigures({{kFigureEnergy}});
      fresh.AddRecipes(fresh.ImportInto(test::Fixture(c.fixture), "Quelle"));
      const std::vector<REZBLOCK> first = fresh.Recipes("Ziel");
      ASSERT_EQ(first.size(), 1u);
      ASSERT_EQ(first[0].nutrients.size(), 1u);
      EXPECT_EQ(NutrientValue(first[0], "GCAL"), c.kcal);
      fresh.exporter.list = fresh.AllRows();
      ctx().options->SetParaBool(16, showKJ);
      for (const Format& f : kExchangeFormats) {
        SCOPED_TRACE(f.name);
        fresh.Export(f.format, kSetAll, f.name);
        const std::string written = test::ReadAll(fresh.Path(f.name));
        if (f.format != kFormatCookML) {  // CookML carries the stored amount as it is
          EXPECT_NE(written.find(showKJ ? " kJoule" : " kcal"), std::string::npos) << written;
        }
        const std::vector<REZBLOCK> back = fresh.ImportInto(fresh.Path(f.name), f.name);
        ASSERT_EQ(back.size(), 1u);
        ASSERT_EQ(back[0].nutrients.size(), 1u) << written;
        EXPECT_EQ(NutrientValue(back[0], "GCAL"), c.kcal) << written;
      }
      ctx().options->SetParaBool(16, false);
    }
  }
}

// RezKonv's source block names its source lines plainly and its creator behind a dash; both
// readers agree, and text lines that read as key figures stay in the text.
TEST_F(KeptMeaning, SourceCreatorAndTextLinesComeBackAsTheyWere) {
  const std::vector<REZBLOCK> first = First("rezkonv_source_line_erfasst_von.rk");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].source, "Erfasst von Hans Meier");
  EXPECT_EQ(first[0].createdBy, "Ilka Spiess");
  EXPECT_EQ(first[0].text,
            Ansi("Den Teig ausziehen und füllen.\n:Quelle: Omas Heft\n:Erfasst von: Tante Erna\n"
                 "Bei 200 Grad backen."));
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].source, first[0].source);
    EXPECT_EQ(back[0].createdBy, first[0].createdBy);
    EXPECT_EQ(back[0].text, first[0].text);
  }
}

// RezKonv's source block in a Meal-Master file ("-- Erfasst *RK* 16.08.96 von", "-- Ilka
// Spiess") reads as it reads in RezKonv: the capture date, the creator, the source lines.
TEST_F(KeptMeaning, BothReadersTakeRezKonvsSourceBlockAlike) {
  std::vector<REZBLOCK> read;
  for (const char* fixture : {"rezkonv_date_lines_in_the_source_block.rk",
                              "mealmaster_rezkonv_capture_lines_in_the_source_block.mm"}) {
    const std::vector<REZBLOCK> recipes = e.ImportInto(test::Fixture(fixture), fixture);
    ASSERT_FALSE(recipes.empty()) << fixture;
    read.push_back(recipes[0]);
  }
  for (const REZBLOCK& r : read) {
    SCOPED_TRACE(r.title);
    EXPECT_EQ(r.source, "Rheinische Post\r\n14.08.96\r\n1000 Rezepte aus dem Rheinland");
    EXPECT_EQ(r.createdDate, "16.08.96");
    EXPECT_EQ(r.createdBy, "Ilka Spiess");
  }
}

// A source or capture block of several names keeps every one: the dash line after a capture
// line that ends in "von" names the creator, the other dash lines are lines of the source, and
// a Meal-Master block's "-- Prima, Heft 8, 1994" is source before "-- Erfasst von NAME". Every
// format gives them back as read; CookML writes a two-digit capture year with four digits.
TEST_F(KeptMeaning, EveryNameOfASourceBlockOfSeveralComesBack) {
  std::vector<REZBLOCK> read =
      e.ImportInto(test::Fixture("rezkonv_several_names_in_the_source_block.rk"), "RK");
  for (const REZBLOCK& r :
       e.ImportInto(test::Fixture("mealmaster_rezkonv_dash_lines_source_and_creator.mm"), "MM"))
    read.push_back(r);
  Store(read);
  const std::vector<REZBLOCK> first = e.Recipes("Ziel");
  struct Want {
    const char* source;
    const char* creator;
    const char* date;
    const char* iso;  // CookML's createdate
  } want[] = {{"Alfred Biolek\r\nMeine Rezepte", "Ilka Spiess", "29.08.00", "2000-08-29"},
              {"Heft 10/2011\r\nHans Meier", "Torsten Svensson", "22.09.2011", "2011-09-22"},
              {"Alfred Biolek\r\nMeine Rezepte", "Ilka Spiess", "16.08.96", "1996-08-16"},
              {"Prima, Heft 8, 1994", "Rene Gagnaux", "", ""}};
  ASSERT_EQ(first.size(), std::size(want));
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].title);
    EXPECT_EQ(first[i].source, want[i].source);
    EXPECT_EQ(first[i].createdBy, want[i].creator);
    EXPECT_EQ(first[i].createdDate, want[i].date);
    EXPECT_EQ(first[i].text.find("Biolek"), std::string::npos) << first[i].text;
    EXPECT_EQ(first[i].lines.size(), i == 0 ? 5u : 3u);
  }
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), first.size()) << Written(f);
    for (size_t i = 0; i < back.size(); ++i) {
      SCOPED_TRACE(first[i].title);
      EXPECT_EQ(back[i].source, first[i].source) << Written(f);
      EXPECT_EQ(back[i].createdBy, first[i].createdBy) << Written(f);
      if (*want[i].iso == '\0') continue;
      if (f.format == kFormatRezKonv) {
        EXPECT_EQ(back[i].createdDate, first[i].createdDate);
      }
      if (f.format != kFormatCookML) continue;
      EXPECT_NE(Written(f).find(std::string("createdate=\"") + want[i].iso + "T00:00:00\""),
                std::string::npos)
          << Written(f);
      int day = 0, month = 0, year = 0;
      ASSERT_EQ(ParseDate(back[i].createdDate, day, month, year), 1) << back[i].createdDate;
      EXPECT_EQ(std::to_string(year), std::string(want[i].iso, 4)) << back[i].createdDate;
    }
  }
}

// A creator without a capture date goes out in RezKonv as well; a source line that begins with
// a dash, a blank or the guard stays source in both formats.
TEST_F(KeptMeaning, SourceLinesThatReadAsCreatorsStaySource) {
  REZBLOCK r = test::PlainRecipe(1);
  r.source = "- Heft 3\r\nErfasst: Mai 1997\r\n> zitiert\r\nErfasst von Oma";
  r.createdBy = "Ilka Spiess";
  r.createdDate.clear();
  Store({r});
  for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].source, "- Heft 3\r\nErfasst: Mai 1997\r\n> zitiert\r\nErfasst von Oma");
    EXPECT_EQ(back[0].createdBy, "Ilka Spiess") << Written(f);
  }
}

// German recipes convert their German words, also those that hold a piece of an English word
// ("Essl(oe)ffel" holds "sloe"); an English recipe keeps its words.
TEST_F(KeptMeaning, GermanWordsHoldingPiecesOfEnglishWordsAreConverted) {
  const std::vector<REZBLOCK> first = First("mealmaster_german_words_holding_english_pieces.mm");
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].title, Ansi("Gefüllte Zucchini mit Sloe Gin"));
  ExpectLines(first[0], {{"2", "EL", "Salatöl"},
                         {"1", "", "Zucchini"},
                         {"1", "TL", "Salz, genügend"},
                         {"4", "cl", "Sloe Gin"}});
  EXPECT_EQ(first[0].text, Ansi("Die Zucchini aushöhlen und füllen. Einen Esslöffel Öl hinüber\n"
                                "geben. Das Menü mit Blue Curacao beginnen, dann ist es fertig."));
  EXPECT_EQ(first[1].title, "Baked Potatoes with Sloe Gin Sauce");
  EXPECT_EQ(first[1].text,
            "Bake the potatoes until they are done and continue with the sauce.\n"
            "Serve on the avenue with a horseshoe of blue cheese and enough of it.");
}

// Meal-Master gives a ';' in the text column no meaning: in our own export "Salz; grob" is one
// ingredient, after every export as well (other programs' files read it as a note).
TEST_F(KeptMeaning, ASemicolonInAnIngredientTextStaysText) {
  const std::vector<REZBLOCK> first =
      First("mealmaster_own_export_semicolon_in_ingredient_text.mm");
  ASSERT_EQ(first.size(), 1u);
  const std::vector<test::WantLine> want = {
      {"500", "g", "Kartoffeln; mehlig kochend"},
      {"1", "", "Zwiebel; fein gehackt"},
      {"2", "", "Nelken; ganz", 1},  // a ';' before the text keeps it off the shopping list
      {"100", "g", "Speck; durchwachsen, in"},
      {"", "", "-feine Streifen geschnitten"},
      {"", "", "-oder Schinken; roh"}};
  ExpectLines(first[0], want);
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].lines.size(), want.size()) << Written(f);
    for (size_t i = 0; i < want.size(); ++i) {
      const std::string text = Ansi(want[i].text);
      EXPECT_EQ(back[0].lines[i].text, text);
      EXPECT_EQ(back[0].lines[i].notOnShoppingList, want[i].notOnList) << text;
    }
  }
}

// A recipe of no servings is written so; a CookML reader takes a missing count for 4.
TEST_F(KeptMeaning, NoServingsComeBackFromCookMLAsNone) {
  const std::vector<REZBLOCK> first = First("cookml_zero_servings.cml");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].servings, 0);
  const std::vector<REZBLOCK> back = Back(kExchangeFormats[2]);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].servings, 0) << Written(kExchangeFormats[2]);
  EXPECT_EQ(back[0].servingType, "Blech");
}

// The writer goes on with a long creator on indented lines; a blank at their column 15 is the
// name's own.
TEST_F(KeptMeaning, MealMasterReadsACreatorGoingOnOverLines) {
  const std::vector<REZBLOCK> first = First("mealmaster_creator_name_on_four_lines.mm");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].createdBy, Ansi("Hans-Jürgen Freiherr von Blücher-Wahlstatt aus Schwerin"));
  EXPECT_EQ(first[0].source, "Landfrauen Kochbuch");
}

// Meal-Master keeps a creator's whole name in lines that end before column 40, where a reader
// looks for a second column; names broken at blanks, inside a long word, with blanks together.
TEST_F(KeptMeaning, ALongCreatorNameComesBackWholeFromMealMaster) {
  const char* const names[] = {
      "Ilka Spiess",
      "Hans-Peter Lang",  // one past the first line's room
      "Hans-Jürgen Freiherr von Blücher-Wahlstatt aus Schwerin",
      "Donaudampfschifffahrtskapitänswitwe Ottilie",
      "Anna  Maria   von der Heide zu Ostfriesland-Nord",
      "Rosemarie Schmidt-Oberhausen",
  };
  std::vector<REZBLOCK> recipes;
  for (const char* name : names) {
    REZBLOCK& r = recipes.emplace_back(test::PlainRecipe(static_cast<int>(recipes.size())));
    r.source = "Heft 3";
    r.createdBy = Ansi(name);
  }
  Store(recipes);
  const std::vector<REZBLOCK> back = Back(kExchangeFormats[0]);
  const std::string written = Written(kExchangeFormats[0]);
  ASSERT_EQ(back.size(), recipes.size());
  for (size_t i = 0; i < recipes.size(); ++i) {
    EXPECT_EQ(back[i].createdBy, recipes[i].createdBy) << written;
    EXPECT_EQ(back[i].source, "Heft 3");
  }
  for (size_t block = 0; (block = written.find("QUELLE", block)) != std::string::npos; ++block) {
    for (size_t at = written.find("\r\n", block) + 2, end;
         (end = written.find("\r\n", at)) != std::string::npos && end > at; at = end + 2)
      EXPECT_LT(end - at, 40u) << written.substr(at, end - at);
  }
}

// A Windows RezKonv line of another program that holds a DOS letter beside a Windows-1252 one
// keeps the byte as read; our exports give it back so, also where Meal-Master's continuation line
// parts it from the Windows letter and the line alone would read as DOS.
TEST_F(KeptMeaning, ADosLetterReadInAWindowsLineComesBackAsItWasRead) {
  const std::vector<REZBLOCK> first = First("rezkonv_dos_letter_beside_a_windows_letter.rk");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].title, Ansi("Bohnensalat mit Körnern"));
  ASSERT_EQ(first[0].lines.size(), 3u);
  EXPECT_EQ(first[0].lines[0].text,
            "Gr\x81ne Bohnen, frisch gepfl\xFC"
            "ckt");  // as read today
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].title, first[0].title);
    test::JoinNotes(back[0]);
    ASSERT_FALSE(back[0].lines.empty());
    EXPECT_EQ(back[0].lines[0].text, first[0].lines[0].text) << Written(f);
  }
}

// An English recipe keeps its spelled pairs ("Bergkaese", "Mueller"); our exports write them as
// they stand, and the import reads them so, whatever language the words around them (here the
// German source, which a Meal-Master key figure at the end gave) make the recipe seem.
TEST_F(KeptMeaning, SpelledPairsOfAnEnglishRecipeComeBackSpelled) {
  const std::vector<REZBLOCK> first = First("mealmaster_english_recipe_with_a_german_source.mm");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].title, "Spaetzle with Cheese");
  EXPECT_EQ(first[0].lines[2].text, "Bergkaese, grated");
  EXPECT_NE(first[0].source.find("Mueller,"), std::string::npos) << first[0].source;
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].title, first[0].title) << Written(f);
    EXPECT_EQ(back[0].lines[2].text, first[0].lines[2].text);
    EXPECT_EQ(back[0].text, first[0].text);
    EXPECT_NE(back[0].source.find("Mueller,"), std::string::npos) << back[0].source;
  }
}

// With option 31 Meal-Master spells umlauts out and its start line says so: the import turns
// them back into umlauts, as in any German recipe.
TEST_F(KeptMeaning, UmlautsSpelledOutByTheExportComeBackAsUmlauts) {
  REZBLOCK r = test::PlainRecipe(0);
  r.title = Ansi("Käsespätzle für die Familie");
  r.text = Ansi("Den Käse über die Spätzle geben und alles zusammen überbacken.");
  Store({r});
  e.env.Options().SetParaBool(31, true);
  const std::vector<REZBLOCK> back = Back(kExchangeFormats[0]);
  const std::string written = Written(kExchangeFormats[0]);
  EXPECT_NE(written.find("' nach Meal-Master (ae oe ue)\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Kaesespaetzle fuer die Familie"), std::string::npos) << written;
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].title, r.title);
  EXPECT_EQ(back[0].text, r.text);
}

// Amounts typed as words ("etwas", "ca. 2", "n. B.") are no amounts to a Meal-Master or RezKonv
// reader: they go before the text with their unit's name, so that the line and the ingredients
// after it come back as ingredients; CookML carries them as written.
TEST_F(KeptMeaning, AnAmountTypedAsWordsComesBackBeforeTheText) {
  REZBLOCK r = test::PlainRecipe(1);
  r.lines = {{"etwas", "", "Salz", "", 0, 0},
             {"ca. 2", "EL", "Zucker", "", 0, 0},
             {"n. B.", "", "Pfeffer", "", 0, 0},
             {"500", "g", "Mehl", "", 0, 0},
             {"2", "", "Eier", "", 0, 0}};
  Store({r});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    const std::vector<REZZUTAT>& lines = back[0].lines;
    ASSERT_EQ(lines.size(), 5u) << Written(f);
    if (f.format == kFormatCookML) {
      ExpectLines(back[0], {{"etwas", "", "Salz"},
                            {"ca. 2", "EL", "Zucker"},
                            {"n. B.", "", "Pfeffer"},
                            {"500", "g", "Mehl"},
                            {"2", "", "Eier"}});
      continue;
    }
    EXPECT_EQ(lines[0].text, "etwas Salz");
    EXPECT_TRUE(lines[1].text.starts_with("ca. 2 ") && lines[1].text.ends_with(" Zucker"))
        << lines[1].text;
    EXPECT_EQ(lines[2].text, "n. B. Pfeffer");
    for (size_t i = 0; i < 3; ++i)
      EXPECT_TRUE(lines[i].amount.empty() && lines[i].unit.empty()) << lines[i].text;
    EXPECT_EQ(lines[3].amount + "|" + lines[3].unit + "|" + lines[3].text, "500|g|Mehl");
    EXPECT_EQ(lines[4].amount + "|" + lines[4].text, "2|Eier");
  }
}

// Group headings a reader could take for something else: one named like the source block
// ("Quelle", "Erfasst ...") opens no source block, and a name too long for the frame keeps the
// frame a reader takes for a heading, also behind the guard of a source block's name (its
// closing sign: without it the first heading began the text, and no ingredient came back).
TEST_F(KeptMeaning, HeadingsNamedLikeTheSourceBlockOrLongStayHeadings) {
  REZBLOCK r = test::PlainRecipe(1);
  r.source.clear();
  r.lines = {
      {"", "", "*Nach der Quelle: Omas handgeschriebenes Kochbuch von 1952, Seite 12", "", 0, 0},
      {"125", "g", "Butter", "", 0, 0},
      {"", "", "*Erfasst von Hans aus dem Heft der Landfrauen Oberschwaben, Ausgabe 1987", "", 0,
       0},
      {"1", "Pk", "Vanillezucker", "", 0, 0},
      {"", "", "*Quelle", "", 0, 0},
      {"500", "g", "Mehl", "", 0, 0},
      {"", "", "*Nach der Quelle von Oma", "", 0, 0},
      {"2", "", "Eier", "", 0, 0},
      {"", "", "*Erfasst von Hans", "", 0, 0},
      {"1", "TL", "Salz", "", 0, 0},
      {"", "", "*Für den Belag aus frischen Früchten der Saison und Sahne", "", 0, 0},
      {"250", "g", "Erdbeeren", "", 0, 0}};
  for (REZZUTAT& z : r.lines) z.text = Ansi(z.text);
  Store({r});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].source, "") << Written(f);
    ASSERT_EQ(back[0].lines.size(), r.lines.size()) << Written(f);
    for (size_t i = 0; i < r.lines.size(); ++i)
      EXPECT_EQ(back[0].lines[i].text, r.lines[i].text) << Written(f);
  }
}

// A recipe's text comes back as it was, with ingredients or without any (Meal-Master writes two
// empty lines after the head then, which are no text), and so does a first text line of signs
// that reads as a start line or a source heading: it stands behind "> " as a heading so named
// does, and only the writer's frame of a heading makes one.
TEST_F(KeptMeaning, TheFirstTextLineComesBackWithOrWithoutIngredients) {
  const char* firstLines[] = {
      "Teig kneten.",
      "MMMMM------Recipe via Meal-Master------",
      "MMMMM------QUELLE----",
      "=====================QUELLE===== ----- REZKONV-Rezept ----- ==========",
      "========== REZKONV-Rezept ==========",
      "======= REZKONV-Rezept - RezkonvSuite v1.4 ======="};
  std::vector<REZBLOCK> sent;
  std::vector<std::string> texts;  // as the readers give them: lines joined by LF
  for (const char* first : firstLines) {
    for (const bool ingredients : {false, true}) {
      REZBLOCK r = test::PlainRecipe(static_cast<int>(sent.size()));
      r.lines.clear();
      if (ingredients)  // headings so named stay headings
        r.lines = {{"", "", "*Recipe via Meal-Master", "", 0, 0},
                   {"", "", "*REZKONV-Rezept", "", 0, 0},
                   {"1", "", "Ei", "", 0, 0}};
      r.source.clear();
      r.text = std::string(first) + "\r\nBacken.";
      texts.push_back(std::string(first) + "\nBacken.");
      sent.push_back(r);
    }
  }
  Store(sent);
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), sent.size());
    for (size_t n = 0; n < sent.size(); ++n) {
      SCOPED_TRACE(texts[n]);
      EXPECT_EQ(back[n].text, texts[n]) << Written(f);
      ASSERT_EQ(back[n].lines.size(), sent[n].lines.size()) << Written(f);
      for (size_t i = 0; i < sent[n].lines.size(); ++i)
        EXPECT_EQ(back[n].lines[i].text, sent[n].lines[i].text);
    }
  }
}

// Text lines framed like RezKonv's one-line source or capture block stay text (RezKonv writes
// them behind "> "): before, the reader took them for the source and the creator.
TEST_F(KeptMeaning, TextLinesFramedLikeASourceLineStayText) {
  REZBLOCK r = test::PlainRecipe(1);
  r.source.clear();
  r.createdBy.clear();
  r.text =
      "Teig kneten.\r\n===QUELLE: Omas Kochbuch===\r\nBacken.\r\n"
      "===ERFASST *RK* AM 02.10.00 VON===\r\n-- Ilka Spiess\r\n=== Tipps aus der Quelle ===\r\n"
      "> ===QUELLE: zitiert===\r\n===== REZKONV-Rezept aus der Quelle =====";
  Store({r});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].source, "") << Written(f);
    EXPECT_EQ(back[0].createdBy, "") << Written(f);
    for (const char* line :
         {"===QUELLE: Omas Kochbuch===", "===ERFASST *RK* AM 02.10.00 VON===", "-- Ilka Spiess",
          "=== Tipps aus der Quelle ===", "\n> ===QUELLE: zitiert===",
          "\n===== REZKONV-Rezept aus der Quelle ====="})
      EXPECT_NE(back[0].text.find(line), std::string::npos) << line << "\n" << back[0].text;
    EXPECT_EQ(back[0].text.find("> ="), back[0].text.find("> ===QUELLE: zitiert")) << back[0].text;
  }
}

// A text whose first line is the source block's own frame line stays text after the source
// (RezKonv guards it as a first line of "=" signs; it is no heading named "QUELLE").
TEST_F(KeptMeaning, ATextBeginningWithTheSourceFrameLineStaysText) {
  REZBLOCK r = test::PlainRecipe(1);
  r.source = "Omas Kochbuch, Seite 48";
  r.createdBy.clear();
  r.text =
      "============================= QUELLE ================================\r\n"
      "Omas Kochbuch, Seite 12\r\nTeig kneten.";
  Store({r});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].source, r.source) << Written(f);
    EXPECT_EQ(back[0].lines.size(), r.lines.size()) << Written(f);
    EXPECT_TRUE(back[0].text.starts_with("============================= QUELLE ======"))
        << back[0].text;
    EXPECT_NE(back[0].text.find("Omas Kochbuch, Seite 12"), std::string::npos) << back[0].text;
  }
}

// A source that quotes a recipe's start line stays the source of the one recipe: RezKonv writes
// its source lines indented, where the reader takes a start line as well.
TEST_F(KeptMeaning, ASourceQuotingAStartLineStartsNoRecipe) {
  REZBLOCK r = test::PlainRecipe(1);
  r.source = "========== REZKONV-Rezept - RezkonvSuite v1.4";
  Store({r});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u) << Written(f);
    std::string source = back[0].source;  // Meal-Master wraps it at 26 columns
    for (size_t at; (at = source.find("\r\n")) != std::string::npos;) source.replace(at, 2, " ");
    EXPECT_EQ(source, r.source) << Written(f);
    EXPECT_EQ(back[0].lines.size(), r.lines.size());
  }
}

// An ingredient kept off the shopping list whose text reads as a start line: its text comes
// back without the guard the writer put after the list mark.
TEST_F(KeptMeaning, AGuardedTextOffTheShoppingListComesBackWithoutTheGuard) {
  REZBLOCK r = test::PlainRecipe(1);
  r.lines = {{"4", "", "MMMMM----- Meal-Master", "", 0, 1}, {"500", "g", "Mehl", "", 0, 0}};
  Store({r});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u) << Written(f);
    ASSERT_EQ(back[0].lines.size(), 2u) << Written(f);
    EXPECT_EQ(back[0].lines[0].text, "MMMMM----- Meal-Master") << Written(f);
    EXPECT_EQ(back[0].lines[0].notOnShoppingList, 1) << Written(f);
  }
}

// An ingredient text that begins with ';' keeps it (the store holds such a text only on a line
// kept off the shopping list, whose own mark comes first): Meal-Master's reader takes a ';'
// there for that mark, so the writer puts the text behind "> ".
TEST_F(KeptMeaning, ASemicolonBeginningAnIngredientTextStaysText) {
  REZBLOCK r = test::PlainRecipe(1);
  r.lines = {{"2", "EL", ";-) Zucker", "", 0, 1},
             {"", "", ";;;; 2 Tropfen Tabasco", "", 0, 1},
             {"1", "", "nach Belieben", "", 0, 1},
             {"500", "g", "Mehl", "", 0, 0}};
  Store({r});
  const std::vector<REZBLOCK> back = Back(kExchangeFormats[0]);
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].lines.size(), r.lines.size()) << Written(kExchangeFormats[0]);
  for (size_t i = 0; i < r.lines.size(); ++i) {
    EXPECT_EQ(back[0].lines[i].text, r.lines[i].text) << Written(kExchangeFormats[0]);
    EXPECT_EQ(back[0].lines[i].notOnShoppingList, r.lines[i].notOnShoppingList) << i;
  }
}

// RezKonv's reader takes a unit's name after the amount for the unit; in our export a line
// without a unit has its text beyond the unit's columns, where a unit's name is text ("*RK*" then
// stayed at the text's front, where it read as a footnote mark and moved behind the text).
TEST_F(KeptMeaning, AUnitsNameBeginningTheTextOfALineWithoutAUnitStaysText) {
  const std::vector<test::WantLine> lines = {{"1/2", "", "Scheiben *RK* Milch"},
                                             {"2", "", "Scheiben Brot"},
                                             {"1 1/2", "", "Tassen Mehl"},
                                             {"1234567", "", "Scheiben Speck"},
                                             {"3", "", "EL"},
                                             {"", "", "Scheiben Brot"},
                                             {"3", "Sch", "Brot"},
                                             {"2", "", "Scheiben Brot", 1}};
  REZBLOCK r = test::PlainRecipe(1);
  r.lines.clear();
  for (const test::WantLine& w : lines)
    r.lines.push_back({w.amount, w.unit, w.text, "", 0, static_cast<uint8_t>(w.notOnList)});
  Store({r});
  for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    SCOPED_TRACE(Written(f));
    ExpectLines(back[0], lines);
  }
}

// A text pasted from the web keeps its no-break spaces (0xA0), which in a word read like DOS's
// "á": in a recipe of our export without an umlaut they came back as "á".
TEST_F(KeptMeaning, NoBreakSpacesComeBackWithoutAnUmlautBeside) {
  REZBLOCK r = test::PlainRecipe(1);
  r.title = Ansi("Meat\u00A0Loaf Supreme");
  r.lines = {{"1", "kg", Ansi("Ground\u00A0beef"), "", 0, 0}, {"1", "", "Egg", "", 0, 0}};
  r.text = Ansi("Mix everything\u00A0\u00A0and shape a loaf.\r\nBake 1\u00A0hour at 350\u00A0F.");
  Store({r});
  for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].title, r.title);
    ExpectLines(back[0], {{"1", "kg", "Ground\u00A0beef"}, {"1", "", "Egg"}});
    for (const char* part : {"everything\u00A0\u00A0and", "1\u00A0hour at 350\u00A0F"})
      EXPECT_NE(back[0].text.find(Ansi(part)), std::string::npos) << back[0].text;
  }
}

// "ZZZZZ" and "Mahlzeit" in one line start a Mahlzeit recipe wherever they stand, behind a guard
// as well: in our own recipe such a line is the recipe's and starts no other.
TEST_F(KeptMeaning, ALineNamingTheMahlzeitStartStaysInTheRecipe) {
  const std::string start = "ZZZZZ Mahlzeit ZZZZZ";
  REZBLOCK r = test::PlainRecipe(1);
  r.title = "Eintopf ZZZZZ Mahlzeit";
  r.lines = {{"", "", "*" + start, "", 0, 0},
             {"500", "g", start, "", 0, 0},
             {"1", "", "ZZZZZ aus Mahlzeit", "", 0, 1}};
  r.text = start + "\nKochen.";
  r.source = "Mahlzeit-Heft ZZZZZ";
  // Its keywords' line the first after the ingredients: it stays a key figure.
  REZBLOCK keywords = test::PlainRecipe(2);
  keywords.text.clear();
  keywords.hint = "Mahlzeit ZZZZZ";
  Store({r, keywords, test::PlainRecipe(3)});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 3u) << Written(f);
    EXPECT_EQ(back[0].title, r.title);
    ASSERT_EQ(back[0].lines.size(), r.lines.size()) << Written(f);
    for (size_t i = 0; i < r.lines.size(); ++i)
      EXPECT_EQ(back[0].lines[i].text, r.lines[i].text) << i;
    EXPECT_EQ(back[0].text, r.text) << Written(f);
    EXPECT_EQ(back[0].source, r.source) << Written(f);
    EXPECT_EQ(back[1].text, "") << Written(f);
    if (f.format != kFormatCookML) {
      EXPECT_EQ(back[1].hint, keywords.hint) << Written(f);
    }
    EXPECT_EQ(back[2].title, test::PlainRecipe(3).title);
  }
}

// Keywords that begin with ':' keep it: the key-figure line's name ends at its own ':'.
// (CookML gives each word of the keywords a hint of its own.)
TEST_F(KeptMeaning, KeywordsBeginningWithAColonKeepIt) {
  REZBLOCK r = test::PlainRecipe(1);
  r.hint = ":-) Sonntag, Kuchen";
  Store({r});
  for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u) << Written(f);
    EXPECT_EQ(back[0].hint, r.hint) << Written(f);
  }
}

// A capture date of blanks alone (a column of another program's file) writes no capture line:
// RezKonv's reader took "- Erfasst am" for the creator's name.
TEST_F(KeptMeaning, ACaptureDateOfBlanksNamesNoCreator) {
  REZBLOCK r = test::PlainRecipe(1);
  r.source = "Omas Heft";
  r.createdBy.clear();
  r.createdDate = "          ";
  Store({r});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u) << Written(f);
    EXPECT_EQ(back[0].createdBy, "") << Written(f);
    EXPECT_EQ(back[0].source, r.source) << Written(f);
  }
}

// A source line of blanks alone comes back empty, not as a '>' left of a guard.
TEST_F(KeptMeaning, ASourceLineOfBlanksComesBackEmpty) {
  REZBLOCK r = test::PlainRecipe(1);
  r.source = "Omas Heft\r\n            \r\nSeite 12";
  Store({r});
  for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u) << Written(f);
    EXPECT_EQ(back[0].source.find('>'), std::string::npos) << Written(f);
    EXPECT_TRUE(back[0].source.starts_with("Omas Heft")) << back[0].source;
    EXPECT_TRUE(back[0].source.ends_with("Seite 12")) << back[0].source;
  }
}

// The energy of one serving goes out with two decimals, or with more where two would not give
// the whole back: the import multiplies it by the servings.
TEST_F(KeptMeaning, TheEnergyOfManyServingsComesBack) {
  ExpectEnergiesBack({{500, "2", ":Energie pro Portion: 0.004 kcal"},
                      {300, "1", ":Energie pro Portion: 0.003 kcal"},
                      {700, "87", ":Energie pro Portion: 0.124 kcal"},
                      {4, "350", ":Energie pro Portion: 87.5 kcal"},
                      {3, "350", ":Energie pro Portion: 116.67 kcal"},
                      {100, "1", ":Energie pro Portion: 0.01 kcal"},
                      {5000, "1", ":Energie pro Portion: 0.0002 kcal"},
                      {7000, "12", ":Energie pro Portion: 0.0017 kcal"}});
}

// Shown in kJ, one serving of thousands needs more decimals still: the import divides what it
// reads by 4.185 after multiplying it by the servings.
TEST_F(KeptMeaning, TheEnergyOfThousandsOfServingsComesBackFromKiloJoule) {
  ctx().options->SetParaBool(16, true);
  ExpectEnergiesBack({{3000, "350", ":Energie pro Portion: 0.4882 kJoule"},
                      {5000, "1", ":Energie pro Portion: 0.0008 kJoule"},
                      {7000, "12", ":Energie pro Portion: 0.0072 kJoule"},
                      {10000, "1", ":Energie pro Portion: 0.0004 kJoule"},
                      {2500, "4000", ":Energie pro Portion: 6.696 kJoule"}});
  ctx().options->SetParaBool(16, false);
}

// A small amount (a gram of saffron typed in kilograms) comes back as that amount, not as 0: every
// format writes it with the digits it needs.
TEST_F(KeptMeaning, ASmallAmountIsNotRoundedToZero) {
  REZBLOCK r = test::PlainRecipe(1);
  r.lines = {{"0,001", "kg", "Safran", "", 0, 0}, {"500", "g", "Mehl", "", 0, 0}};
  Store({r});
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<REZBLOCK> back = Back(f);
    ASSERT_EQ(back.size(), 1u) << Written(f);
    ASSERT_EQ(back[0].lines.size(), 2u) << Written(f);
    const REZZUTAT& z = back[0].lines[0];
    std::string amount = z.amount;
    std::replace(amount.begin(), amount.end(), ',', '.');
    const double grams = ReadNumber(amount) * (z.unit == "kg" ? 1000 : 1);
    EXPECT_TRUE(z.unit == "kg" || z.unit == "g") << z.unit;
    EXPECT_NEAR(grams, 1.0, 1e-9) << z.amount << " " << z.unit << Written(f);
  }
}

}  // namespace
}  // namespace tav
