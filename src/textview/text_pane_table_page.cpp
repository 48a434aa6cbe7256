// One page of a table text: the records from rec_top, at most page_lines
// of them, with the fields laid out by TABs (or by commas), the fields
// outside the shown columns passed over, long fields cut, and on a later
// page the header row ahead of the records.
#include "textview/column_geometry.h"
#include "textview/text_pane_table.h"

#include <algorithm>

namespace textview::table {

namespace {

// Cuts one page out of the table text and lays it out for display. buildPage first walks the line
// ends to find where the page starts and stops, then either copies that range with commas for
// separators or sends it row by row through RowWriter. The writer appends to the page's own text,
// limits fields to the shown columns and the cut length, and gathers the highest column index on
// the way. Offsets in the result refer to the full text, not to the page.
constexpr int kCutBudget = 14700;
constexpr int kCutMax = 5000;

bool isStructural(char c) { return isLineEnd(c) || c == kSeparator; }

// Holds references to the request and the output string, so both must outlive it. colLast keeps
// growing over the rows written, a header ahead included.
struct RowWriter {
    std::string_view copy;
    const PageRequest& request;
    int cut;  // characters a field keeps
    std::string& out;
    int colLast = 0;

    bool Shown(int field) const {
        return field >= request.col_first && field - request.col_first < request.screen_lines;
    }

    // The size check keeps the removal inside the current field; without it an empty field could
    // reach into earlier output or call back() on an empty string.
    void DropClosingQuote(int field, std::size_t fieldOut) {
        if (request.style == kGridStyle && Shown(field) && out.size() > fieldOut && out.back() == '"') out.pop_back();
    }

    // Writes the row starting at `pos`; `headerAhead` skips the "^" format
    // codes of a header row written ahead of a later page. Returns the
    // offset after the row's line end.
    std::size_t Write(std::size_t pos, bool headerAhead) {
        int field = 0;
        int length = 0;
        int separators = 0;
        bool quoted = false;
        bool cutDone = false;
        bool inCode = false;
        std::size_t fieldOut = out.size();
        bool lineEnded = false;
        while (pos < copy.size()) {
            const char c = copy[pos];
            if (c == kSeparator) {
                DropClosingQuote(field, fieldOut);
                if (Shown(field)) out += '\t';
                ++field;
                ++separators;
                length = 0;
                // Resetting inCode here means that a "^" left open ends with its field.
                quoted = cutDone = inCode = false;
                fieldOut = out.size();
                ++pos;
                continue;
            }
            if (isLineEnd(c)) {
                DropClosingQuote(field, fieldOut);
                const std::size_t next = nextLineStart(copy, pos);
                out.append(copy.substr(pos, next - pos));
                pos = next;
                lineEnded = true;
                break;
            }
            // A lead byte directly before a separator or line end is taken alone, so a broken
            // character cannot swallow the structure of the row.
            const bool twoBytes =
                isLeadByte(static_cast<unsigned char>(c)) && pos + 1 < copy.size() && !isStructural(copy[pos + 1]);
            const std::size_t size = twoBytes ? 2 : 1;
            const std::string_view ch = copy.substr(pos, size);
            pos += size;
            // The twoBytes test keeps a pair whole even if it contains the "^" byte.
            if (!twoBytes && headerAhead && c == '^') {
                inCode = !inCode;
                continue;
            }
            if (inCode || c == 0x05 || !Shown(field) || cutDone) continue;
            // The length stays 0 until a character is kept, so in the grid style a run of leading
            // quotes is dropped whole.
            if (length == 0 && c == '"') {
                quoted = true;
                if (request.style == kGridStyle) continue;
            }
            // A pair is kept or cut as a unit: with a cut of 10 and 9 bytes written, it would
            // reach 11 and the field ends in " ...".
            if (length + static_cast<int>(size) > cut) {
                out += " ...";
                // Balances the opening quote that was written; in the grid style DropClosingQuote
                // takes it off again.
                if (quoted) out += '"';
                cutDone = true;
                continue;
            }
            out.append(ch);
            length += static_cast<int>(size);
        }
        // The table's last row ends with the text.
        if (!lineEnded) DropClosingQuote(field, fieldOut);
        // The number of separators is the zero-based index of the row's last column, hidden ones
        // included.
        colLast = std::max(colLast, separators);
        return pos;
    }
};

}  // namespace

Page buildPage(std::string_view copy, const PageRequest& request) {
    Page page;
    const int rows = std::max(request.page_lines, 1);
    // Widened before adding, so a large rec_top cannot overflow.
    const long long wanted = static_cast<long long>(std::max(request.rec_top, 0)) + rows;
    std::size_t pos = 0;
    std::size_t pagePos = 0;
    long long counted = 0;
    while (pos < copy.size() && counted < wanted) {
        pos = nextLineStart(copy, pos);
        // With rec_top 100 and 50 rows, pagePos is set after the 100th line and pos stops after
        // the 150th. A rec_top of 0 never matches and leaves pagePos at 0.
        if (++counted == request.rec_top) pagePos = pos;
    }
    // A rec_top past the end of the text gives an empty page at its end.
    if (counted < request.rec_top) pagePos = pos;
    page.table_page_pos = static_cast<int>(pagePos);
    page.shown_len = static_cast<int>(pos);
    if (request.style == kGridStyle)
        page.at_last_page = request.rec_end > 0 && request.rec_top + request.rec_end > request.rec_last - 1 ? 1 : 0;
    else
        page.at_last_page = static_cast<long long>(page.shown_len) >= static_cast<long long>(copy.size()) - 1 ? 1 : 0;

    if (!request.vrule) {
        const std::size_t limit = pagePos + static_cast<std::size_t>(std::max(request.text_limit, 0));
        const std::size_t end = std::min({pos, copy.size(), limit});
        page.text.assign(copy.substr(pagePos, end - pagePos));
        std::replace(page.text.begin(), page.text.end(), kSeparator, ',');
        // Moved back when text_limit shortened the page, so it still marks the end of what was
        // copied.
        page.shown_len = static_cast<int>(end);
        return page;
    }
    // The larger tbl_size, the shorter the fields: 12 allows 14700 / 15 = 980 bytes each.
    const int cut = std::min(kCutMax, kCutBudget / (std::max(request.tbl_size, 0) + 3));
    RowWriter writer{copy, request, cut, page.text};
    page.header_row = request.shift ? 0 : 1;
    if (!request.shift && pagePos > 0) {
        const std::size_t header = lineStartOf(copy, request.header_line - 1);
        // header_line counts from 1. A header that lies on the page itself is not written a second
        // time.
        if (header < pagePos) writer.Write(header, true);
    }
    std::size_t at = pagePos;
    for (int written = 0; written < rows && at < copy.size(); ++written) at = writer.Write(at, false);
    page.col_last = writer.colLast;
    return page;
}

}  // namespace textview::table
