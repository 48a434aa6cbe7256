// One code point as CP932 through the table the codec fills a block at a
// time: every code point of the plane is what iconv gives for it alone,
// whichever block was asked for first.
#include "codecs/text/code_point_sjis.h"
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::uint16_t alone(platform::Iconv& iconv, std::uint32_t cp) {
    const char unit[2] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
    const std::string sjis = iconv.convert(std::string_view(unit, 2));
    if (sjis.size() == 1) return static_cast<unsigned char>(sjis[0]);
    if (sjis.size() == 2) return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
    return 0;
}

TEST(CodePointSjis, EveryCodePointOfThePlaneIsWhatIconvGivesForItAlone) {
    platform::Iconv iconv("CP932", "UTF-16LE", "");
    // A block from the middle first, then the plane from its top down.
    EXPECT_EQ(codecs::text::sjisOfCodePoint(0x3042), 0x82A0);
    int mismatches = 0;
    for (std::uint32_t cp = 0xFFFF; cp >= 1; --cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        if (codecs::text::sjisOfCodePoint(cp) != alone(iconv, cp) && ++mismatches < 10) ADD_FAILURE() << std::hex << cp;
    }
    EXPECT_EQ(mismatches, 0);
    for (const std::uint32_t none : {0u, 0xD800u, 0x10000u, 0x1F600u}) EXPECT_EQ(codecs::text::sjisOfCodePoint(none), 0) << none;
}

}  // namespace
