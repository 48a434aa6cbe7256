// The set-up of the column widths of one sheet: the cap by the sheet's
// column count, the maximum mode, the file's own widths and the spare
// column.
#include "convert/sheet/sheet_widths.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetWidths, EachSheetsWidthsAreCappedByItsColumnCountOrTheMode) {
    const struct {
        int columns;
        bool first;
        int mode;
        int width;  // of column 0 for a file width of 200
    } cases[] = {
        {6, true, 1, 2 * (100 / 7) + 1}, {19, true, 1, 2 * (100 / 20) + 1}, {20, true, 1, 13}, {59, true, 1, 13},
        {60, true, 1, 8},                {6, false, 1, 200 / 9},           {17, false, 1, 200 / 20}, {18, false, 1, 13},
        {58, false, 1, 8},               {6, true, 2, 150},                {70, false, 2, 150},  {6, true, 0, 200},
        {70, true, 0, 200},
    };
    for (const auto& k : cases) {
        convert::ColumnWidths widths{};
        widths[3].fill(200);
        widths[3][0] = static_cast<std::uint8_t>(k.columns);
        const int layout = convert::sheet::setUpSheetWidths(widths, 3, k.first, k.mode);
        EXPECT_EQ(layout, k.columns + 2);
        EXPECT_EQ(widths[0][0], k.width) << k.columns << (k.first ? " first" : " later") << " mode " << k.mode;
        EXPECT_EQ(widths[0][static_cast<std::size_t>(layout) - 1], 15) << "the last spare column";
    }
}

TEST(SheetWidths, ASheetOf255ColumnsKeepsOneSpareColumnInsideTheRow) {
    convert::ColumnWidths widths{};
    widths[1].fill(8);
    widths[1][0] = 255;
    EXPECT_EQ(convert::sheet::setUpSheetWidths(widths, 1, true, 0), 256);
    EXPECT_EQ(widths[0][255], 15);
}

}  // namespace
