// Picture markers of a rich text inside the real program: a text whose
// first line begins "+  " names pictures by "#%Snn"/"#%Enn" (a rectangle)
// and "#%Pnn" (own size). Shown from the list, the markers read as
// "    _", the folder's IMAGEnn.jpg becomes IMAGEnn.bmp, and the pane paints
// each picture over the text where its markers stood (pixels of the
// pane's viewport read back).
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QColor>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Left half red, right half blue.
QImage halves(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

bool near(QRgb pixel, QRgb expected) {
    return std::abs(qRed(pixel) - qRed(expected)) < 40 && std::abs(qGreen(pixel) - qGreen(expected)) < 40 &&
           std::abs(qBlue(pixel) - qBlue(expected)) < 40;
}

class OverlaysInTheProgram : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "doc").c_str(), 0755);
        ASSERT_TRUE(app.InitInstance());
    }
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }
    void ShowFromTheList(const std::string& name) {
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        FlistModel& list = frame.ListPane(1)->model();
        list.EnterFolder("C:\\doc", 1);
        list.cursor_index = 0;
        for (int i = 0; i < 6 && FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index) != name; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index), name);
    }
    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }
    // The client pixel of position pos's top-left corner.
    QPoint at(long pos) {
        const POINT p = control().PosFromChar(pos);
        return QPoint(p.x, p.y);
    }

    CPkdApp app{{}, ""};
};

TEST_F(OverlaysInTheProgram, MarkedPicturesAreConvertedHiddenAndPaintedWhereTheirMarkersStood) {
    ASSERT_TRUE(halves(40, 30).save(QString::fromStdString(home / "doc/IMAGE01.jpg"), "JPG", 100));
    QImage green(20, 10, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(green.save(QString::fromStdString(home / "doc/IMAGE02.bmp"), "BMP"));
    test::writeHostFile(home / "doc/page.rtf",
                        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 +  pictures\\par "
                        "#%S01 \\par \\par \\par \\par \\par \\par "
                        "                              #%E01\\par \\par "
                        "#%P02 and #%S00 and #%Q01\\par \\par \\par end\\par}");
    ShowFromTheList("page.rtf");

    // The JPEG's copy beside it holds its pixels.
    const QImage copy(QString::fromStdString(home / "doc/IMAGE01.bmp"));
    ASSERT_EQ(copy.size(), QSize(40, 30)) << "IMAGE01.jpg was turned into IMAGE01.bmp";
    EXPECT_TRUE(near(copy.pixel(5, 15), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(copy.pixel(35, 15), qRgb(0, 0, 255)));

    // Every marker, valid or not, reads as four blanks and an underscore.
    const std::string text = control().GetWindowText();
    EXPECT_EQ(text.find("#%"), std::string::npos) << text;
    const long s01 = static_cast<long>(text.find("    _"));
    ASSERT_NE(s01, -1);
    int hidden = 0;
    for (std::size_t p = text.find("    _"); p != std::string::npos; p = text.find("    _", p + 1)) ++hidden;
    EXPECT_EQ(hidden, 5);
    EXPECT_FALSE(control().GetModify());

    // The character positions of the markers: the text has no double-byte
    // characters, so bytes and positions agree up to each line end (CR).
    const long e01 = static_cast<long>(text.find("    _", static_cast<std::size_t>(s01) + 1));
    const long p02 = static_cast<long>(text.find("    _ and"));
    const QPoint start = at(s01), corner = at(e01) + QPoint(34, 13);
    const QImage painted = control().viewport()->grab().toImage();
    // Picture 1 fills the rectangle from 5 pixels above its start marker
    // to the corner: red on the left, blue on the right.
    const int midY = (start.y() - 5 + corner.y()) / 2;
    EXPECT_TRUE(near(painted.pixel(start.x() + 3, midY), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(painted.pixel(corner.x() - 3, midY), qRgb(0, 0, 255)));
    EXPECT_FALSE(near(painted.pixel(corner.x() + 6, midY), qRgb(0, 0, 255))) << "nothing right of the rectangle";
    // Picture 2 at its own size: 20 by 10 pixels.
    const QPoint own = at(p02) - QPoint(0, 5);
    EXPECT_TRUE(near(painted.pixel(own.x() + 18, own.y() + 8), qRgb(0, 255, 0)));
    EXPECT_FALSE(near(painted.pixel(own.x() + 23, own.y() + 8), qRgb(0, 255, 0)));
}

}  // namespace
