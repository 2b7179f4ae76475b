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
    const size_t longest = most > use.suffixBytes ? most - use.suffixBytes : 0;
    if (Cp1252ToUtf8(name).size() > longest) {
      v.fault = NameFault::kTooLong;
      v.longest = longest;
    }
  }
  return v;
}

NameUse EntryNameUse(std::string_view separators) {
  NameUse use;
  use.separators = separators;
  use.fileName = true;
  return use;
}

}  // namespace tav
