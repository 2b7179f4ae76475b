/*
 * Implements the memory and read-only file streams behind TStream. Size finds the length by
 * seeking to the end and back. The memory stream keeps its bytes and a position that may lie past
 * the end, where Read returns 0 and Write fills the gap with zero bytes. The file stream turns a
 * read error into EReadError.
 */
#include "pictures/jpeg_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/paths.h"

namespace tav {

// The position is put back, so Size can be called between reads.
int64_t TStream::Size() {
  int64_t pos = Position();
  int64_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

long TMemoryStream::Read(void* buffer, long count) {
  if (count <= 0 || pos_ >= data_.size()) return 0;
  size_t n = std::min(static_cast<size_t>(count), data_.size() - pos_);
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return static_cast<long>(n);
}

long TMemoryStream::Write(const void* buffer, long count) {
  if (count <= 0) return 0;
  size_t n = static_cast<size_t>(count);
  // After a seek past the end, std::string::resize fills the gap with zero bytes.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  std::memcpy(data_.data() + pos_, buffer, n);
  pos_ += n;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soFromBeginning ? 0
                 : origin == soFromCurrent ? static_cast<int64_t>(pos_)
                                           : static_cast<int64_t>(data_.size());
  // A position below 0 becomes 0; positions past the end are kept.
  pos_ = static_cast<size_t>(std::max<int64_t>(0, base + offset));
  return static_cast<int64_t>(pos_);
}

std::string TMemoryStream::TakeBytes() {
  // The moved-from string is cleared, because its contents are unspecified.
  std::string bytes = std::move(data_);
  data_.clear();
  pos_ = 0;
  return bytes;
}

TFileStream::TFileStream(const std::string& path) : file_(path) {
  if (!file_.IsOpen()) throw EFOpenError("Cannot open file \"" + path + "\"");
}

TFileStream::~TFileStream() = default;

long TFileStream::Read(void* buffer, long count) {
  if (count <= 0) return 0;
  const long long got = file_.ReadFull(buffer, static_cast<size_t>(count));
  // A read error is no end of the picture: the decoder stops with an error, not a short image.
  if (got < 0) throw EReadError("Cannot read file");
  return static_cast<long>(got);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
  // A seek that fails (before the start) leaves the position where it was.
  if (offset != 0 || origin != soFromCurrent) file_.Seek(offset, whence);
  return static_cast<int64_t>(file_.Seek(0, SEEK_CUR));
}

}  // namespace tav
