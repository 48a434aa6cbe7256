// Pictures inside the real program: the list cursor on a BMP file brings it
// through the file-open dispatcher into the text pane, which paints it over
// its control. The painted pixels (the pane's viewport grabbed) show the
// picture's colours at their places, as the name tag turns, mirrors or
// zooms it, and status pane 0 names its size and zoom.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "codecs/image/bmp_reader.h"
#include "codecs/image/bmp_test_support.h"
#include "codecs/image/jpeg_oracle.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/status_pane.h"
#include "platform/ui/command_router.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/image_test_picture.h"
#include "textview/ui/pkd_view.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// A w × h picture in four quadrants: red, green above blue, yellow (24
// bits), or grey levels 0, 85, 170, 255 (8 bits).
test::TestPicture quadrants(int w, int h, int bits) {
    return test::makePicture(w, h, bits, [&](int x, int y) -> std::uint32_t {
        const int q = (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0);
        if (bits == 8) return static_cast<std::uint32_t>(q * 85);
        const std::uint32_t colours[] = {kRed, kGreen, kBlue, kYellow};
        return colours[q];
    });
}

std::string bmpFile(const test::TestPicture& p) {
    test::BmpFields f;
    f.width = p.width();
    f.height = p.height();
    f.bits = p.info.bmiHeader.biBitCount;
    f.paletteEntries = f.bits <= 8 ? 1u << f.bits : 0;
    return test::buildBmp(f, std::string(p.rows.begin(), p.rows.end()));
}

std::uint32_t pixelRgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The text the control holds for `message`: one CR for each CR LF.
std::string asShown(std::string message) {
    for (std::size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n", at + 1))
        message.erase(at + 1, 1);
    return message;
}

std::uint32_t fromColorRef(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

class ImageDisplayInTheProgram : public test::ProgramFixture {
protected:
    // Writes the picture alone into a folder of its own (the cursor opens
    // every file it passes) and moves the first list's cursor onto it.
    void ShowFromTheList(CPkdApp& app, const std::string& name, const test::TestPicture& picture) {
        const std::string folder = "pictures" + std::to_string(++m_folders);
        ::mkdir((home / folder).c_str(), 0755);
        test::writeHostFile(home / (folder + "/" + name), bmpFile(picture));
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\" + folder, 1);
        frame.ListPane(1)->model().cursor_index = 0;
        MoveOnto(app, name);
    }
    // Down keys in the first list until its cursor stands on `name`.
    static void MoveOnto(CPkdApp& app, const std::string& name) {
        FlistModel& list = app.frame()->ListPane(1)->model();
        for (int i = 0; i < 4 && FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index) != name; ++i)
            QTest::keyClick(app.frame()->ListPane(1), Qt::Key_Down);
        ASSERT_EQ(FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index), name);
    }
    std::string Folder() const { return "pictures" + std::to_string(m_folders); }
    static QImage Painted(CMainFrame& frame) { return frame.TextPane()->control().viewport()->grab().toImage(); }
    static std::string Status() { return g_status_bar->GetPaneText(platform::kPaneMessage); }

private:
    int m_folders = 0;
};

