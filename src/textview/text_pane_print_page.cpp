// One printed page of the text pane: the page's character range printed by
// the control inside the margins (moved left under the margin for the
// horizontal pages after the first), a picture's part of its grid of
// pages, white masks over what lies outside the text area, the header and
// footer bands with the page number, and the page map in the status bar.
#include "convert/file_kind.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "textview/print_settings.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>

namespace {

namespace print = textview::print;

constexpr int kMinPageChars = 50;
// With wrapping off the control is given this paper width, so that long lines run on to the right
// and the later strips can show their parts.
constexpr int kNoWrapPaperTwips = 400000;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Both helpers start from hundredths of a millimetre, 2540 an inch; the control's margins are in
// twips, 1440 an inch, the masks and bands in device units.
constexpr int toTwips(int mm100) { return mm100 * 1440 / 2540; }
constexpr int toDevice(int mm100, int dpi) { return mm100 * dpi / 2540; }

std::string format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The vertical page as the page map of one horizontal page shows it.
std::string verticalMark(int v) {
    if (v >= 1 && v <= 20) return " " + print::circledNumber(v) + "         ";
    return " " + std::to_string(v) + "         ";
}

}  // namespace

// The text pages rely on the lists ComputePageLayout filled before; only the printer's measures
// are taken anew for each page.
void TextPaneModel::OnPrint(platform::PrintDC& dc, platform::CPrintInfo& info) {
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    ResolvePrintSettings();
    const PrintGeometry g = MeasurePrinter(dc);
    print_page = static_cast<int>(info.m_nCurPage);
    if (print::isPrintedPicture(view_kind)) PrintPicturePage(dc, info, g);
    else PrintTextPage(dc, info, g);
    // Drawn last, since the masks of the page methods paint white over the margins where the bands
    // stand.
    PrintBands(dc, g, print_page);
}

