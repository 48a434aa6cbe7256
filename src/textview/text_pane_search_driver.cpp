// A search run of the text pane: the search text prepared into the
// engine's pattern (and replacement), the search of the loaded text
// continued over the following or preceding pages of a paged text or
// table (at most 50 page loads a run, then the user is asked to search
// again), and the outcome in the message pane.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/text_search_pattern.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/column_geometry.h"
#include "textview/text_pane_model.h"

#include <cstdio>
#include <new>
#include <vector>

namespace {

constexpr int kPageLoads = 50;
constexpr int kEndReached = 100;
constexpr std::size_t kRunReserve = 50000;
// The slack a page's end may leave before the file's end.
constexpr std::int64_t kPageEndSlack = 3;

std::string replacedCountText(int count) {
    const std::string format = res::LoadString(res::kStrReplacedCount);
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), count);
    return text;
}

}  // namespace

int TextPaneModel::SearchDriver(int mode, int flags) {
    last_find = find_text;
    last_replace = replace_text;
    StripSearchPrefix();
    std::string pattern;
    std::string replacement;
    if (mode <= 1) {
        CPkdDoc::DecodeSearchEscapes(&last_find, 1);
        if (m_doc.PrepareSearchPattern(last_find, &pattern, &replacement, '#') == doc::kSearchTooLong) return 0;
        last_find = pattern;
    } else {
        std::string work = last_find + doc::kPaneSeparator + last_replace;
        CPkdDoc::DecodeSearchEscapes(&work, 1);
        if (m_doc.PrepareSearchPattern(work, &pattern, &replacement, '!') == doc::kSearchTooLong) return 0;
        last_find = pattern;
        last_replace = replacement;
    }
    // Nothing to look for: an empty search text matches nowhere.
    if (last_find.empty()) return 0;
    const bool down = flags > 3;
    int r = 0;
    int n = 0;
    if (mode == 3 && view_kind == convert::kKindRichText) {
        r = ReplaceAllInRichText(flags);
    } else {
        std::vector<char> reserve;
        try {
            reserve.resize(kRunReserve);
        } catch (const std::bad_alloc&) {
            if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK);
            return 0;
        }
        LockRedraw();
        do {
            r = SearchInText(mode, flags);
            if (r >= 0) break;
            if (!TurnSearchPage(down, &n)) break;
            ++n;
        } while (n < kPageLoads);
        reserve.clear();
        UnlockRedraw();
    }
    std::string message;
    if (mode == 3) {
        message = replacedCountText(std::max(r, 0));
    } else if (n >= kPageLoads) {
        message = res::LoadString(n == kPageLoads ? res::kStrSearchPageLimit : down ? res::kStrSearchEndDown : res::kStrSearchEndUp);
        const long end = down ? m_control.GetTextLength() : 0;
        m_control.SetSel(end, end);
    }
    UpdatePositionPane(0);
    if (view_kind == convert::kKindCsv) ShowTableStatus();
    else ShowFontStatus(0);
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, message);
    if ((mode == 2 || mode == 3) && r >= 0) saved_modify = 99;
    return r;
}

bool TextPaneModel::TurnSearchPage(bool down, int* n) {
    if (down) {
        if (AtLastSearchPage()) {
            *n = kEndReached;
            return false;
        }
        NextPage();
        // The table went round to its first page.
        if (view_kind == convert::kKindCsv && rec_top == 0) *n = kPageLoads;
        const long end = m_control.GetTextLength();
        m_control.SetSel(end, end);
        const bool headerAhead = view_kind == convert::kKindCsv && rec_top > 0 && header_row > 0;
        const long start = headerAhead ? m_control.LineIndex(1) : 0;
        m_control.SetSel(start, start);
        return true;
    }
    if (AtFirstSearchPage()) {
        m_control.SetSel(0, 0);
        *n = kEndReached;
        return false;
    }
    PreviousPage();
    const long end = m_control.GetTextLength();
    m_control.SetSel(end, end);
    return true;
}

bool TextPaneModel::AtLastSearchPage() const {
    if (view_kind == convert::kKindCsv) return at_last_page == 1 || rec_last < m_doc.page_lines;
    // Only a text read page by page from its file has pages to search on.
    if (paging != 1 || view_sub_mode != 0) return true;
    platform::File file(shown_path, platform::File::Mode::Read);
    return !file.isOpen() || page_next >= file.size() - kPageEndSlack;
}

bool TextPaneModel::AtFirstSearchPage() const {
    if (view_kind == convert::kKindCsv) return rec_top == 0;
    return paging != 1 || view_sub_mode != 0 || page_start <= 0;
}

int TextPaneModel::ReplaceAllInRichText(int flags) {
    int count = 0;
    long from = 0;
    const long inserted = textview::positionsOf(last_replace);
    for (;;) {
        long end = -1;
        const long at = m_control.FindText(from, -1, last_find, (flags & 1) != 0, (flags & 2) != 0, &end);
        if (at < 0 || end <= at) break;
        m_control.SetSel(at, end);
        m_control.ReplaceSel(last_replace, false);
        ++count;
        from = at + inserted;
    }
    return count;
}
