// Printing inside the real program: the print layout command's dialog
// (answered as a user would) sets the margins, header and footer, its OK
// opens the preview, and the print command writes the pages to a PDF file
// (the printer set to PDF output in place of the print dialog). The PDF is
// read back with poppler's tools: the page count, each page's text and the
// places of the first words.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/print_layout_dlg.h"
#include "app/program_fixture.h"
#include "codecs/image/bmp_test_support.h"
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/rich_edit_picture.h"
#include "platform/ui/status_bar.h"
#include "res/command_ids.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "textview/image_test_picture.h"
#include "textview/text_pane_table.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

std::string sjis(const char* utf8) { return platform::utf8ToSjis(utf8); }

// The layout dialog's answers: margins in mm, the header's left text and
// the footer's centre text.
struct Layout {
    int top, bottom, left, right;
    const char* header;
    const char* footer;
    int pageX = 1, pageY = 1;  // the page choice, across and down
};

// A word of `pdftotext -bbox` with its box in points.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

class PrintInTheProgram : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        ASSERT_TRUE(app.InitInstance());
        CPrintHost& host = app.frame()->PrintHost();
        host.dialogs.askPrinter = [this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Portrait);
            return true;
        };
        host.dialogs.showPreview = [this](QWidget& preview) {
            preview.show();
            auto* pages = preview.findChild<QPrintPreviewWidget*>();
            ASSERT_TRUE(pages);
            test::waitUntil([&] { return pages->pageCount() > 0; });
            previewPages = pages->pageCount();
            preview.close();
        };
    }
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }

    // Writes the file (and one beside it) into a folder of its own and
    // moves list 1's cursor onto it: the text pane shows it.
    void Show(const std::string& name, const std::string& bytes, const std::string& beside = {},
              const std::string& besideBytes = {}) {
        const std::string folder = "work/" + std::to_string(++m_folders);
        ::mkdir((home / folder).c_str(), 0755);
        test::writeHostFile(home / (folder + "/" + name), bytes);
        if (!beside.empty()) test::writeHostFile(home / (folder + "/" + beside), besideBytes);
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        FlistModel& list = frame.ListPane(1)->model();
        list.EnterFolder("C:\\work\\" + std::to_string(m_folders), 1);
        list.cursor_index = 0;
        for (int i = 0; i < 4 && FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index) != name; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(FlistModel::GetNameSlot(list.name_slots_1, list.cursor_index), name);
    }

    // A 24-bit picture, red in its left half and blue in its right, shown.
    void ShowRedAndBlue(const std::string& name, int width, int height) {
        const test::TestPicture picture = test::makePicture(width, height, 24, [width](int x, int) -> std::uint32_t {
            return x < width / 2 ? 0xFF0000 : 0x0000FF;
        });
        test::BmpFields f;
        f.width = width;
        f.height = height;
        f.bits = 24;
        Show(name, test::buildBmp(f, std::string(picture.rows.begin(), picture.rows.end())));
    }

    // The print layout command as a user runs it: the dialog filled and
    // closed with OK, the preview that follows, and for a text the dialog
    // that opens again after it, closed with Cancel.
    void SetLayout(const Layout& layout, bool opensAgain = true) {
        int answers = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<CPrintLayoutDlg*>(QApplication::activeModalWidget());
            if (!dlg) return;
            if (++answers == 1) {
                const std::pair<int, int> margins[] = {
                    {1018, layout.top}, {1019, layout.bottom}, {1016, layout.left}, {1017, layout.right}};
                for (auto [id, mm] : margins) dlg->SetDlgItemText(id, std::to_string(mm));
                dlg->SetDlgItemText(1028, sjis(layout.header));
                dlg->SetDlgItemText(1026, sjis(layout.footer));
                dlg->SetDlgItemText(1193, std::to_string(layout.pageX));
                dlg->SetDlgItemText(1191, std::to_string(layout.pageY));
                qobject_cast<QPushButton*>(dlg->GetDlgItem(platform::IDOK))->click();
            } else {
                qobject_cast<QPushButton*>(dlg->GetDlgItem(platform::IDCANCEL))->click();
            }
        });
        timer.start(5);
        EXPECT_TRUE(app.frame()->router().update(res::kCmdPrintMargins).enabled);
        app.frame()->router().route(res::kCmdPrintMargins);
        if (opensAgain) {
            EXPECT_TRUE(test::waitUntil([&] { return answers == 2; }, 5000)) << "the dialog opens again after the preview";
        }
        QTest::qWait(300);
        EXPECT_EQ(answers, opensAgain ? 2 : 1);
    }

    // Ctrl+P: the print command through the frame's accelerators.
    void PrintToPdf() {
        ::unlink(pdf.c_str());
        CMainFrame& frame = *app.frame();
        frame.activateWindow();
        ASSERT_TRUE(test::waitUntil([&] { return frame.isActiveWindow(); }));
        frame.ListPane(1)->setFocus();
        ASSERT_TRUE(frame.router().update(res::kCmdFilePrint).enabled);
        QTest::keyClick(frame.ListPane(1), Qt::Key_P, Qt::ControlModifier);
        struct stat st {};
        ASSERT_EQ(::stat(pdf.c_str(), &st), 0) << "no PDF was written";
    }

    int PdfPages() const {
        const std::string info = test::runProcess({"pdfinfo", pdf}).output;
        const std::size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }

    // Page `page`'s text inside the area left of `x` points and below `y`
    // (0: the whole page), as UTF-8.
    std::string PageText(int page, double x = 0) const {
        std::vector<std::string> argv = {"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page)};
        if (x > 0) argv.insert(argv.end(), {"-x", std::to_string(static_cast<int>(x)), "-y", "0", "-W", "2000", "-H", "2000"});
        argv.insert(argv.end(), {pdf, "-"});
        return test::runProcess(argv).output;
    }

    std::vector<Word> PageWords(int page) const {
        const std::string html = test::runProcess({"pdftotext", "-bbox", "-f", std::to_string(page), "-l",
                                                   std::to_string(page), pdf, "-"}).output;
        std::vector<Word> words;
        // <word xMin="x" yMin="y" xMax="x" yMax="y">text</word>
        const auto number = [&](std::size_t from, const char* name) {
            const std::size_t at = html.find(name, from);
            return at == std::string::npos ? 0.0 : std::atof(html.c_str() + at + std::strlen(name));
        };
        for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
            const std::size_t open = html.find('>', at), close = html.find("</word>", at);
            if (open == std::string::npos || close == std::string::npos) break;
            words.push_back({html.substr(open + 1, close - open - 1), number(at, "xMin=\""), number(at, "yMin=\""),
                             number(at, "xMax=\""), number(at, "yMax=\"")});
        }
        return words;
    }

    // Page `page` drawn at `dpi` dots an inch.
    QImage PageImage(int page, int dpi) const {
        const std::string prefix = home / "page";
        test::runProcess({"pdftoppm", "-png", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                          std::to_string(page), "-singlefile", pdf, prefix});
        return QImage(QString::fromStdString(prefix + ".png"));
    }

    // The words of page `page` that show: some dark pixel in their box
    // (words under the white masks of the margins do not).
    std::vector<std::string> VisibleWords(int page) const {
        constexpr int kDpi = 100;
        const QImage image = PageImage(page, kDpi);
        std::vector<std::string> shown;
        for (const Word& w : PageWords(page)) {
            const double k = kDpi / 72.0;
            bool dark = false;
            for (int y = static_cast<int>(w.yMin * k); y < static_cast<int>(w.yMax * k) && !dark; ++y)
                for (int x = static_cast<int>(w.xMin * k); x < static_cast<int>(w.xMax * k) && !dark; ++x)
                    dark = image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
            if (dark) shown.push_back(w.text);
        }
        return shown;
    }

    static std::string Status() { return g_status_bar->GetPaneText(platform::kPaneMessage); }

    CPkdApp app{{}, ""};
    std::string pdf = home / "out.pdf";
    int previewPages = 0;

