// Recipe collections as real writers leave them: two-column lines with spelled umlauts, long
// lines, code pages mixed in one file, English words, RezKonv unit words, books without index.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

#include "exchange/import_fields.h"
#include "exchange/text_export_blocks.h"
#include "export_test_support.h"
#include "import_test_support.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipedb/category_table.h"
#include "recipedb/index_file.h"
#include "recipedb/record_file.h"
#include "recipedb/unit_table.h"
#include "round_trip_difference.h"
#include "services/amounts.h"
#include "services/charsets.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::Ansi;
using test::ExpectLines;
using Line = test::WantLine;

// The umlaut exception words of that language folder in place of the German ones.
void UseExceptionsOf(test::ImportEnv& env, const char* lang) {
  test::WriteAll(env.Data() + "DE/umlconvs.dat", test::ReadAll(std::string(TAVOLIN_SHIPPED_DATA) +
                                                               "/Data/" + lang + "/umlconvs.dat"));
  LoadUmlautExceptions();
}

class RealCollections : public ::testing::Test {
 protected:
  std::vector<REZBLOCK> Import(const std::string& fixture, int count) {
    EXPECT_EQ(env.ImportFixture(fixture), count) << env.LogText();
    std::vector<REZBLOCK> recipes = env.Recipes("Ziel");
    EXPECT_EQ(recipes.size(), static_cast<size_t>(count));
    return recipes;
  }
  test::ImportEnv env;
};

TEST_F(RealCollections, TwoColumnLinesAreSplitBeforeTheirUmlautsAreConverted) {
  const std::vector<REZBLOCK> r = Import("mealmaster_two_column_spelled_umlauts.mm", 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].title, Ansi("Gemüsesuppe mit Käse"));
  ExpectLines(r[0], {{"500", "g", "Gemüse, gewürfelt"},
                     {"100", "g", "Käse, gerieben"},
                     {"2", "", "Avocadoes"},
                     {"2", "", "Zwiebeln"},
                     {"250", "ml", "Brühe"},
                     {"3", "EL", "Tomatoes"},
                     {"", "", "-seeded"}});
  EXPECT_EQ(r[0].text, Ansi("Das Gemüse in der Brühe garen."));
}

TEST_F(RealCollections, MahlzeitLabelsAndValueColumnAreFoundBeforeTheConversion) {
  const std::vector<REZBLOCK> r = Import("mahlzeit_spelled_umlaut_labels.txt", 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].title, Ansi("Grünkohl mit Pinkel"));
  EXPECT_EQ(r[0].createdBy, Ansi("Hans Müller"));
  EXPECT_EQ(r[0].createdDate, "12.05.1999");
  EXPECT_EQ(r[0].changedDate, "13.05.1999");
  EXPECT_EQ(r[0].source, Ansi("Omas Küche"));
  ExpectLines(r[0], {{"1000", "g", "Grünkohl"}, {"4", "", "Pinkelwürste"}});
  EXPECT_EQ(r[0].text, Ansi("Grünkohl waschen und dünsten."));
}

TEST_F(RealCollections, LongOneColumnLinesAreReadWholeAndWordsInTheAmountColumnsAreText) {
  const std::vector<REZBLOCK> r = Import("mealmaster_long_one_column_lines.mm", 1);
  ASSERT_EQ(r.size(), 1u);
  ExpectLines(r[0], {{"1", "EL", "Vodka"},
                     {"1", "EL", "Gin, London Dry, well"},
                     {"", "", "-chilled"},
                     {"2", "EL", "Lemon juice, freshly"},
                     {"", "", "-squeezed, strained through"},
                     {"", "", "-a sieve"},
                     {"1", "", "Lemon wedge"}});
  EXPECT_EQ(r[0].text, "Serve in a Highball Glass\nShake with ice and strain.");
}

TEST_F(RealCollections, ADashLineWithItsOwnAmountIsAnIngredientOfItsOwn) {
  const std::vector<REZBLOCK> r = Import("mealmaster_amount_on_dash_line.mm", 1);
  ASSERT_EQ(r.size(), 1u);
  ExpectLines(r[0], {{"250", "g", "Butter"},
                     {"", "", "-weich"},
                     {"1", "TL", "Salz, grob"},
                     {"2", "EL", "Petersilie, gehackt"}});
}

TEST_F(RealCollections, AStartLineIndentedByBlanksStartsARecipe) {
  const std::vector<REZBLOCK> r = Import("mealmaster_indented_start_line.mm", 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].title, "Erstes Rezept");
  EXPECT_EQ(r[0].text, "Schneiden.");  // the next recipe is not swallowed into this text
  EXPECT_EQ(r[1].title, "Zweites Rezept");
  ExpectLines(r[1], {{"2", "", "Tomaten"}});
  EXPECT_EQ(r[1].text, Ansi("Würfeln."));
  EXPECT_EQ(r[2].title, "Drittes Rezept");
}

