// The list's picture commands inside the real program. Marked pictures
// (a photograph as Pillow writes it in 24 and 8 bits) turned with the P
// key and mirrored with the O key are saved as the text pane shows them
// beside their sources, which Pillow reads back with the pixels of its own
// transpose of the sources. One marked picture goes under the name of the
// save dialog with the format's extension. A save into a read-only folder
// says so and writes no file. A PDF save is one page of the picture as
// shown, which poppler reads and renders. Every picture command of the
// list has its handler and its update.
#include "app/input_dlg.h"
#include "support/test_paths.h"
#include "app/list_edit_fixture.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/status_bar.h"
#include "platform/status_pane.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/picture_oracle.h"
#include "support/picture_pixels.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace {

const std::string kPhoto = std::string(DUOPAN_TEST_DATA) + "/codecs/image/photo_face.jpg";

test::RgbPicture rgbOf(const test::OraclePicture& p) { return {p.width, p.height, p.rgb}; }

// What poppler makes of a PDF: pdfinfo's page count and page size, and
// the first page rendered at 72 dots per inch, a pixel a point. The page
// is rendered by pdftocairo: pdftoppm's own renderer resamples an image
// even drawn one to one (a row doubled here and there, 25 to 27 dB off
// the exact pixels on photographs, in any PDF), and would hide whether the
// picture lies on the page pixel for pixel.
struct PopplerView {
    int pages = -1;
    std::string size;
    std::optional<test::OraclePicture> page;
};

PopplerView popplerView(const std::string& pdf, const std::string& prefix) {
    PopplerView view;
    const std::string info = test::runProcess({"pdfinfo", pdf}).output;
    if (const std::size_t at = info.find("Pages:"); at != std::string::npos) view.pages = std::atoi(info.c_str() + at + 6);
    if (const std::size_t at = info.find("Page size:"); at != std::string::npos) {
        const std::size_t from = info.find_first_not_of(' ', at + 10);
        view.size = info.substr(from, info.find('\n', from) - from);
    }
    test::runProcess({"pdftocairo", "-png", "-r", "72", "-singlefile", pdf, prefix});
    view.page = test::oraclePixels(prefix + ".png", false, 0);
    return view;
}

std::string pointsOf(const test::OraclePicture& p) {
    return std::to_string(p.width) + " x " + std::to_string(p.height) + " pts";
}