TEST_F(ImageDisplayInTheProgram, APictureUnderTheListCursorIsPaintedAsItsNameTagSays) {
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    struct Case {
        const char* name;
        int bits;
        const char* status;
        int width, height;  // as shown
        std::vector<Probe> probes;
    } cases[] = {
        {"a.bmp", 24, "W40 x H20 x 24bits  1/1", 40, 20, {{10, 5, kRed}, {30, 5, kGreen}, {10, 15, kBlue}, {30, 15, kYellow}}},
        {"b.bmp", 8, "W40 x H20 x 8bits  1/1", 40, 20, {{10, 5, 0}, {30, 5, 0x555555}, {10, 15, 0xAAAAAA}, {30, 15, 0xFFFFFF}}},
        // %H mirrors left to right.
        {"c%H.bmp", 24, "W40 x H20 x 24bits  1/1", 40, 20, {{10, 5, kGreen}, {30, 5, kRed}, {10, 15, kYellow}}},
        // %R turns a quarter clockwise: the left column comes on top.
        {"d%R.bmp", 24, "W20 x H40 x 24bits  1/1  + 90deg", 20, 40, {{5, 10, kBlue}, {15, 10, kRed}, {5, 30, kYellow}, {15, 30, kGreen}}},
        // %6 enlarges twice.
        {"e%6.bmp", 24, "W80 x H40 x 24bits  x 2", 80, 40, {{20, 10, kRed}, {60, 10, kGreen}, {20, 30, kBlue}, {79, 39, kYellow}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPkdApp app({}, "");
        ASSERT_TRUE(app.InitInstance());
        ShowFromTheList(app, c.name, quadrants(40, 20, c.bits));
        EXPECT_EQ(Status(), c.status);
        const QImage painted = Painted(*app.frame());
        ASSERT_GT(painted.width(), c.width + 10);
        ASSERT_GT(painted.height(), c.height + 10);
        for (const Probe& p : c.probes) EXPECT_EQ(pixelRgb(painted, p.x, p.y), p.rgb) << p.x << "," << p.y;
        // Right of and below the picture the pane's background is filled.
        const std::uint32_t back = fromColorRef(app.document()->tx_back);
        EXPECT_EQ(pixelRgb(painted, c.width + 5, 2), back);
        EXPECT_EQ(pixelRgb(painted, 2, c.height + 5), back);
        app.ExitInstance();
    }
}

TEST_F(ImageDisplayInTheProgram, FitToWindowShowsAWidePictureAtSeventyPercent) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    const int window = app.frame()->TextPane()->width();
    // Wider than the pane by 10 / 7: the ratio is 70, step 5 with fine 7.
    const int wide = window * 10 / 7;
    ShowFromTheList(app, "wide%0.bmp", quadrants(wide, 40, 24));
    const std::string status = Status();
    EXPECT_NE(status.find(" x70%"), std::string::npos) << status;
    EXPECT_EQ(status.rfind("W" + std::to_string(wide * 7 / 10) + " x H28 x 24bits ", 0), 0u) << status;
    const QImage painted = Painted(*app.frame());
    EXPECT_EQ(pixelRgb(painted, 2, 2), kRed);
    EXPECT_EQ(pixelRgb(painted, wide * 7 / 10 - 3, 2), kGreen) << "the right edge is in the window";
    app.ExitInstance();
}

TEST_F(ImageDisplayInTheProgram, TheNextFileATextIsShownWithoutThePictureOverIt) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    ShowFromTheList(app, "a.bmp", quadrants(40, 20, 24));
    ASSERT_EQ(pixelRgb(Painted(*app.frame()), 10, 5), kRed);
    test::writeHostFile(home / (Folder() + "/b.txt"), "plain text\r\n");
    app.frame()->ListPane(1)->model().EnterFolder("C:\\" + Folder(), 1);
    MoveOnto(app, "b.txt");
    EXPECT_EQ(app.frame()->TextPane()->control().GetWindowText(), "plain text\r") << "one CR a paragraph";
    const QImage painted = Painted(*app.frame());
    for (const auto& [x, y] : {std::pair{10, 5}, std::pair{30, 15}}) EXPECT_NE(pixelRgb(painted, x, y), kRed) << x << "," << y;
    EXPECT_NE(pixelRgb(painted, 30, 15), kYellow);
    app.ExitInstance();
}

// A 5-6-5 bit-field BMP of a photograph (make_bmp_bitfields.py) is
// painted in its own colours: each channel within the bits its mask drops.
TEST_F(ImageDisplayInTheProgram, AFiveSixFiveBitmapIsPaintedInItsOwnColours) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    const auto ref = codecs::image::readBmp(test::bmpFixture("bitfields_ref.bmp"), {});
    ASSERT_TRUE(ref.error.empty());
    ShowFromTheList(app, "a.bmp", quadrants(40, 20, 24));
    test::writeHostFile(home / (Folder() + "/b.bmp"), test::bmpFixture("bitfields_565.bmp"));
    app.frame()->ListPane(1)->model().EnterFolder("C:\\" + Folder(), 1);
    MoveOnto(app, "b.bmp");
    const QImage painted = Painted(*app.frame());
    const BITMAPINFOHEADER& h = ref.picture.info.bmiHeader;
    for (int y = 0; y < h.biHeight; ++y)
        for (int x = 0; x < h.biWidth; ++x) {
            const std::uint32_t want = test::pixelOf(h, ref.picture.bits, x, y), got = pixelRgb(painted, x, y);
            const int slack[3] = {7, 3, 7};  // blue, green, red
            for (int i = 0; i < 3; ++i) {
                const int below = static_cast<int>(want >> (8 * i) & 255) - static_cast<int>(got >> (8 * i) & 255);
                ASSERT_TRUE(below >= 0 && below <= slack[i]) << x << "," << y << " channel " << i;
            }
        }
    app.ExitInstance();
}

