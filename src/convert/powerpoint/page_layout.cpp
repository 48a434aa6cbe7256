/*
 * Turns the slots of a presentation into plain-text pages, each composed on a canvas of character
 * cells and then appended to the output. orderPages runs first, since its page count drives
 * PageLayout::run. For each page the sections of the save are gone through from the newest back.
 * Anchors set the box and the cursor, and texts are written from there by placeText and put. The
 * state kept between passes stops older sections from being written over newer text, and writePage
 * comes last.
 */
#include "convert/powerpoint/page_layout.h"

#include "convert/char_convert.h"
#include "convert/powerpoint/page_order.h"
#include "convert/powerpoint/slot_source_view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace convert::powerpoint {

namespace {

constexpr int kMaxPages = 199;
constexpr int kSlideListRight = 86;
constexpr int kDrawingRight = 92;
constexpr int kWideRight = 135;
constexpr int kWideLeft = 40;
constexpr int kNarrowRight = 80;
constexpr int kMinBoxWidth = 3;
constexpr int kBoxSearch = 50;
constexpr int kPageCoverBottom = 25;
constexpr int kMaxLineLength = 150;
constexpr int kShortPage = 25;
constexpr int kKeptRows = 26;
constexpr int kLastCountedRow = 48;
constexpr int kLongText = 5;
// The last two values, bottom and style, are replaced in titleAndBody by those of the current box.
constexpr Box kDefaultBox{5, 6, 92, 0, 0};

enum class Region { SlideList, Drawing };

class PageLayout {
public:
    PageLayout(Conversion& c, const SlotBuffer& slots) : m_out(c.out), m_s(slots) {}
    void run(int pages);

private:
    void page(int p);
    std::vector<int> passStarts() const;
    // Lays out what the section from `start` holds of page p.
    void pass(int p, int start);
    int regionEnd(int from) const;
    void slideListRegion(int p, int entry, int end);
    void drawingRegion(int slide, int end);
    void drawingAnchor(int s);
    void notes();
    void label(int s);
    void placeText(int s, bool centring);
    void centre(const std::string& text);
    void put(std::uint8_t b);
    void lineEnd();
    void setBox(const Box& box);
    // The boxes of page p's title and body: the slide's first two empty
    // placeholder shapes (anchors with no text after them), the upper one
    // for the title; a default box where the slide has fewer.
    std::pair<Box, Box> titleAndBody(int p) const;
    void writePage();

    bool isLabel(int s) const {
        const std::uint8_t b = m_s.at(s, 1);
        return m_s.at(s, 0) == '[' && (b == 'I' || b == 'G' || b == 'O' || b == 'W');
    }
    bool isText(int s) const { return s >= 0 && s < m_s.count() && !m_s.isMarker(s) && !m_s.isAnchor(s); }
    bool continuesText(int s) const { return s > 0 && isText(s - 1) && m_s.isFilled(s - 1); }
    bool isRegionEnd(int s) const {
        return m_s.isMarker(s, kPageEntry) || m_s.isMarker(s, kSlide) || m_s.isMarker(s, kEndOfDocument);
    }

