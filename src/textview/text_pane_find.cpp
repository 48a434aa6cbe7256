// The text pane's find and replace commands: find next and previous, the
// search-and-replace dialog and its buttons, the "name:value" rule of
// table searches and the jump between marked table rows ("&CK").
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "platform/status_pane.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/search_window.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <climits>

namespace {

// The search text that jumps between the marked rows of a table.
constexpr const char* kMarkedRows = "&CK";
constexpr int kDown = 4;
constexpr int kOptionBits = 7;
// The marked row lands this many lines from the window's edge.
constexpr int kMarkedRowMargin = 20;

}  // namespace

void TextPaneModel::AddFindCommands() {
    const auto enabled = [](platform::CmdUI& ui) { ui.Enable(); };
    m_commands.add(res::kCmdEditRepeat, [this] { FindNext(); }, enabled);
    m_commands.add(res::kCmdEditFind, [this] {
        find_text.clear();
        FindNext();
    }, enabled);
    m_commands.add(res::kCmdFindNext, [this] { OnSearchNext(); }, enabled);
    m_commands.add(res::kCmdSearch, [this] { OnFind(); }, enabled);
    m_commands.add(res::kCmdReplace, [this] { OnReplace(); }, enabled);
    // Ctrl+H, the framework's replace, opens the same dialog.
    m_commands.add(res::kCmdEditReplace, [this] { OnReplace(); }, enabled);
    m_commands.add(res::kCmdSearchDialog, [this] { OnSearchDialogCommand(); }, enabled);
}

void TextPaneModel::FindNext() {
    if (find_repeat == 1) {
        find_repeat = 0;
        return;
    }
    find_repeat = 1;
    if (find_text.empty()) {
        OpenSearchDialog(m_doc.shift_down ? 0 : 1);
        return;
    }
    if (find_text == kMarkedRows && view_kind == convert::kKindCsv) {
        FindReplace(1, find_flags & kOptionBits, find_text, "");
        return;
    }
    find_text = textview::search::typedForm(find_text);
    if (!replace_text.empty()) replace_text = textview::search::typedForm(replace_text);
    if (m_doc.shift_down) find_flags &= ~kDown;
    else find_flags |= kDown;
    SearchDriver(1, find_flags & kOptionBits);
}

void TextPaneModel::OnSearchNext() {
    find_repeat = 0;
    SearchInText(1, find_flags & kOptionBits);
}

void TextPaneModel::OnFind() {
    find_flags &= kOptionBits;
    OpenSearchDialog(m_doc.shift_down ? 0 : 1);
}

void TextPaneModel::OnReplace() {
    find_flags &= kOptionBits;
    OpenSearchDialog(0);
}

void TextPaneModel::OpenSearchDialog(int findOnly) {
    // The dialog takes the focus, so Ctrl's release goes to it.
    ctrl_held = 0;
    find_text = textview::search::typedForm(find_text);
    replace_text = textview::search::typedForm(replace_text);
    m_control.HideSelection(true);
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    if (s < e) {
        last_find = m_control.GetTextRange(s, e);
        find_text = last_find;
    }
    m_control.HideSelection(false);
    if (!m_searchDialogs) return;
    textview::SearchDialogFields fields;
    fields.findText = find_text;
    fields.replaceText = findOnly == 1 ? std::string() : replace_text;
    fields.down = (find_flags & kDown) != 0;
    fields.wholeWords = (find_flags & 2) != 0;
    fields.matchCase = (find_flags & 1) != 0;
    fields.replacePart = findOnly != 1;
    fields.flagField = find_flags;
    m_searchDialogs->OpenSearchDialog(fields, [this](int mode, int flags, const std::string& findText,
                                                     const std::string& replaceText) {
        FindReplace(mode, flags, findText, replaceText);
    });
}

void TextPaneModel::OnSearchDialogCommand() {
    textview::SearchDialogFields fields;
    if (!m_searchDialogs || !m_searchDialogs->OpenDialogFields(&fields)) return;
    const int flags = (fields.matchCase ? 1 : 0) + (fields.wholeWords ? 2 : 0) + (fields.down ? kDown : 0);
    // Before any button ran, the dialog holds the flags there: a find.
    const int mode = fields.lastMode >= 1 && fields.lastMode <= 3 ? fields.lastMode : 1;
    find_text = fields.findText;
    replace_text = mode <= 1 ? std::string() : fields.replaceText;
    find_flags = (find_flags & 0xFFF8) + flags;
    if (find_text.empty()) return;
    SearchDriver(mode, flags);
}

void TextPaneModel::FindReplace(int mode, int flags, const std::string& findText, const std::string& replaceText) {
    find_flags = (find_flags & 0xFFF8) + (flags & kOptionBits);
    find_text = findText;
    replace_text = replaceText;
    if (find_text == kMarkedRows && view_kind == convert::kKindCsv) {
        JumpToMarkedRow((find_flags & kDown) != 0);
        return;
    }
    if (mode <= 1) replace_text.clear();
    SearchDriver(mode, flags & kOptionBits);
}

void TextPaneModel::JumpToMarkedRow(bool down) {
    if (row_marks_on <= 0) return;
    const int hpos = m_imageWindow ? m_imageWindow->ScrollPosition(false) : 0;
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    const int caretLine = static_cast<int>(m_control.LineFromChar(s));
    const int lines = m_control.GetLineCount();
    // A row's key counts the records from the table's start (from 1); on
    // this page it stands on the line below the repeated header row.
    const int keyToLine = -1 - rec_top + (rec_top != 0 && header_row > 0 ? 1 : 0);
    int target = down ? INT_MAX : -1;
    const int used = std::clamp(mark_count, 0, static_cast<int>(row_marks.size()));
    for (int i = 0; i < used; ++i) {
        if (row_marks[static_cast<std::size_t>(i)] <= 0) continue;
        const int line = row_marks[static_cast<std::size_t>(i)] + keyToLine;
        if (line < 0 || line >= lines) continue;
        if (down && line > caretLine + 2) target = std::min(target, line);
        if (!down && line < caretLine - 2) target = std::max(target, line);
    }
    if (target == INT_MAX || target < 0) {
        if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, res::LoadStr(down ? res::kStrSearchEndDown : res::kStrSearchEndUp));
        return;
    }
    // First beyond the row, then onto it, so that it shows about 20 lines
    // from the window's edge.
    const int beyond = std::clamp(target + (down ? kMarkedRowMargin : -kMarkedRowMargin), 0, std::max(lines - 1, 0));
    m_control.SetSel(m_control.LineIndex(beyond), m_control.LineIndex(beyond));
    m_control.SetSel(m_control.LineIndex(target), m_control.LineIndex(target));
    if (m_imageWindow) m_imageWindow->SetScrollPosition(false, hpos);
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
}

void TextPaneModel::StripSearchPrefix() {
    if ((view_kind == convert::kKindCsv || view_kind == convert::kKindRichText) && view_sub_mode == 0)
        last_find = textview::search::valueAfterName(last_find);
}

long TextPaneModel::FindTextInRich(long from, long to, const std::string& text) const {
    long end = -1;
    return m_control.FindText(from, to, text, true, false, &end);
}
