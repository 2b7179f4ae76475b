#pragma once
// The markers that commit work for the next start to finish after a crash: the book rename's
// "$$$.nam", the compression's "$$$.swp", the index rebuild's "$$$.ren", the import's "$$$.imp",
// a person's "Users.ren", the restore's "Restore.run". Each is written whole (a temporary file,
// synced, renamed), so one that is not whole was damaged afterwards: acting on it would finish
// some other work than the one it commits (a book renamed to the cut name, records given the
// numbers of another index). Every marker reader goes through ReadMarker.
#include <string>
#include <vector>

#include "platform/whole_file.h"

namespace tav {

// A marker holds a few names and numbers: one far larger is no marker its writer wrote, and is
// not read (message 1079) but left as a damaged one is.
inline constexpr ReadLimit kMarkerLimit = MegaBytes(1);

enum class MarkerRead {
  kMissing,     // no marker: nothing to finish
  kWhole,       // its lines, as its writer wrote them
  kDamaged,     // cut inside a line (its last line without the line end every line is written
                // with), fewer lines than its writer writes, lines holding a NUL byte, another
                // encoding, empty: said (message 1150, once per file and run) and left as it is;
                // over kMarkerLimit the same, said by 1079
  kUnreadable,  // there, but a read error: said (1131, once per file and run) and left for the
                // next start, which may read it
};

// Reads the marker's lines; `lines` holds them only for kWhole. `fewestLines` is the number of
// lines its writer writes at the least.
[[nodiscard]] MarkerRead ReadMarker(const std::string& path, std::vector<std::string>& lines,
                                    size_t fewestLines);
// Message 1150 for a marker that is not as its writer writes it, once per file and run: for a
// reader that finds the damage in what the lines say.
void SayDamagedMarker(const std::string& path);

}  // namespace tav