    codecs::text::TextSink& m_out;
    const SlotBuffer& m_s;
    std::array<std::array<char, kCanvasColumns>, kCanvasRows> m_canvas{};
    Box m_box;
    int m_col = 0, m_row = 0;
    // The extent of what was placed, which writePage prints. m_lowest stays below kCanvasRows, so
    // it can be used as a row index.
    int m_lowest = 0, m_rightmost = 0;
    int m_right = kDrawingRight;  // the right limit of the text being placed
    // The revision of the first pass that found the page, which is its newest; 0 until then.
    int m_pageRevision = 0;
    // Set once a drawing region held a text of kLongText bytes or more; the drawing regions of
    // later, older passes then place nothing.
    bool m_drawingText = false;
    bool m_placing = true;
    Region m_region = Region::Drawing;
    bool m_anchorSetBox = false;  // an anchor of this drawing region set the box
    // The double-byte lead just written and still waiting for its trail byte; 0 when there is
    // none.
    std::uint8_t m_lastLead = 0;
};

void PageLayout::run(int pages) {
    // The clamp gives one page even for a count of 0 and stops at 199.
    for (int p = 1; p <= std::clamp(pages, 1, kMaxPages); ++p) page(p);
    appendText(m_out, std::string(40, '='));
}

void PageLayout::page(int p) {
    for (auto& row : m_canvas) row.fill(' ');
    m_pageRevision = 0;
    m_box.left = 0;
    m_box.top = 0;
    m_box.right = 120;
    m_col = m_row = 0;
    m_lowest = m_rightmost = 0;
    m_drawingText = false;
    // All passes write to the same canvas. The page's heading rule goes straight to the output
    // during a pass, and so stands above the canvas that writePage adds.
    for (const int start : passStarts()) pass(p, start);
    writePage();
}

// The sections of an incremental save from the last back: each pass
// starts after a revision slot that stands at least three slots before
// the one of the pass after it; the last pass starts at slot 0.
std::vector<int> PageLayout::passStarts() const {
    std::vector<int> starts;
    int limit = m_s.count() - 3;  // at least two slots after the first start's revision slot
    // With 20 slots and revision slots at 4, 7 and 9, slot 9 gives start 10 and the search goes on
    // at 6, so 7 is passed over; 4 gives start 5, and the result is 10, 5, 0.
    for (int r = limit; r >= 2; --r) {
        if (!m_s.isMarker(r, kRevision)) continue;
        starts.push_back(r + 1);
        r -= 2;  // the loop's step makes it three
    }
    starts.push_back(0);
    return starts;
}

int PageLayout::regionEnd(int from) const {
    int s = from;
    while (s < m_s.count() && !isRegionEnd(s)) ++s;
    return s;
}

void PageLayout::pass(int p, int start) {
    int s = start;
    // The next revision slot closes the section; a section that holds nothing of page p adds
    // nothing.
    for (; s < m_s.count() && !m_s.isMarker(s, kRevision); ++s)
        if ((m_s.isMarker(s, kPageEntry) || m_s.isMarker(s, kSlide)) && pageOf(m_s, s) == p) break;
    if (s >= m_s.count() || m_s.isMarker(s, kRevision)) return;
    const int revision = m_s.at(s, kRevisionPlane);
    if (m_s.isMarker(s, kSlide)) {
        if (m_pageRevision == 0) m_pageRevision = revision;
        drawingRegion(s, regionEnd(s + 1));
        return;
    }
    // An older pass finds the revision already set and writes no second rule. A page first found
    // by its slide gets none at all.
    if (m_pageRevision == 0) {
        char rule[120];
        std::snprintf(rule, sizeof rule,
                      "=================================================page%3d===============================================\r\n", p);
        appendText(m_out, rule);
        m_pageRevision = revision;
    }
    const int end = regionEnd(s + 1);
    slideListRegion(p, s, end);
    for (s = end; s < m_s.count() && !m_s.isMarker(s, kRevision); ++s)
        if (m_s.isMarker(s, kSlide) && pageOf(m_s, s) == p) {
            drawingRegion(s, regionEnd(s + 1));
            return;
        }
}

// The slide list's texts fill the title box, then the body box, of the
// slide's empty placeholder shapes.
void PageLayout::slideListRegion(int p, int entry, int end) {
    // The list is placed just when it belongs to the page's newest revision; an older one still
    // goes through the loop without writing.
    m_placing = m_s.at(entry, kRevisionPlane) == m_pageRevision;
    bool titleArmed = true, bodyArmed = true;
    Box body;
    m_region = Region::SlideList;
    for (int s = entry + 1; s < end; ++s) {
        bool tookBody = false;
        if (titleArmed) {
            const auto boxes = titleAndBody(p);
            setBox(boxes.first);
            body = boxes.second;
            titleArmed = false;
        } else if (bodyArmed && !continuesText(s)) {
            setBox(body);
            bodyArmed = false;
            tookBody = true;
        }
        if (m_s.isAnchor(s)) continue;
        if (!continuesText(s) && m_placing) m_col = m_box.left;
        placeText(s, tookBody || m_s.isMarker(s - 1));
    }
}

void PageLayout::drawingRegion(int slide, int end) {
    // Fixed for the whole region. m_drawingText is changed after the loop, so a long text does not
    // cut off the rest of its own region.
    m_placing = !m_drawingText;
    m_region = Region::Drawing;
    m_anchorSetBox = false;
    bool afterNotes = false, longText = false;
    for (int s = slide + 1; s < end; ++s) {
        if (m_s.isAnchor(s)) {
            // Anchors behind the notes marker are ignored, which keeps the notes text at the
            // bottom where notes() put the cursor.
            if (!afterNotes) drawingAnchor(s);
            continue;
        }
        if (m_s.isMarker(s, kNotes)) {
            if (m_placing) notes();
            afterNotes = true;
            continue;
        }
        // Short texts do not count, so a section with no more than a few characters leaves room
        // for the drawing of an older one.
        longText = longText || (!m_s.isMarker(s) && m_s.bytes(s).size() >= kLongText);
        if (isLabel(s) && (m_s.isAnchor(s + 1) || m_s.at(s, 1) != 'O')) label(s);
        else placeText(s, m_s.isMarker(s - 1) || m_s.isClientAnchor(s - 1));
    }
    if (longText) m_drawingText = true;
}

// A child anchor right after its group's anchor (or after the first child
// of it) inside a narrow box belongs to a table cell the group already
// placed.
void PageLayout::drawingAnchor(int s) {
    const bool afterGroup = m_s.isClientAnchor(s - 1) || (m_s.isChildAnchor(s - 1) && m_s.isClientAnchor(s - 2));
    if (m_s.isChildAnchor(s) && m_box.right <= kNarrowRight && afterGroup) return;
    Box box = m_s.anchorBox(s);
    if (box.right >= kWideRight && box.left > kWideLeft) box.right = kWideRight;
    // A box from 10 to 11 is widened to end at 13, so that a very narrow shape still has room for
    // text.
    if (box.right - box.left < kMinBoxWidth) box.right = box.left + kMinBoxWidth;
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 1);
    setBox(box);
    m_anchorSetBox = true;
}

