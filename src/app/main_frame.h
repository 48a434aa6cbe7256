#pragma once
// CMainFrame: the program's one top-level window. It carries the menu bar,
// the toolbar and the status bar, splits its client area with two nested
// splitters into the two file lists and the text pane, steps through the
// pane layouts, places itself on a side of the screen, keeps its position
// and size in the document's window values, runs timers 1 and 2 (the clock,
// the schedule, reminders and timed entries: doc::ScheduleTimer), and
// starts a second copy or relaunches in the other list layout. The frame
// services of g_frame (frame_window.h) are in main_frame_services.cpp.
//
// The frame spreads over main_frame_*.cpp by concern: creation and
// commands, layout, services, status bar, timers, new window.

#include "app/print_host.h"
#include "app/rename_dlg.h"
#include "app/search_replace_dlg.h"
#include "platform/clock.h"
#include "platform/command_target.h"
#include "platform/frame_window.h"
#include "platform/ui/timer_set.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPkdDoc;
class CFlistView;
class FrameTimerHost;
class CPkdView;
class QAction;
class QMenu;
class QSplitter;

namespace platform {
class UiServices;
}

namespace doc {
class ScheduleTimer;
}

namespace platform::ui {
class AcceleratorFilter;
class CommandRouter;
class StatusBar;
class ToolBar;
class View;
}  // namespace platform::ui

// The splitter child id of the first pane; a pane's id adds 16 per row and
// one per column, as the framework numbers them.
inline constexpr int kPaneFirstId = 0xE900;

class CMainFrame : public QMainWindow, public platform::FrameWindow, public platform::ui::TimerOwner {
    Q_OBJECT
public:
    // Builds the whole window: OnCreateClient (splitters, panes, first
    // layout step, timer 1), then the menu bar, the toolbar and the status
    // bar. `application` is the last target of command routing (may be null).
    // Sets g_frame and g_status_bar, and the document's side_view to 0.
    CMainFrame(CPkdDoc& doc, platform::UiServices& ui, const platform::CommandTarget* application);
    ~CMainFrame() override;

    // --- Layout (main_frame_layout.cpp) ---
    void OnListDisplay() override;
    void OnSideDisplay() override;
    void OnSwitchPane();
    // F6 and Shift+F6: the next and the previous of the three panes.
    void OnNextPane(int step);
    bool IsVerticalLayout() const { return m_vertical; }

    // --- Frame services (main_frame_services.cpp) ---
    int CheckEscAbort() override;
    static int PollNavKey();
    void ActivateTextPane(int unused) override;
    void ActivateListPane(int a, int b) override;
    BOOL StoreListAreaRect() override;
    void UpdateToolbarButtons(int kind, int source, int focus) override;
    bool RunListCommand(int side, int id) override;
    bool UpdateListCommand(int side, platform::CmdUI& ui) const override;

    // --- New window and relaunch (main_frame_launch.cpp) ---
    // Starts program_file with "$$" (vertical layout) or no argument; with
    // shift_down set it is a relaunch in the other layout, and this copy
    // closes once the new one started.
    void OnNewWindow() override;
    void OnListVertical();

    // --- Clock (main_frame_status.cpp) ---
    void UpdateClockPane();

    // --- Timers (main_frame_timer.cpp) ---
    // Timer 1 (clock, schedule, reminders, timed entries) and timer 2 (the
    // start file on an FTP pseudo-drive); other ids do nothing.
    void OnTimer(int nIDEvent);
    // Runs the tick of that timer at once.
    void StartFrameTimer(int id) override;
    // Timer 2 in 100 ms (the start file lies on an FTP pseudo-drive).
    void StartFtpStartTimer() override;
    void ShowMenuBar(bool shown) override;
    // The clock the timers read and set (the system's until a test sets
    // another; it must outlive the frame).
    void SetClock(platform::Clock& clock);
    const std::string& TodayText() const;
    bool IsTimerRunning(int id) const { return m_timers.IsRunning(id); }

    // The recent-file list the File menu shows (Shift-JIS paths).
    void SetRecentFileSource(std::function<std::vector<std::string>()> source) {
        m_recentFiles = std::move(source);
    }

    // The pane that commands reach first, and its activation.
    platform::ui::View* GetActiveView() const { return m_activeView; }
    void SetActiveView(platform::ui::View* view);

    // The executable a new window starts: this program's own file (the
    // program folder holds only its settings).
    std::string program_file;

    CFlistView* ListPane(int side) const { return side == 2 ? m_list2 : m_list1; }
    CPkdView* TextPane() const { return m_text; }
    const CSearchDialogs& SearchDialogs() const { return m_searchDialogs; }
    CPrintHost& PrintHost() { return m_printHost; }
    QSplitter* outer_split = nullptr;
    QSplitter* inner_split = nullptr;
    platform::ui::ToolBar* tool_bar = nullptr;
    platform::ui::StatusBar* status_bar = nullptr;
    const platform::ui::CommandRouter& router() const { return *m_router; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnCreateClient();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateMenuBar();
    void RegisterCommands();
    void OnSize();
    void OnMove();
    void StoreWindowValues();
    void OnClose(QCloseEvent* event);
    // Places the frame at a rectangle of frame coordinates (the window's
    // outer edges); the position is skipped where the window system does
    // not let a program set it (Wayland).
    void PlaceWindow(const RECT& rect) override;
    RECT GetWindowRect() const;
    void UpdateRecentFileItems(QMenu& fileMenu);
    void ShowPrompt(int id);
    std::array<platform::ui::View*, 3> Panes() const;
    // Builds the timers' helper and hands the document what it needs of
    // the frame to start programs (main_frame_timer.cpp).
    void InitTimers();
    friend class FrameTimerHost;

    CPkdDoc& m_doc;
    platform::UiServices& m_ui;
    std::unique_ptr<platform::ui::CommandRouter> m_router;
    platform::ui::TimerSet m_timers{*this};
    std::function<std::vector<std::string>()> m_recentFiles;
    std::vector<QAction*> m_recentActions;
    CFlistView* m_list1 = nullptr;
    CFlistView* m_list2 = nullptr;
    CPkdView* m_text = nullptr;
    platform::ui::View* m_activeView = nullptr;
    platform::ui::AcceleratorFilter* m_accelerators = nullptr;
    bool m_vertical = false;
    QMetaObject::Connection m_focusWatch;
    platform::SystemClock m_systemClock;
    platform::Clock* m_clock = &m_systemClock;
    std::unique_ptr<FrameTimerHost> m_timerHost;
    std::unique_ptr<doc::ScheduleTimer> m_schedule;
    // The rename dialog of both lists.
    CRenamePrompt m_renamePrompt{this};
    CSearchDialogs m_searchDialogs;  // the text pane's search-and-replace dialogs
    CPrintHost m_printHost{this};    // the text pane's printing
};
