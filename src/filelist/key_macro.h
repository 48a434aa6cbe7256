#pragma once
// The key-macro interpreter of a list pane: a short program of two- and
// three-letter commands that sends keys to the list, moves its cursor,
// shows the cursor entry, waits on window timers, counts and jumps.
//
// A step runs lines one after the other until a wait arms a timer (the
// pane's timer handler calls the step again), the "END" line runs, or
// 200,000 commands ran in one call (a loop without a wait). The
// interpreter reads and writes the document's macro and media members
// directly and reaches the list only through MacroHost, so it runs
// headless with a recording host; its waits use an injected steady
// millisecond clock.
//
// The program is the pane's own table of 200 lines and its line counter
// (FlistModel::macro_lines, macro_line): -1 no macro armed, 0 to 199 the
// next line, 200 stopped, 1000 + line paused, 2000 + line waiting for a key.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CPkdDoc;

namespace filelist {

inline constexpr int kMacroLines = 200;
// Commands one step call may run before it gives up on a loop.
inline constexpr int kMacroStepBound = 200000;

// The two sources of macro text and their reading rules.
enum class MacroText {
    file,  // "Pelkad.mcr": lines of 250, at most 3000 bytes read
    pane,  // the text the text pane shows: lines of 100, a leading "//" line skipped
};

// Fills lines[0, n) from the text and lines[n] with "END"; returns n (at
// most 199). Blanks, control bytes and "//" comments are dropped; a byte
// 0xFF ends the text.
int parseMacroText(std::string_view text, MacroText form, std::string (&lines)[kMacroLines]);

// What a macro reads of one list entry.
struct MacroEntry {
    std::string name;       // the first name buffer
    std::string extension;  // the third: without its dot, "*" for folders
    std::int64_t size = -1; // -2 a folder
};

// The list pane as the interpreter sees it.
class MacroHost {
public:
    virtual ~MacroHost() = default;
    // A key code through the list's own key handler.
    virtual void SendMacroKey(unsigned vk) = 0;
    virtual int& MacroCursor() = 0;
    virtual int MacroEntryCount() const = 0;
    virtual MacroEntry MacroEntryAt(int row) const = 0;
    // Clears the marks and ends a list comparison.
    virtual void ClearMacroSelection() = 0;
    // Shows the cursor entry in the text pane; `scroll` brings it into view.
    virtual void ShowMacroEntry(bool scroll) = 0;
    // Takes a sort code (0 unsorted) and rebuilds the list.
    virtual void SortForMacro(int code) = 0;
    virtual void ReleaseMacroCtrl() = 0;
    virtual void OpenMacroFile(const std::string& path) = 0;
    virtual void StartMacroTimer(int id, int ms) = 0;
    virtual void StopMacroTimer(int id) = 0;
    // The frame title this list last chose (a path).
    virtual std::string MacroTitle() const = 0;
    // Reads the macro again from the text pane (the title names an ".mcr").
    virtual void ReloadMacroFromPane() = 0;
    // Whether the macro about to start may run (a macro from outside the
    // program's own file asks the user).
    virtual bool ApproveMacroStart() = 0;
    // The end of a runaway step: the message, the cursor to the top and a
    // click there.
    virtual void MacroRunaway() = 0;
};

class KeyMacro {
public:
    // `lines` is a table of kMacroLines lines; `line` the line counter.
    KeyMacro(CPkdDoc& doc, MacroHost& host, std::string* lines, int& line);

    // Runs lines from the line counter on (see the file comment). A call
    // made while a step runs (a key the macro sent that starts a step) does
    // nothing.
    void Step();
    // Brings back what the last "LW" 5 to 7 hid (the toolbar with the
    // menu bar, the status bar) when the macro is stopped.
    void RestoreBars();

    // Counters N and M, the "Wt" rhythm, the saved text slot, the "#" note
    // of "DP" and the last "LW" value.
    int counter_n = 0, counter_m = 0;
    int saved_slot = 1;
    int hash_seen = 0;
    int wt_count = 0;
    std::int64_t wt_base = 0;
    int bar_mode = 0;
    // Milliseconds of a steady clock (platform::steadyMilliseconds).
    std::function<std::int64_t()> clock;

private:
    struct Line;
    struct Result {
        bool skip = false;  // a test skips the next command
        bool wait = false;  // a wait ended the step
    };
    Line PrepareLine(bool& firstHalfDone);
    Result Execute(const Line& l);
    bool Test(const Line& l);
    void Jump(const Line& l);
    void MoveCursor(const Line& l);
    void ShowEntry(bool scroll);
    void Layout(int n);
    // The frame's toolbar (with the menu bar) and status-bar switches of
    // bar mode 5 to 7.
    static void ToggleBars(int mode, bool menuShown);
    Result Wait(const Line& l);
    void StartRhythmWait(std::int64_t t);
    void UpdateViews();

    CPkdDoc& m_doc;
    MacroHost& m_host;
    std::string* m_lines;
    int& m_line;
    bool m_running = false;
};

}  // namespace filelist
