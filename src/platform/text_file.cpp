#include "platform/text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/charset.h"
#include "platform/file_change.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/seams.h"

namespace tav {

namespace {
constexpr size_t kChunk = 1 << 16;

// Opens a file for reading; `verdict` tells a missing file from one that is there but cannot be
// opened, and from an entry that is no regular file (looked at first: a FIFO never blocks).
std::FILE* OpenForReading(const std::string& path, ReadVerdict& verdict) {
  const std::string native = NativePath(path);
  if (seam::ReadFails(native)) {
    verdict = EntryExists(native) ? ReadVerdict::kReadError : ReadVerdict::kMissing;
    return nullptr;
  }
  const int fd = OpenRegularForReading(path, verdict);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    verdict = ReadVerdict::kReadError;
    ::close(fd);
  }
  return f;
}

// The first line end at or after `from` in text[0, size): `stop` where the line's bytes end,
// `next` where the next line begins. False when none lies there, or when a final CR might
// still be followed by an LF (the caller has to read on).
//
// Values: LF, CR LF and CR alone end a line; a run of CRs before an LF is one line end with it
// (a value written back with a CR it held reads whole again).
bool FindValueLineEnd(const char* text, size_t size, size_t from, bool atEnd, size_t& stop,
                      size_t& next) {
  const void* lf = std::memchr(text + from, '\n', size - from);
  const size_t nl = lf ? static_cast<const char*>(lf) - text : size;
  const void* cr = std::memchr(text + from, '\r', nl - from);
  if (!cr) {
    if (!lf) return false;
    stop = nl;
    next = nl + 1;
    return true;
  }
  const size_t at = static_cast<const char*>(cr) - text;
  size_t after = at + 1;
  while (after < size && text[after] == '\r') ++after;
  if (after == size && !atEnd) return false;  // an LF may follow in the next block
  stop = at;
  next = after < size && text[after] == '\n' ? after + 1 : at + 1;
  return true;
}

// As stored: the first line end decides whether a lone CR ends a line.
enum class LineEnds { kUnknown, kLf, kCr };
bool FindStoredLineEnd(const char* text, size_t size, size_t from, bool atEnd, LineEnds& ends,
                       size_t& stop, size_t& next) {
  if (ends == LineEnds::kLf) {
    const void* hit = std::memchr(text + from, '\n', size - from);
    if (!hit) return false;
    const size_t nl = static_cast<const char*>(hit) - text;
    stop = nl;
    if (stop > 0 && text[stop - 1] == '\r') --stop;
    next = nl + 1;
    return true;
  }
  for (size_t i = from; i < size; ++i) {
    if (text[i] == '\n') {
      if (ends == LineEnds::kUnknown) ends = LineEnds::kLf;
      stop = i;
      if (ends == LineEnds::kLf && stop > 0 && text[stop - 1] == '\r') --stop;
      next = i + 1;
      return true;
    }
    if (text[i] != '\r') continue;
    if (i + 1 == size && !atEnd) return false;  // the LF may follow in the next block
    const bool crlf = i + 1 < size && text[i + 1] == '\n';
    if (ends == LineEnds::kUnknown) ends = crlf ? LineEnds::kLf : LineEnds::kCr;
    if (ends == LineEnds::kLf) return FindStoredLineEnd(text, size, i, atEnd, ends, stop, next);
    stop = i;
    next = i + (crlf ? 2 : 1);
    return true;
  }
  return false;
}
}  // namespace

