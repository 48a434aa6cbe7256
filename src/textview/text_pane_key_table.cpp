// The text pane's key table: which key, in which state, reaches which
// operation, and in which order the checks run. A key first gets its
// class; a step that consumes the key ends the handling without the
// control's own; every other key ends in the control's default processing
// and the follow-up that reads where the caret and the scroll bars went.
// The operations belong elsewhere (the media player, paging, the position
// pane, rule drawing, find); this file only dispatches.
#include "convert/file_kind.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/view_command.h"
#include "platform/frame_window.h"
#include "platform/framework_ids.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "textview/text_pane_model.h"

namespace {

using namespace platform;

enum KeyClass : int {
    kClassOther = 0,
    kClassTyping = 1,  // digits, letters, the numeric pad, Space
    kClassArrow = 2,
    kClassPaging = 3,  // PgUp, PgDn, End, Home
};

int keyClassOf(unsigned vk) {
    if ((vk >= '0' && vk <= VK_DIVIDE) || vk == VK_SPACE) return kClassTyping;
    if (vk >= VK_LEFT && vk <= VK_DOWN) return kClassArrow;
    if (vk >= VK_PRIOR && vk <= VK_HOME) return kClassPaging;
    return kClassOther;
}

// The frame's arrangement after a followed link, where F8 brings the text
// pane back.
constexpr int kArrangeAfterLink = 9;

// The picture kinds that the arrows scroll and Ctrl+PgUp and Ctrl+PgDn
// page through: up to the third user picture extension.
constexpr bool isPagedPictureKind(int kind) {
    return kind >= convert::kKindBmp && kind <= convert::kKindUserPictureFirst + 2;
}

// The Ctrl letters that are the control's edit commands.
int editCommandOf(unsigned vk) {
    switch (vk) {
    case 'X': return kIdEditCut;
    case 'C': return kIdEditCopy;
    case 'V': return kIdEditPaste;
    case 'A': return kIdEditSelectAll;
    case 'U': return kIdEditUndo;
    default: return 0;
    }
}

}  // namespace

void TextPaneModel::OnKeyDown(unsigned vk, unsigned, unsigned) {
    const int keyClass = keyClassOf(vk);
    if (m_doc.list_split == doc::kLayoutKeysOff && keyClass <= kClassTyping) return;
    if (convert::isMediaKind(view_kind) && view_sub_mode == 0 && MediaKey(vk)) return;
    if (HeldOrFunctionKey(vk)) return;
    if (ctrl_held == 1 && CtrlKey(vk, keyClass)) return;
    if ((vk == VK_PRIOR || vk == VK_NEXT) && SectionJump(vk == VK_NEXT)) return;
    if (ScrollPictureByArrow(vk, keyClass)) return;
    m_control.DefaultKeyDown(vk, m_doc.shift_down == 1, ctrl_held == 1);
    AfterDefaultKey(keyClass);
}

bool TextPaneModel::MediaKey(unsigned vk) {
    const auto operation = [this](int op) {
        MediaCommand(op, 1);
        return true;
    };
    switch (vk) {
    case 'O':
        view_wrap = view_wrap == 1 ? 0 : 1;
        return true;
    case 'H':
        m_doc.auto_view = m_doc.auto_view == 1 ? 0 : 1;
        return false;
    case 'I': return operation(doc::kMediaMarkPoint);
    case 'P': return operation(doc::kMediaPlayStop);
    case VK_SPACE:
        if (m_doc.recording <= 0) return operation(doc::kMediaPlayStop);
        RecordWave(0);
        m_doc.recording = 0;
        return false;
    case VK_OEM_COMMA: return operation(doc::kMediaVolumeDown);
    case VK_OEM_PERIOD: return operation(doc::kMediaVolumeUp);
    case 'B':
        if (m_doc.recording < 1) return operation(doc::kMediaPlayPause);
        RecordWave(2);
        return false;
    case VK_LEFT: return operation(m_doc.ctrl_down == 1 ? doc::kMediaJumpBack : doc::kMediaStepBack);
    case VK_RIGHT: return operation(m_doc.ctrl_down == 1 ? doc::kMediaJumpForward : doc::kMediaStepForward);
    case 'R':
        ToggleRecording();
        return false;
    case 'F':
        // The thousands separator of the media status, shown again.
        m_doc.sep_char = m_doc.sep_char == '0' ? ',' : '0';
        m_doc.OpenFileByType(display_path, 0);
        return true;
    default: return false;
    }
}

