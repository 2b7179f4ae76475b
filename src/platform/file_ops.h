#pragma once
// The file calls the stores, exports, pictures and maintenance need beside whole-file reads and
// writes (text_file.h), staged outputs (staged_file.h) and book files (raw_file.h): streams read
// in pieces, folders, copies, claims of a new name. Every one reports a
// failure; none takes a read error for the end of a file.
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_result.h"

namespace tav {

// A file read in pieces (a picture, an import file). An open that fails for any reason but "not
// there" is a read error, and so is any failed read: Read gives -1 for it, never 0.
class ReadStream {
 public:
  explicit ReadStream(const std::string& path);
  ~ReadStream();
  ReadStream(const ReadStream&) = delete;
  ReadStream& operator=(const ReadStream&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // True when the file is there but could not be opened, or a read failed.
  bool Failed() const { return failed_; }
  // Up to n bytes: the count read, 0 at the end of the file, -1 at a read error.
  long long Read(void* out, size_t n);
  // Reads until n bytes are in or the file ends: the count read, -1 at a read error.
  long long ReadFull(void* out, size_t n);
  // The same from `offset` on, the file's position left as it is (pread), for one caller at a
  // time. A failed read fails every read after it, as Read does.
  long long ReadFullAt(void* out, size_t n, long long offset);
  // lseek: the new position, -1 when the file cannot seek there.
  long long Seek(long long offset, int whence);
  long long Size() const;  // -1 when unknown

 private:
  std::string path_;  // for the test hook of read errors
  int fd_ = -1;
  bool failed_ = false;
};

// A print of a file's bytes: their count and FNV-1a hash, read in pieces. It tells a file from
// another of the same name put in its place. False when the file cannot be read to its end.
[[nodiscard]] bool FilePrint(const std::string& path, std::string& print);

// Makes one folder (its parent must exist); a failure unless the folder was made now. `sync`:
// the parent is synced, so the new name lasts (false for a caller that syncs the whole file
// system once at its end).
FileResult MakeFolder(const std::string& path, bool sync = true);
// Removes an empty folder; a failure when it is still there.
FileResult RemoveFolder(const std::string& path);
// Makes `path` as a new empty file; a failure (EEXIST) when any entry of that name exists or it
// cannot be made (claims a free name, so nothing of another is overwritten).
FileResult ClaimNewFile(const std::string& path);
// Makes a new file whole or not at all: the bytes under "path.$$$<pid>" (the name start-up
// clears away after a crash), synced, then given the name `path` only while no entry has it
// (never replacing one), and the folder synced. A kill or a lost machine leaves no file under
// `path` or the whole one, never an empty one. A failure (EEXIST) when an entry of that name
// exists or any step failed; `path` is then as it was.
FileResult WriteNewFile(const std::string& path, std::string_view bytes);
// One file of a group that WriteNewFiles makes.
struct NewFile {
  std::string path;
  std::string bytes;
  int step = 0;           // its name is given in this step: a step's names last before the next's
  bool replace = false;   // it may take the place of a file of its name (else the name is free)
  bool optional = false;  // a failure of it fails no other file: it is only left out
  bool made = false;      // out: it is there under its name, lasting
};
// Makes new files of one folder whole or not at all, each as WriteNewFile makes one, with fewer
// waits for the disk: the bytes of all go under their temporary names and are synced together
// (the disk started on every one before the first sync waits), then the names are given step by
// step, the folder synced after each step, so that a step's names are on the disk before the
// next step gives any. A failure of a file that is not optional stops the group: no file of
// its step or a later one is made (their temporary files go, a new name given in the failed
// step is taken back) and its failure comes back; the files of the steps before stay made.
FileResult WriteNewFiles(std::vector<NewFile>& files);
// Copies a file's bytes beside `target` under "target.$$$<pid>" (the name start-up clears away
// after a crash), not synced; that name, or "" when the copy failed (nothing is left then, and
// `failure`, when given, says why). `followLinks` false refuses a source that is a link.
[[nodiscard]] std::string CopyToTemporary(const std::string& source, const std::string& target,
                                          bool followLinks, FileResult* failure = nullptr);
// Copies a file's bytes over `to` through "to.$$$<pid>", synced before the rename (the folder
// of `to` is not synced: a caller copying many files syncs each folder once). `followLinks`
// false refuses a source that is a link. A failure when the source is no readable ordinary file
// or any step failed; `to` is then as it was.
FileResult CopyFileReplacing(const std::string& from, const std::string& to,
                             bool followLinks = true);

}  // namespace tav
