#include "platform/file_change.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"
#include "platform/seams.h"

namespace tav {

void BeforeFileChange() {
  seam::FileChangeComing();
}

void TellFileChange(FileEvent::Kind kind, std::string_view path, long long offset,
                    std::string_view bytes, std::string_view newPath) {
  if (seam::FileChangesHeard()) seam::FileChanged(FileEvent{kind, path, newPath, offset, bytes});
}

void TellFileWrittenWhole(std::string_view diskPath) {
  if (!seam::FileChangesHeard()) return;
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

namespace {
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
  if (seam::SyncFails(diskPath)) return DiskFailure(diskPath, EIO);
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
  if (seam::SyncFails(path)) return DiskFailure(diskPath, EIO);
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
  if (seam::SyncFails(folder)) return DiskFailure(folder, EIO);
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
