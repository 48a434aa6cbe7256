#pragma once
// The real program on the folder C:\work of the home folder, driven as a
// user edits what the list shows: the list cursor moved onto a file with
// Down keys, a letter typed into the text pane.

#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace test {

class ListEditFixture : public ProgramFixture {
protected:
    // Starts the program with the first list on C:\work, whose files the
    // test has written.
    void StartInWork() {
        ASSERT_TRUE(app.InitInstance());
        app.frame()->ActivateListPane(0, 0);
        list().model().EnterFolder("C:\\work", 1);
    }
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }

    CFlistView& list() { return *app.frame()->ListPane(1); }
    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }
    std::string listPath() { return app.document()->cur_path_1; }
    // Down keys in the first list, from its top, until its cursor stands
    // on the file.
    void MoveOnto(const std::string& name) {
        list().setFocus();
        list().model().cursor_index = 0;
        for (int i = 0; i < 8 && listPath() != "C:\\work\\" + name; ++i) QTest::keyClick(&list(), Qt::Key_Down);
        ASSERT_EQ(listPath(), "C:\\work\\" + name);
    }
    // Types "X" at the start of the shown content, the text pane active.
    void Edit() {
        app.frame()->ActivateTextPane(0);
        control().setFocus();
        control().SetSel(0, 0);
        QTest::keyClicks(&control(), "X");
        ASSERT_TRUE(control().GetModify());
    }

    CPkdApp app{{}, ""};
};

}  // namespace test
