#include "platform/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "platform/text_file.h"

namespace tav {

namespace {

// The program's sync thread, started by the first StartSync or StartWriteBack: it starts the
// writeback of ranges and syncs one file at a time, so that the caller spends neither the
// submission of the writes nor the wait for the disk. It works through descriptors of its own,
// each a duplicate of the caller's taken at the offer (a system call of a microsecond), which
// it closes after.
class SyncThread {
 public:
  static SyncThread& The() {
    // Never destroyed: a forked child's copy of it may name the parent's thread as a waiter of
    // its condition variables, and destroying one would wait for that thread for ever. The
    // process that started the thread ends it at its exit.
    static SyncThread& thread = *new SyncThread;
    static const AtExit end{thread};
    return thread;
  }
  // A sync of the file at `fd`; nothing while one is under way or waiting.
  void OfferSync(int fd) {
    if (!Ours()) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (busy_ || waiting_ >= 0 || quit_) return;
    waiting_ = Duplicate(fd);
    if (waiting_ >= 0) Wake();
  }
  // The writeback of a range of the file at `fd`. A range of the same descriptor waiting yet
  // is widened; one of another file is started here.
  void OfferWriteBack(int fd, long long offset, long long n) {
    if (!Ours()) {
      StartRange(fd, offset, n);
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) return;
      if (range_.fd < 0) {
        range_.fd = Duplicate(fd);
        if (range_.fd < 0) return;
        range_.of = fd;
        range_.from = offset;
        range_.to = offset + n;
        Wake();
        return;
      }
      if (range_.of == fd) {
        range_.from = std::min(range_.from, offset);
        range_.to = std::max(range_.to, offset + n);
        return;
      }
    }
    StartRange(fd, offset, n);
  }
  int DoneWhenIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !writing_ && waiting_ < 0 && range_.fd < 0; });
    return done_;
  }
  SyncThread(const SyncThread&) = delete;
  SyncThread& operator=(const SyncThread&) = delete;

 private:
  struct AtExit {
    SyncThread& thread;
    ~AtExit() { thread.End(); }
  };
  struct Range {
    int fd = -1;  // the thread's duplicate
    int of = -1;  // the caller's descriptor it duplicates
    long long from = 0, to = 0;
  };

  SyncThread() = default;
  // A child process forked from this one has no such thread: it offers nothing, and never
  // touches a lock the thread may have held at the fork.
  bool Ours() const {
    const pid_t owner = owner_.load();
    return owner == 0 || owner == ::getpid();
  }
  static int Duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
  // A hint: a range of a file whose number was taken again meanwhile only starts the wrong
  // file's writes.
  static void StartRange(int fd, long long offset, long long n) {
#if defined(__linux__)
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)offset;
    (void)n;
#endif
  }
  // Under the lock.
  void Wake() {
    if (!thread_.joinable()) {
      owner_ = ::getpid();
      thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }
  // At the program's end a sync under way is finished; what waits is dropped. A forked child
  // has no such thread and leaves it alone.
  void End() {
    if (!thread_.joinable() || owner_ != ::getpid()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (waiting_ >= 0) ::close(waiting_);
    if (range_.fd >= 0) ::close(range_.fd);
  }
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || waiting_ >= 0 || range_.fd >= 0; });
      if (quit_) return;
      if (range_.fd >= 0) {
        const Range range = range_;
        range_.fd = -1;
        writing_ = true;
        lock.unlock();
        // Only the writes are started: a wait here would take the caller's report of a write
        // error (the duplicate shares its state).
        StartRange(range.fd, range.from, range.to - range.from);
        ::close(range.fd);
        lock.lock();
        writing_ = false;
        idle_.notify_all();
        continue;
      }
      const int duplicate = waiting_;
      waiting_ = -1;
      busy_ = true;
      lock.unlock();
      // Synced through a descriptor opened anew, not the duplicate: a write error this sync saw
      // would else not be reported to the caller's own sync.
      const std::string path = "/proc/self/fd/" + std::to_string(duplicate);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ::close(duplicate);
      const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
      if (fd >= 0) ::close(fd);
      lock.lock();
      busy_ = false;
      if (synced) ++done_;
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::thread thread_;
  std::atomic<pid_t> owner_{0};  // the process that started the thread
  int waiting_ = -1;             // a duplicate of the descriptor to sync next
  Range range_;                  // the range to write back next
  bool busy_ = false, writing_ = false, quit_ = false;
  int done_ = 0;
};

}  // namespace

