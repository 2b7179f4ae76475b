// The buying list: scaling, merging, readable amounts and the order by dealer.
#include <gtest/gtest.h>

#include <random>

#include "kitchen/shopping/dealers.h"
#include "kitchen/shopping/shopping_computation.h"
#include "platform/numbers.h"
#include "recipedb/book_test_util.h"
#include "recipedb/recipe_records.h"
#include "services/amounts.h"
#include "services/context.h"
#include "support/test_env.h"

namespace tav {
namespace {

REZZUTAT Line(const char* amount, const char* unit, const char* text, bool notOnList = false) {
  REZZUTAT z;
  z.amount = amount;
  z.unit = unit;
  z.text = text;
  z.notOnShoppingList = notOnList ? 1 : 0;
  return z;
}

KAUFZETTEL Record(double recipeServings, double chosen, std::vector<REZZUTAT> lines) {
  KAUFZETTEL z;
  z.recipeServings = recipeServings;
  z.chosenServings = chosen;
  z.lines = std::move(lines);
  return z;
}

// Amount and "unit text" of each row.
using Shown = std::vector<std::pair<std::string, std::string>>;

// Runs BuildZutatenListe with every record ticked and keeps only columns 1 and 2. Column 2 is the
// unit, a blank and the text, or the text alone when the unit is empty, as the expected
// "Petersilie" rows show.
Shown Rows(const std::vector<KAUFZETTEL>& records, const DealerTable* dealers = nullptr) {
  Shown out;
  for (const ShoppingRow& r :
       BuildZutatenListe(records, std::vector<bool>(records.size(), true), dealers))
    out.emplace_back(r[1], r[2]);
  return out;
}

// Loads the German texts and sets ',' as the decimal separator, so "0,5" is read as a number and
// results print as "1,50". TearDown puts '.' back so later tests in the same process are not
// affected.
class BuyingList : public ::testing::Test {
 protected:
  void SetUp() override {
    env.LoadLanguage("DE");
    SetDecimalSep(',');
  }
  void TearDown() override { SetDecimalSep('.'); }
  test::TestEnv env;
};

TEST_F(BuyingList, AmountsAreScaledMergedAndMadeReadable) {
  struct Case {
    const char* what;
    std::vector<KAUFZETTEL> records;
    Shown rows;
  };
  // Worked cases: 1 kg and 500 g become 1500 g, shown again as "1,50" kg. The range 2-3 scaled by
  // 2/4 becomes 1-1,5. The range 1-2 scaled by 2/3 becomes 0,67-1,33. When only a heading ('*')
  // and a description ('-') are given, no ingredient rows remain, and the single row carries text
  // 220.
  const std::vector<Case> cases = {
      {"200 g for 4 bought for 2", {Record(4, 2, {Line("200", "g", "Mehl")})}, {{"100", "g Mehl"}}},
      {"250 g and 0,5 kg",
       {Record(4, 4, {Line("250", "g", "Zucker")}), Record(2, 2, {Line("0,5", "kg", "Zucker")})},
       {{"750", "g Zucker"}}},
      {"1 kg and 500 g: two decimals",
       {Record(4, 4, {Line("1", "kg", "Mehl"), Line("500", "g", "Mehl")})},
       {{"1,50", "kg Mehl"}}},
      {"a half twice",
       {Record(2, 2, {Line("1/2", "TL", "Salz"), Line("1/2", "TL", "Salz")})},
       {{"1", "TL Salz"}}},
      {"a quarter twice",
       {Record(2, 2, {Line("1/4", "TL", "Zimt"), Line("1/4", "TL", "Zimt")})},
       {{"1/2", "TL Zimt"}}},
      {"the same text in another unit",
       {Record(4, 4, {Line("2", "EL", "\xD6l"), Line("50", "g", "\xD6l")})},
       {{"2", "EL \xD6l"}, {"50", "g \xD6l"}}},
      {"1,5 EL for 4 bought for 8",
       {Record(4, 8, {Line("1,5", "EL", "Honig")})},
       {{"3", "EL Honig"}}},
      {"a fraction scaled", {Record(2, 4, {Line("1/2", "TL", "Pfeffer")})}, {{"1", "TL Pfeffer"}}},
      {"no amounts merge to no amount",
       {Record(4, 4, {Line("", "Pr", "Salz"), Line("", "Pr", "Salz")})},
       {{"", "Pr Salz"}}},
      {"words are no amounts",
       {Record(4, 2, {Line("etwas", "", "Petersilie")})},
       {{"etwas", "Petersilie"}}},
      {"an amount with a point that is no number stays as written",
       {Record(4, 2, {Line("ca. 2", "", "Eier"), Line("1", "", "Zitrone")})},
       {{"ca. 2", "Eier"}, {"1/2", "Zitrone"}}},
      {"a range scales at both ends",
       {Record(4, 8, {Line("2-3", "", "Tomaten")})},
       {{"4-6", "Tomaten"}}},
      {"a range halved", {Record(4, 2, {Line("2-3", "", "Zwiebeln")})}, {{"1-1,5", "Zwiebeln"}}},
      {"a range with blanks and a comma",
       {Record(4, 6, {Line("1,5 - 2", "EL", "Senf")})},
       {{"2,25-3", "EL Senf"}}},
      {"a range of fractions",
       {Record(2, 4, {Line("1/2-1", "TL", "Chili")})},
       {{"1-2", "TL Chili"}}},
      {"a range scaled to thirds keeps two decimals",
       {Record(3, 2, {Line("1-2", "", "Knoblauchzehen")})},
       {{"0,67-1,33", "Knoblauchzehen"}}},
      {"a range for the recipe's own servings stays as written",
       {Record(4, 4, {Line("2 - 3", "", "Zwiebeln")})},
       {{"2 - 3", "Zwiebeln"}}},
      {"a range is not merged with a number",
       {Record(4, 8, {Line("2-3", "", "Tomaten"), Line("1", "", "Tomaten")})},
       {{"4-6", "Tomaten"}, {"2", "Tomaten"}}},
      {"what only looks like a range stays as written",
       {Record(4, 8,
               {Line("2-3-4", "", "Nelken"), Line("ca. 2-3", "", "Eier"), Line("-2", "", "Grad")})},
       {{"2-3-4", "Nelken"}, {"ca. 2-3", "Eier"}, {"-2", "Grad"}}},
      {"an amount that is no number is not merged into a number",
       {Record(4, 4, {Line("ca. 2", "", "Eier"), Line("3", "", "Eier")})},
       {{"ca. 2", "Eier"}, {"3", "Eier"}}},
      {"a unit without an amount keeps both empty amount and unit",
       {Record(4, 4, {Line("", "g", "Hefe"), Line("1", "", "Ei")})},
       {{"", "g Hefe"}, {"1", "Ei"}}},
      {"units without amounts merge, without an amount",
       {Record(4, 4, {Line("", "g", "Hefe"), Line("", "g", "Hefe"), Line("1", "", "Ei")})},
       {{"", "g Hefe"}, {"1", "Ei"}}},
      {"0,5 kg as the last line keeps kg",
       {Record(4, 4, {Line("0,5", "kg", "Butter")})},
       {{"1/2", "kg Butter"}}},
      {"0,5 kg before another line goes to g",
       {Record(4, 4, {Line("0,5", "kg", "Butter"), Line("1", "", "Ei")})},
       {{"500", "g Butter"}, {"1", "Ei"}}},
      {"headings and descriptions are no rows",
       {Record(4, 4, {Line("", "", "*F\xFCr den Teig"), Line("", "", "-gesiebt")})},
       {{"", GetLangText(220)}}},
  };
  // Streaming c.what makes a failing comparison name its case.
  for (const Case& c : cases) EXPECT_EQ(Rows(c.records), c.rows) << c.what;
}

// The merge worked out the plain way, each line against every later one: the list must give
// exactly this, however it groups the lines. An amount that is no number ("-1") stands alone as
// written; an empty amount keeps its unit and joins only other empty ones.
bool PlainNumber(const std::string& amount) {
  // "-1" and "2-3" do not count as plain numbers, while "1,5" and "2 1/2" do.
  return !amount.empty() && amount.find('-') == std::string::npos;
}

// Reference merge that compares every line with every later one. The list under test must match it
// row for row, whatever grouping it uses internally.
Shown ByThePlainMerge(std::vector<REZZUTAT> work) {
  auto base = [](std::string& amount, std::string& unit) {
    if (!amount.empty()) AmountToBaseUnit(amount, unit);
  };
  for (size_t i = 0; i < work.size(); ++i) {
    // The last line never starts a merge, so its unit is left as written. It can still be absorbed
    // by an earlier line.
    if (i + 1 == work.size()) continue;
    // A non-empty amount that is not plain, such as "ca. 2" or "2-3", cannot start a merge.
    if (!work[i].amount.empty() && !PlainNumber(work[i].amount)) continue;
    REZZUTAT merged = work[i];
    base(merged.amount, merged.unit);
    // j advances only when nothing is erased, because erase moves the next line into slot j.
    for (size_t j = i + 1; j < work.size();) {
      std::string amount = work[j].amount, unit = work[j].unit;
      // Units are compared only after both amounts are converted to the base unit. That way 250 g
      // and 0,5 kg meet as 250 g and 500 g and add up to 750.
      const bool joins = work[j].text == merged.text && amount.empty() == merged.amount.empty() &&
                         (amount.empty() || PlainNumber(amount));
      base(amount, unit);
      if (!joins || unit != merged.unit) {
        ++j;
        continue;
      }
      merged.amount = AddAmounts(merged.amount, amount);
      // A sum that reads as zero is shown as an empty amount.
      if (ReadNumber(merged.amount) == 0) merged.amount.clear();
      work.erase(work.begin() + static_cast<long>(j));
    }
    // Every line except the last is stored back in its base unit even when nothing joins it. This
    // is why "0,5 kg" before another line becomes "500" g, while the same amount as the last line
    // stays kg and prints as "1/2".
    work[i] = std::move(merged);
  }
  Shown out;
  for (REZZUTAT& z : work) {
    // Only plain numbers go through PrettyAmount. Any amount that still holds '.' or ',' is then
    // printed with two decimals.
    if (PlainNumber(z.amount)) PrettyAmount(z.amount, z.unit);
    const bool decimals = z.amount.find_first_of(".,") != std::string::npos;
    out.emplace_back(decimals ? FormatNumberText(z.amount, 2) : z.amount,
                     z.unit.empty() ? z.text : z.unit + " " + z.text);
  }
  return out;
}

// Two thousand recipes' lines of a few ingredients in mixed units (some that cancel out, some
// that cannot be added) come out merged as the plain merge does it.
TEST_F(BuyingList, ManyRecipesMergeAsThePlainMergeDoes) {
  const std::vector<const char*> texts = {"Mehl", "Zucker", "Milch", "Eier", "Salz", "Butter"};
  const std::vector<const char*> units = {"g", "kg", "l", "ml", "EL", "", "Pr"};
  const std::vector<const char*> amounts = {"1", "250", "1/2", "1,5", "", "-1", "2 1/2"};
  // The fixed seed repeats the same random lines on every run, so a failure can be reproduced.
  std::mt19937 gen(20261211);
  std::vector<KAUFZETTEL> records;
  std::vector<REZZUTAT> all;
  // 2000 records of 3 lines make 6000 lines. all keeps them in record order, which is the order
  // the list reads them in.
  for (int r = 0; r < 2000; ++r) {
    std::vector<REZZUTAT> lines;
    for (int k = 0; k < 3; ++k)
      lines.push_back(Line(amounts[gen() % amounts.size()], units[gen() % units.size()],
                           texts[gen() % texts.size()]));
    all.insert(all.end(), lines.begin(), lines.end());
    records.push_back(Record(4, 4, lines));
  }
  // Equality covers row order as well as the amounts and units.
  EXPECT_EQ(Rows(records), ByThePlainMerge(all));
  // The last line alone keeps what it was collected as.
  EXPECT_EQ(Rows({Record(4, 4, {Line("500", "g", "Mehl"), Line("1", "kg", "Zucker")})}),
            ByThePlainMerge({Line("500", "g", "Mehl"), Line("1", "kg", "Zucker")}));
}

// The list's recipes found by a map made once per book read what the store's lookup by key
// reads: from the open book and from another book, a number that is not there included.
TEST(ShoppingRecipes, TheIndexedReaderReadsWhatTheStoreReadsByKey) {
  // Two books are filled: "Suppen" with 5 recipes and "Backbuch" with 20. Their ids, read from the
  // store after each switch, must differ.
  test::BookEnv b("Backbuch");
  const auto recipe = [](const std::string& title, const char* text) {
    REZBLOCK r;
    ClearRezBlock(r);
    r.title = title;
    r.servings = 4;
    r.lines = {Line("250", "g", text)};
    return r;
  };
  KBOOK soups;
  soups.name = "Suppen";
  ASSERT_TRUE(b.books.CreateKBook(soups));
  // The option and the book selection are switched together, and the index is reloaded, before the
  // store's BookId is read for that book.
  ctx().options->SetParaString(6, "Suppen");
  b.books.SelectKBook("Suppen");
  (void)b.store.ReloadBookIndex();
  for (int i = 0; i < 5; ++i) {
    REZBLOCK r = recipe("Linsensuppe " + std::to_string(i), "Linsen");
    b.AddRecipe(r);
  }
  const int16_t soupId = b.store.BookId();
  ctx().options->SetParaString(6, "Backbuch");
  b.books.SelectKBook("Backbuch");
  (void)b.store.ReloadBookIndex();
  for (int i = 0; i < 20; ++i) {
    REZBLOCK r = recipe("Apfelkuchen " + std::to_string(i), "Mehl");
    b.AddRecipe(r);
  }
  const int16_t cakeId = b.store.BookId();
  ASSERT_NE(cakeId, soupId);
  const RecipeReader read = IndexedRecipeReader(b.store);
  // The probes cover numbers present in each book, numbers past the end (99 and 6) and a book id
  // no book has.
  for (const auto& [book, number] :
       std::vector<std::pair<int16_t, int32_t>>{{cakeId, 1},
                                                {cakeId, 20},
                                                {cakeId, 7},
                                                {cakeId, 99},
                                                {soupId, 3},
                                                {soupId, 5},
                                                {soupId, 6},
                                                {soupId, 1},
                                                {int16_t{-12345}, 1}}) {
    SCOPED_TRACE(std::to_string(book) + "/" + std::to_string(number));
    REZBLOCK byMap, byKey;
    // Both readers start from empty blocks. When nothing is found they must still agree on title
    // and line count.
    const bool found = read(book, number, byMap);
    EXPECT_EQ(found, b.store.ReadRezBlockByKey(book, number, byKey));
    EXPECT_EQ(byMap.title, byKey.title);
    ASSERT_EQ(byMap.lines.size(), byKey.lines.size());
    if (found) {
      // Only the first line's text is compared, since each recipe has exactly one line.
      EXPECT_EQ(byMap.lines[0].text, byKey.lines[0].text);
    }
  }
}

// Columns 3 to 6 hold the mark, the dealer, the dealer position and the bare text. A line flagged
// notOnShoppingList keeps its row but gets mark 225 instead of 223.
TEST_F(BuyingList, MarksAndHiddenColumns) {
  const std::vector<KAUFZETTEL> records = {
      Record(4, 4, {Line("1", "St", "Zitrone"), Line("2", "EL", "Mehl", true)})};
  const auto rows = BuildZutatenListe(records, {true}, nullptr);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][3], GetLangText(223));
  EXPECT_EQ(rows[1][3], GetLangText(225));  // still listed, marked not to buy
  EXPECT_EQ(rows[1][4], "");
  // Without a dealer table the position column is "0" and the dealer column is empty.
  EXPECT_EQ(rows[1][5], "0");
  EXPECT_EQ(rows[1][6], "Mehl");
  // Nothing ticked: the one row that says so.
  const auto none = BuildZutatenListe(records, {false}, nullptr);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0][1], "");
  EXPECT_EQ(none[0][2], GetLangText(220));
  EXPECT_EQ(none[0][3], "");
}

