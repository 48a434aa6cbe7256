#pragma once
// What the panes and the document call of the main frame through g_frame:
// the frame services (Esc poll, pane activation, list area, toolbar
// buttons), the layout steps, the frame's command map (the list keys of
// frame commands run through it) and the members the text pane and the
// list panes read and write. The frame (app/main_frame.h) implements it;
// the headless models see only this interface, so they build and test
// without the application. While no frame exists g_frame is null.

#include "platform/command_target.h"
#include "platform/win_types.h"

#include <string_view>

namespace platform {

class UiServices;

class FrameWindow : public CommandTarget {
public:
    virtual ~FrameWindow() = default;

    // 1 when the user chose to stop the running loop (and esc_abort is set).
    virtual int CheckEscAbort() = 0;
    virtual void ActivateTextPane(int unused) = 0;
    // (0, 0) list pane 1, (0, 1) list pane 2, in either layout.
    virtual void ActivateListPane(int a, int b) = 0;
    virtual BOOL StoreListAreaRect() = 0;
    virtual void UpdateToolbarButtons(int kind, int source, int focus) = 0;
    // One step of the layout cycle, and the side display.
    virtual void OnListDisplay() = 0;
    virtual void OnSideDisplay() = 0;
    // Starts a second instance of the program.
    virtual void OnNewWindow() = 0;
    // Moves and sizes the frame (outer rectangle, screen coordinates) and
    // raises it; the position is left to the window system where it sets it.
    virtual void PlaceWindow(const RECT& rect) = 0;
    // The frame timer's tick of that id at once (1: the schedule is read
    // now, before a schedule file given at start is opened), and the one
    // tick of timer 2 in 100 ms (the start file lies on an FTP
    // pseudo-drive). A frame without timers does nothing.
    virtual void StartFrameTimer(int) {}
    virtual void StartFtpStartTimer() {}
    // Shows or hides the main menu bar (a key macro's full-screen show).
    virtual void ShowMenuBar(bool) {}
    // List `side`'s (1 or 2) own command `id` run, and its update asked,
    // while another pane is active; false when that list has no such
    // command. A frame without lists has none.
    virtual bool RunListCommand(int side, int id) { return (void)side, (void)id, false; }
    virtual bool UpdateListCommand(int side, CmdUI& ui) const { return (void)side, (void)ui, false; }

    // The navigation-key poll: 27 (Esc), 38 (Up), 40 (Down) or 0; the key
    // taken is dropped either way. Needs no frame; 0 without services.
    static int PollNavKey(UiServices* ui);

    int disp_mode = 0;      // set and read by the text pane and key macros
    int toolbar_key = 0;    // key of the last toolbar button set
    int clock_shift = 0;    // 1 while a timed entry shifted the clock
    int sched_counter = 0;  // schedule change counter last seen
    int paint_skip = 0;     // paints the list panes skip after a resize
    int narrowed = 0;       // the text pane narrowed the frame ...
    int saved_width = 0;    // ... from this width
    int arrange_mode = 0;   // pane arrangement: 0 normal, 9/10/20 after a followed link
};

// The Esc poll of long loops: takes one pending key and, when it is Esc,
// asks `question` with Yes and No. True when the user chose to stop.
bool escAbortConfirmed(UiServices* ui, std::string_view question);

}  // namespace platform

// The process's frame, set by the frame's constructor.
extern platform::FrameWindow* g_frame;
