#include "maintenance/data_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "diary/diary_module.h"
#include "platform/file_change.h"
#include "platform/file_ops.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/index_file.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/marker_file.h"
#include "services/options_store.h"
#include "services/store_file.h"
#include "services/text_tools.h"

namespace tav {

namespace {

// A name that can be a folder of its own below another (a diary person's account, a folder of
// a backup).
bool IsOwnFolderName(const std::string& name) {
  return CheckName(name, EntryNameUse(":")).Fits();
}

// Lies in a backup folder from its first moment until the run is complete: a backup cut short
// (or failed) is never listed and never restored.
constexpr const char* kUnfinishedMark = "Backup.run";
// Lies in the data folder while a restore runs; the next start finishes the restore.
constexpr const char* kRestoreMark = "Restore.run";

std::string Folder(const std::string& path) {
  return WithSeparator(NativePath(path));
}

}  // namespace

const std::vector<std::string>& BackupDataFiles() {
  static const std::vector<std::string> files{"Haendler.dat", "WPlan.ini",    "StoffCalc.dat",
                                              "Users.dat",    "Kauflist.dat", "Antwort.xml"};
  return files;
}

const std::vector<std::string>& BackupLanguageFiles() {
  static const std::vector<std::string> files{"Einheit.dat",  "Gattung.dat",   "Kenndaten.dat",
                                              "Portions.dat", "Zutaten.dat",   "UmlConvS.dat",
                                              "Umfrage.xml",  "CoolBoxes.dat", "CoolTypes.dat"};
  return files;
}

std::vector<std::string> FindLanguageFolders(const std::string& dataFolder) {
  std::vector<std::string> out;
  const std::string data = Folder(dataFolder);
  for (const std::string& name : ListFolder(data))
    if (IsRealFolder(data + name) && FileExists(FindFileNoCase(data + name + "/Languages.dat")))
      out.push_back(name);
  return out;
}

std::string BackupFolderName(const std::tm& t) {
  char name[80];
  std::snprintf(name, sizeof name, "TavolinBackup_%04d.%d.%d_%d.%02d.%02d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return name;
}

std::string BackupLogHeader(const std::tm& t) {
  char line[80];
  std::snprintf(line, sizeof line, "Tavolin - Backup %04d.%d.%d %d:%02d:%02d:", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return line;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

BackupPlaces BackupPlaces::FromProgram() {
  BackupPlaces p;
  if (OptionsStore* o = ctx().options) {
    p.dataRoot = Folder(o->Str(90));
    p.dataFolder = Folder(o->Str(2));
    p.htmlFolder = Folder(o->Str(5));
    p.htmlTemplate = o->Str(57);
    p.quickTemplate = o->Str(58);
  }
  p.languageFolders = FindLanguageFolders(p.dataFolder);
  if (ENApplogMod)
    for (const ENPERSON& person : ENApplogMod->persons) p.persons.push_back(person.name);
  if (ctx().books)
    for (const KBOOK& book : ctx().books->Books()) p.books.push_back(book.name);
  return p;
}

DataBackup::DataBackup(BackupPlaces places) : places_(std::move(places)) {
  for (std::string* folder : {&places_.dataRoot, &places_.dataFolder, &places_.htmlFolder})
    if (!folder->empty()) *folder = Folder(*folder);
}

void DataBackup::AddBackupLogLine(const std::string& text) {
  if (onLogLine) onLogLine(text);
  // The log is synced with the rest of the backup, before the backup counts as whole.
  // A line lost is not worth a box of its own: the window shows every line.
  if (!running_.empty())
    (void)AppendTextLines(running_ + "Backup.log", text + "\r\n", AppendSync::kLog);
}

void DataBackup::AddFailureLogLines(const std::string& text, const FileResult& failure) {
  AddBackupLogLine(text);
  for (const std::string& line : FileFailureLogLines(failure, "     ")) AddBackupLogLine(line);
}

FileResult DataBackup::CloseBackupLog(int text) {
  for (const std::string& line : {std::string(), GetLangText(text)})
    if (onLogLine) onLogLine(line);
  if (running_.empty()) return {};
  return AppendTextLines(running_ + "Backup.log", "\r\n" + GetLangText(text) + "\r\n",
                         AppendSync::kDurable);
}

namespace {
// The extension of a book file (".bok", ".idx", ".inf", any case): its stem, upper-cased, names
// the book; "" for any other file.
std::string BookOfFile(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  const std::string ext = UpperCaseAnsi(name.substr(dot));
  if (ext != ".BOK" && ext != ".IDX" && ext != ".INF") return std::string();
  return UpperCaseAnsi(name.substr(0, dot));
}
}  // namespace

FileResult DataBackup::CopyBackupFile(char direction, const std::string& programSide,
                                      const std::string& backupSide) {
  const std::string& source = direction == 'R' ? backupSide : programSide;
  const std::string& target = direction == 'R' ? programSide : backupSide;
  // Written beside the target and renamed over it, so a failed copy never leaves the target
  // cut short.
  // A restore never reads through a link that lies in the backup.
  FileResult copied;
  const std::string temp = CopyToTemporary(source, target, direction != 'R', &copied);
  if (temp.empty()) return copied;
  FileResult renamed = RenameFile(temp, target);
  if (!renamed) (void)RemoveFile(temp);  // one left is cleared away at the next start
  return renamed;
}

bool DataBackup::CopyIn(const std::string& name, const std::string& from, const std::string& to) {
  const std::string source = FindFileNoCase(from + name);
  if (!FileExists(source)) return true;  // not there: nothing to take
  const std::string own = source.substr(LastSeparator(source) + 1);
  const FileResult copied = CopyBackupFile('B', source, to + own);
  if (!copied) AddFailureLogLines(GetLangText(1052) + source, copied);
  return copied.Ok();
}

bool DataBackup::CopyAllFiles(const std::string& from, const std::string& to) {
  bool ok = true;
  for (const std::string& name : ListFolder(from)) {
    if (!FileExists(from + name)) continue;
    if (const FileResult copied = CopyBackupFile('B', from + name, to + name); !copied) {
      AddFailureLogLines(GetLangText(1052) + from + name, copied);
      ok = false;
    }
  }
  return ok;
}

std::string DataBackup::CreateBackupFolders(const std::string& backupPath, const std::tm& now) {
  const std::string name = BackupFolderName(now);
  const std::string base = backupPath + name;
  if (EntryExists(base)) {
    // A backup of the same second: refused, never merged into it.
    AddBackupLogLine(GetLangText(1058) + name);
    return std::string();
  }
  std::vector<std::string> folders{base, base + "/Data", base + "/Data/Konten"};
  for (const std::string& person : AccountFolders())
    folders.push_back(base + "/Data/Konten/" + person);
  for (const std::string& lang : places_.languageFolders) folders.push_back(base + "/Data/" + lang);
  for (const char* sub : {"/Pics", "/Pics/Zutaten", "/HTML"}) folders.push_back(base + sub);
  // The backup path itself may be new; every folder of the backup must be made here.
  FileResult made = MakeDirs(backupPath);
  for (const std::string& folder : folders) {
    // Made durable with the rest of the backup, by one sync of its file system at the end.
    if (made) made = MakeFolder(folder, false);
    if (made && folder == base)
      made = WriteFileAtomic(base + "/" + kUnfinishedMark, BackupLogHeader(now));
    if (!made) {
      AddFailureLogLines(GetLangText(1051), made);
      return std::string();
    }
  }
  return name;
}

bool DataBackup::RunBackup(const std::string& backupPath, const BackupSets& sets,
                           std::string& folder) {
  const std::string path = Folder(backupPath);
  running_.clear();
  folder = path.empty() || path == "/" ? std::string() : CreateBackupFolders(path, clock());
  bool success = !folder.empty();
  if (success) running_ = path + folder + "/";
  AddBackupLogLine(BackupLogHeader(clock()));
  AddBackupLogLine(std::string());
  struct Set {
    bool on;
    int text;
    std::function<bool()> copy;
  };
  const Set order[] = {
      {sets.books, 591, [&] { return CopyRecipeBooks(sets); }},
      {sets.recipePictures, 592, [&] { return CopyRecipePictures(); }},
      {sets.ingredientPictures, 593, [&] { return CopyIngredientPictures(); }},
      {sets.databases, 594, [&] { return CopyInternalDatabases(); }},
      {sets.lexicon, 595, [&] { return CopyLexicon(); }},
      {sets.accounts, 596, [&] { return CopyAccounts(); }},
      {sets.htmlTemplates, 597, [&] { return CopyHtmlTemplates(); }},
  };
  for (const Set& set : order) {
    if (!success || !set.on) continue;
    AddBackupLogLine(GetLangText(set.text) + GetLangText(598));
    success = set.copy();
  }
  // Every copy is on the disk before the backup is listed as whole: one sync for all of them.
  if (success) {
    if (const FileResult synced = SyncFileSystemOf(DiskPath(running_)); !synced) {
      AddFailureLogLines(GetLangText(1052) + running_, synced);
      success = false;
    }
  }
  // The log's closing lines, written after that sync, are synced themselves before the backup
  // counts as whole: a lost machine never leaves a whole backup whose log ends short of them.
  FileResult finished = CloseBackupLog(success ? 599 : 600);
  // The last change of a whole run: from now on the folder is a backup.
  if (success && finished) finished = RemoveFile(running_ + kUnfinishedMark);
  if (success && finished) finished = SyncFolder(DiskPath(running_));
  running_.clear();
  if (success && !finished) {
    // The success line stands above, but the backup is not listed as whole: the window's log
    // ends with the failure and its reason.
    AddBackupLogLine(std::string());
    AddFailureLogLines(GetLangText(600), finished);
    success = false;
  }
  return success;
}

bool DataBackup::CopyRecipeBooks(const BackupSets& sets) {
  const std::string target = running_ + "Data/";
  bool ok = true;
  for (const std::string& book : places_.books) {
    if (!sets.allBooks) {
      bool ticked = false;
      for (const std::string& chosen : sets.chosenBooks) ticked = ticked || chosen == book;
      if (!ticked) continue;
    }
    AddBackupLogLine("   " + book);
    const std::string records = BookFileIn(places_.dataFolder, book, ".bok");
    if (!FileExists(records)) {
      AddFailureLogLines(GetLangText(1052) + records, FileResult::Failure(records, ENOENT));
      ok = false;
      continue;
    }
    ok = CopyIn(records.substr(LastSeparator(records) + 1), places_.dataFolder, target) && ok;
    for (const char* ext : {".idx", ".inf"}) {
      const std::string file = BookFileIn(places_.dataFolder, book, ext);
      ok = CopyIn(file.substr(LastSeparator(file) + 1), places_.dataFolder, target) && ok;
    }
  }
  return ok;
}

bool DataBackup::CopyRecipePictures() {
  return CopyAllFiles(FindFileNoCase(places_.dataRoot + "Pics") + "/", running_ + "Pics/");
}

bool DataBackup::CopyIngredientPictures() {
  return CopyAllFiles(FindFileNoCase(places_.dataRoot + "Pics/Zutaten") + "/",
                      running_ + "Pics/Zutaten/");
}

bool DataBackup::CopyInternalDatabases() {
  bool ok = true;
  for (const std::string& name : BackupDataFiles())
    ok = CopyIn(name, places_.dataFolder, running_ + "Data/") && ok;
  for (const std::string& lang : places_.languageFolders)
    for (const std::string& name : BackupLanguageFiles())
      ok = CopyIn(name, places_.dataFolder + lang + "/", running_ + "Data/" + lang + "/") && ok;
  return ok;
}

bool DataBackup::CopyLexicon() {
  bool ok = true;
  for (const std::string& lang : places_.languageFolders)
    for (const char* name : {"Lexika.lbk", "Lexika.ldt"})
      ok = CopyIn(name, places_.dataFolder + lang + "/", running_ + "Data/" + lang + "/") && ok;
  return ok;
}

std::vector<std::string> DataBackup::AccountFolders() const {
  std::vector<std::string> out;
  const auto add = [&out](const std::string& name) {
    if (IsOwnFolderName(name) && std::find(out.begin(), out.end(), name) == out.end())
      out.push_back(name);
  };
  for (const std::string& person : places_.persons) add(person);
  // A diary that could not read Users.dat knows no persons (or only some): their folders are
  // the user's data all the same.
  const std::string konten = places_.dataFolder + "Konten/";
  for (const std::string& name : ListFolder(konten))
    if (IsRealFolder(konten + name)) add(name);
  return out;
}

bool DataBackup::CopyAccounts() {
  bool ok = true;
  for (const std::string& person : AccountFolders()) {
    const std::string from = places_.dataFolder + "Konten/" + person + "/";
    if (IsRealFolder(from.substr(0, from.size() - 1)))
      ok = CopyAllFiles(from, running_ + "Data/Konten/" + person + "/") && ok;
  }
  return ok;
}

bool DataBackup::CopyHtmlTemplates() {
  for (const std::string& name : {places_.htmlTemplate, places_.quickTemplate}) {
    const std::string source = FindFileNoCase(places_.htmlFolder + name);
    const std::string own = source.substr(LastSeparator(source) + 1);
    const FileResult copied = name.empty() ? FileResult::Failure(source, ENOENT)
                                           : CopyBackupFile('B', source, running_ + "HTML/" + own);
    if (!copied) {
      AddFailureLogLines(GetLangText(1052) + source, copied);
      return false;
    }
  }
  return true;
}

bool DataBackup::IsBackup(const std::string& backupPath, const std::string& name) const {
  return IsOwnFolderName(name) && IsRealFolder(Folder(backupPath) + name) &&
         IsRealFile(Folder(backupPath) + name + "/Backup.log") &&
         !EntryExists(Folder(backupPath) + name + "/" + kUnfinishedMark);
}

bool DataBackup::IsUnfinishedBackup(const std::string& backupPath, const std::string& name) const {
  return IsOwnFolderName(name) && IsRealFolder(Folder(backupPath) + name) &&
         EntryExists(Folder(backupPath) + name + "/" + kUnfinishedMark);
}

std::vector<std::string> DataBackup::ListBackups(const std::string& backupPath) const {
  std::vector<std::string> out;
  if (Folder(backupPath).empty()) return out;
  for (const std::string& name : ListFolder(Folder(backupPath)))
    if (IsBackup(backupPath, name)) out.push_back(name);
  return out;
}

std::vector<std::string> DataBackup::ReadBackupLog(const std::string& backupPath,
                                                   const std::string& name) const {
  if (!IsBackup(backupPath, name)) return {};
  // A log cut by a read error is not shown as the whole one.
  const std::string log = Folder(backupPath) + name + "/Backup.log";
  const TextLines read = ReadTextLines(log, StoreReadLimit(log), Expect::kLinesEnded);
  SayReadVerdict(read, 1131);
  return read.Lines() ? *read.Lines() : std::vector<std::string>();
}

void DataBackup::RestoreFailed(const std::string& path, RestoreCounts& counts,
                               const FileResult& failure) {
  counts.failed.push_back(path);
  if (counts.firstFailure && !failure) counts.firstFailure = failure;
  AddFailureLogLines(GetLangText(1052) + path, failure);
}

bool DataBackup::IsRestorableFolder(const std::string& backupSide, RestoreCounts& counts) {
  if (IsRealFolder(backupSide)) return true;
  // A link in place of a folder of the backup is never followed; a missing one holds nothing.
  if (EntryExists(backupSide)) RestoreFailed(backupSide, counts);
  return false;
}

int DataBackup::RestoreFolderFiles(const std::string& programSide, const std::string& backupSide,
                                   RestoreCounts& counts) {
  // First every file is copied beside its place; only once all copies are on the disk do they
  // take their places, so a lost machine never leaves a restored name over missing bytes.
  struct Copy {
    std::string name, temp;
  };
  std::vector<Copy> copies;
  std::vector<std::string> brokenBooks;
  for (const std::string& name : ListFolder(backupSide)) {
    const std::string source = backupSide + "/" + name;
    // Only ordinary files and folders of plain names: never through a link, and never a name
    // whose '\' the file functions would take for a way out of the folder.
    if (!IsOwnFolderName(name)) {
      RestoreFailed(source, counts);
      continue;
    }
    if (IsRealFolder(source)) continue;
    std::string temp;
    FileResult copied;
    if (IsRealFile(source))
      temp = CopyToTemporary(source, programSide + "/" + name, false, &copied);
    if (!temp.empty()) {
      copies.push_back({name, temp});
      continue;
    }
    RestoreFailed(IsRealFile(source) ? programSide + "/" + name : source, counts, copied);
    if (!BookOfFile(name).empty()) brokenBooks.push_back(BookOfFile(name));
  }
  const FileResult synced = copies.empty() ? FileResult() : SyncFileSystemOf(DiskPath(programSide));
  int restored = 0;
  for (const Copy& c : copies) {
    // A book's files go in together or not at all: the backup's records never meet the old
    // index. (Such a file is said without a reason: the book's failed file has it.)
    const std::string book = BookOfFile(c.name);
    const bool broken = !book.empty() && std::find(brokenBooks.begin(), brokenBooks.end(), book) !=
                                             brokenBooks.end();
    FileResult placed = synced;
    if (placed && !broken) placed = RenameFile(c.temp, programSide + "/" + c.name);
    if (placed && !broken) {
      ++restored;
      continue;
    }
    (void)RemoveFile(c.temp);  // one left is cleared away at the next start
    RestoreFailed(programSide + "/" + c.name, counts, placed);
  }
  return restored;
}

bool DataBackup::RestoreBackup(const std::string& backupPath, const std::string& name,
                               RestoreCounts& counts) {
  counts = RestoreCounts{};
  running_.clear();
  if (IsUnfinishedBackup(backupPath, name)) {
    MessageBox(GetLangText(1068) + name, GetLangText(15), MB_OK | MB_ICONERROR);
    return false;
  }
  if (!IsBackup(backupPath, name) || places_.dataFolder.empty() || places_.dataRoot.empty() ||
      places_.htmlFolder.empty())
    return false;
  const std::string backup = Folder(backupPath) + name;
  // Written before the first file and removed after the last: a restore cut short is finished
  // at the next start, so no book is left with its record file of one date and its index of
  // another.
  const std::string mark = places_.dataFolder + kRestoreMark;
  FileResult marked = MakeDirs(places_.dataFolder);
  if (marked) marked = WriteFileAtomic(mark, backup + "\r\n");
  if (!marked) {
    RestoreFailed(mark, counts, marked);
    AddBackupLogLine(std::string());
    AddBackupLogLine(GetLangText(1054));
    return false;
  }
  auto line = [this](int set, int count) {
    AddBackupLogLine(GetLangText(set) + GetLangText(604) + std::to_string(count));
  };
  // The data folder with every subfolder: language folders, Konten and any other.
  const std::string data = places_.dataFolder.substr(0, places_.dataFolder.size() - 1);
  // A folder that cannot be made fails each of its files, which counts and logs it.
  (void)MakeDirs(data);
  // Each folder of the backup, its files to the matching folder of the data root.
  auto restoreFolder = [&](const std::string& to, const std::string& from) {
    if (!IsRestorableFolder(from, counts)) return 0;
    (void)MakeDirs(to);  // as the data folder's
    return RestoreFolderFiles(to, from, counts);
  };
  // Subfolders of plain names (the file loop reports the others).
  auto subfolders = [&](const std::string& from) {
    std::vector<std::string> names;
    if (!IsRealFolder(from)) return names;
    for (const std::string& sub : ListFolder(from))
      if (IsOwnFolderName(sub) && IsRealFolder(from + "/" + sub)) names.push_back(sub);
    return names;
  };
  counts.data = restoreFolder(data, backup + "/Data");
  for (const std::string& sub : subfolders(backup + "/Data"))
    counts.data += restoreFolder(data + "/" + sub, backup + "/Data/" + sub);
  line(594, counts.data);
  (void)MakeDirs(data + "/Konten");  // as the data folder's
  for (const std::string& person : subfolders(backup + "/Data/Konten"))
    counts.accounts += restoreFolder(data + "/Konten/" + person, backup + "/Data/Konten/" + person);
  line(596, counts.accounts);
  counts.pictures = restoreFolder(places_.dataRoot + "Pics", backup + "/Pics");
  line(592, counts.pictures);
  counts.ingredientPictures =
      restoreFolder(places_.dataRoot + "Pics/Zutaten", backup + "/Pics/Zutaten");
  line(593, counts.ingredientPictures);
  const std::string html = places_.htmlFolder.substr(0, places_.htmlFolder.size() - 1);
  counts.html = restoreFolder(html, backup + "/HTML");
  line(597, counts.html);
  // Every restored name is on the disk before the restore is said done and its mark goes.
  if (const FileResult synced = SyncFileSystemOf(DiskPath(places_.dataFolder)); !synced)
    RestoreFailed(places_.dataFolder, counts, synced);
  // A mark left would make every later start restore again, over what was changed since: it
  // is said as a file not restored.
  FileResult unmarked = RemoveFile(mark);
  if (unmarked) unmarked = SyncFolder(FolderOf(DiskPath(mark)));
  if (!unmarked) RestoreFailed(mark, counts, unmarked);
  AddBackupLogLine(std::string());
  AddBackupLogLine(counts.failed.empty() ? GetLangText(605) : GetLangText(1054));
  return counts.failed.empty();
}

bool DataBackup::FinishInterruptedRestore() {
  const std::string mark = places_.dataFolder + kRestoreMark;
  if (places_.dataFolder.empty() || !EntryExists(mark)) return true;
  std::vector<std::string> lines;
  const MarkerRead read = ReadMarker(mark, lines, 1);
  if (read == MarkerRead::kMissing) return true;
  // A mark that cannot be read now (a read error) is no mark of nothing: it stays for the next
  // start, which may read it; a cut one could name another backup. Either stays as it is, said,
  // and nothing is restored.
  if (read != MarkerRead::kWhole) return false;
  const std::string backup = lines[0];
  const size_t sep = backup.find_last_of('/');
  RestoreCounts counts;
  const bool done = sep != std::string::npos &&
                    RestoreBackup(backup.substr(0, sep + 1), backup.substr(sep + 1), counts);
  // Said once: a restore that cannot be finished is not tried at every start. A mark that
  // cannot be removed would be, and is said with its reason.
  FileResult removed;
  if (EntryExists(mark)) removed = RemoveFile(mark);
  // A restore not finished names the first file it could not write back, with its reason.
  const FileResult& failure = removed ? counts.firstFailure : removed;
  MessageBox(WithFileFailure(GetLangText(done ? 1071 : 1072) + backup, failure),
             GetLangText(done && removed ? 2 : 15),
             MB_OK | (done && removed ? MB_ICONINFORMATION : MB_ICONERROR));
  return done;
}

FileResult DataBackup::DeleteFolderTree(const std::string& folder) {
  for (;;) {
    const std::vector<std::string> entries = ListFolder(folder);
    if (entries.empty()) return {};
    const std::string entry = folder + "/" + entries.front();
    // An entry that stays would be met again at once: the first failure stops here.
    FileResult removed;
    if (IsRealFolder(entry)) {
      removed = DeleteFolderTree(entry);
      if (removed) removed = RemoveFolder(entry);
    } else {
      removed = RemoveFile(entry);
    }
    if (!removed) return removed;
  }
}

FileResult DataBackup::DeleteBackup(const std::string& backupPath, const std::string& name) {
  const std::string folder = Folder(backupPath) + name;
  if (!IsBackup(backupPath, name) && !IsUnfinishedBackup(backupPath, name))
    return FileResult::Failure(folder, ENOENT);
  FileResult removed = DeleteFolderTree(folder);
  if (removed) removed = RemoveFolder(folder);
  return removed;
}

}  // namespace tav
