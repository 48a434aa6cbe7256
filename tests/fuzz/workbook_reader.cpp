// The workbook record walk over arbitrary bytes as its stream, then the
// merge of its drawing objects and the sheet output: every read and every
// marker it writes must stay within the data, every store write within
// the store, and the text within its limit. The first byte chooses a
// bare BIFF3/4 file, the text source view and the cell export form.

#include "convert/excel/workbook_reader.h"
#include "convert/sheet/sheet_output.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    std::vector<char> out(70000, 'x');
    convert::Conversion c;
    c.settings.outdata = 60000;
    c.settings.n_tbl = 600;
    c.settings.n_char = 40;
    c.settings.r_tbl = 300;
    c.settings.src_view = (choice & 2) != 0 ? 2 : 0;
    c.settings.col_width = (choice & 4) != 0 ? 10 : 0;
    c.settings.xls_colmode = (choice >> 4) % 6;
    c.kind = c.doc_kind = convert::kKindExcel;
    c.out = {out.data(), out.size(), 0};
    out[0] = 0;
    const convert::TableSizes sizes = convert::workingTableSizes(convert::kKindExcel, 600, 40, 300);
    if (convert::allocateCellStore(c.cells, sizes, 40, 300, SIZE_MAX) != convert::TableFailure::None) std::abort();
    c.in_buf.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    c.read_size = static_cast<int>(size - 1);
    convert::excel::DrawingObjects drawings;
    if (convert::excel::readWorkbook(c, drawings, 0, (choice & 1) != 0)) {
        convert::excel::mergeDrawingObjects(c, drawings, false);
        convert::sheet::writeSheetOutput(c);
    }
    if (c.in_buf.size() != size - 1 || c.out.pos >= out.size()) std::abort();
    return 0;
}