LineReader::LineReader(const std::string& path, ReadLimit limit, Lines kind, Expect expect)
    : kind_(kind), expect_(expect) {
  outcome_.Start(NativePath(path), limit.bytes);
  ReadVerdict verdict = ReadVerdict::kWhole;
  file_ = OpenForReading(path, verdict);
  if (!file_) {
    outcome_.Set(verdict);
    return;
  }
  struct stat st {};
  if (::fstat(fileno(file_), &st) != 0) {
    Fail(ReadVerdict::kReadError);
    return;
  }
  outcome_.SetSize(static_cast<long long>(st.st_size));
  if (outcome_.Size() > limit.bytes) {
    Fail(ReadVerdict::kTooLarge);
    return;
  }
  outcome_.Set(ReadVerdict::kWhole);
  buf_.resize(kChunk);
  Fill();
  if (!file_) return;
  if (end_ == 0 && Expects(expect_, Expect::kNotEmpty)) {
    outcome_.Set(ReadVerdict::kEmpty);
    return;
  }
  // An editor's byte-order mark or UTF-16: the file is not Windows-1252. After a UTF-8 mark the
  // lines are given, and the first value never starts with its bytes.
  const TextEncoding encoding = EncodingOfText(buf_.data(), end_);
  if (encoding == TextEncoding::kWindows1252) return;
  outcome_.SetEncoding(encoding);
  if (encoding == TextEncoding::kUtf16) {
    ReadUtf16();
    return;
  }
  outcome_.Set(ReadVerdict::kOtherEncoding);
  outcome_.SetOtherKept();
  if (kind_ == Lines::kValues) {
    begin_ = 3;
    consumed_ = 3;
  }
}

void LineReader::ReadUtf16() {
  // As the whole read does: read as such when every character comes through, else no line at
  // all. The whole file, decoded, is the buffer; positions count its characters, as in the
  // Windows-1252 file it was saved from (an index made of that file still finds its lines).
  while (Fill()) {
  }
  if (!file_) return;  // a read error, or grown past the limit: said as such
  std::string text;
  if (!Utf16ToCp1252Exactly(std::string_view(buf_.data(), end_), text)) {
    Fail(ReadVerdict::kOtherEncoding);
    return;
  }
  buf_.assign(text.begin(), text.end());
  begin_ = 0;
  end_ = buf_.size();
  eof_ = true;
  decoded_ = true;
  outcome_.Set(ReadVerdict::kOtherEncoding);
  outcome_.SetOtherKept();
}

