#include "platform/folder_marks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/seams.h"

namespace tav {

namespace {

std::vector<FolderMarks*>& Living() {
  static std::vector<FolderMarks*> living;
  return living;
}

// The lock file of a folder, made when missing and `make`; -1 with errno set when it cannot be
// opened.
int OpenMarkFile(const std::string& folder, bool make) {
  const std::string disk = DiskPath(folder + kFolderMarkFile);
  // Never waiting at a FIFO put in its place.
  int fd = ::open(disk.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  // A folder the user may only read: a file open for reading takes the lock as well.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT && make) {
    BeforeFileChange();
    fd = ::open(disk.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) TellFileChange(FileEvent::kCreate, disk);
  }
  return fd;
}

}  // namespace

FolderMarks::FolderMarks() {
  Living().push_back(this);
}

FolderMarks::~FolderMarks() {
  Release();
  std::erase(Living(), this);
}

bool FolderMarks::MarkFolders(const std::vector<std::string>& folders) {
  // First the folders whose lock file is there, then the others: a second start that meets a
  // folder in use has then made no file in a folder it passed before.
  std::vector<Mark> pending;
  for (const std::string& given : folders) pending.push_back({WithSeparator(given)});
  for (const bool make : {false, true}) {
    for (Mark& mark : pending) {
      if (mark.folder.empty()) continue;  // settled in the first pass
      if (make && !DirExists(mark.folder))
        if (const FileResult made = MakeDirsDurably(mark.folder); !made.Ok()) {
          mark.error = made.Error();
          Settle(mark);
          continue;
        }
      const int fd = OpenMarkFile(mark.folder, make);
      if (fd < 0 && !make && (errno == ENOENT || errno == ENOTDIR)) continue;
      if (!Lock(fd, mark)) return false;
    }
  }
  return true;
}

void FolderMarks::Settle(Mark& mark) {
  marks_.push_back(mark);
  mark.folder.clear();
}

bool FolderMarks::Lock(int fd, Mark& mark) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    mark.error = errno;
    if (fd >= 0) ::close(fd);
    // A folder or a link where the lock file belongs (O_NOFOLLOW): a start there would be
    // unguarded, and a second one as well.
    if (mark.error == EISDIR || mark.error == ELOOP) mark.state = State::kBlocked;
    Settle(mark);
    return mark.state != State::kBlocked;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    mark.state = State::kBlocked;
    mark.error = 0;
    Settle(mark);
    return false;
  }
  const auto device = static_cast<unsigned long long>(st.st_dev);
  const auto inode = static_cast<unsigned long long>(st.st_ino);
  // The same folder under another name: a second lock of this process would refuse itself.
  if (std::any_of(held_.begin(), held_.end(),
                  [&](const Held& h) { return h.device == device && h.inode == inode; })) {
    ::close(fd);
    mark.state = State::kMarked;
    Settle(mark);
    return true;
  }
  const int fault = seam::FolderMarkFault(mark.folder);
  if (fault != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = fault != 0 ? fault : errno;
    ::close(fd);
    mark.state = error == EWOULDBLOCK ? State::kInUse : State::kUnmarked;
    mark.error = mark.state == State::kInUse ? 0 : error;
    Settle(mark);
    return mark.state != State::kInUse;
  }
  held_.push_back({fd, device, inode});
  mark.state = State::kMarked;
  Settle(mark);
  return true;
}

void FolderMarks::Release() {
  // Closing the file ends its lock.
  for (const Held& h : held_) ::close(h.fd);
  held_.clear();
  marks_.clear();
}

WorkLock::WorkLock(const std::string& path) {
  const std::string disk = DiskPath(path);
  fd_ = ::open(disk.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0 && errno == ENOENT) {
    BeforeFileChange();
    fd_ = ::open(disk.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ >= 0) TellFileChange(FileEvent::kCreate, disk);
  }
  if (fd_ < 0) return;  // no lock file: nothing to keep another program out with
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    inUse_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
  }
}

WorkLock::~WorkLock() {
  if (fd_ >= 0) ::close(fd_);
}

void ReleaseFolderMarksOfProcess() {
  for (FolderMarks* marks : Living()) marks->Release();
}

}  // namespace tav
