// Following what a double click took from under the caret: an address in
// the text browser, a path through a file list, or a search in the shown
// text. Each records itself in the document's browse history with the
// pane position it left, for the Back and Forward commands.
#include "doc/pkd_doc.h"
#include "platform/frame_window.h"
#include "textview/caret_word.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The pane arrangement after a followed address while the text browser is
// on: the single-pane modes stay, the others move to their browsing forms.
int browsingArrangement(int mode) {
    if (mode == 20 || mode == 3) return mode;
    if (mode < 2 || mode == 11) return 20;
    return mode == 2 ? 10 : 9;
}

std::string positionAddress(long position) {
    char text[32];
    std::snprintf(text, sizeof text, "adrs://%6ld", 1000000 + position);
    return text;
}

}  // namespace

void TextPaneModel::RememberPanePosition(int index) {
    if (index >= 0 && index < static_cast<int>(std::size(m_doc.web_hist_line)))
        m_doc.web_hist_line[index] = timer_base * 100000 + m_control.GetFirstVisibleLine();
}

void TextPaneModel::FollowAddress(const std::string& address) {
    m_doc.web_hist_top = m_doc.web_hist_pos;
    if (m_doc.text_browser == 1) {
        m_doc.show_opt = 0;
        if (g_frame) g_frame->arrange_mode = browsingArrangement(g_frame->arrange_mode);
    }
    RememberPanePosition(m_doc.web_hist_pos + 1);
    const int savedHtml = m_doc.html_mode;
    m_doc.html_mode = 1;
    m_doc.text_slot = timer_base;
    // A file named in a shown text is shown by the file dispatcher, never
    // handed to the desktop (which could start it as a program).
    if (address.starts_with("file://")) m_doc.OpenFileAddress(address);
    else m_doc.OpenAddress(address);
    m_doc.html_mode = savedHtml;
    if (g_frame) g_frame->ActivateTextPane(0);
    m_doc.AddToHistory(address);
    m_control.SetModify(false);
}

void TextPaneModel::FollowListPath(std::string path, bool listAction) {
    if (listAction) {
        if (m_doc.web_hist_pos + 1 < static_cast<int>(std::size(m_doc.web_hist_line)) && m_doc.web_hist_pos >= 0)
            m_doc.web_hist_line[m_doc.web_hist_pos + 1] = 0;
        m_doc.AddToHistory((timer_base == 4 ? "%2" : "%1") + m_doc.cur_path_1);
    }
    std::replace(path.begin(), path.end(), '/', '\\');
    m_doc.web_hist_top = m_doc.web_hist_pos;
    RememberPanePosition(m_doc.web_hist_pos + 1);
    path.insert(0, listAction && timer_base != 4 ? "%1" : "%2");
    m_doc.OpenAddress(path);
    m_doc.AddToHistory(path);
}

void TextPaneModel::SearchCaretWord(std::string text) {
    const long wordStart = sel_start;
    m_doc.web_hist_top = m_doc.web_hist_pos + 1;
    RememberPanePosition(m_doc.web_hist_pos + 1);
    m_control.HideSelection(true);
    long from = sel_end + 5;
    if (text.starts_with('>')) {
        text.erase(0, 1);
        from = 5;
    }
    // A find just after a double quote is a mention of the word, not its
    // place: the search goes on past it.
    const auto afterQuote = [this](long pos) {
        const int line = static_cast<int>(m_control.LineFromChar(pos));
        const long start = m_control.LineIndex(line);
        if (start < 0 || pos <= start) return false;
        const std::string bytes = GetLineToEnd(line);
        const std::size_t before = textview::caret::byteOfPosition(bytes, pos - start - 1);
        return before < bytes.size() && bytes[before] == '"';
    };
    bool wrapped = false;
    long found = -1;
    for (int tries = 0; tries < 10; ++tries) {
        found = FindTextInRich(from, -1, text);
        if (found < 0 && !wrapped) {
            wrapped = true;
            found = FindTextInRich(0, -1, text);
        }
        if (found <= 0 || !afterQuote(found)) break;
        from = found + 10;
    }
    if (found > 0 && std::labs(found - wordStart) > 50) {
        m_control.SetSel(found, found + (sel_end - sel_start));
        m_doc.AddToHistory(positionAddress(wordStart));
        m_doc.AddToHistory(positionAddress(found));
    }
    if (found > 0) {
        const int line = static_cast<int>(m_control.LineFromChar(found));
        m_control.LineScroll(line - 2 - m_control.GetFirstVisibleLine(), 0);
        RememberPanePosition(m_doc.web_hist_pos);
    }
    m_control.HideSelection(false);
    UpdatePositionPane(0);
}
