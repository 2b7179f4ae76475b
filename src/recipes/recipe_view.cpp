/*
 * Works out, without windows, what the standard recipe view shows: amounts scaled to the chosen
 * servings, the title bar, the preparation text with remarks, the ingredient pane's lines and
 * hints, and the key-figure rows. ScaleToChosenServings stores the recipe's own servings through
 * SetRecipeServings before scaling, and KeyFigureRows reads them back with GetRecipeServings to
 * tell them from the shown servings. The data index of an IngredientPaneLines row is the line
 * index IngredientLineText expects. The unnamed helpers serve ListedAmount and KeyFigureRows.
 */
#include "recipes/recipe_view.h"

#include "platform/numbers.h"
#include "recipedb/category_table.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/description_line.h"
#include "recipedb/servings.h"
#include "recipedb/unit_table.h"
#include "recipes/key_figure_choice.h"
#include "recipes/key_figures.h"
#include "services/amounts.h"
#include "services/context.h"
#include "services/text_tools.h"

namespace tav {
namespace {

// "a-b" with an amount on each side: the two ends. A leading '-' is no range.
bool SplitRange(const std::string& amount, std::string& a, std::string& b) {
  // A range needs exactly one dash, and not at position 0: "1-2" splits into "1" and "2", while
  // "-3" and "1-2-3" are no range.
  const size_t dash = amount.find('-');
  if (dash == std::string::npos || dash == 0 || amount.find('-', dash + 1) != std::string::npos)
    return false;
  a = amount.substr(0, dash);
  b = amount.substr(dash + 1);
  double v;
  // Both ends must read as amounts; v is only scratch. a and b are already overwritten when this
  // gives false, and ListedAmount ignores them then.
  return ReadAmountValue(a, v) && ReadAmountValue(b, v);
}

// Digits with one decimal point or comma, blanks around allowed.
bool IsPlainDecimal(const std::string& text) {
  // Blanks around the text are skipped; an empty or all-blank text is no decimal.
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = text.find_last_not_of(' ');
  int digits = 0, seps = 0;
  for (size_t i = b; i <= e; ++i) {
    if (IsDigit(text[i]))
      ++digits;
    else if (text[i] == ',' || text[i] == '.')
      ++seps;
    else
      return false;
  }
  // Exactly one separator is needed: "2" and "1.2.3" fail and stay as written, while "1,5", ",5"
  // and " 2.25 " pass.
  return digits > 0 && seps == 1;
}

// One row per part of the split text, with the label only on the first so later parts read as its
// continuation; no parts add no rows.
void AddSplitRows(std::vector<KeyFigureRow>& rows, const std::string& label,
                  const std::string& text, int mode) {
  std::vector<std::string> parts;
  SplitText(text, parts, mode);
  for (size_t i = 0; i < parts.size(); ++i) rows.push_back({i == 0 ? label : "", parts[i]});
}

}  // namespace

void ScaleToChosenServings(REZBLOCK& recipe) {
  // The recipe's own servings are stored before any scaling, so KeyFigureRows can compare them
  // with the scaled count.
  SetRecipeServings(recipe.servings);
  const int chosen = GetChosenServings();
  // A negative choice, or one equal to the recipe's servings, leaves every amount as read.
  if (recipe.servings == chosen || chosen < 0) return;
  ScaleToServings(recipe, static_cast<uint16_t>(chosen));
  // Scaling can leave long decimals, e.g. 1 for 3 servings scaled to 2 gives about 0.6667;
  // RoundLongDecimals shortens each amount.
  for (REZZUTAT& line : recipe.lines) line.amount = RoundLongDecimals(line.amount);
}

std::string ShownRecipeTitle(const REZBLOCK& recipe, const std::string& searchBookName) {
  // The leading blank belongs to the title bar; with book "Main" the title "Soup" becomes " Soup
  // (" + message 573 + ": Main)".
  std::string title = " " + recipe.title;
  if (!searchBookName.empty()) title += " (" + GetLangText(573) + ": " + searchBookName + ")";
  return title;
}

std::string ShownRecipeText(const REZBLOCK& recipe, int remarkMode, const std::string& user) {
  std::string text = recipe.text;
  // Mode 0 or no remarks returns the text unchanged, without the extra line break.
  if (remarkMode == 0 || recipe.remarks.empty()) return text;
  // This break plus the one each remark opens with leaves an empty line between the text and the
  // remarks.
  text += "\n";
  for (const REZREMARK* r : ShownRemarks(recipe, remarkMode, user))
    text += "\n  " + r->author + ":\n" + r->text + "\n";
  return text;
}

std::string ListedAmount(const std::string& amount) {
  std::string a, b;
  // Each end is listed on its own: in "1.5-2" the "1.5" is formatted with two decimals and the "2"
  // kept as is.
  if (SplitRange(amount, a, b)) return ListedAmount(a) + "-" + ListedAmount(b);
  return IsPlainDecimal(amount) ? FormatNumberText(amount, 2) : amount;
}

std::vector<IngredientPaneLine> IngredientPaneLines(const REZBLOCK& recipe) {
  std::vector<IngredientPaneLine> out;
  out.reserve(recipe.lines.size() + 4);
  // data carries over between iterations: a description line inherits the index of the ingredient
  // before it, a heading resets it to -1.
  int data = -1;
  for (size_t n = 0; n < recipe.lines.size(); ++n) {
    const REZZUTAT& line = recipe.lines[n];
    // An empty text gets '\0', which is never taken for a heading marker.
    const char first = line.text.empty() ? '\0' : line.text[0];
    std::string text;
    IngredientPaneLine::Kind kind = IngredientPaneLine::kIngredient;
    if (first == '*') {
      // Every heading except one on the first recipe line gets an empty spacer row before it,
      // which refers to no ingredient line.
      if (n > 0) out.push_back({std::string(), -1, IngredientPaneLine::kSpacer});
      // The '*' is dropped: "*Dough" shows as "----- Dough -----".
      text = "----- " + line.text.substr(1) + " -----";
      data = -1;
      kind = IngredientPaneLine::kHeading;
    } else if (IsDescriptionLine(line)) {
      text = "     " + line.text.substr(1);
      kind = IngredientPaneLine::kDescription;
    } else {
      // Amount, unit and text are joined by single blanks, skipping empty parts: "2", "g", "Salt"
      // gives "2 g Salt", and a bare "Salt" stays "Salt".
      text = ListedAmount(line.amount);
      for (const std::string& part : {ShownUnitName(line.unit, line.amount), line.text}) {
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
      }
      data = static_cast<int>(n);
    }
    out.push_back({std::move(text), data, kind});
  }
  return out;
}

std::string IngredientLineText(const REZBLOCK& recipe, int line) {
  // Out-of-range indices, including -1 from headings and spacers, give an empty hint.
  if (line < 0 || line >= static_cast<int>(recipe.lines.size())) return std::string();
  const REZZUTAT& z = recipe.lines[static_cast<size_t>(line)];
  std::string out = RoundLongDecimals(z.amount);
  if (!out.empty()) out += ' ';
  // Read as atof does: the comma ends the number, so 1,5 counts as one.
  const bool plural = ReadNumber(std::string_view(z.amount).substr(0, z.amount.find(','))) > 1;
  std::string unit;
  // Without a unit table no unit name is added.
  if (ctx().units) ctx().units->GetUnitName(z.unit, plural, unit);
  out += unit;
  if (!out.empty()) out += ' ';
  out += z.text;
  // Following lines starting with '-' are appended until one does not: "2 g Salt" followed by
  // "-fine" reads "2 g Salt fine".
  for (size_t i = static_cast<size_t>(line) + 1; i < recipe.lines.size(); ++i) {
    const std::string& t = recipe.lines[i].text;
    if (t.empty() || t[0] != '-') break;
    out += " " + t.substr(1);
  }
  return out;
}

std::vector<KeyFigureRow> KeyFigureRows(const REZBLOCK& shown, const KeyFigureChoice* choice,
                                        int kind) {
  std::vector<KeyFigureRow> rows;
  if (!choice) return rows;
  // The recipe's own servings, as ScaleToChosenServings stored them; shown.servings is the chosen
  // count after scaling.
  const int own = GetRecipeServings();
  // servingsText(4) with serving type "persons" gives "4 persons"; servingsText(0) gives only
  // "persons".
  auto servingsText = [&](int n) {
    return (n != 0 ? std::to_string(n) + " " : std::string()) + shown.servingType;
  };
  auto add = [&](const std::string& label, const std::string& value) {
    if (!value.empty()) rows.push_back({label, value});
  };

  for (int i = 0; i < choice->CountKeyFigures(); ++i) {
    const PARA_SHOWDATA& f = *choice->GetKeyFigure(i);
    // Only figures of the requested output kind are listed, in the choice's order.
    if (f.outputKind != kind) continue;
    const std::string& name = f.altText.empty() ? f.displayName : f.altText;
    // Figures held in a plain recipe field never reach the switch; an empty field gives no row,
    // and time figures pass through AmountWithDefaultUnit.
    if (const std::string* field = KeyFigureField(shown, f.figureId)) {
      if (!field->empty())
        add(name, IsTimeFigure(f.figureId) ? AmountWithDefaultUnit(*field) : *field);
      continue;
    }
    switch (f.figureId) {
      case kFigureNutrient: {
        std::string value;
        // A nutrient without a value gives no row; otherwise NutrientPerServing converts the value
        // before it is listed.
        if (!GetNutrientText(shown, f.stoffCode, value)) break;
        NutrientPerServing(shown, value);
        rows.push_back({name, value});
        break;
      }
      case kFigureServings:
        // Equal servings give one row; otherwise rows labelled by messages 31 and 32 show the
        // shown count and the recipe's own, e.g. 2 and 4.
        if (shown.servings == own) {
          rows.push_back({name, servingsText(shown.servings)});
        } else {
          rows.push_back({GetLangText(31), servingsText(shown.servings)});
          rows.push_back({GetLangText(32), servingsText(own)});
        }
        break;
      case kFigureCategories: {
        bool first = true;
        for (uint16_t id : shown.categories) {
          // Zero ids are skipped and do not use up the label.
          if (id == 0) continue;
          // A category that no longer exists shows an empty value.
          std::string category;
          if (!ctx().categories || !ctx().categories->GetGattName(id, category)) category.clear();
          rows.push_back({first ? name : std::string(), category});
          first = false;
        }
        break;
      }
      case kFigureKeywords:
        AddSplitRows(rows, name, shown.hint, kSplitWords);
        break;
      case kFigureSource:
        AddSplitRows(rows, name, shown.source, kSplitLines);
        break;
      case kFigureRecipeId:
        // A zero low word gives no row; otherwise high and low word are joined by a comma, e.g.
        // "3,1024".
        if (shown.recipeIdLow != 0)
          rows.push_back(
              {name, std::to_string(shown.recipeIdHigh) + "," + std::to_string(shown.recipeIdLow)});
        break;
      case kFigureEnergy: {
        std::string value;
        if (GetEnergyPerServing(shown, value)) rows.push_back({name, value});
        break;
      }
      case kFigureQuality:
        // Only characters above '0' show, e.g. '3' as "~Q3"; the signed cast makes bytes above 127
        // negative, so they show nothing.
        if (static_cast<signed char>(shown.quality) > '0')
          rows.push_back({name, std::string("~Q") + shown.quality});
        break;
      case kFigureDifficulty:
        if (static_cast<signed char>(shown.difficulty) > '0')
          rows.push_back({name, std::string("~D") + shown.difficulty});
        break;
      case kFigureBookName:
        // Through add, an empty book name gives no row.
        if (ctx().books) add(name, ctx().books->GetKBookName(shown.bookId));
        break;
      default:  // remark figures (15, 16) show in the text; unknown ids show nothing
        break;
    }
  }
  return rows;
}

}  // namespace tav
