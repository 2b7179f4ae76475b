#include "exchange/auto_import.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "exchange/import_driver.h"
#include "platform/file_change.h"
#include "platform/file_ops.h"
#include "platform/folder_marks.h"
#include "platform/names.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/index_file.h"
#include "recipedb/recipe_store.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/store_file.h"
#include "services/text_tools.h"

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
FileResult PutAway(const std::string& path, const std::string& newName) {
  const std::string folder = FolderOf(DiskPath(path));
  FileResult done;
  if (newName.empty()) {
    if (done = RemoveFile(path); !done && !EntryExists(path)) done = FileResult();
  } else {
    if (EntryExists(newName)) done = RemoveFile(newName);
    if (done) done = RenameFile(path, newName);
  }
  if (done) done = SyncFolder(folder);
  return done;
}

// Messages 338 and 339 around the file, then the file and the reason of the failure.
void SayNotPutAway(const std::string& path, const FileResult& failure) {
  MessageBox(WithFileFailure(GetLangText(338) + path + GetLangText(339), failure), GetLangText(851),
             MB_OK | MB_ICONWARNING);
}

// The claims of the files under import (hidden, so never listed): for each, its name, a line
// per book its run began to store into, and the end line. Only whole claims are trusted.
constexpr const char* kClaimFile = ".import-claim";
constexpr const char* kClaimEnd = "Ende";
// Held by the program that reads and writes the claims (two data roots may share the folder).
constexpr const char* kLockFile = ".import-lock";
// A claim holds a few lines for each file under import.
constexpr ReadLimit kClaimLimit = MegaBytes(1);

std::string ClaimPath() {
  return AutoImport::WatchedFolder() + kClaimFile;
}

// "id<TAB>first number<TAB>entries before<TAB>name"; a book name holds no control character.
std::string BookLine(const AutoImport::ClaimedBook& b) {
  return std::to_string(b.id) + '\t' + std::to_string(b.firstNumber) + '\t' +
         std::to_string(b.entriesBefore) + '\t' + b.name;
}

bool ParseBookLine(const std::string& line, AutoImport::ClaimedBook& out) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t tab = line.find('\t', from);
    if (tab == std::string::npos) return false;
    fields.push_back(line.substr(from, tab - from));
    from = tab + 1;
  }
  long long id = 0, first = 0, before = 0;
  if (!ParseInt(fields[0], id) || !ParseInt(fields[1], first) || !ParseInt(fields[2], before) ||
      std::to_string(id) != fields[0] || std::to_string(first) != fields[1] ||
      std::to_string(before) != fields[2] || id < INT16_MIN || id > INT16_MAX ||
      first < INT32_MIN || first > INT32_MAX || before < 0)
    return false;
  out.id = static_cast<int16_t>(id);
  out.firstNumber = static_cast<int32_t>(first);
  out.entriesBefore = before;
  out.name = line.substr(from);
  return true;
}

// The lines that say whose run a claim is (the data root) and which file it took (its print):
// a claim of another root is never resumed here, and a file of the claimed name whose bytes
// differ is another file (the claimed one was put away, its claim left behind by a kill, a
// lost machine or a refused removal), never taken for the run's resume.
constexpr const char* kRootLine = "Daten\t";
constexpr const char* kPrintLine = "Inhalt\t";

std::string DataRoot() {
  return Str(90);
}

bool OfAnotherRoot(const AutoImport::Claim& claim) {
  return !claim.root.empty() && claim.root != DataRoot();
}

// Drops the claims whose files were put away (a run cut short after that: they have nothing
// left to guard); true when any went.
bool DropSpentClaims(std::vector<AutoImport::Claim>& claims) {
  const std::string folder = AutoImport::WatchedFolder();
  return std::erase_if(claims, [&](const AutoImport::Claim& c) {
           return AutoImport::StateOf(c.file) != AutoImport::kPending ||
                  !FileExists(folder + c.file);
         }) > 0;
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
  // A log line that cannot be written is not worth a box at every file.
  (void)AppendTextLines(FindFileNoCase(WatchedFolder() + "Logbuch.txt"), stamp + text + "\r\n",
                        AppendSync::kLog);
}

