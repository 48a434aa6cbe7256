/*
 * Decodes EUC text and JIS text with escape sequences through decodeInto and compares the result
 * with expected Shift_JIS bytes. Hand-written cases fix the output for characters, set switches
 * and odd input; sweepDecoder then damages a short sample for each decoder and runs it in tight
 * buffers.
 */
#include "codecs/text/jis_decode.h"

#include "decode_fixture.h"

namespace {

const std::string kEsc = "\x1b";

TEST(JisDecode, EucCharactersKanaAndSupplementaryPlane) {
    struct Case { std::string input; std::string text; } cases[] = {
        {"\xB0\xA1", "\x88\x9F"},
        {"\x8E\xB1", "\xB1"},
        {"\x8E\x9F", "\xDD"},
        {"\x8F\xA1\xA1z", "\x81\xA5z"},
        {std::string("a\0", 2), "a "},
        {"\xB0", "\xB0"},  // a lone first byte at the end stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::decodeInto(codecs::text::decodeEuc, c.input), c.text) << testing::PrintToString(c.input);
    }
}

TEST(JisDecode, EscapeSequencesSwitchTwoByteText) {
    // JIS 0x3021 is EUC 0xB0A1 with both high bits cleared, so this table and the EUC one expect
    // the same 0x889F.
    struct Case { std::string input; std::string text; } cases[] = {
        {kEsc + "$B\x30\x21" + kEsc + "(B", "\x88\x9F"},
        {"x" + kEsc + "(Jy", "xy"},
        {kEsc + "$B\x30\x21" + kEsc + "(Bz", "\x88\x9Fz"},
        {kEsc + "$B\x7F\x21", "  "},  // outside the JIS rows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::decodeInto(codecs::text::decodeJis, c.input), c.text) << testing::PrintToString(c.input);
    }
}

TEST(JisDecode, CorruptionSweepStaysInsideTheBuffer) {
    test::sweepDecoder(codecs::text::decodeEuc, "\xB0\xA1\x8E\xB1\x8F\xA1\xA1z\xB0\xA1");
    test::sweepDecoder(codecs::text::decodeJis, "a" + kEsc + "$B\x30\x21\x30\x21" + kEsc + "(Bz");
}

}  // namespace
