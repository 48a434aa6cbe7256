// A workbook made by LibreOffice from the same sheets as the binary
// workbook fixtures, saved as Office Open XML, converted through the
// conversion entry and shown as a table: every cell's text against the
// cell of LibreOffice's CSV of the sheet. Where this program's number and
// date forms differ from LibreOffice's text, the table of differences
// says what is shown instead, and why.

#include "convert/conversion_fixture.h"
#include "convert/sheet_tables.h"

#include "platform/encoding.h"
#include "platform/host_path.h"

#include <filesystem>

namespace {

using test::Differences;
using test::Table;

std::string fixture(const std::string& name) { return test::dataFile("convert/ooxml/" + name); }

// The sheet "売上": its columns 品名 数量 単価 金額 割合 日付 和暦 時刻 備考.
Differences salesDifferences() {
    Differences d;
    // The yen sign of "[$￥-411]#,##0" is a locale mark, not a currency
    // the number classes know: a grouped number.
    const char* prices[] = {"150", "35", "1,280", "98", "1,200"};
    // yyyy/mm/dd is the year-month-day form, without zeros.
    const char* dates[] = {"2019/4/30", "2019/5/1", "1989/1/7", "1989/1/8", "2024/2/29", "1900/3/1"};
    for (int r = 1; r <= 6; ++r) {
        if (r <= 5) d[{0, r, 2}] = prices[r - 1];
        d[{0, r, 5}] = dates[r - 1];
    }
    // hh:mm:ss and h:mm are the time form with seconds, hours without a zero.
    d[{0, 1, 7}] = "9:05:00";
    d[{0, 4, 7}] = "0:00:01";
    d[{0, 6, 7}] = "7:05:00";
    // "0.00" is a decimal format, which the number classes group.
    d[{0, 7, 3}] = "1,234,567.89";
    // General shows three decimals at most.
    d[{0, 7, 7}] = "0";
    return d;
}

class XlsxFixtures : public test::ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        c.htmlOpt = 2;            // 0x08 between the columns
        c.settings.col_width = 2; // columns as wide as their cells
        c.settings.prog_dir = platform::toSystemPath(files.path());
    }
    std::string convertMixed() { return convertFile("mixed.xlsx", fixture("mixed.xlsx"), convert::kKindXlsx); }
};

TEST_F(XlsxFixtures, EveryCellOfBothSheetsShowsAsLibreOfficeShowsIt) {
    const std::string text = convertMixed();
    const std::vector<Table> shown = test::shownSheets(text);
    ASSERT_EQ(shown.size(), 2u);
    const std::string utf8 = platform::sjisToUtf8(text);
    EXPECT_NE(utf8.find("[Sheet 1]売上---"), std::string::npos);
    EXPECT_NE(utf8.find("[Sheet 2]一覧表---"), std::string::npos);
    const char* names[] = {"売上", "一覧表"};
    for (int s = 0; s < 2; ++s)
        test::expectCellsAsCsv(shown[static_cast<std::size_t>(s)], test::csvTable(fixture(std::string("mixed-") + names[s] + ".csv")), s,
                               salesDifferences(), "mixed.xlsx");
    // The era column: 平成31年 up to 2019-04-30, 令和 from 2019-05-01.
    EXPECT_EQ(shown[0][1][6], "平成31年4月30日");
    EXPECT_EQ(shown[0][2][6], "令和1年5月1日");
}

TEST_F(XlsxFixtures, TheUnpackedPartsAreRemovedAfterwards) {
    convertMixed();
    EXPECT_FALSE(std::filesystem::exists(files / "TMP/XLSX"));
}

// With the file's column widths the picture is labelled with its media
// file in the grid where it lies; the text box follows the sheet's rows
// with the reference of its anchor.
TEST_F(XlsxFixtures, ThePictureShowsWhereItLiesAndTheTextBoxBelowTheSheet) {
    c.settings.col_width = 0;
    const std::string text = platform::sjisToUtf8(convertMixed());
    const std::size_t picture = text.find("[image1.png]");
    const std::size_t box = text.find("(B12): テキストボックスの中の文章です。");
    const std::size_t lastRow = text.find("小数");
    ASSERT_NE(picture, std::string::npos);
    ASSERT_NE(box, std::string::npos);
    EXPECT_LT(lastRow, picture);
    EXPECT_LT(picture, box);
    EXPECT_LT(box, text.find("[Sheet 2]"));
}

}  // namespace
