// The converter table and the plain and comma-separated roads: bytes in
// in_buf, text out of the sink.
#include "convert/converter_table.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using convert::Conversion;

// Runs the converter of `kind` over `in` into a buffer of `cap` bytes
// filled with 'x', so bytes written past the text show.
std::string converted(int kind, const std::string& in, std::size_t cap, std::vector<char>* buffer = nullptr) {
    std::vector<char> buf(cap, 'x');
    Conversion c;
    c.kind = kind;
    c.in_buf = in;
    c.out = {buf.data(), buf.size(), 0};
    const convert::Converter run = convert::converterFor(kind);
    EXPECT_NE(run, nullptr);
    if (run) run(c);
    if (buffer) *buffer = buf;
    return std::string(buf.data(), c.out.pos);
}

TEST(ConverterTable, TextKindsTakeThePlainRoadAndOthersHaveNoConverterYet) {
    using namespace convert;
    for (const int kind : std::initializer_list<int>{kKindArchive, kKindPlainReserved, kKindProgram, kKindText, kKindFormattedText,
                           kKindNoOfficeSignature, kKindKeyMacro, kKindUnknown})
        EXPECT_EQ(converterFor(kind), &copyPlain) << kind;
    EXPECT_EQ(converterFor(kKindCsv), &convertCsv);
    for (const int kind : std::initializer_list<int>{kKindNone, kKindPowerPoint, kKindWord, kKindExcel, kKindRichText, kKindHtml, kKindPdf,
                           kKindBmp, kKindEmf, kKindMail, kKindXml, kKindTable, kKindXlsx, kKindDocx, kKindPptx,
                           kKindRichTextWord, kKindMidi, kKindAudioSummary, 90})
        EXPECT_EQ(converterFor(kind), nullptr) << kind;
}

TEST(ConverterTable, PlainRoadCopiesEveryByteAndEndsWithAZero) {
    std::vector<char> buf;
    const std::string in("a\0b\x82\xA0\r\n", 7);
    EXPECT_EQ(converted(convert::kKindText, in, 100, &buf), in);
    EXPECT_EQ(buf[in.size()], 0);
}

TEST(ConverterTable, PlainRoadZeroesAnEndMarkBeforeTheLastByte) {
    EXPECT_EQ(converted(convert::kKindText, "ab\x1A\n", 100), std::string("ab\0\n", 4));
    EXPECT_EQ(converted(convert::kKindText, "ab\n\x1A", 100), "ab\n\x1A");
}

TEST(ConverterTable, PlainRoadStopsOneByteShortOfTheBufferForTheZero) {
    std::vector<char> buf;
    EXPECT_EQ(converted(convert::kKindUnknown, "abcdefgh", 5, &buf), "abcd");
    EXPECT_EQ(buf[4], 0);
}

TEST(ConverterTable, CommaSeparatedTextGetsItsCellsMarked) {
    EXPECT_EQ(converted(convert::kKindCsv, "a,\"b,c\"\r\nd\te", 100), "a\x06\"b,c\"\r\nd~e");
}

}  // namespace
