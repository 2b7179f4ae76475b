#pragma once
// The automatic import from the watched folder (option 47): recipe files that another program
// or the user drops there are imported into the auto-import book (option 43) without asking,
// one at a time, each through the ordinary import of a file. Afterwards a file is deleted or
// renamed (".OK" after recipes, ".NoRez" without any, as options 44 and 45 say) so that it is
// not imported twice, and a line goes to the folder's log "Logbuch.txt" (option 46). The
// window TAutoImpDlg derives from this class and runs it on a timer and on demand.
//
// The claim ".import-claim" (hidden in the folder) holds, for each file under import and not yet
// put away, the data root whose run it is, the file's print (FilePrint) and the books its run
// began to store into: id, name, the number of the run's first recipe there and the entries the
// index held before. A run cut short (killed, a lost machine, a failure) is resumed after the
// recipes those books took, so none is imported twice, whatever book option 43 names, renamed
// books and follow-on books included; a file of the claimed name with other bytes is another
// file, and another root's claim is never resumed here. A claim that cannot be read whole is
// said and its file is left in the folder. The program that reads and writes the claims holds
// the folder's work lock (".import-lock"), so two data roots sharing the folder take turns.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/folder_marks.h"
#include "platform/text_file.h"

namespace tav {

struct ImportBookStart;

class AutoImport {
 public:
  virtual ~AutoImport() = default;

  // What the import of one file came to: `count` -1 when it could not run now (nothing was
  // stored), else the recipes it read and counted; `whole` false when it ended before the
  // file's end (a read error, a storing failure: the recipes after that are not in a book).
  struct FileResult {
    int count = -1;
    bool whole = true;
  };
  // Imports one file into the named book (the window gives it the import window's
  // ImportFileIntoBook). `alreadyStored` first recipes of the file are in a book from a run cut
  // short: read, counted, not stored again. `entering` is asked before the first recipe goes
  // into each book; false stops the run there.
  std::function<FileResult(const std::string& file, const std::string& book, int alreadyStored,
                           const std::function<bool(const ImportBookStart&)>& entering)>
      importFile;

  enum FileState { kPending, kImported, kNoRecipe };
  struct FolderFile {
    std::string name;
    FileState state;
  };
  // By its name: ".OK" in it (any case) imported, ".NOREZ" no recipe, anything else pending.
  static FileState StateOf(const std::string& name);
  // The watched folder's plain files (hidden ones and the log aside) in name order, with their
  // states; `filter` 0 keeps the pending ones, 1 the imported and no-recipe ones, 2 all.
  static std::vector<FolderFile> ListWatchedFolder(int filter);
  // The watched folder, ending with '/'.
  static std::string WatchedFolder();

  // Imports one file: the number of recipes, 0 for none (also for a file whose name says it
  // was imported), -1 when the import cannot run now, the file cannot be put away after its
  // import (message 338 + path + 339) or was not imported whole (1144). Such a file keeps its
  // claim and is left alone by every later automatic run of this program run. -1 as well
  // while the claim cannot be read whole (1142, 1143 or the read's message, said once):
  // nothing is imported then; while the claim of an ended run of a file of that name
  // cannot be removed (1283 with the claim file and the reason, said once); while another data
  // root's run claims the file (1284, said once); while another program holds the folder (1285).
  int AutoImportFile(const std::string& path);
  // Imports every pending file, those a run cut short first, then each time the first of a
  // fresh listing, until none is left, an import cannot run or a file cannot be put away; then
  // the list follows the current book. A call while a run is under way (a message box of it is
  // open) does nothing.
  void RunAutoImport();
  // One line of "Logbuch.txt" with option 46: "dd.mm.yyyy hh:mm: " and the text.
  void WriteImportLog(const std::string& text);
  // Reloads the current book's index and list when an import changed its index on disk (the
  // recipes go into option 43's book or, when there is none of that name, the first book).
  void ReloadIfAutoImportBook();

  bool IsBusy() const { return busy_; }
  // A file that could not be put away after its import (the automatic runs pass it over).
  bool IsSetAside(const std::string& path) const { return setAside_.count(path) != 0; }

  // One book a file's run began to store into, and the file's claim.
  struct ClaimedBook {
    int16_t id = 0;
    int32_t firstNumber = 0;
    long long entriesBefore = 0;
    std::string name;
  };
  struct Claim {
    std::string file;   // its name in the folder
    std::string root;   // the data root whose run it is ("": a claim of an older build)
    std::string print;  // the file's FilePrint when its run began ("": not known)
    std::vector<ClaimedBook> books;
  };
  // The claims as the folder's claim file holds them: those read whole, the files of those not
  // whole (a line cut off or missing, a line that is no book line), and whether a part could
  // not be told at all (a read error, another encoding, a file name cut off).
  struct Claims {
    std::vector<Claim> whole;
    std::vector<std::string> damagedFiles;
    bool unknownDamage = false;
    std::shared_ptr<const TextLines> unread;  // the read, when the file was not read whole
  };
  static Claims ReadClaims();
  // Replaces the claim file by these claims (removes it when there are none); the failure when
  // that failed.
  static tav::FileResult WriteClaims(const std::vector<Claim>& claims);
  // The recipes of the claim's run that are in its books: in each, the entries that follow on
  // one another from the run's first number. False when a book's index cannot be read (the
  // count is not known).
  static bool CountStored(const Claim& claim, int& count);

 private:
  // Says a claim that cannot be read, once per claim and program run.
  void SayOnce(const std::string& text);
  // Says a claim file that cannot be told (1143), or not read whole (its read's verdict), once.
  void SayDamagedClaim(const Claims& claims);
  // Holds the folder's work lock for this program (false: another program holds it).
  bool HoldFolder();
  // Says (once) that another data root's run claimed the file; true when one did.
  bool SayIfOtherRoots(const Claims& claims, const std::string& name);
  std::unique_ptr<WorkLock> lock_;
  std::set<std::string> setAside_;
  std::set<std::string> said_;
  bool busy_ = false;
};

}  // namespace tav
