#pragma once
// The processors a piece of work may spread over: those the process may run on, and of them
// those the machine's other work leaves free.

namespace tav {

// The processors this process may run on (its affinity, as `taskset` or a container sets it).
unsigned UsableProcessors();

// Of the `usable` processors, those other work leaves free: the load (the tasks running now
// besides the caller, or over the last minute, the more) spread over the machine's processors.
// `usable` when the load cannot be read.
unsigned FreeProcessors(unsigned usable);

}  // namespace tav
