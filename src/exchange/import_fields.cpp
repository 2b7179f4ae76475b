/*
 * Turns lines of imported recipe text into fields of a REZBLOCK. Category lines become up to nine
 * distinct category codes, servings lines set the count and type, and lines starting with ':' are
 * matched against a fixed name table and routed to recipe fields. Dash lines of a source block set
 * the capture date, the creator or source text. ApplyKeyFigureLine keeps a KeyFigureState across
 * calls, so repeated keyword and source lines are joined rather than overwritten, and
 * SourceDashLine keeps a SourceNames the same way. The string_view helpers return views into the
 * caller's text, which must outlive them.
 */
#include "exchange/import_fields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/numbers.h"
#include "recipedb/category_table.h"
#include "services/amounts.h"
#include "services/charsets.h"
#include "services/context.h"

namespace tav {

namespace {

// Energy in kJ is divided by this to give kcal: "1500 kJ" gives 1500 / 4.185 = 358.4, stored as
// 358.
constexpr double kKJPerKcal = 4.185;

// Plain loops: the library's set searches call memchr for every character.
bool InSet(char c, std::string_view set) {
  for (char s : set)
    if (s == c) return true;
  return false;
}
}  // namespace

// Returns a view, not a copy. A text made only of set characters gives an empty view: "--" with
// set "-" moves b to 2 and returns substr(2, 0).
std::string_view StripChars(std::string_view text, std::string_view set) {
  size_t b = 0, e = text.size();
  while (b < e && InSet(text[b], set)) ++b;
  while (e > b && InSet(text[e - 1], set)) --e;
  return text.substr(b, e - b);
}

// The early return keeps substr from being called with a pos past the end, where
// std::string_view::substr throws.
std::string_view SkipChars(std::string_view text, size_t pos, std::string_view set) {
  if (pos >= text.size()) return {};
  while (pos < text.size() && InSet(text[pos], set)) ++pos;
  return text.substr(pos);
}

void RemoveTrailingLineFeeds(std::string& text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
}

void CompactCategoryCodes(uint16_t codes[10], int count) {
  // A negative count is treated as 0, so every slot is cleared.
  for (int i = std::max(count, 0); i < 10; ++i) codes[i] = 0;
  // Comparing only with earlier slots keeps each code's first place. Zeros are never treated as
  // repeats: {5,3,5} becomes {5,3,0}, then stays {5,3}.
  for (int i = 0; i < kImportCategoryCodes; ++i)
    for (int j = 0; j < i; ++j)
      if (codes[i] != 0 && codes[j] == codes[i]) codes[i] = 0;
  // w never runs ahead of i, so each code is read before its slot can be written.
  int w = 0;
  for (int i = 0; i < kImportCategoryCodes; ++i)
    if (codes[i] != 0) codes[w++] = codes[i];
  while (w < kImportCategoryCodes) codes[w++] = 0;
}

namespace {

// A given lookup wins over the context's category table; with neither, nothing is taken and count
// stays unchanged.
void TakeCodes(const std::string& name, uint16_t codes[10], int& count,
               const CategoryCodes* lookup) {
  // Zero-initialised, so slots the lookup leaves unfilled read as 0 and are skipped below.
  uint16_t found[10] = {};
  if (lookup)
    lookup->Find(name, found);
  else if (ctx().categories)
    ctx().categories->GetGattIds(name, found);
  else
    return;
  for (uint16_t code : found)
    if (code != 0 && count < kImportCategoryCodes) codes[count++] = code;
}

}  // namespace

void TakeCategoryCodes(const std::string& name, REZBLOCK& recipe, int& count,
                       const CategoryCodes* lookup) {
  TakeCodes(name, recipe.categories, count, lookup);
}

void ReadCategoryCodes(std::string_view value, uint16_t codes[10], const CategoryCodes* lookup,
                       std::vector<std::string>* words) {
  // count includes repeats, because CompactCategoryCodes removes them only at the end.
  int count = 0;
  size_t p = 0;
  std::string word;
  // Every word is kept, also past the ninth place (repeats use places up): it stays a keyword.
  while (count < kImportCategoryCodes || words) {
    while (p < value.size() && (value[p] == ' ' || value[p] == ',')) ++p;
    // Trailing commas or blanks end the loop here, so no empty word is taken.
    if (p >= value.size()) break;
    // A word runs to the next comma, inner and trailing blanks included: "Soup , Fish" gives "Soup
    // " and "Fish".
    size_t e = value.find(',', p);
    if (e == std::string_view::npos) e = value.size();
    word.assign(value.substr(p, e - p));
    if (count < kImportCategoryCodes) TakeCodes(word, codes, count, lookup);
    if (words) words->push_back(word);
    p = e;
  }
  // For "Soup,Soup" with Soup as code 7, count is 2 and codes {7,7} compact to {7}.
  CompactCategoryCodes(codes, count);
}

void ReadCategoryWords(std::string_view value, REZBLOCK& recipe, std::vector<std::string>& words,
                       const CategoryCodes* lookup) {
  ReadCategoryCodes(value, recipe.categories, lookup, &words);
}

void ReadServingsLine(std::string_view line, REZBLOCK& recipe) {
  // "Yield: 4 Servings" puts p at '4' and e just after it, giving 4 servings and type " Servings"
  // with its leading blank. With no digit, p and e both reach the end and the number text is
  // empty.
  size_t p = 0;
  while (p < line.size() && !IsDigit(line[p])) ++p;
  size_t e = p;
  while (e < line.size() && IsDigit(line[e])) ++e;
  // At most nine digits are read, so the value (below 1,000,000,000) fits in int32_t.
  recipe.servings = static_cast<int32_t>(ReadLong(line.substr(p, std::min<size_t>(e - p, 9))));
  recipe.servingType = std::string(line.substr(e));
}

void StripKeyFigureName(std::string& line) {
  const size_t first = line.find(':');
  // The guard keeps first + 1 from wrapping when there is no first ':'. For ":Quelle : Buch" the
  // second ':' is at 8 and the value becomes "Buch".
  const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
  if (second == std::string::npos) {
    line.clear();
    return;
  }
  // Only blanks go with the second ':': a value may begin with one of its own (":-)").
  line = std::string(SkipChars(line, second + 1, " "));
}

namespace {

bool StartsWith(std::string_view line, std::string_view name) {
  // substr clamps to the line's length, so a line shorter than the name compares unequal.
  return line.substr(0, name.size()) == name;
}

void AddNutrient(REZBLOCK& recipe, const char* code, std::string value) {
  REZSTOFFMENGE n;
  std::strncpy(n.code, code, sizeof n.code - 1);
  n.value = std::move(value);
  recipe.nutrients.push_back(std::move(n));
}

}  // namespace

std::string CaptureDateIn(std::string_view text) {
  const size_t digit = text.find_first_of("0123456789");
  if (digit == std::string_view::npos) return std::string();
  const size_t end = text.find_first_not_of("0123456789.", digit);
  // With no end found, npos as the count takes the rest: "am 16.08.96" gives "16.08.96".
  return std::string(text.substr(digit, end == std::string_view::npos ? end : end - digit));
}

bool CaptureLine(std::string_view rest) {
  return rest.starts_with("Erfasst *") || rest.starts_with("Erfasst am ");
}

size_t CaptureNameAt(std::string_view rest, bool& endsInVon) {
  const std::string upper = UpperCaseAnsi(rest);
  // For an all-blank text, npos + 1 wraps to 0, so end is 0 and endsInVon stays false.
  const size_t end = upper.find_last_not_of(' ') + 1;
  endsInVon = end >= 4 && std::string_view(upper).substr(end - 4, 4) == " VON";
  const size_t by = upper.find(" VON ");
  // " VON " with nothing after it up to end means the name is on the next line. For "Erfasst *RK*
  // 16.08.96 von" no " VON " is found and endsInVon is true.
  if (by == std::string::npos || by + 4 >= end) return std::string_view::npos;
  return rest.find_first_not_of(' ', by + 5);
}

void AppendSourceLine(REZBLOCK& recipe, std::string_view line) {
  if (!recipe.source.empty()) recipe.source += "\r\n";
  recipe.source += line;
}

void SourceDashLine(std::string_view line, REZBLOCK& recipe, SourceNames& names,
                    bool firstNamesCreator) {
  // A line of dashes and blanks alone is empty here and is dropped.
  const std::string_view rest = SkipChars(line, 0, "- ");
  if (rest.empty()) return;
  // Only the first capture line is read as one; any later one falls through to the source branch.
  if (!names.captured && CaptureLine(rest)) {
    names.captured = true;
    recipe.createdDate = CaptureDateIn(rest);
    bool endsInVon = false;
    const size_t name = CaptureNameAt(rest, endsInVon);
    if (name != std::string_view::npos) {
      recipe.createdBy = std::string(StripBlanks(rest.substr(name)));
      names.creatorNamed = true;
    }
    names.awaitCreator = endsInVon;
  } else if (names.awaitCreator || (firstNamesCreator && !names.creatorNamed)) {
    recipe.createdBy = std::string(rest);
    names.awaitCreator = false;
    names.creatorNamed = true;
  } else {
    AppendSourceLine(recipe, rest);
  }
}

bool PerServingLabel(std::string_view label) {
  const std::string upper = UpperCaseAnsi(label);
  return upper.find("PORTION") != std::string::npos || upper.find("SERVING") != std::string::npos;
}

bool EnergyInKcal(std::string_view text, int servings, std::string& kcal) {
  const bool kj = text.find("kJ") != std::string_view::npos;
  if (!kj && text.find("kcal") == std::string_view::npos) return false;
  // Unlike the computed branch, this one cuts decimals instead of rounding: "87,5 kcal" gives 87.
  if (!kj && servings <= 1) {  // a whole figure in kcal is kept as written, decimals cut
    kcal = std::to_string(ReadLong(text));
    return true;
  }
  std::string number(text);
  // The comma becomes a point so "87,5" reads as 87.5. With 4 servings "87,5 kcal" gives 350.
  ReplaceChar(number, ',', '.');
  double value = ReadNumber(number) * std::max(servings, 1);
  // The factor the key figures show kJ with: a figure written in kJ reads back as it was.
  if (kj) value /= kKJPerKcal;
  // std::llround rounds halves away from zero.
  kcal = std::to_string(std::llround(value));
  return true;
}

bool ApplyKeyFigureLine(const std::string& line, REZBLOCK& recipe, KeyFigureState& state,
                        const UmlautSpelling& umlauts) {
  // Only lines starting with ':' are compared with the table, and the comparison is
  // case-sensitive.
  if (line.empty() || line[0] != ':') return false;
  enum Field {
    kKeywords,
    kSource,
    kCreator,
    kCreated,
    kChanged,
    kEnergy,
    kTotal,
    kPrep,
    kCook,
    kCosts,
    kPoints,
    kFingerprint
  };
  static constexpr struct {
    const char* name;
    Field field;
  } kNames[] = {{":Stichwort", kKeywords}, {":Quelle", kSource},  {":Erfasser", kCreator},
                {":Erfasst", kCreated},    {":Letzte", kChanged}, {":Energie", kEnergy},
                {":Zeit", kTotal},         {":Vorbereit", kPrep}, {":Kochzeit", kCook},
                {":Kosten", kCosts},       {":Weight", kPoints},  {":Fingerpr", kFingerprint}};
  bool matched = false;
  for (const auto& entry : kNames) {
    if (!StartsWith(line, entry.name)) continue;
    matched = true;
    std::string value = line;
    // A line without a second ':', such as ":Quelle Buch", yields an empty value that is still
    // stored.
    StripKeyFigureName(value);
    Field field = entry.field;
    // ":Erfasst von: Hans" names who captured the recipe, not when.
    if (field == kCreated) {
      // ":Erfasst von: Hans" gives rest "von: Hans"; rest[3] is ':', so it becomes the creator
      // "Hans". The check on rest[3] keeps a word that merely begins with "von" from counting.
      const std::string_view rest = SkipChars(line, std::strlen(entry.name), " ");
      if (rest.size() >= 3 && SameTextNoCase(rest.substr(0, 3), "von") &&
          (rest.size() == 3 || rest[3] == ' ' || rest[3] == ':')) {
        field = kCreator;
        value = std::string(SkipChars(rest, 3, ": "));
      }
    }
    // Conversion comes after matching because the names are matched in the line as read.
    umlauts.Convert(value);
    switch (field) {
      case kKeywords:
        if (state.keywordsSet)
          recipe.hint += ", " + value;
        else
          recipe.hint = value;
        state.keywordsSet = true;
        break;
      case kSource:
        if (state.sourceSet)
          recipe.source += "\r\n" + value;
        else
          recipe.source = value;
        state.sourceSet = true;
        break;
      case kCreator:
        recipe.createdBy = value;
        break;
      case kCreated:
        recipe.createdDate = value;
        break;
      case kChanged:
        recipe.changedDate = value;
        break;
      case kEnergy: {
        // A value without its unit has no nutrient to go to. The model holds the whole
        // recipe's energy: a figure of one serving ("Energie pro Portion") is multiplied back.
        const std::string_view label(line.data(), std::min(line.find(':', 1), line.size()));
        std::string kcal;
        // This uses the servings already read, so the servings line must come first. Servings of 0
        // or 1 leave the figure as it is.
        if (EnergyInKcal(value, PerServingLabel(label) ? recipe.servings : 1, kcal))
          AddNutrient(recipe, "GCAL", kcal);
        break;
      }
      case kTotal:
        recipe.totalTime = value;
        break;
      case kPrep:
        recipe.prepTime = value;
        break;
      case kCook:
        recipe.cookTime = value;
        break;
      case kCosts:
        recipe.costs = value;
        break;
      case kPoints:
        recipe.points = value;
        break;
      case kFingerprint: {
        // "123,456" sets high 123 and low 456; without a comma both ids keep their values.
        const size_t comma = value.find(',');
        if (comma != std::string::npos) {
          recipe.recipeIdHigh = static_cast<int32_t>(ReadLong(value.substr(0, comma)));
          recipe.recipeIdLow = static_cast<int32_t>(ReadLong(value.substr(comma + 1)));
        }
        break;
      }
    }
  }
  // True even when the value was empty or the energy had no unit: the line was still a key figure.
  return matched;
}

void AppendTextLine(std::string_view line, std::string& text, const UmlautSpelling& umlauts) {
  // Converted where it lands: no copy of the line.
  const size_t at = text.size();
  text.append(line);
  // Only the appended part is converted; earlier text is left as it was.
  umlauts.ConvertFrom(text, at);
  size_t blanks = 0;
  while (at + blanks < text.size() && text[at + blanks] == ' ') ++blanks;
  if (blanks > 0 && blanks <= 2) {  // moved down by hand: erase() costs more for so few
    // The ranges overlap, so memmove is used rather than memcpy.
    std::memmove(text.data() + at, text.data() + at + blanks, text.size() - at - blanks);
    text.resize(text.size() - blanks);
  }
  text += '\n';
}

void KeepFootnoteMark(std::string& text, bool amountOrUnit) {
  if (!amountOrUnit || text.empty() || text[0] != '*') return;
  // "** peppercorns" gives rest 3 and marks "**", and the text becomes "peppercorns **". Blanks
  // between marks stay: "* * x" keeps "* *".
  const size_t rest = text.find_first_not_of("* ");
  if (rest == std::string::npos) return;  // nothing but marks: no text to put them behind
  const std::string marks(StripBlanks(std::string_view(text).substr(0, rest)));
  text.erase(0, rest);
  text += ' ';
  text += marks;
}

std::string_view DescriptionText(std::string_view dashed) {
  // "- -OR-" gives "-OR-" and "-- fein" gives "fein". A lone "-" has size 1 and yields empty.
  if (dashed.size() > 1 && dashed[0] == '-' && dashed[1] == ' ') return SkipChars(dashed, 1, " ");
  return SkipChars(dashed, 0, "- ");
}

void DropDashesOfIngredient(std::string& text) {
  // "-- davon" gives "davon" and "--- " gives "---". An empty text stays empty, because npos + 1
  // wraps to 0.
  const size_t rest = text.find_first_not_of("- ");
  if (rest == std::string::npos)  // dashes alone: the text, without blanks at its end
    text.erase(text.find_last_not_of(' ') + 1);
  else
    text.erase(0, rest);
}

bool DashesAlone(std::string_view text) {
  return !text.empty() && text[0] == '-' && text.find_first_not_of("- ") == std::string::npos;
}

}  // namespace tav
