// The shipped units, ingredients and categories tried against the words real recipes use:
// every spelling finds its unit, every ingredient its own entry, every category word its
// category. The texts are written in UTF-8 here and turned into Windows-1252 as the files hold
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/settings_store.h"
#include "recipedb/category_table.h"
#include "recipedb/ingredient_catalogue.h"
#include "recipedb/recipe_model.h"
#include "recipedb/unit_table.h"
#include "services/charsets.h"
#include "services/options_store.h"
#include "support/test_env.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// W turns each UTF-8 literal of the word lists into the single-byte text the tables are compared
// in. Plain ASCII words such as "lbs" or "Butterschmalz" are used without it, since their bytes
// are the same in both encodings.
constexpr auto W = Utf8ToCp1252;

// A fixture parameterized by the language code from the instantiation at the end. Each test gets
// fresh copies of the three shipped tables under the test root, and UnitTable, IngredientCatalogue
// and CategoryTable members already loaded from them, so a test body only asks them questions.
class ShippedLookups : public ::testing::TestWithParam<std::string> {
 protected:
  // The language is written to the user settings before env.Options() and before any Read call.
  // The Read methods take no folder, and the copies exist only under Data/<language>/ of the test
  // root.
  void SetUp() override {
    env.userSettings.Write(kRegParam, "AktLanguage", Lang());
    env.Options();
    for (const char* f : {"einheit.dat", "Gattung.dat", "zutaten.dat"})
      WriteAll(env.Root() + "Data/" + Lang() + "/" + f,
               ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + Lang() + "/" + f));
    // A fatal failure in SetUp keeps the test body from running, so no test looks things up in an
    // empty unit or ingredient table. The units are sorted after reading, so lookups see them in
    // the same order the program keeps them.
    ASSERT_TRUE(units.ReadEinheiten());
    units.SortEinheiten();
    ASSERT_TRUE(ingredients.ReadZutaten());
    // No result of ReadGattungen is checked; an empty category table shows up as failed lookups in
    // CategoryWordsFindTheirCategories.
    categories.ReadGattungen();
  }
  const std::string& Lang() const { return GetParam(); }
  // German() decides which of the two word lists a test uses; both lists are always built.
  bool German() const { return Lang() == "DE"; }

  // A unit word as an import or the quick entry meets it: its code, then what the import's
  // conversion makes of it. The amount shows a conversion's factor.
  REZZUTAT Resolve(const std::string& word, const std::string& amount = "1") const {
    // Builds a one-line recipe whose ingredient is the placeholder "x", so only the amount and
    // unit fields matter.
    REZBLOCK r;
    r.lines.push_back({amount, "", "x", "", 0, 0});
    // An unknown spelling leaves the unit as "?" rather than empty. It then fails the comparison
    // visibly instead of passing as a line without a unit, and "?" is still handed to the
    // conversion.
    if (!units.ResolveUnitCode(word, r.lines[0].unit)) r.lines[0].unit = "?";
    // The conversion may change both the unit and the amount of the line. For "lbs" with amount
    // "2", the test below expects "907" in g.
    units.ConvertRecipeUnits(r);
    return r.lines[0];
  }

  test::TestEnv env;
  UnitTable units;
  IngredientCatalogue ingredients;
  CategoryTable categories;
};

TEST_P(ShippedLookups, EveryIngredientFindsItselfByEitherName) {
  // More than 600 entries are required before any lookup, so a partly read catalogue fails here
  // rather than by missing names.
  ASSERT_GT(ingredients.zutaten.size(), 600u);
  for (const REZZUTATEN& z : ingredients.zutaten) {
    // Both the plural and the singular of every entry are tried; entries without a singular skip
    // it.
    for (const std::string* name : {&z.plural, &z.singular}) {
      if (name->empty()) continue;
      REZZUTATEN found;
      // Exactly one match is required, and it must be the same entry (compared by plural). So no
      // name of one ingredient also leads to another.
      EXPECT_EQ(ingredients.FindZutatForText(*name, found), 1) << *name;
      EXPECT_EQ(found.plural, z.plural) << *name;
      // key is preset to "unchanged" and notOnList to 9, so a key that GetZutatBLSKey leaves
      // unwritten shows up as a mismatch. notOnList itself is not compared afterwards.
      std::string key = "unchanged";
      uint8_t notOnList = 9;
      EXPECT_TRUE(ingredients.GetZutatBLSKey(*name, key, notOnList)) << *name;
      // The key must equal the entry's own blsKey, which is empty for ingredients without a linked
      // food.
      EXPECT_EQ(key, z.blsKey) << *name;
    }
  }
}

