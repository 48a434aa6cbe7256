// The xlsx reader over packages built part by part: sheets by their file
// numbers with the names their relationships give, the 1904 date system,
// shared strings with readings and runs, cell positions, formula texts,
// column widths, and the damage a package can bring: a shared-string
// index past the table, references past the sheet limits, deep nesting,
// more cells than the store holds, formats without a form of their own,
// missing parts and packages that are no packages.

#include "xlsx_package.h"

#include <gtest/gtest.h>

namespace {

using test::namedSheets;
using test::sheetOf;
using test::XlsxEntry;

// Gives the suite its name; the package building and the cell store come from the base.
class XlsxReader : public test::XlsxPackage {};

// The text sits in the cell itself, so no shared-string part is needed. It is put in unescaped:
// markup characters in it would become part of the sheet's XML.
std::string inlineCell(const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// The relationships are crossed on purpose: the workbook's first sheet points to sheet2.xml. A
// reader that named sheets in the workbook's order would give sheet1.xml the name 後 instead of
// First.
TEST_F(XlsxReader, SheetsFollowTheirFileNumbersWithTheNamesTheirRelationshipsGive) {
    auto parts = std::map<std::string, std::string>{
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet2.xml\"/><Relationship Id=\"rId2\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"後\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"First\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"},
        {"xl/worksheets/sheet1.xml", sheetOf("<row r=\"1\">" + inlineCell("A1", "one") + "</row>")},
        {"xl/worksheets/sheet2.xml", sheetOf("<row r=\"2\">" + inlineCell("B2", "two") + "</row>")},
    };
    EXPECT_EQ(read(parts), 0);
    EXPECT_STREQ(c.cells.sheet_names[0].data(), "First");
    EXPECT_EQ(platform::sjisToUtf8(c.cells.sheet_names[1].data()), "後");
    EXPECT_EQ(c.cells.sheet_count, 2);
    // For these inline texts the code is 1000 plus the length plus one, so "one" gives 1004.
    // Numbers have 9000 plus the length of their shown text, as in 9001 for "7".
    EXPECT_EQ(sheetCells(), (std::vector<XlsxEntry>{{0, 0, 0, "one", 1004}, {1, 1, 1, "two", 1004}}));
}

// Sheets are looked for by number from 1 and the search ends at the first that is missing. With
// sheet2.xml absent, sheet3.xml is not read, although the workbook names it.
TEST_F(XlsxReader, AGapInTheSheetFilesEndsTheSheets) {
    auto parts = namedSheets(3);
    parts["xl/worksheets/sheet1.xml"] = sheetOf("<row>" + inlineCell("A1", "a") + "</row>");
    parts["xl/worksheets/sheet3.xml"] = sheetOf("<row>" + inlineCell("A1", "c") + "</row>");
    read(parts);
    EXPECT_EQ(c.cells.sheet_count, 1);
    EXPECT_EQ(sheetCells(), (std::vector<XlsxEntry>{{0, 0, 0, "a", 1002}}));
}

// date1904 as Excel writes it (1) and as LibreOffice does (true).
TEST_F(XlsxReader, The1904DateSystemShiftsEveryDate) {
    // Day 43538 is 2019/3/14 counted from the 1900 base. The 1904 base lies 1462 days later, which
    // gives 2023/3/15 for the same number.
    const std::pair<const char*, const char*> cases[] = {{"1", "2023/3/15"}, {"true", "2023/3/15"}, {"0", "2019/3/14"}, {"false", "2019/3/14"}};
    for (const auto& [attribute, date] : cases) {
        auto parts = namedSheets(1);
        parts["xl/workbook.xml"] = std::string("<workbook><workbookPr date1904=\"") + attribute + "\"/></workbook>";
        // The cell's s="1" picks the second format, whose built-in number 14 is a date; the first
        // would show a plain number.
        parts["xl/styles.xml"] = "<styleSheet><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
        parts["xl/worksheets/sheet1.xml"] = sheetOf("<row><c r=\"A1\" s=\"1\"><v>43538</v></c></row>");
        read(parts);
        EXPECT_EQ(entryText(0), date) << attribute;
    }
}

TEST_F(XlsxReader, SharedStringsGiveTheirBaseTextRunsJoinedAndEntitiesDecoded) {
    auto parts = namedSheets(1);
    // The reading in rPh must not be added to its base text, and the empty si must still count as
    // an entry, or "last" would move from index 5 to 4.
    parts["xl/sharedStrings.xml"] =
        "<sst><si><t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><r><t>ab</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">cd</t></r></si>"
        "<si><t>a&amp;b&lt;c&quot;</t></si><si><t>x\r\ny\nz</t></si><si/><si><t>last</t></si></sst>";
    std::string row = "<row>";
    // The cells have no references, so they fill columns 0 to 5 in order and entry k shows shared
    // string k.
    for (int k = 0; k < 6; ++k) row += "<c t=\"s\"><v>" + std::to_string(k) + "</v></c>";
    parts["xl/worksheets/sheet1.xml"] = sheetOf(row + "</row>");
    read(parts);
    // A line end inside a string becomes one vertical tab, whether it was written as CR LF or as
    // LF alone.
    const std::vector<std::string> texts = {"東京", "abcd", "a&b<c\"", "x\vy\vz", "", "last"};
    // Stops the test on a wrong count, so that the loop below does not read entries that were
    // never stored.
    ASSERT_EQ(c.cells.cell_count, 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(entryText(k), texts[static_cast<std::size_t>(k)]) << k;
}

TEST_F(XlsxReader, CellsTakeTheirColumnFromTheReferenceOrCountOn) {
    auto parts = namedSheets(1);
    parts["xl/worksheets/sheet1.xml"] =
        sheetOf("<row r=\"5\"><c r=\"D5\" s=\"0\"/><c><v>7</v></c></row><row><c r=\"AA6\"><v>8</v></c></row>");
    read(parts);
    // The empty D5 stores no entry but moves the column on, so the cell after it lands in column
    // 4. The row without a number follows row index 4 as 5, and AA is column 26.
    EXPECT_EQ(sheetCells(), (std::vector<XlsxEntry>{{0, 4, 4, "7", 9001}, {0, 5, 26, "8", 9001}}));
}

TEST_F(XlsxReader, FormulaTextsStandAsWritten) {
    auto parts = namedSheets(1);
    parts["xl/worksheets/sheet1.xml"] =
        sheetOf("<row><c t=\"str\"><f>\"\"</f><v></v></c><c t=\"str\"><f>A1</f><v>a&amp;b</v></c><c t=\"e\"><v>#DIV/0!</v></c></row>");
    read(parts);
    // Entities in a formula's text stay undecoded, unlike those in shared strings: "a&amp;b" keeps
    // its 7 bytes. The code here is 1000 plus the length without the extra one, and an error value
    // shows as "--".
    EXPECT_EQ(sheetCells(), (std::vector<XlsxEntry>{{0, 0, 0, "", 1000}, {0, 0, 1, "a&amp;b", 1007}, {0, 0, 2, "--", 9002}}));
}

TEST_F(XlsxReader, ColumnWidthsComeFromTheDefaultAndTheColumnElements) {
    auto parts = namedSheets(1);
    parts["xl/worksheets/sheet1.xml"] =
        "<worksheet><sheetFormatPr defaultColWidth=\"8.43\"/><cols><col min=\"1\" max=\"1\" width=\"13.5\"/>"
        "<col min=\"2\" max=\"3\" width=\"20\" hidden=\"1\"/><col min=\"4\" max=\"4\" width=\"20\" hidden=\"false\"/></cols>"
        "<sheetData><row><c><v>1</v></c></row></sheetData></worksheet>";
    read(parts);
    // Sheets and columns are counted from 1 in this table, so the six widths read below are those
    // of columns A to F.
    const auto& widths = (*c.cells.col_widths)[1];
    // The values fit 1.2 times the file's width, cut to a whole number: 13.5 gives 16, 20 gives 24
    // and the default 8.43 gives 10. Hidden columns have width 0, while hidden="false" leaves the
    // width as given.
    EXPECT_EQ(std::vector<int>(widths.begin() + 1, widths.begin() + 7), (std::vector<int>{16, 0, 0, 24, 10, 10}));
    EXPECT_EQ((*c.cells.col_widths)[2][1], 8);
}

TEST_F(XlsxReader, DamagedCellsGiveEmptyTextsAndHeldPositions) {
    auto parts = namedSheets(1);
    parts["xl/sharedStrings.xml"] = "<sst><si><t>only</t></si></sst>";
    parts["xl/worksheets/sheet1.xml"] =
        sheetOf("<row r=\"99999999999\"><c r=\"A1\" t=\"s\"><v>99</v></c><c r=\"ZZZZ9\" t=\"s\"><v>1000000</v></c><c t=\"s\"><v>0</v></c></row>");
    read(parts);
    // The row is held at 1048575 and the column at 16383, the last ones counted from 0. The third
    // cell would count on to 16384 and is held as well. The row comes from the row element, not
    // from the cell's reference. Shared-string indexes 99 and 1000000 lie past the one-entry table
    // and give empty texts.
    EXPECT_EQ(sheetCells(), (std::vector<XlsxEntry>{{0, 1048575, 0, "", 1001}, {0, 1048575, 16383, "", 1001}, {0, 1048575, 16383, "only", 1005}}));
}

TEST_F(XlsxReader, DeeplyNestedElementsAreWalkedOnce) {
    auto parts = namedSheets(1);
    std::string nested;
    // None of these elements is closed, so the row lies 100000 levels deep. Recursion by level
    // could exhaust the stack, and searching the rest again at each level would take far too long.
    for (int k = 0; k < 100000; ++k) nested += "<a>";
    parts["xl/worksheets/sheet1.xml"] = sheetOf(nested + "<row><c><v>5</v></c></row>");
    read(parts);
    EXPECT_EQ(sheetCells(), (std::vector<XlsxEntry>{{0, 0, 0, "5", 9001}}));
}

TEST_F(XlsxReader, CellsStopAtTheStoreCapacityAndLaterSheetsAreLeftOut) {
    auto parts = namedSheets(2);
    std::string rows;
    // Row r holds the number r, so the last stored text tells how many cells fitted. The first
    // sheet has to fill the store by itself, which needs a capacity below 500.
    for (int r = 1; r <= 500; ++r) rows += "<row><c><v>" + std::to_string(r) + "</v></c></row>";
    parts["xl/worksheets/sheet1.xml"] = sheetOf(rows);
    parts["xl/worksheets/sheet2.xml"] = sheetOf(rows);
    read(parts);
    EXPECT_EQ(c.cells.cell_count, c.cells.cellCapacity());
    EXPECT_EQ(c.cells.sheet_count, 1);
    EXPECT_EQ(entry(c.cells.cellCapacity() - 1).text, std::to_string(c.cells.cellCapacity()));
}

// Formats this program has no form of its own for: plain numbers, and one
// status line for the workbook in place of a box per cell.
TEST_F(XlsxReader, UnsupportedBuiltInFormatsAreReportedOnceAsAStatusLine) {
    auto parts = namedSheets(1);
    parts["xl/styles.xml"] = "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"5\"/></cellXfs></styleSheet>";
    std::string rows;
    // The first cell is C3, which is what the status line reports with line=3 and c=3, both
    // counted from 1. The other 49 cells have the same format and add no line.
    for (int r = 1; r <= 50; ++r) rows += "<row r=\"" + std::to_string(r + 2) + "\"><c r=\"C1\" s=\"1\"><v>1234.5</v></c></row>";
    parts["xl/worksheets/sheet1.xml"] = sheetOf(rows);
    read(parts);
    EXPECT_EQ(statusLines, (std::vector<std::string>{"ip=5,sheet=1,line=3,c=3"}));
    // The value is shown as a plain number without decimals, 1234.5 rounded up to 1235.
    EXPECT_EQ(entryText(0), "1235");
}

TEST_F(XlsxReader, AWorksheetAloneShowsItsValuesByTheirBuiltInForms) {
    // There is no string table, so index 0 gives an empty text. "abc" is no number and is kept as
    // a text with code 1004 rather than a 9000 code.
    read({{"xl/worksheets/sheet1.xml", sheetOf("<row><c t=\"s\"><v>0</v></c><c><v>2.25</v></c><c><v>abc</v></c></row>")}});
    EXPECT_EQ(sheetCells(), (std::vector<XlsxEntry>{{0, 0, 0, "", 1001}, {0, 0, 1, "2.25", 9004}, {0, 0, 2, "abc", 1004}}));
    EXPECT_EQ(c.cells.sheet_names[0][0], 0);
}

// The result is -1 when the file cannot be opened and -2 when it is no readable archive. Just one
// status line comes from the two calls together.
TEST_F(XlsxReader, APackageThatCannotBeOpenedOrUnpackedStoresNothing) {
    EXPECT_EQ(convert::ooxml::ConvertXlsxToText(c, platform::toSystemPath(dir / "none.xlsx")), -1);
    test::writeHostFile(dir / "bad.xlsx", "PK\x03\x04 no archive");
    EXPECT_EQ(convert::ooxml::ConvertXlsxToText(c, platform::toSystemPath(dir / "bad.xlsx")), -2);
    EXPECT_EQ(c.cells.cell_count, 0);
    EXPECT_EQ(statusLines.size(), 1u) << "what stopped the unpacking";
}

}  // namespace

namespace {

// The parts are decoded in memory, never unpacked: the unpacking's rules
// must hold all the same.
TEST_F(XlsxReader, EntriesNamedOutsideTheirFolderAreNeverReadAndNameCaseIsIgnored) {
    const std::string sheet = sheetOf("<row r=\"1\">" + inlineCell("A1", "x") + "</row>");
    // The three names hold a step to the parent folder, a leading slash and a colon. Each leaves
    // the workbook without a sheet, but the reading itself still succeeds with 0.
    for (const std::string name : {"xl/../xl/worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml:"}) {
        auto parts = namedSheets(1);
        parts[name] = sheet;
        EXPECT_EQ(read(parts), 0) << name;
        EXPECT_EQ(c.cells.cell_count, 0) << name;
    }
    auto parts = namedSheets(1);
    parts["XL/Worksheets/Sheet1.XML"] = sheet;
    EXPECT_EQ(read(parts), 0);
    EXPECT_EQ(sheetCells(), (std::vector<XlsxEntry>{{0, 0, 0, "x", 1002}}));
}

TEST_F(XlsxReader, ADamagedEntryStopsTheWorkbookBeforeAnyCellIsStored) {
    auto parts = namedSheets(1);
    parts["xl/worksheets/sheet1.xml"] = sheetOf("<row r=\"1\">" + inlineCell("A1", "x") + "</row>");
    parts["xl/media/image1.png"] = "PICTURE-BYTES";
    std::string zip = test::storedZip(parts);
    // Entries are stored uncompressed, so the picture's bytes can be found in the archive.
    // Changing one after the checksum was computed makes the entry fail its CRC, while the sheet
    // itself stays intact.
    zip[zip.find("PICTURE-BYTES")] = 'Q';
    const std::string path = dir / "book.xlsx";
    test::writeHostFile(path, zip);
    EXPECT_EQ(convert::ooxml::ConvertXlsxToText(c, platform::toSystemPath(path)), -2);
    EXPECT_EQ(c.cells.cell_count, 0);
    EXPECT_EQ(statusLines, (std::vector<std::string>{"054"}));
}

}  // namespace
