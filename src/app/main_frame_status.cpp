// The frame's status bar, timer 1's clock pane and timer 2's open of an
// FTP start file.
#include "app/main_frame.h"
#include "doc/pkd_doc.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>
#include <ctime>

namespace {

// Resource texts of the indicator panes: they give the panes' widths.

}  // namespace

void CMainFrame::CreateStatusBar() {
    std::vector<std::string> texts = {"",
                                      res::LoadString(res::kStrRulerPane),
                                      res::LoadString(res::kStrClockPane),
                                      res::LoadString(res::kStrCapsPane),
                                      res::LoadString(res::kStrNumPane),
                                      res::LoadString(res::kStrLinePane),
                                      res::LoadString(res::kStrOverwritePane)};
    status_bar = new platform::ui::StatusBar(texts, this);
    setStatusBar(status_bar);
    // The ruler pane starts empty; the lock-key panes too, as the host's
    // lock state is not known here.
    for (int pane : {kPaneRuler, kPaneCaps, kPaneNum}) status_bar->SetPaneText(pane, "");
}

void CMainFrame::OnTimer(int nIDEvent) {
    if (nIDEvent == 2) {
        m_timers.KillTimer(2);
        m_doc.update_mode = 0;
        m_doc.OpenFileByType(m_doc.cur_path_1, 0);
        m_doc.scroll_req = 0;
    }
    if (nIDEvent != 1 && nIDEvent != 2) return;
    UpdateClockPane();
    tool_bar->refresh();
}

void CMainFrame::UpdateClockPane() {
    if (clock_shift == 1) {
        status_bar->SetPaneText(kPaneClock, "shift");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%i:%02i", local.tm_hour, local.tm_min);
    status_bar->SetPaneText(kPaneClock, text);
}
