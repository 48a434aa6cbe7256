// The print page layout of the text pane: the text is cut into blocks at
// block marker lines, each block into vertical pages by the printable
// height (measured on the control's own line positions, 96 dots an inch)
// and at page marker lines, and into horizontal pages by the printable
// width, a table at its column boundaries, so that wide text and tables
// print as a grid of pages.
#include "convert/file_kind.h"
#include "platform/sjis.h"
#include "textview/print_settings.h"
#include "textview/text_pane_model.h"

#include <algorithm>

namespace {

namespace print = textview::print;

// ReadLine gets this as its byte limit in both the page layout and the table strips.
constexpr int kLineBytes = 9000;
constexpr std::size_t kMaxPageEnds = 200;
constexpr std::size_t kMaxBlocks = 100;
// Compared with the list's size, which counts element 0 too, so a block gets at most 99 edges,
// that is 100 strips.
constexpr std::size_t kMaxStrips = 99;
constexpr int kPictureWidth = 990000;  // pictures are split by their own size
constexpr int kTextHeightCut = 80;     // device units kept free below a text page

// Counts the characters before the line's CR or vertical tab, a double-byte character as one.
int charCount(std::string_view bytes) {
    int n = 0;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\x0B'; i += platform::charLength(bytes, i)) ++n;
    return n;
}

}  // namespace

// Width and height come back in hundredths of a millimetre (2540 an inch) for the layout, the text
// rectangle in device units for drawing. At 600 dpi a sheet 4960 units wide gives pageWidth 4880,
// or 20658 hundredths; margins of 2000 on both sides leave a width of 16658. The floor of 100
// keeps both usable as divisors when the margins eat up the page.
TextPaneModel::PrintGeometry TextPaneModel::MeasurePrinter(platform::PrintDC& dc) const {
    PrintGeometry g;
    g.dpiX = std::max(1, dc.GetDeviceCaps(platform::LOGPIXELSX));
    g.dpiY = std::max(1, dc.GetDeviceCaps(platform::LOGPIXELSY));
    g.paperWidth = dc.GetDeviceCaps(platform::PHYSICALWIDTH);
    g.pageWidth = g.paperWidth * 984 / 1000;
    g.pageHeight = dc.GetDeviceCaps(platform::PHYSICALHEIGHT);
    const int layoutHeight = g.pageHeight - (print::isPrintedPicture(view_kind) ? 0 : kTextHeightCut);
    g.width = std::max(100, g.pageWidth * 2540 / g.dpiX - prt_right - prt_left);
    g.height = std::max(100, layoutHeight * 2540 / g.dpiY - prt_top - prt_bottom);
    g.text = {prt_left * g.dpiX / 2540, prt_top * g.dpiY / 2540, g.pageWidth - prt_right * g.dpiX / 2540,
              g.pageHeight - prt_bottom * g.dpiY / 2540};
    return g;
}

// Element 0 holds the number of further strips, the rest the left edge of each: a width of 45000
// on pages of 18000 gives {2, 18000, 36000}. Text exactly as wide as the page stays on one strip.
std::vector<int> TextPaneModel::WidthStrips(int wide, int width) const {
    std::vector<int> row{0};
    for (int edge = width; edge < wide && row.size() <= kMaxStrips; edge += width) row.push_back(edge);
    row[0] = static_cast<int>(row.size()) - 1;
    return row;
}

