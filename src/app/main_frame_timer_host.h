#pragma once
// What the frame's timers ask of the window: the status-bar panes, the
// timer periods, bringing the frame to the front, playing a sound to its
// end, and fetching a schedule from an FTP pseudo-drive.

#include "doc/schedule_timer.h"

class CMainFrame;

class FrameTimerHost : public doc::ScheduleHost {
public:
    explicit FrameTimerHost(CMainFrame& frame) : m_frame(frame) {}
    std::string StatusText(int pane) const override;
    void SetStatusText(int pane, std::string_view text) override;
    void RestartTimer1(int periodMs) override;
    void StopTimer2() override;
    void BringToFront() override;
    void PlaySoundFile(const std::string& path) override;
    // Over a connection of its own, closed after: a list's connection (to
    // this slot or another) stays open as it was.
    std::string FetchFtpFile(const std::string& path) override;

private:
    CMainFrame& m_frame;
};
