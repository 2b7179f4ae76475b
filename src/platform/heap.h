#pragma once
// The process's heap, set up at the start of main.

namespace tav {

// Blocks under 1 MB come from the heap, and memory freed stays in it up to 8 MB. A block
// mapped on its own costs a page fault for each of its pages when first used and an unmap when
// freed, and an unmap makes every processor the program ran on flush its address cache: the
// import's piece buffers, given back together at its end, took a millisecond so. True when
// both were set (a C library other than glibc keeps its own ways).
bool SetUpHeap();

}  // namespace tav