void TextPaneModel::PrintTextPage(platform::PrintDC& dc, platform::CPrintInfo& info, const PrintGeometry& g) {
    int block = 0, strip = 0, entry = 0;
    // A page beyond the layout prints no text and makes itself the last of the job.
    if (!LocateTextPage(print_page, &block, &strip, &entry)) {
        info.SetToPage(std::min(info.m_nCurPage, m_dialogLastPage));
        return;
    }
    // The block and the strip are kept counting from 0, the entry from 1.
    cur_block = block;
    cur_entry = entry + 1;
    prt_h_page = strip;
    const int strips = hsplit[static_cast<std::size_t>(block)][0] + 1;
    const int entries = static_cast<int>(page_ends.size());
    const bool lastPage = strip == strips - 1 && entry + 1 == entries;
    // Only the last strip of the last vertical page ends the job; before it the limit goes back to
    // the dialog's last page.
    info.SetToPage(lastPage ? std::min(info.m_nCurPage, m_dialogLastPage) : m_dialogLastPage);

    // Margins in twips; later horizontal pages and a shift move the text
    // left under the left margin.
    int left = toTwips(prt_left);
    int top = toTwips(prt_top);
    const bool shifted = strip > 0 || prt_h_shift > 0;
    if (shifted) {
        const int shift = print::pixelsToMm100(prt_h_shift);
        // An edge at 18000 with a left margin of 2000 and no shift gives 15980, so left becomes
        // -9059 twips and the edge lands 20 hundredths of a millimetre inside the margin. The mask
        // for the next strip allows for the same 20.
        const int off = strip == 0 ? shift - prt_left - 50
                                   : hsplit[static_cast<std::size_t>(block)][static_cast<std::size_t>(strip)] - prt_left + shift - 20;
        left = -toTwips(off);
    }
    // The vertical shift moves only the first vertical page; later ones start at the top margin.
    if (prt_v_shift != 0 && entry == 0) top = -toTwips(print::pixelsToMm100(prt_v_shift) - prt_top - 50);
    prt_margin_twips[0] = left;
    prt_margin_twips[1] = top;
    prt_margin_twips[2] = toTwips(prt_right);
    prt_margin_twips[3] = toTwips(prt_bottom);
    const int paperWidth = view_wrap == 0 ? kNoWrapPaperTwips : g.pageWidth * 1440 / g.dpiX;
    const int paperHeight = g.pageHeight * 1440 / g.dpiY;
    const RECT page{0, 0, paperWidth, paperHeight};
    const RECT rect{left, top, paperWidth - prt_margin_twips[2], paperHeight - prt_margin_twips[3]};

    const long textEnd = m_control.GetTextLength();
    // A page starts where the entry before it ends; the block flag must be cleared before the
    // value serves as a position.
    const long from = entry > 0 ? page_ends[static_cast<std::size_t>(entry - 1)] & ~print::kBlockEnd : 0;
    long to = textEnd;
    // With a vertical shift the range runs to the text's end, and the page's rectangle and the
    // bottom mask limit what shows.
    if (prt_v_shift == 0) {
        for (std::size_t j = static_cast<std::size_t>(entry); j < page_ends.size(); ++j) {
            const long end = page_ends[j] & ~print::kBlockEnd;
            if (end >= from + kMinPageChars) {
                to = std::min(end, textEnd);
                break;
            }
        }
    }
    m_control.PrintRange(dc, from, to, rect, page);
    if (image_state > 50 && m_imageWindow) {
        // The marker pictures at their places on the page, from the page's
        // first character on.
        const int above = m_control.PosFromChar(from).y - m_control.PosFromChar(0).y;
        // The page's distance from the text's start, in pixels at 96 an inch, is taken off the
        // top. At 600 dpi, a top of 1134 twips is 472 units and 960 pixels are 6000, so the origin
        // lies at -5528.
        m_imageWindow->PrintOverlayPictures(dc, POINT{left * g.dpiX / 1440, top * g.dpiY / 1440 - above * g.dpiY / 96});
    }
    // Must follow the text and the overlay pictures, as it paints over what they left outside the
    // text area.
    MaskOutsideText(dc, g, shifted);
    if (strip + 1 < strips) {
        // What lies right of the strip is the next strip's.
        const std::vector<int>& edges = hsplit[static_cast<std::size_t>(block)];
        // With edges at 18000 and 36000, the second strip is cut 18020 right of the margin,
        // because its text begins 20 inside it.
        const int here = strip > 0 ? edges[static_cast<std::size_t>(strip)] - 20 : 0;
        const int end = g.text.left + toDevice(edges[static_cast<std::size_t>(strip) + 1] - here, g.dpiX);
        dc.FillSolidRect(RECT{end, 0, g.paperWidth + g.dpiX, g.pageHeight}, kWhite);
    }

    // The page map: vertical pages over the whole text, horizontal pages
    // per block.
    const int total = PrintPageCount();
    const int v = entry + 1;
    std::string map;
    if (strips > 1) {
        map = print::stripRow(strips, strip, v, entries > 1, true) + print::gridCounters(print_page, total, v, entries, strip + 1, strips);
    } else if (entries < 2) {
        map = "1 / 1";
        info.SetToPage(std::min(1u, m_dialogLastPage));
    } else {
        // This block has one strip, but others may have more, and then the page number and the
        // vertical page differ. After a block of two strips and one vertical page, the next
        // block's only page shows 3 / 3 with V:2/2.
        map = verticalMark(v) + (print_page == v && total == entries
                                     ? format("%d / %d ", print_page, total)
                                     : format("%d / %d", print_page, total) + format("   (V:%d/%d", v, entries) + "  H:1/1)");
    }
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, map);
}

