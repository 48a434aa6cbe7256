// Labels in a converted document's text, in the real program: the list
// cursor on a file shows its text, and a double click on a label converts
// the file again for what the label names: a mail attachment is saved in
// the work folder and shown, an Office or PDF picture is written to its
// work file and shown as the document's picture.
#include "app/main_frame.h"
#include "support/test_paths.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "convert/file_kind.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "support/picture_pixels.h"
#include "support/temp_dir.h"
#include "textview/column_geometry.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <cstring>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace {

class DocumentLabelFrame : public test::ProgramFixture {
protected:
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }
    CPkdDoc& doc() { return *app.document(); }
    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }

    // Starts the program with the fixture `fixture` (under tests/data/convert)
    // as C:\docs\<name> and brings the second list's cursor onto it; the
    // text the pane shows.
    std::string ShowUnderTheCursor(const std::string& fixture, const std::string& name) {
        ::mkdir((home / "docs").c_str(), 0755);
        std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/" + fixture, std::ios::binary);
        test::writeHostFile(home / ("docs/" + name), std::string(std::istreambuf_iterator<char>(in), {}));
        EXPECT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\docs", 1);
        for (int i = 0; i < 5 && doc().cur_path_1 != "C:\\docs\\" + name; ++i) QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        EXPECT_EQ(doc().cur_path_1, "C:\\docs\\" + name);
        return control().GetWindowText();
    }
    // A double click (a click first, which places the caret) inside the
    // first `label` of the shown text.
    void DoubleClickOn(const std::string& label) {
        const std::string shown = control().GetWindowText();
        const std::size_t at = shown.find(label);
        ASSERT_NE(at, std::string::npos) << label;
        control().setFocus();
        ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
        const POINT p = control().PosFromChar(textview::positionsOf(std::string_view(shown).substr(0, at)) + 3);
        const QPoint point(p.x + 2, p.y + 4);
        QTest::mouseClick(control().viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(control().viewport(), Qt::LeftButton, {}, point);
    }

    CPkdApp app{{}, ""};
};

TEST_F(DocumentLabelFrame, AMessageShowsItsTextAndAnAttachmentLineOpensTheAttachment) {
    const std::string shown = ShowUnderTheCursor("mail/note.msg", "note.msg");
    ASSERT_NE(shown.find("TITLE  : " + platform::utf8ToSjis("会議資料の送付について")), std::string::npos) << platform::sjisToUtf8(shown);
    DoubleClickOn("[file_1]");
    EXPECT_TRUE(control().GetWindowText().starts_with(platform::utf8ToSjis("議題一覧\r一、予算")))
        << platform::sjisToUtf8(control().GetWindowText()) << " src_path " << doc().src_path << " jump " << doc().jump_target;
    EXPECT_EQ(test::readHostFile(prog / "TMP/TMP_議題.txt"), platform::utf8ToSjis("議題一覧\r\n一、予算\r\n二、日程\r\n"));
}

TEST_F(DocumentLabelFrame, APictureLabelOfAWordFileShowsThePicture) {
    const std::string shown = ShowUnderTheCursor("word/report.doc", "report.doc");
    ASSERT_NE(shown.find("[Image1]"), std::string::npos) << shown;
    DoubleClickOn("[Image1]");
    EXPECT_EQ(app.frame()->TextPane()->model().view_kind, convert::kKindPng) << "the pane shows the picture";
    EXPECT_TRUE(test::readHostFile(prog / "TMP/pdftmp.PNG").starts_with("\x89PNG"));
}

// A LibreOffice PDF draws a JPEG photo and a Flate diagram; each label
// shows its picture, whose pixels match what pdfimages decoded.
TEST_F(DocumentLabelFrame, PictureLabelsOfAPdfShowTheirPictures) {
    const struct {
        const char* label;
        int kind;
        const char* reference;
    } pictures[] = {
        {"[Image4]JPG", convert::kKindJpeg, "ja_images-000.ppm"},
        {"[Image5]", convert::kKindBmp, "ja_images-001.ppm"},
    };
    std::string shown = ShowUnderTheCursor("pdf/ja_images.pdf", "images.pdf");
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.label);
        ASSERT_NE(shown.find(p.label), std::string::npos) << platform::sjisToUtf8(shown);
        DoubleClickOn(p.label);
        const TextPaneModel& pane = app.frame()->TextPane()->model();
        EXPECT_EQ(pane.view_kind, p.kind) << "the pane shows the picture";
        codecs::image::Picture picture;
        std::memcpy(&picture.info, pane.dib_info.data(), sizeof picture.info);
        picture.bits.assign(pane.dib_bits.begin(), pane.dib_bits.end());
        std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/pdf/" + p.reference, std::ios::binary);
        const std::optional<test::RgbPicture> reference = test::rgbOfPpm(std::string(std::istreambuf_iterator<char>(in), {}));
        ASSERT_TRUE(reference);
        EXPECT_GE(test::psnr(test::rgbOf(picture), *reference), 35.0);
        // Back to the text: the list cursor leaves the file and comes back.
        CMainFrame& frame = *app.frame();
        QTest::keyClick(frame.ListPane(1), Qt::Key_Up);
        QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        shown = control().GetWindowText();
    }
}

}  // namespace
