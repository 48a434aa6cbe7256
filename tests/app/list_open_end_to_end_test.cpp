// The list inside the real program: Down keys on a real folder bring the
// cursor file through the file-open dispatcher into the text pane (a text,
// and PNG, GIF and TIFF pictures, which the pane takes over from the
// document; a rich text shows formatted, a PDF its pages' text), a
// picture's status texts go with it, a row holds the whole of its name, and
// the save command writes a text back after an edit there.
#include "app/main_frame.h"
#include "support/test_paths.h"
#include "app/program_fixture.h"
#include "app/pkd_app.h"
#include "codecs/archive/lzh_fixture.h"
#include "codecs/archive/one_entry_zip.h"
#include "codecs/image/picture_test_support.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/picture_oracle.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <iterator>

#include <unistd.h>

namespace {

// Answers every message box that opens with Yes or OK, recording its text.
class AgreeingBoxes {
public:
    AgreeingBoxes() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    std::vector<std::string> texts;

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        texts.push_back(platform::ui::fromQString(box->text()));
        QAbstractButton* agree = box->button(QMessageBox::Yes);
        if (!agree) agree = box->button(QMessageBox::Ok);
        if (agree) agree->click();
        else box->reject();
    }
    QTimer m_timer;
};

class ListEndToEnd : public test::ProgramFixture {
protected:
    // Shows C:\work\memo.txt (a real file in the home folder) through the
    // first list's Down keys.
    void openMemoFromTheList(CPkdApp& app) {
        ::mkdir((home / "work").c_str(), 0755);
        test::writeHostFile(home / "work/memo.txt", "first line\r\n");
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        for (int i = 0; i < 4 && app.document()->cur_path_1 != kMemo; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(app.document()->cur_path_1, kMemo);
    }
    // Brings the entry `name` of the first list under the cursor by Down keys.
    static void cursorTo(CMainFrame& frame, const std::string& name) {
        FlistModel& model = frame.ListPane(1)->model();
        for (int i = 0; i < 5 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != name; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), name);
    }
    // Copies the test data file `dataFile` into the home folder's `folder`
    // as `name`, starts the program and puts the first list's cursor on it;
    // the text pane's text.
    std::string showDataFile(CPkdApp& app, const std::string& dataFile, const std::string& folder, const std::string& name) {
        std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/" + dataFile, std::ios::binary);
        return showFile(app, folder, name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // The same for a file of `data`.
    std::string showFile(CPkdApp& app, const std::string& folder, const std::string& name, const std::string& data) {
        ::mkdir((home / folder).c_str(), 0755);
        test::writeHostFile(home / (folder + "/" + name), data);
        EXPECT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\" + folder, 1);
        cursorTo(frame, name);
        return frame.TextPane()->control().GetWindowText();
    }
    static constexpr const char* kMemo = "C:\\work\\memo.txt";
};

TEST_F(ListEndToEnd, AtStartTheCursorIsNeverOnTheEmptySummaryRow) {
    test::writeHostFile(home / "a.txt", "x");
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    for (int side : {1, 2}) {
        const FlistModel& model = app.frame()->ListPane(side)->model();
        ASSERT_GT(model.entry_count, 2) << side;
        EXPECT_LT(model.cursor_index, model.entry_count - 1) << side;
    }
    app.ExitInstance();
}

TEST_F(ListEndToEnd, DownKeysOpenAShiftJisTextFileUnderTheCursor) {
    // A fixture folder: a sub-folder, a picture and a Shift-JIS text whose
    // name is Japanese, in name order.
    const std::string name = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt";  // 日本語.txt
    ::mkdir((home / "fixture").c_str(), 0755);
    ::mkdir((home / "fixture/a_sub").c_str(), 0755);
    test::writeHostFile(home / "fixture/b.png", "x");
    test::writeHostFile(home / ("fixture/" + name), platform::utf8ToSjis("こんにちは、世界\r\n"));

    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    FlistModel& model = frame.ListPane(1)->model();
    model.EnterFolder("C:\\fixture", 1);
    ASSERT_EQ(model.cur_dir, "C:\\fixture");
    const std::string sjisName = platform::utf8ToSjis(name);
    model.cursor_index = 0;
    for (int i = 0; i < 5 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != sjisName; ++i)
        QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
    ASSERT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), sjisName);
    const CPkdDoc& doc = *app.document();
    EXPECT_EQ(doc.cur_path_1, "C:\\fixture\\" + sjisName);
    const std::string shown(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len));
    EXPECT_NE(shown.find(platform::utf8ToSjis("こんにちは、世界")), std::string::npos);
    const std::string pane = frame.TextPane()->control().GetWindowText();
    EXPECT_NE(pane.find(platform::utf8ToSjis("こんにちは、世界")), std::string::npos) << "the text pane shows it";
    app.ExitInstance();
}

