/*
 * Reads a marker file by one rule for every marker reader. The read's verdict selects missing,
 * unreadable or damaged and says the matching message, and the lines reach the caller only from a
 * whole file with enough lines.
 */
#include "services/marker_file.h"

#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/store_file.h"
#include "services/text_tools.h"

namespace tav {

MarkerRead ReadMarker(const std::string& path, std::vector<std::string>& lines,
                      size_t fewestLines) {
  lines.clear();
  // Written whole by its writer, never empty: every line ended.
  TextLines read = ReadTextLines(path, kMarkerLimit, Expect::kContent);
  switch (read.Verdict()) {
    case ReadVerdict::kMissing:
      return MarkerRead::kMissing;
    case ReadVerdict::kReadError:
    case ReadVerdict::kNotRegular:
      SayReadVerdict(read, 1131);
      return MarkerRead::kUnreadable;
    case ReadVerdict::kTooLarge:
      SayReadVerdict(read, 1131);
      return MarkerRead::kDamaged;
    case ReadVerdict::kOtherEncoding:
    case ReadVerdict::kNulBytes:
    case ReadVerdict::kEmpty:
    case ReadVerdict::kCutShort:
      SayDamagedMarker(path);
      return MarkerRead::kDamaged;
    case ReadVerdict::kWhole:
      break;
  }
  // A whole read still counts as damaged when a line holds a NUL, the last line lacks its end or
  // there are fewer than fewestLines lines; lines then stays empty from the clear above.
  if (read.NulLines() > 0 || read.CutShort() || read.Lines()->size() < fewestLines) {
    SayDamagedMarker(path);
    return MarkerRead::kDamaged;
  }
  lines = std::move(*read.Lines());
  return MarkerRead::kWhole;
}

void SayDamagedMarker(const std::string& path) {
  if (!FirstWordOn(path)) return;
  MessageBox(FormatLangText(GetLangText(1150), {NativePath(path)}), GetLangText(15),
             MB_OK | MB_ICONERROR);
}

}  // namespace tav
