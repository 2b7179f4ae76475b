#pragma once
// Memory for the large tables of one piece of work (the duplicate search's, a few bytes for each
// recipe of every book). A table of 2 MB or more is mapped on its own and, where the system
// allows it, in huge pages: its first use then costs a page fault for each 2 MB instead of each
// 4 KB (on a virtual machine a fault can cost 20 µs, so 50 MB took 0.25 s), and freeing it gives
// the memory back at once. Smaller tables come from the heap.
#include <cstddef>
#include <new>
#include <vector>

namespace tav {

// `bytes` of memory aligned for any value; throws std::bad_alloc when there is none.
void* AllocateBig(std::size_t bytes);
// Frees what AllocateBig gave for the same `bytes`.
void FreeBig(void* memory, std::size_t bytes) noexcept;

template <class T>
struct BigAllocator {
  using value_type = T;
  BigAllocator() = default;
  template <class U>
  BigAllocator(const BigAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateBig(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeBig(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BigAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using BigVector = std::vector<T, BigAllocator<T>>;

}  // namespace tav