AutoImport::Claims AutoImport::ReadClaims() {
  Claims claims;
  auto read = std::make_shared<TextLines>(
      ReadTextLines(ClaimPath(), kClaimLimit, Expect::kNothing));  // (cut short: judged below)
  if (read->Verdict() == ReadVerdict::kMissing) return claims;
  // A read error, another encoding (its bytes shift what a line is) or a claim over its limit:
  // no file name read is trusted then.
  if (!read->Whole()) {
    claims.unknownDamage = true;
    claims.unread = std::move(read);
    return claims;
  }
  std::vector<std::string> lines = *read->Lines();
  const bool cutShort = read->CutShort();
  // A last line without its line end is cut off: it is taken for none.
  if (cutShort && !lines.empty()) lines.pop_back();
  bool open = false, broken = false;
  for (const std::string& line : lines) {
    if (!open) {
      if (!CheckName(line, EntryNameUse()).Fits()) {
        claims.unknownDamage = true;
        return claims;
      }
      claims.whole.push_back({line, {}, {}, {}});
      open = true;
      broken = false;
    } else if (line.rfind(kRootLine, 0) == 0 && claims.whole.back().books.empty()) {
      claims.whole.back().root = line.substr(std::string(kRootLine).size());
    } else if (line.rfind(kPrintLine, 0) == 0 && claims.whole.back().books.empty()) {
      claims.whole.back().print = line.substr(std::string(kPrintLine).size());
    } else if (line == kClaimEnd) {
      open = false;
      if (broken) {
        claims.damagedFiles.push_back(claims.whole.back().file);
        claims.whole.pop_back();
      }
    } else if (ClaimedBook book; !broken && ParseBookLine(line, book)) {
      claims.whole.back().books.push_back(book);
    } else {
      broken = true;  // read on to its end line: the claims after it are whole
    }
  }
  if (open) {  // the last claim lacks its end
    claims.damagedFiles.push_back(claims.whole.back().file);
    claims.whole.pop_back();
  } else if (cutShort) {
    claims.unknownDamage = true;  // a file name cut off
  }
  return claims;
}

tav::FileResult AutoImport::WriteClaims(const std::vector<Claim>& claims) {
  const std::string path = ClaimPath();
  if (claims.empty()) {
    // On the disk before the work it guarded is reported or forgotten: a claim a lost machine
    // brings back would be resumed by a file of its name.
    tav::FileResult removed = RemoveFile(path);
    if (!removed) return EntryExists(path) ? removed : tav::FileResult();
    return SyncFolder(FolderOf(DiskPath(path)));
  }
  std::vector<std::string> lines;
  for (const Claim& claim : claims) {
    lines.push_back(claim.file);
    if (!claim.root.empty()) lines.push_back(kRootLine + claim.root);
    if (!claim.print.empty()) lines.push_back(kPrintLine + claim.print);
    for (const ClaimedBook& book : claim.books) lines.push_back(BookLine(book));
    lines.push_back(kClaimEnd);
  }
  return WriteTextLines(path, lines);
}

bool AutoImport::CountStored(const Claim& claim, int& count) {
  count = 0;
  const std::string data = Str(2);
  for (const ClaimedBook& book : claim.books) {
    // By its id, which a rename keeps; by the name it had where the id is not known now.
    std::string name = ctx().books ? ctx().books->GetKBookName(book.id) : std::string();
    if (name.empty() && (!ctx().books || ctx().books->FindKBookId(book.name) != -1))
      name = book.name;
    if (name.empty() || data.empty()) continue;  // the book is gone, and its recipes with it
    const std::string index = BookFileIn(data, name, ".idx");
    int32_t counter = 0;
    std::vector<REZINDEX> entries;
    if (!ReadIndexFile(index, counter, entries)) {
      if (FileIsMissing(index)) continue;
      return false;
    }
    // The run's entries follow one another, numbered on from its first number; a recipe saved
    // after the run gets a number further on. Where the index no longer has them in their
    // place (a compression took out entries before them), they are found by that number.
    size_t at = static_cast<size_t>(book.entriesBefore);
    if (at >= entries.size() || entries[at].number != book.firstNumber) {
      at = 0;
      while (at < entries.size() && entries[at].number != book.firstNumber) ++at;
    }
    for (int32_t next = book.firstNumber; at < entries.size() && entries[at].number == next;
         ++at, ++next)
      ++count;
  }
  return true;
}

