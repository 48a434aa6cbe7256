// A store a broken reader filled: cells out of order and out of range,
// slots past the store, codes of every range, texts full of control and
// lead bytes. Every form and width mode ends within the buffer, under the
// sanitizers, and a buffer smaller than outdata (a preview's) bounds the
// work as well as the text.
#include "sheet_store_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

namespace {

class Hostile : public test::SheetStoreFixture {
protected:
    void fillRandomly(unsigned seed) {
        std::mt19937 gen(seed);
        const auto pick = [&](std::initializer_list<int> values) { return *(values.begin() + gen() % values.size()); };
        for (int s = 0; s < c.cells.cellCapacity(); ++s) {
            for (int k = 0; k < c.cells.planeCount; ++k) c.cells.cell_text(k)[s] = static_cast<std::uint8_t>(gen());
            c.cells.cell_code[static_cast<std::size_t>(s)] =
                pick({0, 1, 7, 999, 1000, 1001, 1019, 5000, 9000, 9001, 9050, 9099, 9100, -3, INT_MAX});
        }
        int row = 0;
        for (int i = 0; i < c.cells.cellCapacity() + 100; ++i) {
            const auto at = static_cast<std::size_t>(i);
            row += pick({0, 0, 1, 2, 12, 300, -5});
            c.cells.cell_row[at] = pick({row, row, -1, INT_MAX});
            c.cells.cell_col[at] = pick({0, 1, 2, 5, 40, 254, 255, 300, -2, INT_MAX});
            c.cells.cell_sheet[at] = pick({0, 0, 0, 1, 2, 255, 256, 300, -1});
            c.cells.cell_slot[at] = pick({static_cast<int>(gen() % 790), -1, 790, 999, INT_MAX});
        }
        c.cells.cell_count = c.cells.cellCapacity() + 100;
        c.cells.sheet_count = pick({0, 1, 3, 300, -1});
        for (auto& name : c.cells.sheet_names)
            for (char& b : name) b = static_cast<char>(gen());
        for (auto& width : widths)
            for (std::uint8_t& b : width) b = static_cast<std::uint8_t>(gen());
    }
};

TEST_F(Hostile, EveryFormEndsWithinItsBuffer) {
    const int modes[] = {0, 1, 2, 4, 10, 11};
    const int formats[] = {16, 8, 0};
    unsigned seed = 1;
    for (const int mode : modes)
        for (const int format : formats)
            for (const int htmlOpt : {0, 1, 2}) {
                allocate(kCells);
                fillRandomly(seed++);
                c.cells.sheet_format = format;
                c.doc_kind = seed % 2 ? convert::kKindExcel : convert::kKindXlsx;
                c.settings.col_width = mode;
                c.htmlOpt = htmlOpt;
                c.out.pos = 0;
                const std::string got = output();
                EXPECT_LT(got.size(), buf.size()) << mode << " " << format;
                EXPECT_EQ(buf[buf.size() - 1], 'x') << "nothing written past the buffer";
            }
}

TEST_F(Hostile, ABufferSmallerThanTheLimitBoundsTheWork) {
    std::vector<char> small(3000, 'x');
    for (const int mode : {0, 10}) {
        allocate(kCells);
        text(0, 0, 0, "a");
        text(0, INT_MAX, INT_MAX, "b");
        c.settings.outdata = 1 << 30;
        c.settings.col_width = mode;
        c.out = {small.data(), small.size() - 1, 0};
        convert::sheet::writeSheetOutput(c);
        EXPECT_LT(c.out.pos, small.size() - 1) << mode;
        EXPECT_EQ(small.back(), 'x');
    }
}

}  // namespace
