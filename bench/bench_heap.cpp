// Linked into every benchmark program: the heap set up as the program's start does (main.cpp),
// before any benchmark allocates, so that what a benchmark frees stays in the process as it does
// in the program.
#include "platform/heap.h"

namespace {
[[maybe_unused]] const bool kHeapSetUp = tav::SetUpHeap();
}  // namespace