// The recipe of both code-page fixtures, field for field.
void ExpectCremeBrulee(const REZBLOCK& r, const char* servingType) {
  EXPECT_EQ(r.title, Ansi("Crème brûlée"));
  EXPECT_EQ(r.servingType, Ansi(servingType));
  ExpectLines(r, {{"1/2", "l", "Sahne"},
                  {"1 1/2", "TL", "Zucker"},
                  {"1/4", "", "Vanilleschote"},
                  {"2", "", "Eigelb, Größe M"}});
  EXPECT_EQ(r.text, Ansi("Bei 150 °C im Wasserbad stocken lassen.\n"
                         "Dazu ein Café au lait\u00a0und Piña Colada."));
}

TEST_F(RealCollections, CodePage437LettersAndSignsBecomeTheirWindowsCharacters) {
  const std::vector<REZBLOCK> r = Import("mealmaster_cp437_accents.mm", 1);
  ASSERT_EQ(r.size(), 1u);
  ExpectCremeBrulee(r[0], "Portionen");
}

TEST_F(RealCollections, AUtf8FileIsReadAsUtf8) {
  const std::vector<REZBLOCK> r = Import("mealmaster_utf8_bom.mm", 1);
  ASSERT_EQ(r.size(), 1u);
  ExpectCremeBrulee(r[0], "Stück");
}

TEST_F(RealCollections, EachRecipeOfAMixedFileIsReadInItsOwnCodePage) {
  const std::vector<REZBLOCK> r = Import("mealmaster_mixed_code_pages.mm", 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].title, Ansi("Käsekuchen vom Blech"));
  ExpectLines(r[0], {{"500", "g", "Quark (Größe egal)"}});
  EXPECT_EQ(r[0].text, Ansi("Im Café servieren."));
  EXPECT_EQ(r[1].title, Ansi("Käsekuchen nach Oma"));
  ExpectLines(r[1], {{"500", "g", "Quark, „Magerstufe“"}});
  EXPECT_EQ(r[1].text, Ansi("Den Teig kräftig rühren.\n10–15 Minuten ruhen lassen."));
  EXPECT_EQ(r[2].title, Ansi("Käsekuchen aus dem Netz"));
  ExpectLines(r[2], {{"500", "g", "Quark, Crème fraîche"}});
  EXPECT_EQ(r[2].text, Ansi("Schön locker rühren."));
}

TEST_F(RealCollections, EnglishWordsKeepTheirLettersUnderBothLanguages) {
  for (const char* lang : {"DE", "EN"}) {
    SCOPED_TRACE(lang);
    test::ImportEnv local;
    UseExceptionsOf(local, lang);
    EXPECT_EQ(local.ImportFixture("mealmaster_english_words.mm"), 1);
    const std::vector<REZBLOCK> r = local.Recipes("Ziel");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].title, "Barbecue Potatoes with Blue Cheese");
    // The recipe is English: under the German setting too its one German word keeps its "ue".
    ExpectLines(r[0], {{"907", "g", "Potatoes"},
                       {"4", "EL", "Blue cheese, crumbled"},
                       {"1", "", "Gemuesezwiebel"},
                       {"3", "", "Tomatoes"},
                       {"", "", "-seeded"},
                       {"1", "TL", "Barbecue sauce"}});
    EXPECT_EQ(r[0].text,
              "Continue to stir until the sauce does not stick. It is true that a queue\n"
              "of guests will wait for this one.");
  }
}

TEST_F(RealCollections, RezKonvUnitWordsAndAFramedCaptureLine) {
  const std::vector<REZBLOCK> r = Import("rezkonv_unit_words_framed_source.rk", 2);
  ASSERT_EQ(r.size(), 2u);
  ExpectLines(r[0], {{"350", "g", "Weizen-Vollkornmehl"},
                     {"2", "EL", "Sonnenblumenkerne"},
                     {"1", "TL", "Salz"},
                     {"1/2", "l", "Wasser, lauwarm"},
                     {"1", "Pk", "Trockenhefe"},
                     {"1", "kg", "Kartoffeln"},
                     {"1", "Pr", "Zucker"},
                     {"3", "Sch", "Speck"}});
  EXPECT_EQ(r[0].createdDate, "03.05.97");
  EXPECT_EQ(r[0].createdBy, "Hans Meier");
  EXPECT_EQ(r[0].text, "Alles verkneten und backen.");
  EXPECT_EQ(r[1].title, "Brotsuppe");
  ExpectLines(r[1], {{"2", "Tas", Ansi("Brühe").c_str()}});
  EXPECT_EQ(r[1].source, "Omas Backbuch");
  EXPECT_EQ(r[1].text, "Aufkochen.");
}

TEST_F(RealCollections, ARezKonvRecipeWithAnEmptyTitleIsStored) {
  const std::vector<REZBLOCK> r = Import("rezkonv_empty_title.rk", 2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].title, "");
  ExpectLines(r[0], {{"1", "l", "Wasser"}});
  EXPECT_EQ(r[0].text, "Kochen.");
  EXPECT_EQ(r[1].title, "Danach");
}

