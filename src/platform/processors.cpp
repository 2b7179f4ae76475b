/*
 * Counts the processors a piece of work may spread over: the affinity mask gives the usable ones,
 * and the load from /proc/loadavg, scaled down to this process's share of the online processors,
 * is taken from them.
 */
#include "platform/processors.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace tav {

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Without an affinity mask, hardware_concurrency is used, which may be 0.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

unsigned FreeProcessors(unsigned usable) {
  double busy = 0;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    double minute = 0;
    int running = 0, tasks = 0;
    if (std::fscanf(f, "%lf %*f %*f %d/%d", &minute, &running, &tasks) == 3)
      busy = std::max(minute, static_cast<double>(running - 1));
    std::fclose(f);
  }
  // The load is the whole machine's; a process kept to some processors sees its share of it.
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  if (online > 0 && static_cast<unsigned long>(online) > usable)
    busy = busy * usable / static_cast<double>(online);
  // Capped at `usable` and rounded, so the result never goes below 0.
  const auto taken = static_cast<unsigned>(std::lround(std::min<double>(busy, usable)));
  return usable - taken;
}

}  // namespace tav
