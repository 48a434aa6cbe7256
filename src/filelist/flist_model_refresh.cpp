// The common refresh of a list and the list-wide commands: reload, list
// synchronisation, the total size of the marked entries and the start
// folders.

#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "filelist/flist_model.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>

namespace {

// The count must exceed this before the wait cursor appears. It is tested once after each marked
// row, so one large folder is walked to its end first.
constexpr int kWaitCursorFiles = 2000;

}  // namespace

// Each side keeps its sort mode in its own decimal digit of dir_sort: side 1 in the units, the
// other in the tens. With 34 stored and a mode of 5, side 1 gives 35 and the other side 54. A mode
// above 9 would spill into the next digit.
void FlistModel::SaveFolderOrder() {
    const int digits = m_doc.dir_sort;
    if (side == 1) m_doc.dir_sort = digits / 1000 * 1000 + digits / 10 % 10 * 10 + folder_sort_mode;
    else m_doc.dir_sort = digits / 100 % 10 * 100 + digits % 10 + 10 * folder_sort_mode;
}

void FlistModel::RefreshList() {
    SaveFolderOrder();
    if (m_doc.ftp_connected == 1) Ftp().CloseInternet();
    if (net_browse == 0) m_doc.ActivePath() = cur_file;
    // A pending list_sync skips this shortcut, so OnSyncLists gets the full rebuild even from the
    // drive list.
    if (drive_list_shown && m_doc.list_sync <= 0) {
        OnDriveList();
        return;
    }
    // Or-ed in, so that a flag the caller has set, such as kUpdateAfterLoad from OnReload,
    // survives.
    m_doc.update_mode |= doc::kUpdateListRebuild;
    const BOOL autoView = m_doc.auto_view;
    // Automatic viewing is off only while the views update; the user's setting is put back right
    // after.
    m_doc.auto_view = 0;
    m_doc.UpdateAllViews();
    m_doc.auto_view = autoView;
    if (m_doc.cmp_state > 0) {
        if (m_doc.cmp_state > 1) m_doc.cmp_names.clear();
        // Reset before the call, so the comparison starts anew on the rebuilt lists.
        m_doc.cmp_state = 0;
        OnCompareLists();
    }
}

void FlistModel::OnReload() {
    if (m_doc.shift_down == 1) {
        OnSyncLists();
        return;
    }
    m_doc.list_split = m_doc.list_split == doc::kLayoutListsOnly        ? doc::kLayoutListsWithText
                       : doc::isVerticalLayout(m_doc.list_split) ? doc::kLayoutVerticalList2WithText
                                                                 : doc::kLayoutList2WithText;
    if (g_frame) g_frame->OnListDisplay();
    // 99 in both digit pairs makes LayOutColumns choose the date width by the window. It takes one
    // from redraw_cnt at each pass and keeps the columns once that is 0, so 2 allows two passes:
    // 9999 becomes 9917 for side 1, then 1717 in a wide window.
    m_doc.f_list_d = 9999;
    m_doc.redraw_cnt = 2;
    m_doc.update_mode = doc::kUpdateAfterLoad;
    RefreshList();
}

void FlistModel::OnSyncLists() {
    // The other list takes over the active list's folder.
    if (m_doc.active_side == 1) m_doc.cur_path_2 = m_doc.cur_dir_1;
    else m_doc.cur_path_1 = m_doc.cur_dir_2;
    m_doc.list_sync = drive_list_shown ? 2 : 1;
    RefreshList();
}

void FlistModel::OnTotalSize() {
    if (on_ftp == 1) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrNotOnFtp), "", platform::MB_OK);
        return;
    }
    if (cursor_index < 0) return;
    if (drive_list_shown) {
        // The free and total space of A:, in the row that holds A:, only
        // while the cursor is on it and the drive exists.
        if (GetNameSlot(name_slots_1, cursor_index) != "A:") return;
        const std::optional<filelist::DriveVolume> a = Volumes().volume('A');
        if (!a) return;
        entry_size[cursor_index] = static_cast<std::int64_t>(a->freeBytes / 1048576);
        entry_extra[cursor_index] = static_cast<std::int64_t>(a->totalBytes / 1048576);
        DrawListRows(list_active);
        return;
    }
    m_doc.walk_files = 0;
    m_doc.walk_bytes = 0;
    m_doc.walk_wraps = 0;
    bool waiting = false;
    for (int row = 0; row < entry_count && row < list_capacity; ++row) {
        if (!entry_marked[row]) continue;
        if (entry_size[row] == -2) {
            m_doc.walk_depth = 0;
            // Size -2 marks a folder. A result of -2 ends the count, but the total so far is still
            // shown.
            if (m_doc.WalkFolderTree(cur_dir + "\\" + GetNameSlot(name_slots_1, row), 0) == -2) break;
        } else if (entry_size[row] >= 0) {
            m_doc.walk_bytes += entry_size[row];
            ++m_doc.walk_files;
        }
        if (!waiting && m_doc.walk_files > kWaitCursorFiles) {
            waiting = true;
            ShowWaitCursor(true);
        }
    }
    if (waiting) ShowWaitCursor(false);
    const unsigned long long bytes = static_cast<unsigned long long>(m_doc.walk_bytes);
    // Rounds up to whole KB, and the tenths of a MB round up too: 1500000 bytes give 1465 KB,
    // which is 1 MB and 441 KB, and (441 + 101) / 102 = 5 shows 1.5 MB.
    const unsigned long long k = (bytes + 1023) / 1024;
    unsigned long long m = k / 1024;
    unsigned long long tenths = (k % 1024 + 101) / 102;
    // A rest of 919 KB or more rounds up to ten tenths, which carry into the next MB.
    if (tenths >= 10) {
        tenths = 0;
        ++m;
    }
    char title[160];
    std::snprintf(title, sizeof title, "Total  [ %llu Byte / %llu KB / %llu.%1llu MB]  [ %d files]", bytes, k, m,
                  tenths, m_doc.walk_files);
    SetFrameTitle(title);
    m_doc.walk_bytes = 0;
    m_doc.walk_wraps = 0;
}

// Yes stores both current folders, No followed by OK clears them, and any other answer leaves the
// settings unsaved and unchanged.
void FlistModel::OnRegisterStartFolder() {
    if (!m_doc.ui) return;
    const std::string caption = res::LoadString(res::kStrStartFolderCaption);
    const int answer = m_doc.ui->messageBox(res::LoadStr(res::kStrStartFolderQuestion), caption,
                                            platform::MB_YESNOCANCEL);
    if (answer == platform::IDYES) {
        m_doc.sys_val[23] = m_doc.cur_dir_1;
        m_doc.sys_val[24] = m_doc.cur_dir_2;
        m_doc.SaveSysSettings();
    } else if (answer == platform::IDNO &&
               m_doc.ui->messageBox(res::LoadStr(res::kStrExitFolderQuestion), caption,
                                    platform::MB_OKCANCEL) == platform::IDOK) {
        m_doc.sys_val[23].clear();
        m_doc.sys_val[24].clear();
        m_doc.SaveSysSettings();
    }
}
