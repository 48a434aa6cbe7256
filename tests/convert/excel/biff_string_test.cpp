// The workbook string reader over strings built byte by byte: 8-bit and
// UTF-16 characters, runs, phonetic blocks, strings cut by record
// boundaries (the markers the record walk leaves), and the step back over
// a misread empty string.

#include "convert/excel/biff_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::excel::BiffString;
using convert::excel::ReadBiffUnicodeString;
using convert::excel::SkipMarkedChars;

const std::string kMarker("<\0\x20\x20", 4);

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

// A string header: count, option byte.
std::string header(int count, int option) { return bytes({count & 0xFF, count >> 8, option}); }

struct Reading {
    convert::Conversion c;
    BiffString s;
    explicit Reading(const std::string& data) {
        c.in_buf = data;
        c.read_size = static_cast<int>(data.size());
    }
    int read(int maxChars = 157) { return ReadBiffUnicodeString(c, s, maxChars); }
    std::string text() const { return std::string(reinterpret_cast<const char*>(s.bstr_text.data() + 1)); }
    int width() const { return s.bstr_text[0]; }
};

struct StringCase {
    const char* name;
    std::string data;
    bool asciiFixed;
    std::string text;
    int code;
    int width;
    int end;  // read position after the string
};

class StringCases : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringCases, GiveTheTextCodeWidthAndEndPosition) {
    const StringCase& k = GetParam();
    Reading r(k.data + "tail");
    r.c.settings.ascii_fixed = k.asciiFixed;
    EXPECT_EQ(r.read(), 1);
    EXPECT_EQ(r.text(), k.text);
    EXPECT_EQ(r.s.bstr_code, k.code);
    EXPECT_EQ(r.width(), k.width);
    EXPECT_EQ(r.c.read_pos, k.end);
}

// UTF-16 "日本" is E5 65 2C 67; its Shift-JIS 93 FA 96 7B.
const std::string kNihonUtf16 = bytes({0xE5, 0x65, 0x2C, 0x67});
const std::string kNihonSjis = "\x93\xFA\x96\x7B";

INSTANTIATE_TEST_SUITE_P(
    Strings, StringCases,
    ::testing::Values(
        StringCase{"EightBit", header(5, 0) + "hello", false, "hello", 1005, 5, 8},
        // A converted text counts its zero in the code and in its last line.
        StringCase{"Utf16", header(2, 1) + kNihonUtf16, false, kNihonSjis, 6, 5, 7},
        StringCase{"RunsArePassed", header(3, 8) + bytes({2, 0}) + "abc" + std::string(8, '\x01'), false, "abc", 1003, 3, 16},
        StringCase{"RunsAcrossAMarker", header(3, 8) + bytes({3, 0}) + "abc" + std::string(8, '\x01') + kMarker + std::string(4, '\x01'),
                   false, "abc", 1003, 3, 24},
        // Split 6 + 4 by a boundary whose continued part is 8-bit too.
        StringCase{"SplitByAMarker", header(10, 0) + "abcdef" + kMarker + bytes({0}) + "ghij", false, "abcdefghij", 1010, 10, 18},
        StringCase{"Utf16ContinuedAs8Bit", header(4, 1) + kNihonUtf16 + kMarker + bytes({0}) + "ab", false, kNihonSjis + "ab", 1006, 6, 14},
        StringCase{"EightBitContinuedAsUtf16", header(4, 0) + "ab" + kMarker + bytes({1}) + kNihonUtf16, false, "ab" + kNihonSjis, 8, 7, 14},
        StringCase{"LoneTimesSign", header(1, 0) + "\xD7", false, "\x81\x7E", 1002, 2, 4},
        StringCase{"LoneTimesSignSingleByte", header(1, 0) + "\xD7", true, "\xD7", 1001, 1, 4},
        StringCase{"LineFeedsBecomeLineMarks", header(9, 0) + "ab\ncdef\ng", false, "ab\x0B" "cdef\x0Bg", 1009, 4, 12},
        StringCase{"TabsAndTheCutMarkBecomeBlanks", header(6, 0) + "a\tb\x02" "cd", false, "a b   ", 1006, 6, 9},
        StringCase{"EmptyWithRuns", header(0, 8) + bytes({1, 0}) + std::string(4, '\x01'), false, "", 0, 0, 9},
        // The phonetic block right behind the characters is passed by its size.
        StringCase{"Utf16PhoneticAtTheCursor", header(2, 5) + bytes({0, 0, 0, 0}) + kNihonUtf16 + bytes({1, 0, 6, 0, 5, 0}) + "wxyz",
                   false, kNihonSjis, 6, 5, 21},
        // A font index out of the usual range: the block is found by its settings word 0x0035.
        StringCase{"Utf16PhoneticFoundBySettings", header(2, 5) + bytes({0, 0, 0, 0}) + kNihonUtf16 + bytes({1, 0, 8, 0, 0, 0, 0x35, 0, 1, 2, 3, 4}),
                   false, kNihonSjis, 6, 5, 23},
        StringCase{"EightBitPhoneticFoundByItsType", header(2, 4) + bytes({0, 0, 0, 0}) + "ab" + bytes({7, 7, 1, 0, 3, 0}) + "xyz",
                   false, "ab", 1002, 2, 18}),
    [](const ::testing::TestParamInfo<StringCase>& row) { return std::string(row.param.name); });