TEST_F(BuyingList, RowsComeByDealerInVisitingOrderThenTheRest) {
  DealerTable dealers;
  // Each dealer has a name, a visiting position and the ingredient texts bought there. "B\xE4cker"
  // has none, so it gets no rows.
  dealers.dealers = {{"Wochenmarkt", 0, {"Lauch", "Salat"}},
                     {"B\xE4"
                      "cker",
                      1,
                      {}},
                     {"Metzger", 2, {"Speck"}}};
  const std::vector<KAUFZETTEL> records = {
      Record(4, 4,
             {Line("100", "g", "Speck"), Line("1", "", "Zwiebel"), Line("1", "St", "Salat"),
              Line("2", "St", "Lauch"), Line("200", "ml", "Sahne")})};
  const auto rows = BuildZutatenListe(records, {true}, &dealers);
  std::vector<std::string> order, dealer, position;
  for (const ShoppingRow& r : rows) {
    order.push_back(r[6]);
    dealer.push_back(r[4]);
    position.push_back(r[5]);
  }
  // Within one dealer, rows follow the recipe order (Salat before Lauch), not the order of the
  // dealer's list. Lines matched by no dealer come last, in recipe order.
  EXPECT_EQ(order, (std::vector<std::string>{"Salat", "Lauch", "Speck", "Zwiebel", "Sahne"}));
  EXPECT_EQ(dealer, (std::vector<std::string>{"Wochenmarkt", "Wochenmarkt", "Metzger", "", ""}));
  // The position column is the dealer's position plus one: 0 shows as "1" and 2 as "3". Unmatched
  // rows show "0".
  EXPECT_EQ(position, (std::vector<std::string>{"1", "1", "3", "0", "0"}));
}

