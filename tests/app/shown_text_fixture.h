#pragma once
// The real program showing a file of C:\work in its text pane as the first
// list opens it, with the focus on the text pane's control.

#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace test {

class ShownTextFixture : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
    }
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }

    // Writes C:\work\<name>, starts the program and shows the file.
    void Show(const std::string& name, const std::string& bytes) {
        writeHostFile(home / ("work/" + name), bytes);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        const std::string path = "C:\\work\\" + name;
        for (int i = 0; i < 6 && doc().cur_path_1 != path; ++i) QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(doc().cur_path_1, path);
        FocusText();
    }
    void FocusText() {
        control().setFocus();
        ASSERT_TRUE(waitUntil([&] { return control().hasFocus(); }));
    }

    CPkdDoc& doc() { return *app.document(); }
    CPkdView& pane() { return *app.frame()->TextPane(); }
    platform::ui::CRichEditCtrl& control() { return pane().control(); }

    CPkdApp app{{}, ""};
};

}  // namespace test