void PageLayout::notes() {
    if (m_col >= kCanvasColumns || m_row >= kCanvasRows || m_col < 0 || m_row < 0) return;
    // The mark goes in column 0 of the lowest row in use, and the notes start beside it in column
    // 2. Clearing m_anchorSetBox gives them the full drawing width.
    m_canvas[static_cast<std::size_t>(m_lowest)][0] = '#';
    m_rightmost = std::max(m_rightmost, 1);
    m_box.left = 2;
    m_box.right = kDrawingRight;
    m_col = 2;
    m_row = m_lowest;
    m_anchorSetBox = false;
}

// A label goes to the middle of a tall or wide box.
void PageLayout::label(int s) {
    // With row 4 and bottom 20 the label goes to row 10; with column 10 and right 80 it goes to
    // column 40. At least 8 columns are then kept for it.
    if (m_box.bottom - m_row > 5) m_row = (m_row + m_box.bottom) / 2 - 2;
    if (m_box.right - m_col > 30) m_col = (m_col + m_box.right - 10) / 2;
    if (m_box.right - m_col < 8) m_box.right = m_col + 8;
    placeText(s, false);
}

void PageLayout::setBox(const Box& box) {
    m_box = box;
    m_col = box.left;
    m_row = box.top;
}

void PageLayout::placeText(int s, bool centring) {
    if (!m_placing || m_s.isMarker(s)) return;
    const std::string text = m_s.bytes(s);
    if (centring) centre(text);
    // Slide list texts have a fixed right limit; drawing texts use their anchor's box, or the
    // drawing limit when no anchor set one.
    m_right = m_region == Region::SlideList ? kSlideListRight : m_anchorSetBox ? m_box.right : kDrawingRight;
    m_lastLead = 0;
    for (const char ch : text) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b == 0xFF) break;
        if (b == '\r' || b == '\n' || b == 0x0B) {
            lineEnd();
            continue;
        }
        put(b);
    }
}

// The text's longest line, each counted with the byte that ends it.
void PageLayout::centre(const std::string& text) {
    int longest = 0, line = 0;
    for (const char ch : text) {
        ++line;
        if (ch == '\r' || ch == '\n' || ch == 0x0B) {
            longest = std::max(longest, line);
            line = 0;
        }
    }
    // The last line has no ending byte, hence the 1 added to it: "hello" counts 6.
    const int length = std::min(std::max(longest, line + 1), kMaxLineLength);
    if (m_box.right - m_col < 5 && length > 20) m_box.right = m_col + 50;
    const bool centredStyle = m_box.style >= 3 && m_box.style <= 5;
    // Centres in a box with fewer than 10 rows left, if its style asks for it or there is room to
    // spare: column 10, right 90 and length 20 give column 40. The box's left edge moves too, so
    // that following lines start there.
    if (m_box.bottom - m_row < 10 && (centredStyle || m_box.right - m_col > length + 10))
        m_col = m_box.left = (m_col + m_box.right - length) / 2;
}

