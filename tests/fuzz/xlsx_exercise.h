#pragma once
// What the xlsx reader's fuzz target does with its input, shared with the
// replay test of its corpus: the input is cut at 0x01 bytes into the
// shared strings, styles, workbook, worksheet and drawing parts (as the
// part loader leaves them: no NUL inside, a NUL and slack after), read
// into a small cell store, merged and laid out. Every read must stay
// within the part and its slack, every store write within the store, and
// the text within its limit; the bounds are checked with abort(), which
// both the fuzzer and the sanitizers of the tests report. The first byte
// chooses the column-width mode and the forced decimals.

#include "convert/excel/drawing_objects.h"
#include "convert/ooxml/sheet_drawing.h"
#include "convert/ooxml/workbook_parts.h"
#include "convert/ooxml/workbook_sheet.h"
#include "convert/ooxml/xml_part.h"
#include "convert/sheet/sheet_output.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A part as the part loader leaves it: no NUL inside.
inline std::string partText(std::string_view bytes) {
    std::string text(bytes);
    std::replace(text.begin(), text.end(), '\0', '?');
    return text;
}

inline void readXlsxParts(std::string_view bytes) {
    if (bytes.empty()) return;
    using namespace convert::ooxml;
    const auto choice = static_cast<std::uint8_t>(bytes[0]);
    const std::string_view input = bytes.substr(1);
    std::vector<std::string> parts;
    for (std::size_t from = 0; parts.size() < 5;) {
        const std::size_t cut = std::min(input.find('\x01', from), input.size());
        parts.push_back(partText(input.substr(std::min(from, input.size()), cut - std::min(from, input.size()))));
        from = cut + 1;
    }
    std::vector<std::string> buffers;
    for (const std::string& p : parts) buffers.push_back(p + std::string(kPartSlack, '\0'));
    const auto text = [&](int k) { return std::string_view(buffers[static_cast<std::size_t>(k)]).substr(0, parts[static_cast<std::size_t>(k)].size()); };

    std::vector<char> out(70000, 'x');
    convert::Conversion c;
    c.settings.outdata = 60000;
    c.settings.n_tbl = 600;
    c.settings.n_char = 40;
    c.settings.col_width = (choice & 1) != 0 ? 1 : (choice & 2) != 0 ? 10 : 0;
    c.settings.xls_colmode = (choice >> 4) % 6;
    c.kind = c.doc_kind = convert::kKindXlsx;
    c.out = {out.data(), out.size(), 0};
    const convert::TableSizes sizes = convert::workingTableSizes(convert::kKindXlsx, 600, 40, 300);
    if (convert::allocateCellStore(c.cells, sizes, 40, 300, SIZE_MAX) != convert::TableFailure::None) std::abort();
    convert::CellStore& s = c.cells;
    s.sheet_format = 16;

    auto tables = std::make_unique<WorkbookTables>();
    readSharedStrings(text(0), *tables);
    readStyles(text(1), *tables);
    readWorkbookPart(text(2), *tables, s.sheet_names);
    SheetReading reading{s, *tables, ValueSettings{c.settings.col_width, c.settings.xls_colmode, s.n_char, tables->date1904}, s.cellCapacity(), 0, {}};
    readWorksheet(text(3), 1, reading);
    s.cell_count = s.slot_count = reading.index;
    s.sheet_count = 1;
    MediaNames media;
    readMediaRelationships(text(4), media.drawing);
    readVmlPictures(text(4), media);
    DrawingTarget target{s, *tables, 1, s.n_char, c.settings.col_width, 0, 0};
    readDrawingPart(text(4), media, target);
    if (reading.index > s.cellCapacity() || target.cells > kDrawingCells) std::abort();
    convert::excel::DrawingObjects objects;
    objects.object_count = target.cells;
    convert::excel::mergeDrawingObjects(c, objects, true);
    convert::sheet::writeSheetOutput(c);
    if (c.out.pos >= out.size()) std::abort();
}

}  // namespace fuzz
