#pragma once
// A file written piece by piece under a temporary name ("name.$$$<pid>", which start-up removes
// when its process has ended) and put in its place only when it is whole, so a failed or killed
// write never leaves half a file under the real name.
#include <string>
#include <string_view>

namespace tav {

class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile() { Discard(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Starts the temporary file beside `path`; false when it cannot be made.
  bool Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Buffered; a failed write makes Commit fail.
  void Write(std::string_view bytes);
  long long Size() const { return written_ + static_cast<long long>(buf_.size()); }
  // Puts the file in its place. `durable`: its bytes are synced before the rename and its
  // folder after, so a lost machine leaves the old file or the whole new one; without it the
  // caller makes the file durable later (SyncFileSystemOf after many such files). False, and
  // the temporary file gone, when any step failed.
  bool Commit(bool durable);
  // Drops the temporary file; the file under the real name stays as it was.
  void Discard();

 private:
  bool Flush();
  int fd_ = -1;
  std::string target_, temp_;
  std::string buf_;
  long long written_ = 0;
  bool failed_ = false;
};

}  // namespace tav
