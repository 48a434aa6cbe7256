// Text into the control: the document's plain or converted text at once,
// and a long rich text part by part from its end towards its start, with
// a progress caption and a stop on Esc, Up or Down.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/html_source_colours.h"
#include "textview/rtf_parts.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kHeadOnlyBytes = 8000;
constexpr int kRelayoutMin = 49152;
constexpr int kBannerSpacingTwips = 240;

// Source-view kinds the pane shows as their text; the others go through
// the page index.
bool sourceShownAsText(int kind) {
    using namespace convert;
    // The kinds up to kKindRichText and from kKindXml to kKindPptx are tested as ranges, so this
    // check depends on the numeric order of the kind constants; a kind inserted among them changes
    // the answer here.
    return kind <= kKindRichText || kind == kKindHtml || kind == kKindPdf || (kind >= kKindXml && kind <= kKindPptx) ||
           kind == kKindRichTextWord;
}

std::string canceledBanner() {
    const std::string rule(34, '-');
    return "\r\n\r\n\r\n " + rule + "<< output canceled >>" + rule + "\r\n\r\n\r\n\r\n";
}

}  // namespace

// Locks nest through the counter in the document, so each call needs its own UnlockRedraw; drawing
// comes back only when the count returns to zero.
void TextPaneModel::LockRedraw() {
    ++m_doc.redraw_lock;
    m_control.SetRedraw(false);
}

void TextPaneModel::UnlockRedraw() {
    // A surplus unlock leaves the count at zero; a negative count would keep the next lock from
    // balancing.
    if (m_doc.redraw_lock > 0) --m_doc.redraw_lock;
    if (m_doc.redraw_lock == 0) m_control.SetRedraw(true);
}

// Brings text_len and the buffer into agreement and terminates the text, so that callers may use
// strlen on it. With 10 bytes ending in '\r', the '\n' goes to index 10, the length becomes 11 and
// the zero lands at index 11. False means there is nothing to show: no bytes, or a zero as the
// first one.
bool TextPaneModel::TidyTextBuffer() {
    platform::LargeBuffer& buf = m_doc.text_buf;
    int& len = m_doc.text_len;
    len = std::clamp(len, 0, static_cast<int>(buf.size()));
    if (len > 6 && buf[static_cast<std::size_t>(len) - 1] == '\r' && m_doc.GrowTextBuf(len + 2)) buf[static_cast<std::size_t>(len++)] = '\n';
    // The terminator needs one byte beyond the text. If the buffer cannot grow, the last character
    // is given up for it; an empty buffer then ends at -1, which the next check catches.
    if (len >= static_cast<int>(buf.size()) && !m_doc.GrowTextBuf(len + 1)) --len;
    if (len < 0 || buf.empty()) return false;
    buf[static_cast<std::size_t>(len)] = 0;
    return len > 0 && buf[0] != 0;
}

void TextPaneModel::ShowDocumentText() {
    if (view_sub_mode == 1 || (view_sub_mode == 2 && !sourceShownAsText(view_kind))) {
        // For such a path shown_path itself is replaced by the name of a file under TMP, keeping
        // only the last path component, so everything that reads shown_path afterwards sees the
        // TMP file. Without any separator the first three characters are dropped instead.
        if (m_doc.FtpDriveOfPath(shown_path) != 0) {
            std::size_t cut = shown_path.find_last_of('\\');
            if (cut == std::string::npos) cut = shown_path.find_last_of('/');
            const std::string name = cut != std::string::npos ? shown_path.substr(cut + 1) : shown_path.substr(std::min<std::size_t>(3, shown_path.size()));
            shown_path = m_doc.prog_dir + "\\TMP\\Pelkad_" + name;
        }
        if (BuildPageIndexText(0)) return;
    }
    m_doc.tx_color = m_doc.txchar;
    // The page index is tried only for the first page of a paged document; when it returns false,
    // the plain buffer is shown as in the unpaged case.
    if (!(paging == 1 && page_start == 0 && BuildPageIndexText(1))) {
        if (!TidyTextBuffer()) {
            EmptyControl();
            return;
        }
        std::size_t shown = std::strlen(m_doc.text_buf.data());
        if (m_doc.head_only && shown > static_cast<std::size_t>(kHeadOnlyBytes)) {
            // The cut is written into the buffer itself, so a later strlen, as in
            // ColourHtmlSource, also ends at 8000 bytes, while text_len keeps the full length.
            m_doc.text_buf[kHeadOnlyBytes] = 0;
            shown = kHeadOnlyBytes;
        }
        m_control.SetWindowText(std::string_view(m_doc.text_buf.data(), shown));
    }
    const bool sourceTable = view_sub_mode == 2 && table_layout != 0;
    if (m_doc.line_sp_lead && m_doc.text_len > kRelayoutMin && !m_doc.head_only && view_sub_mode != 1 && !sourceTable) {
        m_control.RelayoutWholeText();
        m_control.SetSel(0, 0);
    }
    if (view_sub_mode == 2 && view_kind == convert::kKindHtml && view_vrule == 1 && m_doc.text_len > 0)
        ColourHtmlSource();
}

