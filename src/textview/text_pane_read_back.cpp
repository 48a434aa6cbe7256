// The control read back into the document's text buffer, line by line,
// before saving, a redisplay, or the commands that replace the content.
// Each display line ends as the text did: a paragraph end becomes CR LF
// (or LF alone with save_lf), a visual line break is dropped unless the
// user chose to keep the wrapping.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int kReadBackSlack = 100000;
constexpr int kUnwrappedLineMax = 1000;

// Appends to the buffer's [len, cap - reserve) room, never past it.
void appendBounded(platform::LargeBuffer& buf, int& len, std::string_view bytes, int reserve) {
    const long room = static_cast<long>(buf.size()) - reserve - len;
    const std::size_t n = std::min<std::size_t>(bytes.size(), room > 0 ? static_cast<std::size_t>(room) : 0);
    std::memcpy(buf.data() + len, bytes.data(), n);
    len += static_cast<int>(n);
}

// Reads `count` bytes of the file from `offset` into the buffer's
// [len, cap - reserve) room, as appendBounded does with bytes in memory:
// the parts of a paged file go straight into the buffer. False when the
// file gives fewer bytes than asked for that room.
bool appendFilePart(platform::LargeBuffer& buf, int& len, platform::File& file, std::int64_t offset,
                    std::int64_t count, int reserve) {
    const long room = static_cast<long>(buf.size()) - reserve - len;
    const std::size_t n = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, std::max(room, 0L)));
    if (file.seek(offset, SEEK_SET) != offset || file.read(buf.data() + len, n) != n) return false;
    len += static_cast<int>(n);
    return true;
}

}  // namespace

void TextPaneModel::KeepEditsForReload() {
    if (view_sub_mode != 1) {
        const bool modified = m_control.GetModify();
        SyncControlToDocument(view_kind, 0);
        if (modified) {
            m_control.SetModify(true);
            edits_pending = 1;
        }
    }
    reload_pending = 1;
}

int TextPaneModel::SyncControlToDocument(int kind, int mode) {
    if (kind == convert::kKindCsv && view_sub_mode == 0) return ReadBackTablePage(mode);
    const bool modified = m_control.GetModify();
    platform::File file;
    std::int64_t fileSize = 0;
    if (paging == 1) {
        if (page_start < 0 || page_end <= page_start) return -1;
        if (file.open(shown_path, platform::File::Mode::Read) != 0) return -1;
        fileSize = file.size();
        if (fileSize < page_end) return -1;
    }
    // A formatted text is saved with the trailer of its formats after it.
    std::string trailer;
    if (view_kind == convert::kKindFormattedText && view_sub_mode == 0 && kind == convert::kKindFormattedText)
        trailer = WriteTxfMarkup();
    // A position is at most two bytes and each line may gain a line feed;
    // the parts of a paged file outside the control and the trailer come
    // on top.
    const long long positions = m_control.GetTextLength();
    const long long need = 2 * positions + m_control.GetLineCount() + fileSize +
                           static_cast<long long>(trailer.size()) + kReadBackSlack;
    if (need > std::numeric_limits<int>::max() / 2 ||
        (need > m_doc.text_cap && !m_doc.GrowTextBuf(static_cast<int>(need)))) {
        const std::string message = std::string(res::LoadStr(res::kStrMemory)) + " 054";
        int len = 0;
        appendBounded(m_doc.text_buf, len, message, 1);
        if (!m_doc.text_buf.empty()) m_doc.text_buf[static_cast<std::size_t>(len)] = 0;
        m_doc.text_len = len;
        return 1;
    }
    m_doc.text_cap = static_cast<int>(m_doc.text_buf.size());
    int lines = m_control.GetLineCount();
    if (lines > 0 && m_control.GetLine(lines - 1, 2).empty()) --lines;
    m_control.ShowWaitCursor(true);
    LockRedraw();
    int result = 0;
    bool keepBreaks = false;
    if (mode == 1 && m_control.IsWrapToWindow() && m_doc.ui) {
        const int answer = m_doc.ui->messageBox(res::LoadStr(res::kStrKeepWrapQuestion), "", platform::MB_YESNOCANCEL);
        if (answer == platform::IDCANCEL) result = 2;
        keepBreaks = answer == platform::IDYES;
    }
    if (result == 0) {
        int len = 0;
        if (paging == 1 && !appendFilePart(m_doc.text_buf, len, file, 0, page_start, 1)) result = -1;
        if (result == 0) result = ReadBackLines(lines, keepBreaks, len);
        paged_bytes = len - (paging == 1 ? page_start : 0);
        if (paging == 1 && result == 0 && !appendFilePart(m_doc.text_buf, len, file, page_end, fileSize - page_end, 1000))
            result = -1;
        if (result == 0) appendBounded(m_doc.text_buf, len, trailer, 1);
        if (result == 0) {
            m_doc.text_buf[static_cast<std::size_t>(len)] = 0;
            m_doc.text_len = len;
            // The page went back between the file's parts around it: the
            // buffer holds the whole file, no longer a part cut at the
            // read limit.
            if (paging == 1) m_doc.text_cut = 0;
        }
    }
    UnlockRedraw();
    m_control.ShowWaitCursor(false);
    m_control.SetModify(modified);
    return result;
}

int TextPaneModel::ReadBackLines(int lines, bool keepBreaks, int& len) {
    platform::LargeBuffer& buf = m_doc.text_buf;
    const bool wraps = m_control.IsWrapToWindow();
    for (int i = 0; i < lines; ++i) {
        std::string line = m_control.GetLine(i, textview::kLineReadMax);
        if (!wraps && line.size() > static_cast<std::size_t>(kUnwrappedLineMax)) {
            if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrLineTooLong), "", platform::MB_OK);
            return -1;
        }
        if (i == 0 && view_kind == convert::kKindRichText && view_sub_mode == 2 && (line == "*" || line == "*\r"))
            continue;
        if (!line.empty() && line.back() == '\r') {
            line.back() = save_lf == 1 ? '\n' : '\r';
            if (save_lf != 1) line += '\n';
        } else {
            if (!line.empty() && line.back() == '\x0B') line.pop_back();
            if (keepBreaks) line += "\r\n";
        }
        appendBounded(buf, len, line, 1);
    }
    return 0;
}
