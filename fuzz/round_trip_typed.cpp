// Round trips of recipes as a user types them: titles, amounts (numbers, fractions, ranges,
// words), units of the shipped table, ingredient texts, group headings, descriptions, a text,
// source, creator and keywords made of the words cooks use and of words that read as something
// else to a reader ("Quelle", start and end lines, key-figure labels, guards). Exported as
// Meal-Master, RezKonv and CookML and read back by our own import, every recipe comes back and
// means what it meant short of what the format cannot carry (blanks are layout).
#include "exchange/export_test_support.h"
#include "exchange/round_trip_difference.h"
#include "fuzz_support.h"
#include "recipes/key_figure_choice.h"

namespace {

using tav::REZBLOCK;
using tav::REZZUTAT;

// Words that typed text is built from, one per draw. Besides everyday words, the list holds marks,
// start and end lines and labels that a reader of one of the three formats could take for
// structure, so the round trip shows whether export guards them. "--" is listed twice, so it is
// drawn twice as often as the others.
constexpr const char* kWords[] = {"Mehl",
                                  "Zucker",
                                  "Butter",
                                  "Eier",
                                  "Milch",
                                  "Salz",
                                  "Pfeffer",
                                  "Zwiebel",
                                  "Knoblauch",
                                  "K\xE4se",
                                  "Sahne",
                                  "Kartoffeln",
                                  "Tomaten",
                                  "gehackt",
                                  "fein",
                                  "gerieben",
                                  "in",
                                  "Scheiben",
                                  "und",
                                  "oder",
                                  "nach",
                                  "Belieben",
                                  "etwa",
                                  "ca.",
                                  "Stunde",
                                  "backen",
                                  "r\xFChren",
                                  "bei",
                                  "180",
                                  "\xB0"
                                  "C",
                                  "Gr\xFC\xDF"
                                  "e",
                                  "Stra\xDF"
                                  "e",
                                  "\xBD",
                                  "1/2",
                                  "2-3",
                                  "(",
                                  ")",
                                  ";",
                                  ",",
                                  "-",
                                  "--",
                                  "*",
                                  "&",
                                  "<b>",
                                  "\"Omas\"",
                                  "Quelle",
                                  "Quellen",
                                  "Erfasst",
                                  "von",
                                  "Hans",
                                  "ERFASST",
                                  "*RK*",
                                  "MMMMM",
                                  "MMMMM-----",
                                  "-----",
                                  "=====",
                                  "==========",
                                  "REZKONV-Rezept",
                                  "Meal-Master",
                                  "Recipe",
                                  "via",
                                  "ZZZZZ",
                                  "Mahlzeit",
                                  ":Quelle:",
                                  ":Stichwort:",
                                  "> ",
                                  "Title:",
                                  "Titel:",
                                  "Zutaten",
                                  "ZUBEREITUNG",
                                  "--",
                                  "Donaudampfschifffahrtsgesellschaft",
                                  "MMMMM------------------------QUELLE",
                                  "=====================QUELLE====="};

// Amounts for ingredient lines, ranging from empty through fractions, ranges and word forms to a
// five-digit number.
constexpr const char* kAmounts[] = {"",      "1",     "2",    "10",   "250",     "1/2",
                                    "1 1/2", "0,5",   "1.5",  "2-3",  "1-1 1/2", "etwas",
                                    "ca. 2", "n. B.", "\xBD", "1000", "12345",   "0,125"};

// Unit codes for ingredient lines; the first entry leaves the unit empty.
constexpr const char* kUnits[] = {"",    "g",   "kg", "EL", "TL", "ml", "l",  "Tas", "Pk", "Pr",
                                  "Msp", "Zeh", "St", "Bd", "Sk", "Ds", "Bl", "Sch", "nB", "Gl",
                                  "Kn",  "lb",  "oz", "c",  "tb", "ts", "pk", "x",   "cm"};

// Group names; a heading line is '*' followed by one of these and up to three words.
constexpr const char* kHeadings[] = {"Teig",
                                     "F\xFC"
                                     "llung",
                                     "Belag", "Sauce", "Garnitur"};

// Creator names, used only when the input chooses to give a recipe a creator.
constexpr const char* kCreators[] = {"Hans",
                                     "Anna M\xFC"
                                     "ller",
                                     "Oma Erna",
                                     "K. M\xFC"
                                     "ller-L\xFC"
                                     "denscheidt",
                                     "Jean-Luc",
                                     "Erfasst von Hans"};

// Turns the fuzzer's bytes into recipes. Every choice, word and count comes from the one provider,
// so the same input always types the same recipes.
class Typist {
 public:
  // Keeps a reference, so the provider must outlive the Typist.
  explicit Typist(FuzzedDataProvider& in) : in_(in) {}

