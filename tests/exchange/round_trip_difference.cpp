#include "round_trip_difference.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "exchange/import_fields.h"
#include "exchange/mealmaster_reader.h"
#include "exchange/rezkonv_reader.h"
#include "exchange/text_export_blocks.h"
#include "export_test_support.h"
#include "platform/numbers.h"
#include "recipedb/category_table.h"
#include "recipedb/servings.h"
#include "recipedb/unit_table.h"
#include "services/amounts.h"
#include "services/context.h"
#include "services/text_tools.h"

namespace tav::test {
namespace {

// Runs of blanks and line ends as one blank: the text formats wrap texts and sources anew.
std::string Collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A collapsed text as the text formats give it back: a word longer than the wrap width is cut
// into lines of that width.
std::string LongWordsCut(const std::string& collapsed, size_t width) {
  std::string out;
  size_t word = 0;
  for (char c : collapsed) {
    if (c == ' ') {
      word = 0;
    } else if (word++ == width) {
      out += ' ';
      word = 1;
    }
    out += c;
  }
  return out;
}

// The energy as the key figures read it: the last "GCAL" value (a reader appends one for each
// energy line), a whole number; none is 0. `written`: of those CookML writes, above 0.
long Energy(const REZBLOCK& r, bool written = false) {
  long kcal = 0;
  for (const REZSTOFFMENGE& n : r.nutrients)
    if (std::strncmp(n.code, "GCAL", sizeof n.code) == 0 && (!written || ReadNumber(n.value) > 0))
      kcal = ReadLong(n.value);
  return kcal;
}

// An ingredient line as the format gives it back where it cannot carry it as it is; `note`: a
// description below an ingredient (CookML's <inote>).
REZZUTAT LineAsCarried(uint8_t format, REZZUTAT z, bool note) {
  FractionCharToText(z.amount);
  const std::string typedUnit = z.unit;  // its name goes before the text with a word amount
  if (z.unit == "St") z.unit = "Sk";
  if (IsDescriptionLine(z)) {  // the blanks after its dash are the reader's
    const std::string own(StripBlanks(std::string_view(z.text).substr(1)));
    // RezKonv's reader drops the blanks at a line's end; our own description's text it takes
    // as written.
    if (format == kFormatRezKonv) z.text.erase(z.text.find_last_not_of(' ') + 1);
    if (format == kFormatCookML && note) z.text = "-" + own;
    return z;
  }
  if (!z.text.empty() && z.text[0] == '*') return z;
  // Every import drops the dashes before an ingredient's text (the text formats mark a
  // description by its dash); RezKonv's reader only where the amount or the unit stays in its
  // columns, and not after the mark of a line kept off the shopping list.
  const auto dropDashes = [&z] {
    if (!z.text.empty() && z.text[0] == '-') DropDashesOfIngredient(z.text);
  };
  if (format == kFormatRezKonv) {
    // Five columns: a wider amount goes out rounded, a wider plain number two blanks in; any
    // other wider amount, and one the reader would not take for an amount, goes before the text
    // with its unit's name.
    std::string fitted = z.amount, unit = z.unit;
    const bool fits = FitLineAmount(fitted, unit, 5, false);
    size_t end = 0;
    ReadRezKonvAmount(fitted, end);
    const bool plain = fitted.find_first_not_of("0123456789.,/-") == std::string::npos;
    if (end == fitted.size() && (fits || plain)) {
      z.amount = fitted;
      z.unit = unit;
    } else {
      PutBeforeText(z, {fitted, UnitWord(typedUnit, fitted)});
      z.amount.clear();
      z.unit.clear();
      // An amount that begins with a dash ("--", "- etwas") then marks a description, which
      // the reader takes as our writer writes one: after "- " the text as it stands.
      if (!z.notOnShoppingList && z.text.starts_with("- ")) z.text.erase(1, 1);
    }
    if ((!z.amount.empty() || !z.unit.empty()) && !z.notOnShoppingList) dropDashes();
  } else {
    dropDashes();
  }
  if (format == kFormatMealMaster) {
    // Seven columns that a reader takes for an amount, written with a decimal point; any other
    // goes before the text as typed, with its unit's name.
    std::string fitted = z.amount, unit = z.unit;
    if (FitLineAmount(fitted, unit, 7) && IsAmountText(fitted)) {
      std::replace(fitted.begin(), fitted.end(), ',', '.');
      z.amount = fitted;
      z.unit = unit;
    } else {
      PutBeforeText(z, {fitted, UnitWord(typedUnit, fitted)});
      z.amount.clear();
      z.unit.clear();
    }
    if (!z.unit.empty() && ctx().units->MealMasterCodeFor(z.unit).empty()) {
      z.text = UnitWord(z.unit, z.amount) + " " + z.text;
      z.unit.clear();
      if (!z.amount.empty()) dropDashes();  // a unit's name that begins with one ("-Q")
    }
  } else if (format == kFormatCookML) {
    // The writer gives a unit Meal-Master does not know the first Meal-Master unit it converts
    // to, its amount rounded as a cook measures, and the import converts that one back: "kl" as
    // "sm" comes back as "kl", but "ML" as "fl" as "ml".
    if (ctx().units) {
      REZBLOCK one;
      one.lines = {z};
      std::string rejected, note;
      ctx().units->ConvertToMealMasterUnits(one, rejected, false, note);
      if (one.lines[0].unit != z.unit) {
        ctx().units->ConvertRecipeUnits(one);
        if (one.lines[0].unit != z.unit) z = one.lines[0];
      }
    }
    std::replace(z.amount.begin(), z.amount.end(), ',', '.');
    if (z.amount.find('-', 1) == std::string::npos) MixedFractionToDecimal(z.amount);
    // A range keeps both ends as written (in decimals with a point).
    if (AmountRangeDash(z.amount) == std::string::npos) PrettyAmount(z.amount, z.unit);
    DecimalToCookFraction(z.amount);
  }
  // The book's record marks a line kept off the shopping list by a ';' before its text: a text
  // that now begins with one (an amount ";" put before it) is read back as such a line.
  if (!z.notOnShoppingList && z.text.starts_with(';')) {
    z.text = SkipChars(z.text, 1, " ");
    z.notOnShoppingList = 1;
  }
  return z;
}

std::string LineKey(const REZZUTAT& z) {
  return z.amount + "|" + z.unit + "|" + z.text;
}

// The categories a text format's categories line names: five at most of the first six places
// that name one (HeadCategoryLine).
std::vector<uint16_t> HeadLineCategories(const REZBLOCK& r) {
  std::vector<uint16_t> ids;
  for (size_t slot = 0; slot < 6 && ids.size() < 5; ++slot) {
    std::string name;
    if (r.categories[slot] && ctx().categories->GetGattName(r.categories[slot], name))
      ids.push_back(r.categories[slot]);
  }
  return ids;
}

// The keywords as the format gives them back.
std::string KeywordsAsCarried(uint8_t format, const REZBLOCK& r) {
  std::string hint = r.hint;
  if (format == kFormatCookML) {
    std::vector<std::string> words;
    SplitText(hint, words, kSplitWords);
    hint.clear();
    for (const std::string& w : words) hint += (hint.empty() ? "" : ", ") + w;
  } else if (hint.empty()) {  // the reader takes the names of the categories line for keywords
    for (uint16_t id : HeadLineCategories(r)) {
      std::string name;
      ctx().categories->GetGattName(id, name);
      hint += (hint.empty() ? "" : ", ") + name;
    }
  }
  return hint;
}

// The categories, each once: a recipe is in a category or not. A Mahlzeit file may name one
// twice, and its reader keeps both; every reader of the three formats keeps one. `headLine`:
// those a text format's categories line carries.
std::string CategoryList(const REZBLOCK& r, bool headLine = false) {
  std::string list;
  const std::vector<uint16_t> ids =
      headLine ? HeadLineCategories(r) : std::vector<uint16_t>(r.categories, r.categories + 10);
  for (uint16_t code : ids) {
    const std::string id = std::to_string(code) + " ";
    if (code != 0 && (" " + list).find(" " + id) == std::string::npos) list += id;
  }
  return list;
}

// A text without its blanks and line ends: where they are only layout.
std::string NoBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') out += c;
  return out;
}

// A heading's name without the frame signs a reader strips at its ends.
std::string HeadingName(const std::string& text) {
  return NoBlanks(StripChars(std::string_view(text).substr(1), "= -"));
}

// The keywords as a list of words without empty ones ("," and ";" end a keyword).
std::string KeywordList(const std::string& hint) {
  std::string list;
  for (size_t at = 0, end; at <= hint.size(); at = end + 1) {
    end = std::min(hint.find_first_of(",;", at), hint.size());
    const std::string_view word = StripBlanks(std::string_view(hint).substr(at, end - at));
    if (!word.empty()) list += std::string(word) + "|";
  }
  return list;
}

// Two ingredient lines that mean the same where blanks are layout: the texts without blanks
// (a long word broken, a description's blank after its dash), a heading without its frame
// signs, the same unit in another case, an amount with more than two decimals rounded to two.
bool SameLineBesideLayout(uint8_t format, const REZZUTAT& w, const REZZUTAT& g) {
  if (!w.text.empty() && w.text[0] == '*')
    return !g.text.empty() && g.text[0] == '*' && HeadingName(w.text) == HeadingName(g.text);
  const bool sameAmount = RoundLongDecimals(w.amount) == RoundLongDecimals(g.amount);
  // A unit RezKonv's reader does not know by name comes back before the text.
  if (sameAmount && format == kFormatRezKonv && !w.unit.empty() && g.unit.empty())
    return NoBlanks(g.text).ends_with(NoBlanks(w.text));
  const bool sameUnit = w.unit == g.unit || (w.unit.size() > 1 && SameTextNoCase(w.unit, g.unit));
  if (sameAmount && sameUnit && NoBlanks(w.text) == NoBlanks(g.text)) return true;
  // The import converts a unit of another spelling ("ts" to "TL") or of a factor.
  REZBLOCK one;
  one.lines = {w};
  if (ctx().units) ctx().units->ConvertRecipeUnits(one);
  REZZUTAT& c = one.lines[0];
  if (format == kFormatCookML) PrettyAmount(c.amount, c.unit);  // 113400 g as 113.4 kg
  return c.unit == g.unit && RoundLongDecimals(c.amount) == RoundLongDecimals(g.amount) &&
         NoBlanks(c.text) == NoBlanks(g.text);
}

}  // namespace