// A folder nothing can be written into, also for root: a read-only tmpfs
// where mounting is allowed, else a folder without write permission.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : m_folder(std::move(folder)) {
        ::mkdir(m_folder.c_str(), 0755);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        if (!m_mounted) ::chmod(m_folder.c_str(), 0555);
    }
    ~ReadOnlyFolder() {
        if (m_mounted) ::umount(m_folder.c_str());
        ::chmod(m_folder.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string m_folder;
    bool m_mounted = false;
};

class ImageOpsFrame : public test::ListEditFixture {
protected:
    void SetUp() override {
        ListEditFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        ASSERT_TRUE(test::writeOracleBmp(kPhoto, home / "work/a.bmp", false));
        ASSERT_TRUE(test::writeOracleBmp(kPhoto, home / "work/b.bmp", true));
        test::writeHostFile(home / "work/c.txt", "text\r\n");
        StartInWork();
    }
    // Down keys from the list's top onto the file, at least one, so that
    // it is opened again even when it is shown.
    void CursorOnto(const std::string& name) {
        list().setFocus();
        list().model().cursor_index = 0;
        for (int i = 0; i < 8 && (i == 0 || listPath() != "C:\\work\\" + name); ++i) QTest::keyClick(&list(), Qt::Key_Down);
        ASSERT_EQ(listPath(), "C:\\work\\" + name);
    }
    // The list's first `count` files marked: Down onto the first, Shift+Down.
    void MarkFirst(int count) {
        CursorOnto("a.bmp");
        QTest::keyPress(&list(), Qt::Key_Shift);
        for (int i = 1; i < count; ++i) QTest::keyClick(&list(), Qt::Key_Down);
        QTest::keyRelease(&list(), Qt::Key_Shift);
        const auto& marked = list().model().entry_marked;
        ASSERT_EQ(std::count(marked.begin(), marked.end(), 1), count);
    }
    // The next input dialog gets `text` and OK; its prompt is kept.
    void AnswerInput(const std::string& text) {
        dialogs.then<CInputDlg>([this, text](CInputDlg& d) {
            prompt = d.m_prompt;
            d.m_inputEdit->setText(QString::fromStdString(text));
            d.OnOK();
        });
    }
    // The next file dialog is answered with this host path; the name it
    // proposed is kept.
    void ChooseInSaveDialog(const std::string& hostPath) {
        dialogs.then<QFileDialog>([this, hostPath](QFileDialog& d) {
            proposed = d.selectedFiles().value(0).toStdString();
            d.selectFile(QString::fromStdString(hostPath));
            static_cast<QDialog&>(d).accept();
        });
    }
    bool Route(int id) { return app.frame()->router().route(id); }
    static std::vector<std::string> Files(const std::string& hostFolder) { return test::filesIn(hostFolder); }

    test::ModalDriver dialogs;
    std::string prompt, proposed;
};

// P turns the shown picture a quarter clockwise and O mirrors it: the
// pane's order is mirror, then turn. Each marked picture is saved as
// shown, BMP exactly, JPEG close to it, and the list shows the last one.
TEST_F(ImageOpsFrame, MarkedPicturesAreSavedTurnedAndMirroredAsShown) {
    struct Case {
        int command;
        const char* extension;
        double minPsnr;  // infinity: the same pixels
    } cases[] = {
        {res::kCmdSaveImageBmp, ".bmp", std::numeric_limits<double>::infinity()},
        {res::kCmdSaveImageJpegStandard, ".jpg", 30},
    };
    CursorOnto("a.bmp");
    QTest::keyClick(&list(), Qt::Key_P);
    QTest::keyClick(&list(), Qt::Key_O);
    ::mkdir((home / "saved").c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        MarkFirst(2);
        if (HasFatalFailure()) return;
        AnswerInput("_t");
        ASSERT_TRUE(Route(c.command));
        ASSERT_TRUE(dialogs.done());
        EXPECT_EQ(prompt, "scale =  1/1    rot = + 90 deg\r\n\r\n" + res::LoadString(res::kStrAddedNameCharacters) +
                              "     ****s." + std::string(c.extension + 1));
        for (const char* name : {"a", "b"}) {
            SCOPED_TRACE(name);
            const auto want = test::oraclePixels(home / (std::string("work/") + name + ".bmp"), true, 1);
            const auto got = test::oraclePixels(home / (std::string("work/") + name + "_t" + c.extension), false, 0);
            ASSERT_TRUE(want);
            ASSERT_TRUE(got) << "Pillow cannot read the saved file";
            ASSERT_EQ(got->width, 79);
            ASSERT_EQ(got->height, 89);
            EXPECT_GE(test::psnr(rgbOf(*got), rgbOf(*want)), c.minPsnr);
        }
        EXPECT_EQ(listPath(), "C:\\work\\b_t" + std::string(c.extension)) << "the last saved picture is shown";
        // Out of the way of the next case's marks.
        for (const char* name : {"a_t", "b_t"})
            std::filesystem::rename(home / (std::string("work/") + name + c.extension),
                                    home / (std::string("saved/") + name + c.extension));
        list().model().EnterFolder("C:\\work", 1);
    }
}

// A marked file that is no picture is passed over with the message that
// there is no picture; the pictures around it are saved.
TEST_F(ImageOpsFrame, AMarkedFileThatIsNoPictureGetsNoCopyOfTheLastPicture) {
    MarkFirst(3);
    ASSERT_FALSE(HasFatalFailure());
    AnswerInput("s");
    test::EveryBoxYes boxes;
    ASSERT_TRUE(Route(res::kCmdSaveImageBmp));
    ASSERT_TRUE(dialogs.done());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].toStdString(), platform::sjisToUtf8(res::LoadString(res::kStrNotAPicture)));
    EXPECT_TRUE(std::filesystem::exists(home / "work/as.bmp"));
    EXPECT_TRUE(std::filesystem::exists(home / "work/bs.bmp"));
    EXPECT_FALSE(std::filesystem::exists(home / "work/cs.bmp"));
}

