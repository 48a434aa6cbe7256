#pragma once
// A cell store filled by hand as a workbook reader fills it, and the sheet
// output run over it: a small store (n_tbl 1,000, n_char 20, r_tbl 400)
// with every sheet's widths preset to 8 as the readers do, the table form
// without rules, over a buffer filled with 'x' so that bytes written past
// the text show.

#include "convert/sheet/sheet_output.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace test {

class SheetStoreFixture : public ::testing::Test {
protected:
    static constexpr int kCells = 1000;
    static constexpr int kChars = 20;
    static constexpr int kGrid = 400;

    std::vector<char> buf = std::vector<char>(300000, 'x');
    convert::Conversion c;
    convert::ColumnWidths widths{};

    void SetUp() override {
        c.settings.outdata = 200000;
        c.settings.n_tbl = kCells;
        c.settings.n_char = kChars;
        c.settings.r_tbl = kGrid;
        c.kind = c.doc_kind = convert::kKindExcel;
        c.out = {buf.data(), buf.size(), 0};
        c.cells.col_widths = &widths;
        allocate(kCells);
        for (auto& row : widths) row.fill(8);
    }
    // A new empty store of `n_tbl` cells.
    void allocate(int n_tbl) {
        c.settings.n_tbl = n_tbl;
        const convert::TableSizes sizes = convert::workingTableSizes(convert::kKindExcel, n_tbl, kChars, kGrid);
        ASSERT_EQ(convert::allocateCellStore(c.cells, sizes, kChars, kGrid, SIZE_MAX), convert::TableFailure::None);
        c.cells.sheet_format = 16;
        c.cells.sheet_count = 1;
    }

    // A slot holding `bytes` under `code`, its width claim the length plus one.
    int slot(std::string_view bytes, int code) {
        const int s = c.cells.slot_count++;
        for (std::size_t k = 0; k < bytes.size() && static_cast<int>(k) + 1 < c.cells.planeCount; ++k)
            c.cells.cell_text(static_cast<int>(k) + 1)[s] = static_cast<std::uint8_t>(bytes[k]);
        c.cells.cell_len()[s] = static_cast<std::uint8_t>(bytes.size() + 1);
        c.cells.cell_code[static_cast<std::size_t>(s)] = code;
        return s;
    }
    // A cell at (sheet, row, col) referring to slot `s`.
    void cell(int sheet, int row, int col, int s) {
        const auto i = static_cast<std::size_t>(c.cells.cell_count++);
        c.cells.cell_sheet[i] = sheet;
        c.cells.cell_row[i] = row;
        c.cells.cell_col[i] = col;
        c.cells.cell_slot[i] = s;
    }
    void text(int sheet, int row, int col, std::string_view s) { cell(sheet, row, col, slot(s, 1000 + static_cast<int>(s.size()))); }
    void number(int sheet, int row, int col, std::string_view digits) {
        cell(sheet, row, col, slot(digits, 9000 + static_cast<int>(digits.size())));
    }
    void name(int sheet, std::string_view n) { n.copy(c.cells.sheet_names[static_cast<std::size_t>(sheet)].data(), 32); }

    std::string output() {
        convert::sheet::writeSheetOutput(c);
        return std::string(buf.data(), c.out.pos);
    }
    // The output's lines (CR LF removed), from the first after the heading.
    std::vector<std::string> lines() { return linesOf(output()); }
    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> result;
        std::size_t at = text.find("\r\n") + 2;
        for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) result.push_back(text.substr(at, end - at));
        return result;
    }
};

}  // namespace test