void AutoImport::SayDamagedClaim(const Claims& claims) {
  if (!claims.unread) {
    SayOnce(FormatLangText(GetLangText(1143), {ClaimPath()}));
  } else if (said_.insert(kClaimFile).second) {
    (void)SayReadVerdict(*claims.unread, 1131);  // a claim that cannot be read is never whole
  }
}

void AutoImport::SayOnce(const std::string& text) {
  if (!said_.insert(text).second) return;
  MessageBox(text, GetLangText(851), MB_OK | MB_ICONWARNING);
}

bool AutoImport::HoldFolder() {
  if (lock_) return true;
  lock_ = std::make_unique<WorkLock>(WatchedFolder() + kLockFile);
  if (!lock_->InUse()) return true;
  lock_.reset();
  return false;
}

bool AutoImport::SayIfOtherRoots(const Claims& claims, const std::string& name) {
  for (const Claim& claim : claims.whole)
    if (claim.file == name && OfAnotherRoot(claim)) {
      SayOnce(FormatLangText(GetLangText(1284), {WatchedFolder() + name, claim.root}));
      return true;
    }
  return false;
}

int AutoImport::AutoImportFile(const std::string& path) {
  if (StateOf(FileName(path)) != kPending) return 0;
  const std::string folder = WatchedFolder();
  if (path.compare(0, folder.size(), folder) != 0 ||
      !CheckName(path.substr(folder.size()), EntryNameUse()).Fits())
    return 0;  // only a file directly in the watched folder is ever put away
  // One program at a time reads and writes the folder's claims.
  const bool held = lock_ != nullptr;
  if (!HoldFolder()) {
    MessageBox(FormatLangText(GetLangText(1285), {folder}), GetLangText(851),
               MB_OK | MB_ICONINFORMATION);
    return -1;
  }
  struct Release {
    AutoImport& run;
    bool keep;
    ~Release() {
      if (!keep) run.lock_.reset();
    }
  } release{*this, held};
  const std::string name = FileName(path);
  Claims claims = ReadClaims();
  // How far such a file's run got is not known: nothing is imported until the user has looked.
  // A claim whose file is gone has nothing left to guard.
  if (claims.unknownDamage) {
    SayDamagedClaim(claims);
    return -1;
  }
  for (const std::string& file : claims.damagedFiles) {
    if (FileExists(folder + file)) {
      SayOnce(FormatLangText(GetLangText(1142), {folder + file}));
      return -1;
    }
  }
  if (SayIfOtherRoots(claims, name)) return -1;
  std::vector<Claim>& standing = claims.whole;
  const bool spent = DropSpentClaims(standing);
  const auto mine = std::find_if(standing.begin(), standing.end(),
                                 [&](const Claim& c) { return c.file == name; });
  // Unknown (a read error the import says itself): a claim of the name is taken by its name.
  std::string print;
  if (!FilePrint(path, print)) print.clear();
  int alreadyStored = 0;
  bool resumed = mine != standing.end();
  if (resumed && !mine->print.empty() && !print.empty() && mine->print != print) {
    // The claimed file was put away and another took its name: its claim goes first.
    standing.erase(mine);
    if (tav::FileResult removed = WriteClaims(standing); !removed) {
      SayOnce(WithFileFailure(FormatLangText(GetLangText(1283), {path}), removed));
      return -1;
    }
    resumed = false;
  }
  if (resumed) {
    if (!CountStored(*mine, alreadyStored)) {
      setAside_.insert(path);
      SayOnce(FormatLangText(GetLangText(1144), {path}));
      return -1;
    }
  } else {
    standing.push_back({name, DataRoot(), print, {}});
  }
  if (!resumed || spent || !claims.damagedFiles.empty()) {
    if (tav::FileResult written = WriteClaims(standing); !written) {
      SayNotPutAway(path, written);
      setAside_.insert(path);
      return -1;
    }
  }
  const auto isMine = [&](const Claim& c) { return c.file == name; };
  // Each book is in the claim before the first recipe goes into it; a claim not written stops
  // the file's run, and the message of its end names the claim's failure.
  tav::FileResult claimFailure;
  const auto entering = [&](const ImportBookStart& start) {
    std::find_if(standing.begin(), standing.end(), isMine)
        ->books.push_back({start.bookId, start.firstNumber, start.entriesBefore, start.book});
    claimFailure = WriteClaims(standing);
    return claimFailure.Ok();
  };
  // A claim that stays is dropped by the next run; a file of its name whose bytes differ is
  // never taken for its resume.
  const auto dropMine = [&] {
    std::erase_if(standing, isMine);
    (void)WriteClaims(standing);
  };
  const FileResult result =
      importFile ? importFile(path, Str(43), alreadyStored, entering) : FileResult{};
  if (result.count < 0) {
    // Nothing stored now: a fresh claim goes, one of a run cut short stays.
    if (!resumed) dropMine();
    return -1;
  }
  if (!result.whole) {
    // The recipes after the failure are in no book: the file stays with its claim, and the
    // next program run goes on after those stored.
    setAside_.insert(path);
    MessageBox(WithFileFailure(FormatLangText(GetLangText(1144), {path}), claimFailure),
               GetLangText(851), MB_OK | MB_ICONWARNING);
    return -1;
  }
  const int count = result.count;
  std::string newName;
  if (count > 0 && !Flag(44)) newName = path + ".OK";
  if (count == 0 && Flag(45)) newName = path + ".NoRez";
  if (tav::FileResult putAway = PutAway(path, newName); !putAway) {
    // Imported once: its claim stays, so that no later run stores its recipes again.
    WriteImportLog((count > 0 ? std::to_string(count) + GetLangText(337) : GetLangText(336)) +
                   ". ('" + path + "')");
    setAside_.insert(path);
    SayNotPutAway(path, putAway);
    return -1;
  }
  dropMine();
  WriteImportLog((count > 0 ? std::to_string(count) + GetLangText(337) : GetLangText(336)) +
                 ". ('" + path + "')");
  return count;
}

