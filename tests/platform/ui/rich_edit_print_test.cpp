// The format-range service: characters [a, b) printed into a PDF page by
// page, each call returning the first character it did not print. The PDF
// is read back with pdftotext where it is installed.
#include "rich_edit_test_support.h"

#include "support/run_process.h"
#include "support/temp_dir.h"

#include "platform/ui/rich_edit_picture.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

using platform::ui::CRichEditCtrl;
using test::sjis;

std::string lineName(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "line %03d", i);
    return buf;
}

// The printer's printable area in twips, from its top left.
RECT pageTwips(const QPrinter& printer) {
    // A twip is 1/1440 inch: 600 pixels at 1200 per inch give 600 * 1440 / 1200 = 720.
    QRect px = printer.pageLayout().paintRectPixels(printer.resolution());
    return RECT{0, 0, px.width() * 1440 / printer.resolution(), px.height() * 1440 / printer.resolution()};
}

std::vector<std::string> pdfPages(const std::string& pdf) {
    // An empty result means the tool is not there; a run of it gives at least one entry, so the
    // caller can tell the two apart.
    if (access("/usr/bin/pdftotext", X_OK) != 0) return {};
    test::ProcessResult r = test::runProcess({"/usr/bin/pdftotext", "-layout", pdf, "-"});
    std::vector<std::string> pages(1);
    for (char c : r.output) {
        // pdftotext ends a page with a form feed, so a last, empty entry follows the real pages.
        if (c == '\f') pages.emplace_back();
        else pages.back() += c;
    }
    return pages;
}

TEST(RichEditPrint, PagesFollowEachOtherFromTheFirstCharacterNotPrinted) {
    auto ctrl = test::makeRichEdit();
    std::string text = sjis("日本語の行") + "\r\n";
    for (int i = 1; i < 120; ++i) text += lineName(i) + "\r\n";
    ctrl->SetWindowText(text);

    test::TempDir dir;
    std::string pdf = dir / "out.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // A small page makes 120 lines need several of them.
    printer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&printer);
    FORMATRANGE fr;
    fr.hdc = &painter;
    fr.rc = pageTwips(printer);
    fr.rcPage = fr.rc;

    std::vector<long> starts;
    long len = ctrl->GetTextLength();
    for (long a = 0; a < len;) {
        starts.push_back(a);
        // An end of -1 means up to the end of the text.
        fr.chrg = {a, -1};
        // FALSE only measures and TRUE draws; both must stop at the same character.
        long measured = ctrl->FormatRange(fr, FALSE);
        long next = ctrl->FormatRange(fr, TRUE);
        EXPECT_EQ(measured, next);
        // This has to be an ASSERT: a call that returned its own start would keep the loop running
        // for ever.
        ASSERT_GT(next, a) << "no progress";
        // Going to the line and back gives the same position only for a line start. It holds at
        // the end too, as the final paragraph end leaves an empty line starting there.
        EXPECT_EQ(ctrl->LineIndex(static_cast<int>(ctrl->LineFromChar(next))), next) << "a page ends inside a line";
        a = next;
        if (a < len) printer.newPage();
    }
    ASSERT_GE(starts.size(), 3u);

    // A range that fits ends where it was asked to.
    printer.newPage();
    fr.chrg = {ctrl->LineIndex(3), ctrl->LineIndex(5)};
    EXPECT_EQ(ctrl->FormatRange(fr, TRUE), ctrl->LineIndex(5));
    // Ending the painter finishes the PDF, so it must come before the file is read.
    painter.end();

    std::vector<std::string> pages = pdfPages(pdf);
    if (pages.empty()) GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_GE(pages.size(), starts.size() + 1);
    EXPECT_NE(pages[0].find("日本語の行"), std::string::npos);
    // Starts at 1 because each step compares a page with the one before: the line that opens page
    // p must be missing there, and the line before it present.
    for (std::size_t p = 1; p < starts.size(); ++p) {
        int first = static_cast<int>(ctrl->LineFromChar(starts[p]));
        EXPECT_EQ(pages[p - 1].find(lineName(first)), std::string::npos) << "page " << p;
        EXPECT_NE(pages[p - 1].find(lineName(first - 1)), std::string::npos) << "page " << p;
        EXPECT_NE(pages[p].find(lineName(first)), std::string::npos) << "page " << p + 1;
    }
    const std::string& range = pages[starts.size()];
    EXPECT_NE(range.find(lineName(3)), std::string::npos);
    EXPECT_NE(range.find(lineName(4)), std::string::npos);
    EXPECT_EQ(range.find(lineName(5)), std::string::npos);
}

TEST(RichEditPrint, PictureRangePrintsWhole) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("b");
    ctrl->SetSel(0, 0);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPrinter printer(QPrinter::HighResolution);
    test::TempDir dir;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir / "pict.pdf"));
    ctrl->SendChars("a");
    std::string dib = [&] {
        QByteArray bytes = platform::ui::rich_edit::dibFromImage(image);
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }();
    // Goes in at the caret, after the typed "a", so the range 0 to 2 below is "a" and the picture,
    // without "b".
    ASSERT_TRUE(ctrl->InsertDib(dib));
    QPainter painter(&printer);
    FORMATRANGE fr;
    fr.hdc = &painter;
    fr.rc = pageTwips(printer);
    fr.chrg = {0, 2};
    EXPECT_EQ(ctrl->FormatRange(fr, TRUE), 2);
    fr.rc.bottom = 30;  // 2 pt: not even one line fits
    fr.chrg = {0, -1};
    // Returning the start of the range says that nothing fitted, which a page loop must treat as
    // its end.
    EXPECT_EQ(ctrl->FormatRange(fr, FALSE), 0);
}

}  // namespace
