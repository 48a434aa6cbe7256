// The list's column layout and its scrolling: the column guard and
// re-layout that each frame drawing runs, the scroll to the cursor after a
// move, the scroll-bar codes and the mouse wheel.
#include "filelist/flist_model.h"

#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"
#include "platform/vk_codes.h"

#include <algorithm>

namespace {

enum ScrollCode : unsigned {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
};

}  // namespace

void FlistModel::LayOutColumns(int w) {
    client_width = w;
    // A window narrower than the columns moves the size and date out of sight.
    if (col_kind_x > w && w > 200) {
        col_date_x = w + 95;
        col_size_x = w + 25;
        col_kind_x = w - 15;
        col_folder_x = w - 76;
    }
    if (col_kind_x < 0) {
        col_date_x = w - 56;
        col_size_x = w - 61;
        col_kind_x = w - 96;
        col_folder_x = w - 157;
    }
    if (m_doc.redraw_cnt <= 0) return;
    // f_list_d: the date widths of both lists in units of 8 pixels, side 1
    // in the lower two digits; 99 chooses the width by the window.
    int hi = m_doc.f_list_d / 100, lo = m_doc.f_list_d % 100;
    if (hi == 99 || lo == 99) {
        const int automatic = w > 400 && subfolder_view == 0 ? 17 : 11;
        (side == 1 ? lo : hi) = automatic;
        m_doc.f_list_d = hi * 100 + lo;
    }
    --m_doc.redraw_cnt;
    if (w > 600) {
        col_date_x = w - 150;
        col_size_x = w - 230;
        col_kind_x = w - 280;
    } else if (w > 300) {
        int d = (side == 1 ? lo : hi) * 8;
        if (m_doc.f_list_d <= 0 || d == 0) d = 82;
        d = std::min(d, 150);
        col_date_x = w - d - 3;
        col_size_x = col_date_x - 70;
        col_kind_x = col_size_x - 40;
    } else if (w > 200) {
        col_date_x = w - 56;
        col_size_x = w - 61;
        col_kind_x = w - 96;
    } else {
        col_date_x = w - 5;
        col_size_x = w - 10;
        col_kind_x = w - 15;
    }
    col_folder_x = col_kind_x - 61;
}

void FlistModel::ScrollToCursor() {
    const int n = row_height > 0 ? client_height / row_height : 0;
    const int third = n / 3;
    if (client_height == 0) {
        scroll_pos = cursor_index;
    } else if (cursor_index < top_index + 1) {
        scroll_pos = cursor_index - 1 - (line_step == 1 ? 0 : third);
        line_step = 0;
    } else if (cursor_index > top_index + n - 2) {
        scroll_pos = std::max(cursor_index - n + 2, 0) + (line_step == 1 ? 0 : third);
        line_step = 0;
    }
    DrawListRows(list_active);
    DrawListFrame(list_active);
}

void FlistModel::OnVScroll(unsigned code, unsigned pos) {
    if (m_doc.pane_switch == 1) {
        m_doc.pane_switch = 0;
        RefreshList();
    }
    const int page = row_height <= 1 ? 10 : client_height / row_height - 1;
    const int p = scroll_pos;
    int next = p;
    switch (code) {
    case SB_LINEUP: next = p - 1; break;
    case SB_LINEDOWN: next = p + 1; break;
    case SB_PAGEUP: next = p - page; break;
    case SB_PAGEDOWN: next = p + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = static_cast<int>(pos); break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = 100; break;  // a fixed row, not the end of the list
    default: break;
    }
    scroll_pos = std::clamp(next, 0, std::max(scroll_max, 0));
    DrawListRows(1);
}

BOOL FlistModel::OnMouseWheel(unsigned, short zDelta, POINT point) {
    const RECT r = WindowRect();
    const int page = row_height <= 1 ? 10 : client_height / row_height - 1;
    const bool below = point.y >= r.bottom, above = point.y < r.top;
    const bool beside = point.x < r.left || point.x >= r.right;
    const bool topBand = point.y < r.top + 50;
    const int notch = zDelta >= 0 ? -1 : 1;
    int step = 0;
    if (m_doc.list_split < doc::kLayoutVerticalList2WithText) {
        if (below) {
            if (g_frame) g_frame->ActivateTextPane(0);
            return TRUE;
        }
        if (above) return TRUE;
        if (beside) {
            step = zDelta;  // the raw value: 120 rows a notch
        } else if (topBand) {
            step = zDelta > 0 ? -page : page;
        } else if (point.x > r.left && point.x < r.left + 40) {
            // The left strip scrolls the other list by one row as well.
            m_doc.wheel_req = side + (zDelta >= 0 ? 60 : 40);
            m_doc.update_mode = doc::kUpdateListRebuild;
            m_doc.UpdateAllViews();
            m_doc.wheel_req = 0;
            step = notch;
        } else {
            step = notch;
        }
    } else {
        if ((side == 1 && below) || (side == 2 && above)) {
            SwitchPane();
            return TRUE;
        }
        if (point.x < r.left) {
            if (g_frame) g_frame->ActivateTextPane(0);
            return TRUE;
        }
        if (point.x >= r.right) {
            OnKeyDown(zDelta > 0 ? platform::VK_UP : platform::VK_DOWN, 1, 0);
            return TRUE;
        }
        if (above) return TRUE;
        step = topBand ? (zDelta > 0 ? -page : page) : notch;
    }
    // The scroll bar's position is the last one set, within its range.
    scroll_pos = std::clamp(scroll_pos, 0, std::max(scroll_max, 0)) + step;
    DrawListRows(1);
    return TRUE;
}

void FlistModel::SwitchPane() {
    if (g_frame) g_frame->ActivateListPane(0, m_doc.active_side == 1 ? 1 : 0);
}
