// A page of the shown file read straight from disk: the paged text's
// position arithmetic (next, previous, wrapping at either end, counting
// the file's lines once for the first step back from page 1) and the
// page into the document's text buffer and the control.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/file.h"
#include "platform/frame_window.h"
#include "platform/status_pane.h"
#include "textview/text_pane_model.h"
#include "textview/text_paging.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Bytes a forward read may take beyond the limit; cutPage then decides how much of them stays on
// the page.
constexpr std::int64_t kReadSpare = 3000;
// Floor for text_limit. It also keeps the chunk in CountPagedLines above zero, without which that
// loop would never advance.
constexpr int kMinLimit = 1000;
// A step to the next page this close to the end wraps to the first.
constexpr std::int64_t kEndSlack = 3;

}  // namespace

// True only when a page was really shown: a cancelled count (0) and a failed read (-1) both come
// back as false.
bool TextPaneModel::BuildPageIndexText(int mode) { return ReadFilePage(mode) > 0; }

// Mode 2 steps forward, mode 3 steps back, and other values read again from page_start. For paged
// text the result is 1 for a page shown, 0 when nothing was done or the count was cancelled, and
// -1 on failure. The page's bounds and line_base are stored only after the control has the text,
// so a failed step still leaves them describing the page on screen.
int TextPaneModel::ReadFilePage(int mode) {
    if (view_sub_mode == 1) return ReadDumpPage(mode);
    if (view_sub_mode == 2) return ReadSourcePage(mode);
    if (paging != 1 || view_sub_mode != 0) return 0;
    platform::File file(shown_path, platform::File::Mode::Read);
    const std::int64_t length = file.isOpen() ? file.size() : -1;
    if (length < 0) return -1;
    const std::int64_t limit = std::max(text_limit, kMinLimit);
    std::int64_t start = page_start;
    std::int64_t fixedEnd = -1;
    int base = line_base;
    if (mode == 2) {
        start = page_next;
        // With a length of 10000, a next page at 9997 wraps to the first, while one at 9996 is
        // still read.
        if (start >= length - kEndSlack) {
            // The page being left is the last one, so its line and offset are noted here and a
            // step back from page 1 need not count the file.
            if (line_base > 0) {
                rec_end = line_base;
                last_page_start = page_start;
            }
            base = 0;
            start = 0;
        } else if (base >= 0) {
            // A negative base is left as it is, both here and in the step back; only reaching the
            // start of the file sets it to 0.
            base += page_step;
        }
    } else if (mode == 3) {
        if (rec_end == 0 && page_start == 0 && CountPagedLines(file, length) < 0) return 0;
        // On page 1, or when the file has shrunk below the current page, the step back goes to the
        // last page. Should that offset now equal the length, the check further down starts again
        // at 0.
        if (page_start == 0 || page_start > length) {
            start = rec_end > 0 ? std::min<std::int64_t>(last_page_start, length) : 0;
            base = rec_end;
        } else {
            // The page before ends where this one begins.
            const std::int64_t from = std::max<std::int64_t>(page_start - limit, 0);
            std::string before;
            if (textview::paging::readAt(file, from, before, page_start - from) < 0) return -1;
            int stepped = 0;
            const std::size_t at = textview::paging::pageStartBefore(before, std::max(page_step, 1), from == 0, &stepped);
            // No line start was found to step to, so the file's first page is read instead.
            // fixedEnd stays -1 and cutPage chooses where it ends.
            if (stepped == 0) {
                start = 0;
                base = 0;
            } else {
                start = from + static_cast<std::int64_t>(at);
                fixedEnd = page_start;
                if (base >= 0) base = std::max(base - stepped, 0);
                if (start == 0) base = 0;
            }
        }
    }
    // An empty file passes this test with start 0 and shows as an empty page.
    if (start > length || (start == length && length > 0)) {
        start = 0;
        base = 0;
        rec_top = 0;
    }
    std::string read;
    const std::int64_t want = fixedEnd >= 0 ? fixedEnd - start : std::min(length - start, limit + kReadSpare);
    const std::int64_t got = textview::paging::readAt(file, start, read, want);
    if (got < 0) return -1;
    std::int64_t next = 0;
    // A full read up to the old page start is kept whole, so the two pages meet without gap or
    // overlap. A short read is cut like a forward page and treated as the end of the file.
    if (fixedEnd >= 0 && got == want) {
        next = fixedEnd;
    } else {
        const textview::paging::PageCut cut = textview::paging::cutPage(read, start + got >= length || got < want, page_step);
        page_step = cut.page_step;
        read.resize(cut.keep);
        next = cut.reaches_end ? length : start + static_cast<std::int64_t>(cut.keep);
    }
    const bool plain = view_kind == convert::kKindText || view_kind == convert::kKindFormattedText;
    if (!ShowPageText(textview::paging::pageDisplayText(read, false, plain, view_vrule != 0), mode)) return -1;
    page_start = static_cast<long>(start);
    page_next = static_cast<long>(next);
    // Counted in bytes read from the file, not in the length of the display text made from them.
    page_end = static_cast<long>(start + static_cast<std::int64_t>(read.size()));
    line_base = base;
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneRuler, textview::paging::pageStatusText(line_base, page_step, start));
    return 1;
}

