#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "platform/text_file.h"

namespace tav {

namespace {
constexpr size_t kChunk = 1 << 16;

// Opens for reading by the rule of every reader: only "not there" is no error.
int OpenRead(const std::string& native, bool followLinks, bool& failed) {
  if (seam::ReadFails(native)) {
    failed = EntryExists(native);
    errno = failed ? EIO : ENOENT;
    return -1;
  }
  // Without waiting on a FIFO in the file's place, which is no file to copy.
  const int fd = ::open(DiskPath(native).c_str(),
                        O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
  failed = fd < 0 && errno != ENOENT && errno != ENOTDIR;
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) ||
                                S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode))) {
    ::close(fd);
    failed = true;
    errno = ENODEV;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

void RemoveTemp(const std::string& disk) {
  if (::unlink(disk.c_str()) == 0) TellFileChange(FileEvent::kRemove, disk);
}

// Gives `temp` the name `target` unless an entry has it: renameat2 where the file system knows
// RENAME_NOREPLACE, elsewhere a hard link (refused on an existing name as well) and the
// temporary name removed (a kill between the two leaves it to start-up).
FileResult PlaceWithoutReplacing(const std::string& temp, const std::string& target) {
  BeforeFileChange();
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    TellFileChange(FileEvent::kRename, temp, 0, {}, target);
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return DiskFailure(target, errno);
  if (::link(temp.c_str(), target.c_str()) != 0) return DiskFailure(target, errno);
  BeforeFileChange();
  ::unlink(temp.c_str());
  TellFileChange(FileEvent::kRename, temp, 0, {}, target);
  return {};
}

// The copy loop: the kernel copies where it can, plain reads and writes elsewhere. Each step
// counts as a read of `source` for the test hook of read errors. A read error is the source's
// failure, a write error the target's.
FileResult CopyDescriptor(const std::string& source, int in, const std::string& target, int out,
                          long long size) {
  const FileResult readError = FileResult::Failure(source, EIO);
  long long done = 0;
  while (done < size) {
    if (seam::ReadFails(source)) return readError;
    const ssize_t n =
        ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(size - done), 0);
    if (n <= 0) break;
    done += n;
  }
  if (done == size) {
    // The file may have grown since its size was taken; take the rest as well.
    char probe;
    if (seam::ReadFails(source)) return readError;
    if (::pread(in, &probe, 1, static_cast<off_t>(done)) == 0) return {};
  }
  if (::lseek(in, static_cast<off_t>(done), SEEK_SET) < 0) return FileResult::FromErrno(source);
  if (::lseek(out, static_cast<off_t>(done), SEEK_SET) < 0) return FileResult::FromErrno(target);
  char buffer[kChunk];
  for (;;) {
    if (seam::ReadFails(source)) return readError;
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return {};
    if (n < 0) return FileResult::FromErrno(source);
    for (ssize_t w = 0; w < n;) {
      const ssize_t m = ::write(out, buffer + w, static_cast<size_t>(n - w));
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0) return FileResult::Failure(target, m < 0 ? errno : ENOSPC);
      w += m;
    }
  }
}
}  // namespace

ReadStream::ReadStream(const std::string& path) : path_(NativePath(path)) {
  fd_ = OpenRead(path_, true, failed_);
}

ReadStream::~ReadStream() {
  if (fd_ >= 0) ::close(fd_);
}

