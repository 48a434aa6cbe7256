// A second copy of the program, and the relaunch in the other list layout.
// Both start this program's own executable through the document's one
// program start (CPkdDoc::RunProgram), as any other program is started.
#include "app/main_frame.h"
#include "doc/pkd_doc.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

void CMainFrame::OnNewWindow() {
    // A plain new window keeps the current layout, a relaunch takes the other.
    const bool relaunch = m_doc.shift_down != 0;
    const std::string argument = relaunch != m_vertical ? "$$" : "";
    if (m_doc.RunProgram(platform::toSystemPath(program_file), argument, "", m_doc.fshell, platform::kShowPlain) <= 32) {
        m_ui.messageBox(res::LoadStr(res::kStrCannotStart), "", platform::MB_OK);
        return;
    }
    if (relaunch) close();
}

void CMainFrame::OnListVertical() {
    m_doc.shift_down = 1;
    OnNewWindow();
    m_doc.shift_down = 0;
}
