#include "recipedb/reference_tables.h"

#include <cerrno>

#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/text_tools.h"

namespace tav {

std::string LanguageFolderFile(const std::string& name) {
  std::string folder;
  if (ctx().options) ctx().options->GetParaString(52, &folder);
  return FindFileNoCase(folder + name);
}

bool ReadReferenceLines(const std::string& path, std::vector<std::string>& lines,
                        ReferenceFile& file, Expect expect) {
  lines.clear();
  TextLines read = ReadTextLines(path, StoreReadLimit(path), expect);
  file.tooLarge = read.Verdict() == ReadVerdict::kTooLarge;
  file.damage = read.Verdict() == ReadVerdict::kEmpty || read.Verdict() == ReadVerdict::kCutShort ||
                        read.Verdict() == ReadVerdict::kNulBytes
                    ? read.Verdict()
                    : ReadVerdict::kWhole;
  if (read.Verdict() == ReadVerdict::kMissing || read.Unreadable())
    file.unread = ReadFailureOf(path, read);
  else
    file.unread = FileResult();
  if (file.asksBeforeWrite) {
    // Another encoding is damage the guard keeps before the save; it says an unreadable file.
    file.guard.Read(read, false);
    const std::vector<std::string>* taken = read.LinesKept();
    // (UTF-16 it could not read as such is unreadable to the guard: asked at the save.)
    file.holds = read.Kept() || read.Verdict() == ReadVerdict::kMissing;
    if (taken) lines = *taken;
    return file.holds && read.Verdict() != ReadVerdict::kMissing;
  }
  // Empty or cut inside its last line: what it holds is the table's, and the file is kept at
  // the next save; what needs the table whole asks NotWholeText.
  std::vector<std::string>* whole =
      read.Whole() || file.damage != ReadVerdict::kWhole ? read.LinesKept() : nullptr;
  if (whole || read.Verdict() == ReadVerdict::kMissing) file.holds = true;
  if (whole) {
    lines = std::move(*whole);
    file.guard.Read(read, false);
    return true;
  }
  file.guard.Read(
      path, read.Verdict() == ReadVerdict::kMissing ? FileFound::kMissing : FileFound::kUnreadable);
  // Said at once, not first at a save: what depends on the table (an export, the recipes'
  // categories and units) would go on without it. The table is never written over, so it
  // says so in words of its own (not the guard's, which asks at the save): a read error
  // 1131, in UTF-16 or with a UTF-8 mark 1160, at every read; over its limit 1079, once.
  if (read.Verdict() == ReadVerdict::kTooLarge)
    SayReadVerdict(read, 1131);
  else if (read.Verdict() != ReadVerdict::kMissing)
    MessageBox(ReadVerdictText(read, 1131), GetLangText(15), MB_OK | MB_ICONERROR);
  return false;
}

std::string ReferenceFile::NotWholeText(const std::string& path, int unreadText) const {
  if (!holds) return FormatLangText(GetLangText(unreadText), {path});
  if (damage == ReadVerdict::kEmpty) return FormatLangText(GetLangText(1260), {path});
  if (damage == ReadVerdict::kCutShort) return FormatLangText(GetLangText(1261), {path});
  if (damage == ReadVerdict::kNulBytes) return FormatLangText(GetLangText(1264), {path});
  return std::string();
}

void ReferenceLinesTaken(const std::string& path, const std::vector<std::string>& lines,
                         size_t taken, ReferenceFile& file) {
  if (taken > 0 || file.guard.Found() != FileFound::kWhole) return;
  for (const std::string& line : lines)
    if (line.find_first_not_of(' ') != std::string::npos) {
      file.guard.Read(path, FileFound::kDamaged);
      return;
    }
}

bool WriteReferenceLines(const std::string& path, const std::vector<std::string>& lines,
                         ReferenceFile& file, int failText, int failTitle) {
  if (file.holds && !file.guard.MayWrite()) return false;  // said by the guard
  // A table that could not be read is never written over (its read was said).
  const bool unread = !file.holds && EntryExists(path);
  const FileResult written = unread ? FileResult() : WriteTextLines(path, lines);
  if (unread || !written) {
    MessageBox(WithFileFailure(GetLangText(failText), written), GetLangText(failTitle),
               MB_OK | MB_ICONERROR);
    return false;
  }
  file.holds = true;
  return true;
}

}  // namespace tav
