#pragma once
// A real main frame over a real document for widget tests: the program
// folder is a fresh temporary folder, no instance slot is claimed, and the
// frame is shown at a fixed size on the offscreen platform.

#include "app/main_frame.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/ui/pkd_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/qt_ui_services.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

class FrameFixture : public ::testing::Test {
protected:
    // Builds the document and the frame for this command line.
    void Start(const std::string& commandLine = "") {
        doc = std::make_unique<CPkdDoc>(&ui, "");
        doc->cmd_line = commandLine;
        frame = std::make_unique<CMainFrame>(*doc, ui, nullptr);
        ui.setParent(frame.get());
        frame->resize(1000, 800);
        frame->show();
        frame->activateWindow();
        waitUntil([this] { return frame->isActiveWindow(); });
    }

    // FTP slot 1 on the letter W: for this server, as the remote settings
    // dialog stores it, read back from the settings file.
    void StoreFtpSlot(const FtpServer& server) {
        doc->sys_val[kSysFtp1] = "W:~2srv~/127.0.0.1:" + std::to_string(server.port()) + ";BASE=/;USER=" +
                                 server.options().user + ";PWRD=" + server.options().password;
        doc->SaveSysSettings();
        doc->sys_val[kSysFtp1].clear();
        doc->LoadSettings();
    }

    // Moves list 1's cursor down onto `path` (the Down key opens it there)
    // and opens it through the open dispatcher: the text pane's text.
    std::string DownOntoAndOpen(const std::string& path) {
        for (int i = 0; i < 3 && doc->cur_path_1 != path; ++i) QTest::keyClick(frame->ListPane(1), Qt::Key_Down);
        EXPECT_EQ(doc->cur_path_1, path);
        doc->OpenFileByType(path, 0);
        return frame->TextPane()->control().GetWindowText();
    }

    void TearDown() override {
        frame.reset();
        doc.reset();
    }

    TempDir home;
    ScopedEnv env{"DUOPAN_HOME", home.path()};
    platform::ui::QtUiServices ui;
    std::unique_ptr<CPkdDoc> doc;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace test
