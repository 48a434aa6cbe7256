// Mouse clicks on a list by band: the path bar moves to a folder level, the
// title row toggles the row size or the sub-folder view, starts a column
// drag or changes the order, the entry rows mark entries and show them; a
// double click opens an entry (the folder action here, archives and
// programs by their kinds).
#include "filelist/flist_model.h"
#include "convert/file_kind.h"

#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "platform/win_types.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace {

constexpr unsigned kShiftOrCtrl = 0x04 | 0x08;  // MK_SHIFT | MK_CONTROL
constexpr int kClickSlots = 99;

// The position just after the k-th "\" of `s` (after the last one when
// there are fewer); 0 when it has none.
std::size_t afterBackslash(const std::string& s, int k) {
    // The scan stops once k separators are seen, so k = 0 gives 0. In "C:\a\b\" k = 2 gives 5, the
    // index of "b".
    std::size_t after = 0;
    int seen = 0;
    for (std::size_t at = platform::findChar(s, '\\'); at != platform::npos && seen < k;
         at = platform::findChar(s, '\\', at + 1)) {
        after = at + 1;
        ++seen;
    }
    return after;
}

// Sleeps on the calling thread, so a click handler that calls this does not return before the wait
// is over.
void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string lower(std::string s) {
    // The cast keeps std::tolower defined: it takes unsigned char values or EOF, and a byte above
    // 0x7F may be negative as a plain char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The sub-folder part goes in only while the sub-folder view is on: "C:\a", "b" and "c.txt" give
// "C:\a\b\c.txt", otherwise "C:\a\c.txt".
std::string FlistModel::EntryPath(int row) const {
    const std::string sub = GetNameSlot(name_slots_2, row);
    return cur_dir + (subfolder_view == 1 && !sub.empty() ? "\\" + sub : "") + "\\" + GetNameSlot(name_slots_1, row);
}

// Maps an x to a path-bar segment by the segments' right ends, where a 0 ends the list. With ends
// 40, 90, 0 an x of 60 gives 1, and 200 gives 2, the first unused index, so callers must expect a
// number past the last segment.
int FlistModel::SegmentAt(int x) const {
    for (int k = 0; k < 19; ++k)
        if (seg_end[k] >= x || seg_end[k] == 0) return k;
    return 19;
}

void FlistModel::ClearShownComparison() {
    if (m_doc.cmp_state <= 1) return;
    // The state goes back to 0 before OnCompareLists runs, so that call already finds no
    // comparison shown.
    m_doc.cmp_state = 0;
    m_doc.cmp_names.clear();
    OnCompareLists();
}

// Called with nFlags 0 this is no mouse click but a request to show the cursor's entry again; the
// point then only has to have a y that is not negative.
void FlistModel::OnLButtonDown(unsigned nFlags, POINT point) {
    const int h = std::max(row_height, 1);
    if (!(nFlags & kShiftOrCtrl)) {
        ClearSelection(0);
        if (convert::isImageKind(m_doc.doc_kind) && m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    }
    // A point above the window is no click on the list.
    if (point.y < 0) return;
    int r = 0;
    if (nFlags != 0) {
        // Band 0 is the path bar and band 1 the title row, so entries start at band 2. With h = 20
        // and top_index 0, y = 45 gives 2 + 0 - 1 = row 1.
        r = point.y / h + top_index - 1;
        if (r == -1) r = 0;
        else if (r == 0) r = 1;
    } else {
        r = cursor_index < 0 ? 1 : cursor_index;
    }
    // Row entry_count itself is still a valid index here; std::clamp needs entry_count not to be
    // negative.
    r = std::clamp(r, 0, entry_count);
    m_doc.src_path.clear();
    if (nFlags == 0 || point.y == 0 || point.y == h) {
        OpenTail(r);
        return;
    }
    if (point.y < h) {
        PathBarClick(point.x);
        if (point.y < 12) pause(200);
        ClearShownComparison();
        pause(500);
        return;
    }
    // The title band reaches two pixels into the next row; OnLButtonDblClk uses the same limit to
    // ignore double clicks on it.
    if (point.y < 2 * h + 2) {
        TitleRowClick(point.x);
        return;
    }
    // A click below the entries lands on the empty last row, never on the
    // summary row after it.
    EntryRowClick(nFlags, std::min(r, std::max(entry_count - 1, 0)));
}

void FlistModel::PathBarClick(int x) {
    m_doc.view_cmd = doc::kViewCmdNone;
    if (!m_doc.shift_down) subfolder_view = 0;
    const int k = SegmentAt(x);
    // Segment 0 stands for the drive list, which EnterFolder reaches with an empty path and mode
    // 2.
    if (k == 0) {
        EnterFolder("", 2);
        OpenTail(cursor_index);
        return;
    }
    // The added "\" closes the last folder too, so each segment ends in one. For "C:\a\b", k = 1
    // gives p = 3 and the target "C:", k = 2 gives "C:\a", and k = 3 gives the whole path, which
    // means a step to the parent.
    const std::size_t p = afterBackslash(cur_dir + "\\", k);
    std::string target = cur_dir.substr(0, std::min(p, cur_dir.size()));
    // With p at 2 or less the target may be the leading "\\" of a share path, which has to stay
    // whole.
    if (p > 2 && !target.empty() && target.back() == '\\') target.pop_back();
    if (target == cur_dir) {
        GoToParentFolder();
        return;
    }
    const std::size_t last = platform::findLastChar(target, '\\');
    const bool shareTop = (last == platform::npos || last < 2) && cur_dir.rfind("\\\\", 0) == 0;
    if (shareTop || cur_dir.rfind("NW:", 0) == 0) {
        // Network levels are left one by one, because each step restores that level's record. The
        // count is taken before the loop since every step changes cur_dir: in "NW:\grp\srv" c is
        // 2, so k = 1 makes two steps and ends at "NW:".
        const int c = CountBackslashes(cur_dir);
        if (k <= c)
            for (int i = 0; i < c - k + 1; ++i) GoToParentFolder();
        return;
    }
    cur_dir = prev_dir = target;
    if (target == "NW:") {
        nav_flag = 1;
        OnNetwork();
        cur_dir = "NW:";
        net_level = 1;
    }
    m_doc.ActivePath() = cur_dir;
    m_doc.update_mode = doc::kUpdateTextAndLists;
    OnUpdate();
}

void FlistModel::TitleRowClick(int x) {
    // A press within four pixels of a column's edge starts its drag, and a drag already set is
    // kept. With col_kind_x = 200, x from 196 to 204 sets 1, and x from 181 to 186 sets 5 while
    // the sub-folder column is hidden.
    if (col_drag == 0) {
        if (std::abs(x - col_kind_x) < 5) col_drag = 1;
        else if (std::abs(x - col_size_x) < 5) col_drag = 2;
        else if (std::abs(x - col_date_x) < 5) col_drag = 3;
        else if (subfolder_view == 1 && std::abs(x - col_folder_x) < 5) col_drag = 4;
        else if (subfolder_view == 0 && x > col_kind_x - 20 && x < col_kind_x - 13) col_drag = 5;
    }
    // The drive list has no sort order to change, so only the row size can toggle here.
    if (drive_list_shown) {
        if (x < 15) big_rows = big_rows == 1 ? 0 : 1;
        OpenTail(cursor_index);
        return;
    }
    if (x < 18) {
        big_rows = big_rows == 1 ? 0 : 1;
    } else if (x > col_kind_x - 12 && x < col_kind_x - 3) {
        subfolder_view = subfolder_view == 1 ? 0 : 1;
        m_doc.cmp_names.clear();
        m_doc.cmp_state = 0;
    } else if (x < col_kind_x - 22) {
        if (subfolder_view == 1 && x > col_folder_x + 5) {
            sort_mode = sort_mode == 9 ? 10 : 9;
        } else if (m_doc.shift_down) {
            // Only the units digit changes and the tens digit is kept: 23 becomes 25, then 26,
            // then 25 again.
            folder_sort_mode = folder_sort_mode / 10 * 10 + (folder_sort_mode % 10 == 5 ? 6 : 5);
        } else {
            // Cycles 0, 5, 6 and back to 0; coming from another column's order it starts at 0.
            sort_mode = sort_mode == 0 ? 5 : sort_mode == 5 ? 6 : 0;
        }
    } else if (x > col_kind_x + 5 && x < col_size_x - 5) {
        sort_mode = sort_mode == 7 ? 8 : 7;
    } else if (x > col_size_x + 5 && x < col_date_x - 5) {
        sort_mode = sort_mode == 1 ? 2 : 1;
    } else if (x > col_date_x + 5) {
        if (m_doc.shift_down) folder_sort_mode = folder_sort_mode / 10 * 10 + (folder_sort_mode % 10 == 3 ? 4 : 3);
        else sort_mode = sort_mode == 3 ? 4 : 3;
    }
    // A shown comparison survives only under sort mode 5; every other order drops it.
    if (sort_mode != 5 && m_doc.cmp_state > 1) {
        m_doc.cmp_names.clear();
        m_doc.cmp_state = 0;
    }
    (side == 1 ? m_doc.sort_1 : m_doc.sort_2) = sort_mode + 10;
    SaveFolderOrder();
    // A press that starts a column drag ends here: the order is stored, but the list is not read
    // again.
    if (col_drag > 0) return;
    m_doc.update_mode = doc::kUpdateAfterLoad;
    new_folder = 1;
    OnUpdate();
}

// Toggles the mark of row r. Without Shift, and so also with Ctrl alone, a new mark restarts the
// click order at this row; with Shift it is appended.
void FlistModel::EntryRowClick(unsigned nFlags, int r) {
    const bool shift = (nFlags & 0x04) != 0;
    if (entry_marked[static_cast<std::size_t>(r)] == 0) {
        entry_marked[static_cast<std::size_t>(r)] = 1;
        cursor_index = r;
        if (!shift) {
            click_count = 1;
            click_order[0] = r;
        } else {
            AppendToClickOrder(r);
        }
    } else {
        entry_marked[static_cast<std::size_t>(r)] = 0;
        RemoveFromClickOrder(r);
        // After an unmark the cursor goes to the nearest marked row above, or else below. With 2,
        // 4 and 9 still marked, unmarking 5 selects 4. When no mark is left, cursor_index becomes
        // -1 and nothing is shown.
        int next = -1;
        for (int i = r - 1; i >= 0 && next < 0; --i)
            if (entry_marked[static_cast<std::size_t>(i)]) next = i;
        for (int i = r + 1; i <= entry_count && next < 0; ++i)
            if (entry_marked[static_cast<std::size_t>(i)]) next = i;
        cursor_index = next;
        if (next < 0) {
            m_doc.web_hist_pos = 0;
            m_doc.web_hist_top = 0;
            return;
        }
        r = next;
    }
    m_doc.web_hist_pos = 0;
    m_doc.web_hist_top = 0;
    if (entry_size[static_cast<std::size_t>(r)] == -2 || drive_list_shown) {
        cur_file = EntryPath(r);
        m_doc.ActivePath() = cur_file;
        // Single-click opening: flags of 0 make the double-click handler use cursor_index, which
        // both branches above have set to r. Shift or Ctrl holds it back so that several rows can
        // be marked.
        if (!shift && !ctrl_held && m_doc.sclic == 1) {
            OnLButtonDblClk(0, POINT{0, 0});
            return;
        }
    }
    OpenTail(r);
}

void FlistModel::OpenTail(int row) {
    if (m_doc.src_view == 0) m_doc.read_seg = 0;
    if (m_doc.reset_vmode) {
        m_doc.rtf_in_buf = 0;
        // reset_vmode is cleared only together with table mode 3; otherwise it stays set for the
        // next call.
        if (m_doc.table_mode == 3) m_doc.table_mode = m_doc.reset_vmode = 0;
    }
    OpenEntryInViewer(row, 0, 0);
    m_doc.doc_state = doc::kDocFileShown;
    DrawListFrame(1);
}

void FlistModel::OnLButtonDblClk(unsigned nFlags, POINT point) {
    prev_dir = cur_dir;
    nav_flag = 0;
    int r = cursor_index;
    // With flags of 0 the point is not read for the row and cursor_index is opened, as the
    // single-click path needs.
    if (nFlags != 0) {
        const int h = std::max(row_height, 1);
        if (point.y > h && point.y < 2 * h + 2) return;
        r = point.y / h + top_index - 1;
        if (r == -1) r = cursor_index = 0;
        if (r == 0) {
            FolderAction(0, point.x);  // ".." under a path-bar segment
            return;
        }
        r = std::min(r, entry_count);
        cursor_index = r;
    }
    if (r < 0 || r > entry_count) return;
    ClearSelection(0);
    // The extension picks the action: "+zip" goes to ArchiveAction as marked, "zip" as unmarked,
    // "html" is cut to "htm" and run, and an empty one is entered as a folder. zip_as_archive
    // treats whatever row is opened as a marked zip.
    std::string ext = zip_as_archive == 1 ? "=zip" : lower(GetNameSlot(name_slots_3, r));
    const bool markedArchive = ext.size() == 4 && (ext[0] == '+' || ext[0] == '-' || ext[0] == '=') &&
                               (ext.substr(1) == "zip" || ext.substr(1) == "lzh");
    if (markedArchive) ext = ext.substr(1);
    if (ext.size() > 3) ext.resize(3);
    if (ext.empty() || drive_list_shown) {
        FolderAction(r, point.x);
    } else if (ext != "lzh" && ext != "zip") {
        OnRun();
    } else {
        ArchiveAction(markedArchive);
    }
}

void FlistModel::FolderAction(int r, int x) {
    const std::string name = m_doc.SwitchCipheredName(GetNameSlot(name_slots_1, r), 0);
    if (name.rfind("..", 0) == 0) {
        const int k = SegmentAt(x);
        if (k == 0 || seg_end[k] == 0) return;
        // No "\" is added here, unlike in PathBarClick. For "C:\a\b", k = 2 gives p = 5 and
        // "C:\a"; k = 3 finds no third "\" and gives that same parent.
        const std::size_t p = afterBackslash(cur_dir, k);
        if (p == 0) return;
        nav_flag = 1;
        // The level without its closing "\": "C:\" is shown as "C:".
        EnterFolder(cur_dir.substr(0, p - 1), 1);
        return;
    }
    if (net_browse == 1) {
        if (r > entry_count - 2) return;
        ++net_level;
        // The clamp keeps the index inside the level tables. EnterFolder reads these slots on the
        // way back: going up from level 3 takes slot 2, filled when level 2 was entered.
        const std::size_t at = static_cast<std::size_t>(std::clamp(net_level, 0, 49));
        // Records start at row 1. Row 0 would wrap to a huge index, which the size checks below
        // turn into empty values.
        const std::size_t rec = static_cast<std::size_t>(r - 1);
        const std::string remote = rec < net_entry_remote.size() ? net_entry_remote[rec] : "";
        const std::string provider = rec < net_entry_provider.size() ? net_entry_provider[rec] : "";
        // The first rows' records become the level's record whole (its type
        // too, which the open checks); every row gives its usage.
        const platform::NetResourceRecord* record = rec < net_enum.size() ? &net_enum[rec] : nullptr;
        if (record && r < 10) net_res = *record;
        net_path = remote;
        net_remote[at] = remote;
        net_provider[at] = provider;
        net_usage[at] = record ? record->usage : 0;
        // An empty name or provider leaves the value already in net_res.
        if (!remote.empty()) net_res.remoteName = remote.substr(0, 249);
        if (!provider.empty()) net_res.provider = provider.substr(0, 249);
    }
    if (!drive_list_shown && !cur_dir.empty()) {
        cur_dir += (cur_dir.back() == '\\' ? "" : "\\") + name;
    } else {
        cur_dir = name;
        if (drive_list_shown) m_doc.ActivePath().clear();
    }
    // A false result ends the action with the drive list still shown, so this has to be tested
    // before drive_list_shown is cleared.
    if (drive_list_shown && !DriveListAction(r, name)) return;
    m_doc.update_mode = doc::kUpdateTextAndLists;
    drive_list_shown = 0;
    new_folder = 1;
    OnUpdate();
    ClearShownComparison();
}
