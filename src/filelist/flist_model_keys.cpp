// The list's keyboard: the media keys of a medium this list opened and the
// keys of a running key macro come first, then the key table
// (flist_model_key_table.cpp); the end of a cursor move with its selection
// and click order. Keys are virtual-key codes.
#include "filelist/flist_model.h"

#include "doc/doc_state.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "platform/frame_window.h"
#include "platform/vk_codes.h"

#include <algorithm>

namespace {

using namespace platform;

// The highest click_count, and the end of the slots searched when a row is removed.
constexpr int kClickSlots = 99;

// The media operation code of a key while this list's medium plays or
// records; 0 when the key has none.
int mediaCode(unsigned key, bool recording, bool ctrl) {
    // Recording has its own short key set; Left, Right and the volume keys have no code here, and
    // OnKeyDown then drops them.
    if (recording) {
        if (key == VK_SPACE || key == 'R') return doc::kMediaRecordToggle;
        return key == 'B' ? doc::kMediaRecordWave : doc::kViewCmdNone;
    }
    switch (key) {
    case 'I': return doc::kMediaMarkPoint;
    case VK_SPACE: return doc::kMediaPlayStop;
    case 'B':
    case VK_SHIFT: return doc::kMediaPlayPause;
    case VK_OEM_COMMA: return doc::kMediaVolumeDown;
    case VK_OEM_PERIOD: return doc::kMediaVolumeUp;
    // Ctrl turns the small step into a jump.
    case VK_LEFT: return ctrl ? doc::kMediaJumpBack : doc::kMediaStepBack;
    case VK_RIGHT: return ctrl ? doc::kMediaJumpForward : doc::kMediaStepForward;
    default: return doc::kViewCmdNone;
    }
}

bool isCursorKey(unsigned key) {
    return key == VK_DOWN || key == VK_UP || key == VK_NEXT || key == VK_PRIOR || key == VK_HOME ||
           key == VK_END;
}

}  // namespace

