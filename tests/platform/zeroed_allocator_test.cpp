// Zero memory for tables that a start only clears: each block comes zero,
// also where a freed block of the same size held other bytes, whether it
// is small (calloc) or mapped; a vector grown through blocks on both sides
// of the mapping size keeps its elements.
#include "platform/zeroed_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool allZero(const unsigned char* bytes, std::size_t size) {
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

TEST(ZeroedAllocator, EveryBlockComesZeroAfterOthersHeldBytes) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{4095}, std::size_t{16383}, std::size_t{16384},
                                   std::size_t{65792}, std::size_t{1} << 20}) {
        for (int round = 0; round < 3; ++round) {
            auto* bytes = static_cast<unsigned char*>(platform::allocateZeroed(size));
            ASSERT_TRUE(allZero(bytes, size)) << size << " round " << round;
            std::memset(bytes, 0xAB, size);
            platform::freeZeroed(bytes, size);
        }
    }
}

TEST(ZeroedAllocator, AVectorGrownAcrossTheMappingSizeKeepsItsElements) {
    std::vector<int, platform::ZeroedAllocator<int>> values;
    for (int i = 0; i < 100000; ++i) values.push_back(i);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], i);
    const std::vector<int, platform::ZeroedAllocator<int>> made(70000);
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](int v) { return v == 0; }));
}

TEST(ZeroedAllocator, AZeroedObjectIsAllZero) {
    using Table = std::array<std::array<std::uint8_t, 256>, 257>;
    for (int round = 0; round < 2; ++round) {
        platform::ZeroedPtr<Table> table = platform::makeZeroed<Table>();
        ASSERT_TRUE(allZero(&(*table)[0][0], sizeof(Table)));
        (*table)[256][255] = 1;
    }
}

}  // namespace
