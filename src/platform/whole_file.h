#pragma once
// The one read of a whole file for the user: its bytes come only with a verdict the caller has
// to look at (read whole, missing, no regular file, a read error at the open or later, another
// encoding, NUL bytes, larger than the caller's limit, empty or cut short where its caller
// expects otherwise), so a file that could not be read is never taken for an empty one. Every
// caller states its limit and its expectation: there is no default of either. The line
// readers (text_file.h) give the same verdict.
#include <string>
#include <string_view>

namespace tav {

// The most bytes a reader takes of a file. Every caller names its own, many times what a real
// file of its kind holds: a hostile or garbled file of gigabytes would cost minutes.
struct ReadLimit {
  constexpr explicit ReadLimit(long long most) : bytes(most) {}
  long long bytes;
};
constexpr ReadLimit KiloBytes(long long n) {
  return ReadLimit(n << 10);
}
constexpr ReadLimit MegaBytes(long long n) {
  return ReadLimit(n << 20);
}

// What the reader takes the file for.
enum class FileKind {
  kText,    // Windows-1252 text: a byte-order mark or UTF-16 is another encoding
  kBinary,  // bytes as they are (an index, a copy of a file)
};

// What a caller knows of its file besides its kind, so that a read that took every byte still
// tells a file the program never leaves so: one it never writes empty, one whose every line it
// ends (a write or copy cut short leaves its last line without its end). kNothing is a choice
// too (a file of another program, a picture): every caller names one.
enum class Expect : unsigned {
  kNothing = 0,
  kNotEmpty = 1,
  kLinesEnded = 2,
  kContent = 3,  // both
};
constexpr Expect operator|(Expect a, Expect b) {
  return static_cast<Expect>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Expects(Expect set, Expect one) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(one)) != 0;
}

enum class ReadVerdict {
  kWhole,          // every byte read
  kMissing,        // no entry of that name ("not there": ENOENT, ENOTDIR)
  kReadError,      // there, but not opened or not read to its end (an I/O error, no right to
                   // read it)
  kNotRegular,     // no regular file in its place (a folder, a FIFO, a device): looked at
                   // before it is opened, never opened for a read that could wait for ever
  kOtherEncoding,  // a text in UTF-16, or beginning with a UTF-8 mark the program never writes
  kNulBytes,       // a text holding NUL bytes: the zeroed end a lost machine leaves of a file
                   // that grew, or junk (no Windows-1252 text holds one)
  kTooLarge,       // larger than the caller's limit: not read at all
  kEmpty,          // read, but empty where the caller expects content (Expect::kNotEmpty)
  kCutShort,       // read, but its last line has no end where the caller expects every line
                   // ended (Expect::kLinesEnded)
};

enum class TextEncoding {
  kWindows1252,  // no sign of another encoding
  kUtf8Mark,     // begins with EF BB BF
  kUtf16,        // begins with a UTF-16 mark, or a NUL byte beside a character (no mark)
};

// What a read found, besides what it read.
class ReadOutcome {
 public:
  ReadVerdict Verdict() const { return verdict_; }
  bool Whole() const { return verdict_ == ReadVerdict::kWhole; }
  // Damaged, but with what it holds to keep: empty or cut short where the caller expects
  // otherwise, a text with NUL bytes (its lines without them), a text after a UTF-8 mark, or
  // one in UTF-16 read as such (every character one Windows-1252 holds).
  bool Kept() const {
    return Whole() || verdict_ == ReadVerdict::kEmpty || verdict_ == ReadVerdict::kCutShort ||
           verdict_ == ReadVerdict::kNulBytes ||
           (verdict_ == ReadVerdict::kOtherEncoding && otherKept_);
  }
  // There, but nothing of it could be read: a read error, or no regular file in its place.
  bool Unreadable() const {
    return verdict_ == ReadVerdict::kReadError || verdict_ == ReadVerdict::kNotRegular;
  }
  TextEncoding Encoding() const { return encoding_; }
  const std::string& Path() const { return path_; }
  // Bytes on the disk as far as known (for kTooLarge the size that was not read).
  long long Size() const { return size_; }
  long long Limit() const { return limit_; }

 protected:
  ReadOutcome() = default;
  ReadVerdict verdict_ = ReadVerdict::kMissing;
  TextEncoding encoding_ = TextEncoding::kWindows1252;
  std::string path_;
  long long size_ = -1;
  long long limit_ = 0;
  bool otherKept_ = false;  // kOtherEncoding with its text at hand (see Kept)
  friend class LineReader;
  friend class WholeFileReading;
};

class [[nodiscard]] WholeFile : public ReadOutcome {
 public:
  // The file's bytes after a whole read; null for every other verdict.
  const std::string* Bytes() const& { return Whole() ? &bytes_ : nullptr; }
  std::string* Bytes() & { return Whole() ? &bytes_ : nullptr; }
  // A text that begins with a UTF-8 mark: the bytes after it, for a reader that keeps what it
  // can of such a file and takes the file for damaged; null for every other file.
  const std::string* BytesAfterUtf8Mark() const& {
    return encoding_ == TextEncoding::kUtf8Mark && verdict_ == ReadVerdict::kOtherEncoding
               ? &bytes_
               : nullptr;
  }
  // The bytes of a whole read or of one Kept: for a reader that keeps what it can and takes
  // every other verdict for damage.
  const std::string* BytesKept() const& { return Kept() ? &bytes_ : nullptr; }
  // Bytes of a temporary would be gone by the next statement.
  const std::string* Bytes() && = delete;
  const std::string* BytesAfterUtf8Mark() && = delete;
  const std::string* BytesKept() && = delete;

 private:
  std::string bytes_;
  friend class WholeFileReading;
};

// Reads the file at `path` whole unless it is larger than `limit`. A text (FileKind::kText)
// in UTF-16 or with a UTF-8 mark gives kOtherEncoding (the bytes after a UTF-8 mark stay
// reachable through BytesAfterUtf8Mark; a UTF-16 text whose every character Windows-1252
// holds is kept in Windows-1252 through BytesKept); one holding NUL bytes gives kNulBytes,
// kept without its NUL end. Only "not there" is a missing file; an entry that is no regular
// file is kNotRegular (looked at before the open, which never waits); any other failed open
// (EACCES, EIO, a link loop) is a read error, and so is a failed read at any block. A file
// read whole that breaks `expect` gives kEmpty or kCutShort, its bytes kept (BytesKept).
[[nodiscard]] WholeFile ReadWholeFile(const std::string& path, ReadLimit limit, FileKind kind,
                                      Expect expect);
// The verdict for bytes read whole that `expect` judges: kWhole, kEmpty or kCutShort.
ReadVerdict VerdictOfContent(std::string_view bytes, Expect expect);

// The verdict of an open for reading that failed with `error` (errno): "not there" only when no
// entry has the name; a link to nothing is there but cannot be read.
ReadVerdict VerdictOfFailedOpen(const std::string& path, int error);
// The encoding the first bytes of a text show.
TextEncoding EncodingOfText(const char* start, size_t size);
// Opens `path` for reading without waiting (a FIFO in its place would block the open for
// ever): -1 with `verdict` set when it is missing, no regular file or cannot be opened.
int OpenRegularForReading(const std::string& path, ReadVerdict& verdict);

}  // namespace tav