int BackgroundSyncsDone() {
  return SyncThread::The().DoneWhenIdle();
}

RawFile& RawFile::operator=(RawFile&& other) noexcept {
  if (this != &other) {
    (void)Close();  // a caller that wrote closes it itself
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    diskPath_ = std::move(other.diskPath_);
    other.fd_ = -1;
  }
  return *this;
}

FileResult RawFile::Open(const std::string& path, Mode mode) {
  (void)Close();  // the file before was only read, or its writer closed it
  path_ = path;
  diskPath_ = DiskPath(path);
  if (mode == kRead && seam::ReadFails(path)) {
    errno = EIO;
    return FileResult::Failure(path, EIO);
  }
  // Never waiting on a FIFO in the file's place: it is refused as no file of a book.
  fd_ = ::open(diskPath_.c_str(), (mode == kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return FileResult::FromErrno(path);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    ::close(fd_);
    fd_ = -1;
    errno = error;
    return FileResult::Failure(path, error);
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  return {};
}

FileResult RawFile::CreateTruncated(const std::string& path) {
  (void)Close();  // as Open
  path_ = path;
  diskPath_ = DiskPath(path);
  BeforeFileChange();
  fd_ = ::open(diskPath_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return FileResult::FromErrno(path);
  TellFileChange(FileEvent::kCreate, diskPath_);
  return {};
}

long long RawFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

long long RawFile::ReadAt(long long offset, void* buffer, size_t n) const {
  if (fd_ < 0 || offset < 0) return -1;
  size_t done = 0;
  char* out = static_cast<char*>(buffer);
  while (done < n) {
    if (seam::ReadFails(path_)) return -1;
    const ssize_t got = ::pread(fd_, out + done, n - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;  // what was read before the error is no end of the file
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<long long>(done);
}

FileResult RawFile::WriteAt(long long offset, const void* buffer, size_t n) {
  if (fd_ < 0 || offset < 0) return FileResult::Failure(path_, EBADF);
  BeforeFileChange();
  if (FileResult r = WriteAllAt(fd_, diskPath_, offset, static_cast<const char*>(buffer), n); !r)
    return FileResult::Failure(path_, r.Error());
  return {};
}

FileResult RawFile::Truncate(long long size) {
  if (fd_ < 0) return FileResult::Failure(path_, EBADF);
  BeforeFileChange();
  if (::ftruncate(fd_, size) != 0) return FileResult::FromErrno(path_);
  TellFileChange(FileEvent::kTruncate, diskPath_, size);
  return {};
}

FileResult RawFile::Sync() {
  if (FileResult r = SyncFile(fd_, diskPath_); !r) return FileResult::Failure(path_, r.Error());
  return {};
}

void RawFile::StartWriteBack(long long offset, long long n) {
#if defined(__linux__)
  if (fd_ >= 0 && offset >= 0 && n > 0) SyncThread::The().OfferWriteBack(fd_, offset, n);
#else
  (void)offset;
  (void)n;
#endif
}

void RawFile::StartSync() {
#if defined(__linux__)
  if (fd_ >= 0) SyncThread::The().OfferSync(fd_);
#endif
}

FileResult RawFile::Close() {
  if (fd_ < 0) return {};
  const bool ok = ::close(fd_) == 0;
  fd_ = -1;
  if (!ok) return FileResult::FromErrno(path_);
  return {};
}

bool FileIsMissing(const std::string& path) {
  struct stat st;
  return ::lstat(DiskPath(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace tav
