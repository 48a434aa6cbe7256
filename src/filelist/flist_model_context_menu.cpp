// The right-click menu of a list, built for the cursor entry with check
// marks of the current settings and each row enabled by its command's
// update handler, and the select-all command.
#include "filelist/flist_model.h"

#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "res/command_ids.h"
#include "res/string_ids.h"

#include <algorithm>

// Builds the rows afresh at each call from the cursor entry and the current settings, and changes
// nothing itself. OnRButtonDown shows them and dispatches the id that comes back through the same
// command table that enabled the rows.
std::vector<filelist::MenuRow> FlistModel::ContextMenuItems() const {
    using namespace res;
    // A cursor of -1 becomes row 0, so the slot lookups never get a negative index.
    const int row = std::clamp(cursor_index, 0, entry_count);
    const bool parent = GetNameSlot(name_slots_1, row) == "..";
    // An empty extension slot is the only sign of a folder used here; the disk is not asked.
    const std::string ext = GetNameSlot(name_slots_3, row);
    const bool folder = ext.empty();
    const int kind = m_doc.FileTypeOfName("." + ext);
    const bool picture = !folder && convert::isImageKind(kind);
    // The units digit holds the order and the hundreds digit the bottom switch: 106 gives order 6
    // and folders at the bottom, 6 gives the same order without it.
    const int order = folder_sort_mode % 10;
    const bool atBottom = folder_sort_mode / 100 % 10 == 1;

    std::vector<filelist::MenuRow> rows;
    // A row is enabled as the list's own update handler of its command
    // says; a command the list does not carry cannot be chosen.
    const auto item = [this, &rows](int id, int text, bool checked = false) {
        // Only the enabled state is taken from the handler; a check mark it sets is dropped in
        // favour of the caller's argument.
        platform::CmdUI ui{id};
        const bool enabled = m_commands.update(ui) && ui.enabled;
        rows.push_back({id, text, checked, enabled});
    };
    const auto separator = [&rows] { rows.push_back({}); };
    if (folder) {
        // Order 0, with none chosen, ticks this row as well.
        item(kCmdFolderSortNameAsc, kPromptFolderSortNameAsc, order == 6 || order == 0);
        item(kCmdFolderSortNameDesc, kPromptFolderSortNameDesc, order == 5);
        item(kCmdFolderSortNewest, kPromptFolderSortNewest, order == 3);
        item(kCmdFolderSortOldest, kPromptFolderSortOldest, order == 4);
        item(kCmdFoldersAtBottom, kPromptFoldersAtBottom, atBottom);
        separator();
    }
    if (!parent) {
        item(kCmdCopyFiles, folder ? kStrCopyFolder : kStrCopyFile);
        item(kCmdMoveFiles, folder ? kStrMoveFolder : kStrMoveFile);
        item(kCmdRename, kStrRenameAttributes);
        if (!folder) {
            item(kCmdNewFile, kStrNewFileItem);
            // Folders got this row in the order block above, so only files need it here.
            item(kCmdFoldersAtBottom, kPromptFoldersAtBottom, atBottom);
        } else {
            item(kCmdNewFolder, kStrNewFolderItem);
        }
        if (picture) {
            separator();
            item(kCmdRotationRight, kStrRotateRightSetting);
            item(kCmdRotationLeft, kStrRotateLeftSetting);
        }
        separator();
        item(kCmdSearchInFiles, kStrSearchInFilesItem);
        if (!folder) item(kCmdRun, kStrRunFileItem);
        else item(kCmdTotalSize, kStrTotalHead);
        separator();
    }
    item(kCmdFilter1, kStrFilter1Item, !filter_1.empty());
    item(kCmdFilter2, kStrFilter2Item, !filter_2.empty());
    item(kCmdFilter3, kStrFilter3Item, !filter_3.empty());
    item(kCmdClearFilters, kStrClearFiltersItem);
    separator();
    item(kCmdCompareLists, kStrCompareItem, m_doc.cmp_state > 0);
    return rows;
}

void FlistModel::OnRButtonDown(unsigned nFlags, POINT point) {
    // The menu belongs to the cursor entry, not to the entry under the mouse, so without a cursor
    // there is none.
    if (cursor_index < 0) return;
    if (drive_list_shown) {
        OnLButtonDown(nFlags, point);
        return;
    }
    const RECT window = WindowRect();
    // The point is relative to the list, so the window's corner is added, plus 10: left 200 and x
    // 30 give 240. Without a window the result is 0, which dispatches nothing.
    const int chosen = m_window ? m_window->TrackPopupMenu(ContextMenuItems(),
                                                           POINT{window.left + point.x + 10, window.top + point.y + 10})
                                : 0;
    if (chosen != 0) m_commands.dispatch(chosen);
}

void FlistModel::OnSelectAllEntries() {
    // The first and last indexes are left out: with entry_count 5, entries 1 to 3 are marked, and
    // with 2 or fewer none.
    for (int i = 1; i <= entry_count - 2; ++i) entry_marked[static_cast<std::size_t>(i)] = 1;
    entry_marked[0] = 0;
    // Moves the cursor off entry 0, which is never marked here.
    if (cursor_index == 0) cursor_index = 1;
    DrawListRows(0);
}