bool FilePrint(const std::string& path, std::string& print) {
  ReadStream in(path);
  if (!in.IsOpen()) return false;
  uint64_t hash = 14695981039346656037ull;
  long long size = 0;
  std::vector<unsigned char> block(1 << 16);
  for (;;) {
    const long long got = in.Read(block.data(), block.size());
    if (got < 0) return false;
    if (got == 0) break;
    size += got;
    for (long long i = 0; i < got; ++i)
      hash = (hash ^ block[static_cast<size_t>(i)]) * 1099511628211ull;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%lld\t%016llx", size, static_cast<unsigned long long>(hash));
  print = text;
  return true;
}

long long ReadStream::Read(void* out, size_t n) {
  if (fd_ < 0 || failed_) return -1;
  if (seam::ReadFails(path_)) {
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

long long ReadStream::ReadFullAt(void* out, size_t n, long long offset) {
  if (fd_ < 0 || failed_) return -1;
  size_t done = 0;
  while (done < n) {
    if (seam::ReadFails(path_)) {
      failed_ = true;
      return -1;
    }
    const ssize_t got = ::pread(fd_, static_cast<char*>(out) + done, n - done,
                                static_cast<off_t>(offset + static_cast<long long>(done)));
    if (got == 0) break;
    if (got > 0) {
      done += static_cast<size_t>(got);
    } else if (errno != EINTR) {
      failed_ = true;
      return -1;
    }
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

FileResult MakeFolder(const std::string& path, bool sync) {
  std::string disk = DiskPath(NativePath(path));
  while (disk.size() > 1 && disk.back() == '/') disk.pop_back();
  BeforeFileChange();
  if (::mkdir(disk.c_str(), 0755) != 0) return FileResult::FromErrno(path);
  TellFileChange(FileEvent::kMakeFolder, disk);
  return sync ? SyncFolder(FolderOf(disk)) : FileResult();
}

FileResult RemoveFolder(const std::string& path) {
  std::string disk = DiskPath(NativePath(path));
  while (disk.size() > 1 && disk.back() == '/') disk.pop_back();
  BeforeFileChange();
  if (::rmdir(disk.c_str()) != 0) return FileResult::FromErrno(path);
  TellFileChange(FileEvent::kRemove, disk);
  return {};
}

FileResult ClaimNewFile(const std::string& path) {
  const std::string disk = DiskPath(NativePath(path));
  BeforeFileChange();
  const int fd = ::open(disk.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return FileResult::FromErrno(path);
  TellFileChange(FileEvent::kCreate, disk);
  if (::close(fd) != 0) return FileResult::FromErrno(path);
  return {};
}

FileResult WriteNewFile(const std::string& path, std::string_view bytes) {
  std::vector<NewFile> file = {{path, std::string(bytes)}};
  return WriteNewFiles(file);
}

FileResult WriteNewFiles(std::vector<NewFile>& files) {
  struct Held {
    NewFile* file;
    std::string target, temp;
    int fd = -1;
    bool left = false;  // out of the group: an optional file that failed, or a name taken back
  };
  std::vector<Held> held;
  held.reserve(files.size());
  for (NewFile& f : files) {
    f.made = false;
    std::string target = DiskPath(NativePath(f.path));
    std::string temp = target + ".$$$" + std::to_string(::getpid());
    held.push_back({&f, std::move(target), std::move(temp)});
  }
  const auto closeFd = [](Held& h) {
    const bool closed = h.fd < 0 || ::close(h.fd) == 0;
    h.fd = -1;
    return closed;
  };
  // Every temporary file still standing goes: the group stops with the failure of `h`, named
  // by the file it was to make.
  const auto stop = [&](const Held& h, int error) {
    for (Held& other : held) {
      (void)closeFd(other);  // the group has failed already
      if (!other.left && !other.file->made) RemoveTemp(other.temp);
    }
    return FileResult::Failure(h.file->path, error);
  };
  // A file that failed: an optional one is left out, any other stops the group.
  const auto failed = [&](Held& h) {
    if (!h.file->optional) return false;
    (void)closeFd(h);  // it is left out in any case
    RemoveTemp(h.temp);
    h.left = true;
    return true;
  };

  // The bytes of each under its temporary name, the disk started on each before any waits.
  for (Held& h : held) {
    struct stat st {};
    const bool taken = !h.file->replace && ::lstat(h.target.c_str(), &st) == 0;
    int error = EEXIST;
    if (!taken) {
      BeforeFileChange();
      h.fd = ::open(h.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      error = errno;
    }
    if (h.fd < 0) {
      if (!failed(h)) return stop(h, error);
      continue;
    }
    TellFileChange(FileEvent::kCreate, h.temp);
    BeforeFileChange();
    if (FileResult w = WriteAllAt(h.fd, h.temp, 0, h.file->bytes.data(), h.file->bytes.size());
        !w && !failed(h))
      return stop(h, w.Error());
    if (h.fd >= 0) ::sync_file_range(h.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (Held& h : held) {
    if (h.left) continue;
    FileResult synced = SyncFile(h.fd, h.temp);
    if (!closeFd(h) && synced) synced = FileResult::FromErrno(h.file->path);
    if (!synced && !failed(h)) return stop(h, synced.Error());
  }

  // The names, a step after the other.
  std::vector<int> steps;
  for (const Held& h : held)
    if (!h.left) steps.push_back(h.file->step);
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  for (const int step : steps) {
    std::vector<Held*> placed;
    bool needed = false;      // a file that is not optional has its name in this step
    Held* refused = nullptr;  // one that is not optional could not get its name
    int refusal = 0;
    for (Held& h : held) {
      if (h.left || h.file->step != step) continue;
      FileResult named;
      if (h.file->replace) {
        BeforeFileChange();
        if (::rename(h.temp.c_str(), h.target.c_str()) == 0)
          TellFileChange(FileEvent::kRename, h.temp, 0, {}, h.target);
        else
          named = FileResult::FromErrno(h.file->path);
      } else {
        named = PlaceWithoutReplacing(h.temp, h.target);
      }
      if (named) {
        placed.push_back(&h);
        needed = needed || !h.file->optional;
      } else if (!failed(h)) {
        refused = &h;
        refusal = named.Error();
        break;
      }
    }
    FileResult lasting;
    std::vector<std::string> folders;
    for (const Held* h : placed) {
      std::string folder = FolderOf(h->target);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(std::move(folder));
    }
    for (size_t i = 0; !refused && lasting && i < folders.size(); ++i)
      lasting = SyncFolder(folders[i]);
    if (!refused && lasting) {
      for (Held* h : placed) h->file->made = true;
      continue;
    }
    // A new name that may not last is not reported made, so it goes now (as WriteNewFile's);
    // one that took another file's place stays there, as a whole-file write's does.
    for (Held* h : placed) {
      h->left = true;
      if (!h->file->replace) RemoveTemp(h->target);
    }
    if (refused) return stop(*refused, refusal);
    if (needed) {
      const auto first = std::find_if(placed.begin(), placed.end(),
                                      [](const Held* h) { return !h->file->optional; });
      return stop(**first, lasting.Error());
    }
  }
  return {};
}

std::string CopyToTemporary(const std::string& source, const std::string& target, bool followLinks,
                            FileResult* failure) {
  const auto fail = [failure](FileResult why) {
    if (failure) *failure = std::move(why);
    return std::string();
  };
  const std::string native = NativePath(source);
  bool failed = false;
  const int in = OpenRead(native, followLinks, failed);
  if (in < 0) return fail(FileResult::Failure(source, failed ? (errno ? errno : EIO) : ENOENT));
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(in);
    return fail(FileResult::Failure(source, error));
  }
  const std::string temp = NativePath(target) + ".$$$" + std::to_string(::getpid());
  const std::string diskTemp = DiskPath(temp);
  BeforeFileChange();
  const int out = ::open(diskTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return fail(FileResult::Failure(target, error));
  }
  TellFileChange(FileEvent::kCreate, diskTemp);
  FileResult copied = CopyDescriptor(source, in, target, out, static_cast<long long>(st.st_size));
  // The copy starts on its way to the disk now, so that the one sync before a backup or a
  // restore counts as whole finds little left to wait for.
  if (copied) ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (::close(out) != 0 && copied) copied = FileResult::FromErrno(target);
  ::close(in);
  TellFileWrittenWhole(diskTemp);
  if (copied) return temp;
  RemoveTemp(diskTemp);
  return fail(std::move(copied));
}

FileResult CopyFileReplacing(const std::string& from, const std::string& to, bool followLinks) {
  FileResult result;
  const std::string temp = CopyToTemporary(from, to, followLinks, &result);
  if (temp.empty()) return result;
  result = SyncFileAt(DiskPath(temp));
  if (result) result = RenameFile(temp, to);
  if (result) return result;
  RemoveTemp(DiskPath(temp));
  // The copy's file is what failed, not its temporary name.
  return FileResult::Failure(to, result.Error());
}

}  // namespace tav
