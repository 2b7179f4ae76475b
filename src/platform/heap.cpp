#include "platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tav {

bool SetUpHeap() {
#if defined(__GLIBC__)
  // Setting them also stops glibc from moving the thresholds by itself.
  const bool mapped = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
  return mallopt(M_TRIM_THRESHOLD, 8 << 20) == 1 && mapped;
#else
  return false;
#endif
}

}  // namespace tav
