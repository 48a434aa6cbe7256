// Workbooks made by LibreOffice (Excel 97-2003 and, through the script
// beside them, Excel 5.0/95), converted through the conversion entry and
// shown as tables: every cell's text against the cell of LibreOffice's CSV
// of the sheet. Where this program's own number and date forms differ
// from LibreOffice's text, the table of differences below says what is
// shown instead, and why.

#include "biff_records.h"
#include "convert/conversion_fixture.h"
#include "convert/sheet_tables.h"

#include "platform/encoding.h"

namespace {

using test::csvTable;
using test::Differences;
using test::shownSheets;
using test::Table;

std::string fixture(const std::string& name) { return test::dataFile("convert/excel/" + name); }

// The first sheet of both workbooks, "売上": its columns
// 品名 数量 単価 金額 割合 日付 和暦 時刻 備考.
Differences salesDifferences(bool biff5) {
    Differences d;
    // Percents have a fixed form: two decimals below 100%, one from there.
    const char* percents[] = {"12.50%", "50.00%", "3.30%", "125.0%", "0.00%", "90.00%"};
    // Dates, in Western and era formats alike: 'YY-MM-DD.
    const char* dates[] = {"'19- 4-30", "'19- 5- 1", "'89- 1- 7", "'89- 1- 8", "'24- 2-29", "'00- 3- 1"};
    const char* eras[] = {"'19- 4-30", "'19- 5- 1", "'89- 1- 7", "'89- 1- 8", "'24- 2-29", "'00-12-31"};
    // A custom time format has neither year nor day: a general number of days.
    const char* times[] = {"0.3785", "0.5733", "1", "0", "0.5"};
    // A yen amount has its mark only in the quoted form the older format writes.
    const char* prices[] = {"150", "35", "1,280", "98", "1,200"};
    for (int r = 1; r <= 6; ++r) {
        d[{0, r, 4}] = percents[r - 1];
        d[{0, r, 5}] = dates[r - 1];
        d[{0, r, 6}] = eras[r - 1];
        if (r <= 5) {
            d[{0, r, 7}] = times[r - 1];
            d[{0, r, 2}] = biff5 ? "\\" + std::string(prices[r - 1]) : prices[r - 1];
        }
    }
    // 123456789012 from 2^33 up is shown in thousands.
    d[{0, 7, 5}] = "123456789:E3";
    if (biff5) {
        // h:mm is the built-in time format 20 there.
        d[{0, 6, 7}] = "07:05";
        // The script writes the row's label after the row's numbers: it is
        // appended in place after the last one, 1E-05 shown as 0.
        d[{0, 7, 0}] = "";
        d[{0, 7, 7}] = "0小数";
    } else {
        d[{0, 6, 7}] = "0.2951";
        // The file holds no cached text for the concatenation: its number result shows.
        d[{0, 6, 8}] = "0";
        // -0.5 is stored as the RK integer -50 with the x100 bit: its hundredths always show.
        d[{0, 7, 6}] = "-0.50";
        d[{0, 7, 7}] = "0";  // 1E-05 below the four decimals
    }
    return d;
}

class WorkbookFixtures : public test::ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        c.htmlOpt = 2;            // 0x08 between the columns
        c.settings.col_width = 2; // columns as wide as their cells
    }
    // The sheet names are checked in the sheets' headings too.
    void expectSheets(const std::string& workbook, const std::vector<std::string>& sheetNames, const Differences& differences) {
        const std::string text = convertFile(workbook, fixture(workbook), convert::kKindExcel);
        const std::vector<Table> shown = shownSheets(text);
        ASSERT_EQ(shown.size(), sheetNames.size());
        for (std::size_t s = 0; s < sheetNames.size(); ++s) {
            const std::string heading = "[Sheet" + std::string(s == 0 ? " 1]" : " 2]") + sheetNames[s] + "---";
            EXPECT_NE(platform::sjisToUtf8(text).find(heading), std::string::npos) << heading;
        }
        for (std::size_t s = 0; s < sheetNames.size(); ++s) {
            const Table expected = csvTable(fixture(workbook.substr(0, workbook.size() - 4) + "-" + sheetNames[s] + ".csv"));
            test::expectCellsAsCsv(shown[s], expected, static_cast<int>(s), differences, workbook);
        }
    }
};

TEST_F(WorkbookFixtures, AnExcel97WorkbookShowsEveryCellOfItsTwoSheets) {
    expectSheets("mixed97.xls", {"売上", "一覧表"}, salesDifferences(false));
}

// A workbook under 4096 bytes lies in the mini stream of its file.
TEST_F(WorkbookFixtures, ASmallExcel97WorkbookShowsEveryCellOfItsSheet) { expectSheets("plain97.xls", {"plain"}, {}); }

TEST_F(WorkbookFixtures, AnExcel95WorkbookShowsEveryCellOfItsTwoSheets) {
    expectSheets("mixed95.xls", {"売上", "一覧表"}, salesDifferences(true));
}

TEST_F(WorkbookFixtures, ThePictureAndTheTextBoxShowAtTheirTopLeftCells) {
    const std::vector<Table> shown = shownSheets(convertFile("mixed97.xls", fixture("mixed97.xls"), convert::kKindExcel));
    ASSERT_FALSE(shown.empty());
    ASSERT_GT(shown[0].size(), 11u);
    const std::vector<std::string>& row = shown[0][11];
    ASSERT_GE(row.size(), 2u);
    // The picture record is under 256 bytes, too short to be taken for a
    // picture of the drawing group: an object without a known type.
    EXPECT_EQ(row[0], "[Object]");
    EXPECT_EQ(row[1], "テキストボックスの中の文章です。");
}

// A worksheet file of the BIFF4 form has no container: the entry hands it
// to the workbook reader from its first byte.
TEST_F(WorkbookFixtures, ABareBiff4WorksheetShowsItsCells) {
    using namespace test;
    const std::string generalXf = record(0x0443, std::string(12, '\0'));
    const std::string sheet = record(0x0409, le16(0) + le16(0x10) + le16(0)) + generalXf + generalXf + label5(0, 0, "name") +
                              number(0, 1, 2.5, 1) + label5(1, 0, "next") + number(1, 1, 1234, 1) + eof();
    const std::vector<Table> shown = shownSheets(convertFile("sheet.xls", sheet, convert::kKindExcel));
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 2u);
    EXPECT_EQ(std::vector<std::string>(shown[0][0].begin(), shown[0][0].begin() + 2), (std::vector<std::string>{"name", "2.5"}));
    EXPECT_EQ(std::vector<std::string>(shown[0][1].begin(), shown[0][1].begin() + 2), (std::vector<std::string>{"next", "1234"}));
}

}  // namespace
