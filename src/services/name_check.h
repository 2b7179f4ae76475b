#pragma once
// The words for a name the rule of platform/names.h refuses, and the check that says them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/names.h"

namespace tav {

// Why the name cannot be used, as one line of a message: 112 empty, 1180 "." or "..", 1181 a
// control character (1302 names it), 764 a separator (the character named), 1103 too long
// (1303 gives its length and the most there is room for), 1304 a character Windows-1252 has
// not (named by CodePointSign).
std::string NameRefusalText(const NameVerdict& verdict);
// A character by its Unicode number, as "U+0141".
std::string CodePointSign(char32_t codePoint);

// True when the name passes the rule; otherwise a message box (title 15) says why: `lead` (a
// text of the caller's, such as what could not be done) and a line break before the reason
// when given. A window that asks stays open.
[[nodiscard]] bool NameAccepted(std::string_view name, const NameUse& use,
                                const std::string& lead = std::string());

// The check a store makes before it writes its file, with the use's `stored` strength: every
// name passes, or message 1182 names the first that does not and the file (its name only)
// with the reason, and the caller writes nothing.
[[nodiscard]] bool NamesFitFile(const std::vector<std::string_view>& names, const NameUse& use,
                                const std::string& path);

}  // namespace tav