void LineReader::Fail(ReadVerdict verdict) {
  outcome_.Set(verdict);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  eof_ = true;
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

bool LineReader::Fill() {
  if (eof_ || !file_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buf_.size()) buf_.resize(buf_.size() * 2);
  if (seam::ReadFails(outcome_.Path())) {
    Fail(ReadVerdict::kReadError);
    return false;
  }
  const size_t n = std::fread(buf_.data() + end_, 1, buf_.size() - end_, file_);
  if (n == 0) {
    eof_ = true;
    if (std::ferror(file_)) Fail(ReadVerdict::kReadError);
    return false;
  }
  // A file that grew past the limit while it was read is refused all the same.
  if (consumed_ - static_cast<long long>(begin_) + static_cast<long long>(end_ + n) >
      outcome_.Limit()) {
    Fail(ReadVerdict::kTooLarge);
    return false;
  }
  end_ += n;
  return true;
}

bool LineReader::Next(std::string& line) {
  while (NextStored(line)) {
    const bool nul = std::memchr(line.data(), '\0', line.size()) != nullptr;
    // No Windows-1252 text holds a NUL byte: the file is damaged, whatever else it is.
    if (nul && outcome_.Kept()) outcome_.Set(ReadVerdict::kNulBytes);
    if (kind_ == Lines::kAsStored) return true;
    if (nul) {
      ++nulLines_;
      continue;
    }
    // A UTF-8 mark further on is left from files joined into one: it is no part of a value, and
    // a value beginning with its bytes would read as the mark once it stood first in the file.
    // Files joined more than once leave marks in a row: every one goes.
    size_t marks = 0;
    while (line.compare(marks, 3, "\xEF\xBB\xBF") == 0) marks += 3;
    line.erase(0, marks);
    return true;
  }
  return false;
}

bool LineReader::NextStored(std::string& line) {
  if (!file_) return false;
  size_t scanFrom = 0;  // relative to begin_: Fill moves the buffer
  // The line up to the next line end from scanFrom on, when there is one.
  const auto take = [&](bool atEnd) {
    LineEnds ends = static_cast<LineEnds>(ends_);
    size_t stop = 0, next = 0;
    const bool found =
        kind_ == Lines::kValues
            ? FindValueLineEnd(buf_.data() + begin_, end_ - begin_, scanFrom, atEnd, stop, next)
            : FindStoredLineEnd(buf_.data() + begin_, end_ - begin_, scanFrom, atEnd, ends, stop,
                                next);
    ends_ = static_cast<int>(ends);
    if (!found) return false;
    line.assign(buf_.data() + begin_, stop);
    consumed_ += static_cast<long long>(next);
    begin_ += next;
    lastBreak_ = true;
    return true;
  };
  for (;;) {
    if (take(eof_)) return true;
    // Everything before the final CRs has been scanned; they are looked at again.
    scanFrom = end_ - begin_;
    while (scanFrom > 0 && buf_[begin_ + scanFrom - 1] == '\r') --scanFrom;
    if (!Fill()) {
      if (!file_) return false;  // a read error
      if (begin_ < end_ && buf_[end_ - 1] == '\r' && take(true)) return true;
      break;
    }
  }
  if (begin_ == end_) return false;
  line.assign(buf_.data() + begin_, end_ - begin_);
  consumed_ += static_cast<long long>(end_ - begin_);
  begin_ = end_;
  lastBreak_ = false;
  // (A file cut between CR and LF has lost no byte of its line, as for ReadWholeFile.)
  if (Expects(expect_, Expect::kLinesEnded) && outcome_.Verdict() == ReadVerdict::kWhole &&
      line.back() != '\r')
    outcome_.Set(ReadVerdict::kCutShort);
  return true;
}

bool LineReader::Seek(long long offset) {
  if (!file_ || offset < 0) return false;
  // A place inside the block read already is taken from it: readers that jump from entry to
  // entry of an index read each block once, not once per entry.
  const long long bufferStart = consumed_ - static_cast<long long>(begin_);
  if (offset >= bufferStart && offset < bufferStart + static_cast<long long>(end_)) {
    begin_ = static_cast<size_t>(offset - bufferStart);
    consumed_ = offset;
    lastBreak_ = false;
    return true;
  }
  if (decoded_) {  // the whole text is in the buffer: only its end is left
    if (offset != bufferStart + static_cast<long long>(end_)) return false;
    begin_ = end_;
    consumed_ = offset;
    lastBreak_ = false;
    return true;
  }
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  begin_ = end_ = 0;
  eof_ = false;
  lastBreak_ = false;
  consumed_ = offset;
  return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t stop = 0, next = 0;
    if (!FindValueLineEnd(text.data(), text.size(), pos, true, stop, next)) {
      lines.emplace_back(text.substr(pos));
      break;
    }
    lines.emplace_back(text.substr(pos, stop - pos));
    pos = next;
  }
  return lines;
}

TextLines ReadTextLines(const std::string& path, ReadLimit limit, LineKind kind, Expect expect) {
  WholeFile file = ReadWholeFile(path, limit, FileKind::kText, expect);
  TextLines out;
  static_cast<ReadOutcome&>(out) = file;
  const std::string* bytes = file.BytesKept();
  if (!bytes) return out;
  const std::string_view text(*bytes);
  const bool values = kind == LineKind::kValues;
  // Room for every line at once: a list grown by doubling copies itself and, past the heap's
  // threshold, is mapped and unmapped on its own at every read.
  out.lines_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  LineEnds ends = LineEnds::kUnknown;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t stop = 0, next = 0;
    const bool found =
        values ? FindValueLineEnd(text.data(), text.size(), pos, true, stop, next)
               : FindStoredLineEnd(text.data(), text.size(), pos, true, ends, stop, next);
    if (!found) stop = next = text.size();
    out.cutShort_ = !found;
    std::string_view line = text.substr(pos, stop - pos);
    pos = next;
    if (values) {
      if (line.find('\0') != std::string_view::npos) {
        ++out.nulLines_;
        continue;
      }
      // A UTF-8 mark further on is left from files joined into one: no part of a value.
      while (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    }
    out.lines_.emplace_back(line);
  }
  return out;
}

