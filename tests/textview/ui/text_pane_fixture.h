#pragma once
// The text pane shown offscreen over a real document, with scripted
// message boxes (an unexpected one fails the test) and a frame probe.

#include "doc/pkd_doc.h"
#include "platform/scripted_ui_services.h"
#include "support/frame_probe.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace test {

class TextPaneFixture : public ::testing::Test {
protected:
    explicit TextPaneFixture(int width = 600, int height = 400) {
        ui.onUnexpected = [](const platform::ScriptedUiServices::Box& box) { ADD_FAILURE() << "unexpected box: " << box.text; };
        frame.ui = &ui;
        view.resize(width, height);
        view.show();
        view.OnInitialUpdate();
        QApplication::processEvents();
    }

    TempDir home;
    ScopedEnv env{"DUOPAN_HOME", home.path()};
    platform::ScriptedUiServices ui;
    CPkdDoc doc{&ui, ""};
    FrameProbe frame;
    CPkdView view{doc};
};

}  // namespace test