// Returns the same list as WidthStrips, but with edges at column ends, taken from one line that
// stands for the whole block. A block without such a line gets {0}, a single strip.
std::vector<int> TextPaneModel::TableStrips(int firstLine, int lastLine, int width) const {
    std::vector<int> row{0};
    std::string bytes;
    long start = -1;
    for (int line = firstLine; line <= lastLine; ++line) {
        start = m_control.ReadLine(line, kLineBytes, &bytes);
        if (start < 0) return row;
        const bool marker = bytes.starts_with("~") || bytes.starts_with("!*") || bytes.starts_with("!#");
        if (!marker && print::showsColumns(bytes)) break;
        // Reset so that running out of lines is told apart from stopping at a line with columns.
        start = -1;
    }
    if (start < 0) return row;
    const int x0 = m_control.PosFromChar(start).x;
    int limit = width, previous = 0;
    bool forced = false;
    long pos = start;
    // The control counts a double-byte character as one position, so the byte index and the
    // position advance separately.
    for (std::size_t i = 0; i < bytes.size() && row.size() <= kMaxStrips; i += platform::charLength(bytes, i), ++pos) {
        const char c = bytes[i];
        // The mark takes effect at the tab or CR ending its cell; the edge then falls at the tab
        // before, so the marked column opens the next strip.
        if ((c == '^' && i + 1 < bytes.size() && bytes[i + 1] == 'P') || c == '\x1F') forced = true;
        if (c != '\t' && c != '\r') continue;
        const int x = print::pixelsToMm100(m_control.PosFromChar(pos).x - x0);
        // With a width of 18000 and tabs at 7000, 15000 and 22000, the third passes the limit: the
        // edge becomes 15000 and the limit 33000.
        if (x > limit || forced) {
            const int edge = previous > row.back() || row.size() == 1 ? std::max(previous, 1) : x;
            row.push_back(edge);
            limit = edge + width;
            forced = false;
        }
        previous = x;
    }
    row[0] = static_cast<int>(row.size()) - 1;
    return row;
}

