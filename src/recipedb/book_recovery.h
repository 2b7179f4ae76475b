#pragma once
// What a killed process may leave half done in the data folder, and how the next open of a book
// finishes or undoes it:
// - a committed compression swap is completed (FinishPendingSwap, book_compression.h);
// - an index rebuild whose new index is in place writes its numbers and deleted bytes into the
//   records, so that records and index agree again; one whose new index never arrived changed
//   nothing and is forgotten;
// - scratch files that nobody will finish are removed: "$$$.bok" and "$$$.idx" of a compression
//   that never committed, and the temporary files of whole-file writes ("name.$$$<pid>") whose
//   process has ended;
// - a committed book rename gives every file still under the old name the new one;
// - an import's marker whose import no longer runs takes out the records it left without an
//   entry (FinishImport, import_marker.h);
// - a record that a killed append left unfinished at the end of a record file is cut off.
#include <string>
#include <utility>
#include <vector>

#include "platform/file_result.h"
#include "platform/whole_file.h"
#include "recipedb/recipe_model.h"

namespace tav {

// Runs every step above that concerns the whole data folder (not the record-file tail).
void FinishInterruptedWork(const std::string& dataFolder);

// The index rebuild's commit: the marker names the book and the new index's checksum. Written
// before the new index replaces the old one, removed once the records carry the new numbers.
FileResult BeginRenumber(const std::string& dataFolder, const std::string& bookName,
                         const std::string& indexBytes);
void EndRenumber(const std::string& dataFolder);

// The book rename's commit: the marker ("$$$.nam") names the old and the new book name and each
// file's old and new name in the data folder. Written, durably, before the first file is
// renamed; removed once the new names are on the disk.
inline constexpr const char* kBookRenameMarker = "$$$.nam";
FileResult BeginBookRename(const std::string& dataFolder, const std::string& oldName,
                           const std::string& newName,
                           const std::vector<std::pair<std::string, std::string>>& files);
// The settings that name a renamed book follow it (the current book, the duplicate search's
// book order), in one write of the settings file; called before the marker goes.
void FollowBookRename(const std::string& oldName, const std::string& newName);

// Writes each entry's number and deleted byte into its record (bytes 1-5) where they differ,
// and syncs the file. Entries that do not point at a record mark are left alone. The failure
// when the record file cannot be opened or written.
FileResult ApplyIndexToRecords(const std::string& recordPath, const std::vector<REZINDEX>& entries);

// Walks the records from `knownEnd` (the end of the last record the index knows) to the end
// of the file; a record that starts there but is cut short (its length reaches past the end of
// the file) is cut off, unless a whole record follows inside what would go. Only what a killed
// append leaves goes: a record an index entry names (`named`, sorted) is never cut (what it
// holds is the user's; the index is damaged then), and a live one (an import's, whose marker
// is gone, or an older build's) only after the file was kept as "<file>.damaged". Bytes that
// are no record start are left alone. True when it cut.
bool CutUnfinishedRecord(const std::string& recordPath, long long knownEnd,
                         const std::vector<int32_t>& named);

// The last record of a record file that lost its last bytes, with every field still there (a
// copy or a disk that cut the file by the record's closing NUL bytes): `entry` names it, and
// the file ends inside it no more than the two NULs after its remarks. The file is kept as
// "<file>.damaged" (the copy's path in `copy`) and the missing NULs are appended, so that the
// recipe stays; without the copy nothing is written. True when the record is whole again.
bool MendShortLastRecord(const std::string& recordPath, const REZINDEX& entry, std::string& copy);

// A compression under way in this process: its scratch files are not removed meanwhile.
class CompressionRunning {
 public:
  CompressionRunning();
  ~CompressionRunning();
  CompressionRunning(const CompressionRunning&) = delete;
  CompressionRunning& operator=(const CompressionRunning&) = delete;
  static bool Active();
};

}  // namespace tav