namespace {
void RemoveTemporary(const std::string& temp) {
  if (::unlink(temp.c_str()) == 0) TellFileChange(FileEvent::kRemove, temp);
}
}  // namespace

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes) {
  const std::string target = DiskPath(path);
  const std::string temp = target + ".$$$" + std::to_string(getpid());
  BeforeFileChange();
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return FileResult::FromErrno(path);
  TellFileChange(FileEvent::kCreate, temp);
  size_t toWrite = bytes.size();
  const long long cut = seam::AtomicWriteCut();
  const bool fault = cut >= 0;
  if (fault) toWrite = std::min<size_t>(toWrite, static_cast<size_t>(cut));
  const bool steps = seam::AtomicWriteStepsHeard();
  if (steps) seam::AtomicWriteStep(0);
  BeforeFileChange();
  // Two halves, so that a test can stop the process in the middle of the data.
  const size_t half = steps ? toWrite / 2 : toWrite;
  FileResult result = WriteAllAt(fd, temp, 0, bytes.data(), half);
  if (half < toWrite && result) {
    if (steps) seam::AtomicWriteStep(1);
    result =
        WriteAllAt(fd, temp, static_cast<long long>(half), bytes.data() + half, toWrite - half);
  }
  // The data is on the disk before the name points at it: a lost machine leaves the old file
  // or the new one, never a name over missing data.
  if (result && !fault) result = SyncFile(fd, temp);
  if (::close(fd) != 0 && result) result = FileResult::FromErrno(path);
  if (fault) return FileResult::Failure(path, EIO);  // the "process" died before the rename
  if (steps) seam::AtomicWriteStep(2);
  if (result) {
    BeforeFileChange();
    if (::rename(temp.c_str(), target.c_str()) != 0) result = FileResult::FromErrno(path);
  }
  if (!result) {
    RemoveTemporary(temp);
    // The user's file is what failed, not the temporary one beside it.
    return FileResult::Failure(path, result.Error());
  }
  TellFileChange(FileEvent::kRename, temp, 0, {}, target);
  if (steps) seam::AtomicWriteStep(3);
  // The new name lasts a lost machine only once its folder is on the disk as well.
  return SyncFolder(FolderOf(target));
}

std::string TextLinesBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  return bytes;
}

FileResult WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  return WriteFileAtomic(path, TextLinesBytes(lines));
}

