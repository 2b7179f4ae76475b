#pragma once
// The guard every store puts before writing its file anew. A file that could not be read whole
// is never written over without a word: a damaged one (read in part) is first kept as
// "<file>.damaged" and the user told once; one that could not be read at all (an I/O error,
// a folder in its place) is written over only when the user agrees, after it was moved aside.
#include <string>
#include <vector>

#include "platform/whole_file.h"

namespace tav {

class LineReader;
class TextLines;

// The largest file a store reads, by the file's name: many times what a real one holds (the
// shipped ingredients are 66 KB, a shopping list of a year a few KB). Every store file read at
// the start or when a window opens is read with it as its limit.
// The same limits hold for the tables read whole at the start or when a window opens (the
// food database's Fields.bls, Structure.bls and Index.bls, umlconvs.dat, the language file).
long long StoreFileLimit(const std::string& path);
inline ReadLimit StoreReadLimit(const std::string& path) {
  return ReadLimit(StoreFileLimit(path));
}

// Message 1079 for a file of `size` bytes that is not read because it is over `limit`: said
// once per file and run, however many stores, windows and readers meet it.
void SayFileTooLarge(const std::string& path, long long size, long long limit);
// True the first time a file is to be said as too large or unreadable in this run: a file read
// by several stores, or at every opening of a window, is said once.
bool FirstWordOn(const std::string& path);
// Bytes as megabytes for a message: whole ones as they are, else rounded up to a tenth.
std::string MegabytesText(long long bytes);
// The message that says why a read gave no whole file: over its limit (1079), in another
// encoding (1160), a read error (`readErrorText`); empty for a whole or a missing file.
std::string ReadVerdictText(const ReadOutcome& read, int readErrorText);
// Says why a read gave no whole file, once per file and run however many readers meet it: over
// its limit (1079), in another encoding (1160), empty (1260) or cut short (1261) where its
// reader expects otherwise, a read error (`readErrorText`: 1137 where the
// store asks before it writes over the file, 1131 where nothing is ever written over it).
// Nothing for a whole or a missing file. True when the read gave a whole or missing file.
bool SayReadVerdict(const ReadOutcome& read, int readErrorText);
// The same for every verdict but a read error, no regular file and a missing file (over its
// limit, another encoding, NUL bytes, empty or cut short), for a reader that says those in
// words of its own; true when the read gave none of them.
bool SayTooLargeOrOtherEncoding(const ReadOutcome& read);
// A table the program only reads, its lines as ReadTextLines gives them (at most
// StoreFileLimit): false, with no lines, when the file is missing, far too large (1079), in
// another encoding (1160), breaks `expect` (empty 1260, cut inside its last line 1261) or
// cannot be read to its end (1137), each said once per file and run; never the part before
// the error.
// With `notRead` the reason is put there and not said (empty for a missing file).
[[nodiscard]] bool ReadTableLines(const std::string& path, std::vector<std::string>& lines,
                                  Expect expect, std::string* notRead = nullptr);

// How a store found its file when it read it.
enum class FileFound {
  kWhole,       // read to its end, every line understood (or the store wrote it since)
  kMissing,     // no file: the store starts empty or with its defaults
  kDamaged,     // read, but lines were passed over or cut short
  kUnreadable,  // there, but it could not be opened or read to its end
};

class StoreFileGuard {
 public:
  // After a read of `path`.
  void Read(const std::string& path, FileFound found);
  // The same from what a read gave: the verdict, and `damaged` when the lines read were not all
  // understood. Lines passed over for a NUL byte and another encoding make the file damaged
  // (the lines after a UTF-8 mark are the store's). A file that is there but could not be read
  // is said at once (a read error 1137, over its limit 1079, once per file and run): the store
  // shows without it from now on, not first at its next save.
  void Read(const ReadOutcome& read, bool damaged);
  void Read(const TextLines& read, bool damaged);
  void Read(const LineReader& read, bool damaged);
  FileFound Found() const { return found_; }
  bool Refused() const { return refused_; }

  // Before the file is written anew: true when it may be. A damaged file is kept as
  // "<file>.damaged" and message 1076 says so; an unreadable one asks message 1077 (Yes:
  // moved aside as "<file>.damaged", No: left as it is). Without that copy nothing is written
  // (message 1078). Said once: after a No or a failed copy, later writes are refused quietly.
  bool MayWrite();

 private:
  std::string path_;
  FileFound found_ = FileFound::kMissing;
  bool refused_ = false;
};

}  // namespace tav
