/*
 * Checks the ZIP checksum against known values, against itself when the data comes in pieces, and
 * against a plain bit-by-bit calculation. The second argument of crc32 is the value of the bytes
 * before, which is how the piecewise tests chain their calls.
 */
#include "codecs/archive/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using codecs::archive::crc32;

TEST(Crc32, CheckValuesOfTheZipPolynomial) {
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(crc32(std::string(1, '\0')), 0xD202EF8Du);
}

TEST(Crc32, PiecesContinueTheValue) {
    std::string data;
    for (int i = 0; i < 1000; ++i) data += static_cast<char>(i * 31);
    // The cuts at 0 and at the full size leave one piece empty: crc32 of nothing is 0, and going
    // on from 0 equals a fresh start.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{500}, data.size()}) {
        EXPECT_EQ(crc32(std::string_view(data).substr(cut), crc32(std::string_view(data).substr(0, cut))), crc32(data))
            << cut;
    }
}

}  // namespace

namespace {

// The value by the definition, a bit at a time, as the independent check of
// the sliced tables and the folding by carry-less multiplication.
std::uint32_t crcBitByBit(std::string_view data) {
    // The register starts as all ones and is inverted at the end, so empty data gives 0.
    std::uint32_t c = ~0u;
    for (const char ch : data) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

TEST(Crc32, EveryLengthAndAlignmentAgreesWithTheDefinition) {
    std::string data;
    std::uint32_t seed = 12345;
    // The generator wraps at 32 bits, and its top byte is taken because the low bits repeat after
    // short periods.
    for (int i = 0; i < 300000; ++i) data += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    for (std::size_t offset = 0; offset < 16; ++offset)
        for (std::size_t length = 0; length <= 300; ++length) {
            const std::string_view piece = std::string_view(data).substr(offset, length);
            ASSERT_EQ(crc32(piece), crcBitByBit(piece)) << "offset " << offset << " length " << length;
        }
    EXPECT_EQ(crc32(data), crcBitByBit(data));
    // The odd cut makes the second piece start at an odd offset.
    EXPECT_EQ(crc32(std::string_view(data).substr(100001), crc32(std::string_view(data).substr(0, 100001))), crc32(data));
}

}  // namespace
