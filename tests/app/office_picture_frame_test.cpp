// A picture label in an Office document's text, in the real program: a
// double click on "[Image1]" of a Word file under the list cursor converts
// the file again for that picture, which is written to its work file and
// shown in the text pane as the document's picture.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "convert/file_kind.h"
#include "filelist/ui/flist_view.h"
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

class OfficePictureFrame : public test::ProgramFixture {
protected:
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }
    CPkdDoc& doc() { return *app.document(); }
    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }

    CPkdApp app{{}, ""};
};

TEST_F(OfficePictureFrame, APictureLabelOfAWordFileShowsThePicture) {
    ::mkdir((home / "docs").c_str(), 0755);
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/word/report.doc", std::ios::binary);
    test::writeHostFile(home / "docs/report.doc", std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\docs", 1);
    for (int i = 0; i < 5 && doc().cur_path_1 != "C:\\docs\\report.doc"; ++i) QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
    ASSERT_EQ(doc().cur_path_1, "C:\\docs\\report.doc");
    const std::string shown = control().GetWindowText();
    const std::size_t label = shown.find("[Image1]");
    ASSERT_NE(label, std::string::npos) << shown;

    control().setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
    const POINT p = control().PosFromChar(textview::positionsOf(std::string_view(shown).substr(0, label)) + 3);
    const QPoint point(p.x + 2, p.y + 4);
    QTest::mouseClick(control().viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(control().viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(frame.TextPane()->model().view_kind, convert::kKindPng) << "the pane shows the picture";
    EXPECT_TRUE(test::readHostFile(prog / "TMP/pdftmp.PNG").starts_with("\x89PNG"));
}

}  // namespace