private:
    int m_folders = 0;
};

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(PrintInTheProgram, AJapaneseTextPrintsEveryLineOnceInsideTheDialogsMarginsWithNumberedBands) {
    // 90 lines; a page marker line after the tenth ends the first page.
    std::string text;
    for (int i = 1; i <= 90; ++i) {
        text += sjis("第") + std::to_string(i) + sjis("行　日本語の印刷見本です") + "\r\n";
        if (i == 10) text += "~~\r\n";
    }
    Show("letter.txt", text);
    SetLayout({30, 20, 40, 10, "見出し &n 頁 &n", "- &n -"});
    EXPECT_EQ(app.document()->prspace1, 302) << "top and bottom, tens of mm";
    EXPECT_EQ(app.document()->prspace2, 401);
    EXPECT_EQ(app.document()->prspace3, 0);
    PrintToPdf();

    const int pages = PdfPages();
    ASSERT_GE(pages, 3) << "the marker's page and at least two pages of 80 lines";
    EXPECT_EQ(previewPages, pages) << "the preview shows the pages the print makes";
    std::string all;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::string shown = PageText(page);
        // Only the first page mark becomes the number.
        EXPECT_NE(shown.find("見出し " + std::to_string(page) + " 頁 &n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("- " + std::to_string(page) + " -"), std::string::npos) << shown;
        all += shown;
        if (page == 1) {
            EXPECT_NE(shown.find("第10行"), std::string::npos);
            EXPECT_EQ(shown.find("第11行"), std::string::npos) << "the marker line ends the page";
        }
    }
    // No line is cut off at a page's foot nor printed twice.
    for (int i = 1; i <= 90; ++i) EXPECT_EQ(countOf(all, "第" + std::to_string(i) + "行"), 1) << i;

    // The first line's place: 40 mm from the left, 30 mm from the top; the
    // lowest line of a full page ends above the 20 mm bottom margin.
    const std::vector<Word> first = PageWords(1);
    const auto line1 = std::find_if(first.begin(), first.end(), [](const Word& w) { return w.text.starts_with("第1行"); });
    ASSERT_NE(line1, first.end());
    EXPECT_NEAR(line1->xMin, 40 * kPointsPerMm, 2.0);
    EXPECT_GE(line1->yMin, 30 * kPointsPerMm - 0.5);
    EXPECT_LE(line1->yMin, 30 * kPointsPerMm + 5);
    double lowest = 0;
    for (const Word& w : PageWords(2))
        if (w.text.starts_with("第")) lowest = std::max(lowest, w.yMax);
    EXPECT_LE(lowest, (297 - 20) * kPointsPerMm);
    EXPECT_GE(lowest, (297 - 20 - 15) * kPointsPerMm) << "a full page reaches down to its bottom margin";
    // The page map of the last page: its circled number and the count.
    const std::string n = std::to_string(pages);
    const std::string circled = {'\x87', static_cast<char>(0x3F + pages)};
    EXPECT_EQ(Status(), " " + circled + "         " + n + " / " + n + " ");
}

TEST_F(PrintInTheProgram, AWideTablePrintsItsColumnGroupsOnePageEachWithNoColumnLostOrRepeated) {
    // Seven columns of 14 full-width characters: wider than one page.
    constexpr int kColumns = 7, kRows = 4;
    const auto cell = [](int column, int row) {
        return "C" + std::to_string(column) + "R" + std::to_string(row) + sjis("表の中身をここに書きます");
    };
    std::string csv;
    for (int row = 0; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) csv += (column > 1 ? "," : "") + cell(column, row);
        csv += "\r\n";
    }
    Show("wide.csv", csv);
    SetLayout({20, 20, 20, 20, "", ""});
    PrintToPdf();

    const int pages = PdfPages();
    ASSERT_GE(pages, 2);
    EXPECT_LE(pages, kColumns);
    EXPECT_EQ(previewPages, pages);
    std::vector<int> pageOf(kColumns + 1, 0);
    for (int page = 1; page <= pages; ++page) {
        const std::vector<std::string> shown = VisibleWords(page);
        for (int column = 1; column <= kColumns; ++column) {
            const std::string head = "C" + std::to_string(column) + "R0";
            const int seen = static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](const std::string& w) { return w.starts_with(head); }));
            EXPECT_LE(seen, 1) << head;
            if (seen == 0) continue;
            EXPECT_EQ(pageOf[column], 0) << head << " shows on pages " << pageOf[column] << " and " << page;
            pageOf[column] = page;
            // The column's records print with its head.
            for (int row = 1; row <= kRows; ++row) {
                const std::string value = "C" + std::to_string(column) + "R" + std::to_string(row);
                EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& w) { return w.starts_with(value); })) << value;
            }
        }
    }
    EXPECT_EQ(pageOf[1], 1);
    EXPECT_EQ(pageOf[kColumns], pages);
    for (int column = 2; column <= kColumns; ++column) {
        EXPECT_GE(pageOf[column], pageOf[column - 1]) << "columns print left to right";
        EXPECT_GT(pageOf[column], 0) << "column " << column << " is on no page";
    }
    const std::string n = std::to_string(pages);
    EXPECT_NE(Status().find("(V:1/1  H:" + n + "/" + n + ")"), std::string::npos) << Status();
}

