// A mail message in the real program: the list cursor on it shows its
// header lines and body, and a double click on an attachment's line saves
// that attachment in the work folder and shows it.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "support/temp_dir.h"
#include "textview/column_geometry.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace {

// Drives one program instance per test: the base fixture is built before `app` and torn down after
// it, and the accessors reach through `app`, so they need a successful InitInstance first.
class MailFrame : public test::ProgramFixture {
protected:
    // The program exits before the base fixture's own teardown, because `app` itself is destroyed
    // only after TearDown returns.
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }
    CPkdDoc& doc() { return *app.document(); }
    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }

    CPkdApp app{{}, ""};
};

TEST_F(MailFrame, AMessageUnderTheCursorShowsItsTextAndAnAttachmentLineOpensTheAttachment) {
    ::mkdir((home / "mail").c_str(), 0755);
    // Read in binary so the message's bytes and line ends reach the work copy unchanged.
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/mail/note.msg", std::ios::binary);
    test::writeHostFile(home / "mail/note.msg", std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\mail", 1);
    // Five Down keys at most, so a message that never comes under the cursor fails the assertion
    // below instead of looping forever.
    for (int i = 0; i < 5 && doc().cur_path_1 != "C:\\mail\\note.msg"; ++i) QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
    ASSERT_EQ(doc().cur_path_1, "C:\\mail\\note.msg");
    const std::string shown = control().GetWindowText();
    ASSERT_NE(shown.find("TITLE  : " + platform::utf8ToSjis("会議資料の送付について")), std::string::npos) << platform::sjisToUtf8(shown);

    // The text before the marker is measured in control positions, not bytes, as it holds
    // double-byte Shift-JIS; 3 more lands on the "l" of "[file_1]".
    const long at = textview::positionsOf(std::string_view(shown).substr(0, shown.find("[file_1]"))) + 3;
    control().setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
    const POINT p = control().PosFromChar(at);
    // A few pixels in from the character's corner, so the click falls on it and not on its edge.
    const QPoint point(p.x + 2, p.y + 4);
    QTest::mouseClick(control().viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(control().viewport(), Qt::LeftButton, {}, point);
    // The control's text breaks lines with a bare CR, while the saved file checked below keeps CR
    // LF.
    EXPECT_TRUE(control().GetWindowText().starts_with(platform::utf8ToSjis("議題一覧\r一、予算")))
        << platform::sjisToUtf8(control().GetWindowText()) << " src_path " << doc().src_path << " jump " << doc().jump_target;
    EXPECT_EQ(test::readHostFile(prog / "TMP/TMP_議題.txt"), platform::utf8ToSjis("議題一覧\r\n一、予算\r\n二、日程\r\n"));
}

}  // namespace
