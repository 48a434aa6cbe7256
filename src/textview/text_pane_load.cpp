// The three load forms of new content: rich text streamed from the text
// buffer (a first part at once, the rest 500 ms later), a picture taken
// over from the document, and plain or converted text with the pane's
// font, tab stops and line spacing.
#include "doc/doc_state.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/status_pane.h"
#include "textview/rtf_parts.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// MIDI, wave and compressed audio: the wrap switch means repeat play there.
bool isPlayedAudio(int kind) {
    return kind == convert::kKindMidi || kind == convert::kKindWave || kind == convert::kKindAudioSummary;
}

constexpr int kUndoLimit = 500;
constexpr int kLongTextDelayMs = 500;

// Only the path's characters are lowered, so the tail must be passed in lower case: "A.RTZX"
// matches "rtzx", but a tail given as "RTZX" would match nothing.
bool endsWithNoCase(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// The charset rule of a face text: a trailing "#" means Shift-JIS; a
// trailing "[ppc]" code gives the character set and pitch; otherwise a
// double-byte face (a byte of 0x80 or above among its third to fifth)
// is Shift-JIS and any other the default set. Faces of any length.
void applyFaceRule(const CPkdDoc& doc, std::string face, textview::TextFont& font) {
    if (!face.empty() && face.back() == '#') {
        face.pop_back();
        font.charSet = 0x80;
    } else if (face.size() >= 5 && face[face.size() - 5] == '[' && face.back() == ']') {
        // With "Arial[220]", ten characters long, the bracket is at 5 and the three code
        // characters at 6 to 8; cutting five characters leaves "Arial". The size test before keeps
        // these indexes inside the string.
        const std::size_t at = face.size() - 4;
        const int code = doc.FontCodeToLogFont(face[at], face[at + 1], face[at + 2]);
        face.resize(face.size() - 5);
        // The code carries the character set in its second byte and the pitch and family in its
        // lowest, which replaces the pitch the caller had set. The other two branches leave that
        // pitch alone.
        font.charSet = (code >> 8) & 0xFF;
        font.pitchAndFamily = code & 0xFF;
    } else {
        font.charSet = 1;
        for (std::size_t i = 2; i < 5 && i < face.size(); ++i)
            if (static_cast<unsigned char>(face[i]) >= 0x80) font.charSet = 0x80;
    }
    font.face = std::move(face);
}

}  // namespace

// Streams the part up to firstPartEnd with drawing off. If the text reaches that end, the stream
// fields are set up again for the rest and the long-text timer is started; otherwise the line
// count and the first-line test run at once. Both ways end in FinishRichText, which turns drawing
// on again.
void TextPaneModel::LoadRichText() {
    // The length is clamped to the buffer, so a negative or too large text_len cannot make the
    // view run outside it.
    std::string_view text(m_doc.text_buf.data(),
                          static_cast<std::size_t>(std::clamp(m_doc.text_len, 0, static_cast<int>(m_doc.text_buf.size()))));
    m_control.SetWindowText("");
    if (!isPlayedAudio(view_kind)) m_control.SetWrapToWindow(view_wrap != 0);
    m_control.SetRedraw(false);
    const bool fromArchive = endsWithNoCase(shown_path, "rtzx");
    // strm_mode is an input here and must be read before the next line clears it.
    const int end = textview::firstPartEnd(text, m_doc.strm_mode == 9999, fromArchive);
    m_doc.strm_mode = 0;
    m_doc.strm_end = first_part_end = end;
    m_doc.strm_pos = 0;
    rich_text_in_control = true;
    StreamInDocText(0);
    if (m_doc.text_len >= end) {
        const long caretEnd = m_control.GetTextLength();
        m_control.SetSel(caretEnd, caretEnd);
        m_control.ReplaceSel("\n", false);
        // Keeps the position behind the first part and its added line break in sel_start and
        // sel_end.
        m_control.GetSel(sel_start, sel_end);
        m_doc.strm_end = m_doc.text_cap;
        m_doc.strm_mode = m_doc.text_len;
        m_doc.strm_pos = 0;
        m_control.SetTimer(kTimerLongText, kLongTextDelayMs);
    } else {
        ShowLineCount();
        FirstLineOverlayTest();
    }
    FinishRichText();
}

// Paragraph formatting works on the selection, so the whole text is selected first and the caret
// put at the start afterwards. The modified mark is cleared a second time because the tab
// conversion may edit the text after the first clearing.
void TextPaneModel::FinishRichText() {
    if (m_doc.line_sp_max || m_doc.line_sp_lead) {
        textview::ParagraphFormat spacing;
        spacing.setTabs = false;
        spacing.lineSpacingRule = 3;
        m_control.SetSel(0, -1);
        m_control.SetParagraphFormat(spacing);
    }
    m_control.SetSel(0, 0);
    m_control.SetModify(false);
    m_control.SetRedraw(true);
    ConvertTabsAfterLoad();
    m_control.SetModify(false);
}

void TextPaneModel::ShowLineCount() {
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneLine, std::to_string(m_control.GetLineCount()) + " line");
}