std::string RoundTripDifference(uint8_t format, REZBLOCK want, REZBLOCK got, bool blanksAreLayout) {
  std::ostringstream out;
  auto differs = [&](const char* field, const std::string& a, const std::string& b) {
    if (a != b) out << field << ": \"" << a << "\" -> \"" << b << "\"; ";
  };
  const bool text = format != kFormatCookML;
  const bool layout = blanksAreLayout && text;
  // The text formats' readers trim the title line (a title cut at 59 characters may end in a
  // blank).
  differs("title", text ? std::string(StripBlanks(want.title)) : want.title, got.title);
  differs("servings",
          std::to_string(text && want.servings == 0 ? 1 : want.servings),  // none is written as 1
          std::to_string(got.servings));
  differs("categories", CategoryList(want, text), CategoryList(got));
  if (layout)
    differs("source", NoBlanks(want.source), NoBlanks(got.source));
  else
    differs("source", Collapsed(want.source), Collapsed(got.source));
  // RezKonv writes the creator on a line of its own after a dash; its reader drops every dash
  // and blank before the name. Blanks at the name's ends are layout (Meal-Master carries a long
  // name's blanks over to the lines below it).
  std::string creator = want.createdBy;
  if (format == kFormatRezKonv) creator = SkipChars(creator, 0, "- ");
  if (text) creator = StripBlanks(creator);
  differs("creator", creator, text ? std::string(StripBlanks(got.createdBy)) : got.createdBy);
  differs("energy", std::to_string(Energy(want, !text)), std::to_string(Energy(got)));
  const std::string wantText = Collapsed(want.text);
  if (layout) {
    // The remarks follow the text, each under its author's name, and read back as text.
    std::string withRemarks = want.text;
    for (const REZREMARK& remark : want.remarks)
      withRemarks += "\r\n" + remark.author + ":\r\n" + remark.text;
    differs("text", NoBlanks(withRemarks), NoBlanks(got.text));
  } else {
    differs("text",
            text ? LongWordsCut(wantText, static_cast<size_t>(ExportWrapWidth())) : wantText,
            Collapsed(got.text));
  }
  if (format != kFormatMealMaster) {
    const std::string keywords = KeywordsAsCarried(format, want);
    if (layout) {
      std::string list = KeywordList(keywords);
      if (list.empty()) {  // only separators: the reader takes the category names
        REZBLOCK bare = want;
        bare.hint.clear();
        list = KeywordList(KeywordsAsCarried(format, bare));
      }
      differs("keywords", list, KeywordList(got.hint));
    } else
      differs("keywords", keywords, got.hint);
  }
  // A heading named by the format's frame signs alone ("*==" in RezKonv, "*--" in Meal-Master)
  // reads back as a divider, which is no heading.
  if (text)
    std::erase_if(want.lines, [format](const REZZUTAT& z) {
      const char* frame = format == kFormatRezKonv ? "= -" : "- ";
      return z.text.starts_with('*') &&
             StripChars(std::string_view(z.text).substr(1), frame).empty();
    });
  bool ingredientAbove = false;
  for (REZZUTAT& z : want.lines) {
    const bool description = IsDescriptionLine(z);
    z = LineAsCarried(format, z, ingredientAbove && description);
    if (!description) ingredientAbove = z.text.empty() || z.text[0] != '*';
  }
  std::vector<bool> continued;        // the lines that came back with continuation lines
  if (format == kFormatMealMaster) {  // long texts go on continuation lines
    JoinNotes(want);
    JoinNotes(got, &continued);
  }
  if (want.lines.size() != got.lines.size()) {
    out << "lines: " << want.lines.size() << " -> " << got.lines.size() << "; ";
  } else {
    for (size_t k = 0; k < want.lines.size(); ++k) {
      const REZZUTAT& w = want.lines[k];
      const REZZUTAT& g = got.lines[k];
      if (blanksAreLayout && SameLineBesideLayout(format, w, g)) continue;
      // A unit RezKonv's reader does not know by name comes back before the text.
      if (format == kFormatRezKonv && !w.unit.empty() && g.unit.empty() && w.amount == g.amount &&
          g.text.ends_with(" " + w.text))
        continue;
      // Where Meal-Master breaks a long text onto a continuation line, a run of blanks there is
      // the line's break.
      if (!continued.empty() && continued[k] && w.amount == g.amount && w.unit == g.unit &&
          Collapsed(w.text) == Collapsed(g.text))
        continue;
      differs("line", LineKey(w), LineKey(g));
    }
  }
  return out.str();
}