// Without a printer DC the width and height measured earlier are kept. The three block lists run
// parallel, while page_ends and page_tops go on through all blocks.
int TextPaneModel::ComputePageLayout(platform::PrintDC* dc) {
    ResolvePrintSettings();
    if (dc) {
        const PrintGeometry g = MeasurePrinter(*dc);
        m_printWidth = g.width;
        m_printHeight = g.height;
    }
    const int pw = m_printWidth, ph = m_printHeight;
    const bool table = view_kind == convert::kKindCsv && view_sub_mode == 0 && table_layout != 2;
    page_ends.clear();
    page_tops.clear();
    block_wide.clear();
    block_vpages.clear();
    hsplit.clear();

    long selA = 0, selB = 0;
    m_control.GetSel(selA, selB);
    LockRedraw();
    m_control.HideSelection(true);
    const long textEnd = m_control.GetTextLength();
    const int lines = m_control.GetLineCount();
    const int xLeft = m_control.PosFromChar(0).x;
    int pageTop = m_control.PosFromChar(0).y;
    long pageStart = 0;
    std::size_t blockFirstEntry = 0;
    int blockFirstLine = 0, widest = 0;

    // Refuses a break that would leave an empty page or lie at the text's end, and keeps one entry
    // free for the closing page added after the loop.
    const auto pageBreak = [&](long pos) {
        if (pos <= pageStart || pos >= textEnd || page_ends.size() + 1 >= kMaxPageEnds) return;
        const int y = m_control.PosFromChar(pos).y;
        page_ends.push_back(pos);
        page_tops.push_back(y);
        pageTop = y;
        pageStart = pos;
    };
    const auto finishBlock = [&](int lastLine) {
        const int wide = print::pixelsToMm100(widest);
        block_wide.push_back(wide);
        block_vpages.push_back(static_cast<int>(page_ends.size() - blockFirstEntry));
        hsplit.push_back(table ? TableStrips(blockFirstLine, lastLine, pw) : WidthStrips(wide, print::isPrintedPicture(view_kind) ? kPictureWidth : pw));
        blockFirstEntry = page_ends.size();
        widest = 0;
    };
    // A page break already made at this position is turned into the block's end by setting its
    // flag. If no entry ends here, because the page list is full or the block is still empty, the
    // block stays open.
    const auto blockBreak = [&](long pos, int lastLine, int nextFirstLine) {
        if (pos >= textEnd) return;
        if (pos > pageStart) pageBreak(pos);
        if (page_ends.size() == blockFirstEntry || page_ends.back() != pos) return;
        page_ends.back() |= print::kBlockEnd;
        finishBlock(lastLine);
        blockFirstLine = nextFirstLine;
    };

    long previousStart = -1;
    int lineTop = pageTop, lineHeight = 1;
    for (int line = 0; line < lines && block_vpages.size() < kMaxBlocks; ++line) {
        std::string bytes;
        const long s = m_control.ReadLine(line, kLineBytes, &bytes);
        if (s < 0) break;
        const POINT p = m_control.PosFromChar(s);
        if (line > 0) lineHeight = std::max(p.y - lineTop, 1);
        lineTop = p.y;
        // The character before this line's start sits at the right end of the line above, so each
        // line is measured one step late and the last one after the loop.
        if (s > 0) widest = std::max(widest, m_control.PosFromChar(s - 1).x - xLeft);
        const long next = line + 1 < lines ? m_control.LineIndex(line + 1) : textEnd;
        switch (print::lineCut(bytes, line, line - blockFirstLine)) {
        case print::LineCut::kPageAfter: pageBreak(next); break;
        case print::LineCut::kBlockAfter: blockBreak(next, line, line + 1); break;
        case print::LineCut::kBlockBefore: blockBreak(s, line - 1, line); break;
        // A marker line of fewer than 8 characters stays at the foot of its page; a longer one
        // moves to the top of the next.
        case print::LineCut::kPageMarker: pageBreak(charCount(bytes) < 8 ? next : s); break;
        case print::LineCut::kNone:
            // This line's top is the bottom of the line before, so it is that line which no longer
            // fits and opens the next page. At 945 pixels of height and 20 pixel lines, the top at
            // 960 moves the line at 940. A line taller than the page stays alone on it.
            if (print::pixelsToMm100(p.y - pageTop) > ph && previousStart > pageStart) pageBreak(previousStart);
            break;
        }
        previousStart = s;
    }
    // The last line too must end above its page's bottom.
    if (print::pixelsToMm100(lineTop + lineHeight - pageTop) > ph && previousStart > pageStart) pageBreak(previousStart);
    const POINT end = m_control.PosFromChar(textEnd);
    widest = std::max(widest, end.x - xLeft);
    // One past the text's end, so it lies beyond any break; PrintTextPage cuts it back to the
    // text's length.
    page_ends.push_back((textEnd + 1) | print::kBlockEnd);
    page_tops.push_back(end.y);
    finishBlock(lines - 1);

    m_control.SetSel(selA, selB);
    m_control.HideSelection(false);
    UnlockRedraw();
    return static_cast<int>(block_vpages.size());
}

// A block of 3 vertical pages with one further strip counts 6 pages.
int TextPaneModel::PrintPageCount() const {
    int total = 0;
    for (std::size_t k = 0; k < block_vpages.size(); ++k) total += block_vpages[k] * (hsplit[k][0] + 1);
    return total;
}

// Pages count from 1, down all vertical pages of a strip before the next strip. After a block of 2
// pages, page 7 in a block of 3 vertical pages and 2 strips is its fifth: strip 4 / 3 = 1, entry 2
// + 4 % 3 = 3. The entry indexes page_ends over all blocks.
bool TextPaneModel::LocateTextPage(int page, int* block, int* strip, int* entry) const {
    int first = 0;
    for (std::size_t k = 0; k < block_vpages.size(); ++k) {
        const int vp = std::max(block_vpages[k], 1);
        const int pages = vp * (hsplit[k][0] + 1);
        if (page <= pages) {
            *block = static_cast<int>(k);
            *strip = (page - 1) / vp;
            *entry = first + (page - 1) % vp;
            return true;
        }
        page -= pages;
        first += block_vpages[k];
    }
    return false;
}