// Looks for a first line that begins with a plus sign and two blanks. Without that match a state
// above 50 left by an earlier text is reset, while states up to 50 belong to others and stay.
void TextPaneModel::FirstLineOverlayTest() {
    const std::string first = m_control.GetLine(0, 3);
    if (first.rfind("+  ", 0) == 0 && !m_doc.shift_down && !endsWithNoCase(shown_path, "rtzx")) {
        image_state = 51;
        PaintOverlays(1);
    } else if (image_state > 50) {
        image_state = 0;
    }
}

void TextPaneModel::ConvertTabsAfterLoad() {
    if (m_doc.tab_to_space) ExpandTabsInSelection();
    else if (m_doc.space_to_tab) CompressSpacesInSelection();
    if (m_doc.show_wide_space) ShowWideSpaces(1);
}

void TextPaneModel::TakeOverPicture() {
    // The twin's colour fields are the pane's own (twin_colors) and stay.
    if (!macro_view) image_twin = m_doc.img_state;
    zoom_step = m_doc.img_zoom;
    zoom_fine = m_doc.img_zoom_fine;
    turn_code = m_doc.img_turn;
    // The rotation and the left-right mirror are the document's, which the
    // rotation command and the list's O key step.
    int& rotation = m_doc.img_rotate;
    // Only the last digit counts: 1 to 3 add quarter steps, 4 and 5 flip a mirror, 9 resets both
    // mirrors and the rotation. Code 13 at rotation 2 gives (2 + 3) % 4 = 1.
    const int turn = turn_code % 10;
    if (turn >= 1 && turn <= 3) rotation = (rotation + turn) % 4;
    else if (turn == 4) m_doc.img_o_flag ^= 1;
    else if (turn == 5) mirror_v ^= 1;
    else if (turn == 9) m_doc.img_o_flag = mirror_v = rotation = 0;
    if (!macro_view) {
        m_control.SetWindowText("");
        m_control.SetUndoLimit(kUndoLimit);
    }
    // The temporary path is used once: it becomes the shown path, is cleared, and the kind is
    // worked out again from its name.
    if (!m_doc.img_tmp_path.empty()) {
        shown_path = m_doc.img_tmp_path;
        m_doc.img_tmp_path.clear();
        view_kind = m_doc.FileTypeOfName(shown_path);
    }
    const int size = m_doc.img_bits_size;
    if (size > 0 && m_doc.img_bits_owner != 0) {
        const std::size_t n = std::min(static_cast<std::size_t>(size), m_doc.img_bits.size());
        // The buffer gets 100000 zero bytes beyond the picture, but dib_bits_cap records the
        // picture's size alone. The copy length n is limited to what the document really holds.
        dib_bits.assign(static_cast<std::size_t>(size) + 100000, 0);
        dib_bits_cap = size;
        std::memcpy(dib_bits.data(), m_doc.img_bits.data(), n);
        const std::size_t header = std::min(dib_info.size(), sizeof(m_doc.img_info));
        std::memcpy(dib_info.data(), &m_doc.img_info, header);
    }
    DrawImage(3);
    m_doc.jump_target = 0;
    // The document's bytes are released only for owner 1. The owner is then zeroed in every case,
    // so another call does not copy the same bytes again.
    if (m_doc.img_bits_owner == 1) m_doc.img_bits.clear();
    m_doc.img_alloc_size = 0;
    m_doc.img_bits_owner = 0;
    m_control.SetModify(false);
}

// Sets font and paragraph format, fills in the text, then adds colours and markup, and only then
// wraps and places the caret. When the document shows nothing or list_img_state is 2, the text is
// left as it is.
void TextPaneModel::LoadText(bool restoreCaret) {
    rich_text_in_control = false;
    m_control.SetUndoLimit(kUndoLimit);
    m_control.SetRedraw(false);
    if (m_doc.doc_state != doc::kDocNothingShown && m_doc.list_img_state != 2) {
        const bool richFormatted = view_kind == convert::kKindRichText && view_sub_mode == 0 && rtf_view;
        if (!richFormatted) m_control.SetWindowText("");
        m_control.SetWrapToWindow(false);
        // Formatted rich text keeps its own fonts and spacing, except when no_display is set or
        // the layout shows only lists.
        if (!(richFormatted && !m_doc.no_display && !doc::showsListsOnly(m_doc.list_split))) {
            ApplyTextFont();
            ApplyParagraphFormat();
        }
        ShowDocumentText();
        if (convert::isTablePageKind(view_kind) && view_sub_mode == 0) ColourTablePage();
        // Uses the font that ApplyTextFont stored in char_format, so it has to come after that
        // call.
        if (view_kind == convert::kKindFormattedText || view_sub_mode == 1) m_control.SetTextFont(char_format);
        if (view_kind == convert::kKindFormattedText && view_sub_mode == 0 && !m_doc.head_only) ApplyTxfMarkup();
        const bool picture = convert::isImageKind(view_kind) && view_sub_mode == 0;
        if (view_wrap && !picture && !isPlayedAudio(view_kind)) m_control.SetWrapToWindow(true);
        // A handled line request wins over the old caret; sel_start is restored only when there
        // was none.
        if (!JumpToRequestedLine() && restoreCaret) m_control.SetSel(sel_start, sel_start);
        if (m_doc.tab_to_space) ExpandTabsInSelection();
        else if (m_doc.space_to_tab) CompressSpacesInSelection();
        m_control.SetModify(false);
        ++m_doc.doc_state;
        style_step = font_step = load_counter = 0;
    }
    m_control.SetUndoLimit(kUndoLimit);
    m_control.SetRedraw(true);
    if (m_doc.show_wide_space) ShowWideSpaces(1);
    m_control.SetModify(false);
}

