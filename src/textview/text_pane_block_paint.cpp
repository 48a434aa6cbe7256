// The block rectangle of block editing made visible: its characters get
// the block colour as background, the neighbours that left it (the step's
// direction tells which) get the text background back. It runs at every
// drag step, so it repaints only the lines of the block and the one line
// beside it that the step left, under a drawing lock with the selection
// hidden, and puts the scroll positions back afterwards.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <utility>

namespace {

// Lines and characters this low (twips) are no text to paint.
constexpr int kMinHeight = 30;
constexpr int kDefaultSpacing = 240;

}  // namespace

struct TextPaneModel::BlockLine {
    int line;
    bool inBlock;     // within line1..line2
    bool painted;     // gets the fill (or the background back)
    bool trimLeft;    // the character before the block loses the colour
    bool trimRight;   // the character after it
    bool last;        // line2: its end is the caret afterwards
    int x1;
    int x2;
    COLORREF fill;
    COLORREF colour;
};

void TextPaneModel::PaintBlock(int line1, int line2, int x1, int x2, int dx, int dy, COLORREF colour) {
    const int h = m_control.ScrollPosition(false);
    const int v = m_control.ScrollPosition(true);
    long selStart = 0;
    long selEnd = 0;
    m_control.GetSel(selStart, selEnd);
    LockRedraw();
    m_control.HideSelection(true);
    const int lastLine = m_control.GetLineCount() - 1;
    if (line2 < line1) std::swap(line1, line2);
    const bool reversed = x2 < x1;
    if (reversed) std::swap(x1, x2);
    const bool ctrl = ctrl_held != 0;
    long caret = -1;
    for (int line = std::max(line1 - 1, 0); line <= line2 + 1 && line <= lastLine; ++line) {
        BlockLine at{};
        at.line = line;
        at.inBlock = line >= line1 && line <= line2;
        at.painted = at.inBlock || (line == line1 - 1 && dy > 0 && paint_first < line1) ||
                     (line == line2 + 1 && dy < 0 && paint_last > line2);
        at.trimLeft = at.inBlock && dx > 0 && reversed != ctrl;
        at.trimRight = at.inBlock && dx < 0 && reversed == ctrl;
        at.last = line == line2;
        at.x1 = x1;
        at.x2 = x2;
        at.fill = at.inBlock ? colour : m_doc.tx_back;
        at.colour = colour;
        PaintBlockLine(at, caret);
    }
    paint_first = line1;
    paint_last = line2;
    if (m_control.ScrollPosition(true) != v) m_control.Scroll(true, textview::kScrollThumbPosition, v);
    if (m_control.ScrollPosition(false) != h) m_control.Scroll(false, textview::kScrollThumbPosition, h);
    m_control.HideSelection(false);
    UnlockRedraw();
    // Past the last line no caret place was found: the caret stays.
    if (caret >= 0) m_control.SetSel(caret, caret);
    else m_control.SetSel(selStart, selEnd);
}

// The positions [a, b) of a line that lie between x1 and x2 (pixels from
// the line's first character): from the first character that starts at
// or right of x1 up to the last one whose right edge stays left of x2 plus
// a 4-pixel slack. A rectangle edge inside a double-width character thus
// leaves that character out. Past its end a line gives its last position
// twice.
TextPaneModel::BlockSpan TextPaneModel::BlockSpanOfLine(int line, int x1, int x2) const {
    BlockSpan span;
    span.start = m_control.LineIndex(line);
    if (span.start < 0) return span;
    long e = LineEndChar(line) + 1;
    if (e < 0) e = m_control.GetTextLength();
    span.end = e;
    const int x0 = m_control.PosFromChar(span.start).x;
    const auto firstFrom = [&](long from, int x) {
        long pos = from;
        while (pos < e - 1 && m_control.PosFromChar(pos).x - x0 < x) ++pos;
        return pos;
    };
    span.a = firstFrom(span.start, x1);
    span.b = span.a;
    if (x2 > x1) {
        const long past = firstFrom(span.a, x2 + 4);
        span.b = std::max<long>((m_control.PosFromChar(past).x - x0 >= x2 + 4 ? past : e) - 1, 0);
    }
    const textview::ParagraphFormat para = m_control.LineSpacingAt(span.start);
    span.spacing = para.lineSpacingRule != 0 && para.lineSpacingTwips != 0 ? para.lineSpacingTwips : kDefaultSpacing;
    return span;
}

// One line of the block.
void TextPaneModel::PaintBlockLine(const BlockLine& at, long& caret) {
    const BlockSpan span = BlockSpanOfLine(at.line, at.x1, at.x2);
    if (span.start < 0) return;
    const long s = span.start;
    const long e = span.end;
    const long a = span.a;
    const long b = span.b;
    if (at.last) caret = b;
    if (span.spacing <= kMinHeight) return;
    const bool rich = view_kind == convert::kKindRichText;
    // The characters the rectangle left lose the colour: all of them, as
    // a fast step leaves more than one; in rich text only real characters
    // that have it.
    const auto unpaint = [&](long from, long to) {
        if (!rich) {
            m_control.SetRangeBackColor(from, to, m_doc.tx_back);
            return;
        }
        for (long pos = from; pos < to; ++pos)
            if (m_control.CharHeightAt(pos) > kMinHeight && m_control.BackColorAt(pos) == at.colour)
                m_control.SetRangeBackColor(pos, pos + 1, m_doc.tx_back);
    };
    if (at.trimLeft && a > s) unpaint(s, a);
    if (at.painted && b > a) {
        if (!rich) {
            m_control.SetRangeBackColor(a, b, at.fill);
        } else {
            for (long pos = a; pos < b; ++pos) {
                const COLORREF back = m_control.BackColorAt(pos);
                if (m_control.CharHeightAt(pos) <= kMinHeight || back == at.fill) continue;
                if (back == at.colour || back == m_doc.tx_back || back == 0) m_control.SetRangeBackColor(pos, pos + 1, at.fill);
            }
        }
    }
    if (at.trimRight && b + 1 <= e - 1) unpaint(b, e - 1);
}
