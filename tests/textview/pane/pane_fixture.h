#pragma once
// The text pane's model over the fake control and a real document, under
// a headless frame, with drive C: a fresh temporary home folder that is
// also the program folder. The first list shows its folder "work"; files
// there are opened as the file-open dispatcher opens them. Message boxes
// are scripted (an unexpected one fails).

#include "doc/doc_view.h"
#include "doc/pkd_doc.h"
#include "filelist/doc_dispatcher.h"
#include "platform/drive_table.h"
#include "platform/host_path.h"
#include "platform/scripted_ui_services.h"
#include "support/frame_probe.h"
#include "support/temp_dir.h"
#include "textview/pane/fake_text_control.h"
#include "textview/text_pane_model.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace test {

// The pane as the document's third view, as the window attaches it.
struct ModelView : doc::DocView {
    explicit ModelView(TextPaneModel& m) : model(m) {}
    void OnUpdate() override { model.OnUpdate(); }
    TextPaneModel& model;
};

class PaneFixture : public ::testing::Test {
protected:
    TempDir home;
    ScopedEnv homeEnv{"HOME", home.path()};
    ScopedEnv progEnv{"DUOPAN_HOME", home.path()};
    platform::ScriptedUiServices ui;
    FrameProbe frame;
    CPkdDoc doc{&ui, ""};
    DocDispatcher dispatcher{doc};
    FakeTextControl control;
    TextPaneModel pane{doc, control};
    ModelView view{pane};

    void SetUp() override {
        platform::reloadDrives();
        ui.onUnexpected = [](const platform::ScriptedUiServices::Box& box) { ADD_FAILURE() << "unexpected box: " << box.text; };
        frame.ui = &ui;
        frame.escAbort = &doc.esc_abort;
        doc.services = &dispatcher;
        ::mkdir((home / "work").c_str(), 0755);
        doc.cur_dir_1 = platform::toSystemPath(home / "work");
        doc.AddView(&view);
        pane.OnCreate();
        pane.OnInitialUpdate();
    }
    void TearDown() override { platform::reloadDrives(); }

    // The system path of a file of the folder "work".
    std::string PathOf(const std::string& name) const { return platform::toSystemPath(home / ("work/" + name)); }
    // Writes the file and opens it as the list does on moving onto it.
    void Open(const std::string& name, const std::string& bytes) {
        writeHostFile(home / ("work/" + name), bytes);
        ASSERT_EQ(doc.OpenFileByType(PathOf(name), 0), 1);
    }
    void Route(int id) { ASSERT_TRUE(pane.commands().dispatch(id)) << id; }
};

// The text as the control holds it: one CR for each CR LF.
inline std::string asControlText(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) text.erase(at + 1, 1);
    return text;
}

}  // namespace test
