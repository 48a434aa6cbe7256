// The position pane and the table status: the caret's record and column
// (or line and column) after keys and clicks, the first field of the
// record and the caption of its column, and the table's shown range.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/status_pane.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Turns the control's selection and the page fields into what the status panes show.
// CaretFieldPosition reads the selection and stores line, field and byte range; UpdatePositionPane
// makes a record and column from them, or a line and column outside tables, and looks the captions
// up in the table copy. ShowTableStatus fills the range status and on the way rewrites the flag
// part of col_first, whose low 16 bits alone are the first column. Code that reads the column must
// therefore mask it, as both callers here do.
void TextPaneModel::ShowTableStatus() {
    textview::table::TableStatus s;
    s.rec_last = rec_last;
    s.rec_top = rec_top;
    s.rec_end = rec_end;
    s.col_first = col_first & 0xFFFF;
    s.col_last = col_last;
    s.col_count = col_count;
    s.shown_len = shown_len;
    s.text_copy_len = text_copy_len;
    s.view_vrule = view_vrule;
    s.style = table_layout;
    s.cut_note = cut_note;
    s.screen_lines = m_doc.screen_lines;
    s.page_lines = m_doc.page_lines;
    s.file_over = m_doc.indata <= m_doc.read_size;
    if (table_layout == textview::table::kGridStyle) {
        long a = 0;
        long b = 0;
        m_control.GetSel(a, b);
        s.tenths = std::abs(m_control.CharHeightAt(a)) / 2;
    } else {
        s.tenths = (tbl_size + 3) * 15;
    }
    // With view_vrule 1, first column 2, last column 30 and 20 screen_lines, 28 exceeds 20, so the
    // flag is cleared; otherwise it is set again over the masked column.
    const bool narrow = view_vrule == 1 && col_last - s.col_first > m_doc.screen_lines;
    col_first = narrow ? s.col_first : s.col_first | textview::table::kAllColumnsFit;
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneRuler, textview::table::tableStatusText(s));
}

// Returns the character index where the caret's line starts, or -1 when the selection begins on an
// earlier line. In that case cur_line is already new, while field_index and the byte range keep
// their former values.
int TextPaneModel::CaretFieldPosition() {
    m_control.GetSel(sel_start, sel_end);
    const int line = static_cast<int>(m_control.LineFromChar(sel_end));
    const long start = m_control.LineIndex(line);
    cur_line = line + 1;
    if (start < 0 || sel_start - start < 0) return -1;
    const bool commas = view_vrule == 0 && table_layout != textview::table::kGridStyle;
    const textview::CaretFieldResult r = textview::caretFields(m_control.GetLine(line, textview::kLineReadMax),
                                                               sel_start - start, sel_end - start, table_layout, commas);
    field_index = r.field;
    sel_byte_start = r.byteStart;
    sel_byte_end = r.byteEnd;
    if (table_layout == textview::table::kGridStyle) --field_index;
    return static_cast<int>(start);
}

int TextPaneModel::UpdatePositionPane(int) {
    const bool table = view_kind == convert::kKindCsv && view_sub_mode == 0;
    int column = 0;
    if (table) {
        CaretFieldPosition();
    } else {
        m_control.GetSel(sel_start, sel_end);
        cur_line = static_cast<int>(m_control.LineFromChar(sel_end)) + 1;
        column = ColumnOfChar(sel_end, 0);
    }
    const bool formatted = (view_kind == convert::kKindRichText && rtf_view) || view_kind == convert::kKindText ||
                           view_kind == convert::kKindFormattedText || convert::isOtherTextKind(view_kind) ||
                           sel_start != sel_end || table_layout == textview::table::kGridStyle;
    // While the file is shown by pages the ruler pane keeps the page's status.
    if (view_sub_mode == 0 && formatted && paging != 1) ShowFontStatus(column == 0 ? 20 : 0);
    std::string text;
    int shown = cur_line;
    if (table) {
        const bool grid = table_layout == textview::table::kGridStyle;
        // On a later page the first line is the repeated header row; the
        // plain layout numbers the records from the header row's 0 on
        // every page alike.
        const bool headerAhead = rec_top != 0 && header_row > 0;
        int record = grid ? cur_line + (rec_top > 0 ? 1 : 0) : cur_line + rec_top;
        if (headerAhead) record = cur_line == 1 ? 0 : record - 1;
        if (!grid && record > 0) --record;
        shown = record;
        // In the plain layout a page starting at column 4 with field_index 2 gives column 7, and
        // the caption lookup below takes index 6. A negative field_index counts as 1.
        const int c = grid ? field_index : (col_first & 0xFFFF) + (field_index < 0 ? 1 : field_index) + 1;
        text = textview::table::positionText(shown, c);
        const std::string_view copy(text_copy.data(),
                                    static_cast<std::size_t>(std::clamp(text_copy_len, 0, static_cast<int>(text_copy.size()))));
        std::size_t at = textview::table::lineStartOf(copy, record);
        if (textview::table::startsWith(copy.substr(at), "!^")) at = textview::table::nextLineStart(copy, at);
        const std::size_t next = textview::table::nextLineStart(copy, at);
        const std::string_view first = copy.substr(0, textview::table::nextLineStart(copy, 0));
        if (m_doc.ui && !macro_view)
            m_doc.ui->setStatusText(platform::kPaneMessage, textview::table::fieldCaption(copy.substr(at, next - at), 0) + "  /  " +
                                                      textview::table::fieldCaption(first, c - 1));
    } else {
        char buf[48];
        // A negative line_base means the lines before this part are not counted, so the number is
        // relative and gets the "?+" prefix.
        if (line_base >= 0) std::snprintf(buf, sizeof buf, "%6i/%3i", cur_line + line_base, column);
        else std::snprintf(buf, sizeof buf, "?+%6i/%3i", cur_line, column);
        text = buf;
        shown = line_base >= 0 ? cur_line + line_base : cur_line;
    }
    if (m_doc.ui && !macro_view) m_doc.ui->setStatusText(platform::kPaneLine, text);
    return shown;
}

// The table status goes last, so the ruler pane ends with the table's range even when the position
// update has called ShowFontStatus.
void TextPaneModel::AfterDefaultLButtonDown() {
    UpdatePositionPane(0);
    if (view_kind == convert::kKindCsv && view_sub_mode == 0) ShowTableStatus();
}