TEST_F(RealCollections, ABookWithoutIndexGetsOneOnItsFirstImport) {
  // A book as the first start leaves it: record and description file, no index yet.
  test::WriteAll(env.Data() + "Neu.bok", "TAVOLIN__1.01_DAT\r\n");
  test::WriteAll(env.Data() + "Neu.inf", "\r\n1\r\n");
  env.books.ScanKBooks();
  ASSERT_NE(env.books.FindKBookId("Neu"), -1);
  env.importer.targetBook = "Neu";
  EXPECT_EQ(env.ImportFixture("mealmaster_amount_on_dash_line.mm"), 1) << env.LogText();
  EXPECT_TRUE(env.env.messages.shown.empty());
  const std::vector<REZBLOCK> r = env.Recipes("Neu");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].title, Ansi("Kräuterbutter"));
}

// --- the bytes a whole collection leaves ---------------------------------------------------

// A collection in every shape the readers know, generated the same way each time: Meal-Master
// with two-column lines whose left half spells umlauts, English words, long and free-form lines,
// "-" lines with and without amounts, headings and QUELLE blocks, key-figure lines, DOS,
// Windows-1252 and UTF-8 lines, tabs and control bytes, indented start lines, recipes without
// end line or cut off in their head, a line too long to keep; RezKonv with unit words and framed
// lines; and the hand-written fixtures of the readers in between.
std::string MixedCollection(int recipes) {
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  auto pick = [&](const std::vector<std::string>& pool) {
    return pool[next(static_cast<uint32_t>(pool.size()))];
  };
  const std::vector<std::string> amounts = {"1", "2",  "1/2",  "1 1/2", "250", "3/4",
                                            "",  "12", "\xAB", "1.5",   "2-3"};
  const std::vector<std::string> units = {"ea", "c", "ts", "tb", "lb", "oz", "g", "EL",
                                          "TL", "",  "l",  "kg", "pn", "Pr", "x9"};
  const std::vector<std::string> foods = {
      "Avocadoes",
      "Tomatoes; seeded",
      "Kaese, gerieben",
      "Gemuese",
      "Bruehe",
      "Blue cheese, crumbled",
      "Gr\x81ne Bohnen",
      "K\x84se",
      "Oel",
      "Queue of peas",
      "Zwiebelwuerfel",
      "Mehl",
      "Caf\x82 au lait",
      "Sauerkraut",
      "Aepfel; geschaelt",
      "Barbecue sauce",
      "Moehren\tgeraspelt",
      "Potatoes, boiled in their skins the day before and sliced thin"};
  const std::vector<std::string> texts = {
      "  Preheat oven to 350 degrees. Peel the potatoes and cut them;",
      "  Die Kartoffeln schaelen und in Wuerfel schneiden, bei 180 \xF8"
      "C garen.",
      "Zum Schlu\xE1 mit Puderzucker bestaeuben \xAB Stunde ruhen lassen.",
      "\tEingerueckt\tmit Tabs und \x1A Steuerzeichen",
      "Dazu ein Caf\xC3\xA9 au lait und Gr\xC3\xBC\xC3\x9F"
      "e (UTF-8).",
      "Windows: K\xE4se, S\xFC\xDF"
      "e und \x84"
      "Anf\xFC"
      "hrung\x93.",
      "   Drei Blanks davor bleiben stehen.",
      "",
      "It is true that a queue of guests will wait."};
  const std::vector<std::string> categories = {"Kuchen, Backen",
                                               "Vegetables, Casseroles",
                                               "Hauptgerichte, Kaese",
                                               "Saucen & Dips",
                                               "",
                                               "Suppen,Eintoepfe,Kuchen"};
  std::string fixtures;
  for (const char* name :
       {"mealmaster_two_column_spelled_umlauts.mm", "mealmaster_long_one_column_lines.mm",
        "mealmaster_amount_on_dash_line.mm", "mealmaster_indented_start_line.mm",
        "mealmaster_cp437_accents.mm", "mealmaster_mixed_code_pages.mm",
        "mealmaster_english_words.mm", "mealmaster_missing_end_lines.mm",
        "mealmaster_truncated_in_ingredients.mm", "mahlzeit_two_recipes_cp850.txt",
        "mahlzeit_spelled_umlaut_labels.txt", "rezkonv_unit_words_framed_source.rk",
        "rezkonv_empty_title.rk", "rezkonv_writer_variants_cp1252.rk"})
    fixtures += test::ReadAll(test::Fixture(name)) + "\r\n";
  std::string out;
  auto line = [&](const std::string& s) { out += s + (next(50) == 0 ? "\n" : "\r\n"); };
  auto column = [&](const std::string& a, const std::string& u, const std::string& t) {
    std::string l(a.size() < 7 ? 7 - a.size() : 0, ' ');
    l += a + ' ' + u + std::string(u.size() < 2 ? 2 - u.size() : 0, ' ') + ' ' + t;
    return l;
  };
  for (int i = 0; i < recipes; ++i) {
    if (i % 400 == 399) out += fixtures;
    if (i % 7 == 3) {  // RezKonv
      line("========== REZKONV-Rezept - RezkonvSuite v1.4");
      line(i % 350 == 3 ? "      Titel:"
                        : "      Titel: Vollkornbrot mit K\xF6rnern Nr. " + std::to_string(i));
      line(" Kategorien: " + pick(categories));
      line("      Menge: 1 Laib");
      line("");
      for (int k = 0; k < 6; ++k)
        line("    " + pick(amounts) + " " +
             pick({"Gramm", "Essl.", "Teel.", "Ltr.", "Prise",
                   "St\xFC"
                   "ck",
                   "klein", "gr."}) +
             " " + pick(foods));
      // A group heading that reads as a Meal-Master start line there (no RNG: the rest stays).
      if (i % 700 == 10)
        out += "========== Tipp aus der Meal-Master-Runde ==========\r\n  1 Prise Salz\r\n";
      // Dashes alone after an amount, and a long text with runs of blanks that Meal-Master
      // breaks onto a continuation line.
      if (i % 700 == 17)
        out +=
            "    2 Essl. -----\r\n    4 St\xFC"
            "ck Tomaten,  geschaelt   und  in  Scheiben  "
            "geschnitten\r\n";
      line("============================ QUELLE ============================");
      line("                   Omas Backbuch");
      line("=====ERFASST *RK* AM 03.05.97 VON Hans Meier=====");
      line("");
      for (int k = 0; k < 4; ++k) line(pick(texts));
      line(":Stichwort : Brot");
      line("=====");
      continue;
    }
    line(std::string(i % 97 == 5 ? "   " : "") + "MMMMM----- Recipe via Meal-Master (tm) v8.02");
    line("");
    line("      Title: " +
         pick({"Ueberbackene Kartoffeln", "Avocado and Tomato Casserole", "Blue Cheese Dip",
               "Crème brûlée",
               "A very long title that goes on and on past the sixty characters"}) +
         " " + std::to_string(i));
    if (i % 211 == 17) continue;  // cut off in its head: the next start line follows
    line(" Categories: " + pick(categories));
    line("      Yield: " + pick({"4 Portionen", "6 servings", "1 Kuchen", "Muehle"}));
    line("");
    for (int k = 0; k < 3; ++k) {
      std::string left = column(pick(amounts), pick(units), pick(foods));
      if (left.size() < 41) left.resize(41, ' ');
      line(left + column(pick(amounts), pick(units), pick(foods)));
    }
    line(column(pick(amounts), pick(units), pick(foods)));
    if (i % 700 == 20) out += "      2    -----\r\n      1 tb ----\r\n";  // dashes alone
    line(column("", "", "-or more to taste"));
    line(column("2", "ts", "-Salz und Pfeffer"));
    line(pick(
        {"500 g Mehl", "2 Eier", "1 1/2 TL Salz", "  Serve in a Highball Glass", "250g Mehl"}));
    line("MMMMM-------------------------" + pick({"FUELLUNG", "DRESSING", "QUELLE", "Quelle", ""}) +
         "-------------------------------");
    line(column(pick(amounts), pick(units), pick(foods)));
    line("      Erfasst von: Anna Mueller");
    line(column(pick(amounts), pick(units), pick(foods)));
    line("MMMMM-----------------------------------------------------------");
    line(column(pick(amounts), pick(units), pick(foods)));
    line("");
    for (int k = 0; k < 6; ++k) line(pick(texts));
    if (i % 1000 == 500) line(std::string(40000, 'x'));
    line("");
    line(pick({":Stichwort : Auflauf, Kaese", ":Erfasser : Anna Mueller", ":Energie : 420 kcal",
               ":Erfasst von: Hans", ":Erfasst : 01.02.1995", ":Quelle : Omas Heft",
               ":Zeit : 45 Min."}));
    if (i % 13 == 0) line(":Fingerprint : 12345," + std::to_string(i + 1));
    if (i % 50 != 9) line("MMMMM");  // now and then the end line is missing
    line("");
  }
  return out;
}

