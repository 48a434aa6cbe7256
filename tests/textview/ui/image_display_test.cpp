// The text pane's picture display over the real pane offscreen: the
// document takes a decoded picture over and runs its view update as the
// image readers and the file-open dispatcher do; the pane fits it to its
// window, applies the orientation codes, converts palette pictures for
// fine zoom, and shows a picture too tall for one display bitmap in bands.
#include "codecs/image/picture.h"
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/status_pane.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/image_test_picture.h"
#include "textview/ui/pkd_view.h"
#include "textview/ui/text_pane_fixture.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ImageDisplayTest : public test::TextPaneFixture {
protected:
    ImageDisplayTest() : TextPaneFixture(700, 400) {
        // The picture limits the display settings force.
        doc.bmpfile = 6291456;
        doc.bmpdata = 52428800;
    }

    // The document takes the picture over and shows it, as a reader and
    // the dispatcher do for C:\pictures\<name>.
    void Show(const test::TestPicture& p, const std::string& name = "p.bmp") {
        codecs::image::Picture picture{p.info, {p.rows.begin(), p.rows.end()}};
        doc.TakeImage(std::move(picture));
        doc.doc_kind = convert::kKindBmp;
        doc.cur_path_1 = "C:\\pictures\\" + name;
        doc.active_side = 1;
        doc.doc_state = doc::kDocFileShown;
        doc.update_mode = doc::kUpdateText;
        doc.UpdateAllViews();
    }

    std::string Status() {
        const std::vector<std::string>& texts = ui.statusTexts(platform::kPaneMessage);
        return texts.empty() ? std::string() : texts.back();
    }
    QImage Painted() { return view.control().viewport()->grab().toImage(); }
};

test::TestPicture plain(int w, int h, int bits, std::uint32_t value = 0) {
    return test::makePicture(w, h, bits, [=](int, int) { return value; });
}

TEST_F(ImageDisplayTest, FitToWindowShowsAThousandPixelsInSevenHundredAtSeventyPercent) {
    doc.wrap = 1;
    Show(plain(1000, 10, 24));
    const TextPaneModel& pane = view.model();
    EXPECT_EQ(pane.zoom_step, 5);
    EXPECT_EQ(pane.zoom_fine, 7);
    EXPECT_EQ(doc.img_zoom, 5) << "a new picture writes the fit back";
    EXPECT_EQ(doc.img_zoom_fine, 7);
    EXPECT_EQ(Status(), "W700 x H7 x 24bits  x70%");
}

TEST_F(ImageDisplayTest, OrientationCodesTurnMirrorAndClear) {
    // Left half red, right half blue.
    const test::TestPicture p = test::makePicture(20, 10, 24, [](int x, int) { return x < 10 ? 0xFF0000u : 0x0000FFu; });
    struct Step {
        int turn;
        const char* status;
        std::uint32_t topLeft;
    } steps[] = {
        {1, "W10 x H20 x 24bits  1/1  + 90deg", 0xFF0000},  // the left column on top
        {4, "W10 x H20 x 24bits  1/1  + 90deg", 0x0000FF},  // mirrored first: the right column on top
        {9, "W20 x H10 x 24bits  1/1", 0xFF0000},
        {4, "W20 x H10 x 24bits  1/1", 0x0000FF},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.turn);
        doc.img_turn = s.turn;
        Show(p);
        EXPECT_EQ(Status(), s.status);
        EXPECT_EQ(Painted().pixel(2, 2) & 0xFFFFFF, s.topLeft);
    }
}

TEST_F(ImageDisplayTest, APalettePictureWithFineZoomIsShownAt24Bits) {
    doc.img_zoom = 6;
    doc.img_zoom_fine = 6;
    Show(plain(40, 20, 8, 200));
    EXPECT_EQ(Status(), "W48 x H24 x 24bits  x120%");
    EXPECT_EQ(Painted().pixel(40, 20) & 0xFFFFFF, 200u * 0x010101u);
}

