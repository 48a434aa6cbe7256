// The common dialogs on the Windows notions: colours as COLORREF, fonts
// with their character set and pitch, file names as system paths; and the
// dialog layout's unit conversion.
#include "platform/host_path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog_layout.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/qt_text.h"
#include "support/temp_dir.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Runs the colour, font and save-file dialogs for real and checks what comes back through the
// caller's variables; the last test measures a dialog template laid out on a plain QDialog. Each
// dialog call blocks in an event loop of its own, so its ModalDriver step has to be queued before
// the call. The driver's timer then finds the open dialog, changes it and accepts or rejects it,
// after which the call returns to the test.
TEST(CommonDialogsTest, ColourComesBackAsBgrAndCancelKeepsTheStart) {
    test::ModalDriver driver;
    driver.then<QColorDialog>([](QColorDialog& d) {
        EXPECT_EQ(d.currentColor(), QColor(0x10, 0x20, 0x30));
        d.setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
        d.accept();
    });
    COLORREF colour = RGB(0x10, 0x20, 0x30);
    EXPECT_TRUE(platform::ui::ChooseColour(nullptr, colour));
    // A COLORREF keeps red in its low byte, so QColor(0xAA, 0xBB, 0xCC) reads back as 0xCCBBAA.
    EXPECT_EQ(colour, 0xCCBBAAu);

    driver.then<QColorDialog>([](QColorDialog& d) {
        // Red is chosen before the reject, so a call that copied the current colour whatever the
        // answer would be caught below.
        d.setCurrentColor(Qt::red);
        d.reject();
    });
    EXPECT_FALSE(platform::ui::ChooseColour(nullptr, colour));
    EXPECT_EQ(colour, 0xCCBBAAu);
    EXPECT_TRUE(driver.done());
}

TEST(CommonDialogsTest, FontCarriesItsCharsetAndPitch) {
    struct Case {
        const char* start;
        const char* family;
        const char* face;
        BYTE charset;
        // Pitch sits in the low bits and family in the high four, as in LOGFONT: 0x31 is
        // FIXED_PITCH (1) plus FF_MODERN (0x30).
        int pitchAndFamily;
    };
    const Case cases[] = {
        {"Courier New", "IPAGothic", "IPAGothic", 128, 0x31},  // fixed pitch, modern
        {"Courier New", "IPAPMincho", "IPAPMincho", 128, 0x12},  // variable, roman
        {"Courier New", "DejaVu Sans", "DejaVu Sans", 0, 0x22},  // variable, swiss
        {"Arial", "DejaVu Sans", "Arial", 0, 0x22},  // Arial's own substitute keeps the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        test::ModalDriver driver;
        driver.then<QFontDialog>([&](QFontDialog& d) {
            d.setCurrentFont(QFont(QString::fromUtf8(c.family)));
            d.accept();
        });
        // Neither this code nor the step sets a size, so the 12 points expected below are the ones
        // FontChoice starts with.
        platform::ui::FontChoice font;
        font.face = c.start;
        EXPECT_TRUE(platform::ui::ChooseFont(nullptr, font));
        EXPECT_EQ(font.face, c.face);
        EXPECT_EQ(font.charset, c.charset);
        EXPECT_EQ(font.pitchAndFamily, c.pitchAndFamily);
        EXPECT_EQ(font.points, 12) << "the size stays as given";
    }
}

TEST(CommonDialogsTest, SaveDialogGivesTheSystemPath) {
    test::TempDir dir;
    const std::string host = dir / "保存.txt";
    test::ModalDriver driver;
    driver.then<QFileDialog>([&](QFileDialog& d) {
        d.selectFile(QString::fromStdString(host));
        // QFileDialog's accept is protected but QDialog's is public; the cast gets past the access
        // check, and the virtual call still runs the file dialog's version.
        static_cast<QDialog&>(d).accept();  // the file dialog's own accept checks the name
    });
    std::string path;
    EXPECT_TRUE(platform::ui::GetSaveFileName(nullptr, "save", path, "Text (*.txt)"));
    EXPECT_EQ(path, platform::toSystemPath(host));
    EXPECT_EQ(platform::toHostPath(path).path, host);
}

TEST(DialogLayoutTest, DialogUnitsScaleByTheFont) {
    static constexpr platform::DialogItem kItems[] = {
        {platform::DialogItem::Edit, 7, "", 8, 16, 40, 12, platform::DialogItem::kPassword},
        {platform::DialogItem::Static, -1, "x", 0, 0, 10, 8},
    };
    const platform::DialogTemplate tmpl{1, "t", 100, 50, kItems};
    QDialog dialog;
    const platform::ui::DialogLayout layout(dialog, tmpl);
    EXPECT_GT(layout.baseX(), 0);
    EXPECT_GT(layout.baseY(), 0);
    EXPECT_EQ(layout.items().size(), 1u) << "controls without an id are not listed";
    auto* edit = qobject_cast<QLineEdit*>(layout.item(7));
    ASSERT_NE(edit, nullptr);
    // A horizontal unit is a quarter of baseX and a vertical one an eighth of baseY: x 8 gives 2 *
    // baseX, width 40 gives 10 * baseX. The height multiplies before it divides, since 12 / 8
    // first would round down to 1.
    EXPECT_EQ(edit->geometry(), QRect(2 * layout.baseX(), 2 * layout.baseY(), 10 * layout.baseX(),
                                      12 * layout.baseY() / 8));
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.size(), QSize(25 * layout.baseX(), 50 * layout.baseY() / 8));
    EXPECT_EQ(layout.item(99), nullptr);
}

}  // namespace
