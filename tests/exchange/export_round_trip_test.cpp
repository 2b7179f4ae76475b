/*
 * Sends whole recipes through each importable exchange format and checks that what comes back
 * equals what that format can carry, field by field. The RoundTrip fixture sets the key-figure
 * labels, writes a picture file and stores the recipes of its virtual Recipes(). Check() exports
 * the book, imports the file into a new book, and compares each returned recipe with AsCarried(),
 * which applies to the sent recipe what the format drops or rewrites. Fields() turns every field
 * into text so that one loop compares them all, and Words() evens out line ends and wrapping.
 * RealData swaps in harder recipes, and further tests check the codings of the written files and
 * books that are empty or hold five thousand recipes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "exchange/import_fields.h"
#include "exchange/text_export_blocks.h"
#include "export_test_support.h"
#include "platform/paths.h"
#include "recipedb/category_table.h"
#include "recipedb/recipe_records.h"
#include "recipedb/unit_table.h"
#include "services/amounts.h"
#include "services/text_tools.h"

namespace tav {
namespace {

using test::Ansi;
using test::JoinNotes;
using test::Nutrient;

// The recipes of the round trip, between them every field the formats carry.
std::vector<REZBLOCK> RoundTripRecipes() {
  // Each recipe is cleared before it is filled, so the fields not set here hold the cleared
  // values, which the field comparison in Check reads as well.
  REZBLOCK a;
  ClearRezBlock(a);
  // Both '&' and angle brackets are in the title, so the XML and HTML writers must escape them and
  // the readers must turn them back.
  a.title = Ansi("Käse- & <Speck>knödel");
  // Both halves of the id are set, one of them negative; they are compared as "high,low", and the
  // text formats must bring them back through the Fingerprint label set in SetUp.
  a.recipeIdHigh = 803215;
  a.recipeIdLow = -1047552;
  // AsCarried sets quality and difficulty to '0' for the text formats, so only CookML has to
  // return these values.
  a.quality = '4';
  a.difficulty = '2';
  a.categories[0] = 4;
  a.categories[1] = 17;
  a.servings = 4;
  a.servingType = Ansi("Stück");
  a.cardText = Ansi("Für die Karte");
  a.createdBy = Ansi("Anna Müller");
  a.createdEmail = "anna@example.org";
  a.createdDate = "1.2.2003";
  a.changedBy = "Bert";
  a.changedEmail = "bert@example.org";
  a.changedDate = "4.5.2006";
  a.source = "Omas Kochbuch";
  a.prepTime = "20 Min.";
  a.cookTime = "25 Min.";
  a.totalTime = "45 Min.";
  a.points = "7";
  a.costs = "5 Euro";
  // For the text formats the keywords come back joined by ", "; CookML cuts them at blanks and
  // punctuation, so a two-word keyword returns as two keywords there.
  a.hint = Ansi("Bayerische Küche, Knödel, schnell");
  // The fields are amount, unit, text, BLS code, grams and the shopping-list flag, as Lines()
  // prints them. The lines mix a group heading ("*"), a description line ("-"), a BLS code with
  // grams, fractions, a range, a set flag, a unit without an amount and lines without a unit.
  a.lines = {{"", "", Ansi("*Knödelteig"), "", 0, 0},
             {"500", "g", Ansi("Brötchen vom Vortag"), "B123", 500, 0},
             {"", "", Ansi("-in Würfel geschnitten"), "", 0, 0},
             {"1/2", "l", "Milch", "", 0, 0},
             {"1 1/2", "TL", "Salz", "", 0, 0},
             {"2-3", "", "Eier", "", -1, 0},
             {"1", "Pr", "Muskat", "", 0, 1},
             {"", "", Ansi("*Speck & Zwiebeln"), "", 0, 0},
             {"100", "g", Ansi("Speck <geräuchert>"), "", 0, 0},
             {"2", "", "Zwiebeln", "", 0, 0},
             {"", "nB", "Pfeffer", "", 0, 0}};
  // Paragraphs end in CR LF. Words() turns these into LF, and for the text formats into single
  // blanks, because those formats wrap the text anew.
  a.text = Ansi(
      "Die Brötchen in Würfel schneiden, mit der heißen Milch übergießen und eine halbe "
      "Stunde ziehen lassen.\r\n"
      "Speck & Zwiebeln in einer Pfanne glasig braten, zu den Brötchen geben; Eier, Salz und "
      "Muskat untermengen.\r\n"
      "Mit nassen Händen Knödel formen und in siedendem Salzwasser 20 Minuten ziehen lassen.");
  // The text formats append this remark to the text as "author: text", which AsCarried does to the
  // sent recipe too.
  a.remarks = {{Ansi("Schmeckt auch kalt & in Scheiben gebraten."), "Bert"}};
  // SetUp writes this picture's file under Pics/; only its kind is compared, because the import
  // stores the picture under a new name.
  a.pictures = {{'F', "knoedel.jpg"}};
  // Nutrient values with decimal commas; AsCarried clears them for the text formats, so only
  // CookML must carry them.
  a.nutrients = {Nutrient("ZF", "0,3"), Nutrient("ZE", "12,7")};

  REZBLOCK b;
  ClearRezBlock(b);
  b.title = "Apfelmus";
  b.servings = 2;
  b.servingType = "Portionen";
  b.categories[0] = 6;
  // The second amount is a single-character fraction, which FractionCharToText writes out in
  // AsCarried before the comparison.
  b.lines = {{"1", "kg", Ansi("Äpfel"), "", 0, 0}, {"\xBD", "TL", "Zimt", "", 0, 0}};
  b.text = Ansi("Äpfel weich kochen und durch ein Sieb streichen.");

  REZBLOCK c;
  ClearRezBlock(c);
  c.title = Ansi("Grüne Soße");
  c.servings = 6;
  c.servingType = "Portionen";
  // A group heading directly followed by a description line, with no ingredient between them.
  c.lines = {{"", "", Ansi("*Kräuter"), "", 0, 0},
             {"", "", "-frisch vom Markt", "", 0, 0},
             {"1", "Bd", Ansi("Kräuter für Grüne Soße"), "", 0, 0},
             {"250", "g", "Schmand", "", 0, 0}};
  c.text = Ansi("Kräuter fein hacken und mit dem Schmand verrühren.");
  // Order matters: Check pairs the sent and the returned recipes by position.
  return {a, b, c};
}

// One field of a recipe as text, for the comparison.
struct Field {
  // Printed with a failing comparison; Check also matches "text" and "remarks" by this name to
  // apply Words().
  const char* name;
  std::function<std::string(const REZBLOCK&)> get;
};

// All six fields of every ingredient line, one line each, so a line lost, added or moved shows up
// in a single comparison.
std::string Lines(const REZBLOCK& r) {
  std::string out;
  for (const REZZUTAT& z : r.lines)
    out += z.amount + "|" + z.unit + "|" + z.text + "|" + z.blsCode + "|" +
           std::to_string(z.grams) + "|" + std::to_string(z.notOnShoppingList) + "\n";
  return out;
}

// Built once, on the first call, as a function-local static; Check walks the list in this order
// for every recipe.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"title", [](const REZBLOCK& r) { return r.title; }},
      {"recipe id",
       [](const REZBLOCK& r) {
         return std::to_string(r.recipeIdHigh) + "," + std::to_string(r.recipeIdLow);
       }},
      {"quality", [](const REZBLOCK& r) { return std::string(1, r.quality); }},
      {"difficulty", [](const REZBLOCK& r) { return std::string(1, r.difficulty); }},
      {"categories",
       [](const REZBLOCK& r) {
         std::string out;
         // Every category slot is printed, empty ones included, so a category that moves to
         // another slot counts as a difference.
         for (uint16_t c : r.categories) out += std::to_string(c) + " ";
         return out;
       }},
      {"servings", [](const REZBLOCK& r) { return std::to_string(r.servings); }},
      {"serving type", [](const REZBLOCK& r) { return r.servingType; }},
      {"card text", [](const REZBLOCK& r) { return r.cardText; }},
      {"created by", [](const REZBLOCK& r) { return r.createdBy; }},
      {"creator e-mail", [](const REZBLOCK& r) { return r.createdEmail; }},
      {"creation date", [](const REZBLOCK& r) { return r.createdDate; }},
      {"changed by", [](const REZBLOCK& r) { return r.changedBy; }},
      {"changer e-mail", [](const REZBLOCK& r) { return r.changedEmail; }},
      {"change date", [](const REZBLOCK& r) { return r.changedDate; }},
      {"source", [](const REZBLOCK& r) { return r.source; }},
      {"preparation time", [](const REZBLOCK& r) { return r.prepTime; }},
      {"cooking time", [](const REZBLOCK& r) { return r.cookTime; }},
      {"total time", [](const REZBLOCK& r) { return r.totalTime; }},
      {"points", [](const REZBLOCK& r) { return r.points; }},
      {"costs", [](const REZBLOCK& r) { return r.costs; }},
      {"keywords", [](const REZBLOCK& r) { return r.hint; }},
      {"ingredient lines", Lines},
      {"text", [](const REZBLOCK& r) { return r.text; }},
      {"remarks",
       [](const REZBLOCK& r) {
         std::string out;
         for (const REZREMARK& m : r.remarks) out += m.author + ": " + m.text + "\n";
         return out;
       }},
      {"pictures",
       [](const REZBLOCK& r) {
         std::string out;
         for (const REZPICTURE& p : r.pictures) out += p.kind;  // names are new after an import
         return out;
       }},
      {"nutrients",
       [](const REZBLOCK& r) {
         std::string out;
         // Code and value of each nutrient in stored order, so both the order and the decimal text
         // must survive.
         for (const REZSTOFFMENGE& n : r.nutrients)
           out += std::string(n.code) + "=" + n.value + " ";
         return out;
       }},
  };
  return fields;
}

// Line ends as LF, and for the text formats every run of blanks and line ends as one blank:
// those formats wrap the text anew and write the remarks into it.
std::string Words(std::string text, bool collapse) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR directly before an LF is dropped, so CR LF and LF compare equal; a lone CR stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    const bool space = text[i] == ' ' || text[i] == '\n';
    // With collapse, a blank or LF adds one blank only after a non-blank. For example, "a \r\n\nb"
    // gives "a", then "a ", the CR is skipped, both LFs add nothing, and the result is "a b".
    if (collapse && space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += text[i];
  }
  while (collapse && !out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// What a format cannot carry, applied to a recipe that was sent: the recipe as it comes back.
REZBLOCK AsCarried(uint8_t format, REZBLOCK r) {
  // Check calls this only for Meal-Master, RezKonv and CookML, so "text" means the first two.
  const bool text = format != kFormatCookML;
  for (REZZUTAT& z : r.lines) {
    FractionCharToText(z.amount);       // ½ travels as 1/2
    if (z.unit == "St") z.unit = "Sk";  // the import names a unit by its main code
  }
  if (text) {
    // Not in the text formats: ratings, card, e-mails, the changer, BLS codes, grams,
    // pictures, nutrients; remarks become part of the text.
    r.quality = r.difficulty = '0';
    r.cardText.clear();
    r.createdEmail.clear();
    r.changedEmail.clear();
    r.changedBy.clear();
    // Remarks are appended in their order, each after an LF; Words then makes the join a single
    // blank.
    for (const REZREMARK& m : r.remarks) r.text += "\n" + m.author + ": " + m.text;
    r.remarks.clear();
    r.pictures.clear();
    r.nutrients.clear();
    for (REZZUTAT& z : r.lines) {
      z.blsCode.clear();
      z.grams = 0;
    }
    std::vector<std::string> words;  // a keyword a line, joined by ", " when read
    // Each line of the keywords is cut at commas and semicolons, with the leading blanks of each
    // piece dropped. For example, "Torte; Kirschen, Schokolade" gives "Torte", "Kirschen" and
    // "Schokolade", joined as "Torte, Kirschen, Schokolade".
    SplitText(r.hint, words, kSplitLines);
    std::string hint;
    for (std::string& line : words) {
      // "at <= size" lets the piece after the last separator through, and end + 1 past the size
      // ends the loop.
      for (size_t at = 0, end; at <= line.size(); at = end + 1) {
        end = std::min(line.find_first_of(",;", at), line.size());
        std::string word = line.substr(at, end - at);
        while (!word.empty() && word[0] == ' ') word.erase(0, 1);
        hint += (hint.empty() ? "" : ", ") + word;
      }
    }
    r.hint = hint;
    if (r.hint.empty()) {  // the reader takes the category names for keywords
      for (uint16_t id : r.categories) {
        std::string name;
        // A slot holding 0 is skipped, and a name is added only when GetGattName finds the id.
        if (id && ctx().categories->GetGattName(id, name))
          r.hint += (r.hint.empty() ? "" : ", ") + name;
      }
    }
  }
  if (format == kFormatMealMaster) {
    for (REZZUTAT& z : r.lines) {
      // Meal-Master amounts come back with decimal points.
      std::replace(z.amount.begin(), z.amount.end(), ',', '.');
      // Units that have a Meal-Master code stay in the unit column; any other unit is put before
      // the text as the word that UnitWord gives for that amount, and the unit is left empty.
      if (z.unit.empty() || !ctx().units->MealMasterCodeFor(z.unit).empty()) continue;
      z.text = UnitWord(z.unit, z.amount) + " " + z.text;  // no Meal-Master code: by name
      z.unit.clear();
    }
    std::vector<std::string> pieces;  // the source block is 26 columns wide
    // The source comes back wrapped at 26 columns, with the pieces joined by CR LF.
    WrapText(r.source, pieces, 0, 26);
    r.source.clear();
    for (const std::string& piece : pieces) r.source += (r.source.empty() ? "" : "\r\n") + piece;
  }
  if (format == kFormatRezKonv) {
    for (REZZUTAT& z : r.lines) {
      if (z.unit == "nB") {  // "n. B.": the reader takes a unit name up to its first blank
        z.unit.clear();
        z.text = "n. B. " + z.text;
      }
    }
  }
  if (format == kFormatCookML) {
    std::vector<std::string> words;  // keywords are cut at blanks and punctuation
    SplitText(r.hint, words, kSplitWords);
    r.hint.clear();
    for (const std::string& w : words) r.hint += (r.hint.empty() ? "" : ", ") + w;
    for (REZZUTAT& z : r.lines) {
      std::string unit = z.unit;
      // Numbers with a point; mixed numbers travel as decimals, a range as written.
      std::replace(z.amount.begin(), z.amount.end(), ',', '.');
      // The search starts at position 1, so a dash in the first place is not taken for a range. "1
      // 1/2" becomes a decimal, while "2-3" is kept as written.
      if (z.amount.find('-', 1) == std::string::npos) MixedFractionToDecimal(z.amount);
      // PrettyAmount gets a copy of the unit, so the line's own unit is not changed here.
      PrettyAmount(z.amount, unit);  // and the common fractions come back as fractions
    }
  }
  return r;
}

// A cook's real recipes: a long cake with three groups and more than thirty lines of every kind
// of amount and unit, signs of the Windows code page (€, °, ½, –), a text of several
// paragraphs; a recipe with nothing but its title; titles that look like paths.
std::vector<REZBLOCK> RealRecipes() {
  REZBLOCK a;
  ClearRezBlock(a);
  // Quotes, angle brackets and '&' in one title call on every escape of CookML and HTML.
  a.title = Ansi("Schwarzwälder Kirschtorte \"Omas Art\" <ohne> & mit Soße");
  a.recipeIdHigh = 1576800000;
  a.recipeIdLow = 42;
  a.quality = '5';
  a.difficulty = '3';
  a.categories[0] = 3;
  a.categories[1] = 5;
  a.categories[2] = 9;
  a.servings = 12;
  a.servingType = Ansi("Stück");
  a.createdBy = Ansi("Jürgen Weiß");
  a.createdDate = "24.12.2019";
  // Longer than 26 columns, so for Meal-Master this source comes back wrapped.
  a.source = Ansi("Badische Küche – Heft 3/2019, Seite 42");
  a.prepTime = "45 Min.";
  a.cookTime = "35 Min.";
  a.totalTime = "1 Std. 20 Min.";
  a.costs = Ansi("ca. 12 €");
  // Semicolon and comma both separate keywords; the text formats must return "Torte, Kirschen,
  // Schokolade".
  a.hint = Ansi("Torte; Kirschen, Schokolade");
  // Among the units is "St", which AsCarried turns into "Sk", and "nB", which RezKonv moves into
  // the text.
  a.lines = {{"", "", "*Biskuit", "", 0, 0},
             {"6", "", "Eier (Gr. M)", "", 0, 0},
             {"200", "g", "Zucker", "", 0, 0},
             {"1", "Pk", "Vanillezucker", "", 0, 0},
             {"1", "Pr", "Salz", "", 0, 0},
             {"150", "g", "Mehl (Type 405)", "", 0, 0},
             {"50", "g", "Speisestärke", "", 0, 0},
             {"50", "g", "Kakaopulver, ungesüßt", "", 0, 0},
             {"2", "TL", "Backpulver", "", 0, 0},
             {"1 1/2", "EL", "heißes Wasser", "", 0, 0},
             {"", "", "*Füllung", "", 0, 0},
             {"2", "Gl", "Sauerkirschen (à 720 ml)", "", 0, 0},
             {"", "", "-abgetropft, Saft auffangen", "", 0, 0},
             {"0,25", "l", "Kirschsaft", "", 0, 0},
             {"2-3", "EL", "Kirschwasser", "", 0, 0},
             {"\xBD", "TL", "Zimt", "", 0, 0},
             {"3/4", "Pk", "Puddingpulver Vanille", "", 0, 0},
             {"1,5", "kg", "Schlagsahne", "", 0, 0},
             {"4", "Pk", "Sahnesteif", "", 0, 0},
             {"100", "ml", "Milch", "", 0, 0},
             {"5", "Bl", "Gelatine, weiß", "", 0, 0},
             {"1", "Msp", "gemahlene Nelken", "", 0, 1},
             {"", "", "*Garnitur & Deko", "", 0, 0},
             {"100", "g", "Zartbitterschokolade (70 %)", "", 0, 0},
             {"12", "", "Cocktailkirschen", "", 0, 0},
             {"1", "Be", "Schmand", "", 0, 0},
             {"1", "Bd", "Minze", "", 0, 0},
             {"1", "Fl", "Rum, braun", "", 0, 1},
             {"1", "Ds", "Kirschen", "", 0, 0},
             {"2", "St", "Zimtstangen", "", 0, 0},
             {"", "nB", "Puderzucker", "", 0, 0},
             {"1", "dl", "Eierlikör", "", 0, 0},
             {"3", "cl", "Amaretto", "", 0, 0},
             {"1", "Kn", "Ingwer", "", 0, 0},
             {"", "", "Schokoraspeln", "", 0, 0}};
  // Every line text goes through Ansi, as the texts of the other recipes do.
  for (REZZUTAT& z : a.lines) z.text = Ansi(z.text);
  // Empty paragraphs, and lines of dashes, equals signs and "MMMMM", which look like Meal-Master's
  // block lines, must come back as text.
  a.text = Ansi(
      "Den Backofen auf 180 °C (Umluft 160 °C) vorheizen. Eine Springform (Ø 26 cm) mit "
      "Backpapier auslegen.\r\n"
      "\r\n"
      "Eier trennen. Eiweiß mit Salz steif schlagen, dabei Zucker & Vanillezucker einrieseln "
      "lassen. Eigelb und heißes Wasser unterrühren. Mehl, Stärke, Kakao und Backpulver "
      "mischen, darübersieben und vorsichtig unterheben.\r\n"
      "\r\n"
      "Im Ofen ca. 35 Minuten backen; Stäbchenprobe! Auskühlen lassen und zweimal waagerecht "
      "durchschneiden.\r\n"
      "\r\n"
      "Kirschsaft mit Puddingpulver aufkochen, Kirschen unterheben, mit Kirschwasser <nach "
      "Geschmack> abschmecken.\r\n"
      "-----\r\n"
      "Tipp: Mit Schokoraspeln bestreuen.\r\n"
      "=====\r\n"
      "MMMMM");
  // The second remark holds CR LF and a line of dashes itself.
  a.remarks = {
      {Ansi("Am Vortag backen, dann lässt sich der Boden besser schneiden."), Ansi("Jürgen Weiß")},
      {"Statt Kirschwasser geht auch Kirschsaft (ohne Alkohol).\r\n-----\r\nBert", "Bert"}};

  REZBLOCK b;  // nothing but a title
  ClearRezBlock(b);
  b.title = "Leeres Rezept";

  REZBLOCK c;
  ClearRezBlock(c);
  // The titles with a slash and a colon are checked, as written, in the CookML heads.
  c.title = "../x";
  c.servings = 1;
  c.lines = {{"1", "", "Apfel", "", 0, 0}};
  c.text = "2 Stunden ruhen lassen, dann backen.";  // reads like "2 Eier"

  REZBLOCK d;
  ClearRezBlock(d);
  d.title = "a/b:c";
  d.servings = 2;
  d.servingType = "Portionen";
  d.lines = {{"500", "g", "Mehl", "", 0, 0}};
  d.text = "1. Teig kneten.\r\n2. Backen.";  // numbered steps
  REZBLOCK f;
  ClearRezBlock(f);
  f.title = "Erdbeeren mit Sahne";
  f.servings = 2;
  f.lines = {{"250", "g", "Erdbeeren", "", 0, 0}, {"100", "ml", "Sahne", "", 0, 0}};
  f.text = "---------- Tipp ----------\r\nMit Minze servieren.";  // like a group heading
  return {a, b, c, d, f};
}

// Each test gets a fresh fixture, with its recipes already stored by SetUp.
class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // Labels the readers know, so that the key-figure lines come back into their fields.
    e.ChooseFigures({{kFigureAllRemarks},
                     {kFigureKeywords, "Stichwort"},
                     {kFigureTotalTime, "Zeit"},
                     {kFigurePrepTime, "Vorbereitung"},
                     {kFigureCookTime, "Kochzeit"},
                     {kFigureCosts, "Kosten"},
                     {kFigureCreatedDate, "Erfasst am"},
                     {kFigureChangedDate, "Letzte \xC4nderung"},
                     {kFigurePoints, "Weight"},
                     {kFigureRecipeId, "Fingerprint"}});
    // The picture file must exist before any export, because CookML carries the picture's bytes
    // and the CookML test compares them.
    test::WriteAll(e.env.Root() + "Pics/knoedel.jpg", kPicture);
    // AddRecipes calls the virtual Recipes(); SetUp runs after construction, so RealData's
    // override is the one used.
    e.AddRecipes(Recipes());
  }
  virtual std::vector<REZBLOCK> Recipes() const { return RoundTripRecipes(); }
  // Exports the book, imports the file into a new book and compares field for field with what
  // the format carries.
  std::vector<REZBLOCK> Check(uint8_t format, const char* name, const char* book) {
    e.Export(format, kSetAll, name);
    const std::vector<REZBLOCK> back = e.ImportInto(e.Path(name), book);
    // The baseline is the recipes as stored in book "Ziel", so any conversion made on storing is
    // already part of what is sent.
    const std::vector<REZBLOCK> sent = e.Recipes("Ziel");
    // EXPECT rather than ASSERT: on a count mismatch the loop still compares up to the shorter
    // count.
    EXPECT_EQ(back.size(), sent.size());
    for (size_t i = 0; i < sent.size() && i < back.size(); ++i) {
      // Only the sent side is adjusted by AsCarried; the returned recipe is compared as imported.
      REZBLOCK want = AsCarried(format, sent[i]), got = back[i];
      if (format == kFormatMealMaster) {  // a long text comes back on description lines
        JoinNotes(want);
        JoinNotes(got);
      }
      for (const Field& f : Fields()) {
        std::string a = f.get(want), b = f.get(got);
        // Text and remarks go through Words with collapse for every format except CookML, which
        // only has its line ends evened out.
        if (std::string(f.name) == "text" || std::string(f.name) == "remarks") {
          a = Words(a, format != kFormatCookML);
          b = Words(b, format != kFormatCookML);
        }
        EXPECT_EQ(a, b) << "recipe " << i << ", " << f.name;
      }
    }
    return back;
  }
  // The bytes written as the picture file, against which the CookML test compares the reimported
  // file.
  static constexpr const char* kPicture = "\xFF\xD8\xFF\xE0 JFIF";
  test::ExportEnv e;
};

class RealData : public RoundTrip {
 protected:
  // Only the recipes change; SetUp and Check stay those of RoundTrip.
  std::vector<REZBLOCK> Recipes() const override { return RealRecipes(); }
};

TEST_F(RealData, EveryImportableFormatCarriesWhatItCan) {
  Check(kFormatMealMaster, "echt.mm", "MM");
  Check(kFormatRezKonv, "echt.rk", "RK");
  Check(kFormatCookML, "echt.cml", "CML");
}

// The HTML export needs its three templates in the test root's HTML folder, so they are copied
// there from the shipped data.
void CopyTemplates(test::ExportEnv& e) {
  for (const char* name : {"ViewTPL.html", "QViewTPL.html", "IndexTPL.html"})
    test::WriteAll(e.env.Root() + "HTML/" + name,
                   test::ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/HTML/" + name));
}

// The same recipes as they leave the program for other readers: CookML as well-formed UTF-8
// with every sign of the code page in its own UTF-8 form, HTML escaped in the Windows code page
// its template names, the readable text in its columns.
TEST_F(RealData, TheFilesShowTheTextsAsWrittenInTheirOwnCoding) {
  CopyTemplates(e);
  e.Export(kFormatCookML, kSetAll, "echt.cml");
  const std::string cml = test::ReadAll(e.Path("echt.cml"));
  for (const char* want :
       {"<head title=\"Schwarzw\xC3\xA4lder Kirschtorte &quot;Omas Art&quot; &lt;ohne&gt; &amp; "
        "mit So\xC3\x9F"
        "e\"",
        "costs=\"ca. 12 \xE2\x82\xAC\"",
        "<sourceline>Badische K\xC3\xBC"
        "che \xE2\x80\x93 Heft",
        "auf 180 \xC2\xB0"
        "C (Umluft 160 \xC2\xB0"
        "C)",
        "(\xC3\x98 26 cm)", "<ingredient qty=\"0.5\" unit=\"TL\" item=\"Zimt\"/>",
        "<ingredient qty=\"1.5\" unit=\"EL\" item=\"hei\xC3\x9F"
        "es Wasser\"/>",
        "<part title=\"Garnitur &amp; Deko\">", "<head title=\"../x\"", "<head title=\"a/b:c\""})
    EXPECT_NE(cml.find(want), std::string::npos) << want;
  // xmllint runs only where it is installed; the CookML file must then parse with exit code 0,
  // without network access.
  if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
    const std::string out = e.env.Root() + "xmllint.txt";
    const std::string command =
        "xmllint --noout --nonet \"" + e.Path("echt.cml") + "\" >\"" + out + "\" 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << test::ReadAll(out);
  }

  // With the clipboard as target, no file name is passed, and the result is read from
  // env.clipboard.text.
  e.exporter.Ziel = kTargetClipboard;
  e.Export(kFormatHTML, kSetAll, "");
  const std::string html = e.env.clipboard.text;
  // The HTML stays in the code page its template names, with the title's quotes, brackets and '&'
  // escaped.
  EXPECT_NE(html.find("Schwarzw\xE4lder Kirschtorte &quot;Omas Art&quot; &lt;ohne&gt; &amp; mit "
                      "So\xDF"
                      "e"),
            std::string::npos);
  EXPECT_NE(html.find("auf 180 \xB0"
                      "C (Umluft 160 \xB0"
                      "C)"),
            std::string::npos);
  EXPECT_NE(html.find("Kirschwasser &lt;nach Geschmack&gt; abschmecken."), std::string::npos);
  // No raw angle bracket from the title or the text may remain in the HTML.
  EXPECT_EQ(html.find("<ohne>"), std::string::npos);
  EXPECT_EQ(html.find("<nach"), std::string::npos);

  e.Export(kFormatText, kSetAll, "");
  const std::string text = e.env.clipboard.text;
  // In the readable text, a group heading stands on its own line, and the indented ingredient line
  // follows it.
  EXPECT_NE(text.find("\r\n F\xDCLLUNG\r\n      2 Gl Sauerkirschen (\xE0 720 ml)"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n GARNITUR & DEKO\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n Leeres Rezept\r\n"), std::string::npos);
}

// An empty book gives no recipe and no broken file; one recipe and five thousand come back
// whole.
TEST(RoundTripSizes, AnEmptyBookOneRecipeAndFiveThousand) {
  test::ExportEnv e;
  CopyTemplates(e);
  const std::pair<uint8_t, const char*> formats[] = {{kFormatMealMaster, ".mm"},
                                                     {kFormatRezKonv, ".rk"},
                                                     {kFormatText, ".txt"},
                                                     {kFormatCookML, ".cml"},
                                                     {kFormatHTML, ".html"}};
  // The book is still empty. Each export must log message 145 and end its log with message 134.
  for (const auto& [format, extension] : formats) {
    const std::string name = std::string("leer") + extension;
    e.Export(format, kSetAll, name);
    const std::vector<std::string>& log = e.exporter.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), GetLangText(145)), log.end()) << name;
    EXPECT_EQ(log.back(), GetLangText(134)) << name;
  }
  // No file of nothing, except the ones a reader expects whole: the text with its trailer line
  // and a CookML document without recipes, which imports as none.
  for (const char* name : {"leer.mm", "leer.rk", "leer.html", "leer_Index.html"})
    EXPECT_FALSE(FileExists(e.Path(name))) << name;
  // The empty text export is only its trailer line: message 129, ExportVersion() and CR LF.
  EXPECT_EQ(test::ReadAll(e.Path("leer.txt")), GetLangText(129) + ExportVersion() + "\r\n");
  // The CookML file exists but imports as no recipe.
  EXPECT_TRUE(e.ImportInto(e.Path("leer.cml"), "Leer").empty());

  std::vector<REZBLOCK> many;
  for (int i = 1; i <= 5000; ++i) many.push_back(test::PlainRecipe(i));
  // The five thousand recipes are exported together as every row of the book.
  e.AddRecipes(many);
  e.exporter.list = e.AllRows();
  e.exporter.Split = false;
  for (const auto& [format, extension] : formats) {
    // Text and HTML are skipped because they are not read back.
    if (format == kFormatText || format == kFormatHTML) continue;
    const std::string name = std::string("alle") + extension;
    e.Export(format, kSetAll, name);
    const std::vector<REZBLOCK> back = e.ImportInto(e.Path(name), std::string("B") + extension);
    ASSERT_EQ(back.size(), 5000u) << name;
    // The first and last titles show that the order and the zero-padded numbers from PlainRecipe
    // are kept.
    EXPECT_EQ(back.front().title, "Rezept 00001") << name;
    EXPECT_EQ(back.back().title, "Rezept 05000") << name;
    // The last recipe keeps both of its lines, so the file was not cut off.
    EXPECT_EQ(back.back().lines.size(), 2u) << name;
  }
}

TEST_F(RoundTrip, MealMasterCarriesTheHeadIngredientsTextAndKeyFigureFields) {
  Check(kFormatMealMaster, "rund.mm", "MM");
}

TEST_F(RoundTrip, RezKonvCarriesTheHeadIngredientsTextAndKeyFigureFields) {
  Check(kFormatRezKonv, "rund.rk", "RK");
}

TEST_F(RoundTrip, CookMLCarriesEveryFieldAndThePictureItself) {
  // CookML also has to pass the full field comparison in Check before the picture is checked.
  const std::vector<REZBLOCK> back = Check(kFormatCookML, "rund.cml", "CML");
  ASSERT_EQ(back.size(), 3u);
  ASSERT_EQ(back[0].pictures.size(), 1u);  // under a name of its own, with the same bytes
  // The file under the new name must hold exactly the bytes SetUp wrote.
  EXPECT_EQ(test::ReadAll(e.env.Root() + "Pics/" + back[0].pictures[0].name), kPicture);
}

}  // namespace
}  // namespace tav