TEST(BiffString, ACutAtTheCallersMaximum) {
    Reading r(header(10, 0) + "abcdefghij");
    EXPECT_EQ(r.read(4), 1);
    EXPECT_EQ(r.text(), "abcd");
    EXPECT_EQ(r.s.bstr_code, 1004);
    EXPECT_EQ(r.c.read_pos, 13);
}

TEST(BiffString, ACountOutOfRangeOnAFreshTableCannotBeRead) {
    Reading r(header(3000, 0) + "abc");
    EXPECT_EQ(r.read(), -1);
}

TEST(BiffString, APhoneticBlockBeyondItsLimitCannotBeRead) {
    Reading r(header(2, 4) + bytes({0, 0, 0, 0}) + "ab" + bytes({1, 0, 0x01, 0x65}) + "body");
    EXPECT_EQ(r.read(), -1);
}

// A phonetic block that crossed a boundary marker overran the next string
// by four bytes: the empty string read there is a misread, and the count
// out of range after it sends the reader back to the real header.
TEST(BiffString, AMisreadEmptyStringIsTakenBack) {
    const std::string body = bytes({5, 0}) + "CDEFGH" + kMarker + "WXYZ" + header(6, 0) + "a";  // 16 data bytes
    const std::string phonetic = header(2, 5) + bytes({0, 0, 0, 0}) + kNihonUtf16 + bytes({1, 0, 16, 0}) + body;
    const int z = static_cast<int>(phonetic.size());
    Reading r(phonetic + bytes({0, 0, 0}) + "bcNEXT");
    ASSERT_EQ(r.read(), 1);
    EXPECT_EQ(r.c.read_pos, z);
    EXPECT_EQ(r.s.bstr_state, 1);
    ASSERT_EQ(r.read(), 1);
    EXPECT_EQ(r.s.bstr_state, -1);
    EXPECT_EQ(r.read(), 0);
    EXPECT_EQ(r.text(), "a");
    EXPECT_EQ(r.s.bstr_code, 1006);
    EXPECT_EQ(r.c.read_pos, z + 5);
}

TEST(BiffString, AStringCutByTheEndOfTheDataStopsThere) {
    Reading r(header(50, 1) + "ab");
    EXPECT_EQ(r.read(), 1);
    EXPECT_LE(r.c.read_pos, 5);
}

struct SkipCase {
    const char* name;
    std::string data;
    int n;
    int end;
};

class SkipCases : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipCases, StepOverDataBytesOnly) {
    const SkipCase& k = GetParam();
    convert::Conversion c;
    c.in_buf = k.data;
    c.read_size = static_cast<int>(k.data.size());
    SkipMarkedChars(c, k.n);
    EXPECT_EQ(c.read_pos, k.end);
}

INSTANTIATE_TEST_SUITE_P(
    Skips, SkipCases,
    ::testing::Values(SkipCase{"MarkerFirst", kMarker + "abcd" + "rest", 4, 8}, SkipCase{"MarkerInside", "ab" + kMarker + "cdrest", 4, 8},
                      SkipCase{"MarkerRightAfter", "abcd" + kMarker + "rest", 4, 8},
                      SkipCase{"LessThanAndZeroAreData", std::string("<\0ab", 4) + "rest", 4, 4},
                      SkipCase{"StopsAtTheEnd", "abc", 10, 3}),
    [](const ::testing::TestParamInfo<SkipCase>& row) { return std::string(row.param.name); });

}  // namespace
