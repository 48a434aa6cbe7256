#pragma once
// The working tables of one conversion: the spreadsheet cell store that the
// workbook readers fill and the sheet output lays out, whose byte planes
// the page-building converters also use as their character grids, and the
// picture registry of Office documents. Slot texts are held column-wise:
// character k of slot s is byte s of plane k of cell_text; plane 0 is the
// slot's width claim (cell_len).

#include <array>
#include <cstdint>
#include <vector>

namespace convert {

inline constexpr int kSheetNameCount = 256;
inline constexpr int kSheetNameBytes = 32;
inline constexpr int kPictureEntries = 400;

struct CellStore {
    int n_tbl = 0;   // cells and slots
    int n_char = 0;  // characters per slot
    int r_tbl = 0;   // layout positions of one table row

    int planeSize = 0;                      // bytes of one cell_text plane
    std::vector<std::uint8_t> textPlanes;   // cell_text, plane after plane
    std::uint8_t* cell_text(int plane) { return textPlanes.data() + static_cast<std::size_t>(plane) * planeSize; }
    std::uint8_t* cell_len() { return cell_text(0); }

    std::vector<int> cell_code, cell_row, cell_col, cell_slot, cell_sheet;
    int cell_count = 0;
    int slot_count = 0;
    int sheet_count = 0;
    int store_overflow = 0;
    int sheet_format = 0;  // 16 sheets from 0, 8 sheets from 1, else one sheet
    std::array<std::array<char, kSheetNameBytes>, kSheetNameCount> sheet_names{};

    int gridSize = 0;                        // bytes of one layout_grid plane
    std::vector<std::uint8_t> gridPlanes;    // layout_grid, plane after plane
    std::uint8_t* layout_grid(int plane) { return gridPlanes.data() + static_cast<std::size_t>(plane) * gridSize; }
    std::vector<std::uint8_t> row_buf;
};

// Picture n (1-based) of an Office document as its converter registered it.
struct PictureRegistry {
    std::array<int, kPictureEntries> pic_type{}, pic_pos{}, pic_size{};
};

}  // namespace convert
