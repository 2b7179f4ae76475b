#pragma once
// Amounts, numbers and unit names: the conversions applied to the free-text amounts of
// ingredient lines, the number formatting of the views, and the unit name forms of the RezKonv
// exchange format (file "RkKonvert.dat" in the data folder).
#include <string>
#include <vector>

#include "services/tools_module.h"

namespace tav {

// mode 1: ',' -> '.'; mode 2: '.' -> ','; otherwise both become the user's separator.
void NormalizeDecimalSep(std::string& text, int mode);

// The value rounded to 0, 1 or (for 2 and more) 2 decimals, with the user's separator.
std::string FormatNumber(double value, int decimals);

// A text holding a decimal point or comma reformatted with FormatNumber; other texts unchanged.
std::string FormatNumberText(const std::string& text, int decimals);

bool IsDigit(char c);

// False when the text is not empty and holds only '0' and blanks.
bool IsNonZeroText(const std::string& text);

void ReplaceChar(std::string& text, char from, char to);
void RemoveChar(std::string& text, char c);

// An amount starting (blanks aside) with one of the fraction signs 1/4, 1/2, 3/4 (0xBC-0xBE)
// becomes "1/4", "1/2" or "3/4"; a whole number and a sign alone ("1½", "1 ½") become a mixed
// number ("1 1/2").
void FractionCharToText(std::string& amount);

// "1/2" -> "0.5", "1 1/2" -> "1.5" (always with a point). Unchanged without '/'; a zero
// denominator keeps the fraction part only.
void MixedFractionToDecimal(std::string& amount);

// A computed amount as a cook measures it: two decimals below 10, one below 100, none from 100
// on, trailing zeros dropped, with the user's separator ("604.799999999998" is "605",
// 0.333333333333333 is "0,33"). A value too small for two decimals keeps two significant digits.
std::string CookAmount(double value);

// An amount with more than two decimals written with two and the user's separator, each end of
// a range on its own ("0,333-0,6667" is "0,33-0,67"); other amounts unchanged. No amount is
// shown or exported with more, except one that two would show as 0: it keeps two significant
// digits ("0,001", "0,0022").
std::string RoundLongDecimals(const std::string& amount);

// Two values are the same amount when they agree to 12 significant digits: the float noise of
// a conversion written with 15 ("604.799999999998" for 604.8) is no other amount; any rounding
// a cook could see is.
bool SameAmount(double a, double b);
// `value` with `decimals` digits after `sep`, rounded as its binary value lies.
std::string FixedDecimals(double value, int decimals, char sep);

// The fewest decimals (none to 15) that `readBack` reads as the same amount as `value`, written
// with `sep`; the zeros at the end go where the shorter text still reads back so ("0.330" where
// "0.33" would read as 1/3). Empty when no such text is found.
template <typename ReadBack>
std::string ShortestDecimal(double value, char sep, ReadBack readBack);
// The shortest decimal that reads as the same amount ("1.5" of "1 1/2", "604.8" of
// "604.799999999998", "0.1875" of "3/16"); a third needs 13 decimals.
std::string ExactDecimal(double value, char sep);
// The same amount as a cook's fraction with its whole number ("1/3", "2 2/3", "3/16"): halves
// to sixteenths, thirds and sixths; empty when there is none.
std::string ExactFraction(double value);
// The shorter of the two above (a decimal when both are as long); empty when neither holds.
std::string ShortestAmountText(double value, char sep);

// A decimal that stands for a cook's fraction becomes that fraction: halves, thirds, quarters,
// sixths, eighths and 1/16, with the whole number before them ("0.666666666666667" and "0.67"
// are "2/3", "1.333" is "1 1/3", "0.125" is "1/8"). A decimal stands for a fraction when the
// fraction rounds to its digits; with two decimals only a fraction that two decimals cannot
// hold counts (0.33, 0.67, 0.17, 0.83, 0.13, 0.38, 0.63, 0.88, 0.06), so 0.25 and 1.5 stay.
// Fewer decimals, other texts and other numbers stay as they are. True when it changed.
bool DecimalToCookFraction(std::string& amount);

// Large g/mg/ml amounts moved to kg/g/l, common fractions written as fractions; with `thirds`
// an amount that two decimals show as 0.33 becomes "1/3" (an imported quantity keeps its value:
// a decimal that stands for a third is taken so before, DecimalToCookFraction).
void PrettyAmount(std::string& amount, std::string& unit, bool thirds = true);

// g, kg -> mg and l -> ml.
void AmountToBaseUnit(std::string& amount, std::string& unit);

// The sum of two amount texts in general format; fractions ("1/2", "1 1/2") count at their value.
std::string AddAmounts(const std::string& a, const std::string& b);

// Between the stored unit code and the RezKonv names (singular for an amount of exactly 1,
// plural otherwise). True when an entry of "RkKonvert.dat" matched.
bool ConvertUnitName(std::string& unit, double amount, bool toCanonical);
// The same with the forms given (the import takes them once for all its readers).
bool ConvertUnitName(std::string& unit, double amount, bool toCanonical,
                     const std::vector<RKEINHEIT>& forms);

// Loads "RkKonvert.dat" of the data folder into TToolsMod::unitNameForms when that list is
// empty (a missing file is tried again at the next call). A file far too large (1079), empty
// (1260) or one that cannot be read to its end (1137) gives no forms, never a part: said once
// per run, or put into `notRead` (and not said) when given. False when the file is there and
// gave no forms.
bool LoadUnitNameForms(std::string* notRead = nullptr);

template <typename ReadBack>
std::string ShortestDecimal(double value, char sep, ReadBack readBack) {
  for (int decimals = 0; decimals <= 15; ++decimals) {
    std::string text = FixedDecimals(value, decimals, sep);
    std::string trimmed = text;
    if (decimals > 0) {
      while (trimmed.back() == '0') trimmed.pop_back();
      if (trimmed.back() == sep) trimmed.pop_back();
    }
    for (const std::string* candidate : {&trimmed, &text}) {
      double back = 0;
      if (readBack(*candidate, back) && SameAmount(back, value)) return *candidate;
    }
  }
  return std::string();
}

}  // namespace tav
