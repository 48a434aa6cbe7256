#pragma once
// A headless frame for the models' own tests: it installs itself as
// g_frame and records the layout steps, list activations, toolbar sets,
// placements and timer starts it is asked for. Its Esc poll asks through `ui`, as the real
// frame's does, and sets *escAbort when the user stops. Its command map
// holds the frame commands of the list keys, each disabled while its id is
// in `disabledCommands`.

#include "platform/frame_window.h"
#include "res/command_ids.h"

#include <algorithm>
#include <string>
#include <vector>

namespace test {

struct FrameProbe : platform::FrameWindow {
    FrameProbe() {
        g_frame = this;
        const auto rule = [this](platform::CmdUI& cmd) {
            cmd.Enable(std::find(disabledCommands.begin(), disabledCommands.end(), cmd.id) == disabledCommands.end());
        };
        m_commands.add(res::kCmdListDisplay, [this] { OnListDisplay(); }, rule);
        m_commands.add(res::kCmdSideDisplay, [this] { OnSideDisplay(); }, rule);
        m_commands.add(res::kCmdNewWindow, [this] { OnNewWindow(); }, rule);
    }
    ~FrameProbe() override { g_frame = nullptr; }
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;

    int CheckEscAbort() override {
        if (!platform::escAbortConfirmed(ui, question)) return 0;
        if (escAbort) *escAbort = 1;
        return 1;
    }
    void ActivateTextPane(int) override { ++textActivations; }
    // Each activation as a * 10 + b.
    void ActivateListPane(int a, int b) override { activated.push_back(a * 10 + b); }
    BOOL StoreListAreaRect() override { return TRUE; }
    void UpdateToolbarButtons(int kind, int source, int focus) override {
        toolbars.push_back(kind * 10000 + source * 10 + focus);
    }
    void OnListDisplay() override { ++steps; }
    void OnSideDisplay() override { ++sideSteps; }
    void OnNewWindow() override { ++newWindows; }
    void PlaceWindow(const RECT& rect) override { placed.push_back(rect); }
    void StartFrameTimer(int id) override { timersStarted.push_back(id); }
    void StartFtpStartTimer() override { ++ftpStartTimers; }

    platform::UiServices* ui = nullptr;
    int* escAbort = nullptr;
    std::string question = "stop?";
    int steps = 0;
    int sideSteps = 0;
    int newWindows = 0;
    std::vector<int> activated;
    int textActivations = 0;
    std::vector<int> toolbars;  // kind * 10000 + source * 10 + focus
    std::vector<RECT> placed;
    std::vector<int> timersStarted;  // ticks run at once, by timer id
    int ftpStartTimers = 0;
    std::vector<int> disabledCommands;
};

}  // namespace test
