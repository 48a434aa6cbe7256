// The mouse reshapes a list and moves files: column edges dragged in the
// title row (the date width kept in the settings), the list size kept at
// the button's release, the marked entries dragged out to other programs
// and files dropped in from them.
#include "filelist/flist_model.h"

#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "platform/file_ops.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned kLeftButton = 0x01;                 // MK_LBUTTON
constexpr unsigned kShift = 0x04, kControl = 0x08;     // MK_SHIFT, MK_CONTROL
// Upper bound in bytes for everything DragOutPaths counts: header, paths and zeros.
constexpr std::size_t kDropBlockData = 2500;
constexpr std::size_t kDropHeader = 20;
constexpr unsigned kFolderAttribute = 16;

}  // namespace

// Moves a column edge while one is held, or else notes whether the pointer is over an edge. The
// test for dragging entries out follows in both cases.
void FlistModel::OnMouseMove(unsigned nFlags, POINT point) {
    const int h = row_height;
    // The title is the second row of the client area: with a row height of 20 it covers y from 21
    // to 41.
    const bool inTitle = point.y > h && point.y < 2 * h + 2;
    const int x = point.x;
    if (col_drag > 0 && inTitle && (nFlags & kLeftButton)) {
        switch (col_drag) {
        // Size and date shift by the same distance, so their widths hold. The folder edge is
        // pushed to stay 30 left of the kind edge, but never below 30: with x at 200, an edge at
        // 185 goes to 170.
        case 1: {
            const int d = x - col_kind_x;
            col_kind_x = x;
            col_size_x += d;
            col_date_x += d;
            if (col_folder_x > x - 30) col_folder_x = x - 30;
            if (col_folder_x < 30) col_folder_x = 30;
            break;
        }
        case 2: {
            const int d = x - col_size_x;
            col_size_x = x;
            col_date_x += d;
            break;
        }
        case 3: col_date_x = x; break;
        case 4: {
            const int d = x - col_folder_x;
            col_folder_x = x;
            col_kind_x += d;
            col_size_x += d;
            col_date_x += d;
            break;
        }
        // The grip lies 18 pixels left of the kind edge. With that edge at 100, a pointer at 82
        // moves nothing and one at 90 shifts the three columns by 8. It matches the zone tested
        // for hovering below.
        case 5: {
            const int d = x - col_kind_x + 18;
            col_kind_x += d;
            col_size_x += d;
            col_date_x += d;
            break;
        }
        default: break;
        }
        // The date width in steps of 8 pixels: a client width of 640 with the date at 480 gives
        // 20.
        int units = (client_width - col_date_x) >> 3;
        if (units > 0 && m_doc.list_split != doc::kLayoutTextOnly && m_doc.list_split != doc::kLayoutVerticalTextOnly) {
            units = std::min(units, 99);
            // One number holds both lists' widths, side 1 in the last two digits and side 2 in the
            // hundreds, hence the limit of 99. From 1520, a new width of 18 gives 1518 for side 1
            // and 1820 for side 2.
            const int lower = m_doc.f_list_d % 100;
            m_doc.f_list_d = side == 1 ? m_doc.f_list_d / 100 * 100 + units : units * 100 + lower;
        }
        DrawListFrame(1);
        DrawListRows(1);
    } else if (col_drag == 0) {
        const auto near = [x](int edge) { return std::abs(x - edge) < 5; };
        // The folder edge counts only in the subfolder view, the grip beside the kind edge only
        // outside it.
        over_col_edge = inTitle && (near(col_kind_x) || near(col_size_x) || near(col_date_x) ||
                                    (subfolder_view == 1 && near(col_folder_x)) ||
                                    (subfolder_view == 0 && x > col_kind_x - 20 && x < col_kind_x - 13))
                            ? 1
                            : 0;
    }
    // A held button leaving the inner part of the client drags the marked entries out.
    const unsigned buttons = nFlags & ~(kShift | kControl);
    const bool inner = point.x >= 10 && point.y >= 10 && point.x < client_width - 10 && point.y < client_height - 10;
    if (buttons != 0 && m_doc.fdrag > 0 && !inner && m_window) {
        const std::vector<std::string> paths = DragOutPaths();
        if (!paths.empty()) m_window->StartFileDrag(paths);
    }
}

// Collects marked rows from the top down to the cursor row. Each path costs its length plus a
// closing zero, so a path of 30 bytes takes the count from 21 to 52. The first path that does not
// fit ends the list, even if a shorter one follows.
std::vector<std::string> FlistModel::DragOutPaths() const {
    std::vector<std::string> paths;
    std::size_t used = kDropHeader + 1;  // the header and the list's closing zero
    for (int i = 0; i <= cursor_index && i <= entry_count; ++i) {
        if (entry_marked[static_cast<std::size_t>(i)] != 1) continue;
        const std::string sub = GetNameSlot(name_slots_2, i);
        const std::string path =
            cur_dir + "\\" + (subfolder_view == 1 && !sub.empty() ? sub + "\\" : "") +
            m_doc.SwitchCipheredName(GetNameSlot(name_slots_1, i), 0);
        if (used + path.size() + 1 > kDropBlockData) break;
        used += path.size() + 1;
        paths.push_back(path);
    }
    return paths;
}

// Ends a column drag and keeps the list's size: the height in side-by-side order of layouts that
// are not vertical, else the width plus a fixed allowance. Nothing is stored until settings_loaded
// has passed 1, or for the layouts the last test leaves out.
void FlistModel::OnLButtonUp(unsigned, POINT) {
    col_drag = 0;
    const int split = m_doc.list_split;
    const int value = !doc::isVerticalLayout(split)                    ? client_height
                      : split <= doc::kLayoutVerticalList2WithText ? client_width + 11
                                                                   : client_width + 25;
    const bool verticalWithText = doc::isVerticalLayout(split) && split < doc::kLayoutVerticalListsOnly;
    if (value > 10 && m_doc.settings_loaded > 1 &&
        (split < doc::kLayoutListsOnly || (m_doc.side_view == 0 && verticalWithText)))
        m_doc.f_list_height = value;
}

// Files are copied, never moved, into this list's own folder, whichever side is active when they
// arrive.
void FlistModel::OnDropFiles(const std::vector<std::string>& paths) {
    if (side != 1 && side != 2) return;
    const std::string& target = side == 1 ? m_doc.cur_dir_1 : m_doc.cur_dir_2;
    if (RefuseOnUnmountedShare(target)) return;
    for (const std::string& path : paths) {
        // A folder is a folder whatever its other attribute bits.
        unsigned attributes = 0;
        // When the attributes cannot be read, the path is treated as a file.
        const bool folder = platform::getFileAttributes(path, attributes) == 0 && (attributes & kFolderAttribute);
        const std::size_t slash = platform::findLastChar(path, '\\');
        const std::string name = slash == platform::npos ? path : path.substr(slash + 1);
        // Set anew for each path, so an answer given for one dropped item does not carry over to
        // the next.
        all_confirmed = folder ? 0 : 2;
        TransferEntry(path, target + "\\" + name, 0, folder ? 1 : 0);
        if (side != m_doc.active_side) SwitchPane();
        RefreshList();
    }
}
