#pragma once
// Text files as the data files hold them: Windows-1252 bytes, lines ended by CR LF (LF alone and
// CR alone, as old Mac editors write or a file cut between CR and LF holds, are read as well).
// Lines are always read whole, whatever their length.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_result.h"
#include "platform/whole_file.h"

namespace tav {

// How a text's lines end.
enum class LineKind {
  // Values: CR LF, LF and CR alone end a line (CRs right before an LF belong to that line end),
  // so no line holds a line end. A line holding a NUL byte (junk) is passed over and counted: no
  // value of a Windows-1252 file holds one.
  kValues,
  // As stored (the lexicon, whose texts keep "CR CR LF", and files whose lines count by their
  // place): the first line end decides, a lone CR stays in its line unless the first line ends
  // with one; every line is returned.
  kAsStored,
};

// Reads a file line by line through a buffer; a line never splits at the buffer's size. For the
// files read by position or too large to hold at once; every other text goes through
// ReadTextLines. Its Verdict is the whole-file read's: a file over the limit gives no line, a
// read error ends the lines, and only once Next gave false is kWhole the whole file. UTF-16 is
// read as such when every character comes through (kOtherEncoding, Kept; positions count its
// characters), and gives no line otherwise.
// A file that breaks `expect` gives kEmpty at once, kCutShort with its bare last line; a line
// holding a NUL byte makes it kNulBytes.
class LineReader {
 public:
  using Lines = LineKind;
  LineReader(const std::string& path, ReadLimit limit, Lines kind, Expect expect);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The verdict so far: kMissing, kReadError (at the open or at a read), kTooLarge and
  // kOtherEncoding are known at once; kOtherEncoding for a UTF-8 mark gives the lines after it,
  // for UTF-16 its lines when Kept (every character came through), none otherwise. kWhole
  // means the whole file once Next gave false.
  ReadVerdict Verdict() const { return outcome_.Verdict(); }
  const ReadOutcome& Outcome() const { return outcome_; }
  // The next line without its line end. False at the end (or at a read error).
  bool Next(std::string& line);
  // Lines passed over for a NUL byte so far (Lines::kValues): the file is not what its reader
  // takes, and a store that writes it anew keeps it first.
  int NulLines() const { return nulLines_; }
  // True when the last line returned was ended by a line break (false for a final bare line).
  bool LastHadBreak() const { return lastBreak_; }
  // Bytes consumed so far (the position after the last line returned).
  long long Position() const { return consumed_; }
  // Goes on reading at a byte offset of the file; false when the file cannot seek there.
  bool Seek(long long offset);

 private:
  bool Fill();
  void ReadUtf16();
  bool NextStored(std::string& line);
  void Fail(ReadVerdict verdict);
  std::FILE* file_ = nullptr;
  Lines kind_;
  Expect expect_;
  struct OutcomeState : ReadOutcome {
    void Set(ReadVerdict v) { verdict_ = v; }
    void SetEncoding(TextEncoding e) { encoding_ = e; }
    void Start(const std::string& path, long long limit) {
      path_ = path;
      limit_ = limit;
    }
    void SetSize(long long size) { size_ = size; }
    void SetOtherKept() { otherKept_ = true; }
  } outcome_;
  int ends_ = 0;  // how lines end, once the first line end has told (Lines::kAsStored)
  int nulLines_ = 0;
  std::vector<char> buf_;
  size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
  bool decoded_ = false;  // UTF-16 read as such: the whole text is in the buffer
  bool lastBreak_ = false;
  long long consumed_ = 0;
};

// A text file's lines as LineReader gives them, read whole with ReadWholeFile (FileKind::kText).
class [[nodiscard]] TextLines : public ReadOutcome {
 public:
  // The lines of a whole read; null for every other verdict.
  const std::vector<std::string>* Lines() const& { return Whole() ? &lines_ : nullptr; }
  std::vector<std::string>* Lines() & { return Whole() ? &lines_ : nullptr; }
  // A text that begins with a UTF-8 mark: the lines after it, for a reader that keeps what it
  // can of such a file and takes the file for damaged; null for every other file.
  const std::vector<std::string>* LinesAfterUtf8Mark() const& {
    return encoding_ == TextEncoding::kUtf8Mark && verdict_ == ReadVerdict::kOtherEncoding
               ? &lines_
               : nullptr;
  }
  // The lines of a whole read or of one Kept (after a UTF-8 mark, empty or cut short where the
  // caller expects otherwise): for a store that keeps what it can and takes the rest for damage.
  const std::vector<std::string>* LinesKept() const& { return Kept() ? &lines_ : nullptr; }
  std::vector<std::string>* LinesKept() & { return Kept() ? &lines_ : nullptr; }
  const std::vector<std::string>* Lines() && = delete;
  const std::vector<std::string>* LinesAfterUtf8Mark() && = delete;
  const std::vector<std::string>* LinesKept() && = delete;
  // Lines passed over for a NUL byte (LineKind::kValues).
  int NulLines() const { return nulLines_; }
  // The last line has no line end, whatever the caller expects (a file read with
  // Expect::kLinesEnded gives kCutShort for it).
  bool CutShort() const { return cutShort_; }

