// The hexadecimal dump's lines: the end of a short file, offsets past
// 16 MB and 4 GB, character columns that stay valid Shift-JIS, the UTF-16
// column, the page read from a file and the page size that keeps every
// line within the output limit.
#include "textview/hex_dump.h"

#include "platform/encoding.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using textview::hexdump::appendLines;
using textview::hexdump::Layout;

// Dumps the first count bytes of data and splits the text into lines. The data may reach past
// count, which lets a column that reads ahead find its bytes.
std::vector<std::string> linesOf(std::string_view data, std::size_t count, std::uint64_t start, const Layout& layout = {}) {
    std::string out;
    appendLines(out, data, count, start, layout);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // The CR LF is cut off here, so a check against a full line width has to add 2 again.
        lines.push_back(out.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The character column of the first line (after the bytes and 5 blanks).
std::string characterColumn(const std::string& line, std::size_t width) { return line.substr(61 + 5, width); }
// The last column starts after the character column and 5 more blanks, at byte 87 for 16
// characters. It runs to the end of the line, so surplus output there fails a comparison too.
std::string unitColumn(const std::string& line, std::size_t characters) { return line.substr(61 + 5 + characters + 5); }

// The file has 20 bytes, so its second line holds 4 real bytes and 12 places past the end. Those
// show as 12 "**" pairs, 12 asterisks in the character column and, at two bytes a unit, 6 boxes in
// the UTF-16 column.
TEST(HexDump, ShortFileMarksWhatLiesPastItsEnd) {
    // The lengths are given because the data contains zero bytes; a string built from the bare
    // literal would end after the first "A".
    const std::string file = std::string("A\0B\0C\0D\0E\0F\0G\0H\0", 16) + std::string("A\0B\0", 4);
    const std::vector<std::string> lines = linesOf(file, file.size(), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "         0  41 00 42 00 43 00 44 00  45 00 46 00 47 00 48 00      A.B.C.D.E.F.G.H.     ABCDEFGH");
    // The dump is Shift-JIS while this source is UTF-8, so the box has to be converted before it
    // can be compared.
    const std::string box = platform::utf8ToSjis("■");
    std::string units = "AB";
    for (int i = 0; i < 6; ++i) units += box;
    EXPECT_EQ(lines[1], "        10  41 00 42 00 ** ** ** **  ** ** ** ** ** ** ** **      A.B.************     " + units);
}

TEST(HexDump, OffsetsKeepTheirHighDigitsEvery32Lines) {
    const std::string data(33 * 16, 'x');
    struct Case {
        std::uint64_t start;
        const char* first;
        const char* second;
        const char* thirtyThird;
    } cases[] = {
        {0, "         0", "        10", "       200"},
        {0x3000000, "   3     0", "        10", "   3   200"},
        {0x123456780ULL, " 123456780", "    456790", " 123456980"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = linesOf(data, data.size(), c.start);
        ASSERT_EQ(lines.size(), 33u);
        EXPECT_EQ(lines[0].substr(0, 10), c.first) << std::hex << c.start;
        EXPECT_EQ(lines[1].substr(0, 10), c.second) << std::hex << c.start;
        EXPECT_EQ(lines[32].substr(0, 10), c.thirtyThird) << std::hex << c.start;
    }
}

// A double-byte pair is kept only when both halves are valid and lie in the line; otherwise a dot
// replaces each byte that can't be shown. The column thus stays 16 bytes wide, one for each byte
// dumped. In single-byte mode bytes above ASCII are folded to similar ASCII characters, so 0xE9
// becomes "e".
TEST(HexDump, CharacterColumnIsAlwaysValidShiftJis) {
    struct Case {
        const char* name;
        std::string bytes;  // 16 bytes
        bool singleByte;
        std::string column;
    } cases[] = {
        {"pair inside", "\x82\xa0" + std::string(14, 'a'), false, "\x82\xa0" + std::string(14, 'a')},
        {"lead at the column's end", std::string(15, 'a') + "\x82", false, std::string(15, 'a') + "."},
        {"lead without a trail", "\x82\x0d" + std::string(14, 'a'), false, ".." + std::string(14, 'a')},
        {"controls, DEL and no characters", std::string("\x00\x09\x7f\x80\xa0\xfd\xfe\xff", 8) + std::string(8, 'a'), false,
         "........" + std::string(8, 'a')},
        {"half-width kana", "\xb1\xb2" + std::string(14, 'a'), false, "\xb1\xb2" + std::string(14, 'a')},
        {"single-byte folds", "\xe9\xc0\x82\xa0" + std::string(12, 'a'), true, "eA, " + std::string(12, 'a')},
    };
    for (const Case& c : cases) {
        // Catches a miscounted row, since a shorter or longer input would shift the columns that
        // are cut out below.
        ASSERT_EQ(c.bytes.size(), 16u) << c.name;
        Layout layout;
        layout.singleByte = c.singleByte;
        const std::vector<std::string> lines = linesOf(c.bytes, 16, 0, layout);
        ASSERT_EQ(lines.size(), 1u);
        const std::string column = characterColumn(lines[0], c.column.size());
        EXPECT_EQ(column, c.column) << c.name;
        bool lossless = false;
        // Converting to UTF-8 and back must lose nothing, which half a pair would not survive. The
        // flag starts as false, so the conversion has to set it for the row to pass.
        platform::utf8ToSjis(platform::sjisToUtf8(column), &lossless);
        EXPECT_TRUE(lossless) << c.name;
    }
}

// Zero and control units appear as blanks, and a unit that Shift-JIS can't express, such as
// U+0100, appears as "?".
TEST(HexDump, UnitColumnReadsLowByteFirst) {
    struct Case {
        const char* name;
        std::u16string units;  // 8 units
        bool singleByte;
        std::string shown;
    } cases[] = {
        {"hiragana, ASCII, a zero and a control", std::u16string(u"あAいB") + char16_t{0} + char16_t{0x0A} + u"CD", false,
         platform::utf8ToSjis("あAいB  CD")},
        {"a unit the code page lacks", u"\x0100" u"ABCDEFG", false, "?ABCDEFG"},
        {"single-byte keeps ASCII only", u"あ?ABCDEF", true, "   ABCDEF"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        for (char16_t u : c.units) {
            // The low byte goes first, so U+3042 is stored as 42 30.
            bytes.push_back(static_cast<char>(u & 0xFF));
            bytes.push_back(static_cast<char>(u >> 8));
        }
        Layout layout;
        layout.singleByte = c.singleByte;
        const std::vector<std::string> lines = linesOf(bytes, 16, 0, layout);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(unitColumn(lines[0], 16), c.shown) << c.name;
    }
}

// The start 0x7FFFFFF0 gives offsets with high digits and passes 2 GB after the first line.
// Leaving 40 bytes undumped gives the columns that read ahead real data, and makes the last line a
// partial one of 8 bytes.
TEST(HexDump, NoLineIsLongerThanThePageSizeAssumes) {
    const std::string data = test::randomBytes(64 * 1024, 7);
    for (const Layout layout : {Layout{}, Layout{true, false, false}, Layout{false, true, false}, Layout{true, false, true}}) {
        const std::size_t width = textview::hexdump::maxLineWidth(layout);
        for (const std::string& line : linesOf(data, data.size() - 40, 0x7FFFFFF0, layout)) ASSERT_LE(line.size() + 2, width);
        // One byte short of 11 full lines must still count as 10, because a page may not exceed
        // the output limit.
        EXPECT_EQ(textview::hexdump::linesWithin(width * 10 + width - 1, layout), 10u);
    }
}

// A page ends at start plus 16 bytes a line or at the file's end, whichever comes first: 10 lines
// from 960 would reach 1120 but stop at 1000. Starting exactly at the end succeeds too and gives
// an empty range.
TEST(HexDump, PageIsReadAtItsStartAndStopsAtTheFileEnd) {
    test::TempDir dir;
    const std::string content = test::randomBytes(1000, 3);
    test::writeHostFile(dir / "f.bin", content);
    platform::File file(platform::toSystemPath(dir / "f.bin"), platform::File::Mode::Read);
    ASSERT_TRUE(file.isOpen());
    struct Case {
        std::int64_t start;
        std::size_t lines;
        Layout layout;
        std::uint64_t end;
    } cases[] = {
        {0, 10, {}, 160},
        {960, 10, {}, 1000},
        {1000, 10, {}, 1000},
        // The wide column of the page's last line reads on into the next.
        {480, 2, {true, false, false}, 512},
    };
    for (const Case& c : cases) {
        textview::hexdump::Page page;
        ASSERT_TRUE(textview::hexdump::readPage(file, static_cast<std::int64_t>(content.size()), c.start, c.lines, c.layout, page));
        EXPECT_EQ(page.start, static_cast<std::uint64_t>(c.start));
        EXPECT_EQ(page.end, c.end) << c.start;
        std::string expected;
        const std::size_t from = static_cast<std::size_t>(c.start);
        // The view runs to the end of the content and not to c.end, so the wide column finds the
        // bytes after 512 here just as in the page. At start 1000 substr is still valid and gives
        // an empty view.
        const std::string_view rest = std::string_view(content).substr(from);
        appendLines(expected, rest, static_cast<std::size_t>(c.end) - from, page.start, c.layout);
        // The expected text comes from appendLines itself, so this test checks which bytes are
        // read, and the tests above check how they are laid out.
        EXPECT_EQ(page.text, expected) << c.start;
    }
}

}  // namespace
