// Every word of a categories line and both ends of a range arrive, also from other programs'
// files, and go back out in every format with their meaning; our own CookML gives every line of
// an ingredient list back as the line it was. Each case is a fixture of a real file's shape,
// imported, exported as Meal-Master, RezKonv and CookML and read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "export_test_support.h"
#include "recipedb/servings.h"
#include "round_trip_difference.h"
#include "services/text_tools.h"

namespace tav {
namespace {

using test::Ansi;
using test::ExpectCategories;
using test::ExpectLines;

class WordsAndRanges : public ::testing::Test {
 protected:
  void SetUp() override { e.ChooseFigures({{kFigureAllRemarks}, {kFigureKeywords, "Stichwort"}}); }
  std::vector<REZBLOCK> First(const char* fixture) {
    return e.StoreImported(test::Fixture(fixture));
  }
  // "Ziel" exported in the format and read back into a book of its own.
  std::vector<REZBLOCK> Back(uint8_t format, const char* name) {
    e.Export(format, kSetAll, name);
    return e.ImportInto(e.Path(name), name);
  }
  test::ExportEnv e;
};

using Format = test::ExchangeFormat;
using test::kExchangeFormats;

const REZBLOCK& Titled(const std::vector<REZBLOCK>& recipes, const std::string& title) {
  const auto it = std::find_if(recipes.begin(), recipes.end(),
                               [&](const REZBLOCK& r) { return r.title == title; });
  EXPECT_NE(it, recipes.end()) << title;
  return it == recipes.end() ? recipes.front() : *it;
}

// The keywords one by one, as every format may cut them (CookML at blanks too).
std::vector<std::string> KeywordWords(const std::string& hint) {
  std::vector<std::string> words;
  SplitText(hint, words, kSplitWords);
  return words;
}

bool HasWord(const std::string& hint, const char* word) {
  const std::vector<std::string> words = KeywordWords(hint);
  return std::find(words.begin(), words.end(), Ansi(word)) != words.end();
}

// A categories line of eleven words, one of them twice: nine places give the categories (the
// repeat uses one up), and every word is a keyword, also those past the ninth place.
TEST_F(WordsAndRanges, EveryWordOfALongCategoriesLineIsKept) {
  const std::vector<REZBLOCK> first = First("categories_line_of_eleven_words.mm");
  ASSERT_EQ(first.size(), 2u);
  const REZBLOCK& mm = Titled(first, "Omas Sonntagsbuffet");
  ExpectCategories(mm, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(mm.hint,
            "Vorspeisen, Suppen, Salate, Hauptgerichte, Beilagen, Suppen, Desserts, Kuchen, "
            "Torten, Fleisch, Omas Liebling");
  const REZBLOCK& rk = Titled(first, Ansi("Kartoffelsuppe nach Großmutter"));
  ExpectCategories(rk, {1, 2, 3, 4, 5, 6, 7, 8, 13});
  EXPECT_EQ(rk.hint,
            "Vorspeisen, Suppen, Salate, Hauptgerichte, Beilagen, Desserts, Kuchen, Torten, "
            "Snacks, Fleisch, Omas Liebling");

  EXPECT_EQ(test::RoundTripEveryFormat(e), "");
  for (const Format& f : kExchangeFormats) {
    SCOPED_TRACE(f.name);
    for (const REZBLOCK& r : Back(f.format, f.name))
      for (const char* word : {"Fleisch", "Omas", "Liebling"})
        EXPECT_TRUE(HasWord(r.hint, word)) << r.title << ": " << r.hint;
  }
}

// CookML of another program, in ISO-8859-1: a category the table does not know is a keyword,
// a range keeps both ends in the unit the file gave, character references and a CDATA section
// read as XML has them (a character Windows-1252 lacks as '?', as from UTF-8).
TEST_F(WordsAndRanges, AnotherProgramsCookMLArrivesWhole) {
  const std::vector<REZBLOCK> first = First("cookml_other_program_latin1_ranges_references.cml");
  ASSERT_EQ(first.size(), 1u);
  const REZBLOCK& r = first[0];
  EXPECT_EQ(r.title, Ansi("Ungewöhnlicher Eintopf"));
  ExpectCategories(r, {2, 15});
  EXPECT_EQ(r.hint, Ansi("Herbst, Omas Liebling, Winterküche"));
  EXPECT_EQ(r.source, Ansi("Kochheft für 5 €"));
  ExpectLines(r, {{"", "", "*Eintopf"},
                  {"0.5-0.75", "l", "Gemüsebrühe"},
                  {"1000-1500", "ml", "Wasser"},
                  {"1500-2000", "g", "Kartoffeln, festkochend"},
                  {"250", "g", "Speck & Schwarte"},
                  {"1", "TL", "Salz vom Schneefeld ?"}});
  EXPECT_EQ(r.text, Ansi("Erst <rühren>, dann backen & ]]> nicht vergessen.\nBei 180°C 40 "
                         "Minuten garen, mit „Pfiff“ servieren."));

  EXPECT_EQ(test::RoundTripEveryFormat(e), "");
  // Each range comes back as an amount with its unit, written where the columns hold it.
  const struct {
    uint8_t format;
    const char* name;
    std::vector<test::WantLine> ranges;
  } cases[] = {
      {kFormatMealMaster,
       "ranges.mm",
       {{"0.5-.75", "l", "Gemüsebrühe"},
        {"1-1.5", "l", "Wasser"},
        {"1.5-2", "kg", "Kartoffeln, festkochend"}}},
      {kFormatRezKonv,
       "ranges.rk",
       {{"0.5-0.75", "l", "Gemüsebrühe"},
        {"1-1.5", "l", "Wasser"},
        {"1.5-2", "kg", "Kartoffeln, festkochend"}}},
      {kFormatCookML,
       "ranges.cml",
       {{"0.5-0.75", "l", "Gemüsebrühe"},
        {"1000-1500", "ml", "Wasser"},
        {"1500-2000", "g", "Kartoffeln, festkochend"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<REZBLOCK> back = Back(c.format, c.name);
    ASSERT_EQ(back.size(), 1u);
    REZBLOCK ranges = back[0];
    ranges.lines.assign(back[0].lines.begin() + 1, back[0].lines.begin() + 4);
    ExpectLines(ranges, c.ranges);
  }
}

// A range with a mixed number, as a two-column Meal-Master file has it, and ranges wider than
// the columns: where the range fits its column in decimals or in a larger unit it goes there,
// and comes back with its amount and unit from every format.
TEST_F(WordsAndRanges, RangesComeBackWithAmountAndUnit) {
  const std::vector<REZBLOCK> first = First("mealmaster_two_column_range_amounts.mm");
  ASSERT_EQ(first.size(), 1u);
  ExpectLines(first[0], {{"2-2 1/2", "lb", "Chicken breasts, boned"},
                         {"1-1 1/2", "Tas", "Sliced mushrooms"},
                         {"1", "mi", "Onion, chopped"},
                         {"2", "EL", "Butter"},
                         {"1 1/2-2", "Tas", "Chicken broth"},
                         {"1-2", "TL", "Paprika"},
                         {"1", "Tas", "Sour cream"},
                         {"", "", "Salt and pepper"}});
  REZBLOCK wide = test::PlainRecipe(1);
  wide.title = "Wide ranges";
  wide.lines = {{"1 1/2-2 1/2", "Tas", "Mehl", "", 0, 0},
                {"1000-1500", "ml", "Milch", "", 0, 0},
                {"0,5-1", "l", "Sahne", "", 0, 0},
                {"12,5-17,5", "g", "Hefe", "", 0, 0},
                {"1000-1500", "Sk", "Zuckerperlen", "", 0, 0}};
  e.AddRecipes({wide});
  EXPECT_EQ(test::RoundTripEveryFormat(e), "");
  // Only what fits no way goes before the text, with its amounts as stored: 1000-1500 Stück
  // and 12,5-17,5 g in Meal-Master's seven columns (RezKonv puts a plain range before its text
  // column; ".01-.02 kg" would be other amounts). A unit RezKonv has no name for goes before
  // the text as ever ("lb").
  for (const Format& f : {kExchangeFormats[0], kExchangeFormats[1]}) {
    SCOPED_TRACE(f.name);
    for (const REZBLOCK& r : Back(f.format, f.name)) {
      for (const REZZUTAT& z : r.lines) {
        if (z.text == "Salt and pepper") continue;
        if (f.format == kFormatMealMaster && z.text.ends_with("Zuckerperlen")) {
          EXPECT_TRUE(z.amount.empty() && z.text.starts_with("1000-1500 ")) << z.text;
          continue;
        }
        if (f.format == kFormatMealMaster && z.text.ends_with("Hefe")) {
          EXPECT_TRUE(z.amount.empty() && z.text == "12,5-17,5 Gramm Hefe") << z.text;
          continue;
        }
        EXPECT_FALSE(z.amount.empty()) << z.text;
        if (!z.text.starts_with("lb ")) {
          EXPECT_FALSE(z.unit.empty()) << z.text;
        }
      }
    }
  }
}

// Our own CookML gives a line without amount and unit back as itself: a note after an
// ingredient, a row of stars, a name in capitals, a heading that begins with '*' or a blank
// ("* optional", a footnote line), notes after a heading of two columns; a description
// ("-fein gemahlen", "-recipes given") stays the description of the line above it.
class OwnCookMLLines : public WordsAndRanges, public ::testing::WithParamInterface<const char*> {};

TEST_P(OwnCookMLLines, KeepEveryLineOfAnIngredientList) {
  const std::vector<REZBLOCK> first = First(GetParam());
  ASSERT_EQ(first.size(), 2u);
  const std::vector<REZBLOCK> back = Back(kFormatCookML, "notes.cml");
  ASSERT_EQ(back.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].title);
    ASSERT_EQ(back[i].lines.size(), first[i].lines.size());
    for (size_t k = 0; k < first[i].lines.size(); ++k) {
      const REZZUTAT& want = first[i].lines[k];
      const REZZUTAT& got = back[i].lines[k];
      EXPECT_EQ(got.text, want.text);
      EXPECT_EQ(got.amount.empty(), want.amount.empty()) << want.text;
      EXPECT_EQ(got.unit.empty(), want.unit.empty()) << want.text;
    }
  }
  EXPECT_EQ(test::RoundTripEveryFormat(e), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OwnCookMLLines,
                         ::testing::Values("mealmaster_note_lines_without_amounts.mm",
                                           "mealmaster_two_columns_notes_and_headings.mm"));

}  // namespace
}  // namespace tav