// The words cooks type most: each names an ingredient of its own, linked to a food of the
// shipped food table. Gemüsebrühe and Butterschmalz have no food in that table.
TEST_P(ShippedLookups, TheWordsCooksTypeMostAreIngredientsWithFoods) {
  // These are words as a German cook writes them. Both singular and plural appear where either is
  // common (Ei and Eier, Zwiebel and Zwiebeln), and there are case variants such as "Saure Sahne"
  // and "saure Sahne". Each word goes through W before lookup.
  const std::vector<const char*> german = {"Salz",
                                           "Pfeffer",
                                           "Zucker",
                                           "Mehl",
                                           "Butter",
                                           "Eier",
                                           "Ei",
                                           "Milch",
                                           "Sahne",
                                           "Zwiebeln",
                                           "Zwiebel",
                                           "Knoblauch",
                                           "Knoblauchzehen",
                                           "Öl",
                                           "Olivenöl",
                                           "Wasser",
                                           "Tomaten",
                                           "Tomate",
                                           "Kartoffeln",
                                           "Möhren",
                                           "Karotten",
                                           "Petersilie",
                                           "Zitrone",
                                           "Zitronensaft",
                                           "Essig",
                                           "Senf",
                                           "Honig",
                                           "Hefe",
                                           "Backpulver",
                                           "Vanillezucker",
                                           "Quark",
                                           "Joghurt",
                                           "Käse",
                                           "Parmesan",
                                           "Hackfleisch",
                                           "Speck",
                                           "Schinken",
                                           "Paprika",
                                           "Paprikapulver",
                                           "Brühe",
                                           "Gemüsebrühe",
                                           "Weißwein",
                                           "Rotwein",
                                           "Reis",
                                           "Nudeln",
                                           "Spaghetti",
                                           "Lauch",
                                           "Champignons",
                                           "Spinat",
                                           "Zucchini",
                                           "Gurke",
                                           "Äpfel",
                                           "Apfel",
                                           "Bananen",
                                           "Orangen",
                                           "Mandeln",
                                           "Haselnüsse",
                                           "Walnüsse",
                                           "Rosinen",
                                           "Schokolade",
                                           "Kakao",
                                           "Puderzucker",
                                           "Speisestärke",
                                           "Schmand",
                                           "Saure Sahne",
                                           "saure Sahne",
                                           "Crème fraîche",
                                           "Frischkäse",
                                           "Mozzarella",
                                           "Feta",
                                           "Lachs",
                                           "Thunfisch",
                                           "Garnelen",
                                           "Hähnchenbrust",
                                           "Hähnchenbrustfilets",
                                           "Rindfleisch",
                                           "Schweinefleisch",
                                           "Schnittlauch",
                                           "Dill",
                                           "Basilikum",
                                           "Thymian",
                                           "Rosmarin",
                                           "Oregano",
                                           "Majoran",
                                           "Muskat",
                                           "Muskatnuss",
                                           "Zimt",
                                           "Curry",
                                           "Chili",
                                           "Ingwer",
                                           "Lorbeerblätter",
                                           "Tomatenmark",
                                           "Sojasoße",
                                           "Ketchup",
                                           "Mayonnaise",
                                           "Margarine",
                                           "Semmelbrösel",
                                           "Haferflocken",
                                           "Brot",
                                           "Brötchen",
                                           "Toastbrot",
                                           "Erbsen",
                                           "Mais",
                                           "Linsen",
                                           "Kichererbsen",
                                           "Kokosmilch",
                                           "Sonnenblumenöl",
                                           "Eigelb",
                                           "Eiweiß",
                                           "Gelatine",
                                           "Limette",
                                           "Frühlingszwiebeln",
                                           "Kirschtomaten",
                                           "Brokkoli",
                                           "Blumenkohl",
                                           "Kürbis",
                                           "Aubergine",
                                           "Schalotten",
                                           "Porree",
                                           "Sellerie",
                                           "Rucola",
                                           "Feldsalat",
                                           "Kohlrabi",
                                           "Weißkohl",
                                           "Rotkohl",
                                           "Sauerkraut",
                                           "Gouda",
                                           "Emmentaler",
                                           "Butterschmalz",
                                           "Pilze",
                                           "Bohnen"};
  // These are the English counterparts, mixing bare and qualified names (butter, unsalted butter;
  // cheese, cheddar cheese) and singular and plural pairs. Each of them must lead to exactly one
  // entry.
  const std::vector<const char*> english = {"salt",
                                            "pepper",
                                            "black pepper",
                                            "sugar",
                                            "brown sugar",
                                            "flour",
                                            "all-purpose flour",
                                            "butter",
                                            "unsalted butter",
                                            "eggs",
                                            "egg",
                                            "milk",
                                            "cream",
                                            "heavy cream",
                                            "sour cream",
                                            "onion",
                                            "onions",
                                            "garlic",
                                            "garlic cloves",
                                            "olive oil",
                                            "oil",
                                            "vegetable oil",
                                            "water",
                                            "tomatoes",
                                            "tomato",
                                            "potatoes",
                                            "carrots",
                                            "carrot",
                                            "celery",
                                            "parsley",
                                            "lemon",
                                            "lemon juice",
                                            "lime",
                                            "lime juice",
                                            "vinegar",
                                            "mustard",
                                            "honey",
                                            "yeast",
                                            "baking powder",
                                            "baking soda",
                                            "vanilla extract",
                                            "vanilla",
                                            "cheese",
                                            "cheddar cheese",
                                            "parmesan cheese",
                                            "mozzarella cheese",
                                            "cream cheese",
                                            "ground beef",
                                            "bacon",
                                            "ham",
                                            "chicken breasts",
                                            "chicken breast",
                                            "chicken",
                                            "beef",
                                            "pork",
                                            "salmon",
                                            "tuna",
                                            "shrimp",
                                            "rice",
                                            "pasta",
                                            "spaghetti",
                                            "noodles",
                                            "bread",
                                            "breadcrumbs",
                                            "rolled oats",
                                            "cornstarch",
                                            "cinnamon",
                                            "nutmeg",
                                            "cumin",
                                            "paprika",
                                            "chili powder",
                                            "oregano",
                                            "basil",
                                            "thyme",
                                            "rosemary",
                                            "bay leaves",
                                            "bay leaf",
                                            "ginger",
                                            "cilantro",
                                            "zucchini",
                                            "eggplant",
                                            "bell pepper",
                                            "red bell pepper",
                                            "green bell pepper",
                                            "spinach",
                                            "mushrooms",
                                            "broccoli",
                                            "cabbage",
                                            "corn",
                                            "peas",
                                            "green beans",
                                            "black beans",
                                            "chickpeas",
                                            "lentils",
                                            "coconut milk",
                                            "soy sauce",
                                            "ketchup",
                                            "mayonnaise",
                                            "Worcestershire sauce",
                                            "chicken broth",
                                            "beef broth",
                                            "white wine",
                                            "red wine",
                                            "walnuts",
                                            "almonds",
                                            "raisins",
                                            "chocolate",
                                            "cocoa powder",
                                            "powdered sugar",
                                            "maple syrup",
                                            "apples",
                                            "bananas",
                                            "strawberries",
                                            "blueberries",
                                            "scallions",
                                            "green onions",
                                            "shallots",
                                            "avocado",
                                            "cucumber",
                                            "lettuce",
                                            "yogurt",
                                            "buttermilk",
                                            "margarine",
                                            "jalapeño",
                                            "red pepper flakes"};
  // Only the list of the fixture's language is tried, because the run has loaded only that
  // language's tables.
  const auto& words = German() ? german : english;
  // The size check keeps the list from shrinking below 100 words unnoticed.
  EXPECT_GE(words.size(), 100u);
  for (const char* utf8 : words) {
    const std::string word = W(utf8);
    REZZUTATEN found;
    EXPECT_EQ(ingredients.FindZutatForText(word, found), 1) << utf8;
    std::string key;
    // Here key starts empty and notOnList at 0; only whether the key ends up empty is judged.
    uint8_t notOnList = 0;
    EXPECT_TRUE(ingredients.GetZutatBLSKey(word, key, notOnList)) << utf8;
    // Only the two words named above the test may come back without a key. Both are German, so in
    // the English run every word needs a non-empty key.
    const bool noFood = word == W("Gemüsebrühe") || word == "Butterschmalz";
    // A linked food must also come back for every other word, so a word found without a key fails
    // here even when the lookup itself succeeded.
    EXPECT_EQ(key.empty(), noFood) << utf8;
  }

  // Piece weights of what is counted.
  struct Piece {
    const char* de;
    const char* en;
    int grams;
  } pieces[] = {{"Eier", "eggs", 60},
                {"Zwiebel", "onion", 80},
                {"Knoblauchzehe", "garlic clove", 4},
                {"Kartoffeln", "potatoes", 100},
                {"Möhren", "carrots", 80},
                {"Tomaten", "tomatoes", 100},
                {"Paprika", "bell pepper", 160},
                {"Zitrone", "lemon", 100},
                {"Äpfel", "apples", 150},
                {"Bananen", "bananas", 120},
                {"Salz", "salt", 1},
                {"Brötchen", "bread rolls", 60}};
  // Piece weights are compared as whole grams, for example 60 for eggs and 1 for salt. The name
  // shown on failure is always the German one, in either run.
  for (const Piece& p : pieces) {
    REZZUTATEN found;
    // ASSERT stops at the first word without a single match, since found would not then hold that
    // word's entry.
    ASSERT_EQ(ingredients.FindZutatForText(W(German() ? p.de : p.en), found), 1) << p.de;
    EXPECT_EQ(found.pieceWeight, p.grams) << p.de;
  }
}

