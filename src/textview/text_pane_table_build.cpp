// The table branch of the update: the pane's own copy of the document's
// table, its header row and column widths, and one page of it in the
// document's text buffer, which the text load then shows with tab stops
// at the columns.
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int kCopySpare = 5000;
constexpr int kCapacitySpare = 1000;
constexpr int kPageSpare = 100000;

// The first `len` bytes of the buffer, up to its first zero byte.
std::string_view textUpToNul(const platform::LargeBuffer& buf, int len) {
    const std::size_t room = std::min(static_cast<std::size_t>(std::max(len, 0)), buf.size());
    const void* nul = room > 0 ? std::memchr(buf.data(), 0, room) : nullptr;
    return std::string_view(buf.data(), nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buf.data()) : room);
}

}  // namespace

void TextPaneModel::CopyTableForPages() {
    // The copy holds what the document's table holds, up to its first zero
    // byte, within both the read size and the conversion buffer.
    // Without a converter table the table is the document's text, which
    // the page built here would otherwise replace with nothing.
    const int readSize = std::max(m_doc.read_size, 0);
    std::string copy;
    if (m_doc.aux_buf_own == 1 && !m_doc.aux_buf.empty()) {
        const std::string_view table = textUpToNul(m_doc.aux_buf, readSize);
        if (m_doc.col_width >= 10 && (table.empty() || table.front() != '~'))
            copy = textview::table::markConverterTable(table, m_doc.col_width);
        else
            copy.assign(table);
    } else {
        copy.assign(textUpToNul(m_doc.text_buf, m_doc.text_len));
    }
    if (!copy.empty() && (copy.back() == '\n' || copy.back() == '\r')) {
        copy.pop_back();
        if (!copy.empty() && copy.back() == '\r') copy.pop_back();
    }
    // Sized to what it holds: the read size may name far more than the
    // conversion buffer kept, and the marks may make a table longer.
    try {
        text_copy.assign(copy.size() + kCopySpare, 0);
    } catch (const std::bad_alloc&) {
        text_copy.assign(1000, 0);
        text_copy_cap = text_copy_len = 0;
        if (m_doc.ui) {
            char note[64];
            std::snprintf(note, sizeof note, " 045  ifend = %d", readSize);
            m_doc.ui->messageBox(std::string(res::LoadStr(res::kStrMemory)) + note, "", platform::MB_OK);
        }
        return;
    }
    std::memcpy(text_copy.data(), copy.data(), copy.size());
    text_copy_len = static_cast<int>(copy.size());
    text_copy_cap = static_cast<int>(text_copy.size()) - kCopySpare + kCapacitySpare;
    copy_stale = 0;
    rec_top = 0;
    col_first = 0;
}

int TextPaneModel::DetectHeaderRow(int* pos, int mode) {
    const std::string_view copy(text_copy.data(), static_cast<std::size_t>(std::clamp(text_copy_len, 0, static_cast<int>(text_copy.size()))));
    std::size_t at = 0;
    int line = 0;
    if (mode == 1) {
        line = textview::table::DetectHeaderRow(copy, &at);
        header_line = line + 1;
    } else {
        line = std::max(header_line - 1, 0);
        at = textview::table::lineStartOf(copy, line);
    }
    if (pos) *pos = static_cast<int>(at);
    return line;
}

int TextPaneModel::ComputeColumnWidths(int end) {
    const int len = std::clamp(end, 0, std::clamp(text_copy_len, 0, static_cast<int>(text_copy.size())));
    textview::table::ColumnMeasure m = textview::table::ComputeColumnWidths(
        std::string_view(text_copy.data(), static_cast<std::size_t>(len)), header_line, table_layout, tbl_size, col_limit);
    col_count = m.col_count;
    rec_last = m.rec_last;
    col_offset = std::move(m.col_offset);
    std::fill(text_copy.begin() + static_cast<std::ptrdiff_t>(m.length), text_copy.begin() + len, 0);
    return static_cast<int>(m.length);
}

