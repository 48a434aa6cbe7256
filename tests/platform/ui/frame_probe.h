#pragma once
// The frame as a pane sees it through g_frame, for the panes' own tests:
// it installs itself as g_frame and records the layout steps and the list
// activations it is asked for.

#include "platform/ui/frame_window.h"

#include <vector>

namespace test {

struct FrameProbe : platform::ui::FrameWindow {
    FrameProbe() { g_frame = this; }
    ~FrameProbe() override { g_frame = nullptr; }
    int CheckEscAbort() override { return 0; }
    void ActivateTextPane(int) override {}
    // Each activation as a * 10 + b.
    void ActivateListPane(int a, int b) override { activated.push_back(a * 10 + b); }
    BOOL StoreListAreaRect() override { return TRUE; }
    void UpdateToolbarButtons(int, int, int) override {}
    void OnListDisplay() override { ++steps; }
    void OnSideDisplay() override {}

    int steps = 0;
    std::vector<int> activated;
};

}  // namespace test