// Each spelling is resolved and then converted as an import would do it, and only the final unit
// code is compared. English weights and volumes land on metric codes (lb and oz on g; fl oz, pint
// and quart on ml) because the conversion replaces them.
TEST_P(ShippedLookups, UnitSpellingsResolveToTheirUnits) {
  struct Case {
    const char* word;
    const char* unit;  // after the import's conversion
  };
  // German spellings with and without a final dot, in lower and upper case, plus size words such
  // as klein and große, which resolve to the size codes kl, mi and gr.
  const std::vector<Case> german = {{"Eßlöffel", "EL"},
                                    {"Esslöffel", "EL"},
                                    {"EL.", "EL"},
                                    {"EL", "EL"},
                                    {"el", "EL"},
                                    {"Essl.", "EL"},
                                    {"Teelöffel", "TL"},
                                    {"TL.", "TL"},
                                    {"Pck.", "Pk"},
                                    {"Päckchen", "Pk"},
                                    {"Packung", "Pk"},
                                    {"Msp.", "Msp"},
                                    {"Messerspitze", "Msp"},
                                    {"Stk.", "Sk"},
                                    {"Stk", "Sk"},
                                    {"St.", "Sk"},
                                    {"St", "Sk"},
                                    {"Stck", "Sk"},
                                    {"Stück", "Sk"},
                                    {"Schote", "Sco"},
                                    {"Schoten", "Sco"},
                                    {"Kugel", "Kgl"},
                                    {"Zehe", "Zeh"},
                                    {"Zehen", "Zeh"},
                                    {"Scheibe", "Sch"},
                                    {"Scheiben", "Sch"},
                                    {"Bund", "Bd"},
                                    {"Dose", "Ds"},
                                    {"Dosen", "Ds"},
                                    {"Becher", "Be"},
                                    {"Tasse", "Tas"},
                                    {"Prise", "Pr"},
                                    {"Prisen", "Pr"},
                                    {"Gramm", "g"},
                                    {"g", "g"},
                                    {"Liter", "l"},
                                    {"Ltr.", "l"},
                                    {"klein", "kl"},
                                    {"kleine", "kl"},
                                    {"mittelgroße", "mi"},
                                    {"groß", "gr"},
                                    {"große", "gr"},
                                    {"gr", "gr"}};
  // In these English cases the amount stays at the default "1" and is not compared; only the unit
  // is.
  const std::vector<Case> english = {
      {"tbsp", "EL"},       {"Tbsp.", "EL"},       {"tsp", "TL"},          {"tsp.", "TL"},
      {"tablespoon", "EL"}, {"tablespoons", "EL"}, {"teaspoon", "TL"},     {"teaspoons", "TL"},
      {"lb", "g"},          {"lbs", "g"},          {"pound", "g"},         {"oz", "g"},
      {"ounces", "g"},      {"fl oz", "ml"},       {"fluid ounces", "ml"}, {"pint", "ml"},
      {"quart", "ml"},      {"cup", "Tas"},        {"cups", "Tas"},        {"package", "Pk"},
      {"can", "Ds"},        {"cans", "Ds"},        {"clove", "Zeh"},       {"cloves", "Zeh"},
      {"pinch", "Pr"},      {"dash", "Shs"},       {"slice", "Sch"},       {"slices", "Sch"},
      {"bunch", "Bd"},      {"stalks", "Stg"},     {"small", "kl"},        {"medium", "mi"},
      {"large", "gr"},      {"each", "Sk"},        {"piece", "Sk"},        {"grams", "g"}};
  // Both lists are written out in full, but each run walks only the one matching the fixture's
  // language.
  for (const Case& c : German() ? german : english) {
    // W changes only the non-ASCII German spellings; English words pass through unchanged.
    EXPECT_EQ(Resolve(W(c.word)).unit, c.unit) << c.word;
  }
  // Converted amounts as a cook measures them: none, one or two decimals by their size.
  EXPECT_EQ(Resolve("lbs", "2").amount, "907");
  // 2 fl oz becomes 59.1 ml, so a value in the tens keeps one decimal. The separator is '.'
  // because no fixture in this file switches it.
  EXPECT_EQ(Resolve("fl oz", "2").amount, "59.1");
  // The same word "Pfund" converts to 500 in the German run, while the English run leaves the
  // amount at "1".
  EXPECT_EQ(Resolve(W("Pfund"), "1").amount, German() ? "500" : "1");
}

