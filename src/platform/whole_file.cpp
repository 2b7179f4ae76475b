#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/charset.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "platform/text_file.h"

namespace tav {

namespace {
constexpr size_t kBlock = 1 << 16;  // one read; the test hook of read errors counts these
}  // namespace

ReadVerdict VerdictOfFailedOpen(const std::string& path, int error) {
  if (error != ENOENT && error != ENOTDIR) return ReadVerdict::kReadError;
  struct stat st {};
  return ::lstat(DiskPath(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)
             ? ReadVerdict::kMissing
             : ReadVerdict::kReadError;
}

TextEncoding EncodingOfText(const char* start, size_t size) {
  const auto starts = [&](std::string_view mark) {
    return size >= mark.size() && std::memcmp(start, mark.data(), mark.size()) == 0;
  };
  if (starts("\xEF\xBB\xBF")) return TextEncoding::kUtf8Mark;
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) return TextEncoding::kUtf16;
  // UTF-16 without its mark: a character beside a NUL byte. A Windows-1252 text holds no NUL,
  // and a file of zeros (blocks never written) is junk, not another encoding.
  if (size >= 2 && (start[0] == '\0') != (start[1] == '\0')) return TextEncoding::kUtf16;
  return TextEncoding::kWindows1252;
}

int OpenRegularForReading(const std::string& path, ReadVerdict& verdict) {
  const std::string disk = DiskPath(path);
  struct stat st {};
  // Looked at first: the open of a FIFO would wait for a writer that never comes.
  if (::stat(disk.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    verdict = ReadVerdict::kNotRegular;
    return -1;
  }
  // Without waiting all the same: the entry may change between the look and the open.
  const int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    verdict = VerdictOfFailedOpen(path, errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    verdict = ReadVerdict::kNotRegular;
    return -1;
  }
  // Reads of a regular file wait for the disk as they should.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

ReadVerdict VerdictOfContent(std::string_view bytes, Expect expect) {
  if (bytes.empty())
    return Expects(expect, Expect::kNotEmpty) ? ReadVerdict::kEmpty : ReadVerdict::kWhole;
  if (Expects(expect, Expect::kLinesEnded) && bytes.back() != '\n' && bytes.back() != '\r')
    return ReadVerdict::kCutShort;
  return ReadVerdict::kWhole;
}

class WholeFileReading {
 public:
  // The verdicts only a text has: another encoding, NUL bytes.
  static void JudgeText(WholeFile& out) {
    std::string& bytes = out.bytes_;
    out.encoding_ = EncodingOfText(bytes.data(), bytes.size());
    if (out.encoding_ == TextEncoding::kUtf8Mark) {
      out.verdict_ = ReadVerdict::kOtherEncoding;
      out.otherKept_ = true;
      bytes.erase(0, 3);  // BytesAfterUtf8Mark
      return;
    }
    if (out.encoding_ == TextEncoding::kUtf16) {
      out.verdict_ = ReadVerdict::kOtherEncoding;
      // Read as such when every character comes through; nothing of it otherwise.
      std::string text;
      out.otherKept_ = Utf16ToCp1252Exactly(bytes, text);
      bytes = out.otherKept_ ? std::move(text) : std::string();
      return;
    }
    if (std::memchr(bytes.data(), '\0', bytes.size()) == nullptr) return;
    out.verdict_ = ReadVerdict::kNulBytes;
    // A zeroed end holds nothing: what is kept ends where the text does (judged as such).
    const size_t end = bytes.find_last_not_of('\0');
    bytes.resize(end == std::string::npos ? 0 : end + 1);
  }

  static WholeFile Read(const std::string& path, ReadLimit limit, FileKind kind, Expect expect) {
    WholeFile out;
    out.path_ = NativePath(path);
    out.limit_ = limit.bytes;
    const auto fail = [&](ReadVerdict verdict) {
      out.verdict_ = verdict;
      out.bytes_.clear();
      return std::move(out);
    };
    if (seam::ReadFails(out.path_))
      return fail(EntryExists(out.path_) ? ReadVerdict::kReadError : ReadVerdict::kMissing);
    ReadVerdict notOpened = ReadVerdict::kReadError;
    const int fd = OpenRegularForReading(path, notOpened);
    if (fd < 0) return fail(notOpened);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      return fail(ReadVerdict::kReadError);
    }
    out.size_ = static_cast<long long>(st.st_size);
    if (out.size_ > limit.bytes) {
      ::close(fd);
      return fail(ReadVerdict::kTooLarge);
    }
    // One buffer of the file's size, read into in place: no growth that copies what was read
    // and leaves room for as much again. Past its end a small block finds the end of the file,
    // or what it grew by while it was read.
    std::string& bytes = out.bytes_;
    bytes.resize(static_cast<size_t>(out.size_));
    size_t have = 0;
    char beyond[4096];
    bool ok = true;
    for (;;) {
      if (seam::ReadFails(out.path_)) {
        ok = false;
        break;
      }
      const bool inside = have < bytes.size();
      char* into = inside ? bytes.data() + have : beyond;
      const size_t room = inside ? std::min(kBlock, bytes.size() - have) : sizeof beyond;
      const ssize_t got = ::read(fd, into, room);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ok = false;
      if (got <= 0) break;
      if (inside) {
        have += static_cast<size_t>(got);
      } else {
        bytes.append(beyond, static_cast<size_t>(got));
        have = bytes.size();
      }
      // A file that grew past the limit while it was read is refused all the same.
      if (static_cast<long long>(have) > limit.bytes) {
        ::close(fd);
        out.size_ = static_cast<long long>(have);
        return fail(ReadVerdict::kTooLarge);
      }
    }
    bytes.resize(have);  // a file that shrank while it was read
    ::close(fd);
    if (!ok) return fail(ReadVerdict::kReadError);
    out.size_ = static_cast<long long>(bytes.size());
    out.verdict_ = VerdictOfContent(bytes, expect);
    if (kind == FileKind::kText) JudgeText(out);
    return out;
  }
};

WholeFile ReadWholeFile(const std::string& path, ReadLimit limit, FileKind kind, Expect expect) {
  return WholeFileReading::Read(path, limit, kind, expect);
}

}  // namespace tav