textview::table::PageRequest TextPaneModel::TablePageRequest() const {
    textview::table::PageRequest request;
    request.rec_top = rec_top;
    request.page_lines = m_doc.page_lines;
    request.col_first = col_first & 0xFFFF;
    request.screen_lines = std::max(m_doc.screen_lines, 1);
    request.tbl_size = tbl_size;
    request.style = table_layout;
    request.text_limit = text_limit;
    request.vrule = view_vrule != 0;
    request.shift = m_doc.shift_down != 0;
    request.header_line = header_line;
    request.rec_end = rec_end;
    request.rec_last = rec_last;
    return request;
}

// The grid layout shows cells without their quotes, so its lines are no
// table text; any other page is the whole table when it is the copy with
// only its separators laid out.
bool TextPaneModel::TableWhollyShown() const {
    if (table_layout == textview::table::kGridStyle || rec_top != 0) return false;
    const std::size_t len = static_cast<std::size_t>(std::clamp(text_copy_len, 0, static_cast<int>(text_copy.size())));
    const std::string_view copy(text_copy.data(), len);
    std::string laidOut(copy);
    std::replace(laidOut.begin(), laidOut.end(), textview::table::kSeparator, view_vrule != 0 ? '\t' : ',');
    return textview::table::buildPage(copy, TablePageRequest()).text == laidOut;
}

void TextPaneModel::BuildTablePage() {
    // Above update mode 16 the pane has just copied the table from the
    // text buffer: that copy stands, the conversion buffer holds none.
    if (doc::carriesTableText(m_doc.update_mode)) copy_stale = 0;
    else if (copy_stale == 1 || text_copy_cap == 0) CopyTableForPages();
    // The copy ends at its first zero byte, whatever length was recorded.
    const std::size_t recorded = static_cast<std::size_t>(std::clamp(text_copy_len, 0, static_cast<int>(text_copy.size())));
    text_copy_len = static_cast<int>(strnlen(text_copy.data(), recorded));
    DetectHeaderRow(nullptr, 1);
    text_copy_len = ComputeColumnWidths(text_copy_len);
    const textview::table::Page page = textview::table::buildPage(
        std::string_view(text_copy.data(), static_cast<std::size_t>(text_copy_len)), TablePageRequest());
    table_page_pos = page.table_page_pos;
    shown_len = page.shown_len;
    at_last_page = page.at_last_page;
    header_row = view_vrule != 0 ? page.header_row : header_row;
    // The page and its zero byte must fit the buffer itself, whatever
    // text_cap says.
    const std::size_t bytes = page.text.size();
    if (bytes >= m_doc.text_buf.size()) {
        try {
            if (bytes > static_cast<std::size_t>(INT32_MAX - kPageSpare)) throw std::bad_alloc();
            m_doc.text_buf.grow(bytes + kPageSpare);
        } catch (const std::bad_alloc&) {
            // The previous buffer stays; the message is its text.
            const std::string note = std::string(res::LoadStr(res::kStrMemory)) + " 046";
            const std::size_t n = m_doc.text_buf.empty() ? 0 : std::min(note.size(), m_doc.text_buf.size() - 1);
            std::memcpy(m_doc.text_buf.data(), note.data(), n);
            if (!m_doc.text_buf.empty()) m_doc.text_buf[n] = 0;
            m_doc.text_len = static_cast<int>(n);
            return;
        }
        m_doc.text_cap = static_cast<int>(bytes) + kPageSpare;
    }
    std::memcpy(m_doc.text_buf.data(), page.text.data(), page.text.size());
    m_doc.text_buf[page.text.size()] = 0;
    m_doc.text_len = static_cast<int>(bytes);
    cut_note = 0;
    col_last = page.col_last;
    const int first = col_first & 0xFFFF;
    col_first = view_vrule != 0 && col_last - first > m_doc.screen_lines ? first : first | textview::table::kAllColumnsFit;
    ShowTableStatus();
}