// The size is checked first because the length plus its closing zero must fit an int. On false,
// neither the control nor text_len has changed. The modified flag is cleared at the end, so that
// LeaveEditedPage asks only about edits made after the page was loaded.
bool TextPaneModel::ShowPageText(const std::string& shown, int mode) {
    if (shown.size() >= static_cast<std::size_t>(INT32_MAX) - 1 || !m_doc.GrowTextBuf(static_cast<int>(shown.size()) + 1)) return false;
    std::memcpy(m_doc.text_buf.data(), shown.data(), shown.size());
    m_doc.text_buf[shown.size()] = 0;
    m_doc.text_len = static_cast<int>(shown.size());
    if (mode > 0) LockRedraw();
    m_control.SetWindowText("");
    m_control.SetWindowText(shown);
    if (mode > 0) UnlockRedraw();
    m_control.SetSel(0, 0);
    m_control.SetModify(false);
    return true;
}

// With 50 lines a page and 120 line feeds, rec_end becomes 100 and last_page_start the byte after
// the 100th. Esc returns -1 before either is stored; a failed read just ends the count with what
// was found so far.
int TextPaneModel::CountPagedLines(platform::File& file, std::int64_t length) {
    // The whole file once, a page at a time: its line count rounded down
    // to whole pages and where the last page begins.
    const std::int64_t chunk = std::max(text_limit, kMinLimit);
    const int step = std::max(page_step, 1);
    long long lines = 0;
    std::int64_t lastStart = 0, prevStart = 0;
    long long lastMultiple = 0, prevMultiple = 0;
    std::string buf;
    for (std::int64_t at = 0; at < length; at += chunk) {
        if (g_frame && g_frame->CheckEscAbort()) {
            if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
            return -1;
        }
        if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, std::to_string(at * 100 / length) + " %");
        const std::int64_t got = textview::paging::readAt(file, at, buf, std::min(chunk, length - at));
        if (got <= 0) break;
        for (std::size_t i = 0; i < buf.size(); ++i) {
            // The line count goes up only on a line feed, since the second test is skipped for
            // other bytes.
            if (buf[i] != '\n' || ++lines % step != 0) continue;
            prevStart = lastStart;
            prevMultiple = lastMultiple;
            lastStart = at + static_cast<std::int64_t>(i) + 1;
            lastMultiple = lines;
        }
    }
    // A file ending on a page's last line feed has no line after it.
    if (lastStart >= length) {
        lastStart = prevStart;
        lastMultiple = prevMultiple;
    }
    rec_end = static_cast<int>(std::min<long long>(lastMultiple, INT32_MAX));
    last_page_start = static_cast<long>(lastStart);
    return 0;
}
