#pragma once
// The file calls the stores, exports, pictures and maintenance need beside whole-file reads and
// writes (text_file.h) and book files (raw_file.h): streams read or written in pieces, folders,
// copies, claims of a new name, a patch of a few bytes. Every one reports a failure; none takes
// a read error for the end of a file.
#include <string>
#include <string_view>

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
  // lseek: the new position, -1 when the file cannot seek there.
  long long Seek(long long offset, int whence);
  long long Size() const;  // -1 when unknown

 private:
  std::string path_;  // for the test hook of read errors
  int fd_ = -1;
  bool failed_ = false;
};

// A new file written in pieces under "target.$$$<pid>" and renamed over its target only when
// complete, so the target never holds half an output. Discarded (the temporary file removed)
// unless committed.
class NewFileWriter {
 public:
  NewFileWriter() = default;
  ~NewFileWriter() { Discard(); }
  NewFileWriter(const NewFileWriter&) = delete;
  NewFileWriter& operator=(const NewFileWriter&) = delete;

  bool Open(const std::string& target);
  bool IsOpen() const { return fd_ >= 0; }
  // Buffered; false once any write has failed (the commit then fails as well).
  bool Write(std::string_view bytes);
  long long BytesWritten() const { return written_ + static_cast<long long>(buffer_.size()); }
  // Writes the rest, syncs the file when `sync`, renames it over the target and then syncs the
  // folder (when `sync`). False when any step failed, a refused sync included; the temporary
  // file is removed then.
  bool Commit(bool sync);
  void Discard();

 private:
  bool Flush();
  int fd_ = -1;
  std::string temp_, target_;  // disk paths
  std::string buffer_;
  long long written_ = 0;
  bool failed_ = false;
};

// Makes one folder (its parent must exist) and syncs the parent, so the new name lasts; false
// unless the folder was made now and its name is on the disk.
bool MakeFolder(const std::string& path);
// Removes an empty folder; false when it is still there.
bool RemoveFolder(const std::string& path);
// Makes `path` as a new empty file; false when any entry of that name exists or it cannot be
// made (claims a free name, so nothing of another is overwritten).
bool ClaimNewFile(const std::string& path);
// Copies a file's bytes over `to` through "to.$$$<pid>", synced before the rename (the folder
// of `to` is not synced: a caller copying many files syncs each folder once). `followLinks`
// false refuses a source that is a link. False when the source is no readable ordinary file or
// any step failed; `to` is then as it was.
bool CopyFileReplacing(const std::string& from, const std::string& to, bool followLinks = true);
// Writes `bytes` at `offset` only when the file holds `expected` there, then syncs it; false
// when the file is not as expected or any step failed.
bool PatchFileAt(const std::string& path, long long offset, std::string_view expected,
                 std::string_view bytes);

}  // namespace tav
