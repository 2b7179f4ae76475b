/*
 * CheckName tests a name in a fixed order and returns the first fault with its details: empty, a
 * refused first character, then each character for control or separator bytes, and last, unless
 * the use is `stored`, the dot names and the length. VisibleSign and VisibleName render refused
 * characters for messages.
 */
#include "platform/names.h"

#include "platform/charset.h"
#include "platform/paths.h"

namespace tav {

namespace {

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

NameVerdict CheckName(std::string_view name, const NameUse& use) {
  NameVerdict v;
  if (name.empty()) {
    if (!use.mayBeEmpty) v.fault = NameFault::kEmpty;
    return v;
  }
  if (use.notFirst.find(name.front()) != std::string_view::npos) {
    v.fault = NameFault::kSeparator;
    v.character = name.front();
    return v;
  }
  for (const char c : name) {
    // A stored name refuses only NUL, CR and LF here, so a name the file already held reads back
    // unchanged.
    if (use.stored ? c == '\0' || c == '\r' || c == '\n'
                   : IsControl(static_cast<unsigned char>(c))) {
      v.fault = NameFault::kControl;
      v.character = c;
      return v;
    }
    if ((use.fileName && IsSeparator(c)) || use.separators.find(c) != std::string_view::npos) {
      v.fault = NameFault::kSeparator;
      v.character = c;
      return v;
    }
  }
  if (use.stored) return v;
  if (use.fileName && (name == "." || name == "..")) {
    v.fault = NameFault::kDots;
    return v;
  }
  if (use.fileName && !use.folder.empty()) {
    const size_t most = LongestNameIn(use.folder);
    // Example: a limit of 255 with suffixBytes 10 gives 245; a suffix at or above the limit leaves
    // 0, refusing any name.
    const size_t longest = most > use.suffixBytes ? most - use.suffixBytes : 0;
    // Measured in UTF-8 bytes, so an 'ä' counts two.
    const size_t length = Cp1252ToUtf8(name).size();
    if (length > longest) {
      v.fault = NameFault::kTooLong;
      v.longest = longest;
      v.length = length;
    }
  }
  return v;
}

std::string VisibleSign(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (!IsControl(b)) return std::string(1, c);
  switch (c) {
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\0':
      return "\\0";
    default:
      break;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  // ESC (0x1B): 0x1B >> 4 is 1 and 0x1B & 15 is 11, giving "\x1B".
  return std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
}

std::string VisibleName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) out += VisibleSign(c);
  return out;
}

NameUse EntryNameUse(std::string_view separators) {
  NameUse use;
  use.separators = separators;
  use.fileName = true;
  return use;
}

}  // namespace tav
