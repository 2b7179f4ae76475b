/*
 * The unit-of-measure table stores units in a three-column-code, '#'-separated text file. Its
 * functions read and write that file, check and store edited units, and sort the units by name.
 * They also map names and codes, which may differ in case, to units, and convert ingredient units
 * and amounts. Converting units name a target code and a factor. Fixed units carry kind bits and
 * can be Meal-Master usable. UnitConversions builds code-to-conversion maps once per recipe
 * conversion and keeps small hash-slot caches of lookups and converted amounts. Most lookups
 * ignore case but prefer an exact spelling, and trim the stored codes.
 */
#include "recipedb/unit_table.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"
#include "platform/services.h"
#include "recipedb/ingredient_catalogue.h"
#include "recipedb/recipe_model.h"
#include "recipedb/servings.h"
#include "services/amounts.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/name_check.h"
#include "services/options_store.h"
#include "services/text_tools.h"

namespace tav {
namespace {

// Targets read from the file are cut to this many characters.
constexpr size_t kMaxTarget = 4;
// With `cut`, ingredient texts longer than this are shortened by ConvertToMealMasterUnits.
constexpr size_t kMealMasterText = 28;

std::string_view TrimmedView(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

std::string Trimmed(std::string_view text) {
  return std::string(TrimmedView(text));
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // compare limits itself to the text's length, so a text shorter than the prefix never matches;
  // an empty prefix always matches.
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool MealMasterInputOnly() {
  // Option flag 33 restricts unit offers to Meal-Master usable units; without options it is off.
  return ctx().options && ctx().options->Flag(33);
}

// The factor of a converting unit as a number; false for 0 or a text that is no number.
bool ReadFactor(const std::string& factor, double& value) {
  std::string f = factor;
  const size_t comma = f.find(',');
  // Only the first comma becomes a point, so "1,5" reads as 1.5. Unlike UnitInputFault, text after
  // the number is allowed.
  if (comma != std::string::npos) f[comma] = '.';
  size_t used = 0;
  value = ReadNumber(f, &used);
  return used > 0 && value != 0 && std::isfinite(value);
}

// Codes are compared without regard to case, but a code spelt exactly as asked wins: Meal-Master
// tells t (teaspoon) from T (tablespoon) and ds (dash) from Ds (can) only by their case.
bool CodeMatches(std::string_view unitCode, std::string_view code, bool exact) {
  return exact ? unitCode == code : SameTextNoCase(unitCode, code);
}

// The first unit whose trimmed code equals `code`, exact spelling first.
const REZEINHEIT* FirstByCode(const std::vector<REZEINHEIT>& units, const std::string& code) {
  // Exact spelling is tried over all units first; only then is case ignored. With codes "T" and
  // "t", the code "t" finds "t" even if "T" comes first.
  for (const bool exact : {true, false})
    for (const REZEINHEIT& u : units)
      if (CodeMatches(TrimmedView(u.code), code, exact)) return &u;
  return nullptr;
}

}  // namespace

NameUse UnitTextUse() {
  NameUse use;
  // Both file separators are refused in unit texts; empty texts are allowed because plural and
  // short form are optional.
  use.separators = "#~";
  use.mayBeEmpty = true;
  return use;
}

int UnitTable::CountTargeting(size_t position) const {
  // Converting units and positions past the end have nothing pointing at them.
  if (position >= units.size() || !units[position].fixed) return 0;
  const std::string& code = units[position].code;
  for (size_t i = 0; i < units.size(); ++i)
    if (i != position && units[i].fixed && units[i].code == code) return 0;
  return static_cast<int>(std::count_if(units.begin(), units.end(), [&](const REZEINHEIT& u) {
    return !u.fixed && u.target == code;
  }));
}

void UnitTable::DeleteUnit(size_t position) {
  if (position >= units.size()) return;
  // Each converting unit that targets this code becomes a fixed unit without factor or target, so
  // no target is left dangling.
  if (CountTargeting(position) > 0)
    for (REZEINHEIT& u : units)
      if (!u.fixed && u.target == units[position].code) {
        u.fixed = 1;
        u.target.clear();
        u.factor.clear();
      }
  // The last unit is moved into the freed slot, which changes the order; deleting the last unit
  // just pops it.
  units[position] = units.back();
  units.pop_back();
}

const REZEINHEIT* UnitTable::OtherWithCode(const std::string& code, int self) const {
  const std::string_view wanted = TrimmedView(code);
  // Codes are trimmed but compared with case, so "t" and "T" may both exist. A `self` of -1 skips
  // nothing.
  for (size_t i = 0; i < units.size(); ++i)
    if (static_cast<int>(i) != self && TrimmedView(units[i].code) == wanted) return &units[i];
  return nullptr;
}

std::string UnitTable::UnitRefusal(const REZEINHEIT& unit, int position) const {
  // Input faults come first; an empty result means the unit may be stored.
  if (const int fault = UnitInputFault(unit)) return GetLangText(fault);
  if (const REZEINHEIT* other = OtherWithCode(unit.code, position))
    return FormatLangText(GetLangText(1305), {Trimmed(other->code), other->name});
  return std::string();
}

bool UnitTable::StoreUnit(const REZEINHEIT& unit, int position) {
  const bool fresh = position < 0;
  // A position past the end is refused without a message.
  if (!fresh && static_cast<size_t>(position) >= units.size()) return false;
  if (const std::string refusal = UnitRefusal(unit, position); !refusal.empty()) {
    MessageBox(refusal, GetLangText(15), MB_OK | MB_ICONERROR);
    return false;
  }
  // A new unit goes to the end; callers sort the table afterwards.
  if (fresh)
    units.push_back(unit);
  else
    units[static_cast<size_t>(position)] = unit;
  return true;
}

int UnitTable::UnitInputFault(const REZEINHEIT& unit) {
  // Each check returns the language-text number of its message; 0 means the unit is acceptable.
  if (TrimmedView(unit.name).empty()) return 112;
  // The code must not be empty and must not hold a space, since the file pads codes with spaces.
  if (unit.code.empty() || unit.code.find(' ') != std::string::npos) return 951;
  if (!unit.fixed) {
    // The whole factor is the number: "1,5 kg" would read back as 1.5 of something else.
    std::string f = Trimmed(unit.factor);
    const size_t comma = f.find(',');
    if (comma != std::string::npos) f[comma] = '.';
    size_t used = 0;
    const double value = ReadNumber(f, &used);
    // The number must use up the whole factor. "1,5" passes; "0", "" and "1,5 kg" fail.
    if (f.empty() || used != f.size() || value == 0 || !std::isfinite(value)) return 952;
  }
  return 0;
}

std::string UnitTable::FilePath() const {
  return LanguageFolderFile("einheit.dat");
}

bool UnitTable::ParseLine(const std::string& line, REZEINHEIT& unit) {
  // Blank lines are skipped and give no unit.
  if (Trimmed(line).empty()) return false;
  unit = REZEINHEIT();
  // The first three columns hold the code, and its padding spaces are dropped. For "ab
  // Name~2#Names~Nm#M#1,5# cd", the code is "ab" and `rest` is everything after it.
  for (size_t i = 0; i < 3 && i < line.size(); ++i)
    if (line[i] != ' ') unit.code += line[i];
  const std::string rest = line.size() > 3 ? line.substr(3) : std::string();

  std::vector<size_t> hashes;
  for (size_t p = rest.find('#'); p != std::string::npos; p = rest.find('#', p + 1))
    hashes.push_back(p);
  auto piece = [&](size_t k) {
    const size_t from = k == 0 ? 0 : hashes[k - 1] + 1;
    const size_t to = k < hashes.size() ? hashes[k] : rest.size();
    return rest.substr(from, to - from);
  };

  // Two '#' give plural~short form and then the flag field; with only one '#', the second field is
  // already the flag field. In the example, these are "Names~Nm" and "M".
  if (hashes.size() >= 2) {
    const std::string f1 = piece(1);
    const size_t tilde = f1.find('~');
    unit.plural = f1.substr(0, tilde);
    if (tilde != std::string::npos) unit.shortForm = f1.substr(tilde + 1);
    unit.mealMaster = piece(2).find('M') != std::string::npos;
  } else if (hashes.size() == 1) {
    unit.mealMaster = piece(1).find('M') != std::string::npos;
  }
  // Three or more '#' mark a converting unit. Factor and target are taken only when the factor
  // field is filled and a fourth '#' follows; the target is everything after it, without one
  // leading space ("1,5" and "cd" in the example).
  if (hashes.size() >= 3) {
    unit.fixed = 0;
    const std::string f3 = piece(3);
    if (!f3.empty() && hashes.size() >= 4) {
      unit.factor = f3;
      std::string target = rest.substr(hashes[3] + 1);
      if (!target.empty() && target[0] == ' ') target.erase(0, 1);
      if (target.size() > kMaxTarget) target.resize(kMaxTarget);
      unit.target = target;
    }
  }
  const std::string f0 = piece(0);
  const size_t tilde = f0.find('~');
  // The name runs up to '~', and a number after the '~' gives the kind bits ("Name" and 2 in the
  // example).
  unit.name = f0.substr(0, tilde);
  if (tilde != std::string::npos && tilde + 1 < f0.size())
    unit.kinds = static_cast<uint16_t>(ReadLong(f0.substr(tilde + 1)));
  return true;
}

std::string UnitTable::FormatLine(const REZEINHEIT& u) {
  std::string line = u.code;
  // Short codes are padded to three columns, which is what ParseLine reads back; the dialog keeps
  // codes within three characters.
  if (line.size() < 3) line.append(3 - line.size(), ' ');
  line += u.name;
  if (u.kinds != 0) line += "~" + std::to_string(u.kinds);
  line += "#" + u.plural;
  if (!u.shortForm.empty()) line += "~" + u.shortForm;
  line += u.mealMaster ? "#M" : "#";
  // Factor and target are written for converting units only; they are what makes ParseLine see
  // three or more '#'.
  if (!u.fixed) line += "#" + u.factor + "#" + u.target;
  return line;
}

bool UnitTable::ReadEinheiten() {
  std::vector<std::string> lines;
  if (!ReadReferenceLines(FilePath(), lines, file_, Expect::kLinesEnded)) {
    // A failed read leaves the units already held untouched; there is no message when the file was
    // too large.
    if (!file_.tooLarge) ShowFileError(118, file_.unread);
    return false;
  }
  // Only after a successful read is the old content replaced, and unparsable lines are dropped.
  units.clear();
  REZEINHEIT unit;
  for (const std::string& line : lines)
    if (ParseLine(line, unit)) units.push_back(unit);
  ReferenceLinesTaken(FilePath(), lines, units.size(), file_);
  return true;
}

bool UnitTable::WriteEinheiten() {
  // What ends a field where it stands: '~' and '#' after the name and the plural, '#' after
  // the short form and the factor; the code's three columns and the target, last, end with
  // the line.
  std::vector<std::string_view> split, shortForms, whole;
  for (const REZEINHEIT& u : units) {
    split.insert(split.end(), {u.name, u.plural});
    shortForms.insert(shortForms.end(), {u.shortForm, u.factor});
    whole.insert(whole.end(), {u.code, u.target});
  }
  NameUse tilde = UnitTextUse(), hash = UnitTextUse(), line = UnitTextUse();
  hash.separators = "#";
  line.separators = {};
  // If any text would break the line format, nothing is written and false is returned.
  if (!NamesFitFile(split, tilde, FilePath()) || !NamesFitFile(shortForms, hash, FilePath()) ||
      !NamesFitFile(whole, line, FilePath()))
    return false;
  std::vector<std::string> lines;
  lines.reserve(units.size());
  for (const REZEINHEIT& u : units) lines.push_back(FormatLine(u));
  return WriteReferenceLines(FilePath(), lines, file_, 117, 15);
}

void UnitTable::SortEinheiten() {
  // A stable sort keeps the file order of units whose names are equal apart from case.
  std::stable_sort(units.begin(), units.end(), [](const REZEINHEIT& a, const REZEINHEIT& b) {
    return CompareTextNoCase(a.name, b.name) < 0;
  });
}

bool UnitTable::UnitTextToCode(std::string& text) const {
  for (const REZEINHEIT& u : units) {
    // Names and non-empty plurals are compared without case and untrimmed; the first match in
    // table order wins, and the text becomes its stored code.
    if (SameTextNoCase(u.name, text) || (!u.plural.empty() && SameTextNoCase(u.plural, text))) {
      text = u.code;
      return true;
    }
  }
  return false;
}

bool UnitTable::NormalizeUnitCode(std::string& code) const {
  const REZEINHEIT* u = FirstByCode(units, code);
  // Replaces the code with the stored spelling, trimmed, of the unit that FirstByCode finds.
  if (u) code = Trimmed(u->code);
  return u != nullptr;
}

bool UnitTable::NormalizeUnitCodeFixed(std::string& code) const {
  for (const bool exact : {true, false}) {
    const REZEINHEIT* taken = nullptr;
    for (const REZEINHEIT& u : units) {
      if (!CodeMatches(Trimmed(u.code), code, exact)) continue;
      // The first match is kept unless a fixed unit matches later; then the last fixed match wins.
      // From converting A, fixed B and fixed C, C is taken.
      if (!taken || u.fixed) taken = &u;
    }
    if (taken) {
      code = Trimmed(taken->code);
      return true;
    }
  }
  return false;
}

bool UnitTable::ResolveUnitCode(const std::string& text, std::string& code) const {
  code.clear();
  // An empty text resolves to no unit and counts as success.
  if (text.empty()) return true;
  for (const REZEINHEIT& u : units) {
    // Names and plurals are tried before codes, so a unit whose name looks like another unit's
    // code is preferred.
    if (SameTextNoCase(Trimmed(u.plural), text) || SameTextNoCase(Trimmed(u.name), text)) {
      code = Trimmed(u.code);
      return true;
    }
  }
  // Codes are tried in this order: exact spelling and fixed, exact and converting, any case and
  // fixed, any case and converting.
  for (const bool exact : {true, false}) {
    for (const uint8_t fixedPass : {1, 0}) {
      for (const REZEINHEIT& u : units) {
        if (u.fixed == fixedPass && CodeMatches(Trimmed(u.code), text, exact)) {
          code = Trimmed(u.code);
          return true;
        }
      }
    }
  }
  return false;
}

void UnitTable::GetUnitName(const std::string& code, bool plural, std::string& out) const {
  out.clear();
  for (const REZEINHEIT& u : units) {
    if (Trimmed(u.code) != code) continue;
    // The plural is used only when asked for and present; with no matching code, `out` stays
    // empty.
    out = plural && !u.plural.empty() ? u.plural : u.name;
    return;
  }
}

void UnitTable::GetUnitDisplayName(const std::string& code, bool plural, bool shortForm,
                                   std::string& out) const {
  const REZEINHEIT* u = FindUnitByCode(code);
  // With no unit of this exact, untrimmed code, `out` keeps what the caller put in; ShownUnitName
  // relies on this to fall back to the code.
  if (!u) return;
  if (shortForm && !u->shortForm.empty())
    out = u->shortForm;
  else if (plural && !u->plural.empty())
    out = u->plural;
  else
    out = u->name;
}

bool UnitAmountIsPlural(const std::string& amount) {
  const size_t dash = AmountRangeDash(amount);
  double value = 0;
  // For a range, only the upper value counts: "1-2" is plural, "1" is not, and an unreadable
  // amount is not.
  return ReadAmountValue(dash == std::string::npos ? amount : amount.substr(dash + 1), value) &&
         value > 1;
}

std::string ShownUnitName(const std::string& code, const std::string& amount) {
  std::string shown = code;
  const OptionsStore* options = ctx().options;
  // Returns the bare code when there is no code, no table or no options, or when option 51 is
  // "DE".
  if (code.empty() || !ctx().units || !options || options->Str(51) == "DE") return shown;
  ctx().units->GetUnitDisplayName(code, UnitAmountIsPlural(amount), true, shown);
  return shown;
}

const REZEINHEIT* UnitTable::FindUnitByCode(const std::string& code) const {
  for (const REZEINHEIT& u : units)
    if (u.code == code) return &u;
  return nullptr;
}

REZEINHEIT* UnitTable::GetUnitAt(size_t position) {
  return position < units.size() ? &units[position] : nullptr;
}

const REZEINHEIT* UnitTable::GetUnitAt(size_t position) const {
  return position < units.size() ? &units[position] : nullptr;
}

void UnitTable::FindUnitByPrefix(const std::string& typed, std::string& out) const {
  out.clear();
  if (units.empty()) return;
  const std::string t = UpperCaseAnsi(typed);
  const bool mmOnly = MealMasterInputOnly();
  // Passes, in order: whole code, code prefix, name prefix, all upper-cased, over fixed units
  // only. An empty `typed` matches the first fixed unit in pass 2.
  for (int pass = 1; pass <= 3 && out.empty(); ++pass) {
    for (size_t i = 0; i < units.size(); ++i) {
      const REZEINHEIT& u = units[i];
      if (!u.fixed || (mmOnly && !IsMealMasterUsable(i))) continue;
      const bool hit = pass == 1   ? UpperCaseAnsi(Trimmed(u.code)) == t
                       : pass == 2 ? StartsWith(UpperCaseAnsi(u.code), t)
                                   : StartsWith(UpperCaseAnsi(u.name), t);
      if (hit) {
        // The result uses the same "name [code]" form as the combo items, with the code untrimmed.
        out = u.name + " [" + u.code + "]";
        break;
      }
    }
  }
}

bool UnitTable::IsMealMasterUsable(size_t position) const {
  const REZEINHEIT* unit = GetUnitAt(position);
  if (!unit) return false;
  // A unit is usable when it carries the flag itself, or when some flagged unit converts into its
  // code (case ignored).
  if (unit->mealMaster) return true;
  return std::any_of(units.begin(), units.end(), [&](const REZEINHEIT& u) {
    return u.mealMaster && SameTextNoCase(u.target, unit->code);
  });
}

bool IsMealMasterCode(std::string_view code) {
  return std::find(std::begin(kMealMasterCodes), std::end(kMealMasterCodes), code) !=
         std::end(kMealMasterCodes);
}

std::string UnitTable::MealMasterCodeFor(const std::string& code) const {
  std::string unit = Trimmed(code);
  // A code already on the Meal-Master list is returned as it is, trimmed.
  if (unit.empty() || IsMealMasterCode(unit)) return unit;
  // A second spelling ("St", "EL.") stands for its unit.
  if (const REZEINHEIT* u = FirstByCode(units, unit); u && !u->fixed && u->factor == "1")
    unit = Trimmed(u->target);
  if (IsMealMasterCode(unit)) return unit;
  // Otherwise, a Meal-Master code is looked for whose own unit is a plain, factor "1" spelling of
  // this unit; failing that, the result is empty.
  for (const char* mm : kMealMasterCodes) {
    const REZEINHEIT* u = FindUnitByCode(mm);
    if (u && !u->fixed && u->factor == "1" && Trimmed(u->target) == unit) return mm;
  }
  return std::string();
}

bool UnitTable::CheckMealMasterUnit(const REZZUTAT& line) const {
  const std::string code = Trimmed(line.unit);
  // An ingredient without a unit always passes.
  if (code.empty()) return true;
  const REZEINHEIT* u = FirstByCode(units, code);
  // The pointer difference gives the found unit's table index.
  return u && IsMealMasterUsable(static_cast<size_t>(u - units.data()));
}

void UnitTable::CountUnitKinds(int& fixedCount, int& converting) const {
  fixedCount = converting = 0;
  for (const REZEINHEIT& u : units) ++(u.fixed ? fixedCount : converting);
}

void UnitTable::AddUnitsOfKind(REZZUTATEN& ingredient, uint16_t mask) const {
  for (const REZEINHEIT& u : units)
    if (u.kinds & mask) ingredient.units.push_back(u.code);
}

void UnitTable::FillUnitCombo(std::vector<std::string>& items, bool withCode) const {
  items.clear();
  const bool mmOnly = MealMasterInputOnly();
  for (size_t i = 0; i < units.size(); ++i) {
    const REZEINHEIT& u = units[i];
    if (!u.fixed || (mmOnly && !IsMealMasterUsable(i))) continue;
    // The "name [code]" form is what the unit input dialog searches and parses for the target.
    items.push_back(withCode ? u.name + " [" + Trimmed(u.code) + "]" : u.name);
  }
}

void UnitTable::FillUnitList(std::vector<ListItem>& items) const {
  items.clear();
  for (size_t i = 0; i < units.size(); ++i)
    if (units[i].fixed) items.push_back({units[i].name, static_cast<int>(i)});
}

void UnitTable::ConvertRecipeUnits(REZBLOCK& recipe) const {
  // The maps and caches are built afresh on each call and live only for this one recipe.
  UnitConversions(*this).Convert(recipe);
}

UnitConversions::UnitConversions(const UnitTable& table) {
  // The first unit of each code, as FirstByCode finds it: spelt exactly, else case ignored.
  for (const REZEINHEIT& u : table.units) {
    const std::string code = Trimmed(u.code);
    const size_t at = conversions_.size();
    const bool exactNew = exact_.try_emplace(code, at).second;
    const bool foldedNew = folded_.try_emplace(UpperCaseAnsi(code), at).second;
    // A unit is skipped only when both keys already exist. When just one key is new, that key
    // points to this unit, which matches FirstByCode: first exact spelling, else first in any
    // case.
    if (!exactNew && !foldedNew) continue;
    Conversion c;
    c.target = u.target;
    c.plain = u.factor == "1";
    c.known = !u.fixed && !u.factor.empty();
    // `plain` (factor exactly "1") renames the unit without touching the amount. Any other factor
    // must read as a nonzero number before amounts are converted.
    c.usable = c.known && (c.plain || ReadFactor(u.factor, c.factor));
    conversions_.push_back(std::move(c));
  }
}

namespace {
// FNV-1a of a few bytes, for the slots of the answer caches.
size_t SlotOf(std::string_view bytes, size_t seed, size_t slots) {
  uint32_t h = 2166136261u ^ static_cast<uint32_t>(seed);
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h % slots;
}
}  // namespace

const UnitConversions::Conversion* UnitConversions::Find(const std::string& code) const {
  FoundSlot& slot = found_[SlotOf(code, 0, kSlots)];
  // Each slot remembers one code. Another code landing in the same slot just looks up again and
  // replaces it, so the result is always that of the exact-then-folded lookup.
  if (!slot.used || slot.code != code) {
    size_t found = kNone;
    if (const auto it = exact_.find(code); it != exact_.end()) {
      found = it->second;
    } else if (const auto f = folded_.find(UpperCaseAnsi(code)); f != folded_.end()) {
      found = f->second;
    }
    slot.code = code;
    slot.found = found;
    slot.used = true;
  }
  return slot.found == kNone ? nullptr : &conversions_[slot.found];
}

bool UnitConversions::ConvertedAmount(const Conversion& c, const std::string& amount,
                                      std::string& out) const {
  const auto at = static_cast<size_t>(&c - conversions_.data());
  AmountSlot& slot = amounts_[SlotOf(amount, at, kSlots)];
  // Slots are keyed by conversion index and amount text; the index also seeds the hash, so one
  // amount under two conversions usually lands in different slots.
  if (slot.conversion != at || slot.amount != amount) {
    double value = 0;
    slot.conversion = at;
    slot.amount = amount;
    slot.readable = ReadAmountValue(amount, value);
    // No float noise in the amount column.
    slot.converted = slot.readable ? CookAmount(value * c.factor) : std::string();
  }
  // An unreadable amount leaves `out` untouched; Convert then keeps both the amount and the unit.
  if (slot.readable) out = slot.converted;
  return slot.readable;
}

void UnitConversions::Convert(REZBLOCK& recipe) const {
  for (REZZUTAT& line : recipe.lines) {
    if (line.unit.empty()) continue;
    const Conversion* c = Find(line.unit);
    // Fixed units, and converting units without a factor, are left as they are.
    if (!c || !c->known) continue;
    // With factor 1000 and amount "2", the value 2000 goes through CookAmount, and the unit
    // becomes the target.
    if (!c->plain && (!c->usable || !ConvertedAmount(*c, line.amount, line.amount))) continue;
    line.unit = c->target;
  }
}

bool UnitTable::ConvertToMealMasterUnits(REZBLOCK& recipe, std::string& rejected, bool cut,
                                         std::string& note) const {
  rejected.clear();
  note.clear();
  bool result = false;
  for (REZZUTAT& line : recipe.lines) {
    const std::string u = line.unit;
    // A line is already fine when it has no unit, or when a flagged unit has exactly this code.
    bool usable = u.empty() || std::any_of(units.begin(), units.end(), [&](const REZEINHEIT& e) {
                    return e.mealMaster && e.code == u;
                  });
    if (!usable) {
      // Otherwise the first flagged unit that converts into this code (case ignored) is used in
      // reverse. For factor 5 and amount 10, the amount becomes 2 of the flagged unit.
      const auto it = std::find_if(units.begin(), units.end(), [&](const REZEINHEIT& e) {
        return e.mealMaster && SameTextNoCase(e.target, u);
      });
      if (it != units.end()) {
        usable = true;
        if (!it->factor.empty() && it->factor != "1") {
          double amount = 0, factor = 0;
          usable = ReadAmountValue(line.amount, amount) && ReadFactor(it->factor, factor);
          if (usable) line.amount = CookAmount(amount / factor);
        }
        // The unit changes only when the amount could be converted too, so the amount and the unit
        // always stay together.
        if (usable) line.unit = it->code;
      }
    }
    // Cutting is independent of the unit outcome; any cut sets the note.
    if (cut && line.text.size() > kMealMasterText) {
      line.text.resize(kMealMasterText);
      note = GetLangText(765);
    }
    if (!usable) {
      result = true;
      // The rejected list holds the original units, comma-separated, repeated once per line; the
      // result is true when any line was rejected.
      if (!rejected.empty()) rejected += ", ";
      rejected += u;
    }
  }
  return result;
}

}  // namespace tav
