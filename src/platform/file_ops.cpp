#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace tav {

namespace {
constexpr size_t kChunk = 1 << 16;

// Opens for reading by the rule of every reader: only "not there" is no error.
int OpenRead(const std::string& native, bool followLinks, bool& failed) {
  if (ReadFailsForTest(native)) {
    failed = EntryExists(native);
    return -1;
  }
  const int fd =
      ::open(DiskPath(native).c_str(), O_RDONLY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  failed = fd < 0 && errno != ENOENT && errno != ENOTDIR;
  return fd;
}

bool WriteAll(int fd, std::string_view disk, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  if (done > 0) TellFileChange(FileEvent::kWrite, disk, -1, bytes.substr(0, done));
  return done == bytes.size();
}

void RemoveTemp(const std::string& disk) {
  if (::unlink(disk.c_str()) == 0) TellFileChange(FileEvent::kRemove, disk);
}
}  // namespace

ReadStream::ReadStream(const std::string& path) : path_(NativePath(path)) {
  fd_ = OpenRead(path_, true, failed_);
}

ReadStream::~ReadStream() {
  if (fd_ >= 0) ::close(fd_);
}

long long ReadStream::Read(void* out, size_t n) {
  if (fd_ < 0 || failed_) return -1;
  if (ReadFailsForTest(path_)) {
    failed_ = true;
    return -1;
  }
  for (;;) {
    const ssize_t got = ::read(fd_, out, n);
    if (got >= 0) return got;
    if (errno != EINTR) break;
  }
  failed_ = true;
  return -1;
}

long long ReadStream::ReadFull(void* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const long long got = Read(static_cast<char*>(out) + done, n - done);
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<long long>(done);
}

long long ReadStream::Seek(long long offset, int whence) {
  if (fd_ < 0) return -1;
  return static_cast<long long>(::lseek(fd_, static_cast<off_t>(offset), whence));
}

long long ReadStream::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool NewFileWriter::Open(const std::string& target) {
  Discard();
  target_ = DiskPath(target);
  temp_ = target_ + ".$$$" + std::to_string(::getpid());
  buffer_.clear();
  written_ = 0;
  failed_ = false;
  BeforeFileChange();
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  TellFileChange(FileEvent::kCreate, temp_);
  return true;
}

bool NewFileWriter::Flush() {
  if (buffer_.empty() || failed_) return !failed_;
  BeforeFileChange();
  failed_ = !WriteAll(fd_, temp_, buffer_);
  written_ += static_cast<long long>(buffer_.size());
  buffer_.clear();
  return !failed_;
}

bool NewFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  buffer_.append(bytes);
  return buffer_.size() < kChunk || Flush();
}

bool NewFileWriter::Commit(bool sync) {
  if (fd_ < 0) return false;
  bool ok = Flush();
  ok = ok && (!sync || SyncFile(fd_, temp_));
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) BeforeFileChange();
  if (!ok || ::rename(temp_.c_str(), target_.c_str()) != 0) {
    RemoveTemp(temp_);
    return false;
  }
  TellFileChange(FileEvent::kRename, temp_, 0, {}, target_);
  return !sync || SyncFolder(FolderOf(target_));
}

void NewFileWriter::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  RemoveTemp(temp_);
}

bool MakeFolder(const std::string& path) {
  const std::string disk = DiskPath(NativePath(path));
  BeforeFileChange();
  if (::mkdir(disk.c_str(), 0755) != 0) return false;
  std::string name = disk;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  return SyncFolder(FolderOf(name));
}

bool RemoveFolder(const std::string& path) {
  BeforeFileChange();
  return ::rmdir(DiskPath(NativePath(path)).c_str()) == 0;
}

bool ClaimNewFile(const std::string& path) {
  const std::string disk = DiskPath(NativePath(path));
  BeforeFileChange();
  const int fd = ::open(disk.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  TellFileChange(FileEvent::kCreate, disk);
  return ::close(fd) == 0;
}

bool CopyFileReplacing(const std::string& from, const std::string& to, bool followLinks) {
  const std::string source = NativePath(from);
  bool failed = false;
  const int in = OpenRead(source, followLinks, failed);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  const std::string target = DiskPath(to);
  const std::string temp = target + ".$$$" + std::to_string(::getpid());
  BeforeFileChange();
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  TellFileChange(FileEvent::kCreate, temp);
  // Read to the end, not to the size taken at the open: the file may have grown since.
  bool ok = true;
  std::string chunk(kChunk, '\0');
  long long at = 0;
  for (;;) {
    if (ReadFailsForTest(source)) {
      ok = false;
      break;
    }
    const ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    BeforeFileChange();
    if (!WriteAllAt(out, temp, at, chunk.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
    at += n;
  }
  ::close(in);
  ok = ok && SyncFile(out, temp);
  ok = ::close(out) == 0 && ok;
  if (ok) BeforeFileChange();
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    RemoveTemp(temp);
    return false;
  }
  TellFileChange(FileEvent::kRename, temp, 0, {}, target);
  return true;
}

bool PatchFileAt(const std::string& path, long long offset, std::string_view expected,
                 std::string_view bytes) {
  const std::string native = NativePath(path);
  const std::string disk = DiskPath(native);
  if (offset < 0 || ReadFailsForTest(native)) return false;
  const int fd = ::open(disk.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  std::string held(expected.size(), '\0');
  bool ok = !ReadFailsForTest(native) &&
            ::pread(fd, held.data(), held.size(), static_cast<off_t>(offset)) ==
                static_cast<ssize_t>(held.size()) &&
            held == expected;
  if (ok) {
    BeforeFileChange();
    ok = WriteAllAt(fd, disk, offset, bytes.data(), bytes.size()) && SyncFile(fd, disk);
  }
  ok = ::close(fd) == 0 && ok;
  return ok;
}

}  // namespace tav