// Offers the key to four steps in order, and the first that takes it returns. Order matters:
// Space, Shift, Left and Right mean something else in the key table.
void FlistModel::OnKeyDown(unsigned nChar, unsigned, unsigned) {
    // Step 1: a medium opened from this list takes its keys first.
    const bool ownMedium = list_active == 1 && (m_doc.media_state > 0 || m_doc.recording > 0) &&
                           cur_file == m_doc.media_path;
    if (ownMedium) {
        const bool recording = m_doc.recording > 0;
        if (!recording && nChar == 'O') {
            m_doc.ToggleMediaRepeat();
            return;
        }
        const int code = mediaCode(nChar, recording, ctrl_held != 0);
        // A running macro keeps the key from the medium, so that the macro steps below can take
        // it.
        if (code != doc::kViewCmdNone && macro_line <= 0) {
            m_doc.view_cmd = code;
            m_doc.update_mode = doc::kUpdateText;
            m_doc.UpdateAllViews();
            return;
        }
        // While recording, keys without a code stop here, so the key table cannot move the cursor
        // or run a command.
        if (recording) return;
    }
    // Step 2: Left and Right seek while a key macro runs.
    if ((nChar == VK_LEFT || nChar == VK_RIGHT) && macro_line > 0 && macro_line != 200) {
        const bool left = nChar == VK_LEFT;
        if (m_doc.macro_state != 0) {
            if (m_doc.play_unit <= 0) m_doc.play_unit = 200;
            // A play_unit of 200 gives a step of 50. With a play_len of 100 the product is 20000,
            // below 30000, so the step falls to 10; Ctrl makes it 60. The product is taken in 64
            // bits to avoid overflow.
            int step = 10000 / m_doc.play_unit;
            if (static_cast<long long>(m_doc.play_len) * m_doc.play_unit < 30000) step /= 5;
            if (ctrl_held) step *= 6;
            m_doc.play_pos = std::max(m_doc.play_pos + (left ? -step : step), 0);
            // The play position serves as a row number, so seeking moves the cursor and opens that
            // row's entry.
            cursor_index = m_doc.play_pos;
            OpenEntryInViewer(cursor_index, 0, 0);
        }
        m_doc.view_cmd = left ? doc::kMediaSeekBack : doc::kMediaSeekForward;
        m_doc.doc_state = doc::kDocReopening;
        m_doc.update_mode = doc::kUpdateText;
        // Above 1000 the macro is paused, and the views are updated with state 2 instead of 1. The
        // reopening state holds only during this update.
        m_doc.media_state = macro_line > 1000 ? 2 : 1;
        m_doc.UpdateAllViews();
        m_doc.doc_state = doc::kDocNothingShown;
        m_doc.media_state = 1;
        return;
    }
    // Step 3: the keys of a running key macro.
    if (macro_line > 0) {
        if (nChar == VK_SPACE) {
            StopKeyMacro();
            return;
        }
        if (nChar == VK_SHIFT && (m_doc.media_state >= 0 || (macro_line > 1000 && macro_line < 1200))) {
            m_doc.view_cmd = macro_line < 200 ? doc::kMediaPause : doc::kMediaResume;
            m_doc.media_state = macro_line < 200 ? 2 : 1;
            m_doc.doc_state = doc::kDocReopening;
            m_doc.update_mode = doc::kUpdateText;
            m_doc.UpdateAllViews();
            m_doc.doc_state = doc::kDocNothingShown;
            if (macro_line < 200) {
                macro_line += 1000;
                OpenEntryInViewer(cursor_index, 0, 0);
            } else if (macro_line > 1000 && macro_line < 1200) {
                macro_line -= 1000;
                RunKeyMacroStep();
            }
            // The key table is not reached on this path, so the Shift flag it would set is set
            // here.
            m_doc.shift_down = 1;
            return;
        }
        // Values from 2001 to 2199 wait for Down: 2057 goes back to 57 and the macro runs on.
        if (nChar == VK_DOWN && macro_line > 2000 && macro_line < 2200) {
            macro_line -= 2000;
            RunKeyMacroStep();
            return;
        }
    }
    // Step 4: the key table.
    RunTableKey(nChar);
}

void FlistModel::OnKeyUp(unsigned nChar, unsigned, unsigned) {
    if (nChar == VK_SHIFT) m_doc.shift_down = 0;
    if (nChar == VK_CONTROL) {
        ctrl_held = 0;
        m_doc.ctrl_down = 0;
    }
}

void FlistModel::OnListForward() { OnLButtonDblClk(0, POINT{0, 0}); }