// The rotation command (the list's P key, the router's font toggle on a
// picture) turns the shown picture a quarter clockwise each time.
TEST_F(ImageDisplayInTheProgram, TheRotationCommandTurnsTheShownPicture) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    ShowFromTheList(app, "a.bmp", quadrants(40, 20, 24));
    ASSERT_EQ(pixelRgb(Painted(*app.frame()), 10, 5), kRed);
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    const std::vector<Probe> quarter = {{5, 10, kBlue}, {15, 10, kRed}, {5, 30, kYellow}, {15, 30, kGreen}};
    const std::vector<Probe> half = {{10, 5, kYellow}, {30, 5, kBlue}, {10, 15, kGreen}, {30, 15, kRed}};
    QTest::keyClick(app.frame()->ListPane(1), Qt::Key_P);
    EXPECT_EQ(Status(), "W20 x H40 x 24bits  1/1  + 90deg");
    QImage painted = Painted(*app.frame());
    for (const Probe& p : quarter) EXPECT_EQ(pixelRgb(painted, p.x, p.y), p.rgb) << "P: " << p.x << "," << p.y;
    ASSERT_TRUE(app.frame()->router().route(res::kCmdFontToggle));
    painted = Painted(*app.frame());
    for (const Probe& p : half) EXPECT_EQ(pixelRgb(painted, p.x, p.y), p.rgb) << "router: " << p.x << "," << p.y;
    app.ExitInstance();
}

// The list's O key mirrors the shown picture left to right, and again
// gives it back as it was.
TEST_F(ImageDisplayInTheProgram, TheOKeyMirrorsTheShownPicture) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    ShowFromTheList(app, "a.bmp", quadrants(40, 20, 24));
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    const std::vector<Probe> original = {{10, 5, kRed}, {30, 5, kGreen}, {10, 15, kBlue}, {30, 15, kYellow}};
    const std::vector<Probe> mirrored = {{10, 5, kGreen}, {30, 5, kRed}, {10, 15, kYellow}, {30, 15, kBlue}};
    QImage painted = Painted(*app.frame());
    for (const Probe& p : original) ASSERT_EQ(pixelRgb(painted, p.x, p.y), p.rgb) << "shown: " << p.x << "," << p.y;
    QTest::keyClick(app.frame()->ListPane(1), Qt::Key_O);
    painted = Painted(*app.frame());
    for (const Probe& p : mirrored) EXPECT_EQ(pixelRgb(painted, p.x, p.y), p.rgb) << "mirrored: " << p.x << "," << p.y;
    QTest::keyClick(app.frame()->ListPane(1), Qt::Key_O);
    painted = Painted(*app.frame());
    for (const Probe& p : original) EXPECT_EQ(pixelRgb(painted, p.x, p.y), p.rgb) << "back: " << p.x << "," << p.y;
    app.ExitInstance();
}

// A picture the program cannot show yet (a progressive JPEG, a TIFF, a
// metafile) says so in the pane, and the picture shown before it is gone.
TEST_F(ImageDisplayInTheProgram, APictureThatCannotBeShownYetSaysSoAndLeavesNoEarlierPicture) {
    test::TempDir work;
    const auto progressive = test::cjpeg(work, test::syntheticPicture(40, 20, 3), {"-progressive"});
    ASSERT_TRUE(progressive);
    std::string placeableWmf = "\xD7\xCD\xC6\x9A";
    placeableWmf.resize(100, '\0');
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"b.jpg", *progressive},
        {"b.tif", std::string("II*\0\x08\0\0\0", 8) + std::string(100, '\0')},
        {"b.wmf", placeableWmf},
        {"b.emf", std::string(100, '\1')},
    };
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFromTheList(app, "a.bmp", quadrants(40, 20, 24));
        ASSERT_EQ(pixelRgb(Painted(*app.frame()), 10, 5), kRed);
        test::writeHostFile(home / (Folder() + "/" + c.name), c.bytes);
        app.frame()->ListPane(1)->model().EnterFolder("C:\\" + Folder(), 1);
        MoveOnto(app, c.name);
        EXPECT_EQ(app.frame()->TextPane()->control().GetWindowText(), asShown(res::LoadString(res::kStrPictureNotShownYet)));
        const QImage painted = Painted(*app.frame());
        for (const auto& [x, y, rgb] : {std::tuple{10, 5, kRed}, std::tuple{30, 5, kGreen}, std::tuple{10, 15, kBlue},
                                        std::tuple{30, 15, kYellow}})
            EXPECT_NE(pixelRgb(painted, x, y), rgb) << x << "," << y;
    }
    app.ExitInstance();
}

}  // namespace