// Esc pressed while several pictures are saved, and the question that
// follows answered Yes, stops after the picture being saved: it stays
// and is shown.
TEST_F(ImageOpsFrame, EscStopsASaveOfSeveralAfterTheCurrentPicture) {
    MarkFirst(2);
    ASSERT_FALSE(HasFatalFailure());
    dialogs.then<CInputDlg>([this](CInputDlg& d) {
        d.m_inputEdit->setText("s");
        d.OnOK();
        test::postKey(&list(), Qt::Key_Escape);
    });
    test::BoxAnswerer yes(QMessageBox::Yes);
    ASSERT_TRUE(Route(res::kCmdSaveImageBmp));
    ASSERT_TRUE(dialogs.done());
    EXPECT_TRUE(yes.answered());
    EXPECT_EQ(yes.text().toStdString(), platform::sjisToUtf8(res::LoadString(res::kStrAbortQuestion)));
    EXPECT_TRUE(std::filesystem::exists(home / "work/as.bmp"));
    EXPECT_FALSE(std::filesystem::exists(home / "work/bs.bmp"));
    EXPECT_EQ(listPath(), "C:\\work\\as.bmp");
}

// One marked picture is written as it was read under the chosen name,
// which takes the format's extension.
TEST_F(ImageOpsFrame, OneMarkedPictureGoesUnderTheChosenNameWithTheFormatsExtension) {
    CursorOnto("a.bmp");
    QTest::keyClick(&list(), Qt::Key_P);  // the picture as read, not as turned
    ChooseInSaveDialog(home / "work/x.png");
    ASSERT_TRUE(Route(res::kCmdSaveImageJpegFine));
    ASSERT_TRUE(dialogs.done());
    EXPECT_EQ(std::filesystem::path(proposed).filename(), "a.jpeg");
    EXPECT_FALSE(std::filesystem::exists(home / "work/x.png"));
    const auto want = test::oraclePixels(home / "work/a.bmp", false, 0);
    const auto got = test::oraclePixels(home / "work/x.jpeg", false, 0);
    ASSERT_TRUE(want);
    ASSERT_TRUE(got) << "Pillow cannot read the saved file";
    EXPECT_GE(test::psnr(rgbOf(*got), rgbOf(*want)), 30);
    EXPECT_EQ(listPath(), "C:\\work\\x.jpeg");
}

// One marked picture saved as PNG keeps its pixels exactly.
TEST_F(ImageOpsFrame, OneMarkedPictureSavedAsPngKeepsItsPixels) {
    CursorOnto("a.bmp");
    QTest::keyClick(&list(), Qt::Key_P);
    ChooseInSaveDialog(home / "work/x.png");
    ASSERT_TRUE(Route(res::kCmdSaveImagePng));
    ASSERT_TRUE(dialogs.done());
    const auto want = test::oraclePixels(home / "work/a.bmp", false, 0);
    const auto got = test::oraclePixels(home / "work/x.png", false, 0);
    ASSERT_TRUE(want);
    ASSERT_TRUE(got) << "Pillow cannot read the saved file";
    EXPECT_EQ(test::psnr(rgbOf(*got), rgbOf(*want)), std::numeric_limits<double>::infinity());
    EXPECT_EQ(listPath(), "C:\\work\\x.png");
}