TEST_F(ListEndToEnd, TheSaveCommandWritesTheEditedTextAndKeepsABackup) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    openMemoFromTheList(app);
    CMainFrame& frame = *app.frame();

    auto& control = frame.TextPane()->control();
    control.setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return control.hasFocus(); }));
    QTest::keyClicks(&control, "edited ");
    ASSERT_TRUE(control.GetModify());

    // The text pane's overwrite save writes without a question.
    AgreeingBoxes boxes;
    EXPECT_TRUE(frame.router().route(res::kCmdSave));
    EXPECT_EQ(test::readHostFile(home / "work/memo.txt"), "edited first line\r\n");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();

    std::vector<std::string> backups = test::filesIn(prog / "TMP/BACKUP");
    ASSERT_FALSE(backups.empty());
    std::sort(backups.begin(), backups.end());
    EXPECT_EQ(test::readHostFile(backups.front()), "first line\r\n");
    app.ExitInstance();
}

TEST_F(ListEndToEnd, SaveAsWritesTheTextUnderTheNameChosenInTheFileDialog) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    openMemoFromTheList(app);
    QString preset;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(test::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        preset = dialog->selectedFiles().value(0);
        dialog->selectFile(QString::fromStdString(home / "work/copy.txt"));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(app.frame()->router().route(res::kCmdSaveAs));
    EXPECT_EQ(preset.toStdString(), home / "work/memo.txt");
    EXPECT_EQ(test::readHostFile(home / "work/copy.txt"), "first line\r\n");
    EXPECT_EQ(app.document()->cur_path_1, "C:\\work\\copy.txt");
    app.ExitInstance();
}

TEST_F(ListEndToEnd, TheOpenCommandShowsTheFileChosenInTheFileDialog) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    openMemoFromTheList(app);
    test::writeHostFile(home / "work/other.txt", "the other file\r\n");
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(test::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        dialog->selectFile(QString::fromStdString(home / "work/other.txt"));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(app.frame()->router().route(res::kCmdOpen));
    const CPkdDoc& doc = *app.document();
    EXPECT_NE(std::string(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len)).find("the other file"),
              std::string::npos);
    app.ExitInstance();
}

TEST_F(ListEndToEnd, DownKeyOnAPngAGifAndATiffShowsTheirPicturesInTheTextPane) {
    ::mkdir((home / "pictures").c_str(), 0755);
    const auto png = test::makeOraclePicture("png", home / "pictures/a.png", "w=17 h=6 type=2 depth=16 filters=4 interlace=1");
    const auto gif = test::makeOraclePicture("gif", home / "pictures/b.gif", "w=9 h=5 bits=3 interlace=1");
    ASSERT_TRUE(png && gif);
    // A photograph's part in five LZW strips with the predictor, by tiffcp.
    const test::OraclePicture tif{test::imageFixture("tiff_rgb_lzw_predictor.tif"), 40, 30,
                                  test::imageFixture("tiff_rgb_lzw_predictor.rgb")};
    test::writeHostFile(home / "pictures/c.tif", tif.file);

    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    FlistModel& model = frame.ListPane(1)->model();
    model.EnterFolder("C:\\pictures", 1);
    ASSERT_EQ(model.cur_dir, "C:\\pictures");
    const TextPaneModel& pane = frame.TextPane()->model();
    struct Step {
        const char* name;
        const test::OraclePicture& made;
        const char* status;  // GIF: its LZW code size; TIFF: compression and colours
    } steps[] = {{"a.png", *png, "Ping 24 bit"},
                 {"b.gif", *gif, "GIF 3 bit"},
                 {"c.tif", tif, "LZW compression , RGB direct"}};
    model.cursor_index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        for (int i = 0; i < 5 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != s.name; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), s.name);
        // The pane holds the picture now, in its own buffers.
        codecs::image::Picture shown;
        std::memcpy(&shown.info, pane.dib_info.data(), sizeof shown.info);
        shown.bits.assign(pane.dib_bits.begin(), pane.dib_bits.end());
        EXPECT_EQ(shown.info.bmiHeader.biWidth, s.made.width);
        EXPECT_EQ(test::pictureRgb(shown), s.made.rgb);
        EXPECT_EQ(app.document()->img_bits_owner, 0) << "the pane took the document's block over";
        ASSERT_NE(g_status_bar, nullptr);
        bool shownStatus = false;
        for (int p = 0; p < g_status_bar->PaneCount(); ++p) shownStatus |= g_status_bar->GetPaneText(p) == s.status;
        EXPECT_TRUE(shownStatus);
    }
    app.ExitInstance();
}

