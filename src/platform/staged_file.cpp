/*
 * Writes a file under a temporary name beside its target and renames it over the target only on
 * Commit; the temporary file is removed on failure or Discard. StagedFile gathers bytes in a
 * buffer and writes each block at the next offset with WriteAllAt. Every disk change is preceded
 * by BeforeFileChange and reported through TellFileChange. StagedFileWriter queues whole files
 * under one mutex and writes them in order as non-durable StagedFiles on a thread that starts with
 * the first Put. After the first failure, queued files are dropped and Put returns that failure.
 */
#include "platform/staged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_change.h"
#include "platform/paths.h"

namespace tav {

namespace {
// 64 KiB; Write flushes once the buffer reaches it.
constexpr size_t kBufferSize = 1 << 16;
}

FileResult StagedFile::Open(const std::string& path) {
  // Reopening first drops any earlier temporary file, so one object owns at most one.
  Discard();
  path_ = path;
  target_ = DiskPath(path);
  // From process 412, the temporary name is target_ + ".$$$412"; O_TRUNC empties a leftover file
  // with the same name.
  temp_ = target_ + ".$$$" + std::to_string(getpid());
  BeforeFileChange();
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return FileResult::FromErrno(path);
  TellFileChange(FileEvent::kCreate, temp_);
  buf_.clear();
  written_ = 0;
  error_ = 0;
  return {};
}

bool StagedFile::Flush() {
  // error_ keeps the first failed write's error, and every later Flush skips writing and returns
  // false.
  if (buf_.empty() || error_) return !error_;
  BeforeFileChange();
  if (FileResult r = WriteAllAt(fd_, temp_, written_, buf_.data(), buf_.size()); !r)
    error_ = r.Error();
  // written_ is the file offset where the next block goes.
  written_ += static_cast<long long>(buf_.size());
  buf_.clear();
  return !error_;
}

void StagedFile::Write(std::string_view bytes) {
  if (fd_ < 0) return;
  buf_.append(bytes);
  // The result is ignored here; a failed write surfaces at Commit.
  if (buf_.size() >= kBufferSize) Flush();
}

FileResult StagedFile::Commit(bool durable) {
  if (fd_ < 0) return FileResult::Failure(path_, EBADF);
  FileResult result;
  if (!Flush()) result = FileResult::Failure(path_, error_);
  if (result && durable) result = SyncFile(fd_, temp_);
  // A close error counts only when nothing failed before it, so the first error is the one
  // reported.
  if (::close(fd_) != 0 && result) result = FileResult::FromErrno(path_);
  fd_ = -1;
  if (result) {
    BeforeFileChange();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) result = FileResult::FromErrno(path_);
  }
  if (!result) {
    if (::unlink(temp_.c_str()) == 0) TellFileChange(FileEvent::kRemove, temp_);
    // The file the caller makes is what failed, not its temporary name.
    return FileResult::Failure(path_, result.Error());
  }
  TellFileChange(FileEvent::kRename, temp_, 0, {}, target_);
  // The folder is synced only when durable, so the rename itself survives a lost machine.
  return durable ? SyncFolder(FolderOf(target_)) : FileResult();
}

void StagedFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  BeforeFileChange();
  if (::unlink(temp_.c_str()) == 0) TellFileChange(FileEvent::kRemove, temp_);
}

namespace {
// The files waiting: a few keep the thread from waking for each one, more only cost memory.
constexpr size_t kWaitingFiles = 32;
constexpr size_t kWaitingBytes = size_t{4} << 20;
}  // namespace

StagedFileWriter::~StagedFileWriter() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  work_.notify_one();
  thread_.join();
}

FileResult StagedFileWriter::Put(const std::string& path, std::string& bytes) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for room (under 32 files and 4 MiB). An empty queue always admits one file, however
    // large, and a recorded failure stops the wait.
    room_.wait(lock, [this] {
      return !failure_ || waiting_.empty() ||
             (waiting_.size() < kWaitingFiles && waitingBytes_ < kWaitingBytes);
    });
    if (!failure_) return failure_;
    waitingBytes_ += bytes.size();
    waiting_.push_back({path, std::move(bytes)});
    bytes.clear();
    // Hands the caller a used buffer whose capacity is kept.
    if (!spare_.empty()) {
      bytes.swap(spare_.back());
      spare_.pop_back();
    }
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  work_.notify_one();
  return {};
}

FileResult StagedFileWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  // busy_ covers the file Run has already popped but is still writing.
  room_.wait(lock, [this] { return waiting_.empty() && !busy_; });
  return failure_;
}

std::vector<std::string> StagedFileWriter::TakeWritten() {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> paths;
  paths.swap(written_);
  return paths;
}

void StagedFileWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The files handed over before the end are still written: the caller counts on them.
    work_.wait(lock, [this] { return !waiting_.empty() || quit_; });
    // With quit_ set, the queued files are still written before the thread ends.
    if (waiting_.empty()) return;
    File file = std::move(waiting_.front());
    waiting_.pop_front();
    waitingBytes_ -= file.bytes.size();
    const bool drop = !failure_;
    busy_ = true;
    // Unlocked during the disk write so that Put can queue meanwhile.
    lock.unlock();
    FileResult result;
    if (!drop) {
      StagedFile staged;
      result = staged.Open(file.path);
      if (result) {
        staged.Write(file.bytes);
        result = staged.Commit(false);
      }
    }
    file.bytes.clear();
    lock.lock();
    busy_ = false;
    if (!drop) {
      if (result)
        written_.push_back(std::move(file.path));
      else
        failure_ = std::move(result);
    }
    // At most 32 spare buffers are kept.
    if (spare_.size() < kWaitingFiles) spare_.push_back(std::move(file.bytes));
    room_.notify_one();
  }
}

}  // namespace tav