TEST_F(RealCollections, BoxAndBlockLinesKeepADosFileDos) {
  const std::vector<REZBLOCK> r = Import("mealmaster_cp437_box_drawing.mm", 2);
  ASSERT_EQ(r.size(), 2u);
  // The frame becomes signs; the degree signs after it, in this recipe and the next, stay
  // degree signs and the ½ a half.
  EXPECT_EQ(r[0].text, Ansi("+-------------------+\n| Café Olé Kitchen |\n"
                            "+-------------------+\n"
                            "Brown the beef with the onion. Simmer 2 hours at 325°F.\n\n"
                            "* OLX 2.1 TD * Chili is a state of mind."));
  ExpectLines(r[1], {{"1 1/2", "Tas", "Cornmeal"}, {"1/2", "Tas", "Milk"}});
  // A short box line is text, also at the start of the line, where it is made ten characters
  // long so as not to read as the recipe's end line.
  EXPECT_EQ(r[1].text, Ansi("Bake at 400°F for 25 minutes.\n-----\n-----     \n"
                            "Cool ½ hour before cutting."));
}

TEST_F(RealCollections, AFootnoteMarkBeforeAnIngredientKeepsItsAmountAndUnit) {
  const std::vector<REZBLOCK> r = Import("mealmaster_footnote_marks.mm", 1);
  ASSERT_EQ(r.size(), 1u);
  ExpectLines(r[0], {{"12", "", "Eggs, hard-cooked, peeled"},
                     {"6", "Sk", "peppercorns *"},
                     {"2", "Tas", "cider vinegar **"},
                     {"", "TL", "Pickling spice *"},
                     {"", "", "*Optional"},  // neither amount nor unit: a heading
                     {"1", "", "Beet, sliced"}});
}

