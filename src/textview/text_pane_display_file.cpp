// The file commands the text pane takes while it has the focus: reading
// its file again (or the next page of the text browser's history),
// handing the active list's file to its program, and a new empty text.
// None has a state to show: their update handlers keep them enabled.
#include "doc/pkd_doc.h"
#include "platform/framework_ids.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

void TextPaneModel::AddFileCommands() {
    const auto enabled = [](platform::CmdUI& cmd) { cmd.Enable(); };
    m_commands.add(res::kCmdReload, [this] { OnReload(); }, enabled);
    m_commands.add(res::kCmdRun, [this] { OnRun(); }, enabled);
    m_commands.add(res::kCmdExitAndRun, [this] { m_doc.OpenWithAppAndExit(); }, enabled);
    m_commands.add(platform::kIdFileNew, [this] { OnFileNew(); }, enabled);
}

void TextPaneModel::OnReload() {
    // The history's position never passes its newest page.
    if (m_doc.web_hist_pos > 0) {
        if (m_doc.web_hist_pos < m_doc.web_hist_top) ++m_doc.web_hist_pos;
        return;
    }
    m_doc.OpenFileByType(last_path, 0);
}

void TextPaneModel::OnRun() { m_doc.OpenWithAssociatedApp(m_doc.active_side == 1 ? m_doc.cur_path_1 : m_doc.cur_path_2); }

void TextPaneModel::OnFileNew() {
    if (m_control.GetModify() && m_doc.ui &&
        m_doc.ui->messageBox(res::LoadStr(res::kStrNewTextQuestion), res::LoadStr(res::kStrNewTextTitle),
                             platform::MB_OKCANCEL) != platform::IDOK)
        return;
    m_control.SetModify(false);
    m_doc.OnNewDocument();
    m_control.SetWindowText("");
    m_control.SetModify(false);
}
