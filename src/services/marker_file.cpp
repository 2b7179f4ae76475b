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
  if (!EntryExists(path)) return MarkerRead::kMissing;
  bool nulLines = false, cutShort = false;
  if (!ReadTextLines(path, lines, &nulLines, &cutShort)) {
    lines.clear();
    return FileIsMissing(path) ? MarkerRead::kMissing : MarkerRead::kUnreadable;
  }
  if (nulLines || cutShort || lines.size() < fewestLines) {
    lines.clear();
    SayDamagedMarker(path);
    return MarkerRead::kDamaged;
  }
  return MarkerRead::kWhole;
}

void SayDamagedMarker(const std::string& path) {
  if (!FirstWordOn(path)) return;
  MessageBox(FormatLangText(GetLangText(1150), {NativePath(path)}), GetLangText(15),
             MB_OK | MB_ICONERROR);
}

}  // namespace tav