TEST_F(PrintInTheProgram, APictureWiderThanThePagePrintsAsTwoPagesThatMeetAtTheMargin) {
    // 1200 by 200 pixels at 96 an inch: 317.5 mm wide, red left of 600, blue right.
    ShowRedAndBlue("wide.bmp", 1200, 200);
    SetLayout({20, 20, 20, 20, "", ""}, false);
    PrintToPdf();

    ASSERT_EQ(PdfPages(), 2) << "the printable width is 166.6 mm";
    EXPECT_EQ(previewPages, 2);
    constexpr int kDpi = 50;
    // The colour at a place of the page, each channel rounded to 0 or 255
    // (the PDF's picture is compressed).
    const auto at = [](const QImage& image, double xMm, double yMm) {
        const QRgb p = image.pixel(static_cast<int>(xMm * kDpi / 25.4), static_cast<int>(yMm * kDpi / 25.4));
        const auto level = [](int v) { return v >= 128 ? 255u : 0u; };
        return level(qRed(p)) << 16 | level(qGreen(p)) << 8 | level(qBlue(p));
    };
    const QImage first = PageImage(1, kDpi), second = PageImage(2, kDpi);
    ASSERT_FALSE(first.isNull());
    // Page 1: the picture from its left edge, 20 mm in.
    EXPECT_EQ(at(first, 25, 30), 0xFF0000u);
    EXPECT_EQ(at(first, 180, 30), 0x0000FFu) << "158.7 mm into the picture is blue";
    EXPECT_EQ(at(first, 10, 30), 0xFFFFFFu) << "the left margin";
    EXPECT_EQ(at(first, 25, 10), 0xFFFFFFu) << "the top margin";
    EXPECT_EQ(at(first, 200, 30), 0xFFFFFFu) << "the next page's part stays off the right margin";
    // Page 2 goes on where page 1's printable width ended.
    EXPECT_EQ(at(second, 25, 30), 0x0000FFu);
    EXPECT_EQ(at(second, 10, 30), 0xFFFFFFu);
    EXPECT_EQ(at(second, 20 + 150.9 + 3, 30), 0xFFFFFFu) << "the picture ends 150.9 mm into page 2";
    EXPECT_EQ(Status(), "\x81\xA1\x81\xA0     2 / 2   (V:1/1  H:2/2)  ");
}

