// Metafiles under the list cursor in the real program: LibreOffice's WMF
// and EMF of one drawing (make_metafiles.sh) are played by our readers
// into the text pane, and their shapes lie where LibreOffice's own PNG of
// the drawing has them; files written here record by record show the
// sizes the pane renders at (the placeable box, the plain default, the
// enhanced frame, the divisors, the ".EMF" that is taken as a Windows
// metafile) with a black half where the file puts it.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/control_text.h"
#include "app/program_fixture.h"
#include "codecs/image/metafile_builder.h"
#include "codecs/image/picture_read.h"
#include "codecs/image/picture_test_support.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class MetafileFrame : public test::ProgramFixture {
protected:
    // Starts the program in C:\meta holding `files` (name, bytes).
    void start(CPkdApp& app, const std::vector<std::pair<std::string, std::string>>& files) {
        ::mkdir((home / "meta").c_str(), 0755);
        for (const auto& [name, bytes] : files) test::writeHostFile(home / ("meta/" + name), bytes);
        ASSERT_TRUE(app.InitInstance());
        app.frame()->ActivateListPane(0, 0);
        app.frame()->ListPane(1)->model().EnterFolder("C:\\meta", 1);
        app.frame()->ListPane(1)->model().cursor_index = 0;
    }
    // Down keys until `name` is under the cursor; the picture the pane shows.
    static codecs::image::Picture show(CMainFrame& frame, const std::string& name) {
        FlistModel& model = frame.ListPane(1)->model();
        for (int i = 0; i < 12 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != name; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        EXPECT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), name);
        return shownPicture(frame);
    }
    // The picture the text pane holds.
    static codecs::image::Picture shownPicture(CMainFrame& frame) {
        const TextPaneModel& pane = frame.TextPane()->model();
        codecs::image::Picture shown;
        std::memcpy(&shown.info, pane.dib_info.data(), sizeof shown.info);
        shown.bits.assign(pane.dib_bits.begin(), pane.dib_bits.end());
        return shown;
    }
};

// Which of the drawing's colours a pixel has: 0 white, 1 red, 2 blue,
// 3 green, 4 dark (the polyline and the text), 5 anything else.
int colourClass(const unsigned char* rgb) {
    const int r = rgb[0], g = rgb[1], b = rgb[2];
    if (r > 200 && g > 200 && b > 200) return 0;
    if (r < 80 && g < 80 && b < 80) return 4;
    if (r > 150 && g < 90 && b < 90) return 1;
    if (b > 150 && r < 90 && g < 110) return 2;
    if (g > 100 && r < 90 && b < 100) return 3;
    return 5;
}

constexpr int kGridW = 20, kGridH = 12;

// Per colour, the cells of a 20 × 12 grid over the drawing's extent (the
// box round every pixel that is not white: the metafiles hold the shapes'
// extent, the reference the whole page) that the colour covers for at
// least a quarter.
std::vector<std::vector<bool>> colourMasks(const std::string& rgb, int width, int height) {
    const auto at = [&](int x, int y) { return reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (y * width + x); };
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (colourClass(at(x, y)) != 0)
                left = std::min(left, x), right = std::max(right, x + 1), top = std::min(top, y), bottom = std::max(bottom, y + 1);
    std::vector<std::vector<int>> counts(6, std::vector<int>(kGridW * kGridH, 0));
    std::vector<int> cellPixels(kGridW * kGridH, 0);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const int cell = (y - top) * kGridH / (bottom - top) * kGridW + (x - left) * kGridW / (right - left);
            ++counts[colourClass(at(x, y))][cell];
            ++cellPixels[cell];
        }
    std::vector<std::vector<bool>> masks(6, std::vector<bool>(kGridW * kGridH));
    for (int c = 0; c < 6; ++c)
        for (int i = 0; i < kGridW * kGridH; ++i) masks[c][i] = cellPixels[i] > 0 && counts[c][i] * 4 >= cellPixels[i];
    return masks;
}

double intersectionOverUnion(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) both += a[i] && b[i], either += a[i] || b[i];
    return either == 0 ? 1 : double(both) / either;
}

