#include "maintenance/data_takeover.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipedb/cookbook_list.h"
#include "services/file_functions.h"
#include "services/store_file.h"

namespace tav {

namespace {

// The version file holds a line, the run's mark a few flags.
constexpr ReadLimit kVersionFileLimit = MegaBytes(1);
constexpr ReadLimit kPendingLimit = MegaBytes(1);

constexpr char kSplitDone[] = "split";

bool EndsWithNoCase(const std::string& name, const std::string& tail) {
  if (name.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    const char a = name[name.size() - tail.size() + i];
    const char b = tail[i];
    if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != (b >= 'A' && b <= 'Z' ? b + 32 : b)) return false;
  }
  return true;
}

// Plain files of the folder whose names end with `tail` (any case), in listing order.
std::vector<std::string> FilesEndingWith(const std::string& folder, const std::string& tail) {
  std::vector<std::string> out;
  for (const std::string& name : ListFolder(folder))
    if (EndsWithNoCase(name, tail) && FileExists(folder + name)) out.push_back(name);
  return out;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && EndsWithNoCase(a, b);
}

bool HasFile(const std::string& folder, const std::string& name) {
  return FileExists(FindFileNoCase(folder + name));
}

// False when a value could not be written.
bool CopyKeyBelow(SettingsStore& store, const std::string& from, const std::string& to) {
  bool copied = true;
  for (const std::string& name : store.ValueNames(from)) {
    std::string value;
    if (store.ReadString(from, name, value)) copied = store.WriteString(to, name, value) && copied;
  }
  for (const std::string& sub : store.SubKeys(from))
    copied = CopyKeyBelow(store, from + "\\" + sub, to + "\\" + sub) && copied;
  return copied;
}

}  // namespace

DataTakeover::DataTakeover(std::string dataRoot, std::string programFolder, SettingsStore* settings)
    : root_(WithSeparator(NativePath(dataRoot))),
      data_(root_ + "Data/"),
      program_(WithSeparator(NativePath(programFolder))),
      settings_(settings) {}

int DataTakeover::ParseInstalledVersion(const std::string& firstLine, bool fileOpened) {
  if (!fileOpened || firstLine.size() <= 12) return 1;
  const std::string digits = firstLine.substr(8, 2);
  return std::atoi(digits.c_str());
}

int DataTakeover::ReadInstalledVersion(const std::string& versionFile) {
  // A file that is there but cannot be read (or of megabytes) tells no version: 0, so nothing
  // is forced on the user's data for a version that was never read.
  // So does one in UTF-16; after an editor's UTF-8 mark the digits read all the same.
  const std::string path = FindFileNoCase(versionFile);
  // (A line cut short is judged below.)
  const TextLines read = ReadTextLines(path, kVersionFileLimit, Expect::kNothing);
  if (read.Verdict() == ReadVerdict::kMissing) return 1;
  if (read.Verdict() == ReadVerdict::kTooLarge) SayReadVerdict(read, 1131);
  if (read.Encoding() == TextEncoding::kUtf16) return 0;
  const std::vector<std::string>* lines = read.LinesKept();
  if (!lines) return 0;
  if (lines->empty()) return 1;
  std::string line = lines->front();
  const bool hadBreak = lines->size() > 1 || !read.CutShort();
  if (line.size() > 97) line.resize(97);  // the line of 98 characters, its line feed included
  if (hadBreak) line += '\n';
  return ParseInstalledVersion(line, true);
}

bool DataTakeover::MoveSettingsKey(SettingsStore& store, const std::string& from,
                                   const std::string& to) {
  if (!store.KeyExists(from) || store.KeyExists(to)) return false;
  // Copy and removal in one write: a lost machine leaves the key at one of its places, whole.
  HeldSettingsChanges hold(&store);
  // The old key goes only with a whole copy.
  if (!CopyKeyBelow(store, from, to)) return false;
  const bool deleted = store.DeleteKey(from).Ok();
  return hold.Release() && deleted;
}

