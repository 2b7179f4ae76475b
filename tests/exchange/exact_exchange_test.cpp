// Every amount comes back as the amount stored, and every line once, whatever program wrote the
// file: our exports rewritten by general XML tools (libxml2, .NET, ElementTree, minidom), two
// exports joined into one file, "Unicode" saves in UTF-16, ranges with a typographic dash, and a
// table of amounts and ranges of every unit, size and decimal count. Each is imported, exported
// as Meal-Master, RezKonv and CookML and read back (twice), and the amounts compared by value.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "export_test_support.h"
#include "import_test_support.h"
#include "platform/numbers.h"
#include "recipedb/servings.h"
#include "services/amounts.h"
#include "services/tools_module.h"

namespace tav {
namespace {

using test::Ansi;
using test::ExpectLines;

using Format = test::ExchangeFormat;
using test::kExchangeFormats;

// The values of an amount text, each end of a range on its own; false when it holds none.
bool Values(const std::string& amount, std::vector<double>& out) {
  out.clear();
  const size_t dash = AmountRangeDash(amount);
  const std::string ends[2] = {dash == std::string::npos ? amount : amount.substr(0, dash),
                               dash == std::string::npos ? "" : amount.substr(dash + 1)};
  for (const std::string& end : ends) {
    if (&end == &ends[1] && dash == std::string::npos) break;
    double v = 0;
    if (!ReadAmountValue(end, v)) return false;
    out.push_back(v);
  }
  return true;
}

// Metric units in their base unit (a writer or the import may move 1000 ml to 1 l).
double Scale(std::string& unit) {
  static const struct {
    const char* unit;
    double factor;
    const char* base;
  } kMetric[] = {
      {"mg", 0.001, "g"}, {"g", 1, "g"}, {"kg", 1000, "g"}, {"ml", 1, "ml"}, {"l", 1000, "ml"}};
  for (const auto& m : kMetric) {
    if (unit != m.unit) continue;
    unit = m.base;
    return m.factor;
  }
  return 1;
}

// Where the amount of a line that came back (`got`) is another than the one sent (`want`): ""
// when they are the same amount. An amount a format moved into the text is read from there.
std::string AmountDifference(const REZZUTAT& want, const REZZUTAT& got) {
  std::vector<double> w, g;
  if (!Values(want.amount, w)) return "";  // words: no amount to compare
  std::string wantUnit = want.unit, gotUnit = got.unit;
  const double wantScale = Scale(wantUnit);
  double gotScale = Scale(gotUnit);
  std::string gotAmount = got.amount;
  if (gotAmount.empty()) {  // before the text, in the unit stored
    gotAmount = got.text.substr(0, got.text.find(' '));
    gotScale = wantScale;
    gotUnit = wantUnit;
  }
  const std::string where = "\"" + want.amount + " " + want.unit + " " + want.text +
                            "\" came back as \"" + got.amount + " " + got.unit + " " + got.text +
                            "\"";
  if (!Values(gotAmount, g) || g.size() != w.size()) return where;
  if (!got.unit.empty() && !want.unit.empty() && gotUnit != wantUnit && wantScale != 1)
    return where;
  for (size_t i = 0; i < w.size(); ++i)
    if (!SameAmount(w[i] * wantScale, g[i] * gotScale)) return where;
  return "";
}

// Every line of every recipe came back once, with the amount stored.
void ExpectSameAmounts(const std::vector<REZBLOCK>& want, const std::vector<REZBLOCK>& got) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].title);
    std::vector<REZZUTAT> wantLines, gotLines;  // the ingredients, without descriptions
    for (const REZZUTAT& z : want[i].lines)
      if (!z.amount.empty()) wantLines.push_back(z);
    for (const REZZUTAT& z : got[i].lines)
      if (!z.amount.empty() || (!z.text.empty() && z.text[0] >= '0' && z.text[0] <= '9'))
        gotLines.push_back(z);
    std::string lines;
    for (const REZZUTAT& z : got[i].lines) lines += z.amount + "|" + z.unit + "|" + z.text + "\n";
    ASSERT_EQ(gotLines.size(), wantLines.size()) << lines;
    for (size_t k = 0; k < wantLines.size(); ++k)
      EXPECT_EQ(AmountDifference(wantLines[k], gotLines[k]), "") << k;
  }
}