TEST_F(RealCollections, IngredientTextsIndentedPastTheirColumnAreIngredientsWithoutTrailingBlanks) {
  const std::vector<REZBLOCK> r = Import("mealmaster_indented_ingredient_texts.mm", 2);
  ASSERT_EQ(r.size(), 2u);
  ExpectLines(
      r[0],
      {{"454", "g", "dried black beans"}, {"1893", "ml", "water"}, {"1", "Sk", "onion, chopped"}});
  EXPECT_EQ(r[0].text, "Soak the beans overnight; simmer 2 hours.");
  // The right column's text indented past its column is its own ingredient, and the left
  // half's description line keeps no blanks of the column after it.
  ExpectLines(r[1], {{"2", "Tas", "Flour"},
                     {"", "", "-sifted twice"},
                     {"1/4", "TL", "Salt"},
                     {"", "", "-fine"},
                     {"4", "EL", "Unsalted Butter"},
                     {"1/2", "Tas", "Sugar"},
                     {"1", "TL", "Vanilla"}});
}

TEST_F(RealCollections, RezKonvCaptureLinesNameTheCreatorAndSourceLinesStaySource) {
  const std::vector<REZBLOCK> r = Import("rezkonv_capture_names_and_source_lines.rk", 4);
  ASSERT_EQ(r.size(), 4u);
  // A framed capture line ending in "VON", the name on the dash line after it.
  EXPECT_EQ(r[0].createdBy, "Ilka Spiess");
  EXPECT_EQ(r[0].createdDate, "29.08.00");
  ExpectLines(r[0], {{"1", "kg", "Kartoffeln"}, {"200", "ml", "Sahne"}});
  // A source line that only holds "- " inside is source, not the creator.
  EXPECT_EQ(r[1].source, Ansi("Markt- u. Ernährungsforsch"));
  EXPECT_EQ(r[1].createdBy, "Alfred Biolek");
  EXPECT_EQ(r[1].createdDate, "12.03.01");
  // The same in the text.
  EXPECT_EQ(r[2].createdBy, "Ilka Spiess");
  EXPECT_EQ(r[2].createdDate, "02.10.00");
  EXPECT_EQ(r[2].text, Ansi("Äpfel schälen und weich kochen."));
  // The name line at the start of the line, right after the ingredients: no text line.
  EXPECT_EQ(r[3].createdBy, "Alfred Biolek");
  ExpectLines(r[3], {{"250", "g", "Quark"}, {"1", "Bd", "Schnittlauch"}});
  EXPECT_EQ(r[3].text, Ansi("Quark mit den Kräutern verrühren."));
}

TEST_F(RealCollections, SpelledUmlautsLeaveEnglishWordsAndUeAfterAVowel) {
  const std::vector<REZBLOCK> r = Import("mealmaster_spelled_umlauts_english_words.mm", 2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].title, "BLUE FETTUCCINE WITH HUEVOS");
  ExpectLines(r[0],
              {{"454", "g", "Fettuccine"}, {"4", "", "Eggs"}, {"2", "EL", "Chop Suey sauce"}});
  EXPECT_EQ(r[0].text,
            "From Joe's kitchen. Cook until gooey; the residue is due to the\n"
            "influence of the cheese.");
  EXPECT_EQ(r[1].title, Ansi("Allgäuer Käsespätzle"));
  ExpectLines(r[1], {{"400", "g", "Allgäuer Bergkäse"},
                     {"2", "EL", "Olivenöl"},
                     {"200", "g", "Gemüse"},
                     {"2", "", "Möhren"}});
  EXPECT_EQ(r[1].text, Ansi("Auf kleinem Feuer schmelzen, wie es der Bauer macht; die neue\n"
                            "Ernährung mag es auch mit Sonnenblumenöl."));
}

