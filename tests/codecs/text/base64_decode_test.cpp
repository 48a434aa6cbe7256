#include "codecs/text/base64_decode.h"

#include "decode_fixture.h"

namespace {

void base64(std::string_view in, codecs::text::TextSink& out) { codecs::text::decodeBase64(in, out, false); }
void base64KeepingZeros(std::string_view in, codecs::text::TextSink& out) { codecs::text::decodeBase64(in, out, true); }

TEST(Base64Decode, GroupsLineEndsAndPadding) {
    struct Case { std::string input; bool keepZeros; std::string text; } cases[] = {
        {"QUJD", false, "ABC"},
        {"QQ==", false, "A  "},  // padding decodes to zeros, shown as blanks
        {"QU\r\nJD", false, "ABC"},
        {"QQBCAA==", true, std::string("A\0B\0\0\0", 6)},  // UTF-16 text keeps its zeros
        {"QUI", false, "AB "},    // a short last group is filled with zeros
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::decodeInto(c.keepZeros ? base64KeepingZeros : base64, c.input), c.text) << c.input;
    }
}

TEST(Base64Decode, CorruptionSweepStaysInsideTheBuffer) {
    test::sweepDecoder(base64, "QUJDREVG\r\nQQ==");
    test::sweepDecoder(base64KeepingZeros, "QQBCAA==\r\nQUJD");
}

}  // namespace