void DataTakeover::MoveLegacyKeys() {
  if (!settings_) return;
  // A key that stays is moved at the next start; a failed write is said by the store.
  (void)MoveSettingsKey(*settings_, "Software\\Orlak\\Sapurino", kRegKey);
  (void)MoveSettingsKey(*settings_, "Software\\Brimo\\Sapurino", kRegKey);
}

bool DataTakeover::IsOlderInstallation() const {
  return HasFile(data_, "Einheit.dat") || HasFile(data_ + "DE/", "Einheit.dat");
}

void DataTakeover::Run(const std::array<bool, kChoices>& take) {
  RunFrom(take, false);
}

void DataTakeover::RunFrom(const std::array<bool, kChoices>& take, bool split) {
  flags = take;
  // The choice is kept until the last file is taken, so that a start after a run cut short
  // finishes it (the unit table's update file, the start's marker, is among the first taken).
  // The split is not repeated: it would copy an old table over one taken since.
  std::string chosen;
  for (bool b : take) chosen += b ? '1' : '0';
  if (!split) {
    // Without it a run cut short is not finished at the next start; this run goes on.
    (void)WriteFileAtomic(PendingFile(), chosen + "\r\n");
    for (const char* name : {"Assist.dat", "Einheit.dat", "Gattung.dat", "Lexika.lbk", "Lexika.ldt",
                             "UmlConvS.dat", "Zutaten.dat"})
      SplitLanguageFile(name);
    // The sources gone before the split counts as done (a failed sync leaves one more file).
    (void)SyncFolder(DiskPath(data_));
    // A choice that does not say the split is done must not stay: a second split would copy an
    // old table over one taken since. A run cut short is then not finished at the next start.
    if (!WriteFileAtomic(PendingFile(), chosen + "\r\n" + kSplitDone + "\r\n"))
      (void)RemoveFile(PendingFile());
  }
  ApplyUpdateFiles();
  PatchOldBookMagic();
  const std::string oldProgram = FindFileNoCase(program_ + "Sapurino.exe");
  if (FileExists(oldProgram)) (void)RemoveFile(oldProgram);  // one left is never started
  WriteDefaultNutrientList();
  // The run counts as done only once every name it changed is on the disk: the pending file
  // lies in the root, and a lost machine must not keep its removal without the book files'
  // renames in the data folder (an update's index over the user's record file).
  bool synced = !namesUnsynced_;
  for (const std::string& folder : {data_, data_ + "DE/", data_ + "EN/", root_ + "HTML/"})
    if (DirExists(folder)) synced = SyncFolder(DiskPath(folder)) && synced;
  // A removal that does not last makes a lost machine's next start take the run once more.
  // With books not taken the choice stays until the start has said so (NotTakenSaid): a start
  // that ends before that takes the run once more and says it then.
  if (synced && !booksNotTaken_.empty()) {
    unsaid_ = true;
    return;
  }
  if (synced && RemoveFile(PendingFile())) (void)SyncFolder(DiskPath(root_));
}

void DataTakeover::NotTakenSaid() {
  if (!unsaid_) return;
  unsaid_ = false;
  if (RemoveFile(PendingFile())) (void)SyncFolder(DiskPath(root_));
}

bool DataTakeover::ResumeInterruptedRun() {
  // The choice of a few flags: one that cannot be read (or is far over) stays for the next
  // start, said, and no other run begins over it.
  const WholeFile read =
      ReadWholeFile(PendingFile(), kPendingLimit, FileKind::kText, Expect::kNotEmpty);
  if (read.Verdict() == ReadVerdict::kMissing) return false;
  if (!SayReadVerdict(read, 1131)) return true;
  const std::string& chosen = *read.Bytes();
  std::array<bool, kChoices> take{};
  for (int i = 0; i < kChoices; ++i)
    take[static_cast<size_t>(i)] = static_cast<size_t>(i) < chosen.size() && chosen[i] == '1';
  RunFrom(take, chosen.find(kSplitDone) != std::string::npos);
  return true;
}

