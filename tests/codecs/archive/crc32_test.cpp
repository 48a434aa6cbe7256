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
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{500}, data.size()}) {
        EXPECT_EQ(crc32(std::string_view(data).substr(cut), crc32(std::string_view(data).substr(0, cut))), crc32(data))
            << cut;
    }
}

}  // namespace