void AutoImport::RunAutoImport() {
  if (busy_) return;
  // Another program imports from the folder now: the next tick tries again.
  if (!HoldFolder()) return;
  busy_ = true;
  int total = 0;
  const std::string folder = WatchedFolder();
  Claims claims = ReadClaims();
  // One that cannot be read whole may name any file of the folder with recipes stored already:
  // said, and nothing is imported while it stays.
  if (claims.unread) {
    SayDamagedClaim(claims);
    busy_ = false;
    lock_.reset();
    return;
  }
  // Spent claims that stay are dropped again at the next run.
  if (!claims.unknownDamage && claims.damagedFiles.empty() && DropSpentClaims(claims.whole))
    (void)WriteClaims(claims.whole);
  for (;;) {
    // Files claimed by a run of this data root cut short come first; those another root's run
    // claimed stay for that one.
    std::string next;
    const Claims now = ReadClaims();
    for (const Claim& claim : now.whole) {
      const std::string path = folder + claim.file;
      if (!OfAnotherRoot(claim) && StateOf(claim.file) == kPending && FileExists(path) &&
          !IsSetAside(path)) {
        next = path;
        break;
      }
    }
    for (const FolderFile& file : ListWatchedFolder(0)) {
      if (!next.empty()) break;
      if (!IsSetAside(folder + file.name) && !SayIfOtherRoots(now, file.name))
        next = folder + file.name;
    }
    if (next.empty()) break;
    const int result = AutoImportFile(next);
    if (result > 0) total += result;
    if (result < 0) break;
    if (EntryExists(next)) setAside_.insert(next);  // still there: it would come back forever
  }
  busy_ = false;
  lock_.reset();
  if (total > 0) ReloadIfAutoImportBook();
}

void AutoImport::ReloadIfAutoImportBook() {
  if (ctx().dbList) ctx().dbList->FollowDisk();
}

}  // namespace tav
