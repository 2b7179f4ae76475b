#include "platform/big_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace tav {
namespace {

// Tables below and above the size mapped on its own hold what is written into them, every byte
// of them; a mapped one starts on a huge page's border, where the system can give huge pages.
TEST(BigBuffer, TablesHoldTheirBytesAndLargeOnesStartOnAHugePage) {
  constexpr std::size_t kMB = std::size_t{1} << 20;
  for (const std::size_t bytes :
       {std::size_t{1}, std::size_t{4096}, 2 * kMB - 1, 2 * kMB, 2 * kMB + 1, 9 * kMB + 12345}) {
    SCOPED_TRACE(bytes);
    auto* p = static_cast<unsigned char*>(AllocateBig(bytes));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
    if (bytes >= 2 * kMB) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % (2 * kMB), 0u);
    }
    for (std::size_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(i * 7 + 3);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < bytes; ++i) wrong += p[i] != static_cast<unsigned char>(i * 7 + 3);
    EXPECT_EQ(wrong, 0u);
    FreeBig(p, bytes);
  }
  FreeBig(nullptr, 2 * kMB);
}

TEST(BigBuffer, AVectorGrowingPastTheMappedSizeKeepsItsValues) {
  BigVector<uint32_t> values;
  for (uint32_t i = 0; i < 3'000'000; ++i) values.push_back(i ^ 0x5A5A5A5Au);  // 12 MB
  BigVector<uint32_t> copy = values;
  values.clear();
  values.shrink_to_fit();
  std::size_t wrong = 0;
  for (uint32_t i = 0; i < copy.size(); ++i) wrong += copy[i] != (i ^ 0x5A5A5A5Au);
  EXPECT_EQ(wrong, 0u);
  EXPECT_THROW(BigAllocator<uint64_t>().allocate(static_cast<std::size_t>(-1) / 4), std::bad_alloc);
}

}  // namespace
}  // namespace tav