// The unit codes of Meal-Master files, as its reader hands them over, become units the
// program knows; the ones that differ only in case from a German code keep their meaning.
TEST_P(ShippedLookups, MealMasterCodesBecomeTheirUnits) {
  // Codes that differ only in case map apart. "t" gives TL but "T" gives EL. "ds" gives Shs but
  // "Ds" gives Ds. "fl" converts to 29.6 ml while "Fl" stays Fl. "pk" and "Pk" both give Pk.
  struct Case {
    const char* code;
    const char* amount;
    const char* unit;
  } cases[] = {{"t", "1", "TL"},    {"T", "1", "EL"},     {"ts", "1", "TL"},   {"tb", "1", "EL"},
               {"c", "1", "Tas"},   {"pt", "473", "ml"},  {"qt", "946", "ml"}, {"ga", "3.79", "l"},
               {"oz", "28.4", "g"}, {"lb", "454", "g"},   {"ml", "1", "ml"},   {"l", "1", "l"},
               {"g", "1", "g"},     {"kg", "1", "kg"},    {"pn", "1", "Pr"},   {"ds", "1", "Shs"},
               {"Ds", "1", "Ds"},   {"fl", "29.6", "ml"}, {"Fl", "1", "Fl"},   {"sm", "1", "kl"},
               {"md", "1", "mi"},   {"lg", "1", "gr"},    {"x", "1", "Por"},   {"ea", "1", "Sk"},
               {"pk", "1", "Pk"},   {"Pk", "1", "Pk"},    {"cn", "1", "Ds"},   {"cl", "1", "cl"},
               {"sl", "1", "Sch"},  {"bn", "1", "Bd"},    {"dr", "1", "Tr"},   {"cb", "1", "ml"},
               {"dl", "1", "dl"},   {"mg", "1", "mg"},    {"ct", "1", "Be"},   {"St", "1", "Sk"},
               {"Ms", "1", "Msp"},  {"Ta", "1", "Tas"},   {"Ze", "1", "Zeh"},  {"Sc", "1", "Sch"}};
  // All codes go into one recipe and are converted by a single ConvertRecipeUnits call, so line i
  // belongs to cases[i]. Each amount starts at "1", which makes the expected amount the factor
  // rounded by size: 473 and 946 without decimals, 28.4 and 29.6 with one, 3.79 with two.
  REZBLOCK r;
  for (const Case& c : cases) r.lines.push_back({"1", c.code, "x", "", 0, 0});
  units.ConvertRecipeUnits(r);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(r.lines[i].unit, cases[i].unit) << cases[i].code;
    EXPECT_EQ(r.lines[i].amount, cases[i].amount) << cases[i].code;
    const REZEINHEIT* u = units.FindUnitByCode(r.lines[i].unit);
    // The resulting unit must exist and be fixed, so no line is left in a unit that would need
    // another conversion.
    EXPECT_TRUE(u && u->fixed) << cases[i].code;
  }
}