// A save that cannot be written says why in a box and leaves no file.
TEST_F(ImageOpsFrame, ASaveThatCannotBeWrittenSaysSoAndWritesNothing) {
    const ReadOnlyFolder locked(home / "locked");
    struct Case {
        int command;
        std::string chosen;  // host path
        std::string message;
    } cases[] = {
        {res::kCmdSaveImageBmp, home / "locked/p.bmp", res::LoadStringWith(res::kStrCannotWrite, "C:\\locked\\p.bmp")},
        {res::kCmdSaveImagePng, home / "locked/p.png", res::LoadStringWith(res::kStrCannotWrite, "C:\\locked\\p.png")},
    };
    const std::vector<std::string> before = Files(home / "work");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        CursorOnto("a.bmp");
        ChooseInSaveDialog(c.chosen);
        test::EveryBoxYes boxes;
        ASSERT_TRUE(Route(c.command));
        ASSERT_TRUE(dialogs.done());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0].toStdString(), platform::sjisToUtf8(c.message));
        EXPECT_EQ(Files(home / "work"), before);
        EXPECT_TRUE(Files(home / "locked").empty());
        EXPECT_EQ(listPath(), "C:\\work\\a.bmp") << "the source stays shown";
    }
}

// The list's binary view steps the cursor's file through binary, source
// (where its kind has one) and its kind's view, checked while it is not
// shown by its kind.
TEST_F(ImageOpsFrame, TheBinaryViewCyclesTheCursorsFileThroughItsViews) {
    test::writeHostFile(home / "work/e.html", "<html><body>hello</body></html>\r\n");
    list().model().EnterFolder("C:\\work", 1);
    struct Case {
        const char* name;
        std::vector<int> views;  // src_view after each command
    } cases[] = {
        {"c.txt", {1, 0}},
        {"e.html", {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CursorOnto(c.name);
        const std::string byKind = control().GetWindowText();
        for (const int view : c.views) {
            ASSERT_TRUE(Route(res::kCmdBinarySourceView));
            EXPECT_EQ(app.document()->src_view, view);
            EXPECT_EQ(app.frame()->router().update(res::kCmdBinarySourceView).checked, view > 0 ? 1 : 0);
            const std::string shown = control().GetWindowText();
            if (view == 0) {
                EXPECT_EQ(shown, byKind);
            } else {
                EXPECT_NE(shown, byKind) << view;
            }
            if (view == 2) {
                EXPECT_NE(shown.find("<body>"), std::string::npos) << shown;
            }
        }
    }
}

// The list's zoom keys: on a text they step the document's font size; on
// a picture at the largest or smallest step they do nothing.
TEST_F(ImageOpsFrame, TheZoomKeysStopAtAPicturesLimitsAndStepATextsFont) {
    CursorOnto("c.txt");
    const int size = app.document()->txtsiz;
    QTest::keyClick(&list(), Qt::Key_Period);
    EXPECT_NE(app.document()->txtsiz, size) << "the document's zoom of a text";
    // From 1:1 (step 5) up to the largest step 8, then down to 1.
    CursorOnto("a.bmp");
    struct Case {
        Qt::Key key;
        int steps;
        int zoom;
    } cases[] = {{Qt::Key_Period, 3, 8}, {Qt::Key_Comma, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        for (int i = 0; i < c.steps; ++i) QTest::keyClick(&list(), c.key);
        ASSERT_EQ(app.document()->img_zoom, c.zoom);
        const std::string status = g_status_bar->GetPaneText(platform::kPaneMessage);
        QTest::keyClick(&list(), c.key);
        EXPECT_EQ(app.document()->img_zoom, c.zoom);
        EXPECT_EQ(g_status_bar->GetPaneText(platform::kPaneMessage), status);
    }
}

// The document's Save As on a shown picture saves it as shown under the
// name the dialog gives, in the format of that name's type; the names it
// cannot write say why and leave no file.
TEST_F(ImageOpsFrame, SaveAsOfAShownPictureWritesItAsShownInTheFormatOfTheChosenName) {
    struct Case {
        const char* chosen;
        std::string message;  // empty: written
    } cases[] = {
        {"x.+bmp", res::LoadString(res::kStrMarkedBmpRefused)},
        {"x.png", ""},
        {"x.bmp", ""},
    };
    CursorOnto("a.bmp");
    QTest::keyClick(&list(), Qt::Key_P);
    const std::vector<std::string> before = Files(home / "work");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ChooseInSaveDialog(home / (std::string("work/") + c.chosen));
        test::EveryBoxYes boxes;
        ASSERT_TRUE(Route(res::kCmdSaveAs));
        ASSERT_TRUE(dialogs.done());
        EXPECT_EQ(std::filesystem::path(proposed).filename(), "a.bmp");
        if (!c.message.empty()) {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0].toStdString(), platform::sjisToUtf8(c.message));
            EXPECT_EQ(Files(home / "work"), before);
            continue;
        }
        EXPECT_TRUE(boxes.texts.empty());
        const auto want = test::oraclePixels(home / "work/a.bmp", false, 1);
        const auto got = test::oraclePixels(home / (std::string("work/") + c.chosen), false, 0);
        ASSERT_TRUE(want);
        ASSERT_TRUE(got) << "Pillow cannot read the saved file";
        EXPECT_EQ(test::psnr(rgbOf(*got), rgbOf(*want)), std::numeric_limits<double>::infinity());
    }
}

