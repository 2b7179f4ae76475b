/*
 * Turns a NameVerdict from CheckName into the words of a message and shows them in an error box.
 * NameAccepted checks one name with the caller's use; NamesFitFile checks a list with the use's
 * stored flag set and stops at the first refusal.
 */
#include "services/name_check.h"

#include "platform/paths.h"
#include "platform/services.h"
#include "services/context.h"
#include "services/text_tools.h"

namespace tav {

std::string NameRefusalText(const NameVerdict& verdict) {
  switch (verdict.fault) {
    case NameFault::kNone:
      return std::string();
    case NameFault::kEmpty:
      return GetLangText(112);
    case NameFault::kDots:
      return GetLangText(1180);
    case NameFault::kControl:
      return GetLangText(1181) + " " +
             FormatLangText(GetLangText(1302), {VisibleSign(verdict.character)});
    case NameFault::kSeparator:
      return FormatLangText(GetLangText(764), {std::string(1, verdict.character)});
    case NameFault::kTooLong:
      return GetLangText(1103) + " " +
             FormatLangText(GetLangText(1303),
                            {std::to_string(verdict.length), std::to_string(verdict.longest)});
    case NameFault::kOutsideCharset:
      return FormatLangText(GetLangText(1304), {CodePointSign(verdict.codePoint)});
  }
  // Reached only for a fault value outside the listed ones.
  return std::string();
}

std::string CodePointSign(char32_t codePoint) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  // At least four hex digits, more when the number needs them: 0x141 gives U+0141, 0x1F600 gives
  // U+1F600 and 0 gives U+0000.
  for (char32_t rest = codePoint; rest != 0 || digits.size() < 4; rest >>= 4)
    digits.insert(digits.begin(), kHex[rest & 15]);
  return "U+" + digits;
}

bool NameAccepted(std::string_view name, const NameUse& use, const std::string& lead) {
  const NameVerdict verdict = CheckName(name, use);
  if (verdict.Fits()) return true;
  const std::string reason = NameRefusalText(verdict);
  MessageBox(lead.empty() ? reason : lead + "\n" + reason, GetLangText(15), MB_OK | MB_ICONERROR);
  return false;
}

bool NamesFitFile(const std::vector<std::string_view>& names, const NameUse& use,
                  const std::string& path) {
  // A copy, so the caller's use keeps its own stored flag.
  NameUse stored = use;
  stored.stored = true;
  for (const std::string_view name : names) {
    const NameVerdict verdict = CheckName(name, stored);
    if (verdict.Fits()) continue;
    // Only the part after the last separator is shown; a path without one is shown whole.
    const size_t cut = LastSeparator(path);
    const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    MessageBox(FormatLangText(GetLangText(1182), {std::string(name), file}) + "\n" +
                   NameRefusalText(verdict),
               GetLangText(15), MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

}  // namespace tav