// `recipes` exported in the format and read back, twice over: the second trip starts from what
// the first one stored.
void ExpectTwoTripsKeepTheAmounts(const std::vector<REZBLOCK>& recipes, const Format& f) {
  SCOPED_TRACE(f.name);
  std::vector<REZBLOCK> from = recipes;
  for (int trip = 1; trip <= 2; ++trip) {
    SCOPED_TRACE("trip " + std::to_string(trip));
    auto e = std::make_unique<test::ExportEnv>();
    e->ChooseFigures({{kFigureAllRemarks}});
    e->AddRecipes(from);
    e->exporter.list = e->AllRows();
    e->Export(f.format, kSetAll, f.name);
    from = e->ImportInto(e->Path(f.name), "Zurueck");
    ExpectSameAmounts(recipes, from);
  }
}

// A decimal with `decimals` places and a decimal comma, as a user types it.
std::string Typed(double value, int decimals) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string text(buf, end.ptr);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// One recipe a unit: amounts and ranges of every size from 0,01 to 17500 and every decimal
// count up to three, and cook's fractions.
std::vector<REZBLOCK> AmountTable() {
  const char* const units[] = {"g", "ml", "mg", "kg", "l", "Tas", "EL", "Sk", "Msp", ""};
  std::vector<REZBLOCK> recipes;
  for (const char* unit : units) {
    REZBLOCK r = test::PlainRecipe(static_cast<int>(recipes.size()) + 1);
    r.title = std::string("Tabelle ") + (*unit ? unit : "ohne Einheit");
    r.lines.clear();
    for (int decimals = 0; decimals <= 3; ++decimals) {
      for (const double size : {0.01, 0.1, 1.0, 10.0, 100.0, 1000.0, 10000.0}) {
        const std::string low = Typed(size * 1.25, decimals), high = Typed(size * 1.75, decimals);
        if (low.find_first_not_of("0,") == std::string::npos || low == high) continue;
        r.lines.push_back({low, unit, "Zutat", "", 0, 0});
        r.lines.push_back({low + "-" + high, unit, "Zutat", "", 0, 0});
      }
    }
    for (const char* amount : {"1 1/2-2 1/2", "1/3-2/3", "3/16", "2 2/3", "112 1/2", "0.125",
                               "2.375", "1.361", "0,0125-0,0175", "604.799999999998"})
      r.lines.push_back({amount, unit, "Zutat", "", 0, 0});
    recipes.push_back(r);
  }
  return recipes;
}

TEST(ExactAmounts, EveryAmountAndRangeComesBackAsStoredInEveryFormat) {
  const std::vector<REZBLOCK> table = AmountTable();
  for (const Format& f : kExchangeFormats) ExpectTwoTripsKeepTheAmounts(table, f);
}

