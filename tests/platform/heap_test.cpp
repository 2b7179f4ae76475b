// The heap as the program's start sets it up: the import's buffers of a few hundred KB are
// neither mapped one by one nor given back to the system when freed.
#include "platform/heap.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace tav {
namespace {

TEST(Heap, BlocksOfAPieceComeFromTheHeapAndStayInItWhenFreed) {
  // As a process starts (glibc moves its thresholds up once big blocks were freed).
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
  ASSERT_TRUE(SetUpHeap());
  const struct mallinfo2 before = mallinfo2();
  std::vector<void*> blocks;
  for (int i = 0; i < 6; ++i) {
    blocks.push_back(std::malloc(600 << 10));  // above glibc's first mapping threshold
    ASSERT_NE(blocks.back(), nullptr);
    std::memset(blocks.back(), 1, 600 << 10);
  }
  const struct mallinfo2 held = mallinfo2();
  EXPECT_EQ(held.hblks, before.hblks) << "a block was mapped on its own";
  EXPECT_GE(held.arena, before.arena + 6 * (600 << 10));
  for (void* block : blocks) std::free(block);
  // The 3.6 MB freed at the heap's top are kept for the next blocks.
  EXPECT_EQ(mallinfo2().arena, held.arena) << "the heap was trimmed";
}

}  // namespace
}  // namespace tav
