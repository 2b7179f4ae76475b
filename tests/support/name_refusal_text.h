#pragma once
// The reasons of the name rule as its messages give them: the sign or the length refused.
#include <cstddef>
#include <string>

#include "services/context.h"
#include "services/text_tools.h"

namespace tav::test {

// A control character, named as the message shows it ("\\t", "\\n", "\\x1B").
inline std::string ControlRefused(const std::string& sign) {
  return GetLangText(1181) + " " + FormatLangText(GetLangText(1302), {sign});
}

// A name of `length` bytes on disk where `longest` fit.
inline std::string TooLongRefused(size_t length, size_t longest) {
  return GetLangText(1103) + " " +
         FormatLangText(GetLangText(1303), {std::to_string(length), std::to_string(longest)});
}

}  // namespace tav::test