TEST_F(BuyingList, RecipesAreReadWithTheirServingsAndAMissingOneIsSaidOnce) {
  // The reader below fails only for number 2, the entry named "Verloren". The last fields -1, 3
  // and 0 show how chosen servings are handled.
  std::vector<KAUFLIST> entries = {
      {"Gulasch", -2, 1, -1}, {"Verloren", -2, 2, 3}, {"Suppe", -2, 3, 0}};
  std::vector<KAUFZETTEL> records;
  BuildKaufZettel(entries, records);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].listed, 1);
  ReadZettelRecipes(records, [](int16_t, int32_t number, REZBLOCK& out) {
    if (number == 2) return false;
    out.servings = 6;
    out.servingType = "Personen";
    out.lines = {Line("600", "g", "Rindfleisch")};
    return true;
  });
  // Here the chosen servings of -1 are replaced by the recipe's own 6.
  EXPECT_EQ(records[0].chosenServings, 6);  // -1: the recipe's own
  EXPECT_EQ(records[0].servingKind, "Personen");
  // The unreadable recipe is flagged as missing, with no lines and 0 recipe servings.
  EXPECT_EQ(records[1].missing, 1);
  EXPECT_TRUE(records[1].lines.empty());
  EXPECT_EQ(records[1].recipeServings, 0);
  EXPECT_EQ(records[2].chosenServings, 0);  // 0 portions count
  // Exactly one message is shown for the missing recipe: text 218, the title and text 219, under
  // title 15.
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text, GetLangText(218) + "Verloren" + GetLangText(219));
  EXPECT_EQ(env.messages.shown[0].title, GetLangText(15));
}

}  // namespace
}  // namespace tav