bool DataTakeover::WrittenByThisProgram(const std::string& versionFile) {
  const TextLines read =
      ReadTextLines(FindFileNoCase(versionFile), kVersionFileLimit, Expect::kNothing);
  const std::vector<std::string>* lines = read.Lines();
  return lines && !lines->empty() && lines->front().rfind("Tavolin:", 0) == 0;
}

void DataTakeover::SplitLanguageFile(const std::string& name) {
  const std::string source = FindFileNoCase(data_ + name);
  if (!FileExists(source)) return;
  const std::string own = source.substr(LastSeparator(source) + 1);
  // Without its German copy the source stays: taken away below, the table would be gone.
  if (!CopyWholeFile(source, data_ + "DE/" + own)) return;
  // A file the EN folder holds already stays; so does the source then, unless the file is its
  // copy from a run cut short.
  const std::string en = FindFileNoCase(data_ + "EN/" + own);
  if (EntryExists(en)) {
    const WholeFile ours =
        ReadWholeFile(source, StoreReadLimit(source), FileKind::kBinary, Expect::kNothing);
    const WholeFile theirs =
        ReadWholeFile(en, StoreReadLimit(en), FileKind::kBinary, Expect::kNothing);
    if (ours.Bytes() && theirs.Bytes() && *ours.Bytes() == *theirs.Bytes())
      (void)RemoveFile(source);  // one left is only a copy
    return;
  }
  // Copied (on the disk) before the source goes: a rename from one folder into another may
  // reach the disk in one of the two only, and the table would be gone from both.
  if (CopyWholeFile(source, data_ + "EN/" + own)) (void)RemoveFile(source);  // as above
}

void DataTakeover::Log(const std::string& line) const {
  (void)AppendTextLines(LogFile(), line + "\r\n", AppendSync::kLog);  // a log line, no more
}

DataTakeover::Take DataTakeover::PrepareTake(const std::string& name,
                                             const std::string& folder) const {
  Take t;
  t.file = FindFileNoCase(folder + name);
  t.update = FindFileNoCase(folder + name + "u");
  t.haveUpdate = FileExists(t.update);
  // The user's file takes the update file's spelling when there is none of its own.
  if (!FileExists(t.file) && t.haveUpdate) t.file = t.update.substr(0, t.update.size() - 1);
  if (!t.haveUpdate || !FileExists(t.file)) return t;
  // The user's table is kept beside it before it is replaced; without that copy it stays.
  errno = 0;
  const WholeFile own =
      ReadWholeFile(t.file, StoreReadLimit(t.file), FileKind::kBinary, Expect::kNothing);
  const WholeFile update = own.Bytes() ? ReadWholeFile(t.update, StoreReadLimit(t.update),
                                                       FileKind::kBinary, Expect::kNothing)
                                       : WholeFile();
  const ReadVerdict failed = !own.Bytes() ? own.Verdict() : update.Verdict();
  if (!own.Bytes())
    t.stoppedBy = t.file;
  else if (!update.Bytes())
    t.stoppedBy = t.update;
  else if (*own.Bytes() != *update.Bytes() &&
           !WriteFileAtomic(t.file + kReplacedSuffix, *own.Bytes()))
    t.stoppedBy = t.file + kReplacedSuffix;
  if (!t.stoppedBy.empty()) {
    t.second = -1;
    t.error = failed == ReadVerdict::kTooLarge ? EFBIG : errno ? errno : EIO;
  }
  return t;
}

void DataTakeover::FinishTake(Take& t) {
  if (!t.haveUpdate || t.second == -1) return;
  // The rename replaces the user's file in one step: it is never removed first, so a failed
  // rename leaves it whole.
  t.second = RenameFile(t.update, t.file) ? 0 : -1;
  if (t.second != 0) t.error = errno;
}

