#pragma once
// One program per data folder and per settings folder: a folder is marked in use by an
// exclusive lock on the file "Tavolin.lock" in it, held by the operating system for as long as
// the process keeps the file open. The lock ends with the process, whatever ends it (a crash, a
// kill, a lost machine), so no mark is ever left that would keep a folder from being opened
// again; nothing is written into the file.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tav {

inline constexpr const char* kFolderMarkFile = "Tavolin.lock";

class FolderMarks {
 public:
  enum class State {
    kMarked,    // this process holds the folder now
    kInUse,     // another process holds it
    kUnmarked,  // the system gave no lock (a network file system refusing it, no lock file)
    kBlocked,   // the lock file's place is taken: no lock can tell whether another process runs
  };
  struct Mark {
    std::string folder;
    State state = State::kUnmarked;
    // errno of the refusal (kUnmarked); of kBlocked: EISDIR a folder, ELOOP a symbolic link,
    // 0 anything else (a FIFO, a device) in the lock file's place.
    int error = 0;
  };

  FolderMarks();
  ~FolderMarks();
  FolderMarks(const FolderMarks&) = delete;
  FolderMarks& operator=(const FolderMarks&) = delete;

  // Marks the folders and stops at the first one another process holds, or whose lock file's
  // place is taken: false then, with that folder last in Marks(). Folders with a lock file come
  // first, so that a start refused so has made no lock file. A folder that is missing is made (the
  // settings folder of a first start). A folder given twice, or reached again by another name, is
  // marked once.
  bool MarkFolders(const std::vector<std::string>& folders);
  const std::vector<Mark>& Marks() const { return marks_; }
  // Gives every mark up and forgets them (a restart hands the folders to the new process).
  void Release();

 private:
  // Locks the open lock file `fd` (-1: not opened, errno set) for `mark` and settles the mark.
  // False when another process holds it.
  bool Lock(int fd, Mark& mark);
  // Enters the mark as it stands and empties its folder in the list being worked through.
  void Settle(Mark& mark);

  std::vector<Mark> marks_;
  struct Held {
    int fd = -1;
    unsigned long long device = 0, inode = 0;
  };
  std::vector<Held> held_;  // open lock files
};

// Work that two programs must not do at once in one folder (the watched folder's import, which
// two data roots may share): an exclusive lock on the file `path` (made when missing), tried
// once, never waited for, and held while the object lives. A system that gives no lock (a
// network file system) lets the work go on, as it does for the folder marks.
class WorkLock {
 public:
  explicit WorkLock(const std::string& path);
  ~WorkLock();
  WorkLock(const WorkLock&) = delete;
  WorkLock& operator=(const WorkLock&) = delete;
  // Another process holds it: the work waits for a later try.
  bool InUse() const { return inUse_; }

 private:
  int fd_ = -1;
  bool inUse_ = false;
};

// The marks of this process, given up at once: the program's restart calls it right before it
// starts the new process, when the old one writes nothing more.
void ReleaseFolderMarksOfProcess();

}  // namespace tav