// The text pane's Save As of a shown picture writes it as shown in the
// chosen name's format; a name of a format it does not write says which it
// does and writes nothing.
TEST_F(ImageOpsFrame, ThePanesSaveAsOfAShownPictureWritesTheNamesFormatOrSaysWhichItWrites) {
    const struct {
        const char* chosen;
        std::string message;  // empty: written
    } cases[] = {{"p.gif", "Select a format within bmp,bmz,jpg,jpeg,png"}, {"p.png", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        CursorOnto("a.bmp");
        QTest::keyClick(&list(), Qt::Key_P);
        app.frame()->ActivateTextPane(0);
        ChooseInSaveDialog(home / (std::string("work/") + c.chosen));
        test::EveryBoxYes boxes;
        ASSERT_TRUE(Route(res::kCmdSaveAs));
        ASSERT_TRUE(dialogs.done());
        if (!c.message.empty()) {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0].toStdString(), c.message);
            EXPECT_FALSE(std::filesystem::exists(home / (std::string("work/") + c.chosen)));
            continue;
        }
        EXPECT_TRUE(boxes.texts.empty());
        const auto want = test::oraclePixels(home / "work/a.bmp", false, app.document()->img_rotate);
        const auto got = test::oraclePixels(home / (std::string("work/") + c.chosen), false, 0);
        ASSERT_TRUE(want);
        ASSERT_TRUE(got) << "Pillow cannot read the saved file";
        EXPECT_EQ(test::psnr(rgbOf(*got), rgbOf(*want)), std::numeric_limits<double>::infinity());
        EXPECT_EQ(listPath(), "C:\\work\\" + std::string(c.chosen));
    }
}

// Save As of a shown picture to a PDF name from the list: the PDF is one
// page of the picture as shown (turned here), a point a pixel.
TEST_F(ImageOpsFrame, SaveAsPdfOfAShownPictureIsOnePageOfThePictureAsShown) {
    CursorOnto("a.bmp");
    QTest::keyClick(&list(), Qt::Key_P);
    ChooseInSaveDialog(home / "work/x.pdf");
    test::EveryBoxYes boxes;
    ASSERT_TRUE(Route(res::kCmdSaveAs));
    ASSERT_TRUE(dialogs.done());
    EXPECT_TRUE(boxes.texts.empty());
    const auto want = test::oraclePixels(home / "work/a.bmp", false, 1);
    ASSERT_TRUE(want);
    const PopplerView view = popplerView(home / "work/x.pdf", home / "page");
    EXPECT_EQ(view.pages, 1);
    EXPECT_EQ(view.size, pointsOf(*want));
    ASSERT_TRUE(view.page) << "poppler rendered nothing";
    EXPECT_GE(test::psnr(rgbOf(*view.page), rgbOf(*want)), 35);
}

