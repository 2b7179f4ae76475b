/*
 * Maps the program's paths, which are in Windows-1252 and may use either separator, onto the UTF-8
 * bytes the system takes, and wraps stat, mkdir, rename, remove and truncate around that mapping.
 * DiskPath is the way in for every system call here, and NameFromDisk is the way back for names
 * the system returns, so a Windows-1252 name found on disk keeps its exact bytes. MakeFolders,
 * RemoveFile, RenameFile and TruncateFile call BeforeFileChange first and, after success, report
 * the change through TellFileChange with disk paths. The durable variants follow a make or a
 * rename with SyncFolder on the folders touched. ProgramFolder keeps one shared string, filled on
 * first use from /proc/self/exe and replaceable by SetProgramFolder.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/charset.h"
#include "platform/file_change.h"

namespace tav {

std::string NativePath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

namespace {

// A byte of 0x80 or above marks text outside ASCII; ASCII is the same in Windows-1252 and UTF-8,
// so such text needs no conversion.
bool HasHighBytes(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

// lstat looks at the entry itself, so a dangling symbolic link still counts as present.
bool OnDisk(const std::string& diskPath) {
  struct stat st;
  return lstat(diskPath.c_str(), &st) == 0;
}

}  // namespace

std::string DiskPath(std::string_view path) {
  std::string native = NativePath(path);
  if (!HasHighBytes(native)) return native;
  std::string utf8 = Cp1252ToUtf8(native);
  // The whole path converted at once is the common case; only when it is not on disk does the
  // part-by-part walk run.
  if (OnDisk(utf8)) return utf8;
  // Part by part: the UTF-8 name where it is there, else the Windows-1252 one where that is
  // there, else UTF-8 (a name still to be made).
  std::string out;
  // The loop runs while pos <= size, so the last part is visited; "a/b" visits "a" and then "b",
  // and no '/' is appended after the last part.
  for (size_t pos = 0; pos <= native.size();) {
    size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    const std::string part = native.substr(pos, end - pos);
    if (HasHighBytes(part)) {
      const std::string asUtf8 = Cp1252ToUtf8(part);
      // Each lookup joins the parts already chosen, so an earlier part kept in Windows-1252 bytes
      // carries into later lookups. The Windows-1252 bytes win only when the UTF-8 form is absent
      // and they are present.
      out += !OnDisk(out + asUtf8) && OnDisk(out + part) ? part : asUtf8;
    } else {
      out += part;
    }
    if (end < native.size()) out += '/';
    pos = end + 1;
  }
  return out;
}

std::string NameFromDisk(std::string_view name) {
  // ASCII names, and bytes that are not valid UTF-8, are returned exactly as the system gave them.
  if (!HasHighBytes(name) || !IsUtf8(name)) return std::string(name);
  std::string text = Utf8ToCp1252(name);
  // The converted text is used only when converting it back gives the very same bytes; otherwise
  // the system's bytes are kept.
  return Cp1252ToUtf8(text) == name ? text : std::string(name);
}

FileResult DiskFailure(std::string_view diskPath, int error) {
  return FileResult::Failure(NameFromDisk(diskPath), error);
}

std::string WithSeparator(std::string_view folder) {
  std::string out(folder);
  // An empty folder stays empty, so a bare name is not turned into a path under "/".
  if (!out.empty() && !IsSeparator(out.back())) out += '/';
  return out;
}

size_t LastSeparator(std::string_view path) {
  return path.find_last_of("/\\");
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  // An empty folder lists the current one; a folder that cannot be opened yields an empty list,
  // like an empty folder.
  DIR* dir = opendir(folder.empty() ? "." : DiskPath(folder).c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string n = e->d_name;
    // Names are converted before sorting, so the order is by the bytes of the program's text.
    if (n != "." && n != "..") names.push_back(NameFromDisk(n));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string FindFileNoCase(std::string_view path) {
  std::string native = NativePath(path);
  // An exact match on disk skips the walk.
  if (native.empty() || EntryExists(native)) return native;
  std::string found = native[0] == '/' ? "/" : "";
  // An absolute path keeps its leading '/', and the parts are resolved below it.
  size_t pos = native[0] == '/' ? 1 : 0;
  while (pos <= native.size()) {
    size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    std::string part = native.substr(pos, end - pos);
    // Empty parts, from "//" or a trailing '/', add only their separator.
    if (!part.empty()) {
      std::string candidate = found + part;
      if (!EntryExists(candidate)) {
        bool matched = false;
        // ListFolder sorts its names, so among names that differ only in case the first in byte
        // order wins, e.g. "Data" before "data".
        for (const std::string& n : ListFolder(found.empty() ? "." : found)) {
          if (strcasecmp(n.c_str(), part.c_str()) == 0) {
            candidate = found + n;
            matched = true;
            break;
          }
        }
        // One part with no match gives back the whole native path, not a partly resolved one.
        if (!matched) return native;
      }
      found = candidate;
    }
    if (end < native.size()) found += '/';
    pos = end + 1;
  }
  return found;
}

// lstat, so a symbolic link counts as an entry of its own, even when it points nowhere.
bool EntryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(DiskPath(path).c_str(), &st) == 0;
}

// stat follows links, so a link to an ordinary file counts as one.
bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(DiskPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(DiskPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat sees a link as a link, so a link to a folder gives false here.
bool IsRealFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(DiskPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRealFile(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(DiskPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
// Makes the missing folders of the path; `made` gets each one made, top first.
FileResult MakeFolders(const std::string& path, std::vector<std::string>* made) {
  std::string native = NativePath(path);
  if (native.empty()) return FileResult::Failure(path, ENOENT);
  // pos starts at 1, so the leading '/' of an absolute path is never tried alone; "/a/b" tries
  // "/a" and then "/a/b".
  for (size_t pos = 1; pos <= native.size(); ++pos) {
    if (pos == native.size() || native[pos] == '/') {
      std::string part = DiskPath(native.substr(0, pos));
      struct stat st;
      // Folders that already exist are neither made nor reported.
      if (stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
      BeforeFileChange();
      if (mkdir(part.c_str(), 0777) == 0) {
        TellFileChange(FileEvent::kMakeFolder, part);
        if (made) made->push_back(part);
      } else if (errno != EEXIST) {
        return DiskFailure(part, errno);
      }
    }
  }
  // A file of the folder's name is in the way.
  return DirExists(native) ? FileResult() : FileResult::Failure(native, ENOTDIR);
}
}  // namespace

FileResult MakeDirs(const std::string& path) {
  return MakeFolders(path, nullptr);
}

FileResult MakeFolderOf(const std::string& path) {
  const size_t end = path.find_last_of("/\\");
  if (end == std::string::npos) return {};
  // A file right under the root, "/x", gives the folder "/"; "a/b.txt" gives "a".
  return MakeDirs(end == 0 ? path.substr(0, 1) : path.substr(0, end));
}

FileResult MakeDirsDurably(const std::string& path) {
  std::vector<std::string> made;
  if (FileResult r = MakeFolders(path, &made); !r) return r;
  // The entry of each new folder lives in the folder above it, so that folder is synced for every
  // folder made.
  for (const std::string& folder : made)
    if (FileResult r = SyncFolder(FolderOf(folder)); !r) return r;
  return {};
}

FileResult RenameDurably(const std::string& from, const std::string& to) {
  if (FileResult r = RenameFile(from, to); !r) return r;
  // The folders are taken from the disk paths; the target's folder is synced first, and a rename
  // within one folder syncs only once.
  const std::string fromFolder = FolderOf(DiskPath(from)), toFolder = FolderOf(DiskPath(to));
  if (FileResult r = SyncFolder(toFolder); !r) return r;
  if (fromFolder == toFolder) return {};
  return SyncFolder(fromFolder);
}

long long FileSize(const std::string& path) {
  struct stat st;
  // -1 both for an empty path and for a failed stat; stat follows links, so a link reports its
  // target's size.
  if (path.empty() || stat(DiskPath(path).c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  if (path.empty() || stat(DiskPath(path).c_str(), &st) != 0) return stamp;
  stamp.device = static_cast<unsigned long long>(st.st_dev);
  stamp.inode = static_cast<unsigned long long>(st.st_ino);
  stamp.size = static_cast<long long>(st.st_size);
  constexpr long long kNano = 1000000000LL;
  // Seconds and nanoseconds are folded into one count: 2 s and 5 ns give 2000000005.
  stamp.modified = static_cast<long long>(st.st_mtim.tv_sec) * kNano + st.st_mtim.tv_nsec;
  stamp.changed = static_cast<long long>(st.st_ctim.tv_sec) * kNano + st.st_ctim.tv_nsec;
  return stamp;
}

FileResult RemoveFile(const std::string& path) {
  BeforeFileChange();
  const std::string disk = DiskPath(path);
  // The failure names the program's path, not its disk bytes.
  if (std::remove(disk.c_str()) != 0) return FileResult::FromErrno(path);
  TellFileChange(FileEvent::kRemove, disk);
  return {};
}

size_t LongestNameIn(const std::string& folder) {
  // A folder still to be made has the file system of the nearest folder above it.
  std::string at = folder.empty() ? std::string(".") : DiskPath(folder);
  for (;;) {
    // errno is cleared so that a -1 meaning "no limit" can be told from a failure; that -1 leaves
    // errno at 0 and gives 255.
    errno = 0;
    const long max = ::pathconf(at.c_str(), _PC_NAME_MAX);
    if (max > 0) return static_cast<size_t>(max);
    // Only a missing folder (ENOENT or ENOTDIR) moves up one level; any other failure, or reaching
    // "." or "/", gives 255.
    if ((errno != ENOENT && errno != ENOTDIR) || at == "." || at == "/") return 255;
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    const size_t cut = at.rfind('/');
    // A relative name with no separator climbs to "."; "/x" climbs to "/".
    if (cut == std::string::npos) {
      at = ".";
    } else if (cut == 0) {
      at = "/";
    } else {
      at.resize(cut);
    }
  }
}

FileResult FolderIsWritable(const std::string& folder) {
  const std::string probe =
      DiskPath(WithSeparator(folder)) + ".tavolin-probe-" + std::to_string(getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return FileResult::FromErrno(folder);  // the folder, which the user can act on
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

FileResult RenameFile(const std::string& from, const std::string& to) {
  BeforeFileChange();
  const std::string diskFrom = DiskPath(from), diskTo = DiskPath(to);
  if (std::rename(diskFrom.c_str(), diskTo.c_str()) != 0) {
    // The file that was to be renamed, unless its new name is what stood in the way.
    const int error = errno;
    // These errors come from what lies at `to`, e.g. a folder that is not empty, so the failure
    // names `to`.
    const bool target = error == EEXIST || error == ENOTEMPTY || error == EISDIR;
    return FileResult::Failure(target ? to : from, error);
  }
  TellFileChange(FileEvent::kRename, diskFrom, 0, {}, diskTo);
  return {};
}

FileResult TruncateFile(const std::string& path, long long size) {
  BeforeFileChange();
  const std::string disk = DiskPath(path);
  // The failure names the program's path.
  if (::truncate(disk.c_str(), static_cast<off_t>(size)) != 0) return FileResult::FromErrno(path);
  TellFileChange(FileEvent::kTruncate, disk, size);
  return {};
}

namespace {
std::string& ProgramFolderRef() {
  // The static string is filled on first use; SetProgramFolder writes through this reference.
  static std::string folder = [] {
    char buf[4096];
    // readlink adds no terminator; n serves as the length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    std::string exe = NameFromDisk(std::string_view(buf, static_cast<size_t>(n)));
    // Keeps the trailing '/'; with no '/' at all, rfind gives npos, npos + 1 is 0, and the folder
    // is empty.
    return exe.substr(0, exe.rfind('/') + 1);
  }();
  return folder;
}
}  // namespace

const std::string& ProgramFolder() {
  return ProgramFolderRef();
}
void SetProgramFolder(const std::string& folder) {
  // WithSeparator makes the folder end with '/', as ProgramFolder promises; an empty folder stays
  // empty.
  ProgramFolderRef() = WithSeparator(folder);
}

}  // namespace tav
