// The frame's status bar and timer 1's clock pane.
#include "app/main_frame.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "res/string_table.h"

#include <cstdio>
#include <ctime>

namespace {

// Resource texts of the indicator panes: they give the panes' widths.
constexpr int kStrLinePane = 103;
constexpr int kStrRulerPane = 104;
constexpr int kStrClockPane = 102;
constexpr int kStrCaps = 59137;
constexpr int kStrNum = 59138;
constexpr int kStrOvr = 59140;

}  // namespace

void CMainFrame::CreateStatusBar() {
    std::vector<std::string> texts = {"",
                                      res::LoadString(kStrRulerPane),
                                      res::LoadString(kStrClockPane),
                                      res::LoadString(kStrCaps),
                                      res::LoadString(kStrNum),
                                      res::LoadString(kStrLinePane),
                                      res::LoadString(kStrOvr)};
    status_bar = new platform::ui::StatusBar(texts, this);
    setStatusBar(status_bar);
    // The ruler pane starts empty; the lock-key panes too, as the host's
    // lock state is not known here.
    for (int pane : {kPaneRuler, kPaneCaps, kPaneNum}) status_bar->SetPaneText(pane, "");
}

void CMainFrame::OnTimer(int nIDEvent) {
    if (nIDEvent != 1) return;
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