TEST_F(ListEndToEnd, ARichTextShowsFormattedWithItsBoldAndItsColour) {
    ::mkdir((home / "rich").c_str(), 0755);
    test::writeHostFile(home / "rich/a.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
                        "\\f0\\fs24 plain {\\b bold} {\\cf1 red}\\par}");
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\rich", 1);
    cursorTo(frame, "a.rtf");
    auto& control = frame.TextPane()->control();
    ASSERT_EQ(control.GetWindowText().substr(0, 14), "plain bold red") << "the text, not its source";
    constexpr COLORREF kRed = RGB(200, 0, 0);
    struct Span {
        const char* word;
        bool bold, red;
    } spans[] = {{"plain", false, false}, {"bold", true, false}, {"red", false, true}};
    const std::string shown = control.GetWindowText();
    for (const Span& span : spans) {
        SCOPED_TRACE(span.word);
        const long at = static_cast<long>(shown.find(span.word));
        control.SetSel(at, at + static_cast<long>(std::strlen(span.word)));
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof cf;
        control.GetSelectionCharFormat(cf);
        EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, span.bold);
        EXPECT_EQ(cf.crTextColor == kRed, span.red);
    }
    app.ExitInstance();
}

// Pages, sheet parts and, with rich text shown as text, RTF go through the
// conversion: the list cursor on each shows its text, not its markup.
TEST_F(ListEndToEnd, AnHtmlAnXmlAndAnRtfUnderTheCursorShowTheirText) {
    ::mkdir((home / "docs").c_str(), 0755);
    test::writeHostFile(home / "docs/a.html",
                        platform::utf8ToSjis("<html><head><meta charset=\"shift_jis\"></head><body><p>日本の頁</p></body></html>"));
    test::writeHostFile(home / "docs/b.xml", "<?xml version=\"1.0\"?><root><item>sheet text</item></root>");
    test::writeHostFile(home / "docs/c.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 rich words\\par}");
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    ASSERT_TRUE(frame.router().route(res::kCmdViewRichText)) << "rich text shown as text";
    ASSERT_EQ(app.document()->rtf_view, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\docs", 1);
    const struct {
        const char* name;
        std::string text;
        const char* markup;
    } files[] = {{"a.html", platform::utf8ToSjis("日本の頁"), "<p>"}, {"b.xml", "sheet text", "<item>"}, {"c.rtf", "rich words", "\\fs24"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        cursorTo(frame, f.name);
        const std::string pane = frame.TextPane()->control().GetWindowText();
        EXPECT_NE(pane.find(f.text), std::string::npos) << pane;
        EXPECT_EQ(pane.find(f.markup), std::string::npos) << pane;
    }
    app.ExitInstance();
}

// A Word 97 document and a PowerPoint 97 presentation (LibreOffice's, from
// Japanese text) go through the compound-file step and their converters:
// the list cursor on each shows its paragraphs, table, slide pages and
// picture label, not the file's bytes.
TEST_F(ListEndToEnd, AWordDocumentAndAPresentationUnderTheCursorShowTheirText) {
    ::mkdir((home / "docs").c_str(), 0755);
    for (const char* name : {"report.doc", "slides.ppt"}) {
        std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/word/" + name, std::ios::binary);
        test::writeHostFile(home / (std::string("docs/") + name), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\docs", 1);
    const struct {
        const char* name;
        std::vector<const char*> shown;
    } files[] = {{"report.doc", {"調査報告書", "駅前線", "1,250人", "以上。"}},
                 {"slides.ppt", {"page  1", "新製品のご案内", "page  2", "KS-01", "page  3", "[Image1]PNG"}}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        cursorTo(frame, f.name);
        const std::string pane = frame.TextPane()->control().GetWindowText();
        for (const char* shown : f.shown)
            EXPECT_NE(pane.find(platform::utf8ToSjis(shown)), std::string::npos) << shown << "\n" << platform::sjisToUtf8(pane);
        EXPECT_EQ(pane.find("\xD0\xCF\x11"), std::string::npos) << "not the compound file's bytes";
    }
    app.ExitInstance();
}

// A word-processing package (LibreOffice's .docx of the same report, with a
// nested table): the list cursor on it shows its paragraphs, its table in
// columns and the nested table after the document, not the package's bytes,
// and the unpacked parts are gone from the work folder afterwards.
TEST_F(ListEndToEnd, AWordProcessingPackageUnderTheCursorShowsItsText) {
    CPkdApp app({}, "");
    const std::string pane = showDataFile(app, "convert/ooxml/report.docx", "docs", "report.docx");
    for (const char* shown : {"調査報告書", "駅前線", "1,250人", "[image1.png]", "以上。", "[Table1]", "12便"})
        EXPECT_NE(pane.find(platform::utf8ToSjis(shown)), std::string::npos) << shown << "\n" << platform::sjisToUtf8(pane);
    EXPECT_EQ(pane.find("PK\x03\x04"), std::string::npos) << "not the package's bytes";
    EXPECT_FALSE(std::filesystem::exists(prog / "TMP/XLSX"));
    app.ExitInstance();
}

// A package whose text outgrows the conversion buffer (rows as wide as its
// widest line, 500 columns on its wide page): the buffer is enlarged and
// the pane shows it to its end.
TEST_F(ListEndToEnd, AWordProcessingPackageLongerThanTheConversionBufferShowsToItsEnd) {
    std::string body = "<w:document><w:body><w:p><w:r><w:t>" + std::string(500, 'w') + "</w:t></w:r></w:p>";
    for (int i = 0; i < 2500; ++i) body += "<w:p><w:r><w:t>row " + std::to_string(i) + "</w:t></w:r></w:p>";
    body += "<w:sectPr><w:pgSz w:w=\"60000\"/></w:sectPr></w:body></w:document>";
    CPkdApp app({}, "");
    const std::string pane = showFile(app, "docs", "long.docx", codecs::archive::writeStoredZip("word/document.xml", body, 0).bytes);
    ASSERT_GT(app.document()->text_len, app.document()->outdata);
    EXPECT_NE(pane.find("row 2499"), std::string::npos);
    app.ExitInstance();
}

// An Office Open XML presentation (LibreOffice's, from the same Japanese
// slides) is unpacked into the program's work folder and drawn page by
// page: the list cursor on it shows its slides, table and picture name,
// not the package's bytes, and no unpacked part stays in the work folder.
TEST_F(ListEndToEnd, AnOfficeOpenXmlPresentationUnderTheCursorShowsItsSlides) {
    CPkdApp app({}, "");
    const std::string pane = showDataFile(app, "convert/ooxml/slides.pptx", "docs", "slides.pptx");
    for (const char* shown : {"page  1", "新製品のご案内", "page  2", "KS-01", "3,280円", "page  3", "[image1.png]"})
        EXPECT_NE(pane.find(platform::utf8ToSjis(shown)), std::string::npos) << shown << "\n" << platform::sjisToUtf8(pane);
    EXPECT_EQ(pane.find("PK\x03\x04"), std::string::npos) << "not the package's bytes";
    EXPECT_FALSE(std::filesystem::exists(prog.path() + "/TMP/XLSX")) << "the unpacked parts are removed";
    app.ExitInstance();
}

// An xlsx workbook (LibreOffice's, the binary workbooks' sheets) goes
// through the package's parts to the sheet tables: the list cursor on it
// shows both sheets with their names, the era dates either side of
// 2019-05-01 and the text box, not the ZIP listing; no box opens on the
// way, and the unpacked parts are gone afterwards.
TEST_F(ListEndToEnd, AnXlsxWorkbookUnderTheCursorShowsItsSheets) {
    ::mkdir((home / "books").c_str(), 0755);
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/ooxml/mixed.xlsx", std::ios::binary);
    test::writeHostFile(home / "books/mixed.xlsx", std::string(std::istreambuf_iterator<char>(in), {}));
    AgreeingBoxes boxes;
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\books", 1);
    cursorTo(frame, "mixed.xlsx");
    const std::string pane = frame.TextPane()->control().GetWindowText();
    for (const char* shown : {"[Sheet 1]売上", "平成1年1月8日", "令和1年5月1日", "114,440", "[image1.png]",
                              "(B12): テキストボックスの中の文章です。", "[Sheet 2]一覧表", "大阪1番地"})
        EXPECT_NE(pane.find(platform::utf8ToSjis(shown)), std::string::npos) << shown << "\n" << platform::sjisToUtf8(pane.substr(0, 3000));
    EXPECT_EQ(pane.find("xl/worksheets"), std::string::npos) << "not the package's listing";
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(test::hostFileExists(prog / "TMP/XLSX/xl/workbook.xml"));
    app.ExitInstance();
}

// A PDF (LibreOffice's export of two pages of Japanese text) goes through
// the page walk: the list cursor on it shows both pages' lines and the
// separator before the second, not the file's bytes.
TEST_F(ListEndToEnd, APdfUnderTheCursorShowsItsPagesText) {
    CPkdApp app({}, "");
    const std::string pane = showDataFile(app, "convert/pdf/ja_text.pdf", "docs", "novel.pdf");
    for (const char* shown : {"第 1段落　吾輩は猫である。", "--P02--", "第 60 段落　吾輩は猫である。"})
        EXPECT_NE(pane.find(platform::utf8ToSjis(shown)), std::string::npos) << shown << "\n" << platform::sjisToUtf8(pane);
    EXPECT_EQ(pane.find("%PDF"), std::string::npos) << "not the file's bytes";
    app.ExitInstance();
}

TEST_F(ListEndToEnd, APicturesStatusTextsGoWhenTheNextFileIsShown) {
    const std::string pictureName = "a.png";
    struct Next {
        const char* name;
        std::string bytes;
    } nexts[] = {{"b.txt", "a text\r\n"}, {"b.lzh", test::lzhFixture("level2.lzh")}, {"b.pdf", "%PDF-1.4\n%%EOF\n"}};
    for (const Next& next : nexts) {
        const std::string folder = std::string("case_") + (std::strchr(next.name, '.') + 1);
        ::mkdir((home / folder).c_str(), 0755);
        ASSERT_TRUE(test::makeOraclePicture("png", home / (folder + "/" + pictureName), "w=17 h=6 type=2 depth=8"));
        test::writeHostFile(home / (folder + "/" + next.name), next.bytes);
    }
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    for (const Next& next : nexts) {
        SCOPED_TRACE(next.name);
        const std::string folder = std::string("case_") + (std::strchr(next.name, '.') + 1);
        frame.ListPane(1)->model().EnterFolder("C:\\" + folder, 1);
        cursorTo(frame, pictureName);
        std::vector<std::string> pictureTexts;
        for (int p = 0; p < frame.status_bar->PaneCount(); ++p) pictureTexts.push_back(frame.status_bar->GetPaneText(p));
        ASSERT_EQ(pictureTexts[1], "Ping 24 bit");
        ASSERT_NE(pictureTexts[0].find("17"), std::string::npos) << pictureTexts[0];
        cursorTo(frame, next.name);
        for (int p : {platform::kPaneMessage, platform::kPaneRuler}) EXPECT_NE(frame.status_bar->GetPaneText(p), pictureTexts[static_cast<std::size_t>(p)]) << "pane " << p;
    }
    app.ExitInstance();
}

TEST_F(ListEndToEnd, ARowHoldsTheUnderscoresOfItsName) {
    // A name of underscores alone: its only ink lies at the bottom of its
    // text line, where the next row's box would cover a row lower than it.
    ::mkdir((home / "rows").c_str(), 0755);
    for (const char* name : {"____", "zz"}) test::writeHostFile(home / "rows" + "/" + name, "x");
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    CFlistView& view = *frame.ListPane(1);
    FlistModel& model = view.model();
    model.EnterFolder("C:\\rows", 1);
    cursorTo(frame, "zz");
    int row = 0;
    while (row < model.entry_count && FlistModel::GetNameSlot(model.name_slots_1, row) != "____") ++row;
    ASSERT_LT(row, model.entry_count);
    view.RenderIfInvalid();
    const QImage& image = view.backingImage();
    const int h = model.row_height;
    const int top = 2 * h + 4 + (row - model.top_index - 1) * h;
    const QRgb back = image.pixel(2, top + h / 2);
    int ink = 0;
    for (int y = top; y < top + h; ++y)
        for (int x = 5; x < model.col_kind_x - 20; ++x) ink += image.pixel(x, y) != back;
    EXPECT_GT(ink, 0) << "the underscores stay inside their row of " << h << " pixels";
}

}  // namespace

namespace {

// A binary workbook goes through the workbook reader and the sheet output:
// the list cursor on it shows each of its sheets as a table.
TEST_F(ListEndToEnd, AWorkbookUnderTheCursorShowsItsSheets) {
    CPkdApp app({}, "");
    const std::string pane = showDataFile(app, "convert/excel/mixed97.xls", "books", "sales.xls");
    for (const std::string& shown : {std::string("[Sheet 1]"), std::string("[Sheet 2]"), platform::utf8ToSjis("みかん"),
                                     std::string("114,440"), platform::utf8ToSjis("東京200番地")}) {
        EXPECT_NE(pane.find(shown), std::string::npos) << platform::sjisToUtf8(shown);
    }
    app.ExitInstance();
}

}  // namespace
