#include "platform/large_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Growing keeps what the buffer held and zero-fills the rest, below and
// above the size from which the buffer is advised for large pages, and a
// smaller size leaves the buffer as it is.
TEST(LargeBufferTest, GrowingKeepsTheContentAndZeroFillsTheRest) {
    for (const std::size_t size : {std::size_t{100}, std::size_t{5} << 20, std::size_t{9} << 20}) {
        std::vector<char> buffer{'a', 'b', 'c'};
        platform::growLargeBuffer(buffer, size);
        ASSERT_EQ(buffer.size(), size);
        EXPECT_EQ(std::string(buffer.data(), 3), "abc");
        EXPECT_TRUE(std::all_of(buffer.begin() + 3, buffer.end(), [](char c) { return c == 0; })) << size;
        buffer[size - 1] = 'z';
        platform::growLargeBuffer(buffer, 50);
        EXPECT_EQ(buffer.size(), size);
        EXPECT_EQ(buffer[size - 1], 'z');
    }
}
