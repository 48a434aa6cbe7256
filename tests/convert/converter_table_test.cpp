// The converter table and the plain and comma-separated roads: bytes in
// in_buf, text out of the sink.
#include "convert/converter_table.h"
#include "convert/excel/workbook_reader.h"
#include "convert/media_info/media_info.h"
#include "convert/ooxml/workbook_package.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using convert::Conversion;

// Runs `run` over `in` into a buffer of `cap` bytes filled with 'x', so
// bytes written past the text show.
template <typename Run>
std::string converted(const std::string& in, std::size_t cap, Run run, std::vector<char>* buffer = nullptr) {
    std::vector<char> buf(cap, 'x');
    Conversion c;
    c.in_buf = in;
    // The limit equals the input's length, so the roads can read all of it and what stops them is
    // the buffer.
    c.readLimit = static_cast<std::int64_t>(in.size());
    c.out = {buf.data(), buf.size(), 0};
    run(c);
    // The buffer is local to this function, so a test that wants to see the bytes behind the text
    // needs this copy.
    if (buffer) *buffer = buf;
    // Cut at the sink's position and not at the first zero, so zeros inside the text take part in
    // the comparison.
    return std::string(buf.data(), c.out.pos);
}

std::string copied(const std::string& in, std::size_t cap, std::vector<char>* buffer = nullptr) {
    return converted(in, cap, [&](Conversion& c) { convert::copyPlain(c, c.in_buf); }, buffer);
}

TEST(ConverterTable, OnlyTheKindsWithAConverterHaveARowAndTheBuiltOnesRun) {
    using namespace convert;
    // The element type is spelled out so that the named kinds and the bare 59 need not share one
    // type.
    for (const int kind : std::initializer_list<int>{kKindNone, kKindArchive, kKindPlainReserved, kKindProgram, kKindText,
                                                     kKindFormattedText, kKindBmp, kKindEmf, kKindTable, kKindDocx, kKindPptx,
                                                     kKindNoOfficeSignature, kKindKeyMacro, kKindUnknown, 59})
        EXPECT_EQ(converterRowFor(kind), nullptr) << kind;
    // The assertion ends the test when a row is null, before the next line would read through the
    // pointer.
    ASSERT_NE(converterRowFor(kKindCsv), nullptr);
    EXPECT_EQ(converterRowFor(kKindCsv)->run, &convertCsv);
    ASSERT_NE(converterRowFor(kKindRichText), nullptr);
    EXPECT_NE(converterRowFor(kKindRichText)->run, nullptr);
    for (const int kind : {kKindHtml, kKindXml, kKindMail, kKindPdf, kKindWord, kKindRichTextWord, kKindPowerPoint}) {
        ASSERT_NE(converterRowFor(kind), nullptr) << kind;
        EXPECT_NE(converterRowFor(kind)->run, nullptr) << kind;
    }
    ASSERT_NE(converterRowFor(kKindExcel), nullptr);
    EXPECT_EQ(converterRowFor(kKindExcel)->run, &excel::convertWorkbook);
    ASSERT_NE(converterRowFor(kKindXlsx), nullptr);
    // Of the package kinds only this one has a row; kKindDocx and kKindPptx are in the list of
    // kinds without one.
    EXPECT_EQ(converterRowFor(kKindXlsx)->run, &ooxml::convertXlsx);
    for (const int kind : std::initializer_list<int>{kKindMidi, kKindAudioSummary, kMediaInfoKindsLast}) {
        ASSERT_NE(converterRowFor(kind), nullptr) << kind;
        EXPECT_EQ(converterRowFor(kind)->run, &media_info::convertMediaInfo) << kind;
    }
}

TEST(ConverterTable, PlainRoadCopiesEveryByteAndEndsWithAZero) {
    std::vector<char> buf;
    // Seven bytes, counted by hand because of the zero in the second place.
    const std::string in("a\0b\x82\xA0\r\n", 7);
    EXPECT_EQ(copied(in, 100, &buf), in);
    EXPECT_EQ(buf[in.size()], 0);
}

TEST(ConverterTable, PlainRoadZeroesAnEndMarkBeforeTheLastByte) {
    // The mark at index 2 has a byte after it and becomes zero, with the length still 4. In the
    // next line it is the last byte itself and stays.
    EXPECT_EQ(copied("ab\x1A\n", 100), std::string("ab\0\n", 4));
    EXPECT_EQ(copied("ab\n\x1A", 100), "ab\n\x1A");
}

TEST(ConverterTable, PlainRoadStopsOneByteShortOfTheBufferForTheZero) {
    std::vector<char> buf;
    // With five bytes of room, four are copied and index 4 takes the zero; the other four input
    // bytes are dropped.
    EXPECT_EQ(copied("abcdefgh", 5, &buf), "abcd");
    EXPECT_EQ(buf[4], 0);
}

TEST(ConverterTable, CommaSeparatedTextGetsItsCellsMarkedAndTwoZeros) {
    std::vector<char> buf;
    // The first comma becomes byte 6, the one inside quotes stays and the tab becomes a tilde.
    // Each byte is replaced in place, so the 12 bytes of input end at index 12, where the two
    // zeros begin.
    EXPECT_EQ(converted("a,\"b,c\"\r\nd\te", 100, convert::convertCsv, &buf), "a\x06\"b,c\"\r\nd~e");
    EXPECT_EQ(buf[12], 0);
    EXPECT_EQ(buf[13], 0);
}

}  // namespace