TEST_F(PrintInTheProgram, TheMarkerPicturesOfARichTextPrintWhereTheyStandInTheText) {
    // IMAGE01.bmp at its own size, 96 by 48 pixels: 25.4 by 12.7 mm.
    const test::TestPicture green = test::makePicture(96, 48, 24, [](int, int) -> std::uint32_t { return 0x00FF00; });
    test::BmpFields f;
    f.width = 96;
    f.height = 48;
    f.bits = 24;
    Show("page.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 +  pictures\\par #%P01\\par \\par \\par \\par end\\par}",
         "IMAGE01.bmp", test::buildBmp(f, std::string(green.rows.begin(), green.rows.end())));
    ASSERT_EQ(app.frame()->TextPane()->model().image_state, 60) << "the markers were placed";
    SetLayout({20, 20, 20, 20, "", ""});
    PrintToPdf();

    ASSERT_EQ(PdfPages(), 1);
    constexpr int kDpi = 100;
    const QImage page = PageImage(1, kDpi);
    ASSERT_FALSE(page.isNull());
    // The picture's pixels: every one green in its box below the first line.
    const auto isGreen = [&](double xMm, double yMm) {
        const QRgb p = page.pixel(static_cast<int>(xMm * kDpi / 25.4), static_cast<int>(yMm * kDpi / 25.4));
        return qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60;
    };
    int greenRows = 0;
    for (double y = 20; y < 50; y += 0.5) greenRows += isGreen(32, y) ? 1 : 0;
    EXPECT_NEAR(greenRows * 0.5, 12.7, 1.5) << "the picture's height at 96 pixels an inch";
    EXPECT_TRUE(isGreen(21, 30));
    EXPECT_TRUE(isGreen(44, 30));
    EXPECT_FALSE(isGreen(47.5, 30)) << "25.4 mm wide from the left margin";
    EXPECT_FALSE(isGreen(18, 30)) << "nothing in the margin";
}