// The text pane's Save As to a PDF name: a JPEG shown as it is goes into
// the PDF byte for byte; turned, the picture as shown is encoded. Either
// way poppler shows one page of it, and the list stands on the PDF.
TEST_F(ImageOpsFrame, ThePanesSaveAsPdfCarriesTheShownJpegOrThePictureAsShown) {
    const std::string jpeg = test::readHostFile(kPhoto);
    test::writeHostFile(home / "work/f.jpg", jpeg);
    list().model().EnterFolder("C:\\work", 1);
    // The shown file's own JPEG decodes to Pillow's pixels exactly.
    constexpr double kSamePixels = std::numeric_limits<double>::infinity();
    const struct {
        const char* pdf;
        int quarterTurns;
    } cases[] = {{"y.pdf", 0}, {"z.pdf", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdf);
        CursorOnto("f.jpg");
        for (int i = 0; i < c.quarterTurns; ++i) QTest::keyClick(&list(), Qt::Key_P);
        app.frame()->ActivateTextPane(0);
        ChooseInSaveDialog(home / (std::string("work/") + c.pdf));
        test::EveryBoxYes boxes;
        ASSERT_TRUE(Route(res::kCmdSaveAs));
        ASSERT_TRUE(dialogs.done());
        EXPECT_TRUE(boxes.texts.empty());
        const std::string pdf = test::readHostFile(home / (std::string("work/") + c.pdf));
        EXPECT_EQ(pdf.find(jpeg) == 718, c.quarterTurns == 0) << "the shown file's own bytes";
        const auto want = test::oraclePixels(home / "work/f.jpg", false, c.quarterTurns);
        ASSERT_TRUE(want);
        const PopplerView view = popplerView(home / (std::string("work/") + c.pdf), home / "page");
        EXPECT_EQ(view.pages, 1);
        EXPECT_EQ(view.size, pointsOf(*want));
        ASSERT_TRUE(view.page) << "poppler rendered nothing";
        EXPECT_GE(test::psnr(rgbOf(*view.page), rgbOf(*want)), c.quarterTurns == 0 ? kSamePixels : 35);
        EXPECT_EQ(listPath(), "C:\\work\\" + std::string(c.pdf));
        list().model().EnterFolder("C:\\work", 1);
    }
}

// The ten picture commands are the list's: on a shown picture each is
// enabled, on a text the saves are off; the picture switch shows the
// picture's negative.
TEST_F(ImageOpsFrame, EveryPictureCommandOfTheListHasItsHandlerAndUpdate) {
    const int saves[] = {res::kCmdSaveImageBmp,   res::kCmdSaveImageBmz,         res::kCmdSaveImagePng,
                         res::kCmdSaveImageJpegSmall, res::kCmdSaveImageJpegStandard, res::kCmdSaveImageJpegFine,
                         res::kCmdSaveImagePng1,  res::kCmdSaveImagePng4,        res::kCmdSaveImagePng8};
    CursorOnto("c.txt");
    for (const int id : saves) EXPECT_FALSE(app.frame()->router().update(id).enabled) << id;
    CursorOnto("a.bmp");
    for (const int id : saves) EXPECT_TRUE(app.frame()->router().update(id).enabled) << id;
    EXPECT_TRUE(app.frame()->router().update(res::kCmdImageConversion).enabled);

    const auto viewport = [this] { return app.frame()->TextPane()->control().viewport()->grab().toImage(); };
    const QRgb shown = viewport().pixel(10, 10) & 0xFFFFFF;
    ASSERT_TRUE(Route(res::kCmdImageConversion));
    EXPECT_EQ(viewport().pixel(10, 10) & 0xFFFFFF, shown ^ 0xFFFFFF) << "the negative";
    ASSERT_TRUE(Route(res::kCmdImageConversion));
    EXPECT_EQ(viewport().pixel(10, 10) & 0xFFFFFF, shown);

    // On a CSV table the switch steps the table mode between ruled (2)
    // and plain (1).
    test::writeHostFile(home / "work/d.csv", "a,b\r\n1,2\r\n");
    list().model().EnterFolder("C:\\work", 1);
    CursorOnto("d.csv");
    for (const int mode : {2, 1, 2}) {
        ASSERT_TRUE(Route(res::kCmdImageConversion));
        EXPECT_EQ(app.document()->table_mode, mode);
    }
}

}  // namespace