// Under the German setting a recipe's spelled umlauts are converted when its words are not mostly
// English: English recipes keep "Sue", "Bluenose", "Aegean" and "Pueblo" (and a German word among
// them), German ones convert as before, whatever language their title or ingredients are in; a
// recipe without telling words counts as German.
TEST_F(RealCollections, EachRecipeKeepsOrConvertsItsSpelledUmlautsByItsLanguage) {
  const std::vector<REZBLOCK> r = Import("mealmaster_english_and_german_spelled_pairs.mm", 10);
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[0].title, "Sloppy Joes for Sue");
  EXPECT_EQ(r[0].text,
            "Brown the beef with the onion in a skillet; pour off the fat. Stir in\n"
            "the ketchup and the sauce and simmer for 10 minutes. Sue likes them\n"
            "with a slice of cheese on top.");
  EXPECT_EQ(r[1].title, "Bluenose Fillet, Aegean Style");
  EXPECT_EQ(r[1].lines[0].text, "Bluenose fillets");
  EXPECT_EQ(r[2].title, "Pueblo Beans");
  EXPECT_EQ(r[2].lines[1].text, "Blue corn meal");
  EXPECT_NE(r[2].text.find("in the pueblo of Taos."), std::string::npos);
  // German, with DOS letters beside the spelled ones.
  EXPECT_EQ(r[3].title, Ansi("Käsespätzle nach Allgäuer Art"));
  EXPECT_EQ(r[3].hint, Ansi("Hauptgerichte, Käse"));
  EXPECT_EQ(r[3].lines[2].text, Ansi("Bergkäse, gerieben"));
  EXPECT_EQ(r[3].text,
            Ansi("Aus Mehl, Eiern und etwas Wasser einen zähen Teig schlagen und in\n"
                 "kochendes Salzwasser schaben. Die Spätzle abwechselnd mit dem Käse in\n"
                 "eine Schüssel schichten. Die Zwiebeln in der Butter goldbraun rösten\n"
                 "und darüber geben. Heiß servieren."));
  // An English title and ingredient in a German recipe: the exception words still keep
  // "Blueberry".
  EXPECT_EQ(r[4].title, "Blueberry Muffins nach Omas Art");
  EXPECT_EQ(r[4].servingType, Ansi("Stück"));
  EXPECT_EQ(r[4].lines[1].text, "Blueberries");
  EXPECT_EQ(r[4].text,
            Ansi("Mehl, Zucker, Eier und Milch verrühren, die Beeren unterheben und den\n"
                 "Teig in die Förmchen füllen. Bei 180 Grad 25 Minuten backen."));
  // An English recipe with a German line keeps that line's spelling too.
  EXPECT_EQ(r[5].text,
            "Flake the tuna into a bowl and mix with the celery, the mayonnaise and\n"
            "the lemon juice. Chill for an hour before you serve it.\n"
            "Dazu passt ein Bauernbrot vom Baecker.");
  // Short recipes without text: their ingredients and yield decide.
  EXPECT_EQ(r[6].title, "Aegean Shrimp Bake");
  EXPECT_EQ(r[7].title, Ansi("Gemüsebrühe"));
  EXPECT_EQ(r[7].lines[0].text, Ansi("Suppengemüse"));
  EXPECT_EQ(r[8].title, Ansi("Käsetoast"));  // no telling word: German, as always
  ExpectLines(r[8], {{"2", "Sch", "Toastbrot"}, {"2", "Sch", Ansi("Käse").c_str()}});
  // RezKonv alike.
  EXPECT_EQ(r[9].title, "Blue Cheese Dressing");
  EXPECT_EQ(r[9].lines[1].text, "Blue cheese, crumbled");
}

// A Windows-1252 RezKonv file whose writer kept DOS signs: the degree sign 0xF8 after a number
// and the "à" 0x85 before an amount or "la" are read by their line, the ellipsis after a word and
// the file's own letters stay.
TEST_F(RealCollections, DosSignsInAWindowsRezKonvFileAreReadByTheirLine) {
  const std::vector<REZBLOCK> r = Import("rezkonv_dos_signs_cp1252.rk", 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].title, Ansi("Tomatensoße à la Mamma"));
  ExpectLines(r[0], {{"2", "Ds", "Tomaten (à 400 g)"},
                     {"1", "", "Zwiebel, gewürfelt"},
                     {"2", "Zeh", "Knoblauch"},
                     {"3", "EL", "Olivenöl"},
                     {"1", "Pr", "Salz und Pfeffer… nach Belieben"}});
  EXPECT_EQ(r[0].source, "Omas Kochbuch");
  EXPECT_EQ(r[0].text,
            Ansi("Die Zwiebel im Öl glasig dünsten, Knoblauch und Tomaten zugeben.\n"
                 "Die Soße in eine Auflaufform geben und im Backofen bei 220°C 20 Minuten\n"
                 "überbacken (Umluft 200 °C, Gas 4). Hähnchen à la Provence passt dazu."));
}