  // Joins 1 to `most` words with single blanks; `most` must be at least 1, since the drawn range
  // starts at 1.
  std::string Words(size_t most) {
    std::string out;
    const size_t n = in_.ConsumeIntegralInRange<size_t>(1, most);
    // Stops early once the input runs out, so fewer than n words may be joined.
    for (size_t i = 0; i < n && in_.remaining_bytes() > 0; ++i) {
      if (!out.empty()) out += ' ';
      out += kWords[in_.ConsumeIntegralInRange<size_t>(0, std::size(kWords) - 1)];
    }
    return out.empty() ? "Mehl" : out;  // the input ran out: a word all the same
  }
  // Draws one entry of a fixed array, taking its size from the array type.
  template <size_t N>
  const char* Pick(const char* const (&list)[N]) {
    return list[in_.ConsumeIntegralInRange<size_t>(0, N - 1)];
  }

  // Starts from PlainRecipe(i), so fields not set here keep those values; title, lines, text,
  // source, creator and hint are replaced.
  REZBLOCK Recipe(int i) {
    REZBLOCK r = tav::test::PlainRecipe(i);
    // The title is cut at 50 bytes, which may split a word.
    r.title = Words(5).substr(0, 50);
    r.lines.clear();
    // Zero to ten lines, so a recipe without ingredient lines also goes through the round trip.
    const int lines = in_.ConsumeIntegralInRange<int>(0, 10);
    for (int k = 0; k < lines; ++k) {
      REZZUTAT z;
      // Eight outcomes: 0 gives a heading, 1 a line starting with '-', and 2 to 7 an ingredient,
      // so about three quarters of the lines are ingredients.
      switch (in_.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
          z.text = std::string("*") + Pick(kHeadings) + " " + Words(3);
          break;
        case 1:
          z.text = "-" + Words(4);
          break;
        default:
          z.amount = Pick(kAmounts);
          z.unit = Pick(kUnits);
          z.text = Words(6);
          // '*' first makes a heading, "; " first is Meal-Master's mark of a line kept off the
          // shopping list, "* " the reader's footnote mark (also after the dashes a reader drops)
          const size_t first = z.text.find_first_not_of("- ");
          // Leading dashes and blanks are skipped first. A text that is empty or then starts with
          // '*' or ';' would read back as a heading or mark, so "Mehl " is put in front. For
          // example, "- ; x" finds ';' at index 2 and becomes "Mehl - ; x".
          if (first == std::string::npos || z.text[first] == '*' || z.text[first] == ';')
            z.text.insert(0, "Mehl ");
          // Only ingredient lines draw this flag; headings and dash lines keep the default.
          z.notOnShoppingList = in_.ConsumeBool() ? 1 : 0;
      }
      r.lines.push_back(std::move(z));
    }
    r.text.clear();
    const int textLines = in_.ConsumeIntegralInRange<int>(0, 5);
    // Text lines are joined with CR LF, with nothing before the first.
    for (int k = 0; k < textLines; ++k) r.text += (k ? "\r\n" : "") + Words(10);
    // Source, creator and hint are each either filled or left empty, by a drawn bool.
    r.source = in_.ConsumeBool() ? Words(6) : std::string();
    r.createdBy = in_.ConsumeBool() ? Pick(kCreators) : "";
    r.hint = in_.ConsumeBool() ? Words(4) : std::string();
    return r;
  }

 private:
  FuzzedDataProvider& in_;
};

}  // namespace

// Types one to three recipes, exports them in every format, reads them back, and fails the input
// on any difference.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  // Larger inputs return at once, without typing anything.
  if (size > 4096) return 0;
  FuzzedDataProvider in(data, size);
  Typist typist(in);
  std::vector<REZBLOCK> typed;
  // Recipes are numbered from 1 when passed to Recipe.
  const int recipes = in.ConsumeIntegralInRange<int>(1, 3);
  for (int i = 0; i < recipes; ++i) typed.push_back(typist.Recipe(i + 1));

  test::ExportEnv e;
  // Key figures are chosen before the recipes are added: all remarks, keywords labelled
  // "Stichwort", and energy.
  e.ChooseFigures({{kFigureAllRemarks}, {kFigureKeywords, "Stichwort"}, {kFigureEnergy}});
  e.AddRecipes(typed);
  // An empty text means every recipe came back alike; otherwise the text describing the difference
  // is reported.
  const std::string difference = test::RoundTripEveryFormat(e);
  if (!difference.empty()) fuzz::Fail(difference);
  return 0;
}
