#include "platform/file_change.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/paths.h"

namespace tav {

namespace {
std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void(const FileEvent&)>& Journal() {
  static std::function<void(const FileEvent&)> journal;
  return journal;
}
std::function<bool(std::string_view)>& SyncFault() {
  static std::function<bool(std::string_view)> fault;
  return fault;
}
// The test hooks hear the changes of every thread (a run's pages are put in place on one of
// their own) one at a time.
std::recursive_mutex& HookLock() {
  static std::recursive_mutex lock;
  return lock;
}
}  // namespace

void BeforeFileChange() {
  if (!Hook()) return;
  const std::lock_guard<std::recursive_mutex> lock(HookLock());
  if (Hook()) Hook()();
}

void SetFileChangeHookForTest(std::function<void()> hook) {
  Hook() = std::move(hook);
}

void TellFileChange(FileEvent::Kind kind, std::string_view path, long long offset,
                    std::string_view bytes, std::string_view newPath) {
  if (!Journal()) return;
  const std::lock_guard<std::recursive_mutex> lock(HookLock());
  if (Journal()) Journal()(FileEvent{kind, path, newPath, offset, bytes});
}

void SetFileJournalForTest(std::function<void(const FileEvent&)> journal) {
  Journal() = std::move(journal);
}

std::function<void(const FileEvent&)> FileJournalForTest() {
  return Journal();
}

void TellFileWrittenWhole(std::string_view diskPath) {
  if (!Journal()) return;
  const std::string path(diskPath);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::string bytes;
  char chunk[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  ::close(fd);
  TellFileChange(FileEvent::kWrite, diskPath, 0, bytes);
}

void SetSyncFaultForTest(std::function<bool(std::string_view)> fault) {
  SyncFault() = std::move(fault);
}

namespace {
// The sync fault of a test, asked one thread at a time.
bool SyncFails(std::string_view path) {
  if (!SyncFault()) return false;
  const std::lock_guard<std::recursive_mutex> lock(HookLock());
  return SyncFault() && SyncFault()(path);
}

bool Fsync(int fd) {
  int rc;
  do rc = ::fsync(fd);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}
// A file's bytes and its size; the times it was changed are no part of what a sync promises,
// and writing them costs one more write to the disk for every sync.
bool Fdatasync(int fd) {
  int rc;
  do rc = ::fdatasync(fd);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}
}  // namespace

FileResult WriteAllAt(int fd, std::string_view diskPath, long long offset, const char* data,
                      size_t n) {
  if (fd < 0 || offset < 0) return DiskFailure(diskPath, EBADF);
  size_t done = 0;
  int error = 0;
  while (done < n) {
    const ssize_t put = ::pwrite(fd, data + done, n - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that takes no byte without saying why has found the disk full.
      error = put < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(put);
  }
  if (done > 0) TellFileChange(FileEvent::kWrite, diskPath, offset, std::string_view(data, done));
  return error ? DiskFailure(diskPath, error) : FileResult();
}

FileResult SyncFile(int fd, std::string_view diskPath) {
  if (fd < 0) return DiskFailure(diskPath, EBADF);
  if (SyncFails(diskPath)) return DiskFailure(diskPath, EIO);
  if (!Fdatasync(fd)) return DiskFailure(diskPath, errno);
  TellFileChange(FileEvent::kSync, diskPath);
  return {};
}

FileResult SyncFileAt(std::string_view diskPath) {
  const std::string path(diskPath);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return DiskFailure(diskPath, errno);
  FileResult result = SyncFile(fd, diskPath);
  ::close(fd);
  return result;
}

FileResult SyncFileSystemOf(std::string_view diskPath) {
  const std::string path(diskPath);
  if (SyncFails(path)) return DiskFailure(diskPath, EIO);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return DiskFailure(diskPath, errno);
  int rc;
  do rc = ::syncfs(fd);
  while (rc != 0 && errno == EINTR);
  const int error = errno;
  ::close(fd);
  if (rc != 0) return DiskFailure(diskPath, error);
  TellFileChange(FileEvent::kSyncAll, path);
  return {};
}

std::string FolderOf(std::string_view diskPath) {
  const size_t slash = diskPath.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return std::string(diskPath.data(), slash == 0 ? 1 : slash);
}

FileResult SyncFolder(std::string_view diskFolder) {
  size_t n = diskFolder.size();
  while (n > 1 && diskFolder[n - 1] == '/') --n;
  const std::string folder = n == 0 ? std::string(".") : std::string(diskFolder.data(), n);
  if (SyncFails(folder)) return DiskFailure(folder, EIO);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DiskFailure(folder, errno);
  const bool ok = Fsync(fd);
  const int error = errno;
  ::close(fd);
  if (!ok) return DiskFailure(folder, error);
  TellFileChange(FileEvent::kSyncFolder, folder);
  return {};
}

}  // namespace tav
