// The list's small commands: the marked paths to the clipboard, select
// all, the print requests for the text pane, the single-click and UTF-8
// switches, the folder orders, the three filters and the layout step after
// an archive opened in a list-only layout.
#include "filelist/flist_model.h"

#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"
#include "res/command_ids.h"
#include "res/string_table.h"

void FlistModel::OnEditCopy() {
    std::string text;
    for (int i = 0; i < entry_count; ++i) {
        if (entry_marked[static_cast<std::size_t>(i)] != 1) continue;
        // The separator goes before each name but the first, so the text has no line break at its
        // end. With Shift the names are copied without the folder.
        if (!text.empty()) text += "\r\n";
        const std::string name = GetNameSlot(name_slots_1, i);
        text += m_doc.shift_down ? name : cur_dir + "\\" + name;
    }
    if (m_window) m_window->SetClipboardText(text);
}

void FlistModel::OnEditSelectAll() {
    for (int i = 1; i <= entry_count - 3; ++i) entry_marked[static_cast<std::size_t>(i)] = 1;
    cursor_index = entry_count - 2;
    OpenEntryInViewer(cursor_index, 0, 0);
}

void FlistModel::RequestPrint(int job) {
    // The job has to be stored before the update, which is what brings it to the views.
    m_doc.prn_job = job;
    m_doc.UpdateAllViews();
}

bool FlistModel::OnUpdateTextLayout() const {
    // Without a frame the mode is 0, which is outside both accepted values and so disables the
    // command.
    const int mode = g_frame ? g_frame->disp_mode : 0;
    return ((mode >= 1 && mode <= 10) || mode == 20) && m_doc.pane_mode == 0;
}

void FlistModel::OnSingleClick() { m_doc.sclic = m_doc.sclic ? 0 : 1; }

void FlistModel::OnUtf8Names() { m_doc.list_utf8 = m_doc.list_utf8 ? 0 : 1; }

void FlistModel::RefreshWithMode6() {
    m_doc.update_mode = doc::kUpdateListRebuild;
    RefreshList();
}

void FlistModel::SetFolderOrder(int units) {
    // Replaces the last digit only: 112 with units 3 becomes 113.
    folder_sort_mode = folder_sort_mode / 10 * 10 + units;
    RefreshWithMode6();
}

void FlistModel::OnFoldersAtBottom() {
    // The hundreds digit is the switch. Turning it on keeps the last two digits, 12 to 112;
    // turning it off keeps only the last, 112 to 2.
    folder_sort_mode = folder_sort_mode / 100 % 10 == 1 ? folder_sort_mode % 10 : 100 + folder_sort_mode % 100;
    RefreshWithMode6();
    // The rebuild may put another entry on the old cursor row, so its mark is cleared and the
    // cursor starts again at row 1, below "..".
    if (cursor_index >= 0 && cursor_index <= entry_count) entry_marked[static_cast<std::size_t>(cursor_index)] = 0;
    cursor_index = 1;
    entry_marked[1] = 1;
    ScrollToCursor();
}

void FlistModel::OnClearFilters() {
    filter_1.clear();
    filter_2.clear();
    filter_3.clear();
    RefreshWithMode6();
}

void FlistModel::EditFilter(int which) {
    static constexpr int kPrompts[] = {res::kCmdFilter1, res::kCmdFilter2, res::kCmdFilter3};
    // Numbers other than 1 and 2 mean the third filter; the clamp below keeps the prompt's index
    // within the table.
    std::string& filter = which == 1 ? filter_1 : which == 2 ? filter_2 : filter_3;
    // The prompt edits a copy, so cancelling leaves the filter and the list as they were. An empty
    // answer is stored and clears the filter.
    std::string answer = filter;
    if (!m_window || !m_window->AskText(res::LoadString(kPrompts[std::clamp(which, 1, 3) - 1]), answer)) return;
    filter = answer;
    RefreshWithMode6();
}

void FlistModel::AdjustLayoutAfterOpen() {
    // A reference, so the document's layout is already changed when the frame lays out its panes
    // below.
    int& split = m_doc.list_split;
    if (m_doc.shift_down) {
        split = doc::enterOneListLayouts(split);
    } else {
        // The lists-only layouts become text-only ones first, so that leaveOneListLayouts works on
        // the replaced value.
        if (split == doc::kLayoutListsOnly) split = doc::kLayoutTextOnly;
        if (split == doc::kLayoutVerticalListsOnly) split = doc::kLayoutVerticalTextOnly;
        split = doc::leaveOneListLayouts(split);
    }
    if (g_frame) g_frame->OnListDisplay();
}
