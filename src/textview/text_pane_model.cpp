/*
 * Binds four command ids to two handlers that read the shared document and leave the visible step
 * to the frame, if there is one.
 */
#include "textview/text_pane_model.h"

#include "doc/pkd_doc.h"
#include "platform/frame_window.h"
#include "res/command_ids.h"

TextPaneModel::TextPaneModel(CPkdDoc& doc) : m_doc(doc) {
    m_commands.add(res::kCmdListDisplay, [this] { OnListDisplay(); });
    for (int id : {res::kCmdJump1, res::kCmdJump2, res::kCmdJump3}) m_commands.add(id, [this] { OnJumpBack(); });
}

void TextPaneModel::OnListDisplay() {
    // A reference, so the document holds the new value before the frame steps; 9 passes unchanged
    // with or without Shift.
    int& split = m_doc.list_split;
    if (m_doc.shift_down) {
        if (split >= 0 && split <= 3) split = 4;
        else if (split >= 10 && split <= 13) split = 14;
    } else {
        if (split >= 4 && split <= 8) split = 0;
        else if (split > 13) split = 10;
    }
    if (g_frame) g_frame->OnListDisplay();
}

void TextPaneModel::OnJumpBack() {
    // Any focus_side other than 2 selects index 0.
    if (g_frame) g_frame->ActivateListPane(0, m_doc.focus_side == 2 ? 1 : 0);
}