// The columns hold an amount as stored, or in a shorter text of the same amount; what they
// cannot hold goes into the text (Meal-Master) or before the text column (RezKonv), never
// rounded, and never into a larger unit that changes it.
TEST(ExactAmounts, TheColumnsHoldTheSameAmountOrNone) {
  test::ExportEnv e;
  REZBLOCK r = test::PlainRecipe(1);
  r.lines = {{"12,5-17,5", "g", "Hefe", "", 0, 0},   {"7,5-12,5", "ml", "Rum", "", 0, 0},
             {"0,125", "l", "Sahne", "", 0, 0},      {"2,375", "kg", "Mehl", "", 0, 0},
             {"1000-1500", "ml", "Milch", "", 0, 0}, {"112 1/2", "g", "Butter", "", 0, 0}};
  e.AddRecipes({r});
  e.exporter.list = e.AllRows();
  e.Export(kFormatMealMaster, kSetAll, "spalten.mm");
  const std::string mm = test::ReadAll(e.Path("spalten.mm"));
  for (const char* line :
       {"           12,5-17,5 Gramm Hefe", "           7,5-12,5 Milliliter Rum", "  0.125 l  Sahne",
        "  2.375 kg Mehl", "  1-1.5 l  Milch", "112 1/2 g  Butter"})
    EXPECT_NE(mm.find(line), std::string::npos) << line << "\n" << mm;
  EXPECT_EQ(mm.find(".01"), std::string::npos) << mm;
  e.Export(kFormatRezKonv, kSetAll, "spalten.rk");
  const std::string rk = test::ReadAll(e.Path("spalten.rk"));
  for (const char* amount : {"  12,5-17,5 ", "  7,5-12,5 ", "  0,125 ", "  2,375 "})
    EXPECT_NE(rk.find(amount), std::string::npos) << amount << "\n" << rk;
  e.Export(kFormatCookML, kSetAll, "spalten.cml");
  const std::string cml = test::ReadAll(e.Path("spalten.cml"));
  for (const char* qty : {"qty=\"12.5-17.5\"", "qty=\"0.125\"", "qty=\"2.375\"", "qty=\"112.5\""})
    EXPECT_NE(cml.find(qty), std::string::npos) << qty << "\n" << cml;
}

class ExchangeFromOtherWriters : public ::testing::Test {
 protected:
  void SetUp() override { e.ChooseFigures({{kFigureAllRemarks}}); }
  // The fixture imported and stored in "Ziel"; then every format, twice over.
  std::vector<REZBLOCK> Imported(const char* fixture) {
    std::vector<REZBLOCK> first = e.StoreImported(test::Fixture(fixture));
    for (const Format& f : kExchangeFormats) ExpectTwoTripsKeepTheAmounts(first, f);
    return first;
  }
  test::ExportEnv e;
};

// libxml2's writer (xmllint) writes a CR of a text as "&#13;" before its line feed, .NET's
// XmlWriter as "&#xD;": one line end each, in the text and in a remark.
TEST_F(ExchangeFromOtherWriters, ACrReferenceBeforeALineFeedIsOneLineEnd) {
  const std::vector<REZBLOCK> r = Imported("cookml_libxml2_cr_references_before_line_feeds.cml");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].text, Ansi("Kartoffeln schälen und würfeln.\nIn der Brühe 20 Minuten kochen.\n\n"
                            "Sahne unterrühren, abschmecken."));
  ASSERT_EQ(r[0].remarks.size(), 1u);
  EXPECT_EQ(r[0].remarks[0].text, "Schmeckt auch kalt.\nMit Schnittlauch bestreuen.");
  EXPECT_EQ(r[1].text, Ansi("Teig kneten, gehen lassen.\nÄpfel schälen, in Spalten schneiden.\n"
                            "Backen bei 180 °C."));
  ExpectLines(r[0], {{"1.361", "kg", "Kartoffeln, mehlig"},
                     {"1/8", "l", "Sahne"},
                     {"0.1875", "Tas", "Zucker"},
                     {"2 3/8", "kg", Ansi("Suppengrün").c_str()}});
  // Our CookML export read back gives the same text, without an empty line after each line.
  e.Export(kFormatCookML, kSetAll, "zurueck.cml");
  const std::vector<REZBLOCK> back = e.ImportInto(e.Path("zurueck.cml"), "Zurueck");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].text, r[0].text);
  EXPECT_EQ(back[1].text, r[1].text);
}