// A unit's name and plural lead back to it, so no spelling is taken by another unit first.
TEST_P(ShippedLookups, EveryUnitNameLeadsBackToItsUnit) {
  // For every unit, the name and the plural (when not empty) must resolve to that unit's own code.
  // A name claimed by an earlier unit resolves, but fails the EXPECT_EQ.
  for (const REZEINHEIT& u : units.units) {
    for (const std::string* name : {&u.name, &u.plural}) {
      if (name->empty()) continue;
      std::string code;
      EXPECT_TRUE(units.ResolveUnitCode(*name, code)) << *name;
      EXPECT_EQ(code, u.code) << *name;
    }
  }
}

// Category words in varied case and number. The expected value is the main category id, compared
// with the first id GetGattIds writes. "SUPPE", "rindfleisch" and "Main Dish" show that the lookup
// ignores case.
TEST_P(ShippedLookups, CategoryWordsFindTheirCategories) {
  struct Case {
    const char* word;
    uint16_t main;
  };
  const std::vector<Case> german = {
      {"Suppe", 2},        {"Suppen", 2},     {"Dessert", 6},         {"Nachtisch", 6},
      {"Salat", 3},        {"Vorspeise", 1},  {"Hauptgericht", 4},    {"Hauptspeise", 4},
      {"Eintopf", 15},     {"Auflauf", 16},   {"Aufläufe", 16},       {"Getränk", 11},
      {"Kuchen", 7},       {"Gebäck", 9},     {"Brot", 10},           {"Brötchen", 10},
      {"Soße", 12},        {"Sauce", 12},     {"Beilage", 5},         {"Torte", 8},
      {"Kekse", 9},        {"Plätzchen", 9},  {"Fleischgericht", 17}, {"Fisch", 19},
      {"Pasta", 23},       {"Marmelade", 28}, {"Grill", 29},          {"Huhn", 18},
      {"rindfleisch", 17}, {"SUPPE", 2}};
  const std::vector<Case> english = {
      {"soup", 2},       {"Soups", 2},      {"dessert", 6},     {"desserts", 6},  {"salad", 3},
      {"starter", 1},    {"appetizers", 1}, {"main dish", 4},   {"Main Dish", 4}, {"entree", 4},
      {"stew", 15},      {"casserole", 16}, {"casseroles", 16}, {"drink", 11},    {"beverages", 11},
      {"cake", 7},       {"cakes", 7},      {"bread", 10},      {"breads", 10},   {"cookies", 9},
      {"sauce", 12},     {"side dish", 5},  {"beef", 17},       {"chicken", 18},  {"seafood", 20},
      {"vegetable", 21}, {"pasta", 23},     {"pies", 7},        {"jams", 28},     {"grilling", 29}};
  for (const Case& c : German() ? german : english) {
    // codes has room for ten ids, but only codes[0] is compared.
    uint16_t codes[10];
    EXPECT_TRUE(categories.GetGattIds(W(c.word), codes)) << c.word;
    EXPECT_EQ(codes[0], c.main) << c.word;
  }

  // Names are unique in either language, and sub categories stand for main categories.
  std::vector<std::string> names;
  // Each name is compared case-insensitively with every name before it. A duplicate is therefore
  // reported at its second occurrence, and the work grows with the square of the number of
  // categories.
  for (const REZGATT& g : categories.gatt) {
    for (const std::string& other : names) EXPECT_FALSE(SameTextNoCase(other, g.name)) << g.name;
    names.push_back(g.name);
  }
}

// Each TEST_P of ShippedLookups runs once with "DE" and once with "EN", and each run reads only
// its own language's copies.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ShippedLookups, ::testing::Values("DE", "EN"));

}  // namespace
}  // namespace tav