void TextPaneModel::ApplyTextFont() {
    const bool tableSize = convert::isTableFontKind(view_kind) || view_sub_mode > 0;
    const int index = tableSize ? tbl_size : txt_size;
    // Heights are in twips, a twentieth of a point: index 5 gives (5 + 3) * 30 = 240, which is 12
    // points.
    text_height = (index + 3) * 30;
    textview::TextFont font;
    font.heightTwips = text_height;
    font.color = m_doc.txchar;
    font.pitchAndFamily = alt_font == 1 ? 2 : 0x31;
    applyFaceRule(m_doc, alt_font == 1 ? m_doc.profnt : m_doc.tblfnt, font);
    m_control.SetTextFont(font);
    char_format = font;
}

void TextPaneModel::ApplyParagraphFormat() {
    // Counts 15 twips to a pixel, so a height of 240 becomes 16 pixels.
    const int pixelHeight = text_height / 15;
    textview::ParagraphFormat format;
    const int n = m_doc.n_tab;
    if (view_kind == convert::kKindCsv && view_sub_mode == 0) {
        // Stops at the measured columns from the first shown one on.
        const int last = textview::table::kMaxColumns - 1;
        const int first = std::clamp(std::min(col_first & 0xFFFF, col_limit), 0, last);
        // A character is taken as half the height wide: 16 / 2 * 15 = 120 twips, so a column ten
        // characters on gets its stop at 1200. The product is formed in 64 bits and capped before
        // it is narrowed to int.
        const long long perChar = static_cast<long long>(pixelHeight / 2) * 15;
        format.tabs.resize(32);
        for (int i = 0; i < 32; ++i) {
            const long long chars = col_offset[static_cast<std::size_t>(std::min(first + i, last))] - col_offset[static_cast<std::size_t>(first)];
            format.tabs[static_cast<std::size_t>(i)] = static_cast<int>(std::min<long long>(chars * perChar, INT32_MAX));
        }
    } else if (view_kind == convert::kKindKeyMacro && view_sub_mode == 0) {
        // With n = 4 and 16 pixels the step is 2138: the stops fall at 0, 634, 2138 and 3207, the
        // second one pulled in to make a narrow first column.
        const int step = n >= 100 ? n * 4 : n * pixelHeight * 32 + 90;
        format.tabs.resize(32);
        for (int i = 0; i < 32; ++i) format.tabs[static_cast<std::size_t>(i)] = i == 1 ? (step / 2 + 200) / 2 : i * step / 2;
    } else if (n != 1) {
        // Below 100, n counts characters: 8 at 16 pixels gives a step of 1920 and stops 960 twips
        // apart. From 100 on, n is itself the distance in twips. With n = 1 no stops are filled
        // in.
        const int step = n >= 100 ? n * 2 : n * pixelHeight * 15;
        format.tabs.resize(32);
        for (int i = 0; i < 32; ++i) format.tabs[static_cast<std::size_t>(i)] = i * step / 2;
    }
    format.lineSpacingTwips = text_height + 30;
    format.lineSpacingRule = (m_doc.line_sp_max || m_doc.line_sp_lead) ? 3 : 4;
    m_control.SetParagraphFormat(format);
}

// A negative request names a line counted from 1, so -12 means line index 11. A request above 1
// counts only while last_path equals the first sys_val entry. The result is true even if the line
// does not exist, and the caller then leaves the caret alone.
bool TextPaneModel::JumpToRequestedLine() {
    const int req = m_doc.scroll_req;
    const bool schedule = req > 1 && last_path == m_doc.sys_val[0];
    if (req < 0 || schedule) {
        const int line = std::abs(req) - 1;
        const long start = m_control.LineIndex(line);
        if (start >= 0) {
            long from = start;
            long to = LineEndChar(line);
            const int arg = m_doc.scroll_arg;
            if (arg > 0) {
                // The argument packs the end column above the low byte and the length in it:
                // 0x1405 selects from column 15 to column 20.
                from = start + CharOfColumn(line, (arg >> 8) - (arg & 0xFF), 0);
                to = start + CharOfColumn(line, arg >> 8, 0);
            }
            m_control.SetSel(from, std::min(to, from + 90));
            m_control.LineScroll(-5, 0);
        }
        // The value 1 passes neither test above, so the next load does not repeat the jump.
        m_doc.scroll_req = 1;
        return true;
    }
    if (m_doc.show_opt > 0) m_control.LineScroll(m_doc.show_opt, 0);
    return false;
}
