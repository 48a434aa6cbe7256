// The read-back of a shown table page: the page's rows (one record per
// control line, the shown fields between TABs) become comma-separated
// text in the document's text buffer again, with the records before and
// after the page and the fields left and right of the shown columns taken
// from the table copy. Mode 2 also makes the result the new table copy,
// with the byte 0x06 between fields, so that later pages and saves see
// the edit. The grid style lays cells out by TABs without their quotes:
// there every field that holds a comma or a double quote is quoted again,
// its inner double quotes kept as the page shows them (doubled).
#include "doc/pkd_doc.h"
#include "textview/column_geometry.h"
#include "textview/text_pane_model.h"
#include "textview/text_pane_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using textview::table::kSeparator;

constexpr int kRowReadMax = 9000;
constexpr int kCopyGrowth = 10000;

bool isFieldMark(char c) { return c == kSeparator || c == '\t'; }

// The separator of the page's rows by what line 0 (or line 1) holds: a
// TAB, a bar or a comma; 0 for none of them.
char pageSeparator(std::string_view row) {
    int tabs = 0, bars = 0, commas = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (textview::isLeadByte(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        tabs += c == '\t';
        bars += c == '|';
        commas += c == ',' && !quoted;
    }
    if (tabs + bars + commas == 0) return 0;
    if (tabs >= 3) return '\t';
    if (bars > 4) return '|';
    if (commas > 4) return ',';
    return 1;
}

// Whether the field starting at `from` needs quotes: in a page of table
// text when it holds a comma outside quotes; in the grid, which shows the
// field's text unquoted, when it holds a comma or a double quote at all.
bool needsQuotes(std::string_view row, std::size_t from, bool grid) {
    bool quoted = false;
    for (std::size_t i = from; i < row.size() && row[i] != '\t'; ++i) {
        if (textview::isLeadByte(static_cast<unsigned char>(row[i]))) ++i;
        else if (grid && (row[i] == '"' || row[i] == ',')) return true;
        else if (row[i] == '"') quoted = !quoted;
        else if (row[i] == ',' && !quoted) return true;
    }
    return false;
}

}  // namespace

// The text read back and, in mode 2, the new table copy beside it.
struct TextPaneModel::TableOut {
    bool withCopy;
    bool grid;  // the page shows the grid style's unquoted cells between TABs
    std::string text;
    std::string copy;
    bool quoted = false;       // inside double quotes the rows opened
    bool fieldQuoted = false;  // the field was given quotes of ours

    void Put(std::string_view bytes) {
        text.append(bytes);
        if (withCopy) copy.append(bytes);
    }
    // A comma of the row: a field separator in the copy unless quoted.
    void PutComma() {
        text += ',';
        if (withCopy) copy += quoted || fieldQuoted ? ',' : kSeparator;
    }
    void PutSeparator() {
        text += ',';
        if (withCopy) copy += kSeparator;
    }
    // Bytes of the table copy: unchanged in the copy, field marks as
    // commas in the text.
    void PutFromCopy(std::string_view bytes) {
        const std::size_t at = text.size();
        text.append(bytes);
        std::replace_if(text.begin() + static_cast<long>(at), text.end(), isFieldMark, ',');
        if (withCopy) copy.append(bytes);
    }
};

namespace {

// The offset after the n-th field mark of the record at `pos`, or npos
// when the record ends first.
std::size_t afterFields(std::string_view copy, std::size_t pos, int n) {
    for (; pos < copy.size() && !textview::table::isLineEnd(copy[pos]) && copy[pos] != 0; ++pos)
        if (isFieldMark(copy[pos]) && --n == 0) return pos + 1;
    return n <= 0 ? pos : std::string_view::npos;
}

}  // namespace

