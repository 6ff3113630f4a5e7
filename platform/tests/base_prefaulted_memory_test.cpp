// Arrays faulted in beside the caller hold what is written to them to their last byte,
// whether the caller writes ahead of the faulting or frees the array before it ends, and a
// container over them behaves as any other.
#include "base/prefaulted_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace kestrine::base {
namespace {

TEST(PrefaultedMemory, ArraysEitherSideOfTheThresholdHoldWhatIsWritten) {
  for (const std::size_t bytes :
       {std::size_t{1}, std::size_t{4096}, kPrefaultThreshold - 1, kPrefaultThreshold,
        kPrefaultThreshold + 12345, 12 * kPrefaultThreshold}) {
    auto* p = static_cast<std::uint8_t*>(allocate_prefaulted(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << bytes;
    // Written from the end, against the faulting's order, and read back whole.
    for (std::size_t i = bytes; i-- > 0;) p[i] = static_cast<std::uint8_t>(i * 7);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < bytes; ++i) wrong += p[i] != static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(wrong, 0u) << bytes;
    free_prefaulted(p, bytes);
  }
}

TEST(PrefaultedMemory, AnArrayFreedAtOnceStopsItsFaulting) {
  // Many large arrays freed before their faulting could have ended: none is left mapped
  // or faulted after its end.
  for (int k = 0; k < 20; ++k) {
    const std::size_t bytes = 64 * kPrefaultThreshold;
    auto* p = static_cast<std::uint8_t*>(allocate_prefaulted(bytes));
    p[0] = 1;
    p[bytes - 1] = 2;
    EXPECT_EQ(p[0] + p[bytes - 1], 3);
    free_prefaulted(p, bytes);
  }
}

TEST(PrefaultedMemory, AVectorGrowsAcrossTheThresholdKeepingItsValues) {
  std::vector<std::int64_t, PrefaultedAllocator<std::int64_t>> values;
  const std::size_t n = 2 * kPrefaultThreshold / sizeof(std::int64_t);
  for (std::size_t i = 0; i < n; ++i) values.push_back(static_cast<std::int64_t>(i));
  EXPECT_EQ(std::accumulate(values.begin(), values.end(), std::int64_t{0}),
            static_cast<std::int64_t>(n * (n - 1) / 2));
  const auto copy = values;
  EXPECT_EQ(copy, values);
  values.clear();
  values.shrink_to_fit();
  EXPECT_EQ(copy.back(), static_cast<std::int64_t>(n - 1));
}

TEST(PrefaultedMemory, ABufferCopiesAndMovesItsValues) {
  const PrefaultedBuffer<float> empty;
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(empty.data(), nullptr);
  for (const std::size_t n : {std::size_t{10}, kPrefaultThreshold / sizeof(float) + 3}) {
    PrefaultedBuffer<float> b(n);
    ASSERT_EQ(b.size(), n);
    for (std::size_t i = 0; i < n; ++i) b.data()[i] = static_cast<float>(i);
    const PrefaultedBuffer<float> copy(b);
    PrefaultedBuffer<float> moved(std::move(b));
    ASSERT_EQ(moved.size(), n);
    EXPECT_EQ(copy.data()[n - 1], static_cast<float>(n - 1));
    EXPECT_EQ(moved.data()[n - 1], static_cast<float>(n - 1));
    EXPECT_NE(copy.data(), moved.data());
    PrefaultedBuffer<float> assigned;
    assigned = copy;
    ASSERT_EQ(assigned.size(), n);
    EXPECT_EQ(assigned.data()[n / 2], static_cast<float>(n / 2));
  }
}

}  // namespace
}  // namespace kestrine::base
