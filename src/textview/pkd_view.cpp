/*
 * Ties the pane to its document from constructor to destructor and turns its commands into calls
 * on the frame. The handlers read or adjust settings kept in the document, and g_frame does the
 * list work.
 */
#include "textview/pkd_view.h"

#include "doc/pkd_doc.h"
#include "platform/ui/frame_window.h"
#include "res/command_ids.h"

CPkdView::CPkdView(CPkdDoc& doc, QWidget* parent) : View(parent), m_doc(doc) {
    m_doc.AddView(this);
    m_commands.add(res::kCmdListDisplay, [this] { OnListDisplay(); });
    for (int id = res::kCmdJump1; id <= res::kCmdJump3; ++id) m_commands.add(id, [this] { OnJumpBack(); });
}

CPkdView::~CPkdView() { m_doc.RemoveView(this); }

void CPkdView::OnUpdate() {
    // Only bit 0 of update_mode makes this pane repaint.
    if (m_doc.update_mode & 1) Invalidate();
}

void CPkdView::OnDraw(platform::ui::DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), m_doc.settings_loaded != 0 ? m_doc.tx_back : RGB(255, 255, 255));
}

void CPkdView::OnListDisplay() {
    int& split = m_doc.list_split;
    // A split of 9 matches no range in either branch and stays as it is.
    if (m_doc.shift_down) {
        if (split >= 0 && split <= 3) split = 4;
        else if (split >= 10 && split <= 13) split = 14;
    } else {
        if (split >= 4 && split <= 8) split = 0;
        else if (split > 13) split = 10;
    }
    if (g_frame) g_frame->OnListDisplay();
}

void CPkdView::OnJumpBack() {
    if (g_frame) g_frame->ActivateListPane(0, m_doc.focus_side == 2 ? 1 : 0);
}