// Windows-1252 and ISO-8859-1 files of other programs: their signs (quotes, dashes, euro,
// ellipsis, pound, no-break spaces) read as written, also where they come before any letter that
// shows the code page, or where no letter above 0x7F shows it at all.
TEST_F(RealCollections, SignsOfAWindowsFileReadAsWrittenWhereverTheLettersStand) {
  std::vector<REZBLOCK> r = Import("rezkonv_cp1252_signs_before_letters.rk", 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].title, Ansi("Omas Festtagsbraten (© 1993)"));
  ExpectLines(r[0], {{"1", "kg", "Rinderbraten"},
                     {"2", "EL", Ansi("Senf … mittelscharf").c_str()},
                     {"1", "Pr", Ansi("Salz – grob").c_str()}});
  EXPECT_EQ(r[0].text, Ansi("„Festtagsbraten“ – 5 €.\n"
                            "Den Braten mit Senf einstreichen, ‘scharf’ anbraten.\n"
                            "Bei 180 °C etwa 2 Stunden schmoren … fertig.\n"
                            "Dazu passen Klöße und Rotkohl."));

  test::ImportEnv iso;
  EXPECT_EQ(iso.ImportFixture("mealmaster_iso8859_nbsp_no_letters.mm"), 2);
  r = iso.Recipes("Ziel");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].text, Ansi("Costs about £2 a batch. © 1993 the Baking Club.\n"
                            "«Light as a feather», says my aunt.\n\u00a0\u00a0\u00a0\n"
                            "Bake 12\u00a0minutes."));
  EXPECT_EQ(r[1].title, Ansi("Crème Brûlée"));
  EXPECT_EQ(r[1].text, Ansi("\u00a0\u00a0\u00a0\nBake in a water bath."));
}

// DOS signs a Windows-1252 RezKonv writer kept: the degree sign without C or F after it, "à"
// before "ca." and an amount, a box line sign alone at a line's start; "Smørrebrød" keeps its ø.
TEST_F(RealCollections, DosDegreeAndBoxSignsInAWindowsRezKonvFile) {
  const std::vector<REZBLOCK> r = Import("rezkonv_dos_degree_ca_and_box_sign_cp1252.rk", 1);
  ASSERT_EQ(r.size(), 1u);
  ExpectLines(r[0], {{"4", "", Ansi("Paprikaschoten (à ca. 100 g)").c_str()},
                     {"250", "g", "Hackfleisch"}});
  EXPECT_EQ(
      r[0].text,
      Ansi("Die Paprika füllen und bei 220° backen, nach 20 Minuten auf 180° zurückschalten.\n"
           "- Area: Cooking\nSmørrebrød dazu reichen."));
}

// FNV-1a over the bytes.
uint64_t Digest(std::string_view bytes, uint64_t h = 14695981039346656037ULL) {
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return h;
}

// The book's two files with what changes from run to run taken out: the book id in the index
// entries (drawn when the book is made) and the time word of new recipe identifiers.
uint64_t BookDigest(test::ImportEnv& env, const std::string& book) {
  std::string index = test::ReadAll(env.File(book, ".idx"));
  std::string records = test::ReadAll(env.File(book, ".bok"));
  EXPECT_GT(index.size(), static_cast<size_t>(kIndexEntriesPos)) << book;
  for (size_t e = kIndexEntriesPos; e + kIndexEntrySize <= index.size(); e += kIndexEntrySize) {
    REZINDEX entry;
    std::memcpy(&entry, index.data() + e, sizeof entry);
    std::memset(index.data() + e + offsetof(REZINDEX, bookId), 0, sizeof entry.bookId);
    // The identifier block: 'A', length 8, the time word, the counter word.
    const size_t from = static_cast<size_t>(entry.offset) + kRecordHeadSize;
    const size_t at = records.find(std::string_view("\0A\x08\0", 4), from);
    EXPECT_LT(at, static_cast<size_t>(entry.offset) + static_cast<size_t>(entry.length))
        << entry.Title();
    if (at < records.size()) std::memset(records.data() + at + 4, 0, 4);
  }
  return Digest(records, Digest(index));
}

TEST_F(RealCollections, AWholeMixedCollectionAlwaysLeavesTheSameBytes) {
  // The digests were taken from the import before its speed work and taken again where the
  // reading got better (converted amounts rounded, RezKonv fractions kept as fractions; DOS
  // files stay DOS around box lines, so ½ reads as an amount and the ingredient blocks after it
  // stay whole; no trailing blanks in ingredient texts; recipes whose words are mostly English
  // keep their spelled umlauts; a DOS degree sign in a Windows-1252 recipe reads as one; a line
  // without letters of its own takes its whole recipe's code page, and a DOS � or a DOS letter
  // inside a word decides its line; a RezKonv range stays the amount; an energy in kJ is kept in
  // kcal; the generator got a RezKonv group heading that reads as a Meal-Master start line, which
  // moved the lines the log names; it got dashes alone after an amount, which are kept now, and
  // a long RezKonv text with runs of blanks); any other change to the bytes of the books or the
  // log shows here. Follow-on books every 700 recipes.
  env.env.Options().SetParaInt(74, 700);
  ctx().userSettings->Write(kRegParam, "IDCounter", "40000");
  const std::string file = env.Data() + "collection.mm";
  test::WriteAll(file, MixedCollection(2500));
  env.importer.files = {file};
  const int count = env.importer.StartImport();
  std::string log = env.LogText();
  for (size_t at; (at = log.find(file)) != std::string::npos;) log.replace(at, file.size(), "FILE");
  char digests[200];
  std::snprintf(digests, sizeof digests, "%d %016llx %016llx %016llx %016llx %016llx", count,
                static_cast<unsigned long long>(BookDigest(env, "Ziel")),
                static_cast<unsigned long long>(BookDigest(env, "Ziel-2")),
                static_cast<unsigned long long>(BookDigest(env, "Ziel-3")),
                static_cast<unsigned long long>(BookDigest(env, "Ziel-4")),
                static_cast<unsigned long long>(Digest(log)));
  EXPECT_EQ(std::string(digests),
            "2640 df2a2f9e79416752 959221a76cdb8789 75946e5d18d75cb4 c3032c034defaafd "
            "e72e652f06df6058")
      << log;
}