// Ends a cursor move, with cursor_index already on the new row. Without Shift or Ctrl the new row
// becomes the whole selection; with either, cursor keys extend or shrink it and other keys leave
// the marks alone. Then the cursor is held to real entries, and the entry is opened unless Ctrl is
// down.
void FlistModel::CursorTail(unsigned key, int oldCursor) {
    const int now = cursor_index;
    auto markRange = [this](int from, int to, unsigned char value) {
        // Both ends are held inside the array; a range whose end lies before its start marks
        // nothing.
        for (int i = std::max(from, 0); i <= to && i < list_capacity; ++i) entry_marked[i] = value;
    };
    auto marked = [this](int row) { return row >= 0 && row < list_capacity && entry_marked[row] == 1; };
    if (!m_doc.shift_down && !ctrl_held) {
        ClearSelection(0);
        if (now >= 0 && now < list_capacity) entry_marked[now] = 1;
        click_count = 1;
        click_order[0] = now;
    } else if (isCursorKey(key)) {
        switch (key) {
        case VK_NEXT:
        // The state of the row reached decides for the rows passed: from 3 to an unmarked 8, rows
        // 3 to 7 are marked; if 8 was marked, they are cleared.
        case VK_END: markRange(oldCursor, now - 1, marked(now) ? 0 : 1); break;
        case VK_PRIOR:
        case VK_HOME:
            if (marked(now)) markRange(now, oldCursor, 0);
            else markRange(now, oldCursor - 1, 1);
            break;
        case VK_DOWN:
        case VK_UP: {
            // The row just left. When it and the new row are both marked, the selection shrinks:
            // with 4 to 6 marked, Up from 6 to 5 clears 6.
            const int neighbour = key == VK_DOWN ? now - 1 : now + 1;
            if (marked(now)) {
                if (marked(neighbour)) {
                    entry_marked[neighbour] = 0;
                    RemoveFromClickOrder(neighbour);
                }
            } else if (now >= 0 && now < list_capacity) {
                entry_marked[now] = 1;
                AppendToClickOrder(now);
            }
            break;
        }
        default: break;
        }
    }
    // The cursor stays off ".." and the empty last row.
    if (cursor_index == 0) cursor_index = 1;
    entry_marked[0] = 0;
    // With 10 rows the cursor goes from 9 back to 8.
    if (cursor_index == entry_count - 1) cursor_index = entry_count - 2;
    if (entry_count >= 1) entry_marked[static_cast<std::size_t>(entry_count - 1)] = 0;
    // With Ctrl down nothing is opened, so rows can be picked without loading each one.
    if (!ctrl_held) {
        const bool listOnly = doc::showsListsOnly(m_doc.list_split);
        OpenEntryInViewer(cursor_index, listOnly ? 2 : m_doc.shift_down, 1);
    }
    ScrollToCursor();
}

void FlistModel::AppendToClickOrder(int index) {
    // Once 99 slots are in use the count stays, and a further row overwrites the last slot.
    click_count = std::min(click_count + 1, kClickSlots);
    click_order[click_count - 1] = index;
}

void FlistModel::RemoveFromClickOrder(int index) {
    // Slot 0 is kept: it holds where the selection started.
    for (int slot = 1; slot < kClickSlots; ++slot) {
        if (click_order[slot] == index) {
            // The slot is emptied, not closed up, so click_count and the order of the others stay.
            // Row 0 is "..", which CursorTail keeps unmarked, so 0 can stand for an empty slot.
            click_order[slot] = 0;
            return;
        }
    }
}

// nav_code is set only while the text pane is activated and is back to 0 before the focus returns
// to this list's side. The lock is a counter, so calls may nest, and it has to drop on the way
// out.
void FlistModel::ScrollTextPane(int code) {
    ++m_doc.redraw_lock;
    m_doc.nav_code = code;
    if (g_frame) g_frame->ActivateTextPane(0);
    m_doc.nav_code = 0;
    if (g_frame) g_frame->ActivateListPane(0, side == 2 ? 1 : 0);
    --m_doc.redraw_lock;
}

void FlistModel::StopKeyMacro() {
    // Must be tested before macro_line becomes 200 below, or every stop would pass.
    if (m_doc.media_state >= 0 && macro_line == 200) {
        m_doc.view_cmd = doc::kMediaStop;
        m_doc.update_mode = doc::kUpdateText;
    }
    // At 200 OnKeyDown no longer seeks with Left and Right, and F9 runs a macro step.
    macro_line = 200;
    m_doc.media_state = -1;
    m_doc.macro_state = 0;
    std::fill(m_doc.macro_vals, m_doc.macro_vals + 4, 0);
    // Layouts up to kLayoutVertical and those above it each go to their own layout of list 2 with
    // text.
    m_doc.list_split =
        m_doc.list_split <= doc::kLayoutVertical ? doc::kLayoutList2WithText : doc::kLayoutVerticalList2WithText;
    if (g_frame) g_frame->OnListDisplay();
    m_macro.RestoreBars();
    m_doc.update_mode = doc::kUpdateListRebuild;
    OnUpdate();
    if (g_frame) g_frame->ActivateListPane(0, m_doc.active_side == 2 ? 1 : 0);
    OpenEntryInViewer(cursor_index, 0, 0);
}
