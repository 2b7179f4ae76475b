#pragma once
// The import's barrier (BookAppender): before its first record reaches the record file, the
// marker "$$$.imp" is written durably: the book, the record file's size and the index's entry
// count where the import starts, and the importing process (its id and ProcessStartMark). The
// records are then appended live, synced, and their entries appended and synced; the marker goes
// once they are in the book. A process killed or a machine lost before that leaves live records
// that no entry names: the next open or scan finds the marker (FinishInterruptedWork) and takes
// them out again, so an index rebuild never brings back a recipe the import did not report.
#include <string>

namespace tav {

inline constexpr const char* kImportMarker = "$$$.imp";

// Settles an earlier marker, then writes this import's, synced with its folder. False, said,
// when nothing may be appended: an earlier marker stays (another import into the data folder
// is running, message 1151; or one was cut short and cannot be finished now, 1152, both naming
// the book), or this one could not be written (49).
bool BeginImportMarker(const std::string& dataFolder, const std::string& bookName,
                       long long recordsEnd, long long entryCount);
// The import's records are all in the book (none had to be cut off): its marker goes (unsynced:
// a marker that comes back finds nothing to take out).
void EndImportMarker(const std::string& dataFolder);
// The import left its marker (a failure it could not settle itself): kept until the next open,
// while no more import of this process holds it.
void LeaveImportMarker();

// A marker whose import no longer runs: every live record beyond its start that no entry of the
// book's index names is marked deleted, and the record file is cut after the last record an
// entry names (an entry cut short at the index's end goes as well); then the marker goes. A marker
// that does not fit the book (an index cut back or replaced, a compressed record file) goes without
// a change. One that cannot be read, or whose book cannot be read or written, stays for the next
// try; one that is not whole (services/marker_file.h) stays as it is, said.
void FinishImport(const std::string& dataFolder);

}  // namespace tav