// The whole mixed collection exported in each format and read back into a new book: every
// recipe means what it meant, short of what the format cannot carry (docs/export.md). Its cases:
// DOS letters kept in Windows RezKonv lines, spelled pairs of English recipes whose source or
// dropped lines held German or English words, a category named twice, titles cut after a blank,
// descriptions with blanks after their dash, a word longer than the wrap width.
TEST(RealCollectionRoundTrip, EveryRecipeComesBackWithItsMeaning) {
  test::ExportEnv e;
  e.ChooseFigures({{kFigureAllRemarks}, {kFigureKeywords, "Stichwort"}, {kFigureEnergy}});
  const std::string file = e.Data() + "collection.mm";
  test::WriteAll(file, MixedCollection(2500));
  const std::vector<REZBLOCK> first = e.ImportInto(file, "Quelle");
  ASSERT_EQ(first.size(), 2640u);
  e.AddRecipes(first);
  e.exporter.list = e.AllRows();
  e.exporter.Split = false;
  const std::pair<uint8_t, const char*> formats[] = {
      {kFormatMealMaster, "back.mm"}, {kFormatRezKonv, "back.rk"}, {kFormatCookML, "back.cml"}};
  for (const auto& [format, name] : formats) {
    SCOPED_TRACE(name);
    e.Export(format, kSetAll, name);
    const std::vector<REZBLOCK> back = e.ImportInto(e.Path(name), name);
    ASSERT_EQ(back.size(), first.size());
    int changed = 0;
    std::string shown;
    for (size_t i = 0; i < first.size(); ++i) {
      const std::string d = test::RoundTripDifference(format, first[i], back[i]);
      if (d.empty()) continue;
      if (++changed <= 8) shown += "  " + first[i].title + ": " + d + "\n";
    }
    EXPECT_EQ(changed, 0) << name << ": " << changed << " of " << first.size()
                          << " recipes changed, first ones:\n"
                          << shown;
  }
}

// The exception words could not be read (a read error, a folder in their file's place, a copy
// cut to nothing): the umlaut rule would store "P\xE4lla" and "B\xF6uf". The import stops
// before it stores anything, naming the file (1263); once the file reads again the next import
// takes it and keeps the words as they are spelled.
TEST(UmlautExceptions, UnreadWordsStopTheImportBeforeAnUmlautIsSpelledWrongly) {
  const std::string source = test::MealMasterRecipes({"Paella mit Huhn", "Boeuf Stroganoff"});
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
    std::function<void(const std::string& path)> mend;
  };
  const Case cases[] = {
      {"a read error",
       [](const std::string& path) {
         test::SetReadFault([path](const std::string& p) { return p == NativePath(path); });
       },
       [](const std::string&) { test::SetReadFault(nullptr); }},
      {"a folder in its place",
       [](const std::string& path) {
         ASSERT_TRUE(RemoveFile(path));
         ASSERT_TRUE(MakeDirs(path));
       },
       [](const std::string& path) { ASSERT_EQ(::rmdir(path.c_str()), 0); }},
      {"empty", [](const std::string& path) { test::WriteAll(path, ""); },
       [](const std::string&) {}},
      // A lost machine after the list was edited: its last blocks are zeros, and the words
      // there would be missing without a word.
      {"NUL bytes at its end",
       [](const std::string& path) {
         const std::string sound = test::ReadAll(path);
         test::WriteAll(path, sound.substr(0, sound.size() / 2) + std::string(4096, '\0'));
       },
       [](const std::string&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ImportEnv local;
    const std::string path = local.Data() + "DE/umlconvs.dat";
    const std::string sound = test::ReadAll(path);
    c.damage(path);
    LoadUmlautExceptions();
    local.env.messages.shown.clear();
    EXPECT_EQ(local.ImportClipboard(source), 0);
    EXPECT_TRUE(local.Recipes("Ziel").empty());
    ASSERT_FALSE(local.env.messages.shown.empty());
    const std::string said = local.env.messages.shown.back().text;
    EXPECT_EQ(said.rfind(FormatLangText(GetLangText(1263), {NativePath(path)}), 0), 0u) << said;
    c.mend(path);
    test::WriteAll(path, sound);
    EXPECT_EQ(local.ImportClipboard(source), 2) << local.LogText();
    const std::vector<REZBLOCK> r = local.Recipes("Ziel");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].title, "Paella mit Huhn");
    EXPECT_EQ(r[1].title, "Boeuf Stroganoff");
  }
}

}  // namespace
}  // namespace tav