std::string RoundTripEveryFormat(ExportEnv& e) {
  // The export takes the recipes in the list's order; the book's recipes in that order.
  e.exporter.list = e.AllRows();
  e.exporter.Split = false;
  const std::vector<REZBLOCK> stored = e.Recipes("Ziel");
  std::vector<REZBLOCK> sent;
  for (const FakeRecipeList::Item& item : e.list.items)
    sent.push_back(stored.at(static_cast<size_t>(item.index)));
  const std::pair<uint8_t, const char*> formats[] = {
      {kFormatMealMaster, "back.mm"}, {kFormatRezKonv, "back.rk"}, {kFormatCookML, "back.cml"}};
  for (const auto& [format, name] : formats) {
    e.Export(format, kSetAll, name);
    const std::vector<REZBLOCK> back = e.ImportInto(e.Path(name), name);
    if (back.size() != sent.size())
      return std::string(name) + ": " + std::to_string(sent.size()) + " recipes sent, " +
             std::to_string(back.size()) + " came back";
    for (size_t i = 0; i < sent.size(); ++i) {
      const std::string d = RoundTripDifference(format, sent[i], back[i], true);
      if (!d.empty()) return std::string(name) + ", \"" + sent[i].title + "\": " + d;
    }
  }
  return std::string();
}

}  // namespace tav::test