TEST_F(ImageDisplayTest, SixteenAndThirtyTwoBitPicturesAreShownAt24Bits) {
    struct Case {
        int bits;
        std::vector<unsigned char> row;  // red then blue
    } cases[] = {
        {16, {0x00, 0x7C, 0x1F, 0x00}},  // 5-5-5
        {32, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        test::TestPicture p;
        p.info.bmiHeader.biWidth = 2;
        p.info.bmiHeader.biHeight = 1;
        p.info.bmiHeader.biBitCount = static_cast<WORD>(c.bits);
        p.info.bmiHeader.biSizeImage = static_cast<DWORD>(c.row.size());
        p.rows = c.row;
        Show(p);
        EXPECT_EQ(Status(), "W2 x H1 x 24bits  1/1");
        const QImage painted = Painted();
        EXPECT_EQ(painted.pixel(0, 0) & 0xF8F8F8, 0xF80000u);
        EXPECT_EQ(painted.pixel(1, 0) & 0xF8F8F8, 0x0000F8u);
    }
}

TEST_F(ImageDisplayTest, APictureCutAtTheDataLimitShowsTheRowsThePaneHolds) {
    doc.bmpdata = 1000;  // 3 rows of 300 bytes
    Show(test::makePicture(100, 10, 24, [](int, int y) { return y == 9 ? 0x0000FFu : 0u; }));
    EXPECT_EQ(Status(), "W100 x H3 x 24bits [Pict Out Max. Over]");
    EXPECT_EQ(Painted().pixel(5, 2) & 0xFFFFFF, 0x0000FFu) << "the bottom row, which storage holds first";
}

TEST_F(ImageDisplayTest, APictureTallerThanOneDisplayBitmapIsShownInBands) {
    // 40,000 rows: bands of 39,600, 39,200 ... rows are tried until one
    // can be made.
    Show(plain(2, 40000, 24, 0x00FF00));
    const std::string status = Status();
    EXPECT_EQ(status.rfind("(1 - 32400)lines of W2 x H40000 x 24bits  1/1", 0), 0u) << status;
    EXPECT_NE(status.find("  (Push Ctrl+PageUp/Dn to move)"), std::string::npos);
    EXPECT_EQ(view.model().compress_div, 99);
    EXPECT_EQ(Painted().pixel(1, 5) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(ImageDisplayTest, APictureNoBandOfWhichFitsLeavesItsMessageInThePane) {
    Show(plain(40000, 1, 24));
    // The control keeps one CR for each CR LF of the message.
    std::string message(res::LoadStr(res::kStrPictureTooLarge));
    for (std::size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n", at + 1)) message.erase(at + 1, 1);
    EXPECT_EQ(view.control().GetWindowText(), message);
    EXPECT_EQ(view.model().timer_enabled, 0);
}

// The shown picture read back from the display bitmap (what the save of
// the shown picture writes) is the rows it was built from at every depth,
// odd widths with their row padding included.
TEST_F(ImageDisplayTest, TheDisplayBitmapReadsBackAsTheRowsItShows) {
    for (const int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        const std::uint32_t top = bits == 24 ? 0xFFFFFF : (1u << bits) - 1;
        const test::TestPicture p =
            test::makePicture(13, 7, bits, [=](int x, int y) { return static_cast<std::uint32_t>(x * 31 + y * 97) % (top + 1); });
        Show(p);
        BitmapInfo info;
        const std::vector<unsigned char> rows = view.ReadDisplayBitmap(info);
        EXPECT_EQ(info.bmiHeader.biBitCount, bits);
        EXPECT_EQ(info.bmiHeader.biWidth, 13);
        EXPECT_EQ(info.bmiHeader.biHeight, 7);
        EXPECT_EQ(info.bmiHeader.biSizeImage, p.rows.size());
        EXPECT_EQ(rows, p.rows);
    }
    view.ReleaseDisplayBitmap();
    BitmapInfo info;
    EXPECT_TRUE(view.ReadDisplayBitmap(info).empty()) << "no display bitmap, no rows";
}

TEST_F(ImageDisplayTest, APictureLargerThanThePaneScrollsToItsFarCorner) {
    // Red in the bottom-right corner only; the filler's lines and blanks
    // must give the scroll bars the picture's extent.
    const int w = 1200, h = 1600;
    Show(test::makePicture(w, h, 24, [=](int x, int y) { return x >= w - 10 && y >= h - 10 ? 0xFF0000u : 0u; }));
    QScrollBar* across = view.control().horizontalScrollBar();
    QScrollBar* down = view.control().verticalScrollBar();
    // The control lays the filler out in the background, a part per event
    // loop pass: the ranges grow until the layout is done.
    const QSize seen = view.control().viewport()->size();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return across->maximum() >= w - seen.width() && down->maximum() >= h - seen.height(); }))
        << "the ranges reached " << across->maximum() << " and " << down->maximum();
    // Scrolled so that the corner is the viewport's last pixel.
    across->setValue(w - seen.width());
    down->setValue(h - seen.height());
    ASSERT_EQ(across->value(), w - seen.width()) << "the scroll range reaches the right edge";
    ASSERT_EQ(down->value(), h - seen.height()) << "the scroll range reaches the bottom";
    const QImage painted = Painted();
    const int x = w - 5 - across->value();
    const int y = h - 5 - down->value();
    ASSERT_TRUE(x >= 0 && x < painted.width() && y >= 0 && y < painted.height()) << x << "," << y;
    EXPECT_EQ(painted.pixel(x, y) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(painted.pixel(x - 20, y - 20) & 0xFFFFFF, 0u) << "the picture moved with the scroll bars";
}

}  // namespace
