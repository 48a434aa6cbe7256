#include "codecs/text/code_point_sjis.h"

#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using codecs::text::sjisOfCodePoint;

TEST(CodePointSjis, CodePointsGiveTheirCodePageCharacters) {
    struct Case { std::uint32_t cp; std::uint16_t code; } cases[] = {
        {0x41, 0x41},    {0x3042, 0x82A0}, {0x58F2, 0x9484}, {0xFF71, 0xB1},  // ASCII, kana, kanji, half-width kana
        {0x2460, 0x8740},                                                     // a circled digit of the code page's extension
        {0x0100, 0},     {0xD800, 0},      {0xDFFF, 0},      {0x1F600, 0},    // none, surrogates, beyond the plane
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sjisOfCodePoint(c.cp), c.code) << std::hex << c.cp;
}

// Threads meeting the same characters for the first time at once all get
// what iconv gives for each of them, whichever asked first.
TEST(CodePointSjis, ThreadsAgreeWithIconvOverThePlane) {
    std::vector<std::vector<std::uint16_t>> seen(4, std::vector<std::uint16_t>(0x10000));
    std::vector<std::thread> threads;
    for (auto& codes : seen)
        threads.emplace_back([&codes] {
            for (std::uint32_t cp = 0; cp < 0x10000; ++cp) codes[cp] = sjisOfCodePoint(cp);
        });
    for (std::thread& t : threads) t.join();
    int mismatches = 0;
    for (std::uint32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        bool lossless = false;
        const std::string sjis = platform::utf16ToSjis(std::u16string(1, static_cast<char16_t>(cp)), &lossless);
        const std::uint16_t expected = !lossless ? 0
            : sjis.size() == 1 ? static_cast<unsigned char>(sjis[0])
                               : static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
        for (const auto& codes : seen)
            if (codes[cp] != expected && ++mismatches < 5) ADD_FAILURE() << std::hex << cp << ": " << codes[cp] << " not " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
