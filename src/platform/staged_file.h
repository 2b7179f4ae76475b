#pragma once
// A file written piece by piece under a temporary name ("name.$$$<pid>", which start-up removes
// when its process has ended) and put in its place only when it is whole, so a failed or killed
// write never leaves half a file under the real name.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_result.h"

namespace tav {

class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile() { Discard(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Starts the temporary file beside `path`; a failure when it cannot be made.
  FileResult Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Buffered; a failed write makes Commit fail.
  void Write(std::string_view bytes);
  long long Size() const { return written_ + static_cast<long long>(buf_.size()); }
  // Puts the file in its place. `durable`: its bytes are synced before the rename and its
  // folder after, so a lost machine leaves the old file or the whole new one; without it the
  // caller makes the file durable later (SyncFileSystemOf after many such files). A failure,
  // and the temporary file gone, when any step failed.
  FileResult Commit(bool durable);
  // Drops the temporary file; the file under the real name stays as it was.
  void Discard();

 private:
  bool Flush();
  int fd_ = -1;
  std::string path_;  // as the caller gave it, for a failure's message
  std::string target_, temp_;
  std::string buf_;
  long long written_ = 0;
  int error_ = 0;  // the first failed write's
};

// Whole files written one after the other as StagedFiles (not durable: the caller syncs them all
// later) on a thread of its own, so that the caller makes the next files' bytes meanwhile. They
// reach the disk in the order given; after a file that failed, none of those after it is
// written.
class StagedFileWriter {
 public:
  StagedFileWriter() = default;
  // The files handed are written first.
  ~StagedFileWriter();
  StagedFileWriter(const StagedFileWriter&) = delete;
  StagedFileWriter& operator=(const StagedFileWriter&) = delete;

  // Hands `bytes` over to be put in place as the file `path` (`bytes` gets an empty buffer
  // back); waits while many wait. The failure, and nothing handed over, once a file failed.
  FileResult Put(const std::string& path, std::string& bytes);
  // Waits until every file handed over is written or dropped: the failure of the one that
  // failed (its temporary file is gone; the files after it were not written).
  FileResult Finish();
  // The paths of the files put in place since the last call, in order.
  std::vector<std::string> TakeWritten();

 private:
  struct File {
    std::string path, bytes;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable work_, room_;
  std::thread thread_;
  std::deque<File> waiting_;
  size_t waitingBytes_ = 0;
  std::vector<std::string> spare_;  // emptied buffers, handed back by Put
  std::vector<std::string> written_;
  FileResult failure_;
  bool busy_ = false, quit_ = false;
};

}  // namespace tav