 private:
  friend TextLines ReadTextLines(const std::string& path, ReadLimit limit, LineKind kind,
                                 Expect expect);
  std::vector<std::string> lines_;
  int nulLines_ = 0;
  bool cutShort_ = false;
};

// The lines of a text file read whole (at most `limit` bytes), as LineReader gives them; a file
// that breaks `expect` gives kEmpty or kCutShort with its lines (LinesKept).
[[nodiscard]] TextLines ReadTextLines(const std::string& path, ReadLimit limit, LineKind kind,
                                      Expect expect);
[[nodiscard]] inline TextLines ReadTextLines(const std::string& path, ReadLimit limit,
                                             Expect expect) {
  return ReadTextLines(path, limit, LineKind::kValues, expect);
}
// Splits text into lines the way LineReader gives values (CR, LF and CR LF end a line; lines
// holding a NUL byte are kept: the callers judge them).
std::vector<std::string> SplitLines(std::string_view text);

// Replaces (or creates) a file: writes a temporary file in the same folder, syncs it, renames
// it over the target and syncs the folder, so the old file stays whole if anything fails, and a
// lost machine leaves the old file or the new one. A failure when any step failed, a sync
// included: the new file may then not be on the disk.
FileResult WriteFileAtomic(const std::string& path, std::string_view bytes);
// The lines joined with CR LF after each, written atomically.
FileResult WriteTextLines(const std::string& path, const std::vector<std::string>& lines);
// The bytes WriteTextLines writes: each line with CR LF after it.
std::string TextLinesBytes(const std::vector<std::string>& lines);
// Whether an append is on the disk before it is reported: a store's, always; a log's lines
// are not worth a disk wait each.
enum class AppendSync { kDurable, kLog };
// Appends bytes to a file (created when missing); a failure unless every byte was written and,
// kDurable, synced (a new file with its folder).
FileResult AppendFileBytes(const std::string& path, std::string_view bytes,
                           AppendSync sync = AppendSync::kDurable);
// Appends whole lines (each ended by CR LF) to a text file: a last line the file holds without
// its line end (a write cut short, an editor) is ended first, so the new lines never join it.
// Synced as AppendFileBytes.
FileResult AppendTextLines(const std::string& path, std::string_view lines,
                           AppendSync sync = AppendSync::kDurable);

// Removes the temporary files ("name.$$$<pid>") that WriteFileAtomic of a process that has
// ended left in `folder` and, `depth` levels down, in its subfolders.
void RemoveStaleTemporaryFiles(const std::string& folder, int depth = 0);

// Keeps a copy of a damaged file beside it before it is written anew: "name.damaged", or
// "name.damaged-2" ... "-99" when such a copy exists already; never over a copy (with every name
// taken it fails, EEXIST). The copy's path; empty when the file cannot be read whole within
// `limit` or the copy cannot be written (`failure`, when given, says which file failed and why).
[[nodiscard]] std::string KeepDamagedCopy(const std::string& path, ReadLimit limit,
                                          FileResult* failure = nullptr);
// The name KeepDamagedCopy would give the copy now ("-99" when every name is taken: a caller
// never writes over it).
std::string FreeDamagedName(const std::string& path);
// Keeps a file that cannot be read at all under that name by renaming it; the new path, empty
// when the rename failed (`failure`, when given, says why).
[[nodiscard]] std::string MoveAsideDamaged(const std::string& path, FileResult* failure = nullptr);

}  // namespace tav