void TextPaneModel::ColourHtmlSource() {
    const std::size_t len = std::strlen(m_doc.text_buf.data());
    for (const textview::ColouredRange& r : textview::htmlSourceRanges(std::string_view(m_doc.text_buf.data(), len)))
        m_control.SetRangeColor(r.from, r.to, r.colour);
    m_control.SetSel(0, 0);
}

// Inserts at position 0, ahead of everything already in the control, which is why parts handed
// over from last to first end up in reading order. The closing zero is not counted in strm_end.
void TextPaneModel::InsertPart(const std::string& part) {
    m_doc.ins_buf.assign(part.begin(), part.end());
    m_doc.ins_buf.push_back(0);
    m_control.SetSel(0, 0);
    m_doc.strm_mode = 0;
    m_doc.strm_end = static_cast<int>(part.size());
    m_doc.strm_pos = 0;
    StreamInDocText(2);
}

void TextPaneModel::InsertLongText() {
    // On entry strm_mode carries the text length. It has to be copied now, because InsertPart sets
    // the same field to 0 for its own streaming.
    const int total = std::clamp(m_doc.strm_mode, 0, static_cast<int>(m_doc.text_buf.size()));
    // Reserving comes before the lock and before the control is emptied, so running out of memory
    // here leaves the old contents and the redraw count untouched.
    try {
        m_doc.ins_buf.reserve(static_cast<std::size_t>(total) + 1000);
    } catch (const std::bad_alloc&) {
        if (m_doc.ui) m_doc.ui->messageBox(std::string(res::LoadStr(res::kStrMemory)) + " 051", "", platform::MB_OK);
        return;
    }
    LockRedraw();
    EmptyControl();
    // This is a view into text_buf, not a copy; the buffer must not be resized or changed until
    // the last partText call below.
    const std::string_view text(m_doc.text_buf.data(), static_cast<std::size_t>(total));
    const std::string_view header = textview::rtfHeader(text);
    const int headerEnd = static_cast<int>(header.size());
    const bool keepEnd = table_layout == textview::table::kGridStyle && view_kind == convert::kKindCsv;
    textview::PartFormat format;
    bool haveFormat = false;
    bool stopped = false;
    for (int pos = total; pos > 0 && !stopped;) {
        // With a total of 200000 and pos at 134000 this gives 100 - 134000 / 2000 = 33, lowered to
        // 30 by the step of five. The max keeps totals under 100 from dividing by zero.
        int share = 100 - pos / std::max(1, total / 100);
        share -= share % 5;
        m_control.SetMainCaption(" " + std::to_string(share) + " % done  (Push Esc to Stop)");
        const int start = textview::partStart(text, pos, headerEnd);
        std::string part;
        // A part cut from the middle lacks the document's opening, so the header and the format in
        // force at its start are put before it. The part starting at 0 brings its own.
        if (start > 0) {
            // Starts only move backwards, so a format found at 5000 still serves a part starting
            // at 7000; the search is repeated once start reaches foundAt or goes below it.
            if (!haveFormat || start <= format.foundAt) {
                format = textview::formatInForce(text, start, headerEnd);
                haveFormat = true;
            }
            part.append(header).append(format.rtf);
        }
        part += textview::partText(text, start, pos, pos == total, keepEnd);
        InsertPart(part);
        pos = start;
        // Leaving before the key poll keeps a key pressed during the last part from marking a
        // complete text as canceled.
        if (pos <= 0) break;
        const int key = platform::FrameWindow::PollNavKey(m_doc.ui);
        if (key == 0) continue;
        if (key == platform::VK_UP || key == platform::VK_DOWN) m_doc.hit_mark = key;
        stopped = true;
    }
    // After a stop the control holds only the tail, so the opening of the text is put in front of
    // it and the banner between the two. Its place is measured as growth of the control's length,
    // since RTF bytes and shown characters differ: from 3000 to 3800 puts it at 800.
    if (stopped) {
        const long before = m_control.GetTextLength();
        InsertPart(textview::partText(text, 0, std::min(first_part_end, total), false, true));
        InsertCanceledBanner(m_control.GetTextLength() - before);
    }
    m_doc.ins_buf.clear();
    m_doc.ins_buf.shrink_to_fit();
    UnlockRedraw();
    m_control.SetMainCaption(m_doc.ActivePath());
    m_control.EmptyUndoBuffer();
    m_control.SetSel(0, 0);
}

void TextPaneModel::InsertCanceledBanner(long at) {
    // The banner stands in single spacing whatever the text around it uses.
    textview::ParagraphFormat former = m_control.LineSpacingAt(at);
    former.setTabs = false;
    textview::ParagraphFormat single = former;
    single.lineSpacingTwips = kBannerSpacingTwips;
    single.lineSpacingRule = 4;
    m_control.SetSel(at, at);
    m_control.SetParagraphFormat(single);
    m_control.ReplaceSel(canceledBanner(), false);
    // The caret now stands behind the banner, so the former spacing goes back to the text that
    // follows it.
    m_control.SetParagraphFormat(former);
}