void DataTakeover::LogTake(const Take& t) const {
  Log(t.file + ";" + (t.haveUpdate ? t.update : std::string("-")) + ";99;" +
      std::to_string(t.second) + ";" + std::to_string(t.error) + ".");
}

void DataTakeover::ReplaceByUpdateFile(const std::string& name, const std::string& folder,
                                       bool take) {
  if (take) {
    Take t = PrepareTake(name, folder);
    FinishTake(t);  // nothing to take without an update file: the user's file stays
    LogTake(t);
    return;
  }
  const std::string u = FindFileNoCase(folder + name + "u");
  std::string f = FindFileNoCase(folder + name);
  if (!FileExists(f) && FileExists(u)) f = u.substr(0, u.size() - 1);
  const FileResult removed = RemoveFile(u);
  const int first = removed ? 0 : -1;
  const int error = removed.Error();
  Log(f + ";-;" + std::to_string(first) + ";99;" + std::to_string(error) + ".");
}

void DataTakeover::TakeBook(const std::string& base, bool take) {
  static constexpr const char* kExtensions[] = {"bok", "idx", "inf"};
  if (!take) {
    for (const char* ext : kExtensions) ReplaceByUpdateFile(base + ext, data_, false);
    return;
  }
  // "Brot" of the update beside the user's "brot" would replace that book where the disk finds
  // it by either spelling, and be a second book of one name where it does not: not taken.
  const std::string name = base.substr(0, base.size() - 1);
  if (!FileExists(data_ + name + ".bok")) {
    const std::string other = CookbookList::BookFileOfOtherCase(data_, name);
    if (!other.empty()) {
      booksNotTaken_.push_back({name, std::string(), 0, other});
      for (const char* ext : kExtensions) {
        Take t;
        t.file = data_ + name + "." + ext;
        t.update = FindFileNoCase(t.file + "u");
        t.haveUpdate = FileExists(t.update);
        t.second = -1;
        LogTake(t);
      }
      return;
    }
  }
  // The three files go together: a record file taken without its index (or the other way
  // round) would show the titles of the one over the recipes of the other.
  std::vector<Take> files;
  const Take* failed = nullptr;
  for (const char* ext : kExtensions) files.push_back(PrepareTake(base + ext, data_));
  for (const Take& t : files)
    if (!failed && t.second == -1) failed = &t;
  if (failed) {
    booksNotTaken_.push_back(
        {base.substr(0, base.size() - 1), failed->stoppedBy, failed->error, std::string()});
  } else {
    for (Take& t : files) FinishTake(t);
  }
  for (const Take& t : files) LogTake(t);
}

bool DataTakeover::CopyBetweenFolders(const std::string& name, const std::string& from,
                                      const std::string& to) {
  const std::string source = FindFileNoCase(from + name);
  return CopyWholeFile(source, to + source.substr(LastSeparator(source) + 1));
}

bool DataTakeover::CopyWholeFile(const std::string& source, const std::string& target) {
  return FileExists(source) && CopyFileBytes(source, target, StoreReadLimit(source));
}