namespace {
// "name.$$$<pid>" of a whole-file write whose process no longer runs.
bool StaleTemporaryFile(const std::string& name) {
  const size_t mark = name.rfind(".$$$");
  if (mark == std::string::npos || mark + 4 >= name.size()) return false;
  long pid = 0;
  for (size_t i = mark + 4; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 100000000) return false;
    pid = pid * 10 + (name[i] - '0');
  }
  if (pid <= 0 || pid == getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
}  // namespace

void RemoveStaleTemporaryFiles(const std::string& folder, int depth) {
  if (folder.empty()) return;  // never the working folder
  const std::string base = WithSeparator(NativePath(folder));
  for (const std::string& name : ListFolder(base)) {
    const std::string path = base + name;
    if (StaleTemporaryFile(name) && FileExists(path))
      (void)RemoveFile(path);  // a clearing up: what is left stays for the next start
    else if (depth > 0 && IsRealFolder(path))
      RemoveStaleTemporaryFiles(path, depth - 1);
  }
}

std::string FreeDamagedName(const std::string& path) {
  std::string copy = NativePath(path) + ".damaged";
  for (int n = 2; EntryExists(copy) && n < 100; ++n)
    copy = NativePath(path) + ".damaged-" + std::to_string(n);
  return copy;
}

std::string KeepDamagedCopy(const std::string& path, ReadLimit limit, FileResult* failure) {
  const auto failed = [failure](FileResult why) {
    if (failure) *failure = std::move(why);
    return std::string();
  };
  const WholeFile file = ReadWholeFile(path, limit, FileKind::kBinary, Expect::kNothing);
  const std::string* bytes = file.Bytes();
  if (!bytes) {
    if (file.Verdict() == ReadVerdict::kMissing) return failed(FileResult::Failure(path, ENOENT));
    return failed(
        FileResult::Failure(path, file.Verdict() == ReadVerdict::kTooLarge ? EFBIG : EIO));
  }
  // Never over an older copy: when every name is taken the copy fails (EEXIST).
  const std::string copy = FreeDamagedName(path);
  if (FileResult written = WriteNewFile(copy, *bytes); !written) return failed(written);
  return copy;
}

std::string MoveAsideDamaged(const std::string& path, FileResult* failure) {
  const auto failed = [failure](FileResult why) {
    if (failure) *failure = std::move(why);
    return std::string();
  };
  const std::string aside = FreeDamagedName(path);
  if (EntryExists(aside)) return failed(FileResult::Failure(aside, EEXIST));
  if (FileResult renamed = RenameFile(path, aside); !renamed) return failed(renamed);
  return aside;
}

namespace {
// Syncs what an append wrote (and, for a file it made, the folder's new name).
FileResult SyncAppended(std::FILE* f, const std::string& path, const std::string& disk, bool made,
                        AppendSync sync) {
  if (sync == AppendSync::kLog) return {};
  if (std::fflush(f) != 0) return FileResult::FromErrno(path);
  if (FileResult r = SyncFile(fileno(f), disk); !r) return FileResult::Failure(path, r.Error());
  return made ? SyncFolder(FolderOf(disk)) : FileResult();
}
bool EntryMissing(const std::string& disk) {
  struct stat st;
  return ::lstat(disk.c_str(), &st) != 0 && errno == ENOENT;
}
// The end of an append: the stream closed (a delayed write failure is one as well).
FileResult CloseAppended(std::FILE* f, const std::string& path, FileResult result) {
  if (std::fclose(f) != 0 && result) return FileResult::FromErrno(path);
  return result;
}
// What a write by stdio that took `put` of `size` bytes leaves to report.
FileResult AppendWritten(std::FILE* f, const std::string& path, size_t put, size_t size) {
  if (put != size || std::fflush(f) != 0) return FileResult::FromErrno(path);
  return {};
}
}  // namespace

FileResult AppendFileBytes(const std::string& path, std::string_view bytes, AppendSync sync) {
  BeforeFileChange();
  const std::string disk = DiskPath(path);
  const bool made = EntryMissing(disk);
  std::FILE* f = std::fopen(disk.c_str(), "ab");
  if (!f) return FileResult::FromErrno(path);
  if (made) TellFileChange(FileEvent::kCreate, disk);
  errno = 0;
  const size_t put = std::fwrite(bytes.data(), 1, bytes.size(), f);
  FileResult result = AppendWritten(f, path, put, bytes.size());
  TellFileChange(FileEvent::kWrite, disk, -1, bytes.substr(0, put));
  if (result) result = SyncAppended(f, path, disk, made, sync);
  return CloseAppended(f, path, result);
}

FileResult AppendTextLines(const std::string& path, std::string_view lines, AppendSync sync) {
  BeforeFileChange();
  const std::string disk = DiskPath(path);
  const bool made = EntryMissing(disk);
  std::FILE* f = std::fopen(disk.c_str(), "a+b");
  if (!f) return FileResult::FromErrno(path);
  if (made) TellFileChange(FileEvent::kCreate, disk);
  std::string bytes;
  if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) > 0) {
    // A last byte that cannot be read gets a line end as well: an empty line costs nothing.
    const int last = std::fseek(f, -1, SEEK_END) == 0 ? std::fgetc(f) : EOF;
    if (last == '\r')
      bytes = "\n";
    else if (last != '\n')
      bytes = "\r\n";
  }
  bytes += lines;
  errno = 0;
  // (appends go to the end in any case)
  const bool atEnd = std::fseek(f, 0, SEEK_END) == 0;
  const size_t put = atEnd ? std::fwrite(bytes.data(), 1, bytes.size(), f) : 0;
  FileResult result = AppendWritten(f, path, put, bytes.size());
  TellFileChange(FileEvent::kWrite, disk, -1, std::string_view(bytes).substr(0, put));
  if (result) result = SyncAppended(f, path, disk, made, sync);
  return CloseAppended(f, path, result);
}

}  // namespace tav
