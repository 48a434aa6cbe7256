/*
 * Runs a print client against a QPrinter, on paper or in a preview. Both entry points let the
 * client prepare first and stop if it declines, then PrintPages calls it page by page with a
 * PrinterDC to draw on. Page number, range and continue flag travel in one CPrintInfo. The preview
 * runs the whole job again for each repaint it requests, so the client must be able to draw its
 * pages repeatedly.
 */
#include "platform/ui/print_job.h"

#include "platform/ui/device_context.h"
#include "platform/ui/font_substitutes.h"
#include "platform/ui/qt_text.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

// A job stops here whatever the client says: 200 page ends of 100 blocks
// with 99 strips each are far fewer.
constexpr int kMaxPages = 20000;

// The right and bottom edges are exclusive: left 10 and right 110 give a width of 100.
QRect toQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The print dialog's range as the framework keeps it.
void takeDialogRange(const QPrinter& printer, platform::CPrintInfo& info) {
    // Qt reports 0 for both ends when no range was chosen, which becomes page 1 to the open end.
    info.m_nFromPage = printer.fromPage() > 0 ? static_cast<unsigned>(printer.fromPage()) : 1;
    info.m_nToPage = printer.toPage() > 0 ? static_cast<unsigned>(printer.toPage()) : platform::CPrintInfo::kOpenEnd;
}

}  // namespace

int PrinterDC::GetDeviceCaps(int index) const {
    const QRect paper = m_printer.paperRect(QPrinter::DevicePixel).toRect();
    switch (index) {
    case platform::LOGPIXELSX:
    case platform::LOGPIXELSY: return m_printer.resolution();
    case platform::PHYSICALWIDTH: return paper.width();
    case platform::PHYSICALHEIGHT: return paper.height();
    default: return 0;  // the whole paper is the device: no offset
    }
}

void PrinterDC::FillSolidRect(const RECT& rect, COLORREF color) { m_painter.fillRect(toQRect(rect), toQColor(color)); }

void PrinterDC::SelectPointFont(std::string_view faceSjis, int tenthsOfPoint) {
    const QString face = toQString(faceSjis);
    const QString host = hostFamilyOf(face);
    m_font = QFont(host.isEmpty() ? face : host);
    // 105 means 10.5 points. The lower bound of 1 keeps the size positive, as Qt refuses a point
    // size of 0 or less.
    m_font.setPointSizeF(std::max(1, tenthsOfPoint) / 10.0);
}

// Measured for the printer, so the height is in its pixels and not the screen's.
int PrinterDC::FontHeight() const { return QFontMetrics(m_font, &m_printer).height(); }

void PrinterDC::DrawText(std::string_view sjis, const RECT& rect, unsigned format) {
    int flags = Qt::TextSingleLine;
    // Right wins over centre when both bits are set, and left is the fallback.
    flags |= (format & platform::DT_RIGHT) ? Qt::AlignRight : (format & platform::DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= (format & platform::DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    m_painter.save();
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
    m_painter.drawText(toQRect(rect), flags, toQString(sjis));
    m_painter.restore();
}

int PrintPages(QPrinter& printer, platform::PrintClient& client, platform::CPrintInfo& info) {
    // Puts the origin at the paper's corner, matching the zero offset that GetDeviceCaps reports.
    printer.setFullPage(true);
    QPainter painter;
    // If painting cannot start, the client gets neither OnBeginPrinting nor OnEndPrinting.
    if (!painter.begin(&printer)) return 0;
    PrinterDC dc(painter, printer);
    info.m_nCurPage = info.m_nFromPage;
    info.m_bContinuePrinting = true;
    client.OnBeginPrinting(dc, info);
    int pages = 0;
    for (; pages < kMaxPages; ++info.m_nCurPage) {
        client.OnPrepareDC(dc, info);
        // The client ends the job by clearing the flag in OnPrepareDC; the loop itself does not
        // look at m_nToPage. Since newPage comes after this test and not before the first page, no
        // blank sheet is added: a client that stops at page 3 of a job from page 1 gets two pages
        // and one newPage.
        if (!info.m_bContinuePrinting) break;
        if (pages > 0) printer.newPage();
        client.OnPrint(dc, info);
        ++pages;
    }
    client.OnEndPrinting(dc, info);
    painter.end();
    return pages;
}

void RunPrint(QPrinter& printer, platform::PrintClient& client, const PrintDialogs& dialogs, QWidget* parent) {
    platform::CPrintInfo info;
    if (!client.OnPreparePrinting(info)) return;
    const bool accepted = dialogs.askPrinter ? dialogs.askPrinter(printer, parent)
                                             : QPrintDialog(&printer, parent).exec() == QDialog::Accepted;
    if (!accepted) {
        // OnEndPrinting will not be called on this path, so the client is told of the cancel here.
        client.PrintCancelled();
        return;
    }
    takeDialogRange(printer, info);
    PrintPages(printer, client, info);
}

void RunPrintPreview(QPrinter& printer, platform::PrintClient& client, const PrintDialogs& dialogs, QWidget* parent) {
    platform::CPrintInfo info;
    // Set before OnPreparePrinting, so the client can tell a preview from a print there.
    info.m_bPreview = true;
    if (!client.OnPreparePrinting(info)) return;
    QPrintPreviewDialog preview(&printer, parent);
    // The preview opens on the page the client asked for, once its pages exist.
    const int startPage = static_cast<int>(info.m_nCurPage);
    bool first = true;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
        // PrintPages advances the page number and resets the flag, so each repaint works on a
        // fresh copy of the prepared values.
        platform::CPrintInfo job = info;
        PrintPages(*target, client, job);
        // Only the first paint jumps to the start page; later repaints leave the user where they
        // are. The jump is posted with a zero timer because the preview has its pages only after
        // this handler returns.
        if (!std::exchange(first, false) || startPage <= 1) return;
        if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
            QTimer::singleShot(0, pages, [pages, startPage] { pages->setCurrentPage(startPage); });
    });
    if (dialogs.showPreview) dialogs.showPreview(preview);
    else preview.exec();
    // Hands the page last viewed back to the client, with 1 as the least value.
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) info.m_nCurPage = static_cast<unsigned>(std::max(1, pages->currentPage()));
    client.OnEndPrintPreview(info);
}

}  // namespace platform::ui
