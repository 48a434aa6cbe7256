// The left button and the moves of the mouse in the text pane. Besides the
// control's own clicks and drags: the status strip's media zones (see
// text_pane_status_strip.cpp), panning of a picture larger than the pane,
// the block rectangle of block editing, the cursors over a medium, and the
// position pane after each click the control saw.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "platform/cursor_id.h"
#include "platform/frame_window.h"
#include "platform/mouse_flags.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A picture moves only with steps beyond this many pixels.
constexpr int kPanDeadZone = 2;
// Block drag steps count from 8 pixels across and 10 down, up to 40 (a
// jump beyond is not followed until the pointer comes back).
constexpr int kDragMinX = 8;
constexpr int kDragMinY = 10;
constexpr int kDragMax = 40;
// Rich text widens the block by keys: one per 4 pixels, at most 20.
constexpr int kPixelsPerKey = 4;
constexpr int kMaxDragKeys = 20;
// A scroll limit of this is an axis that cannot scroll.
constexpr int kNoScrollLimit = 101;

int dragStep(int delta, int minimum) { return std::abs(delta) >= minimum && std::abs(delta) <= kDragMax ? delta : 0; }

bool blockEditing(int mode) { return mode != 0 && mode != 9; }

}  // namespace

bool TextPaneModel::PicturePans() const {
    return convert::isImageKind(view_kind) && view_sub_mode == 0 && pick_mode == 0;
}

void TextPaneModel::OnLButtonDown(unsigned, POINT point) {
    if (view_kind == convert::kKindNone) view_kind = convert::kKindText;
    if (g_frame) g_frame->UpdateToolbarButtons(view_kind, 0, 0);
    const StripOutcome strip = StatusStripClick(point);
    if (strip == StripOutcome::Taken) return;
    if (strip == StripOutcome::NoMedium && PicturePans()) {
        click_x = point.x;
        click_y = point.y;
        m_control.SetPaneCursor(platform::kCursorSizeAll);
        if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
        return;
    }
    if (blockEditing(block_mode)) BlockClick(point);
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    if (m_doc.toolbar_alt == 1 && s != e) {
        sel_start = s;
        sel_end = e;
        m_control.SetSel(s, s);
        m_control.DefaultMouseEvent();
    }
    m_control.DefaultMouseEvent();
    AfterDefaultLButtonDown();
}

void TextPaneModel::OnLButtonUp(unsigned, POINT point) {
    HitTestShape(point.x, point.y);
    m_control.DefaultMouseEvent();
}

void TextPaneModel::OnMouseMove(unsigned flags, POINT point) {
    const bool medium = m_doc.media_state != -1 && m_doc.media_path == shown_path;
    if (medium) {
        TrackMedium(point);
    } else {
        // A capture taken over a medium that is gone would keep every
        // click of the program here.
        m_control.SetMouseCapture(false);
        if (PicturePans() && flags == platform::MK_LBUTTON) {
            PanPicture(point);
            return;
        }
        if (timer_base != m_doc.text_slot) {
            m_control.SetPaneCursor(platform::kCursorPointer);
            m_control.DefaultMouseEvent();
            return;
        }
    }
    if (blockEditing(block_mode) && blk_x1 >= 0 && (flags & platform::MK_LBUTTON) != 0) BlockDrag(point);
    else m_control.DefaultMouseEvent();
}

// Over a medium the pane holds the capture near its bottom and over its
// middle, so that a click on the status strip below it arrives here.
void TextPaneModel::TrackMedium(POINT point) {
    const RECT client = m_control.ControlClientRect();
    const int b = client.bottom;
    const bool nearBottom = point.y >= b - 10 && point.y <= b + 20;
    m_control.SetMouseCapture(nearBottom || (point.x >= 10 && point.x <= client.right - 100));
    if (m_doc.macro_state == 1) return;
    const bool downArrow = point.y > b - 10 && point.y < b + 20;
    m_control.SetPaneCursor(downArrow ? platform::kCursorDownArrow : platform::kCursorPointer);
}

void TextPaneModel::PanPicture(POINT point) {
    const int dx = point.x - click_x;
    const int dy = point.y - click_y;
    if (std::abs(dx) > kPanDeadZone || std::abs(dy) > kPanDeadZone) {
        const RECT client = m_control.ControlClientRect();
        const auto qualifies = [this](int delta, bool vertical) {
            return delta != 0 && !(m_control.ScrollLimit(vertical) == kNoScrollLimit && m_control.ScrollPosition(vertical) <= 0);
        };
        if (qualifies(dx, false) || qualifies(dy, true)) {
            const int h = m_control.ScrollPosition(false);
            const int v = m_control.ScrollPosition(true);
            if (dx != 0) PanAxis(false, dx, client.right - client.left);
            if (dy != 0) PanAxis(true, dy, client.bottom - client.top);
            BlitImage(1);
            m_control.SetScrollPosition(false, dx != 0 ? scroll_h : h);
            m_control.SetScrollPosition(true, dy != 0 ? scroll_v : v);
        }
        click_x = point.x;
        click_y = point.y;
    }
    m_control.SetPaneCursor(platform::kCursorSizeAll);
}

