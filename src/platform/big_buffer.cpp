#include "platform/big_buffer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tav {

namespace {

constexpr std::size_t kBig = std::size_t{2} << 20;   // from here on a mapping of its own
constexpr std::size_t kHuge = std::size_t{2} << 20;  // a huge page

std::size_t MappedSize(std::size_t bytes) {
  return (bytes + kHuge - 1) / kHuge * kHuge;
}

}  // namespace

void* AllocateBig(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kBig) {
    // One huge page more than asked, so that the table can start on a huge page's border; what
    // lies before and after it is given back.
    const std::size_t size = MappedSize(bytes);
    if (size < bytes || size + kHuge < size) throw std::bad_alloc();
    void* mapped =
        mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (at + kHuge - 1) / kHuge * kHuge;
    if (start > at) munmap(mapped, start - at);
    if (const std::size_t tail = at + size + kHuge - (start + size); tail > 0)
      munmap(reinterpret_cast<void*>(start + size), tail);
    void* table = reinterpret_cast<void*>(start);
    (void)madvise(table, size, MADV_HUGEPAGE);  // a hint: without it the pages are small
    return table;
  }
#endif
  return ::operator new(bytes);
}

void FreeBig(void* memory, std::size_t bytes) noexcept {
  if (!memory) return;
#if defined(__linux__)
  if (bytes >= kBig) {
    munmap(memory, MappedSize(bytes));
    return;
  }
#endif
  ::operator delete(memory);
}

}  // namespace tav
