#pragma once
// A file of a recipe book, read and written by position (pread/pwrite) through one descriptor
// that stays open for the length of one operation.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_result.h"

namespace tav {

class RawFile {
 public:
  enum Mode { kRead, kReadWrite };

  RawFile() = default;
  ~RawFile() { (void)Close(); }  // a caller that wrote closes it itself
  RawFile(RawFile&& other) noexcept
      : fd_(other.fd_), path_(std::move(other.path_)), diskPath_(std::move(other.diskPath_)) {
    other.fd_ = -1;
  }
  RawFile& operator=(RawFile&& other) noexcept;
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  // Opens an existing file; never creates one.
  FileResult Open(const std::string& path, Mode mode);
  // Creates or empties a scratch file (temporary files only, never a book's own files).
  FileResult CreateTruncated(const std::string& path);

  bool IsOpen() const { return fd_ >= 0; }
  // The path as given to the system.
  const std::string& DiskName() const { return diskPath_; }
  long long Size() const;  // -1 when unknown
  // Reads up to n bytes at `offset`; the count read (short only at the end of the file), -1 on
  // a read error, also one after some bytes were read.
  long long ReadAt(long long offset, void* buffer, size_t n) const;
  // Writes all n bytes at `offset`; a failure when any is missing.
  FileResult WriteAt(long long offset, const void* buffer, size_t n);
  FileResult WriteAt(long long offset, std::string_view bytes) {
    return WriteAt(offset, bytes.data(), bytes.size());
  }
  FileResult Truncate(long long size);
  // SyncFile (the bytes and the size): done once what was written is on the disk. A failure
  // means it may not be, as a failed write does.
  FileResult Sync();
  // Starts writing the range to the disk and returns at once (a hint, no promise: only Sync
  // makes data durable), so that a later Sync finds little left to wait for. The writes are
  // submitted on the program's sync thread (ranges of one file waiting there are joined): the
  // submission is most of the cost of writing a batch.
  void StartWriteBack(long long offset, long long n);
  // Starts a sync of the file's data on the program's sync thread and returns at once: the disk
  // works through what was written while the caller goes on, so that a later Sync (or a sync of
  // another file, which commits the file system's journal) finds little left to wait for.
  // Nothing when a sync started so is still running. A hint, no report: only Sync makes data
  // durable and says a failure (the thread syncs through a descriptor of its own, so a write
  // error still reaches Sync).
  void StartSync();
  // A failure when the close reported an error (a delayed write failure).
  FileResult Close();

 private:
  int fd_ = -1;
  std::string path_;      // as the caller named it, for the read fault of platform/seams.h
  std::string diskPath_;  // as given to the system, for the file journal
};

// Waits until the sync thread has nothing to do; the syncs it made that succeeded.
int BackgroundSyncsDone();

// True when no entry of that name exists (a missing file, not merely an unreadable one).
bool FileIsMissing(const std::string& path);

}  // namespace tav
