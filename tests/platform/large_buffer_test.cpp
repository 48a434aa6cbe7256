#include "platform/large_buffer.h"

#include <sys/mman.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

// Writes a pattern no zero fill or lost copy can keep by chance.
void writePattern(platform::LargeBuffer& buffer) {
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<char>((i * 7) | 1);
}

bool holdsPatternThenZeros(const platform::LargeBuffer& buffer, std::size_t patterned) {
    for (std::size_t i = 0; i < patterned; ++i)
        if (buffer[i] != static_cast<char>((i * 7) | 1)) return false;
    return std::all_of(buffer.begin() + patterned, buffer.end(), [](char c) { return c == 0; });
}

}  // namespace

// Each growth keeps every byte written before and gives zeros after them:
// within the heap, from the heap into a mapping, and of a mapping, in
// place or moved because the addresses after it are taken.
TEST(LargeBufferTest, GrowingKeepsTheContentAndGivesZerosAfterIt) {
    for (const bool blockAfter : {false, true}) {
        platform::LargeBuffer buffer;
        std::size_t written = 0;
        for (const std::size_t size : {std::size_t{100}, 3 * kMB, 6 * kMB, 9 * kMB, 12 * kMB + 1}) {
            buffer.grow(size);
            ASSERT_EQ(buffer.size(), size);
            EXPECT_TRUE(holdsPatternThenZeros(buffer, written)) << size;
            writePattern(buffer);
            written = size;
            void* taken = MAP_FAILED;
            if (blockAfter && size >= 4 * kMB) {
                // The mapping ends at the next 2 MB boundary after the size.
                auto end = (reinterpret_cast<std::uintptr_t>(buffer.data()) + size + 2 * kMB - 1) / (2 * kMB) * (2 * kMB);
                taken = mmap(reinterpret_cast<void*>(end), 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            }
            buffer.grow(size / 2);  // smaller: nothing changes
            EXPECT_EQ(buffer.size(), size);
            if (size >= 4 * kMB) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % (2 * kMB), 0u) << "on a 2 MB page";
            }
            const std::size_t next = size + 2 * kMB;
            buffer.grow(next);
            EXPECT_TRUE(holdsPatternThenZeros(buffer, written)) << size << (blockAfter ? " moved" : "");
            writePattern(buffer);
            written = next;
            if (taken != MAP_FAILED) munmap(taken, 4096);
        }
    }
}

// A moved buffer takes the bytes with it, the source is left empty, and
// release gives an empty buffer that grows again from zeros.
TEST(LargeBufferTest, MovingAndReleasingLeaveEmptyBuffers) {
    for (const std::size_t size : {std::size_t{64}, 6 * kMB}) {
        platform::LargeBuffer source;
        source.grow(size);
        writePattern(source);
        platform::LargeBuffer target(std::move(source));
        EXPECT_TRUE(source.empty());
        EXPECT_TRUE(holdsPatternThenZeros(target, size));
        source = std::move(target);
        EXPECT_TRUE(target.empty());
        EXPECT_TRUE(holdsPatternThenZeros(source, size));
        source.release();
        EXPECT_TRUE(source.empty());
        source.grow(size);
        EXPECT_TRUE(holdsPatternThenZeros(source, 0));
    }
}
