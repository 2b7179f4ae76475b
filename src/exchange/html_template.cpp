#include "exchange/html_template.h"

#include "exchange/text_export_blocks.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/store_file.h"
#include "services/web_addresses.h"

namespace tav {

namespace {
// A read takes at most 989 characters, the line end included.
constexpr size_t kPieceChars = 989;
}  // namespace

ReadOutcome ReadTemplatePieces(const std::string& path, ReadLimit limit,
                               std::vector<TemplatePiece>& pieces) {
  pieces.clear();
  // An empty template is one cut to nothing: a page of it would be blank.
  const TextLines read = ReadTextLines(path, limit, Expect::kNotEmpty);
  const std::vector<std::string>* lines = read.Lines();
  if (!lines) return read;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    const bool hasBreak = i + 1 < lines->size() || !read.CutShort();
    size_t at = 0;
    // A piece without its line end as long as the rest (and its line end) does not fit a read.
    while (line.size() - at + (hasBreak ? 1 : 0) > kPieceChars) {
      pieces.push_back({line.substr(at, kPieceChars), false});
      at += kPieceChars;
    }
    if (at < line.size() || hasBreak) pieces.push_back({line.substr(at), hasBreak});
  }
  return read;
}

void SayTemplateUnread(const ReadOutcome& read, int missingText) {
  if (read.Whole()) return;
  const std::string text = read.Verdict() == ReadVerdict::kMissing ? GetLangText(missingText)
                                                                   : ReadVerdictText(read, 1131);
  MessageBox(text, GetLangText(15), MB_OK | MB_ICONERROR);
}

std::string HtmlFooterLink() {
  return std::string("<a href=\"") + kMakerWebSite + "\" target=\"_blank\">Tavolin! V" +
         ExportVersion() + "</a>";
}

std::string HtmlEscaped(std::string text) {
  HtmlEscape(text);
  return text;
}

std::string FileNameOf(const std::string& path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace tav
