// The wheel in the text pane, by where the pointer is: above the pane it
// activates the list (lists above the text); beside it, it scrolls
// across; inside, the top strip pages, the left strip moves the caret by
// keys, and the rest scrolls by lines. The turn becomes a scroll message
// or a key of the pane's own, as the keyboard or the scroll bars send it.
#include "convert/file_kind.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "platform/frame_window.h"
#include "platform/vk_codes.h"
#include "textview/text_pane_model.h"

namespace {

// The top strip and the left strip of the pane, in pixels.
constexpr int kStripSize = 50;
// A toolbar key from this on was set for a focused list.
constexpr int kListToolbarKeys = 1000;

using WheelMessage = TextPaneModel::WheelMessage;

WheelMessage scroll(bool vertical, bool up, bool page) {
    const int code = page ? (up ? textview::kScrollPageUp : textview::kScrollPageDown)
                          : (up ? textview::kScrollLineUp : textview::kScrollLineDown);
    return {vertical ? WheelMessage::kVScroll : WheelMessage::kHScroll, static_cast<unsigned>(code)};
}
WheelMessage key(bool up, unsigned upKey, unsigned downKey) { return {WheelMessage::kKey, up ? upKey : downKey}; }

// The picture kinds that page in the top strip, and the table right of
// its left strip: both scroll where other content takes paging keys.
bool topStripScrolls(int kind, int subMode, bool pastLeftStrip) {
    if (subMode != 0) return false;
    return (kind >= convert::kKindBmp && kind <= convert::kKindUserPictureFirst + 2) ||
           (kind == convert::kKindCsv && pastLeftStrip);
}

// A turn with the pointer inside the pane.
WheelMessage insideMessage(const RECT& pane, POINT p, bool up, bool ctrl, int kind, int subMode) {
    const bool leftStrip = p.x < pane.left + kStripSize;
    if (pane.top < p.y && p.y < pane.top + kStripSize) {
        if (topStripScrolls(kind, subMode, p.x > pane.left + kStripSize)) return scroll(!ctrl, up, true);
        if (!ctrl) return key(up, platform::VK_PRIOR, platform::VK_NEXT);
        if (leftStrip) return key(up, platform::VK_HOME, platform::VK_END);
        return scroll(false, up, true);
    }
    if (leftStrip) return ctrl ? key(up, platform::VK_LEFT, platform::VK_RIGHT) : key(up, platform::VK_UP, platform::VK_DOWN);
    WheelMessage line = scroll(!ctrl, up, false);
    line.activatesText = !ctrl;
    return line;
}

// An arrangement where the pane's left side holds no list to scroll for.
bool leftSideQuiet(int arrange) {
    return arrange < 0 || arrange == 1 || arrange == 3 || arrange == 4 || arrange == 9 || arrange == 20;
}

}  // namespace

void TextPaneModel::SendScroll(bool vertical, int code) {
    m_control.Scroll(vertical, code, 0);
    OnScroll(vertical, code, m_control.ScrollPosition(vertical));
}

int TextPaneModel::OnMouseWheel(unsigned, short zDelta, POINT point) {
    const RECT pane = m_control.PaneScreenRect();
    const bool up = zDelta >= 0;
    const bool listsAbove = !doc::isVerticalLayout(m_doc.list_split);
    const int arrange = g_frame ? g_frame->arrange_mode : 0;
    const auto activateList = [this] {
        if (g_frame) g_frame->ActivateListPane(0, m_doc.active_side == 2 ? 1 : 0);
    };
    if (point.y < pane.top) {
        if (listsAbove) activateList();
        return -1;
    }
    if (point.y > pane.bottom) return -1;
    if (point.x > pane.right && !listsAbove && (arrange == 1 || arrange == 9)) {
        activateList();
        return -1;
    }
    if (point.x < pane.left && leftSideQuiet(arrange)) return -1;
    const WheelMessage message = point.x < pane.left || point.x > pane.right
                                     ? scroll(false, up, point.y < pane.top + kStripSize)
                                     : insideMessage(pane, point, up, ctrl_held != 0, view_kind, view_sub_mode);
    if (message.activatesText && g_frame && g_frame->toolbar_key >= kListToolbarKeys) g_frame->ActivateTextPane(1);
    SendWheelMessage(message, point.x < pane.left + kStripSize);
    return -1;
}

// The message goes to the pane itself with the wheel lock open; over the
// left strip Ctrl counts as held meanwhile.
void TextPaneModel::SendWheelMessage(const WheelMessage& message, bool holdCtrl) {
    const int ctrl = ctrl_held;
    const int wheelLock = m_doc.wheel_lock;
    m_doc.wheel_lock = 0;
    if (holdCtrl) ctrl_held = 1;
    switch (message.kind) {
    case WheelMessage::kVScroll: SendScroll(true, static_cast<int>(message.code)); break;
    case WheelMessage::kHScroll: SendScroll(false, static_cast<int>(message.code)); break;
    case WheelMessage::kKey: OnKeyDown(message.code, 1, 1); break;
    case WheelMessage::kNone: break;
    }
    m_doc.wheel_lock = wheelLock;
    ctrl_held = ctrl;
    if (image_state == 60) PaintOverlays(1);
}
