#include "recipes/key_figures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "nutrients/nutrient_table.h"
#include "platform/numbers.h"
#include "recipedb/recipe_model.h"
#include "services/amounts.h"
#include "services/context.h"
#include "services/options_store.h"

namespace tav {
namespace {

// The decimals, from `decimals` up, with which `share` times `servings` gives `whole` back to
// half a unit: the import multiplies a serving's value by the servings (2 kcal of a spice mix
// for 500 servings, 87 kcal for 700).
int DecimalsCarryingWhole(double share, int servings, double whole, int decimals) {
  auto rounded = [share](int places) {
    const double scale = std::pow(10.0, places);
    return std::round(share * scale) / scale;
  };
  while (decimals < 12 && std::fabs(rounded(decimals) * servings - whole) >= 0.5) ++decimals;
  return decimals;
}

constexpr double kKJtoKcal = 0.23894862604540026;  // 1 / 4.185
constexpr double kKcalToKJ = 4.185;

// The unit text of a nutrient ("mg/100g"); "" when the nutrient table does not know it.
std::string NutrientUnit(const std::string& code) {
  ISTOFF stoff;
  if (!ctx().nutrients || !ctx().nutrients->FindStoffByCode(code, &stoff)) return std::string();
  return std::string(stoff.unit, strnlen(stoff.unit, sizeof stoff.unit));
}

// atof: a decimal comma ends the number.
double AtofToComma(std::string_view text) {
  const size_t comma = text.find(',');
  return ReadNumber(comma == std::string_view::npos ? text : text.substr(0, comma));
}

bool EnergyInKJ() {
  return ctx().options && ctx().options->Flag(16);
}

// A serving's energy cut to whole units. A share that is whole but a rounding error below it
// (3000 kcal of 3 servings in kJ: 4184.9999999999995) is that whole number, not one less.
long long CutToWhole(double share) {
  return static_cast<long long>(std::trunc(share + std::fabs(share) * 1e-12));
}

// A whole recipe's value at `own` servings scaled to `servings`.
double WholeAt(double value, int own, int servings) {
  return own == servings ? value : value / own * servings;
}

// The stored energy of the whole recipe in kJ or kcal: its "GCAL" value, else its "GJ" value,
// each up to a decimal comma; false with neither.
bool WholeEnergy(const REZBLOCK& recipe, bool kj, double& v) {
  std::string stored;
  if (GetNutrientText(recipe, "GCAL", stored)) {
    v = AtofToComma(stored);
    if (kj) v *= kKcalToKJ;
  } else if (GetNutrientText(recipe, "GJ", stored)) {
    v = AtofToComma(stored);
    if (!kj) v *= kKJtoKcal;
  } else {
    return false;
  }
  return true;
}

// The whole kcal our import makes of a serving's energy written for `servings`: one serving's
// kcal cut to whole units, else the figure times the servings rounded (kJ divided by 4.185).
long long ReadBackKcal(double share, int servings, bool kj) {
  if (!kj && servings <= 1) return static_cast<long long>(std::trunc(share));
  double v = share * std::max(servings, 1);
  if (kj) v /= kKcalToKJ;
  return std::llround(v);
}

// The whole kcal a file of the recipe's servings carries: the whole recipe's energy scaled to
// them and rounded, or cut, or rounded up, whichever gives the views' figures of one serving in
// kcal and in kJ as the recipe gives them (in kcal at least).
long long CarriedKcal(const REZBLOCK& recipe) {
  const int own = NutrientServings(recipe);
  const int servings = std::max(recipe.servings, 1);
  double kcal = 0, kj = 0;
  WholeEnergy(recipe, false, kcal);
  WholeEnergy(recipe, true, kj);
  const double whole = WholeAt(kcal, own, servings);
  const long long candidates[] = {std::llround(whole), static_cast<long long>(std::floor(whole)),
                                  static_cast<long long>(std::ceil(whole))};
  // No energy (0) would give no figure at all, where the recipe shows "0 kcal".
  auto keepsKcal = [&](long long w) {
    return (w != 0 || kcal == 0) &&
           CutToWhole(static_cast<double>(w) / servings) == CutToWhole(kcal / own);
  };
  auto keepsKJ = [&](long long w) {
    return CutToWhole(w * kKcalToKJ / servings) == CutToWhole(kj / own);
  };
  for (const long long w : candidates)
    if (keepsKcal(w) && keepsKJ(w)) return w;
  for (const long long w : candidates)
    if (keepsKcal(w)) return w;
  return candidates[0];
}

// One serving's energy for a file, rounded to `decimals` or more: the recipe's own share where
// our import reads it back as the whole the file carries (CarriedKcal), else that whole's share.
// `v` is the whole recipe's energy in the unit written.
std::string ExportedShare(const REZBLOCK& recipe, double v, bool kj, int decimals) {
  const int own = NutrientServings(recipe);
  const int servings = std::max(recipe.servings, 1);
  const long long carried = CarriedKcal(recipe);
  auto rounded = [](double share, int places) {
    const double scale = std::pow(10.0, places);
    return std::round(share * scale) / scale;
  };
  auto carries = [&](double share, double whole, int places) {
    const double written = rounded(share, places);
    return std::fabs(written * servings - whole) < 0.5 &&
           ReadBackKcal(written, servings, kj) == carried;
  };
  const double whole = WholeAt(v, own, servings);
  for (int places = decimals; places <= 12; ++places)
    if (carries(v / own, whole, places)) return FormatFixed(v / own, places);
  const double carriedWhole = kj ? carried * kKcalToKJ : static_cast<double>(carried);
  for (int places = decimals; places <= 12; ++places)
    if (carries(carriedWhole / servings, carriedWhole, places))
      return FormatFixed(carriedWhole / servings, places);
  return FormatFixed(v / own, 12);
}

}  // namespace

bool GetNutrientText(const REZBLOCK& recipe, const std::string& code, std::string& text) {
  if (recipe.nutrients.empty()) return false;
  long kcal = 0, kj = 0;
  bool found = false;
  for (const REZSTOFFMENGE& n : recipe.nutrients) {
    const std::string c(n.code, strnlen(n.code, sizeof n.code));
    if (c == "GCAL") kcal = ReadLong(n.value);
    if (c == "GJ") kj = ReadLong(n.value);
    if (c != code) continue;
    text = n.value;
    found = true;
    const std::string unit = NutrientUnit(c);
    if (unit.empty()) continue;
    if ((unit == "mg/100g" || unit == "\xB5g/100g") && text.find(',') != std::string::npos)
      text.resize(text.find(','));
    text += ' ';
    const size_t slash = unit.find('/');
    if (slash != std::string::npos) text += unit.substr(0, slash);
  }
  if (!found && code == "GCAL" && kj != 0) {
    text = FormatNumber(kj * kKJtoKcal, 0) + " kcal";
    found = true;
  } else if (!found && code == "GJ" && kcal != 0) {
    text = FormatNumber(kcal * kKcalToKJ, 0) + " kJoule";
    found = true;
  }
  return found;
}

int NutrientServings(const REZBLOCK& recipe) {
  return recipe.nutrientServings.value_or(recipe.servings);
}

bool GetEnergyPerServing(const REZBLOCK& recipe, std::string& text, int decimals) {
  const bool kj = EnergyInKJ();
  double v;
  if (!WholeEnergy(recipe, kj, v)) return false;
  const int own = NutrientServings(recipe);
  if (v == 0 || own == 0) return false;
  std::string number;
  if (decimals > 0) {
    number = ExportedShare(recipe, v, kj, decimals);
    if (number.find_first_of(".,") != std::string::npos) {
      number.erase(number.find_last_not_of('0') + 1);
      if (number.back() == '.' || number.back() == ',') number.pop_back();
    }
  } else {
    number = std::to_string(CutToWhole(v / own));
  }
  text = number + " " + (kj ? "kJoule" : "kcal");
  return true;
}

void NutrientPerServing(const REZBLOCK& recipe, std::string& value, bool exported) {
  const int own = NutrientServings(recipe);
  if (own <= 1) return;
  size_t i = 0;
  std::string number = value;
  for (; i < number.size(); ++i) {
    if (number[i] == ',') number[i] = '.';
    if (!IsDigit(number[i]) && number[i] != '.') break;
  }
  const std::string unit = value.substr(i);
  // A bare number or one without a unit word stays: nothing says what it counts.
  if (unit.empty() || unit == " ") return;
  const double whole = ReadNumber(number.substr(0, i));
  const double v = whole / own;
  int decimals = unit == " mg" || unit == " \xB5g" ? 0 : 2;
  // The import multiplies a serving's value by the servings the file gives.
  if (exported)
    decimals =
        DecimalsCarryingWhole(v, recipe.servings, WholeAt(whole, own, recipe.servings), decimals);
  // FormatNumberText shows two decimals at most.
  value = (decimals > 2 ? FormatFixed(v, decimals) : FormatNumberText(FormatGeneral(v), decimals)) +
          unit;
}

std::string NutrientValueAtServings(const REZBLOCK& recipe, const REZSTOFFMENGE& nutrient) {
  const int own = NutrientServings(recipe);
  if (own == recipe.servings || own <= 0 || recipe.servings <= 0) return nutrient.value;
  std::string point = nutrient.value;
  ReplaceChar(point, ',', '.');
  const double full = ReadNumber(point);
  if (!(full > 0)) return nutrient.value;
  const std::string code(nutrient.code, strnlen(nutrient.code, sizeof nutrient.code));
  const bool energy = code == "GCAL" || code == "GJ";
  // The figures of one serving that the views show of this nutrient alone.
  auto figures = [&](const REZSTOFFMENGE& n, int servings) {
    REZBLOCK r;
    r.servings = servings;
    r.nutrients = {n};
    std::vector<std::string> shown;
    std::string text;
    if (GetNutrientText(r, code, text)) NutrientPerServing(r, text);
    shown.push_back(text);
    for (const bool kj : {false, true}) {
      double v = 0;
      if (energy && WholeEnergy(r, kj, v))
        shown.push_back(std::to_string(CutToWhole(v / servings)));
    }
    return shown;
  };
  const std::vector<std::string> wanted = figures(nutrient, own);
  // The whole value at the recipe's servings, from the value as the nutrient figure reads it
  // and as the energy reads it (up to a decimal comma); with a decimal point, which the energy
  // reads on, or the user's sign, with which one serving's value is shown as written.
  REZSTOFFMENGE probe = nutrient;
  std::string best = nutrient.value;
  size_t bestMisses = wanted.size() + 1;
  for (int decimals = 2; decimals <= 10; ++decimals) {
    for (const double base : {full, AtofToComma(nutrient.value)}) {
      for (const bool userSign : {false, true}) {
        probe.value = FormatFixed(WholeAt(base, own, recipe.servings), decimals);
        if (!userSign) ReplaceChar(probe.value, ',', '.');
        probe.value.erase(probe.value.find_last_not_of('0') + 1);
        if (probe.value.back() == '.' || probe.value.back() == ',') probe.value.pop_back();
        const std::vector<std::string> got = figures(probe, recipe.servings);
        size_t misses = 0;
        for (size_t k = 0; k < wanted.size(); ++k)
          if (k >= got.size() || got[k] != wanted[k]) ++misses;
        if (misses == 0) return probe.value;
        if (misses < bestMisses) {
          bestMisses = misses;
          best = probe.value;
        }
      }
    }
  }
  return best;
}

std::string AmountWithDefaultUnit(const std::string& text) {
  if (text.empty()) return text;
  for (char c : text)
    if (!IsDigit(c)) return text;
  return text + " " + GetLangText(538);
}

std::string RatingText(bool quality, char digit) {
  if (digit < '1' || digit > '5') return std::string();
  return GetLangText((quality ? 648 : 653) + static_cast<unsigned char>(digit));
}

}  // namespace tav
