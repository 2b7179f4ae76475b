#pragma once
// Which process holds a marker. A process id alone is handed out again, at once after a restart
// of the machine: a marker left by a lost machine could name a process that runs now and has
// nothing to do with it.
#include <string>

namespace tav {

// The boot's id and the start time of process `pid` ("<boot id> <ticks since boot>"); empty
// when the system does not say (no such process, no /proc).
std::string ProcessStartMark(long long pid);
// The same for this process.
std::string ThisProcessMark();

// Whether the process `pid` that had `mark` (ProcessStartMark, taken while it ran) still runs.
// A mark that cannot be compared now leaves the process id alone to decide. Without a mark (a
// marker of an older build) the process must run this program (its executable of the same
// name, of any build): an id handed out again to another program holds nothing.
bool ProcessStillRuns(long long pid, const std::string& mark);

}  // namespace tav
