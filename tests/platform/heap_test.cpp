// The heap as the program's start sets it up: the import's buffers of a few hundred KB are
// neither mapped one by one nor given back to the system when freed.
#include "platform/heap.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVOLIN_OWN_ALLOCATOR 1  // a sanitizer's allocator takes no glibc settings
#endif

namespace tav {
namespace {

TEST(Heap, BlocksOfAPieceComeFromTheHeapAndStayInItWhenFreed) {
#ifdef TAVOLIN_OWN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator";
#endif
  // As a process starts (glibc moves its thresholds up once big blocks were freed).
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
  ASSERT_TRUE(SetUpHeap());
  constexpr size_t kBlock = 600 << 10;  // above glibc's first mapping threshold
  const struct mallinfo2 before = mallinfo2();
  std::vector<void*> blocks;
  for (int i = 0; i < 6; ++i) {
    blocks.push_back(std::malloc(kBlock));
    ASSERT_NE(blocks.back(), nullptr);
    std::memset(blocks.back(), 1, kBlock);
  }
  const struct mallinfo2 held = mallinfo2();
  EXPECT_EQ(held.hblks, before.hblks) << "a block was mapped on its own";
  for (void* block : blocks) std::free(block);
  // The 3.6 MB freed at the heap's top stay in it for the next blocks.
  const struct mallinfo2 after = mallinfo2();
  EXPECT_EQ(after.arena, held.arena) << "the heap was trimmed";
  EXPECT_GE(after.fordblks, held.fordblks + 6 * kBlock);
}

}  // namespace
}  // namespace tav
