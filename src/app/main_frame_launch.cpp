// A second copy of the program, and the relaunch in the other list layout.
#include "app/main_frame.h"
#include "doc/pkd_doc.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <QProcess>

void CMainFrame::OnNewWindow() {
    // A plain new window keeps the current layout, a relaunch takes the other.
    const bool relaunch = m_doc.shift_down != 0;
    QStringList args;
    if (relaunch != m_vertical) args << QStringLiteral("$$");
    if (!QProcess::startDetached(QString::fromStdString(program_file), args)) {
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