TEST_F(PrintInTheProgram, ThePageChoiceOfTheDialogStartsItsPreviewThereAndOnlyThat) {
    // Three pages, each ended by a page marker line.
    std::string text;
    for (int page = 1; page <= 3; ++page) text += "page " + std::to_string(page) + "\r\n~~\r\n";
    Show("three.txt", text);
    SetLayout({20, 20, 20, 20, "", "", 1, 2});
    EXPECT_EQ(previewPages, 2) << "the preview starts at the second page";
    PrintToPdf();
    ASSERT_EQ(PdfPages(), 3) << "the print after the preview starts at the first page again";
    EXPECT_NE(PageText(2).find("page 2"), std::string::npos);
}

TEST_F(PrintInTheProgram, ThePrintDialogsPageRangeIsPrintedAlone) {
    std::string text;
    for (int page = 1; page <= 3; ++page) text += "page " + std::to_string(page) + "\r\n~~\r\n";
    Show("three.txt", text);
    SetLayout({20, 20, 20, 20, "head &n", ""});
    const auto askPdf = app.frame()->PrintHost().dialogs.askPrinter;
    app.frame()->PrintHost().dialogs.askPrinter = [&](QPrinter& printer, QWidget* parent) {
        askPdf(printer, parent);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    };
    PrintToPdf();
    ASSERT_EQ(PdfPages(), 1) << "the page maps end no job later than the dialog said";
    const std::string shown = PageText(1);
    EXPECT_NE(shown.find("page 2"), std::string::npos) << shown;
    EXPECT_NE(shown.find("head 2"), std::string::npos) << shown;
}

TEST_F(PrintInTheProgram, AnUnwrappedLongLineGoesOnOnTheNextHorizontalPage) {
    std::string line;
    for (int i = 10; i < 70; ++i) line += "w" + std::to_string(i) + "xx ";
    Show("long.txt", "first\r\n" + line + "\r\nlast\r\n");
    ASSERT_EQ(app.frame()->TextPane()->model().view_wrap, 0) << "a text is shown unwrapped";
    SetLayout({20, 20, 20, 20, "", ""});
    PrintToPdf();

    const int pages = PdfPages();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(previewPages, pages);
    std::vector<int> firstPage(70, 0), lastPage(70, 0);
    for (int page = 1; page <= pages; ++page)
        for (const std::string& w : VisibleWords(page)) {
            const int i = w.size() == 5 && w[0] == 'w' ? std::atoi(w.c_str() + 1) : 0;
            if (i < 10 || i >= 70) continue;
            if (firstPage[i] == 0) firstPage[i] = page;
            lastPage[i] = page;
        }
    // A word cut by a page's right edge shows its halves on both pages.
    int cut = 0;
    for (int i = 10; i < 70; ++i) {
        EXPECT_GT(firstPage[i], 0) << "w" << i << " is on no page";
        EXPECT_LE(lastPage[i] - firstPage[i], 1) << "w" << i;
        cut += lastPage[i] - firstPage[i];
        if (i > 10) {
            EXPECT_GE(firstPage[i], lastPage[i - 1]) << "the line runs on from page to page";
        }
    }
    EXPECT_LE(cut, pages - 1) << "one word at most at each edge";
    EXPECT_EQ(firstPage[10], 1);
    EXPECT_EQ(lastPage[69], pages);
}

