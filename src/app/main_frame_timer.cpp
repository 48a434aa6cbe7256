// The frame's timers: timer 1 (every second until the schedule was read,
// then every ten seconds) and the one-shot timer 2, both carried out by
// doc::ScheduleTimer, and what that helper asks of the window.
#include "app/main_frame.h"
#include "app/main_frame_timer_host.h"
#include "doc/pkd_doc.h"
#include "platform/clock.h"
#include "platform/host_path.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// The longest a sound of a reminder may hold the window.
constexpr int kMaxSoundMs = 5 * 60 * 1000;
constexpr int kFtpStartDelayMs = 100;

}  // namespace

// SetClock and OnTimer rely on the helpers built here. own_program is worked out once, so a
// program_file set later would not reach it.
void CMainFrame::InitTimers() {
    m_timerHost = std::make_unique<FrameTimerHost>(*this);
    m_schedule = std::make_unique<doc::ScheduleTimer>(m_doc, *this, *m_timerHost, *m_clock);
    m_doc.own_program = platform::toSystemPath(program_file);
    // Queued, so the window closes only once control is back in an event loop, not inside the
    // document code that asked for it.
    m_doc.post_close = [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); };
}

// The schedule gets its clock when it is built, so a new clock means a new schedule. The old one
// goes with its state, including the today_text that TodayText returns by reference.
void CMainFrame::SetClock(platform::Clock& clock) {
    m_clock = &clock;
    m_schedule = std::make_unique<doc::ScheduleTimer>(m_doc, *this, *m_timerHost, clock);
}

const std::string& CMainFrame::TodayText() const { return m_schedule->today_text; }

void CMainFrame::OnTimer(int nIDEvent) {
    if (nIDEvent != 1 && nIDEvent != 2) return;
    m_schedule->OnTimer(nIDEvent);
    tool_bar->refresh();
}

void CMainFrame::StartFrameTimer(int id) { OnTimer(id); }

void CMainFrame::StartFtpStartTimer() { m_timers.SetTimer(2, kFtpStartDelayMs); }

std::string FrameTimerHost::StatusText(int pane) const { return m_frame.status_bar->GetPaneText(pane); }

void FrameTimerHost::SetStatusText(int pane, std::string_view text) { m_frame.status_bar->SetPaneText(pane, text); }

void FrameTimerHost::RestartTimer1(int periodMs) { m_frame.m_timers.SetTimer(1, periodMs); }

void FrameTimerHost::StopTimer2() { m_frame.m_timers.KillTimer(2); }

void FrameTimerHost::BringToFront() {
    m_frame.raise();
    m_frame.activateWindow();
}

// Returns only when the sound has ended, failed or reached the time limit. The local loop keeps
// the window handling events meanwhile and keeps `effect` alive.
void FrameTimerHost::PlaySoundFile(const std::string& path) {
    const platform::HostPath host = platform::toHostPath(path);
    if (!host) return;
    QSoundEffect effect;
    QEventLoop loop;
    // The signal also comes when playing starts, so only the change to not playing ends the wait.
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying()) loop.quit();
    });
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error) loop.quit();
    });
    // The cap is 300000 ms, five minutes. With the loop as receiver, a timer left over from a
    // shorter sound does nothing.
    QTimer::singleShot(kMaxSoundMs, &loop, &QEventLoop::quit);
    effect.setSource(QUrl::fromLocalFile(QString::fromStdString(host.path)));
    // An error raised during setSource calls quit before the loop runs, which has no effect;
    // without this return, exec would wait for the time limit.
    if (effect.status() == QSoundEffect::Error) return;
    effect.play();
    loop.exec();
}

std::string FrameTimerHost::FetchFtpFile(const std::string& path) { return m_frame.m_doc.DownloadFtpFileApart(path); }
