#include "exchange/auto_import.h"

#include <algorithm>
#include <ctime>

#include "platform/file_change.h"
#include "platform/names.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/index_file.h"
#include "recipedb/recipe_store.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/store_file.h"

namespace tav {

namespace {

bool Flag(int id) {
  return ctx().options && ctx().options->Flag(id);
}
std::string Str(int id) {
  return ctx().options ? ctx().options->Str(id) : std::string();
}

std::string FileName(const std::string& path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The file is gone or carries its new name: deleted, or moved over an older file of that name;
// on the disk before it is reported, so that a lost machine never brings it back to be
// imported again.
bool PutAway(const std::string& path, const std::string& newName) {
  const std::string folder = FolderOf(DiskPath(path));
  if (newName.empty()) return (RemoveFile(path) || !EntryExists(path)) && SyncFolder(folder);
  if (EntryExists(newName) && !RemoveFile(newName)) return false;
  return RenameFile(path, newName) && SyncFolder(folder);
}

// The claim of a file under import (hidden, so never listed): its name, the book and the
// book's entry count before. A run cut short before the file was put away (killed, or a lost
// machine) goes on after the recipes the book took already, so none is imported twice.
constexpr const char* kClaimFile = ".import-claim";
// A claim holds a file name, a book name and a count.
constexpr ReadLimit kClaimLimit = MegaBytes(1);

long long BookEntries(const std::string& book) {
  const std::string data = Str(2);
  if (data.empty() || book.empty()) return 0;
  const long long size = FileSize(BookFileIn(data, book, ".idx"));
  return size < kIndexEntriesPos ? 0 : (size - kIndexEntriesPos) / kIndexEntrySize;
}

}  // namespace

AutoImport::FileState AutoImport::StateOf(const std::string& name) {
  const std::string upper = UpperCaseAnsi(name);
  if (upper.find(".OK") != std::string::npos) return kImported;
  if (upper.find(".NOREZ") != std::string::npos) return kNoRecipe;
  return kPending;
}

std::string AutoImport::WatchedFolder() {
  return WithSeparator(Str(47));
}

std::vector<AutoImport::FolderFile> AutoImport::ListWatchedFolder(int filter) {
  std::vector<FolderFile> files;
  const std::string folder = WatchedFolder();
  for (const std::string& name : ListFolder(folder)) {
    // A name holding '\\' would be read as a path leading out of the folder, one holding a line
    // break would split the claim's lines: such a file is never imported, deleted or renamed.
    if (!CheckName(name, EntryNameUse()).Fits() || name[0] == '.' || !FileExists(folder + name))
      continue;
    if (UpperCaseAnsi(name) == "LOGBUCH.TXT") continue;
    const FileState state = StateOf(name);
    if (filter == 0 && state != kPending) continue;
    if (filter == 1 && state == kPending) continue;
    files.push_back({name, state});
  }
  return files;
}

void AutoImport::WriteImportLog(const std::string& text) {
  if (!Flag(46)) return;
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d.%02d.%d %02d:%02d: ", t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900, t.tm_hour, t.tm_min);
  AppendTextLines(FindFileNoCase(WatchedFolder() + "Logbuch.txt"), stamp + text + "\r\n",
                  AppendSync::kLog);
}

int AutoImport::AutoImportFile(const std::string& path) {
  if (StateOf(FileName(path)) != kPending) return 0;
  const std::string folder = WatchedFolder();
  if (path.compare(0, folder.size(), folder) != 0 ||
      !CheckName(path.substr(folder.size()), EntryNameUse()).Fits())
    return 0;  // only a file directly in the watched folder is ever put away
  const std::string book = Str(43), claim = folder + kClaimFile, name = FileName(path);
  int alreadyStored = 0;
  const TextLines read = ReadTextLines(claim, kClaimLimit);
  // A claim that cannot be read may tell of recipes stored already: said, and the file stays
  // where it is rather than be imported twice.
  if (!SayReadVerdict(read, 1131)) {
    setAside_.insert(path);
    return -1;
  }
  const std::vector<std::string>* claimed = read.Lines();
  if (claimed && claimed->size() >= 3 && (*claimed)[0] == name && (*claimed)[1] == book) {
    long long before = 0;
    if (ParseInt((*claimed)[2], before) && before >= 0)
      alreadyStored = static_cast<int>(std::max(0LL, BookEntries(book) - before));
  } else if (!WriteTextLines(claim, {name, book, std::to_string(BookEntries(book))})) {
    MessageBox(GetLangText(338) + path + GetLangText(339), GetLangText(851),
               MB_OK | MB_ICONWARNING);
    setAside_.insert(path);
    return -1;
  }
  const int count = importFile ? importFile(path, book, alreadyStored) : -1;
  if (count < 0) {
    RemoveFile(claim);  // nothing stored: the next run starts afresh
    return -1;
  }
  WriteImportLog((count > 0 ? std::to_string(count) + GetLangText(337) : GetLangText(336)) +
                 ". ('" + path + "')");
  std::string newName;
  if (count > 0 && !Flag(44)) newName = path + ".OK";
  if (count == 0 && Flag(45)) newName = path + ".NoRez";
  if (!PutAway(path, newName)) {
    setAside_.insert(path);  // imported once; never again while the program runs
    MessageBox(GetLangText(338) + path + GetLangText(339), GetLangText(851),
               MB_OK | MB_ICONWARNING);
    return -1;
  }
  RemoveFile(claim);
  return count;
}

void AutoImport::RunAutoImport() {
  if (busy_) return;
  busy_ = true;
  int total = 0;
  // A file claimed by a run cut short comes first: its claim holds how far that run got.
  std::string resume;
  const TextLines read = ReadTextLines(WatchedFolder() + kClaimFile, kClaimLimit);
  // One that cannot be read whole may name any file of the folder with recipes stored already:
  // said, and nothing is imported while it stays.
  if (!SayReadVerdict(read, 1131)) {
    busy_ = false;
    return;
  }
  const std::vector<std::string>* claimed = read.Lines();
  if (claimed && !claimed->empty() && CheckName(claimed->front(), EntryNameUse()).Fits() &&
      StateOf(claimed->front()) == kPending && FileExists(WatchedFolder() + claimed->front())) {
    // A file that could not be put away keeps its claim: the next start stores none of its
    // recipes again.
    if (!IsSetAside(WatchedFolder() + claimed->front()))
      resume = WatchedFolder() + claimed->front();
  } else if (read.Verdict() == ReadVerdict::kWhole) {
    RemoveFile(WatchedFolder() + kClaimFile);
  }
  for (;;) {
    std::string next = resume;
    resume.clear();
    for (const FolderFile& file : ListWatchedFolder(0)) {
      if (!next.empty()) break;
      if (!IsSetAside(WatchedFolder() + file.name)) {
        next = WatchedFolder() + file.name;
        break;
      }
    }
    if (next.empty()) break;
    const int result = AutoImportFile(next);
    if (result > 0) total += result;
    if (result < 0) break;
    if (EntryExists(next)) setAside_.insert(next);  // still there: it would come back forever
  }
  busy_ = false;
  if (total > 0) ReloadIfAutoImportBook();
}

void AutoImport::ReloadIfAutoImportBook() {
  if (!ctx().dbList) return;
  const std::string current =
      ctx().books ? ctx().books->GetKBookName(ctx().books->GetAktKBookId()) : Str(6);
  if (current == Str(43)) ctx().dbList->ReloadBookIndex();
}

}  // namespace tav