// A print gives the pane the background of the current preset (without
// settings the pane shows its own grey until then).
TEST_F(PrintInTheProgram, APrintGivesThePaneTheBackgroundOfTheCurrentPreset) {
    Show("a.txt", "some text\r\n");
    const auto background = [&] { return app.frame()->TextPane()->control().palette().color(QPalette::Base); };
    const COLORREF preset = app.document()->back[app.document()->bk_color];
    ASSERT_NE(preset, 0u);
    const QColor wanted(GetRValue(preset), GetGValue(preset), GetBValue(preset));
    ASSERT_NE(background(), wanted);
    SetLayout({20, 20, 20, 20, "", ""});
    PrintToPdf();
    EXPECT_EQ(background(), wanted);
}

// A preview asked for from a list ends with the toolbar of the shown table
// when the table is in the grid style, and leaves the list's otherwise.
TEST_F(PrintInTheProgram, APreviewOfAGridTableGivesTheToolbarTheTablesButtons) {
    Show("t.csv", "name,qty\r\napple,12\r\npear,7\r\n");
    CMainFrame& frame = *app.frame();
    ASSERT_EQ(frame.TextPane()->model().view_kind, convert::kKindCsv);
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid style" : "plain table");
        if (grid) {
            ASSERT_TRUE(frame.router().route(res::kCmdViewRichText));
            ASSERT_EQ(frame.TextPane()->model().table_layout, textview::table::kGridStyle);
        }
        frame.ActivateListPane(0, 0);
        const int listKey = frame.toolbar_key;
        ASSERT_NE(listKey, convert::kKindCsv) << "the list's buttons";
        previewPages = 0;
        ASSERT_TRUE(frame.router().route(res::kCmdFilePrintPreview));
        EXPECT_GT(previewPages, 0);
        EXPECT_EQ(frame.toolbar_key, grid ? convert::kKindCsv : listKey);
    }
}

// The popup's print shift: a right click on a word of a long line, then
// the shift item, previews the text from the clicked column on; a print
// afterwards starts its first page there too, what lay left of the column
// under the white left margin.
TEST_F(PrintInTheProgram, ThePopupsPrintShiftStartsThePagesAtTheClickedColumn) {
    std::string line;
    for (int i = 10; i < 40; ++i) line += "w" + std::to_string(i) + "xx ";
    Show("long.txt", line + "\r\nlast\r\n");
    CPkdView& pane = *app.frame()->TextPane();
    SetLayout({20, 20, 20, 20, "", ""});
    previewPages = 0;
    const POINT word = pane.control().PosFromChar(static_cast<long>(line.find("w20xx")));
    const QPoint click(word.x + 2, word.y + 4);
    bool chosen = false;
    QTimer::singleShot(100, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions())
            if (action->data().toInt() == res::kCmdPrintLeftEdge) {
                menu->setActiveAction(action);
                chosen = true;
            }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(pane.control().viewport(), Qt::RightButton, {}, click);
    ASSERT_TRUE(chosen) << "the popup has the print shift";
    EXPECT_EQ(pane.model().prt_h_shift, click.x());
    EXPECT_GT(previewPages, 0) << "the shift opens the preview";

    PrintToPdf();
    const std::vector<std::string> shown = VisibleWords(1);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "w20xx"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "w19xx"), shown.end()) << "left of the clicked column";
    for (const Word& w : PageWords(1)) {
        if (w.text != "w20xx") continue;
        EXPECT_NEAR(w.xMin, 20 * kPointsPerMm, 3 * kPointsPerMm) << "the clicked word at the margin";
    }
}

}  // namespace

