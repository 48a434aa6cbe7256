#pragma once
// What the compound-file reader leaves in a conversion for the converters
// after it. A compound file is a 512-byte header and 512-byte sectors,
// sector n at file offset (n + 1) x 512, chained through the sector
// allocation table (FAT); the reader keeps the low 16 bits of each FAT
// entry, so values from 0xFFFC up are the format's marks (0xFFFE ends a
// chain, 0xFFFF is free).
//
// The stream table lives in the first seven entries of the cell store's
// cell_row while the reader runs: first the file position of each
// stream's first sector, (sector + 1) x 512, or 0 when it was not found;
// after the copy its offset in in_buf.

#include "convert/sheet/cell_store.h"

#include <cstdint>
#include <vector>

namespace convert::compound {

inline constexpr int kSectorBytes = 512;
inline constexpr int kFatEntries = 81920;  // 640 FAT sectors of 128 entries
inline constexpr std::uint32_t kFirstMark = 0xFFFC;

enum StreamEntry : int {
    kMainStream = 0,      // WordDocument, Workbook or PowerPoint Document
    kDataStream = 1,      // Data; for a mail message the directory's position
    kTable0 = 2,          // 0Table
    kTable1 = 3,          // 1Table
    kPictures = 4,        // Pictures
    kDocSummary = 5,      // DocumentSummaryInformation, at most 4 sectors
    kSheetNameBlock = 6,  // a workbook's tail block where the sheet names are
    kStreamEntries = 7,
};

// The stream table: entries kMainStream..kSheetNameBlock of cell_row,
// which the store must hold (its allocation comes first).
inline int* stream_pos(CellStore& cells) { return cells.cell_row.data(); }
inline const int* stream_pos(const CellStore& cells) { return cells.cell_row.data(); }

struct CompoundFile {
    // Entry n: the sector after sector n in its chain. Empty until a
    // compound file's table was copied; a sector outside it is followed
    // by sector 0.
    std::vector<std::uint32_t> fat_copy;
    int sector_count = 0;  // the file's length div 512: sectors from it on lie outside
    // The cursor over a stream in the file image (sector_cursor.h).
    int sector_off = 0;    // read_pos inside its sector, 0..511
    int cur_sector = 0;    // the sector holding read_pos
    int prev_sector = 0;   // the sector the last chain step left

    bool fatCopied = false;     // fat_copy holds this file's table
    bool rootNameMark = false;  // Word: file sector 0 begins with the root entry's name
    int rootStart = 0;          // first sector of the root entry, the mini-stream container
    int dataSector = -1;        // the Data stream's offset in in_buf as a sector number
};

}  // namespace convert::compound
