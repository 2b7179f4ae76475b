#pragma once
// Small helpers shared by the readers of the food database files: where they lie, reading
// lines from a byte offset.
#include <string>

#include "platform/file_result.h"
#include "platform/text_file.h"

namespace tav {

// The language folder (option 52) and the data folder (option 2), each ending with '/';
// "" before the options exist.
std::string BlsLanguageFolder();
std::string BlsDataFolder();

// A file of the food database that gave no lines (or not all) for a reason of the disk, missing
// or a read error, as the failure of that file for the message that says so; done for a whole
// read and for one over its limit or in another encoding (1079 and 1160 say those).
FileResult BlsReadFailure(const ReadOutcome& read);

// The food database's Names.bls and Data.bls: a few megabytes for the largest tables.
constexpr ReadLimit kFoodFileLimit = MegaBytes(256);

// A file of the food database read line by line from any byte offset (at most kFoodFileLimit).
// Lines are read whole, whatever their length; CR LF and LF both end a line and are removed.
// A file over the limit or in another encoding is said (1079, 1160) and counts as not opened.
// The file is closed by the destructor.
class BlsLineFile {
 public:
  explicit BlsLineFile(const std::string& path, LineKind kind = LineKind::kAsStored);
  ~BlsLineFile();
  BlsLineFile(const BlsLineFile&) = delete;
  BlsLineFile& operator=(const BlsLineFile&) = delete;

  // Opened and read whole so far.
  bool IsOpen() const { return reader_.Verdict() == ReadVerdict::kWhole; }
  // True when the file could not be opened or read to its end: a line not given is then no
  // end of the file.
  bool Failed() const { return !IsOpen(); }
  // BlsReadFailure of the reading so far.
  FileResult Failure() const { return BlsReadFailure(reader_.Outcome()); }
  // Moves to a byte offset from the start; false when the offset is negative or the seek fails.
  bool Seek(long offset);
  // The next line without its line end; false at the end of the file.
  bool Next(std::string& line);

 private:
  LineReader reader_;
};

}  // namespace tav
