#pragma once
// The process's memory as the benchmarks measure it: the resident size now, and its peak since
// the last reset (Linux /proc); and its CPU time.
#include <ctime>
#include <fstream>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tav::bench {

// A value in kB of /proc/self/status ("VmRSS:", "VmHWM:"); 0 when not found.
inline long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key)
    if (key == field) {
      status >> value;
      return value;
    }
  return 0;
}

inline long RssKb() {
  return StatusKb("VmRSS:");
}
inline long PeakRssKb() {
  return StatusKb("VmHWM:");
}
// Sets the peak back to the resident size now.
inline void ResetPeakRss() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The most a piece of work added to the process's resident size: made before it, read after.
class PeakGrowth {
 public:
  PeakGrowth() : before_(Trimmed()) { ResetPeakRss(); }
  double MB() const { return static_cast<double>(PeakRssKb() - before_) / 1024.0; }

 private:
  // The resident size once the heap gave back what it holds free (a world made before would
  // else lend its freed memory to the work, which then seems to take none).
  static long Trimmed() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return RssKb();
  }
  long before_;
};

// CPU seconds of all the process's threads so far.
inline double ProcessCpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace tav::bench