void PageLayout::put(std::uint8_t b) {
    const bool trail = m_lastLead != 0;
    // A byte after a lead is a trail even if its value could also be a lead.
    m_lastLead = !trail && IsSjisLeadByte(b) ? b : 0;
    if (m_col >= 0 && m_col < kCanvasColumns && m_row >= 0 && m_row < kCanvasRows) {
        m_canvas[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(m_col)] = static_cast<char>(b);
        m_lowest = std::max(m_lowest, m_row);
        m_rightmost = std::max(m_rightmost, m_col + 1);
    }
    // The column also advances for bytes that fall outside the canvas and are dropped, so lines
    // wrap at the same places.
    ++m_col;
    // Besides the hard limit, a line ends early at a blank in its last columns, if the box is
    // wider than 30, or after a double-byte character. With a right limit of 86, a blank wraps
    // from column 77 and a trail byte from 83.
    const bool wrap = m_col > m_right || (b == ' ' && m_col > m_right - 10 && m_right - m_box.left > 30) ||
                      (trail && m_col > m_right - 4);
    if (wrap) lineEnd();
}

void PageLayout::lineEnd() {
    m_col = m_box.left;
    ++m_row;
    if (m_row < kCanvasRows) m_lowest = std::max(m_lowest, m_row);
}

std::pair<Box, Box> PageLayout::titleAndBody(int p) const {
    int slide = -1;
    for (int s = 0; s < m_s.count(); ++s)
        if (m_s.isMarker(s, kSlide) && pageOf(m_s, s) == p) slide = s;
    const auto empty = [&](int s) { return m_s.isClientAnchor(s + 1) || m_s.isMarker(s + 1); };
    int first = -1, second = -1;
    if (slide >= 0) {
        // The search runs 50 slots from the slide, and from the first find once there is one; any
        // marker ends it.
        for (int s = slide + 1; s <= (first < 0 ? slide : first) + kBoxSearch && s < m_s.count() && !m_s.isMarker(s); ++s) {
            if (!m_s.isClientAnchor(s) || !empty(s)) continue;
            const Box b = m_s.anchorBox(s);
            if (first < 0) {
                // A box from the top left corner to below row 25 covers the page and is not taken
                // for the title.
                if (!(b.left == 0 && b.top == 0 && b.bottom > kPageCoverBottom)) first = s;
            } else if (!(isLabel(s - 1) && m_s.isClientAnchor(s + 1))) {
                second = s;
                break;
            }
        }
    }
    const auto adjusted = [&](int s) {
        Box b = m_s.anchorBox(s);
        b.left = std::max(b.left, 0);
        if (b.top < 0 || b.top == 99) b.top = 0;
        if (b.right >= kWideRight && b.left > kWideLeft) b.right = kWideRight;
        return b;
    };
    Box fallback = kDefaultBox;
    fallback.bottom = m_box.bottom;
    fallback.style = m_box.style;
    if (first < 0) return {fallback, fallback};
    const Box a = adjusted(first);
    if (second < 0) return {a, fallback};
    const Box b = adjusted(second);
    // With tops of 4 and 2 the second shape becomes the title and the first the body. A second
    // shape without height is never the title.
    return {b.top <= a.top && b.top < b.bottom ? b : a, b.top >= a.top ? b : a};
}

void PageLayout::writePage() {
    const int lowest = std::min(m_lowest, kLastCountedRow);
    const int width = std::min(m_rightmost, kCanvasColumns);
    int lastRow = lowest + 1;
    if (m_lowest >= kShortPage) {
        int inked = 0;
        for (int r = 0; r <= lastRow; ++r)
            if (std::any_of(m_canvas[static_cast<std::size_t>(r)].begin(), m_canvas[static_cast<std::size_t>(r)].begin() + width,
                            [](char ch) { return static_cast<std::uint8_t>(ch) > 0x20; }))
                inked = r;
        // Blank rows at the end of a long page are dropped, but rows up to 26 stay: with the
        // lowest row at 40, a last inked row of 30 ends the page at 30, one of 12 at 26.
        lastRow = std::min(lastRow, std::max(inked, kKeptRows));
    }
    for (int r = 0; r <= lastRow; ++r) {
        appendText(m_out, std::string_view(m_canvas[static_cast<std::size_t>(r)].data(), static_cast<std::size_t>(width)));
        appendText(m_out, "\r\n");
    }
    // Fills a short page to 27 lines: a lowest row of 10 printed rows 0 to 11, and 15 empty lines
    // follow.
    if (m_lowest < kShortPage)
        for (int r = m_lowest; r < kShortPage; ++r) appendText(m_out, "\r\n");
}

}  // namespace

void layoutPresentation(Conversion& c, SlotBuffer& slots, bool slideNumberWritten) {
    const int pages = orderPages(slots, slideNumberWritten);
    // In this view the slot dump comes first and the laid-out pages follow it in the same output.
    if (c.settings.src_view == 2) writeSlotSource(c.out, slots);
    PageLayout(c, slots).run(pages);
}

}  // namespace convert::powerpoint
