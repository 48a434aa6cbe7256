// The frame's status bar, timer 1's clock pane and timer 2's open of an
// FTP start file.
#include "app/main_frame.h"
#include "doc/pkd_doc.h"
#include "doc/schedule_timer.h"
#include "platform/status_pane.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "res/string_ids.h"
#include "res/string_table.h"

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
    for (int pane : {platform::kPaneRuler, platform::kPaneCaps, platform::kPaneNum}) status_bar->SetPaneText(pane, "");
}

void CMainFrame::UpdateClockPane() {
    status_bar->SetPaneText(platform::kPaneClock, doc::ScheduleTimer::ClockText(clock_shift, m_clock->now()));
}
