#include "codecs/text/utf16_decode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string decode(std::string text, std::size_t start = 0) {
    const std::size_t end = codecs::text::utf16ToSjisInPlace(text.data(), start, text.size());
    EXPECT_LE(end, text.size());
    return text.substr(0, end);
}

TEST(Utf16Decode, UnitsBecomeShiftJisInPlace) {
    struct Case { std::string input; std::string text; } cases[] = {
        {std::string("A\0B\0", 4), "AB"},
        {std::string("\0A\0B\0", 5), "AB"},  // a text that lost its first byte
        {std::string("\xFF\xFE" "A\0", 4), "A"},
        {std::string("\x42\x30", 2), "\x82\xA0"},
        {std::string("\x3D\xD8\x00\xDE", 4), "?"},  // a surrogate pair beyond the code page
        {std::string("A\0B", 3), "A"},              // an odd last byte is dropped
        {std::string("A\0\0\0", 4), "A "},  // a zero unit shows as a blank
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.input), c.text) << testing::PrintToString(c.input);
    EXPECT_EQ(decode(std::string("xyA\0", 4), 2), "xyA");  // bytes before the start stay
}

// Every cut and every replaced byte still yields no more bytes than the
// input had, so the text never grows past its buffer.
TEST(Utf16Decode, CorruptionSweepNeverGrows) {
    const std::string base("\xFF\xFE" "A\0\x42\x30\x3D\xD8\x00\xDE\xFF\xFF", 12);
    for (std::size_t i = 0; i < base.size(); ++i) {
        for (const std::string& input : {base.substr(0, i), base.substr(i), std::string(base).replace(i, 1, "\xD8")}) {
            EXPECT_LE(decode(input).size(), input.size());
        }
    }
}

}  // namespace