namespace {

// The pick mode around printing, on a 60 by 40 picture, red left of x 30
// and blue right of it.
class PickModeFrame : public PrintInTheProgram {
protected:
    void ShowPicture() {
        ShowRedAndBlue("pick.bmp", 60, 40);
        ASSERT_EQ(model().timer_enabled, 1) << "the picture is painted over the control";
    }
    TextPaneModel& model() { return app.frame()->TextPane()->model(); }
    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }
    // The picture the control holds at its start, selected by the pick
    // mode's click; null when there is none.
    QImage SelectedPicture() {
        long a = 0, b = 0;
        control().GetSel(a, b);
        if (a != 0 || b != 1) return {};
        QTextCursor at(control().document());
        at.setPosition(1);
        const auto picture = platform::ui::rich_edit::pictureOf(at.charFormat());
        return picture ? platform::ui::rich_edit::decodePicture(*picture) : QImage();
    }
    // In the pick mode the picture is in the text, selected, and no longer
    // painted over it; out of it the pane shows it as before.
    void ExpectPicked(bool picked) {
        EXPECT_EQ(model().pick_mode, picked ? kPickForPrint : kPickNone);
        EXPECT_EQ(model().timer_enabled, picked ? 2 : 1);
        const QImage shown = SelectedPicture();
        ASSERT_EQ(shown.isNull(), !picked);
        if (!picked) {
            EXPECT_EQ(control().GetWindowText().find("\r\n\r\n "), std::string::npos) << "the filler, no picture";
            return;
        }
        EXPECT_EQ(shown.size(), QSize(60, 40));
        EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(shown.pixel(55, 35) & 0xFFFFFF, 0x0000FFu);
    }
};

// While a preview of a picture is open the pane is in the pick mode: Save
// As then writes the picture the control copies, with the pixels shown.
// The preview's end gives the pane its painted picture back.
TEST_F(PickModeFrame, APreviewOfAPicturePicksItAndSaveAsWritesThePickedPicture) {
    ShowPicture();
    const std::string saved = home / "work/saved.bmp";
    bool previewed = false;
    app.frame()->PrintHost().dialogs.showPreview = [&](QWidget& preview) {
        preview.show();
        previewed = true;
        ExpectPicked(true);
        test::ModalDriver dialogs;
        dialogs.then<QFileDialog>([&](QFileDialog& d) {
            d.selectFile(QString::fromStdString(saved));
            static_cast<QDialog&>(d).accept();
        });
        test::EveryBoxYes boxes;
        EXPECT_TRUE(app.frame()->router().route(res::kCmdSaveAs));
        EXPECT_TRUE(dialogs.done());
        EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : boxes.texts[0].toStdString());
        preview.close();
    };
    ASSERT_TRUE(app.frame()->router().route(res::kCmdFilePrintPreview));
    ASSERT_TRUE(previewed);
    ExpectPicked(false);
    const QImage written(QString::fromStdString(saved));
    ASSERT_FALSE(written.isNull()) << "nothing was saved";
    EXPECT_EQ(written.size(), QSize(60, 40));
    EXPECT_EQ(written.pixel(29, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(written.pixel(30, 20) & 0xFFFFFF, 0x0000FFu);
}

// A print of a picture picks it while the job runs, whether the print
// dialog is accepted or cancelled, and ends the pick mode with the job.
TEST_F(PickModeFrame, APrintOfAPicturePicksItUntilTheJobEndsOrIsCancelled) {
    ShowPicture();
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "printed" : "cancelled");
        ::unlink(pdf.c_str());
        bool asked = false;
        app.frame()->PrintHost().dialogs.askPrinter = [&](QPrinter& printer, QWidget*) {
            asked = true;
            ExpectPicked(true);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return accept;
        };
        ASSERT_TRUE(app.frame()->router().route(res::kCmdFilePrint));
        ASSERT_TRUE(asked);
        ExpectPicked(false);
        EXPECT_EQ(PdfPages(), accept ? 1 : -1);
    }
}

}  // namespace
