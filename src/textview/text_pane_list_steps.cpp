// The list's Back and Forward (up one folder, and the cursor entry's open)
// chosen while the text pane is active: they work on the list that last
// had the focus, which becomes the active pane, and are enabled as that
// list enables them.
#include "doc/pkd_doc.h"
#include "platform/frame_window.h"
#include "res/command_ids.h"
#include "textview/text_pane_model.h"

void TextPaneModel::AddListStepCommands() {
    for (int id : {res::kCmdGoBack, res::kCmdGoForward})
        m_commands.add(id, [this, id] { OnListBackForward(id); },
                       [this](platform::CmdUI& ui) { OnUpdateListBackForward(ui); });
}

int TextPaneModel::FocusListSide() const { return m_doc.focus_side == 2 ? 2 : 1; }

void TextPaneModel::OnListBackForward(int id) {
    if (g_frame) g_frame->RunListCommand(FocusListSide(), id);
}

void TextPaneModel::OnUpdateListBackForward(platform::CmdUI& ui) const {
    if (!g_frame || !g_frame->UpdateListCommand(FocusListSide(), ui)) ui.Enable(false);
}
