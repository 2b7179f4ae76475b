#include "services/store_file.h"

#include <set>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/text_tools.h"

namespace tav {

void StoreFileGuard::Read(const std::string& path, FileFound found) {
  path_ = path;
  found_ = found;
  refused_ = false;
}

// The files said this run as too large or unreadable: several stores and windows read the same
// file, and each of them at every opening of its window.
bool FirstWordOn(const std::string& path) {
  static std::set<std::string> said;
  return said.insert(NativePath(path)).second;
}

void StoreFileGuard::Read(const ReadOutcome& read, bool damaged) {
  switch (read.Verdict()) {
    case ReadVerdict::kWhole:
      Read(read.Path(), damaged ? FileFound::kDamaged : FileFound::kWhole);
      break;
    case ReadVerdict::kOtherEncoding:
      // Read as such (UTF-16 whose every character came through, the text after a UTF-8
      // mark): what it holds is the store's. Otherwise nothing of it was read.
      if (!read.Kept()) {
        Read(read.Path(), FileFound::kUnreadable);
        SayReadVerdict(read, 1137);
        break;
      }
      Read(read.Path(), FileFound::kDamaged);
      break;
    case ReadVerdict::kNulBytes:
    case ReadVerdict::kEmpty:
    case ReadVerdict::kCutShort:
      Read(read.Path(), FileFound::kDamaged);
      break;
    case ReadVerdict::kMissing:
      Read(read.Path(), FileFound::kMissing);
      break;
    case ReadVerdict::kReadError:
    case ReadVerdict::kNotRegular:
    case ReadVerdict::kTooLarge:
      Read(read.Path(), FileFound::kUnreadable);
      // Said now: the store goes on without the file, and the user should know why before
      // its first save asks (message 1077).
      SayReadVerdict(read, 1137);
      break;
  }
}

void StoreFileGuard::Read(const TextLines& read, bool damaged) {
  Read(static_cast<const ReadOutcome&>(read), damaged || read.NulLines() > 0);
}

void StoreFileGuard::Read(const LineReader& read, bool damaged) {
  Read(read.Outcome(), damaged || read.NulLines() > 0);
}

std::string ReadVerdictText(const ReadOutcome& read, int readErrorText) {
  switch (read.Verdict()) {
    case ReadVerdict::kWhole:
    case ReadVerdict::kMissing:
      return std::string();
    case ReadVerdict::kTooLarge:
      return FormatLangText(GetLangText(1079),
                            {read.Path(), MegabytesText(read.Size()), MegabytesText(read.Limit())});
    case ReadVerdict::kOtherEncoding:
      return FormatLangText(GetLangText(1160), {read.Path()});
    case ReadVerdict::kEmpty:
      return FormatLangText(GetLangText(1260), {read.Path()});
    case ReadVerdict::kCutShort:
      return FormatLangText(GetLangText(1261), {read.Path()});
    case ReadVerdict::kNulBytes:
      return FormatLangText(GetLangText(1264), {read.Path()});
    case ReadVerdict::kNotRegular:
      // A folder, FIFO or device where the file belongs: said as unreadable, with what is there.
      return FormatLangText(GetLangText(readErrorText), {read.Path()}) + "\n\n" +
             FileFailureReason(ReadFailureOf(read.Path(), read).Error());
    case ReadVerdict::kReadError:
      break;
  }
  return FormatLangText(GetLangText(readErrorText), {read.Path()});
}

bool SayReadVerdict(const ReadOutcome& read, int readErrorText) {
  const std::string text = ReadVerdictText(read, readErrorText);
  if (text.empty()) return true;
  // A file left as it is, or one a store asks about before it writes over it, is a warning;
  // one whose content is lost for the run is an error.
  const bool warning =
      read.Verdict() == ReadVerdict::kTooLarge || (read.Unreadable() && readErrorText == 1137);
  if (FirstWordOn(read.Path()))
    MessageBox(text, GetLangText(warning ? 17 : 15),
               MB_OK | (warning ? MB_ICONWARNING : MB_ICONERROR));
  return false;
}

long long StoreFileLimit(const std::string& path) {
  // Tables that grow with every recipe or entry the user adds; every other store is a list
  // or a setting of a few kilobytes.
  static const char* const kGrowing[] = {"zutaten.dat", "Lexika.ldt"};
  // Tables of the food database and the language read whole at the start or when a window
  // opens: a few kilobytes each (the language file 150 KB, the food index 2 bytes a key).
  static const std::pair<const char*, long long> kTables[] = {
      {"Fields.bls", 2LL << 20}, {"Structure.bls", 2LL << 20}, {"umlconvs.dat", 2LL << 20},
      {"Index.bls", 2LL << 20},  {"GUI.klf", 16LL << 20},
  };
  const std::string name = path.substr(path.find_last_of("/\\") + 1);
  for (const char* growing : kGrowing)
    if (SameTextNoCase(name, growing)) return 16LL << 20;
  for (const auto& [table, limit] : kTables)
    if (SameTextNoCase(name, table)) return limit;
  return 4LL << 20;
}

bool SayTooLargeOrOtherEncoding(const ReadOutcome& read) {
  if (read.Whole() || read.Verdict() == ReadVerdict::kMissing || read.Unreadable()) return true;
  SayReadVerdict(read, 1131);
  return false;
}

bool ReadTableLines(const std::string& path, std::vector<std::string>& lines, Expect expect,
                    std::string* notRead) {
  lines.clear();
  TextLines read = ReadTextLines(path, StoreReadLimit(path), expect);
  if (notRead) {
    *notRead = ReadVerdictText(read, 1131);
  } else {
    StoreFileGuard guard;
    guard.Read(read, false);
    SayReadVerdict(read, 1137);  // (said once: the guard has said a read error already)
  }
  std::vector<std::string>* whole = read.Lines();
  if (!whole) return false;
  lines = std::move(*whole);
  return true;
}

std::string MegabytesText(long long bytes) {
  constexpr long long kMB = 1 << 20;
  if (bytes % kMB == 0) return std::to_string(bytes / kMB);
  // Rounded up to a tenth: a file just over its limit never shows as large as the limit.
  const long long tenths = (bytes * 10 + kMB - 1) / kMB;
  return std::to_string(tenths / 10) + DecimalSep() + std::to_string(tenths % 10);
}

void SayFileTooLarge(const std::string& path, long long size, long long limit) {
  if (!FirstWordOn(path)) return;
  MessageBox(FormatLangText(GetLangText(1079), {path, MegabytesText(size), MegabytesText(limit)}),
             GetLangText(17), MB_OK | MB_ICONWARNING);
}

bool StoreFileGuard::MayWrite() {
  if (found_ == FileFound::kWhole || found_ == FileFound::kMissing) return true;
  if (refused_) return false;
  if (!EntryExists(path_)) {  // gone since it was read: nothing to keep
    found_ = FileFound::kWhole;
    return true;
  }
  std::string kept;
  FileResult notKept;  // why no copy could be kept
  if (found_ == FileFound::kDamaged) {
    kept = KeepDamagedCopy(path_, StoreReadLimit(path_), &notKept);
    if (!kept.empty())
      MessageBox(FormatLangText(GetLangText(1076), {path_, kept}), GetLangText(17),
                 MB_OK | MB_ICONWARNING);
  } else {
    const int answer =
        MessageBox(FormatLangText(GetLangText(1077), {path_, FreeDamagedName(path_)}),
                   GetLangText(17), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer != IDYES) {
      refused_ = true;
      return false;
    }
    // Moved, not copied: what cannot be read cannot be copied either.
    kept = MoveAsideDamaged(path_, &notKept);
  }
  if (kept.empty()) {
    refused_ = true;
    MessageBox(WithFileFailure(FormatLangText(GetLangText(1078), {path_}), notKept),
               GetLangText(15), MB_OK);
    return false;
  }
  found_ = FileFound::kWhole;
  return true;
}

}  // namespace tav