bool TextPaneModel::HeldOrFunctionKey(unsigned vk) {
    switch (vk) {
    case VK_CONTROL:
        ctrl_held = 1;
        rule_moved = 0;
        m_doc.ctrl_down = 1;
        return true;
    case VK_SHIFT: m_doc.shift_down = 1; return true;
    case VK_F1: m_doc.OnKeyHelp(); return true;
    case VK_F3:
        find_repeat = 0;
        FindNext();
        return true;
    case VK_F4:
        if (g_frame) g_frame->ActivateListPane(0, m_doc.active_side - 1);
        return false;
    case VK_F8:
        if (g_frame && g_frame->arrange_mode == kArrangeAfterLink) g_frame->ActivateTextPane(0);
        return true;
    case VK_F11: StepListLayout(); return true;
    case VK_INSERT:
        // The control switches its own overwrite mode in default processing.
        insert_mode = insert_mode == 1 ? 0 : 1;
        if (m_doc.ui) m_doc.ui->setStatusText(kPaneOvr, insert_mode == 1 ? "Ins" : "Ovr");
        return false;
    default: return false;
    }
}

void TextPaneModel::StepListLayout() {
    int& split = m_doc.list_split;
    split = doc::leaveOneListLayouts(split);
    if (split == doc::kLayoutListsWithText) split = doc::kLayoutListsOnly;
    else if (split == doc::kLayoutVerticalListsWithText) split = doc::kLayoutVerticalListsOnly;
    if (!g_frame) return;
    g_frame->OnListDisplay();
    if (split == doc::kLayoutListsWithText) g_frame->ActivateListPane(0, m_doc.active_side - 1);
}

bool TextPaneModel::CtrlKey(unsigned vk, int keyClass) {
    if (const int command = editCommandOf(vk)) {
        if (block_mode == 0) m_commands.dispatch(command);
        UpdatePositionPane(1);
        return true;
    }
    switch (vk) {
    case 'T': CaretToLineEnd(false); return true;
    case 'Y': CaretToLineEnd(true); return true;
    case 'B': UpdatePositionPane(1); return true;
    case 'Q':
        if (block_mode != 1) return false;
        UpdatePositionPane(1);
        return true;
    case 'N': return true;
    case VK_OEM_COMMA:
    case VK_OEM_PERIOD: FieldJump(vk == VK_OEM_PERIOD); return false;
    case VK_PRIOR:
    case VK_NEXT:
        if (!isPagedPictureKind(view_kind) || view_sub_mode != 0 || pick_mode != 0) break;
        if (vk == VK_PRIOR) PreviousPage();
        else NextPage();
        return true;
    default: break;
    }
    if (keyClass == kClassArrow && m_doc.rule_keys == 1) {
        if (view_kind == convert::kKindRichText) DrawRuleRich(vk);
        else DrawRuleText(vk);
        return true;
    }
    // Ctrl with Home, End, an arrow or a paging key moves only while a
    // navigation is pending.
    return (keyClass == kClassArrow || keyClass == kClassPaging) && m_doc.nav_code == 0;
}

bool TextPaneModel::ScrollPictureByArrow(unsigned vk, int keyClass) {
    if (keyClass != kClassArrow || ctrl_held != 0 || !isPagedPictureKind(view_kind) || view_sub_mode != 0 || pick_mode != 0)
        return false;
    // The Windows scroll codes: 0 a line up or left, 1 down or right; the
    // page codes are two above.
    const bool forward = vk == VK_DOWN || vk == VK_RIGHT;
    const int code = (forward ? 1 : 0) + (m_doc.shift_down == 1 ? 2 : 0);
    SendScroll(vk == VK_UP || vk == VK_DOWN, code);
    return true;
}

void TextPaneModel::AfterDefaultKey(int keyClass) {
    if ((keyClass == kClassArrow || keyClass == kClassPaging) && m_imageWindow) {
        const int v = m_imageWindow->ScrollPosition(true);
        const int h = m_imageWindow->ScrollPosition(false);
        if (play_state > 0) {
            video_scroll_y = v;
            video_scroll_x = h;
            MediaCommand(34, 0);
        }
        if (timer_enabled == 1) {
            scroll_v = v;
            scroll_h = h;
            BlitImage(1);
        }
    }
    UpdatePositionPane(0);
    if (image_state == 60) PaintOverlays(1);
}
