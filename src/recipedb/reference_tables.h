#pragma once
// What the reference tables (categories, ingredients, units) share: the entries they hand to
// list and combo boxes, and how they stand to their files.
#include <string>
#include <vector>

#include "platform/file_result.h"
#include "services/store_file.h"

namespace tav {

// One entry for a list or combo box filled by a reference table: the text shown and the number
// the window keeps as the item's data (an id or a table position).
struct ListItem {
  std::string text;
  int data = 0;
};

// The reference file `name` in the language folder (option 52), found without regard to case.
std::string LanguageFolderFile(const std::string& name);

// How a reference table stands to its file.
struct ReferenceFile {
  ReferenceFile() = default;
  explicit ReferenceFile(bool asks) : asksBeforeWrite(asks) {}

  // The table holds what is on disk: true after a read and when there is no file at all; it
  // stays as it was when an existing file cannot be read (or is too large to be read).
  bool holds = false;
  bool tooLarge = false;  // the last read refused the file (message 1079 said it)
  // kEmpty or kCutShort when the last read found the file so where its table expects
  // otherwise: the table holds what was there, but what needs the table whole stops.
  ReadVerdict damage = ReadVerdict::kWhole;
  // The last read found no file or met a read error: the file and the reason, for a table
  // that says its file could not be read; done after every other read.
  FileResult unread;
  // A list that asks at its save before it replaces a file it could not read (the key
  // figures): an unreadable file is then said as the guard says it (1137, once per file and
  // run), not as a table that is never written over (1131).
  bool asksBeforeWrite = false;
  // A file read in part (lines in another encoding, no line the table could take) is kept as
  // "<file>.damaged" and said before it is written anew.
  StoreFileGuard guard;

  // Why what needs the table whole (an export) stops: `unreadText` when the table does not hold
  // the file, 1260 or 1261 when it was read empty or cut short; empty when it was read whole.
  std::string NotWholeText(const std::string& path, int unreadText) const;
};

// The lines of a reference file; false when it cannot be read. Lines holding a NUL byte (the
// file is in UTF-16, or junk) are passed over and make the file damaged, and so does a file
// that breaks what the table expects of it (`expect`).
[[nodiscard]] bool ReadReferenceLines(const std::string& path, std::vector<std::string>& lines,
                                      ReferenceFile& file, Expect expect);
// After the table took its items from the lines: a file with lines of which the table could
// take none is no file of its kind, and damaged.
void ReferenceLinesTaken(const std::string& path, const std::vector<std::string>& lines,
                         size_t taken, ReferenceFile& file);
// Replaces the file with the lines (CR LF, through a temporary file). An existing file that
// the table does not hold is never replaced; a damaged one is kept first. False, after message
// `failText` with title `failTitle` (or the guard's), when nothing was written.
[[nodiscard]] bool WriteReferenceLines(const std::string& path,
                                       const std::vector<std::string>& lines, ReferenceFile& file,
                                       int failText, int failTitle);

}  // namespace tav
