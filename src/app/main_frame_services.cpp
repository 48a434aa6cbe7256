// The frame services of g_frame: the Esc and navigation-key polls, the
// toolbar button sets and a list's commands run from another pane.
#include "app/frame_layout.h"
#include "app/main_frame.h"
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/message_box.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui_services.h"
#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "res/toolbar_table.h"

int CMainFrame::CheckEscAbort() {
    if (!platform::escAbortConfirmed(&m_ui, res::LoadStr(res::kStrAbortQuestion))) return 0;
    m_doc.esc_abort = 1;
    return 1;
}

int CMainFrame::PollNavKey() { return FrameWindow::PollNavKey(g_doc ? g_doc->ui : nullptr); }

void CMainFrame::UpdateToolbarButtons(int kind, int source, int focus) {
    if (focus == 3 && kind != convert::kKindRichText) focus = 0;
    const int key = kind + (source + 10 * focus) * 100;
    if (key == toolbar_key) return;
    toolbar_key = key;
    const bool listFocus = focus == 1;
    const int group = app::toolbarGroup(kind, source, focus, m_doc.toolbar_alt);
    for (const platform::ToolbarButton& b : res::frameToolbar())
        if (b.id != 0) tool_bar->HideButton(b.id, !app::toolbarButtonShown(b.id, listFocus, group));
}

// The list becomes the active pane first, so that its command works as
// when the user chose it there.
bool CMainFrame::RunListCommand(int side, int id) {
    CFlistView* list = ListPane(side);
    if (!list || !list->model().commands().has(id)) return false;
    ActivateListPane(0, side == 2 ? 1 : 0);
    return list->model().commands().dispatch(id);
}

bool CMainFrame::UpdateListCommand(int side, platform::CmdUI& ui) const {
    const CFlistView* list = ListPane(side);
    return list && list->model().commands().update(ui);
}
