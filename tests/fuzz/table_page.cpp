// Table text of any bytes through the table view's walks: the converter
// table's header marks, the header row, the column widths and one page,
// with the page's request taken from the first bytes. Every offset a walk
// reports must lie inside the text, and the page must hold no more rows
// than it was asked for (plus the repeated header row).

#include "textview/text_pane_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace textview::table;
    if (size < 6) return 0;
    PageRequest request;
    request.rec_top = data[0] % 8;
    request.page_lines = 1 + data[1] % 6;
    request.col_first = data[2] % 4;
    request.screen_lines = 1 + data[3] % 5;
    request.tbl_size = data[4] % 12;
    request.style = data[5] % 4;
    request.vrule = (data[5] & 0x10) == 0;
    request.shift = (data[5] & 0x20) != 0;
    std::string_view raw(reinterpret_cast<const char*>(data) + 6, size - 6);
    raw = raw.substr(0, raw.find('\0'));
    const int colWidth = (data[5] & 0x40) != 0 ? 10 + data[4] % 4 : 0;
    const std::string copy = colWidth >= 10 ? markConverterTable(raw, colWidth) : std::string(raw);

    std::size_t pos = 0;
    const int header = DetectHeaderRow(copy, &pos);
    if (header < 0 || pos > copy.size()) std::abort();
    const ColumnMeasure m = ComputeColumnWidths(copy, header + 1, request.style, request.tbl_size, kMaxColumns - 1);
    if (m.length > copy.size() || m.col_count > kMaxColumns || m.col_offset.size() != kMaxColumns) std::abort();
    if (!std::is_sorted(m.col_offset.begin(), m.col_offset.end())) std::abort();

    request.header_line = header + 1;
    request.rec_last = m.rec_last;
    const std::string_view table(copy.data(), m.length);
    const Page page = buildPage(table, request);
    if (page.table_page_pos < 0 || page.shown_len < page.table_page_pos || static_cast<std::size_t>(page.shown_len) > table.size())
        std::abort();
    std::size_t rows = 0;
    for (std::size_t at = 0; at < page.text.size(); at = nextLineStart(page.text, at)) ++rows;
    if (request.vrule && rows > static_cast<std::size_t>(request.page_lines) + 1) std::abort();
    positionText(m.rec_last, m.col_count);
    fieldCaption(table, request.col_first);
    return 0;
}
