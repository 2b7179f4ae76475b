#include "services/store_file.h"

#include <set>

#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/charsets.h"
#include "services/context.h"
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

void StoreFileGuard::Read(const std::string& path, bool readOk, bool damaged) {
  // Only a file that is not there is missing: one that cannot even be looked at is unreadable.
  if (!readOk)
    Read(path, FileIsMissing(path) ? FileFound::kMissing : FileFound::kUnreadable);
  else
    Read(path, damaged ? FileFound::kDamaged : FileFound::kWhole);
  // Said now: the store goes on without the file, and the user should know why before its
  // first save asks (message 1077).
  if (found_ == FileFound::kUnreadable && FirstWordOn(path))
    MessageBox(FormatLangText(GetLangText(1137), {path}), GetLangText(17), MB_OK | MB_ICONWARNING);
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

void StoreFileGuard::Read(const std::string& path, const LineReader& reader, bool damaged) {
  Read(path, reader.IsOpen() && !reader.Failed(),
       damaged || reader.NulLines() > 0 || reader.OtherEncoding());
}

bool ReadTableLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  StoreFileGuard guard;
  if (guard.TooLarge(path)) return false;
  bool nulLines = false;
  const bool read = ReadTextLines(path, lines, &nulLines);
  guard.Read(path, read, nulLines);
  if (!read) lines.clear();
  return read;
}

bool StoreFileGuard::TooLarge(const std::string& path) {
  const long long limit = StoreFileLimit(path);
  const long long size = FileSize(path);
  if (size <= limit) return false;
  Read(path, FileFound::kUnreadable);
  SayFileTooLarge(path, size, limit);
  return true;
}

void SayFileTooLarge(const std::string& path, long long size, long long limit) {
  if (!FirstWordOn(path)) return;
  MessageBox(FormatLangText(GetLangText(1079), {path, std::to_string(size / (1 << 20)),
                                                std::to_string(limit / (1 << 20))}),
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
  if (found_ == FileFound::kDamaged) {
    kept = KeepDamagedCopy(path_);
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
    kept = MoveAsideDamaged(path_);
  }
  if (kept.empty()) {
    refused_ = true;
    MessageBox(FormatLangText(GetLangText(1078), {path_}), GetLangText(15), MB_OK);
    return false;
  }
  found_ = FileFound::kWhole;
  return true;
}

}  // namespace tav
