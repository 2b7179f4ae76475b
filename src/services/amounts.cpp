/*
 * Text helpers for ingredient amounts: decimal separators, number formatting, fraction signs and
 * fraction texts, rounding, unit scaling, and the unit name forms read from a table file. Amounts
 * arrive as text with a comma or a point. Most functions first turn the first comma into a point,
 * read the leading number with Atof, and write back through FormatGeneral or FormatFixed. The unit
 * name forms are loaded into the tools module's unitNameForms list and then looked up by
 * ConvertUnitName.
 */
#include "services/amounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/numbers.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/store_file.h"
#include "services/tools_module.h"

namespace tav {

namespace {

// atof: a leading decimal number with a point; a comma ends it.
double Atof(std::string_view text) {
  const size_t comma = text.find(',');
  return ReadNumber(comma == std::string_view::npos ? text : text.substr(0, comma));
}

// Strips spaces only, not tabs, from both ends without copying.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Only the first comma changes: "1,5,2" becomes "1.5,2", which Atof then reads as 1.5.
void FirstCommaToPoint(std::string& text) {
  const size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
}

}  // namespace

// Every separator in the text is replaced. Mode 1 makes all commas points, mode 2 makes all points
// commas, and any other mode turns both into DecimalSep().
void NormalizeDecimalSep(std::string& text, int mode) {
  if (text.empty()) return;
  for (char& c : text) {
    if (mode == 1) {
      if (c == ',') c = '.';
    } else if (mode == 2) {
      if (c == '.') c = ',';
    } else if (c == ',' || c == '.') {
      c = DecimalSep();
    }
  }
}

std::string FormatNumber(double value, int decimals) {
  // Decimals are clamped to 0, 1 or 2: a request for 5 gives 2, and one for -1 gives 0.
  return FormatFixed(value, decimals < 1 ? 0 : decimals == 1 ? 1 : 2);
}

std::string FormatNumberText(const std::string& text, int decimals) {
  std::string copy = text;
  ReplaceChar(copy, ',', '.');
  // Texts without a separator come back unchanged. "2,345" with 2 decimals is read as 2.345 and
  // formatted to two places.
  if (copy.find('.') == std::string::npos) return copy;
  return FormatNumber(Atof(copy), decimals);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsNonZeroText(const std::string& text) {
  // Empty counts as non-zero; otherwise only texts made of '0' and spaces, such as "00", count as
  // zero.
  if (text.empty()) return true;
  return text.find_first_not_of("0 ") != std::string::npos;
}

void ReplaceChar(std::string& text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
}

void RemoveChar(std::string& text, char c) {
  std::erase(text, c);
}

void FractionCharToText(std::string& amount) {
  if (std::none_of(amount.begin(), amount.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0xBC && static_cast<unsigned char>(c) <= 0xBE;
      }))
    return;  // no fraction sign to read
  // With no leading digits, only the first non-space character chooses the fraction.
  std::string_view t = Trim(amount);
  // A whole number before the sign ("1½", "1 ½") stays before the fraction: "1 1/2".
  size_t digits = 0;
  while (digits < t.size() && IsDigit(t[digits])) ++digits;
  const std::string whole(t.substr(0, digits));
  if (digits > 0) {
    t = Trim(t.substr(digits));
    if (t.size() != 1) return;  // a number without a sign after it, or more after the sign
  }
  if (t.empty()) return;
  const char* fraction = nullptr;
  switch (static_cast<unsigned char>(t.front())) {
    case 0xBC:
      fraction = "1/4";
      break;
    case 0xBD:
      fraction = "1/2";
      break;
    case 0xBE:
      fraction = "3/4";
      break;
    default:
      return;
  }
  amount = whole.empty() ? std::string(fraction) : whole + " " + fraction;
}

void MixedFractionToDecimal(std::string& amount) {
  // For "1 1/2", the part before the blank gives whole 1 and the rest "1/2" gives 0.5, so the text
  // becomes the general format of 1.5 with a point. A blank after the slash is not taken as the
  // whole-number separator.
  size_t slash = amount.find('/');
  if (slash == std::string::npos) return;
  double whole = 0;
  const size_t blank = amount.find(' ');
  if (blank != std::string::npos && blank < slash) {
    whole = Atof(Trim(std::string_view(amount).substr(0, blank)));
    amount = amount.substr(blank + 1);
    slash = amount.find('/');
  }
  const std::string_view view(amount);
  const double numerator = Atof(Trim(view.substr(0, slash)));
  const double denominator = Atof(Trim(view.substr(slash + 1)));
  // A zero denominator stops before the division.
  if (denominator == 0) return;
  amount = FormatGeneral(numerator / denominator + whole);
  FirstCommaToPoint(amount);
}

std::string CookAmount(double value) {
  const double size = std::fabs(value);
  if (size > 0 && size < 0.005) {  // would round to 0: two significant digits instead
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 2);
    std::string out(buf, end.ptr);
    ReplaceChar(out, '.', DecimalSep());
    return out;
  }
  // Two decimals below 10, one below 100, none from 100 up. Trailing zeros and a dangling
  // separator are then removed, so 2.50 shows as 2.5 and 3.00 as 3, with DecimalSep as the
  // separator.
  std::string out = FormatFixed(value, size >= 100 ? 0 : size >= 10 ? 1 : 2);
  if (out.find(DecimalSep()) != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == DecimalSep()) out.pop_back();
  }
  // Negative zero left after trimming shows as plain 0.
  if (out == "-0") out = "0";
  return out;
}