// The grid comes from the picture's own size, not from the page lists. A picture of 30000 by 60000
// on pages of 17000 by 25000 gives 2 columns of 3 pages; page 5 is the second page of the second
// column, as pages run down first.
void TextPaneModel::PrintPicturePage(platform::PrintDC& dc, platform::CPrintInfo& info, const PrintGeometry& g) {
    const SIZE size = m_imageWindow ? m_imageWindow->DisplayBitmapSize() : SIZE{0, 0};
    const int wide = print::pixelsToMm100(size.cx), high = print::pixelsToMm100(size.cy);
    const int nH = wide / g.width + 1, nV = high / g.height + 1;
    const int p = print_page - 1;
    const int h = p / nV, v = p % nV;
    prt_h_page = h + 1;
    prt_v_page = v + 1;
    const bool last = p >= nH * nV - 1;
    info.SetToPage(last ? std::min(info.m_nCurPage, m_dialogLastPage) : m_dialogLastPage);

    // The whole picture is drawn on each page, its origin moved left and up by the pages already
    // passed, so that this page's part falls into the text area and the masks cover the rest.
    const int x = g.text.left - toDevice(h * g.width + print::pixelsToMm100(prt_h_shift), g.dpiX);
    const int y = g.text.top - toDevice(v * g.height + print::pixelsToMm100(prt_v_shift), g.dpiY);
    if (m_imageWindow) m_imageWindow->PrintDisplayBitmap(dc, RECT{x, y, x + size.cx * g.dpiX / 96, y + size.cy * g.dpiY / 96});
    // The grid's pages meet at the text area's edges: nothing of the
    // neighbours shows in the margins.
    dc.FillSolidRect(RECT{0, 0, g.text.left, g.pageHeight}, kWhite);
    dc.FillSolidRect(RECT{g.text.right, 0, g.paperWidth + g.dpiX, g.pageHeight}, kWhite);
    // The left margin is already white here, so no shift is reported.
    MaskOutsideText(dc, g, false);

    std::string map;
    if (nH > 1) map = print::stripRow(nH, h, v + 1, nV > 1, false) + print::gridCounters(print_page, nH * nV, v + 1, nV, h + 1, nH);
    else if (nV > 1) map = format("%d / %d ", print_page, nV);
    else map = "1 / 1";
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, map);
}

// Covers the bands above and below the text area, and the left margin only when shifted, since
// only then does text run into it. The right side is left to the callers.
void TextPaneModel::MaskOutsideText(platform::PrintDC& dc, const PrintGeometry& g, bool shifted) {
    const int wide = std::max(15000, g.paperWidth + g.dpiX);
    if (view_kind == convert::kKindRichText && view_sub_mode == 0)
        dc.FillSolidRect(RECT{g.text.left - 10, 0, g.text.left + 2, g.pageHeight}, kWhite);
    if (shifted) dc.FillSolidRect(RECT{0, 0, g.text.left, g.pageHeight}, kWhite);
    dc.FillSolidRect(RECT{0, g.text.bottom, wide, std::max(g.pageHeight, g.text.bottom + 1000)}, kWhite);
    dc.FillSolidRect(RECT{0, 0, wide, g.text.top}, kWhite);
}

// The sign of prt_point chooses the face and its size the point size: 9 gives the tblfnt face, -9
// the profnt face, both at 90 tenths of a point.
void TextPaneModel::PrintBands(platform::PrintDC& dc, const PrintGeometry& g, int page) {
    const bool fixed = prt_point > 0;
    dc.SelectPointFont(print::printFace(fixed ? m_doc.tblfnt : m_doc.profnt), (fixed ? prt_point : -prt_point) * 10);
    // Two and a half font heights: the header text sits at the bottom of its band and the footer
    // text at the top of its own, both towards the page's text.
    const int band = dc.FontHeight() * 5 / 2;
    const int headTop = toDevice(prt_head_h, g.dpiY);
    const int footBottom = g.pageHeight - toDevice(prt_foot_h, g.dpiY);
    const RECT head{g.text.left + 1, headTop, g.text.right + 20, headTop + band};
    const RECT foot{g.text.left + 1, footBottom - band, g.text.right + 20, footBottom};
    const struct {
        const std::string& text;
        const RECT& rect;
        unsigned format;
    } bands[] = {
        {head_left, head, platform::DT_LEFT | platform::DT_BOTTOM},
        {head_centre, head, platform::DT_CENTER | platform::DT_BOTTOM},
        {head_right, head, platform::DT_RIGHT | platform::DT_BOTTOM},
        {foot_left, foot, platform::DT_LEFT | platform::DT_TOP},
        {foot_centre, foot, platform::DT_CENTER | platform::DT_TOP},
        {foot_right, foot, platform::DT_RIGHT | platform::DT_TOP},
    };
    // DT_BOTTOM works only together with DT_SINGLELINE, so the flag is added for all six fields.
    for (const auto& b : bands)
        if (!b.text.empty()) dc.DrawText(print::ExpandPageMark(b.text, page), b.rect, b.format | platform::DT_SINGLELINE);
}