TEST_F(MetafileFrame, LibreOfficesWmfAndEmfShowTheirShapesWhereItsOwnRenderingHasThem) {
    const auto reference = codecs::image::readPngPicture(test::imageFixture("metafile_shapes_reference.png"),
                                                         {1 << 26, 1 << 26, {}, false});
    ASSERT_EQ(reference.error, "");
    const auto expected = colourMasks(test::pictureRgb(reference.picture), reference.picture.info.bmiHeader.biWidth,
                                      reference.picture.info.bmiHeader.biHeight);
    CPkdApp app({}, "");
    start(app, {{"shapes.emf", test::imageFixture("metafile_shapes.emf")},
                {"shapes.wmf", test::imageFixture("metafile_shapes.wmf")}});
    struct Case {
        const char* name;
        int width, height;  // the placeable box at 96 dpi; the frame on the reference device
    } cases[] = {{"shapes.emf", 377, 219}, {"shapes.wmf", 375, 215}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const codecs::image::Picture shown = show(*app.frame(), c.name);
        ASSERT_EQ(shown.info.bmiHeader.biBitCount, 24);
        ASSERT_EQ(shown.info.bmiHeader.biWidth, c.width);
        ASSERT_EQ(shown.info.bmiHeader.biHeight, c.height);
        const auto got = colourMasks(test::pictureRgb(shown), c.width, c.height);
        // The thin line and the text (in another font's widths) cover few
        // cells, each one step off costing more; without the line 0.3.
        const struct {
            const char* name;
            double least;
        } colours[] = {{"white", 0.8}, {"red rectangle", 0.8}, {"blue ellipse", 0.8}, {"green triangle", 0.8},
                       {"black line and text", 0.7}};
        for (int colour = 0; colour < 5; ++colour)
            EXPECT_GE(intersectionOverUnion(got[colour], expected[colour]), colours[colour].least) << colours[colour].name;
    }
    app.ExitInstance();
}

// A black rectangle over the right half of `box` (logical units).
std::string rightHalfBlackWmf(const RECT& box, const std::vector<std::string>& before = {}) {
    std::vector<std::string> records = before;
    records.push_back(test::wmfRecord(0x02FC, {0, 0, 0, 0}));  // a solid black brush
    records.push_back(test::wmfRecord(0x012D, {0}));
    const int middle = (box.left + box.right) / 2;
    records.push_back(test::wmfRecord(0x041B, {box.bottom, box.right, box.top, middle}));
    return test::wmf(records);
}

// Whether the picture's right half is dark and its left half white, along
// its middle row (clear of the edges, where smoothing blends).
bool rightHalfIsBlack(const codecs::image::Picture& picture) {
    const int w = picture.info.bmiHeader.biWidth, h = picture.info.bmiHeader.biHeight;
    const std::string rgb = test::pictureRgb(picture);
    const auto value = [&](int x) { return static_cast<unsigned char>(rgb[3 * (static_cast<std::size_t>(h / 2) * w + x)]); };
    return value(w / 4) == 255 && value(w * 3 / 4) == 0;
}

