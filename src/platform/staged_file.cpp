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

}  // namespace tav
