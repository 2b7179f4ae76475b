#pragma once
// Pieces of the text formats that more than one import reader reads the same way: the
// categories and servings lines of the recipe head, the key-figure lines (":Stichwort : ...")
// of Meal-Master and RezKonv texts, text lines, and the recipe's category codes.
#include <string>
#include <string_view>
#include <vector>

#include "recipedb/recipe_model.h"

namespace tav {

class UmlautSpelling;
class CategoryCodes;

// The category codes a recipe can take from its categories (the tenth slot stays 0).
inline constexpr int kImportCategoryCodes = 9;

// Clears the slots from `count` on, drops later repeats among the first nine and closes the
// codes up towards slot 0, keeping their order.
void CompactCategoryCodes(uint16_t codes[10], int count);

// Takes the category codes of one category name (GetGattIds, or `lookup` when given: the same
// made once for a whole import) into the recipe's next free slots while fewer than nine are
// held; `count` counts the codes taken.
void TakeCategoryCodes(const std::string& name, REZBLOCK& recipe, int& count,
                       const CategoryCodes* lookup = nullptr);

// The value of a "Categories: " line: words separated by commas (leading blanks and commas
// skipped, trailing blanks kept). Every word is kept in `words` (those past the ninth place
// too: they become keywords); each is looked up while fewer than nine codes are held, a repeat
// using up a place; then the codes are compacted.
void ReadCategoryWords(std::string_view value, REZBLOCK& recipe, std::vector<std::string>& words,
                       const CategoryCodes* lookup = nullptr);
// The same into `codes` (all ten set), the words not kept: what the readers make of a line.
void ReadCategoryCodes(std::string_view value, uint16_t codes[10], const CategoryCodes* lookup,
                       std::vector<std::string>* words = nullptr);

// A servings line ("Yield: 4 Servings"): the first number is the servings (0 without one), the
// rest of the line after it, as it stands, the serving type.
void ReadServingsLine(std::string_view line, REZBLOCK& recipe);

// Drops everything up to the line's second ':' and the ':' and blanks after it; a line with
// fewer than two ':' becomes empty.
void StripKeyFigureName(std::string& line);

// Which key-figure lines set the keywords and the source already.
struct KeyFigureState {
  bool keywordsSet = false;
  bool sourceSet = false;
};

// What the dash lines of a recipe's source block named so far.
struct SourceNames {
  bool captured = false;      // a capture line gave the date
  bool awaitCreator = false;  // it ended in "von": the next dash line names the creator
  bool creatorNamed = false;  // the creator was named
};

// A line of a source block that begins with a dash, as RezKonv writes it (its umlauts
// converted). The first capture line ("-- Erfasst *RK* 16.08.96 von", "- Erfasst am 16.08.96")
// gives the date, and the creator when a name follows its "von"; the dash line after one that
// ends in "von" names the creator ("-- Ilka Spiess"). With `firstNamesCreator` (RezKonv, whose
// writer puts "- NAME" without a capture line) a dash line names the creator while none is
// named. Every other dash line is a line of the source, so that no name of a block of several
// is lost ("-- Alfred Biolek", "-- Meine Rezepte", a second capture line). The Meal-Master and
// RezKonv readers both take such a line so.
void SourceDashLine(std::string_view line, REZBLOCK& recipe, SourceNames& names,
                    bool firstNamesCreator);
// A capture line's text after its dashes: "Erfasst *RK* 16.08.96 von", "Erfasst am 16.08.96".
bool CaptureLine(std::string_view rest);
// Where the name after a capture line's " von " begins; npos without one. `endsInVon`: the line
// ends in "von", its name on the next line.
size_t CaptureNameAt(std::string_view rest, bool& endsInVon);
// Appends a line to the recipe's source, CR LF before it when the source has one already.
void AppendSourceLine(REZBLOCK& recipe, std::string_view line);
// The digits and points from the first digit on ("16.08.96"); empty without a digit.
std::string CaptureDateIn(std::string_view text);

// A key figure's label that names one serving ("Energie pro Portion", "Energy per serving"):
// its value is one serving's, which the reader multiplies by the servings.
bool PerServingLabel(std::string_view label);

// An energy figure ("1500 kJ", "87,5 kcal") as the model keeps it: the whole recipe's kcal, a
// figure of one serving multiplied by the servings, kJ converted to kcal (4.185 kJ each, the
// factor the key figures write kJ with). Every reader takes energy so, and gives false for a
// figure with neither unit.
bool EnergyInKcal(std::string_view text, int servings, std::string& kcal);

// A key-figure line (":Stichwort", ":Quelle", ":Erfasser", ":Erfasst", ":Letzte", ":Energie",
// ":Zeit", ":Vorbereit", ":Kochzeit", ":Kosten", ":Weight", ":Fingerpr" at the start of the
// line) puts its value into the recipe and gives true; any other line gives false. The names
// are looked for in the line as read; the value has its spelled umlauts converted.
bool ApplyKeyFigureLine(const std::string& line, REZBLOCK& recipe, KeyFigureState& state,
                        const UmlautSpelling& umlauts);

// A line of the preparation text, its spelled umlauts converted: one or two leading blanks are
// dropped (three or more stay), then the line and a line feed are appended.
void AppendTextLine(std::string_view line, std::string& text, const UmlautSpelling& umlauts);

// An ingredient with an amount or a unit stays an ingredient when its text starts with a
// footnote mark ("6 ea *peppercorns"): a text that starts with '*' is a heading, so the marks go
// behind the text ("peppercorns *"). Any other text stays as it is.
void KeepFootnoteMark(std::string& text, bool amountOrUnit);

// An ingredient with its own amount or unit whose text begins with dashes ("3 Essl. -- davon
// abteilen") stays an ingredient: a text that begins with '-' describes the line above, so the
// dashes and the blanks after them go ("davon abteilen"). A text of dashes alone ("2 -----",
// "1 EL ----") stays as it is: without it the line would have no text, and a reader drops such
// a line, amount and all.
void DropDashesOfIngredient(std::string& text);

// A text of dashes alone, blanks between them allowed ("-----", "-- --").
bool DashesAlone(std::string_view text);

// The own text of a description line, `dashed` beginning at its dash: after "- " (the writers'
// form) the rest as it stands, so that a text of its own dashes comes back ("- -OR-" is
// "-OR-", "- ------" a divider); after a dash without a blank ("-fein", RezKonv's "-- fein")
// the text after all dashes and blanks.
std::string_view DescriptionText(std::string_view dashed);

// Blanks around the text removed.
inline std::string_view StripBlanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}
// Characters in `set` removed from both ends.
std::string_view StripChars(std::string_view text, std::string_view set);
// The text from `pos` on (empty past its end) with the characters in `set` skipped at its start.
std::string_view SkipChars(std::string_view text, size_t pos, std::string_view set);
// Line feeds at the end of the text removed.
void RemoveTrailingLineFeeds(std::string& text);

}  // namespace tav