// ElementTree: a declaration in single quotes naming us-ascii, character references, " />";
// a range with an en dash and one with an em dash are ranges.
TEST_F(ExchangeFromOtherWriters, ElementTreesFileAndRangesWithEitherDash) {
  const std::vector<REZBLOCK> r = Imported("cookml_elementtree_us_ascii_single_quotes.cml");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].title, Ansi("Kräuterquark"));
  ExpectLines(r[0], {{"", "", "*Quark"},
                     {"250", "g", "Magerquark"},
                     {"2-3", "EL", Ansi("Kräuter, gehackt").c_str()},
                     {"1/2-1", "TL", "Salz"},
                     {"0.330", "l", "Milch"},
                     {"3", "", "Radieschen"},
                     {"", "", "-in Scheiben"}});
  EXPECT_EQ(r[0].text, Ansi("Alles verrühren.\nKühl stellen & mit Brot servieren."));
}

// minidom: attributes in name order, a text's CR LF as it is, 1000-1500 ml; "0.33" is the
// third it stands for, "0.334" no third.
TEST_F(ExchangeFromOtherWriters, MinidomsFileKeepsItsLinesAndRanges) {
  const std::vector<REZBLOCK> r = Imported("cookml_minidom_attributes_in_name_order.cml");
  ASSERT_EQ(r.size(), 1u);
  ExpectLines(r[0], {{"1000-1500", "ml", "Milch"},
                     {"1/16", "kg", Ansi("Grieß").c_str()},
                     {"2.5-3.75", "EL", "Zucker"},
                     {"1/3", "TL", "Zimt"},
                     {"0.334", "kg", "Butter"}});
  EXPECT_EQ(r[0].text, Ansi("Milch aufkochen.\nGrieß einrieseln lassen.\n\nMit Zimt servieren."));
}

// Two exports joined into one file, the second with its byte-order mark: every recipe is read.
TEST_F(ExchangeFromOtherWriters, EveryDocumentOfAJoinedFileIsRead) {
  const std::vector<REZBLOCK> r = Imported("cookml_two_exports_joined.cml");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].title, "Gulasch");
  EXPECT_EQ(r[1].title, "Linseneintopf");
  EXPECT_EQ(r[2].title, Ansi("Käsespätzle"));
  const std::vector<std::string> log = e.importer.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "-> 3 Rezepte gelesen ..."), log.end())
      << ::testing::PrintToString(log);
}

// A "Unicode" save: UTF-16 with its byte-order mark, big-endian CookML and little-endian
// Meal-Master; a letter Windows-1252 lacks comes as '?', as from UTF-8.
TEST_F(ExchangeFromOtherWriters, AUtf16CookMLFileIsReadByItsByteOrderMark) {
  const std::vector<REZBLOCK> cml = Imported("cookml_utf16be_with_bom.cml");
  ASSERT_EQ(cml.size(), 1u);
  EXPECT_EQ(cml[0].title, Ansi("?urek mit Würstchen"));
  ExpectLines(cml[0], {{"1/2", "l", "Sauerteigansatz"}, {"2-3", "Sk", Ansi("Weißwürste").c_str()}});
  EXPECT_EQ(cml[0].text,
            Ansi("Ansatz mit Brühe aufkochen.\nWürstchen darin ziehen lassen, 5 € Zutaten."));
}

TEST_F(ExchangeFromOtherWriters, AUtf16MealMasterFileIsReadByItsByteOrderMark) {
  const std::vector<REZBLOCK> mm = Imported("mealmaster_utf16le_with_bom.mm");
  ASSERT_EQ(mm.size(), 1u);
  EXPECT_EQ(mm[0].title, Ansi("?ód?er Apfelpfannkuchen"));
  ExpectLines(mm[0], {{"2", "Sk", Ansi("Äpfel, säuerlich").c_str()},
                      {"250", "g", "Mehl"},
                      {"0.125", "l", "Milch"},
                      {"1/2", "TL", "Zimt"}});
  EXPECT_NE(mm[0].text.find(Ansi("Kostet etwa 3 €.")), std::string::npos) << mm[0].text;
}

}  // namespace
}  // namespace tav
