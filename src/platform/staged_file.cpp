#include "platform/staged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_change.h"
#include "platform/paths.h"

namespace tav {

namespace {
constexpr size_t kBufferSize = 1 << 16;
}

bool StagedFile::Open(const std::string& path) {
  Discard();
  target_ = DiskPath(path);
  temp_ = target_ + ".$$$" + std::to_string(getpid());
  BeforeFileChange();
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  TellFileChange(FileEvent::kCreate, temp_);
  buf_.clear();
  written_ = 0;
  failed_ = false;
  return true;
}

bool StagedFile::Flush() {
  if (buf_.empty() || failed_) return !failed_;
  BeforeFileChange();
  if (!WriteAllAt(fd_, temp_, written_, buf_.data(), buf_.size())) failed_ = true;
  written_ += static_cast<long long>(buf_.size());
  buf_.clear();
  return !failed_;
}

void StagedFile::Write(std::string_view bytes) {
  if (fd_ < 0) return;
  buf_.append(bytes);
  if (buf_.size() >= kBufferSize) Flush();
}

bool StagedFile::Commit(bool durable) {
  if (fd_ < 0) return false;
  bool ok = Flush() && (!durable || SyncFile(fd_, temp_));
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) BeforeFileChange();
  if (!ok || ::rename(temp_.c_str(), target_.c_str()) != 0) {
    if (::unlink(temp_.c_str()) == 0) TellFileChange(FileEvent::kRemove, temp_);
    return false;
  }
  TellFileChange(FileEvent::kRename, temp_, 0, {}, target_);
  return !durable || SyncFolder(FolderOf(target_));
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

bool StagedFileWriter::Put(const std::string& path, std::string& bytes) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] {
      return failed_ || waiting_.empty() ||
             (waiting_.size() < kWaitingFiles && waitingBytes_ < kWaitingBytes);
    });
    if (failed_) return false;
    waitingBytes_ += bytes.size();
    waiting_.push_back({path, std::move(bytes)});
    bytes.clear();
    if (!spare_.empty()) {
      bytes.swap(spare_.back());
      spare_.pop_back();
    }
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  work_.notify_one();
  return true;
}

bool StagedFileWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  room_.wait(lock, [this] { return waiting_.empty() && !busy_; });
  return !failed_;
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
    if (waiting_.empty()) return;
    File file = std::move(waiting_.front());
    waiting_.pop_front();
    waitingBytes_ -= file.bytes.size();
    const bool drop = failed_;
    busy_ = true;
    lock.unlock();
    bool ok = drop;
    if (!drop) {
      StagedFile staged;
      ok = staged.Open(file.path);
      if (ok) {
        staged.Write(file.bytes);
        ok = staged.Commit(false);
      }
    }
    file.bytes.clear();
    lock.lock();
    busy_ = false;
    if (!drop) {
      if (ok)
        written_.push_back(std::move(file.path));
      else
        failed_ = true;
    }
    if (spare_.size() < kWaitingFiles) spare_.push_back(std::move(file.bytes));
    room_.notify_one();
  }
}

}  // namespace tav
