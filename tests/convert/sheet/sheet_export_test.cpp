// The cell export form of the sheet output (col_width 10 to 13): its bytes
// for two sheets, the translation of the texts and the bounds by code.
#include "sheet_store_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Export = test::SheetStoreFixture;

TEST_F(Export, TwoSheetsGiveOneLinePerRowWithTheirCellsSeparatedBy0x06) {
    name(0, "One");
    name(1, "Two");
    text(0, 0, 0, "a,b");
    number(0, 0, 2, " 12");
    text(0, 1, 1, "\"q\"x");
    text(0, 1, 2, "a\x01" "b\x82," "c");
    text(1, 0, 0, "z");
    // A comma becomes 0xA4, a quote inside a quoted text becomes an apostrophe and 0x01 becomes a
    // semicolon. The comma after 0x82 stays, being the trail byte of a pair. Column 1 of the first
    // row is empty, hence two 0x06 in a row, and the number loses its leading space.
    const std::string body = "a\xA4" "b\x06\x06" "12\r\n\x06\"q'x\x06" "a;b\x82," "c";
    const struct {
        int mode;
        std::string expected;
    } cases[] = {
        {11, "!*One" + std::string(76, '-') + "\r\n" + body + "\r\n!*[Sheet 2]Two" + std::string(76, '-') + "\r\nz\n[Sheet end]" +
                 std::string(77, '-') + std::string(1, '\0')},
        {10, body + "\r\n!*[Sheet 2]Two\r\nz" + std::string(1, '\0')},
        {13, body + "\r\n!*[Sheet 2]Two\r\nz" + std::string(1, '\0')},
    };
    for (const auto& k : cases) {
        c.settings.col_width = k.mode;
        c.doc_kind = convert::kKindExcel;
        // The expected text has nothing before it, so the export must start again at the buffer's
        // start whatever the position was. It also changes doc_kind, which is why each case sets
        // that anew.
        c.out.pos = 5;
        EXPECT_EQ(output(), k.expected) << "col_width " << k.mode;
        EXPECT_EQ(c.doc_kind, convert::kKindCsv);
    }
}

TEST_F(Export, ALaterSheetWithoutANameGetsNoHyphensAndTheOlderFormatCountsFrom1) {
    c.settings.col_width = 11;
    c.cells.sheet_format = 8;
    // In format 8 sheet 2 is headed as Sheet 2, where format 16 would head index 1 so. The first
    // heading fills up to 79 characters after its mark, here all hyphens.
    text(1, 0, 0, "a");
    text(2, 0, 0, "b");
    EXPECT_EQ(output(), "!*" + std::string(79, '-') + "\r\na\r\n!*[Sheet 2]\r\nb\n[Sheet end]" + std::string(77, '-') + std::string(1, '\0'));
}

TEST_F(Export, ACodeBoundsItsTextButTheLongCodesAndTheEmptyOnesDoNot) {
    c.settings.col_width = 10;
    // The table form cuts code 1002 to two characters and shows nothing for 1000, 9000 and 9100;
    // the export gives all of these in full.
    const struct {
        int code;
        const char* bytes;
        const char* shown;
    } cases[] = {
        {4, "abcdef", "ab"}, {2, "abc", "a"}, {0, "abc", "a"}, {1002, "abcdef", "abcdef"},
        {1000, "abc", "abc"}, {9000, "abc", "abc"}, {9100, "abc", "abc"},
    };
    int r = 0;
    for (const auto& k : cases) cell(0, r++, 0, slot(k.bytes, k.code));
    std::string expected;
    for (const auto& k : cases) expected += std::string(k.shown) + "\r\n";
    // Line breaks stand between rows only, so the one after the last row is taken off before the
    // closing zero byte.
    expected.resize(expected.size() - 2);
    EXPECT_EQ(output(), expected + std::string(1, '\0'));
}

TEST_F(Export, TheExportStopsTakingCellsAtTheOutputLimit) {
    c.settings.col_width = 10;
    c.settings.outdata = 100;
    // A hundred rows would need about 600 bytes, so the limit of 100 must end the loop early; the
    // item in progress may run over by at most 5 bytes.
    for (int i = 0; i < 100; ++i) text(0, i, 0, "cell");
    const std::string got = output();
    EXPECT_GE(got.size(), 100u);
    EXPECT_LE(got.size(), 100u + 5);
}

}  // namespace
