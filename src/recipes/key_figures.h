#pragma once
// Key figures of a recipe: the stored nutrient amounts as display texts with their units,
// energy in kcal or kJ, values per serving and the default unit of bare numbers. The info
// pane, the printout and the exporters all use these, so a recipe reads the same everywhere.
#include <string>

namespace tav {

struct REZBLOCK;
struct REZSTOFFMENGE;

// The stored amount of the nutrient with its unit from the nutrient table (ctx().nutrients):
// "12,5 g", mg and µg without decimals;
// energy in kcal or kJ is worked out from the other when only that is stored. False when the
// recipe holds neither.
bool GetNutrientText(const REZBLOCK& recipe, const std::string& code, std::string& text);
// The servings the recipe's stored nutrients are for: its own (`nutrientServings`) while its
// amounts are scaled to others, else its servings. Every figure of one serving divides the
// stored whole recipe's value by them, whatever count the amounts are shown for.
int NutrientServings(const REZBLOCK& recipe);
// The energy of one serving, cut to whole units, in kJoule with option 16, else kcal. False
// without energy or servings. With `decimals` above 0 the value is rounded to so many decimals
// instead, without trailing zeros (the exports, whose import multiplies it by the servings of
// the file), or to more where so many would not give the whole back that the file's servings
// carry: the whole recipe's scaled to them, rounded to whole kcal as the import stores it, or
// cut or rounded up where rounding would change the figure of one serving (the written value
// is then that whole's share).
bool GetEnergyPerServing(const REZBLOCK& recipe, std::string& text, int decimals = 0);
// A text from GetNutrientText divided by NutrientServings (above 1). Values without a unit stay
// as they are. `exported`: with more decimals where those shown would not give the whole back
// that the recipe's servings carry, as the import multiplies it by them.
void NutrientPerServing(const REZBLOCK& recipe, std::string& value, bool exported = false);
// The stored value of a nutrient for a file of the recipe's servings: as stored at its own
// servings, else the whole recipe's scaled to them, with the fewest decimals (two and more)
// whose figures of one serving, read back as the views read them (the nutrient's figure, and
// the energy in kcal and kJ), are the recipe's; a decimal point then, which the energy reads
// on where it stops at a decimal comma.
std::string NutrientValueAtServings(const REZBLOCK& recipe, const REZSTOFFMENGE& nutrient);
// Digits only: the default unit (message 538) appended; any other text unchanged.
std::string AmountWithDefaultUnit(const std::string& text);
// The word of a quality (messages 697-701) or difficulty (702-706) of "1" to "5"; "" for any
// other character, so that no stray byte names an unrelated message.
std::string RatingText(bool quality, char digit);

}  // namespace tav
