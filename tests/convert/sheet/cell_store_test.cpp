// The working tables of a conversion: their sizes by kind and settings,
// and the memory failure of each, by its site code, through the entry.
#include "convert/conversion_fixture.h"
#include "convert/sheet/cell_store.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::TableFailure;

// With n_char 157 and r_tbl 1600, the expected sizes are n_char + 10 text planes of n_tbl + 290
// bytes and n_char + 6 grid planes of r_tbl bytes. SIZE_MAX as the limit keeps the memory check
// out of this test.
TEST(WorkingTables, TheirSizesFollowTheKindAndTheSettings) {
    convert::CellStore store;
    const auto sizes = convert::workingTableSizes(convert::kKindExcel, 9000, 157, 1600);
    ASSERT_EQ(convert::allocateCellStore(store, sizes, 157, 1600, SIZE_MAX), TableFailure::None);
    EXPECT_EQ(store.textPlanes.size(), std::size_t{167} * 9290);
    EXPECT_EQ(store.gridPlanes.size(), std::size_t{163} * 1600);
    EXPECT_EQ(store.row_buf.size(), 9000u);
    for (const auto* table : {&store.cell_code, &store.cell_row, &store.cell_col, &store.cell_slot, &store.cell_sheet})
        EXPECT_EQ(table->size(), 9000u);
    EXPECT_EQ(store.cell_row[0], 0);
    // Index 8790 is the first entry past cellCapacity(), which is n_tbl less 210. The int tables
    // still have all 9000 entries, so the last 210 are a reserve that must start zeroed as well.
    EXPECT_EQ(store.cell_row[9000 - 210], 0);
    EXPECT_EQ(store.cellCapacity(), 8790);
    ASSERT_NE(store.col_widths, nullptr) << "a conversion without a document gets widths of its own";

    const auto pdf = convert::workingTableSizes(convert::kKindPdf, 19000, 157, 1600);
    EXPECT_EQ(pdf.textPlanes, 522);
    EXPECT_EQ(pdf.textBytes, 19290);
    // These kinds get by with token text and grid tables: 291 bytes a text plane instead of 9290,
    // and 10 bytes a grid plane instead of 1600. n_tbl itself is not reduced.
    for (const int kind : {convert::kKindText, convert::kKindKeyMacro, convert::kKindUnknown, convert::kKindXml}) {
        const auto small = convert::workingTableSizes(kind, 9000, 157, 1600);
        EXPECT_EQ(small.textBytes, 291) << kind;
        EXPECT_EQ(small.gridBytes, 10) << kind;
        EXPECT_EQ(small.n_tbl, 9000) << kind;
    }
}

TEST(WorkingTables, TheDocumentsWidthsAreKeptWhenTheStoreIsFreed) {
    convert::ColumnWidths widths{};
    convert::CellStore store;
    // A pointer set before the allocation marks the widths as the caller's. The store must neither
    // replace it nor clear it on release, unlike the text planes, which are emptied.
    store.col_widths = &widths;
    ASSERT_EQ(convert::allocateCellStore(store, convert::workingTableSizes(convert::kKindExcel, 500, 20, 100), 20, 100, SIZE_MAX),
              TableFailure::None);
    EXPECT_EQ(store.col_widths, &widths);
    convert::releaseCellStore(store);
    EXPECT_EQ(store.col_widths, &widths);
    EXPECT_TRUE(store.textPlanes.empty());
}

class TableMemory : public test::ConversionFixture {};

// The default settings' tables for a workbook: cell_text, then the layout
// grid, then row_buf and the five int tables.
constexpr std::size_t kTextBytes = std::size_t{157 + 10} * (9000 + 290);
constexpr std::size_t kGridBytes = std::size_t{157 + 6} * 1600;
constexpr std::size_t kRowBytes = 9000 + 5 * 9000 * sizeof(int);

TEST_F(TableMemory, EachTableThatCannotBeHadSaysSoWithItsSiteCode) {
    c.settings.n_char = 157;
    c.settings.r_tbl = 1600;
    const std::string workbook = "\xD0\xCF\x11\xE0" + std::string(3000, 'w');
    // The limit counts the tables together in the order they are allocated, so each value falls
    // one byte short of a running total. The third stops at row_buf (8999 of its 9000 bytes) and
    // the fourth at the int tables; both report 005.
    const struct {
        std::size_t limit;
        const char* site;
    } cases[] = {
        {kTextBytes - 1, " 003"},
        {kTextBytes + kGridBytes - 1, " 004"},
        {kTextBytes + kGridBytes + 8999, " 005"},
        {kTextBytes + kGridBytes + kRowBytes - 1, " 005"},
    };
    for (const auto& k : cases) {
        c.tableMemoryLimit = k.limit;
        EXPECT_EQ(convertFile("book.xls", workbook, convert::kKindExcel), res::LoadString(res::kStrMemory) + k.site) << k.limit;
        EXPECT_TRUE(c.cells.textPlanes.empty()) << "the tables had are freed";
    }
    // At exactly the sum of all the tables the memory message must be absent, which shows that the
    // limit is inclusive.
    c.tableMemoryLimit = kTextBytes + kGridBytes + kRowBytes;
    EXPECT_EQ(convertFile("book.xls", workbook, convert::kKindExcel).find(res::LoadString(res::kStrMemory)), std::string::npos);
}

TEST_F(TableMemory, APlainTextKeepsItsTextBeforeTheMessage) {
    // A text plane of this kind takes 291 bytes, so a limit of 100 already fails at the first
    // table.
    c.tableMemoryLimit = 100;
    EXPECT_EQ(convertFile("a.txt", "plain words", convert::kKindText), "plain words" + res::LoadString(res::kStrMemory) + " 003");
}

TEST_F(TableMemory, SlotsAreCutTo510CharactersAtEntry) {
    c.settings.n_char = 600;
    convertFile("a.txt", "text", convert::kKindText);
    EXPECT_EQ(c.settings.n_char, 510);
}

}  // namespace