TEST_F(MetafileFrame, PicturesTakeTheSizeTheirFileGivesDividedWhenVeryLarge) {
    const RECT plainBox{0, 0, 100, 60};
    // An enhanced frame 210 mm wide, 100 high on a device of 320 mm and
    // 1280 pixels (240 mm and 960): 840 × 400 pixels of the device.
    const std::string enhanced = test::emf({test::emfRecord(39, {1, 0, 0, 0}), test::emfRecord(37, {1}),
                                            test::emfRecord(43, {420, 0, 840, 400})},
                                           {0, 0, 21000, 10000}, {1280, 960}, {320, 240});
    const std::string windowExtent = test::wmfRecord(0x020C, {200, 300});
    struct Case {
        const char* name;
        std::string file;
        int width, height, divisor;
    } cases[] = {
        {"a_plain.wmf", rightHalfBlackWmf(plainBox), 100, 60, 1},
        {"b_placeable.wmf", test::placeable({0, 0, 1440, 720}, 1440) + rightHalfBlackWmf({0, 0, 1440, 720}), 96, 48, 1},
        // No box: the window extent the records set, as pixels.
        {"c_empty_box.wmf", test::placeable({0, 0, 0, 0}, 1440) + rightHalfBlackWmf({0, 0, 300, 200}, {windowExtent}),
         300, 200, 1},
        {"d_frame.emf", enhanced, 841, 401, 1},
        // 5000 × 5000 (25 million pixels) at half size, 8000 × 6000 at an eighth.
        {"e_large.wmf", test::placeable({0, 0, 4990, 4990}, 96) + rightHalfBlackWmf({0, 0, 4990, 4990}), 2500, 2500, 2},
        {"f_larger.wmf", test::placeable({0, 0, 7984, 5988}, 96) + rightHalfBlackWmf({0, 0, 7984, 5988}), 1000, 750, 8},
        // Only a lower-case "emf" names an enhanced metafile.
        {"g_upper.EMF", rightHalfBlackWmf(plainBox), 100, 60, 1},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) files.emplace_back(c.name, c.file);
    files.emplace_back("h_upper_enhanced.EMF", enhanced);
    CPkdApp app({}, "");
    start(app, files);
    const TextPaneModel& pane = app.frame()->TextPane()->model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const codecs::image::Picture shown = show(*app.frame(), c.name);
        EXPECT_EQ(shown.info.bmiHeader.biWidth, c.width);
        EXPECT_EQ(shown.info.bmiHeader.biHeight, c.height);
        EXPECT_EQ(pane.compress_div, c.divisor);
        EXPECT_TRUE(rightHalfIsBlack(shown));
    }
    // An enhanced metafile named in upper case is read as a Windows one,
    // which it is not: no picture.
    show(*app.frame(), "h_upper_enhanced.EMF");
    EXPECT_EQ(app.frame()->TextPane()->control().GetWindowText(),
              test::asShown(res::LoadStr(res::kStrPictureNotShownYet)));
    app.ExitInstance();
}

TEST_F(MetafileFrame, CtrlHeldAtZoomStepSixRendersAtDoubleSizeAndTheZoomReturnsToFive) {
    // 600 × 500 pixels: box 599 × 499 at 96 units an inch.
    const RECT box{0, 0, 599, 499};
    CPkdApp app({}, "");
    start(app, {{"a.wmf", test::placeable(box, 96) + rightHalfBlackWmf(box)}});
    CMainFrame& frame = *app.frame();
    ASSERT_EQ(show(frame, "a.wmf").info.bmiHeader.biWidth, 600);
    TextPaneModel& pane = frame.TextPane()->model();
    frame.ActivateTextPane(1);
    ASSERT_TRUE(frame.router().route(res::kCmdZoomIn));
    ASSERT_EQ(pane.zoom_step, 6);
    auto& control = frame.TextPane()->control();
    QTest::keyPress(&control, Qt::Key_Control);
    EXPECT_TRUE(frame.router().route(res::kCmdWrap));
    QTest::keyRelease(&control, Qt::Key_Control);
    const codecs::image::Picture shown = shownPicture(frame);
    EXPECT_EQ(shown.info.bmiHeader.biWidth, 1200);
    EXPECT_EQ(shown.info.bmiHeader.biHeight, 1000);
    EXPECT_TRUE(rightHalfIsBlack(shown));
    EXPECT_EQ(pane.zoom_step, 5);
    EXPECT_EQ(app.document()->img_zoom, 5);
    app.ExitInstance();
}

TEST_F(MetafileFrame, ABoxOfMillionsOfPixelsASideIsRefusedWithTheMemoryMessage) {
    // 32767 units at one an inch: over 3 million pixels a side, still
    // 390,000 after the divisor 8.
    const RECT box{0, 0, 32767, 32767};
    CPkdApp app({}, "");
    start(app, {{"huge.wmf", test::placeable(box, 1) + rightHalfBlackWmf(box)}});
    test::BoxAnswerer answer(QMessageBox::Ok);
    const codecs::image::Picture shown = show(*app.frame(), "huge.wmf");
    EXPECT_TRUE(answer.answered());
    EXPECT_TRUE(answer.text().contains(QString::fromUtf8("メモリーが足りません"))) << answer.text().toStdString();
    EXPECT_NE(shown.info.bmiHeader.biBitCount, 24) << "no picture";
    EXPECT_EQ(app.document()->img_bits_owner, 0);
    app.ExitInstance();
}

}  // namespace