int TextPaneModel::ReadBackTablePage(int mode) {
    const bool modified = m_control.GetModify();
    m_control.SetWrapToWindow(false);
    const std::size_t length = static_cast<std::size_t>(std::clamp(text_copy_len, 0, static_cast<int>(text_copy.size())));
    const std::string_view copy(text_copy.data(), strnlen(text_copy.data(), length));
    // The grid drops the cells' quotes where it lays them out by TABs; by
    // commas it shows the table text itself.
    TableOut out{mode == 2, table_layout == textview::table::kGridStyle && view_vrule != 0};
    const std::size_t pagePos = std::min(static_cast<std::size_t>(std::max(table_page_pos, 0)), copy.size());
    const std::size_t pageEnd = shown_len > 0 ? std::min(static_cast<std::size_t>(shown_len), copy.size()) : copy.size();
    if (rec_top != 0) out.PutFromCopy(copy.substr(0, pagePos));
    ReadBackTableRows(copy, pagePos, pageEnd, mode, out);
    if (out.quoted) out.Put("\"");
    if (pageEnd < copy.size()) out.PutFromCopy(copy.substr(pageEnd));
    // The text's final line end goes; the copy keeps its records whole.
    std::string& text = out.text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    m_control.SetModify(modified);
    const int need = static_cast<int>(text.size()) + 1;
    if (need > m_doc.text_cap && !m_doc.GrowTextBuf(need)) {
        SayOutOfMemory(" 054");
        return 1;
    }
    m_doc.text_cap = static_cast<int>(m_doc.text_buf.size());
    std::memcpy(m_doc.text_buf.data(), text.data(), text.size());
    m_doc.text_buf[text.size()] = 0;
    m_doc.text_len = static_cast<int>(text.size());
    if (mode == 2) {
        text_copy.assign(out.copy.begin(), out.copy.end());
        text_copy.resize(out.copy.size() + kCopyGrowth, 0);
        text_copy_len = static_cast<int>(out.copy.size());
        text_copy_cap = static_cast<int>(text_copy.size());
    }
    return 0;
}

void TextPaneModel::ReadBackTableRows(std::string_view copy, std::size_t pos, std::size_t pageEnd, int mode,
                                      TableOut& out) {
    const int lines = m_control.GetLineCount();
    const int first = rec_top != 0 && header_row == 1 ? 1 : 0;
    std::string row = m_control.GetLine(0, kRowReadMax);
    char separator = pageSeparator(row);
    if (separator == 0 && lines > 1) separator = pageSeparator(m_control.GetLine(1, kRowReadMax));
    const int leftFields = col_first & 0xFFFF;
    const int shownFields = std::max(m_doc.screen_lines, 1);
    // Fields between TABs that hold a comma get quotes; a page laid out by
    // commas holds the table text itself. The grid's fields get theirs in
    // every mode: its page dropped them.
    const bool quoting = out.grid || (mode != 2 && view_vrule != 0 && separator != ',');
    for (int line = first; line < lines; ++line) {
        row = m_control.GetLine(line, kRowReadMax);
        const bool paragraphEnd = !row.empty() && row.back() == '\r';
        while (!row.empty() && (row.back() == '\r' || row.back() == '\n' || row.back() == '\x0B')) row.pop_back();
        if (line == lines - 1 && row.empty() && !paragraphEnd) break;
        if (separator == '|')
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (textview::isLeadByte(static_cast<unsigned char>(row[i]))) ++i;
                else if (row[i] == '|') row[i] = '\t';
            }
        const bool onPage = pos < pageEnd;
        const std::size_t next = onPage ? textview::table::nextLineStart(copy, pos) : pos;
        if (onPage && leftFields > 0) {
            const std::size_t left = afterFields(copy, pos, leftFields);
            if (left == std::string_view::npos) {
                // A record with fewer fields: the page showed an empty line.
                out.PutFromCopy(copy.substr(pos, next - pos));
                pos = next;
                continue;
            }
            out.PutFromCopy(copy.substr(pos, left - pos));
        }
        const int tabs = WriteTableRow(row, quoting, out);
        const std::size_t right = onPage && view_vrule == 1 && tabs == shownFields
                                      ? afterFields(copy, pos, leftFields + shownFields)
                                      : std::string_view::npos;
        // A last line without its line end is a record the page cut; the
        // rest of the copy goes on from there.
        if (right != std::string_view::npos) out.PutFromCopy(copy.substr(right, next - right));
        else if (paragraphEnd) out.Put("\r\n");
        pos = next;
    }
}

int TextPaneModel::WriteTableRow(std::string_view row, bool quoting, TableOut& out) {
    int tabs = 0;
    auto openField = [&](std::size_t from) {
        out.fieldQuoted = quoting && needsQuotes(row, from, out.grid);
        if (out.fieldQuoted) out.Put("\"");
    };
    openField(0);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (textview::isLeadByte(static_cast<unsigned char>(c)) && i + 1 < row.size()) {
            out.Put(row.substr(i++, 2));
        } else if (c == '\t') {
            if (out.fieldQuoted || out.quoted) out.Put("\"");
            out.quoted = false;
            out.PutSeparator();
            ++tabs;
            openField(i + 1);
        } else if (c == ',') {
            out.PutComma();
        } else {
            // The grid's inner quotes are doubled already: they open nothing.
            if (c == '"' && !(out.grid && out.fieldQuoted)) out.quoted = !out.quoted;
            out.Put(row.substr(i, 1));
        }
    }
    if (out.fieldQuoted) out.Put("\"");
    out.fieldQuoted = false;
    return tabs;
}