void DataTakeover::ApplyUpdateFiles() {
  const std::string de = data_ + "DE/", en = data_ + "EN/", html = root_ + "HTML/";
  // A single shipped lexicon serves both languages; a language folder with a lexicon file of
  // its own (or its update file) keeps it.
  for (const char* name : {"Lexika.lbk", "Lexika.ldt"})
    if (!HasFile(en, name) && !HasFile(en, std::string(name) + "u"))
      (void)CopyBetweenFolders(std::string(name) + "u", de, en);  // see below
  // A file not copied leaves the English folder without it, as before the run: it then takes
  // the file of its own or none.
  for (const char* name : {"Tavolin.chm", "RkKonvert.dat"}) (void)CopyBetweenFolders(name, de, en);
  auto languageTables = [this](const std::string& folder) {
    if (!HasFile(folder, "CoolBoxes.dat")) {
      // The file the rule tests goes last, so that a run cut short between the two takes both;
      // a lost machine must not keep its rename without the other's (a folder sync between).
      ReplaceByUpdateFile("CoolTypes.dat", folder, true);
      if (SyncFolder(DiskPath(folder)))
        ReplaceByUpdateFile("CoolBoxes.dat", folder, true);
      else
        namesUnsynced_ = true;  // the run stays pending: the next start takes it
    }
    ReplaceByUpdateFile("Einheit.dat", folder, flags[kUnits]);
    ReplaceByUpdateFile("Gattung.dat", folder, flags[kCategories]);
    ReplaceByUpdateFile("Portions.dat", folder, flags[kCategories]);
    ReplaceByUpdateFile("Lexika.lbk", folder, flags[kLexicon]);
    ReplaceByUpdateFile("Lexika.ldt", folder, flags[kLexicon]);
    ReplaceByUpdateFile("Zutaten.dat", folder, flags[kIngredients]);
    ReplaceByUpdateFile("MenuTypes.dat", folder, true);
    ReplaceByUpdateFile("Kenndaten.dat", folder, !HasFile(folder, "Kenndaten.dat"));
  };
  languageTables(de);
  languageTables(en);
  for (const char* name : {"IndexTPL.html", "ViewTPL.html", "QViewTPL.html", "Menu.mpl"})
    ReplaceByUpdateFile(name, html, flags[kHtml]);
  ReplaceByUpdateFile("Hintergrund.bmp", data_, flags[kBackPicture]);
  ReplaceByUpdateFile("Haendler.dat", data_, !HasFile(data_, "Haendler.dat"));
  ReplaceByUpdateFile("StoffCalc.dat", data_, !HasFile(data_, "StoffCalc.dat"));
  const bool filters = !HasFile(data_, "FiltGrps.bls");
  for (const char* name : {"Filt_1.bls", "Filt_2.bls", "Filt_3.bls", "Filt_4.bls", "FiltGrps.bls"})
    ReplaceByUpdateFile(name, data_, filters);
  // Every book with an update file of any of its three files: a run cut short after the
  // record file was taken finishes with the index and the description.
  std::vector<std::string> books;
  for (const char* tail : {".boku", ".idxu", ".infu"})
    for (const std::string& name : FilesEndingWith(data_, tail)) {
      const std::string base = name.substr(0, name.size() - 4);  // the dot stays
      bool known = false;
      for (const std::string& b : books) known = known || EqualNoCase(b, base);
      if (!known) books.push_back(base);
    }
  for (const std::string& base : books) TakeBook(base, flags[kRecipes]);
}

void DataTakeover::PatchOldBookMagic() {
  for (const char* ext : {".idx", ".bok"}) {
    for (const std::string& name : FilesEndingWith(data_, ext)) {
      RawFile f;
      if (!f.Open(data_ + name, RawFile::kReadWrite)) continue;
      char head[19] = {};
      if (f.ReadAt(0, head, sizeof head) != static_cast<long long>(sizeof head)) continue;
      const std::string searched(head, strnlen(head, 13));
      const size_t at = searched.find("SAPURINO");
      // Written where the old word stands, never at a fixed place. A write that fails leaves
      // nothing to do: an unpatched book is read as before.
      // A sync that fails may leave the old word, which is read as before as well.
      if (at != std::string::npos && f.WriteAt(static_cast<long long>(at), "TAVOLIN_", 8))
        (void)f.Sync();
    }
  }
}

void DataTakeover::WriteDefaultNutrientList() {
  if (!settings_) return;
  std::string first;
  if (settings_->ReadString(kRegParam, "BLSRezStoff_0", first)) return;
  const int list[] = {4, 5, 7, 8, 9, 10, 13, 137, 141, -1};
  const HeldSettingsChanges hold(settings_);  // the list goes to the file in one write
  for (int n = 0; n < 10; ++n)
    settings_->Write(kRegParam, "BLSRezStoff_" + std::to_string(n), std::to_string(list[n]));
}

}  // namespace tav
