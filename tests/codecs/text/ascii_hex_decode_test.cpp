// ASCII hexadecimal as PDF's ASCIIHexDecode writes it.
#include "codecs/text/ascii_hex_decode.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiHexDecodeTest, DigitPairsWhiteSpaceAndTheEndMark) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    } cases[] = {
        {"48656c6C6F>", "Hello"},
        {"48 65\r\n6c 6c\t6f", "Hello"},        // white space anywhere, no end mark
        {"4865>6c6c", "He"},                    // nothing after ">"
        {"486>", std::string("H`", 2)},         // an odd last digit as if a 0 followed
        {"00ff>", std::string("\0\xFF", 2)},
        {"48x65>", "He"},                       // one stray byte is skipped
        {"xyzw48>", std::nullopt},              // more bad bytes than half the length
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(codecs::text::AsciiHexDecode(c.in), c.out) << c.in;
}

}  // namespace
