#pragma once
// What the HTML recipe pages and the HTML index share: their templates, read the way the pages
// have always read them (a line of more than 988 characters arrives in pieces of 989, each
// handled as a line of its own), and the footer link to the maker's web site.
#include <string>
#include <vector>

#include "platform/whole_file.h"

namespace tav {

// A page template holds a few kilobytes; one of megabytes would be copied into every page.
constexpr ReadLimit kTemplateLimit = MegaBytes(1);

struct TemplatePiece {
  std::string text;     // without its line end
  bool lineEnd = true;  // the piece ends its line
};

// The pieces of a template file (at most `limit` bytes); none unless the verdict is kWhole (an
// empty template is kEmpty).
[[nodiscard]] ReadOutcome ReadTemplatePieces(const std::string& path, ReadLimit limit,
                                             std::vector<TemplatePiece>& pieces);
// Says why a template could not be used, at every try (a user's export, not a store read at
// every window's opening): missing `missingText`, a read error 1131, over its limit 1079, in
// another encoding 1160, empty 1260.
void SayTemplateUnread(const ReadOutcome& read, int missingText);

// <a href="maker's site" target="_blank">Tavolin! V<version></a>
std::string HtmlFooterLink();

// A recipe text for a page: > < " & as entities, so a title such as "Kuchen <schnell> & gut"
// reads as it is written and can never become markup.
std::string HtmlEscaped(std::string text);

// The part of a path after its last separator.
std::string FileNameOf(const std::string& path);

}  // namespace tav
