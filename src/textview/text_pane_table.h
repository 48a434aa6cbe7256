#pragma once
// The table view's walks over the pane's table text, free of the control
// so that they test and fuzz alone: rows end with CR LF, a lone CR or LF;
// fields are separated by the byte 0x06; the text ends at its first NUL.
// Lines that begin "~", "!*", "!#", "!^", "XL", "!$" or "!%" are markers.
// Every walk stays inside the view it is given and keeps at most
// kMaxColumns columns, whatever the text holds.
//
// Files: text_pane_table_header.cpp (line walking, header rows and the
// converter table's marks), text_pane_table_widths.cpp (column widths),
// text_pane_table_page.cpp (the page text), text_pane_table_position.cpp
// (the status texts).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace textview::table {

inline constexpr int kMaxColumns = 9000;
inline constexpr char kSeparator = 0x06;
inline constexpr int kGridStyle = 3;
// The bit of col_first that says all columns fit the page.
inline constexpr int kAllColumnsFit = 0x10000;

inline bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
inline bool startsWith(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

// The offset after the line end of the line starting at `pos` (CR LF is
// one end), or the text's size when the line has none.
std::size_t nextLineStart(std::string_view text, std::size_t pos);
// The start of line `line` (from 0); the text's size beyond the last.
std::size_t lineStartOf(std::string_view text, int line);

// The converter table with its header found and its non-table lines
// marked: the widest of the first 20 lines gives the field count, the
// first lines are scored by their text and numeric fields, the lines
// before the header stay (dropped for colWidth 10) and every line from the
// header on without a separator gets a "~" in front (not for colWidth 10
// and not before a "!"). The result may be longer than the input.
std::string markConverterTable(std::string_view table, int colWidth);

// The header row of a table text (from 0): an explicit "!^" marker wins
// over the letter-field heuristic; *pos gets the start of its line.
int DetectHeaderRow(std::string_view text, std::size_t* pos);

struct ColumnMeasure {
    int col_count = 0;
    int rec_last = 0;
    // The text's length after its final line end is cut.
    std::size_t length = 0;
    // Start of each column in characters; entry i + 1 = entry i + width i + 2.
    std::vector<int> col_offset = std::vector<int>(kMaxColumns, 0);
};
// Measures the columns of the rows from the header row (headerLine from
// 1) on; a cell counts at most min(14,000 / (tblSize + 3), 5,000)
// characters; columns above colLimit keep their least width.
ColumnMeasure ComputeColumnWidths(std::string_view text, int headerLine, int style, int tblSize, int colLimit);

struct PageRequest {
    int rec_top = 0;
    int page_lines = 1000;
    int col_first = 0;  // first shown column
    int screen_lines = 32;  // columns a page shows
    int tbl_size = 0;
    int style = 0;
    int text_limit = 100000;
    bool vrule = true;  // fields laid out with TABs, else with commas
    bool shift = false;  // Shift held: no header row ahead of a later page
    int header_line = 1;
    int rec_end = 0;
    int rec_last = 0;
};

struct Page {
    std::string text;
    int table_page_pos = 0;  // offset of the first shown record
    int shown_len = 0;  // offset where the shown records end
    int col_last = 0;  // most separators met in a written row
    int header_row = 0;
    int at_last_page = 0;
};
// One page of at most page_lines records from record rec_top; a later
// page starts with the header row, which does not count.
Page buildPage(std::string_view copy, const PageRequest& request);

// The position pane's text of record r and column c: "%4i/%2i (A)",
// "%4i/%2i (AB)" up to column 676, "%4i/%3i" beyond.
std::string positionText(int record, int column);

// The table range status of the ruler pane (the fields as the pane keeps them).
struct TableStatus {
    int rec_last = 0;
    int rec_top = 0;
    int rec_end = 0;
    int col_first = 0;  // low 16 bits
    int col_last = 0;
    int col_count = 0;
    int shown_len = 0;
    int text_copy_len = 0;
    int view_vrule = 0;
    int style = 0;
    int cut_note = 0;
    int tenths = 0;  // font size in tenths of a point
    int screen_lines = 32;
    int page_lines = 1000;
    bool file_over = false;
};
std::string tableStatusText(const TableStatus& status);

// The first field of a line as the message pane shows it: at most 40 bytes, ending
// at "^" or a control byte, a sheet title's "XL" name prefix removed.
std::string fieldCaption(std::string_view line, int field);

}  // namespace textview::table