bool SameAmount(double a, double b) {
  // Relative tolerance of 1e-12 of the larger magnitude; 0 equals only exactly 0.
  return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

std::string FixedDecimals(double value, int decimals, char sep) {
  // Room for the longest fixed form of a double, which has over 300 digits before the point.
  char buf[400];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string out(buf, end.ptr);
  ReplaceChar(out, '.', sep);
  // Example: -0.004 with two decimals gives "-0.00" and is returned as "0.00".
  if (out.starts_with('-') && out.find_first_not_of("0.,", 1) == std::string::npos)
    out.erase(0, 1);  // no "-0"
  return out;
}

std::string ExactDecimal(double value, char sep) {
  // The lambda is the read-back test handed to ShortestDecimal. It turns sep into a point, reads
  // the number into back, and holds only when the whole text was consumed.
  return ShortestDecimal(value, sep, [sep](const std::string& text, double& back) {
    std::string copy = text;
    ReplaceChar(copy, sep, '.');
    size_t used = 0;
    back = ReadNumber(copy, &used);
    return used == copy.size();
  });
}

std::string ExactFraction(double value) {
  // Non-positive values, NaN and values from 1e9 up give an empty text. So do whole numbers, since
  // their numerator rounds to 0 for every denominator.
  if (!(value > 0) || value >= 1e9) return std::string();
  const double whole = std::floor(value);
  // Denominators are tried in order and the first exact one wins. For 0.75, halves round to 2/2
  // and are skipped, thirds give 2/3, which differs, and quarters give 3/4. For 2.5 the result is
  // "2 1/2".
  for (const int denominator : {2, 3, 4, 6, 8, 16}) {
    const auto numerator = static_cast<int>(std::lround((value - whole) * denominator));
    if (numerator <= 0 || numerator >= denominator ||
        !SameAmount(whole + static_cast<double>(numerator) / denominator, value))
      continue;
    int n = numerator, d = denominator;
    for (const int f : {2, 3})
      while (n % f == 0 && d % f == 0) n /= f, d /= f;
    const std::string fraction = std::to_string(n) + "/" + std::to_string(d);
    return whole == 0 ? fraction : FixedDecimals(whole, 0, '.') + " " + fraction;
  }
  return std::string();
}

std::string ShortestAmountText(double value, char sep) {
  std::string decimal = ExactDecimal(value, sep);
  std::string fraction = ExactFraction(value);
  // The fraction wins when there is no decimal text or the fraction is strictly shorter; on a tie
  // the decimal stays.
  if (decimal.empty() || (!fraction.empty() && fraction.size() < decimal.size())) return fraction;
  return decimal;
}

namespace {

// One amount with more than two decimals after its first separator: rounded to two, or to two
// significant digits where two decimals would show 0 (1 g converted is 0.0022 lb, not 0).
std::string RoundOneLongDecimal(const std::string& amount) {
  const size_t sep = amount.find_first_of(",.");
  if (sep == std::string::npos) return amount;
  size_t decimals = 0;
  while (sep + 1 + decimals < amount.size() && IsDigit(amount[sep + 1 + decimals])) ++decimals;
  if (decimals <= 2) return amount;
  std::string copy = amount;
  NormalizeDecimalSep(copy, 1);
  const double value = ReadNumber(copy);
  const double size = std::fabs(value);
  if (size == 0 || size >= 0.005) return FormatFixed(value, 2);
  // Example 0.0022: -log10 is 2.66, rounded up to 3, plus 1 gives 4 places, which is not more than
  // the digits written, so the value stays 0.0022.
  const int places = static_cast<int>(std::ceil(-std::log10(size))) + 1;
  return FormatFixed(value, std::min(places, static_cast<int>(decimals)));
}

// A range "a-b" of two texts that begin with a number: the position of its '-', else npos.
size_t RangeDash(std::string_view amount) {
  const size_t dash = amount.find('-');
  // More than one dash, or a side that does not start with a digit, is no range: "-5" and "1-2-3"
  // are not ranges.
  if (dash == std::string_view::npos || amount.find('-', dash + 1) != std::string_view::npos)
    return std::string_view::npos;
  const std::string_view a = Trim(amount.substr(0, dash)), b = Trim(amount.substr(dash + 1));
  return !a.empty() && !b.empty() && IsDigit(a[0]) && IsDigit(b[0]) ? dash : std::string_view::npos;
}

}  // namespace

std::string RoundLongDecimals(const std::string& amount) {
  const size_t dash = RangeDash(amount);
  // Each side of a range is rounded on its own.
  if (dash != std::string::npos)
    return RoundOneLongDecimal(amount.substr(0, dash)) + "-" +
           RoundOneLongDecimal(amount.substr(dash + 1));
  return RoundOneLongDecimal(amount);
}

bool DecimalToCookFraction(std::string& amount) {
  const std::string_view t = Trim(amount);
  const size_t sep = t.find_first_of(",.");
  // The whole part needs 1 to 9 characters and the decimals 2 to 17, all digits; ".5" and "1.5"
  // are refused.
  if (sep == std::string_view::npos || sep == 0 || sep > 9) return false;
  const std::string_view whole = t.substr(0, sep), digits = t.substr(sep + 1);
  const size_t decimals = digits.size();
  if (decimals < 2 || decimals > 17) return false;
  for (const std::string_view part : {whole, digits})
    for (char c : part)
      if (!IsDigit(c)) return false;
  const double fraction = ReadNumber("0." + std::string(digits));
  // Half a unit of the last digit written, and room for the float noise of 15 digits.
  const double tolerance = 0.5 * std::pow(10.0, -static_cast<double>(decimals)) + 1e-9;
  static constexpr struct {
    int numerator, denominator;
  } kFractions[] = {{1, 2}, {1, 3}, {2, 3}, {1, 4}, {3, 4}, {1, 6},
                    {5, 6}, {1, 8}, {3, 8}, {5, 8}, {7, 8}, {1, 16}};
  // The first table entry inside the tolerance wins. For "0.333" the tolerance is about 0.0005 and
  // 1/3 differs by 0.00033, so it becomes "1/3". With two decimals, halves and quarters are
  // skipped, so "0.50" stays. "0.12" lies exactly half a unit from 1/8 and becomes "1/8".
  for (const auto& f : kFractions) {
    if (decimals == 2 && (100 * f.numerator) % f.denominator == 0) continue;  // 0.25 is 0.25
    if (std::fabs(fraction - static_cast<double>(f.numerator) / f.denominator) > tolerance)
      continue;
    const std::string text = std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
    const long long units = ReadLong(whole);
    // A whole part of 0 leaves only the fraction; "2.333" becomes "2 1/3".
    amount = units == 0 ? text : std::to_string(units) + " " + text;
    return true;
  }
  return false;
}

void PrettyAmount(std::string& amount, std::string& unit, bool thirds) {
  std::string copy = amount;
  FirstCommaToPoint(copy);
  double v = Atof(copy);
  // Amounts from 1000 up in ml, g and mg move to the next unit: 2500 g becomes 2.5 kg, and
  // 1,500,000 mg becomes 1.5 kg. Other units keep their amount and unit.
  if (v >= 1000) {
    v *= 0.001;
    if (unit == "ml") {
      unit = "l";
      amount = FormatGeneral(v);
    } else if (unit == "g") {
      unit = "kg";
      amount = FormatGeneral(v);
    } else if (unit == "mg") {
      if (v >= 1000) {
        unit = "kg";
        amount = FormatGeneral(v * 0.001);
      } else {
        unit = "g";
        amount = FormatGeneral(v);
      }
    }
  }
  static constexpr struct {
    double value;
    const char* text;
  } kFractions[] = {{0.0625, "1/16"}, {0.125, "1/8"}, {0.25, "1/4"}, {0.375, "3/8"},
                    {0.5, "1/2"},     {0.625, "5/8"}, {0.75, "3/4"}, {0.875, "7/8"}};
  // Exact equality on the possibly scaled value. Scaled values are at least 1, so only unscaled
  // ones can match; 500 ml becomes "1/2" ml.
  for (const auto& f : kFractions) {
    if (v == f.value) {
      amount = f.text;
      return;
    }
  }
  // Only one third is recognised: any value that rounds to 0.33 at two decimals, such as 0.333.
  if (!thirds) return;
  std::string rounded = FormatNumber(v, 2);
  ReplaceChar(rounded, ',', '.');
  if (rounded == "0.33") amount = "1/3";
}

void AmountToBaseUnit(std::string& amount, std::string& unit) {
  std::string copy = amount;
  FirstCommaToPoint(copy);
  // Fractions are turned into a decimal first, so "1/2" kg becomes 500000 mg. Units other than g,
  // kg and l are left as they are.
  if (copy.find('/') != std::string::npos) MixedFractionToDecimal(copy);
  const double v = Atof(copy);
  if (unit == "g") {
    unit = "mg";
    amount = FormatGeneral(v * 1000);
  } else if (unit == "kg") {
    unit = "mg";
    amount = FormatGeneral(v * 1000000);
  } else if (unit == "l") {
    unit = "ml";
    amount = FormatGeneral(v * 1000);
  }
}

std::string AddAmounts(const std::string& a, const std::string& b) {
  std::string x = a, y = b;
  // "1/2" counts as 0.5, not as its leading 1.
  for (std::string* t : {&x, &y}) {
    FirstCommaToPoint(*t);
    MixedFractionToDecimal(*t);
  }
  return FormatGeneral(Atof(x) + Atof(y));
}

bool LoadUnitNameForms(std::string* notRead) {
  TToolsMod* tools = ctx().tools;
  // Nothing to load counts as success: no tools module, a list already filled, or no options.
  if (!tools || !tools->unitNameForms.empty() || !ctx().options) return true;
  // The whole list or none, never the part before a read error. Never written by the program,
  // and never empty: an empty one lost its lines.
  std::vector<std::string> lines;
  if (!ReadTableLines(ctx().options->Str(2) + "RkKonvert.dat", lines, Expect::kNotEmpty, notRead))
    return notRead ? notRead->empty() : false;
  for (std::string& line : lines) {
    if (line.size() > 198) line.resize(198);  // the file's line limit
    const size_t first = line.find('#');
    if (first == std::string::npos) continue;
    const size_t second = line.find('#', first + 1);
    // Lines with fewer than two '#' are skipped. Everything after the second '#' is the third
    // field, further '#' included.
    if (second == std::string::npos) continue;
    // The three fields go into RKEINHEIT in its member order.
    tools->unitNameForms.push_back({line.substr(0, first),
                                    line.substr(first + 1, second - first - 1),
                                    line.substr(second + 1)});
  }
  return true;
}

bool ConvertUnitName(std::string& unit, double amount, bool toCanonical) {
  // The load's result is not checked here; an unloaded list simply matches nothing.
  LoadUnitNameForms();
  return ctx().tools && ConvertUnitName(unit, amount, toCanonical, ctx().tools->unitNameForms);
}

bool ConvertUnitName(std::string& unit, double amount, bool toCanonical,
                     const std::vector<RKEINHEIT>& forms) {
  bool replaced = false;
  for (const RKEINHEIT& form : forms) {
    if (toCanonical) {
      // Each later form is compared with the unit as already replaced, so a singular match can
      // still replace it again. A plural match counts only before the first replacement.
      if (form.singular == unit || (!replaced && form.plural == unit)) {
        unit = form.canonical;
        replaced = true;
      }
    } else if (!replaced && form.canonical == unit) {
      // Only an amount of exactly 1.0 takes the singular; 0 and 0.5 take the plural.
      unit = amount == 1.0 ? form.singular : form.plural;
      replaced = true;
    }
  }
  return replaced;
}

}  // namespace tav