// The new scroll position of one axis: within the content's extent, or
// within the client size while the content is smaller than the pane.
void TextPaneModel::PanAxis(bool vertical, int delta, int clientSize) {
    int& kept = vertical ? scroll_v : scroll_h;
    const int limit = m_control.ScrollLimit(vertical);
    if (limit < clientSize) kept = std::clamp(kept - delta, 0, clientSize);
    else kept = std::clamp(m_control.ScrollPosition(vertical) - delta, 0, limit);
}

int TextPaneModel::FirstLineReaching(int y, int charOffset, int slack) const {
    // The tops grow with the line, so the first line that reaches y is
    // found by halving: a click in a long text measures a few lines only.
    const int y0 = m_control.PosFromChar(0).y;
    int low = 0;
    int high = m_control.GetLineCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const long start = m_control.LineIndex(mid);
        if (start < 0) {
            high = mid;
            continue;
        }
        const long pos = std::min<long>(start + charOffset, m_control.GetTextLength());
        if (m_control.PosFromChar(pos).y - y0 + slack >= y) high = mid;
        else low = mid + 1;
    }
    return low;
}

void TextPaneModel::CollapseSelection() {
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    m_control.SetSel(s, s);
}

void TextPaneModel::BlockClick(POINT point) {
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    const int h = m_control.ScrollPosition(false);
    const int x = h + point.x;
    const int y = m_control.ScrollPosition(true) + point.y;
    const int line = std::max(FirstLineReaching(y, 1, 0) - 1, 0);
    if (m_doc.shift_down == 1) {
        m_doc.shift_down = 0;
        if (blk_x1 >= 0 && blk_x2 > 0) BlockCommand('Q');
        blk_line1 = static_cast<int>(m_control.LineFromChar(s));
        blk_x1 = m_control.PosFromChar(s).x + h - 2;
        blk_line2 = line;
        blk_x2 = BlockRightEdge(line, x);
        if (view_kind == convert::kKindRichText) BlockCommand('P');
        else PaintBlock(blk_line1, blk_line2, blk_x1, blk_x2, point.x - click_x, point.y - click_y, kBlockColour);
    } else if (m_doc.rtf_reload == 0) {
        if (blk_x1 >= 0 && blk_x2 >= 0 && blk_x2 != blk_x1) {
            BlockCommand('Q');
            blk_x1 = blk_x2 = -1;
        } else {
            blk_line1 = blk_line2 = line;
            blk_x1 = blk_x2 = std::max(x - 1, 0);
            paint_first = 99999;
            paint_last = 0;
        }
    }
    click_x = point.x;
    click_y = point.y;
}

// The x of the first character of the line, from its second one on, that
// lies at or right of x - 4; x itself past the line's end.
int TextPaneModel::BlockRightEdge(int line, int x) const {
    const long start = m_control.LineIndex(line);
    const long end = m_control.GetTextLength();
    for (long pos = start + 1; start >= 0 && pos <= end; ++pos) {
        const int at = m_control.PosFromChar(pos).x;
        if (at <= 0) break;
        if (at >= x - 4) return at;
    }
    return x;
}

void TextPaneModel::BlockDrag(POINT point) {
    const int dx = dragStep(point.x - click_x, kDragMinX);
    const int dy = dragStep(point.y - click_y, kDragMinY);
    if (dx == 0 && dy == 0) {
        m_control.DefaultMouseEvent();
        CollapseSelection();
        return;
    }
    const int x = m_control.ScrollPosition(false) + point.x;
    const int y = m_control.ScrollPosition(true) + point.y;
    const int line = FirstLineReaching(y, 0, 10);
    click_x = point.x;
    click_y = point.y;
    if (view_kind == convert::kKindRichText) {
        DragByKeys(line, x);
        return;
    }
    blk_line2 = std::max(line, blk_line1);
    blk_x2 = std::max(x, blk_x1 + 10);
    PaintBlock(blk_line1, blk_line2, blk_x1, blk_x2, dx, dy, kBlockColour);
    m_control.DefaultMouseEvent();
    CollapseSelection();
}

// Rich text widens its block through the key handler: a line down or up,
// or along the line one key per 4 pixels, with Shift held as the block
// keys read it.
void TextPaneModel::DragByKeys(int line, int x) {
    unsigned vk = 0;
    int count = 1;
    if (line > blk_line2) vk = platform::VK_DOWN;
    else if (line < blk_line2) vk = platform::VK_UP;
    else if (x > blk_x2 + 3) vk = platform::VK_RIGHT, count = (x - blk_x2) / kPixelsPerKey;
    else if (x < blk_x2 - 3) vk = platform::VK_LEFT, count = (blk_x2 - x) / kPixelsPerKey;
    if (vk == 0) {
        m_control.DefaultMouseEvent();
        CollapseSelection();
        return;
    }
    LockRedraw();
    m_doc.shift_down = 1;
    for (int i = std::clamp(count, 1, kMaxDragKeys); i > 0; --i) OnKeyDown(vk, 1, 1);
    m_control.DefaultMouseEvent();
    m_doc.shift_down = 0;
    UnlockRedraw();
}
