// Display-line queries, scrolling and pixel positions.
//
// A display line is a QTextLine of a block's layout: wrapped parts and the
// parts after a soft line break are lines of their own. The control keeps
// the first line number of each block, filled in lazily from the top as
// far as a query needs and cut back to the first changed block on every
// change, so queries in loops cost a binary search.
//
// Without wrapping a block's lines are its soft breaks plus one, so the
// queries take them from the control's marks and need neither the layout
// nor the block's text: the first line count of a long unwrapped text does
// not lay the whole text out, and a text without soft breaks has one line
// per block.
#include "platform/ui/rich_edit_ctrl.h"

#include "platform/ui/rich_edit_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::ui {

void CRichEditCtrl::invalidateLines(int fromBlock) {
    m_lineStep = {};
    m_linesValid = std::min(m_linesValid, std::max(0, fromBlock));
    m_blockFirstLine.resize(static_cast<std::size_t>(m_linesValid) + 1);
    if (m_linesValid == 0) m_blockFirstLine[0] = 0;
}

bool CRichEditCtrl::oneLinePerBlock() const { return !IsWrapToWindow() && m_marks.softBreaks.empty(); }

int CRichEditCtrl::linesOf(const QTextBlock& block) const {
    if (!IsWrapToWindow()) {
        if (m_marks.softBreaks.empty()) return 1;
        return 1 + softBreaksIn(block.position(), block.position() + block.length() - 1);
    }
    const QTextLayout* layout = block.layout();
    return layout ? std::max(1, layout->lineCount()) : 1;
}

void CRichEditCtrl::ensureLinesUpTo(int blockNumber) const {
    QTextDocument* doc = document();
    blockNumber = std::min(blockNumber, doc->blockCount() - 1);
    if (m_linesValid > blockNumber) return;
    // Asking for the target's rectangle lays the document out up to it.
    if (IsWrapToWindow()) doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(blockNumber));
    QTextBlock b = doc->findBlockByNumber(m_linesValid);
    for (; b.isValid() && m_linesValid <= blockNumber; b = b.next()) {
        m_blockFirstLine.push_back(m_blockFirstLine.back() + linesOf(b));
        ++m_linesValid;
    }
}

void CRichEditCtrl::ensureAllLines() const { ensureLinesUpTo(document()->blockCount() - 1); }

int CRichEditCtrl::firstLineOfBlock(const QTextBlock& block) const {
    if (!IsWrapToWindow()) return block.blockNumber() + softBreaksIn(0, block.position());
    ensureLinesUpTo(block.blockNumber());
    return m_blockFirstLine[static_cast<std::size_t>(block.blockNumber())];
}

CRichEditCtrl::LineRef CRichEditCtrl::lineRef(int nLine) const {
    if (nLine < 0) return {};
    if (oneLinePerBlock()) {
        if (nLine >= document()->blockCount()) return {};
        return {nLine, 0, document()->findBlockByNumber(nLine)};
    }
    // Extend the index block by block (in growing steps) until it covers nLine.
    int step = 64;
    while (m_blockFirstLine.back() <= nLine && m_linesValid < document()->blockCount()) {
        ensureLinesUpTo(m_linesValid + step);
        step *= 2;
    }
    if (m_blockFirstLine.back() <= nLine) return {};
    auto it = std::upper_bound(m_blockFirstLine.begin(), m_blockFirstLine.end(), nLine);
    int block = static_cast<int>(it - m_blockFirstLine.begin()) - 1;
    return {block, nLine - m_blockFirstLine[static_cast<std::size_t>(block)], document()->findBlockByNumber(block)};
}

CRichEditCtrl::LineRef CRichEditCtrl::lineOfQtPos(int qtPos) const {
    QTextBlock block = document()->findBlock(qtPos);
    if (!block.isValid()) block = document()->lastBlock();
    if (!IsWrapToWindow()) {
        const int line = m_marks.softBreaks.empty() ? 0 : softBreaksIn(block.position(), qtPos);
        return {block.blockNumber(), line, block};
    }
    ensureLinesUpTo(block.blockNumber());
    const QTextLayout* layout = block.layout();
    int line = 0;
    if (layout && layout->lineCount() > 0) {
        QTextLine l = layout->lineForTextPosition(qtPos - block.position());
        line = l.isValid() ? l.lineNumber() : layout->lineCount() - 1;
    }
    return {block.blockNumber(), line, block};
}

// Without wrapping, line k of a block starts after the block's k-th soft
// break and ends after the next one (which belongs to it), or at the
// block's end. The block's position is looked up once: it costs a walk of
// the document's fragment tree.
CRichEditCtrl::LineSpan CRichEditCtrl::lineSpanQt(const LineRef& ref) const {
    const QTextBlock& block = ref.textBlock;
    const int base = block.position();
    const int end = base + block.length() - 1;
    if (!IsWrapToWindow()) {
        const std::vector<int>& breaks = m_marks.softBreaks;
        if (breaks.empty()) return {base, base, end};
        auto first = std::lower_bound(breaks.begin(), breaks.end(), base);
        const auto inBlock = std::lower_bound(first, breaks.end(), end) - first;
        return {base, ref.line == 0 ? base : first[ref.line - 1] + 1, ref.line < inBlock ? first[ref.line] + 1 : end};
    }
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return {base, base, end};
    QTextLine line = layout->lineAt(ref.line);
    return {base, base + line.textStart(), base + line.textStart() + line.textLength()};
}

int CRichEditCtrl::lineTopY(int nLine) const {
    LineRef ref = lineRef(nLine);
    if (ref.block < 0) return 0;
    const QTextBlock& block = ref.textBlock;
    QRectF rect = document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    double y = rect.top();
    if (layout && layout->lineCount() > ref.line) y += layout->lineAt(ref.line).y();
    // Rounded up: a scroll position short of a line's fractional top would
    // leave the line before it as the first visible one.
    return static_cast<int>(std::ceil(y));
}

int CRichEditCtrl::GetLineCount() const {
    if (!IsWrapToWindow()) return document()->blockCount() + static_cast<int>(m_marks.softBreaks.size());
    ensureAllLines();
    return m_blockFirstLine[static_cast<std::size_t>(document()->blockCount())];
}

long CRichEditCtrl::LineFromChar(long nChar) const {
    int qt = nChar < 0 ? textCursor().position() : toQtPos(nChar);
    LineRef ref = lineOfQtPos(qt);
    // Unwrapped, the lines before a position are the blocks and the soft
    // breaks before it.
    if (!IsWrapToWindow()) return ref.block + softBreaksIn(0, qt);
    return firstLineOfBlock(ref.textBlock) + ref.line;
}

int CRichEditCtrl::LineIndex(int nLine) const {
    if (nLine == -1) nLine = static_cast<int>(LineFromChar(-1));
    LineRef ref = lineRef(nLine);
    if (ref.block < 0) return -1;
    if (oneLinePerBlock()) return static_cast<int>(fromQtPos(ref.textBlock.position()));
    return static_cast<int>(fromQtPos(lineSpanQt(ref).start));
}

int CRichEditCtrl::LineLength(int nChar) const {
    if (nChar > textLength()) return 0;
    int qt = nChar < 0 ? textCursor().position() : toQtPos(nChar);
    if (oneLinePerBlock() && m_marks.surrogates.empty()) {
        const QTextBlock block = document()->findBlock(qt);
        return (block.isValid() ? block : document()->lastBlock()).length() - 1;
    }
    LineRef ref = lineOfQtPos(qt);
    const LineSpan span = lineSpanQt(ref);
    return static_cast<int>(fromQtPos(span.end) - fromQtPos(span.start));
}

std::string CRichEditCtrl::GetLineText(int nIndex, int nMaxLength) const {
    LineRef ref = lineRef(nIndex);
    if (ref.block < 0 || nMaxLength <= 0) return {};
    const QTextBlock& block = ref.textBlock;
    QString text = block.text();
    if (!oneLinePerBlock()) {
        const LineSpan span = lineSpanQt(ref);
        if (span.start != span.blockStart || span.end - span.start != text.size())
            text = text.mid(span.start - span.blockStart, span.end - span.start);
    }
    std::string bytes = m_encoder.encode(text);
    bool lastLine = ref.line + 1 >= linesOf(block);
    if (lastLine && block.next().isValid()) bytes += '\r';
    bytes.resize(rich_edit::cutAtChar(bytes, static_cast<std::size_t>(nMaxLength)));
    return bytes;
}

long CRichEditCtrl::ReadLine(int nLine, int nMaxLength, std::string* bytes) const {
    bytes->clear();
    if (nLine < 0) return -1;
    if (!oneLinePerBlock()) {
        const int start = LineIndex(nLine);
        if (start >= 0) *bytes = GetLineText(nLine, nMaxLength);
        return start;
    }
    // Line n is block n: a neighbour of the line read last is the next or
    // previous block, and its position follows from the lengths, where a
    // lookup by number and the block's position would each walk Qt's trees.
    const LineStep& last = m_lineStep;
    LineStep step{nLine, {}, 0};
    if (last.line >= 0 && nLine == last.line) {
        step = last;
    } else if (last.line >= 0 && nLine == last.line + 1) {
        step.block = last.block.next();
        step.qtPos = last.qtPos + last.block.length();
    } else if (last.line > 0 && nLine == last.line - 1) {
        step.block = last.block.previous();
        step.qtPos = last.qtPos - step.block.length();
    } else if (nLine >= 0 && nLine < document()->blockCount()) {
        step.block = document()->findBlockByNumber(nLine);
        step.qtPos = step.block.position();
    }
    if (!step.block.isValid()) return -1;
    m_lineStep = step;
    if (nMaxLength > 0) {
        *bytes = m_encoder.encode(step.block.text());
        if (step.block.next().isValid()) *bytes += '\r';
        bytes->resize(rich_edit::cutAtChar(*bytes, static_cast<std::size_t>(nMaxLength)));
    }
    return fromQtPos(step.qtPos);
}

int CRichEditCtrl::GetLine(int nIndex, char* buf, int nMaxLength) const {
    std::string bytes = GetLineText(nIndex, nMaxLength);
    std::memcpy(buf, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

// The line holding the top pixel row of the view. The hit test lays the
// text out only down to that row; the block it finds is then checked
// against the row, as a fuzzy hit may land on a neighbour. A row above
// the first line (in the document's top margin) is the first line's: the
// hit test finds no block there and, while the text is still being laid
// out, answers with the first block not laid out yet.
int CRichEditCtrl::GetFirstVisibleLine() const {
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    double y = verticalScrollBar()->value();
    if (y < layout->blockBoundingRect(doc->firstBlock()).top()) return 0;
    QTextBlock block = doc->findBlock(std::max(0, layout->hitTest(QPointF(0, y), Qt::FuzzyHit)));
    if (!block.isValid()) block = doc->lastBlock();
    while (block.previous().isValid() && layout->blockBoundingRect(block).top() > y) block = block.previous();
    while (block.next().isValid() && layout->blockBoundingRect(block.next()).top() <= y) block = block.next();
    double top = layout->blockBoundingRect(block).top();
    const QTextLayout* lines = block.layout();
    int line = 0;
    for (int i = 1; lines && i < lines->lineCount(); ++i) {
        if (top + lines->lineAt(i).y() <= y) line = i;
    }
    return firstLineOfBlock(block) + line;
}

void CRichEditCtrl::LineScroll(int nLines, int nChars) {
    if (nLines != 0) {
        int target = std::clamp(GetFirstVisibleLine() + nLines, 0, std::max(0, GetLineCount() - 1));
        verticalScrollBar()->setValue(lineTopY(target));
    }
    if (nChars != 0) {
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() + nChars * QFontMetrics(document()->defaultFont()).averageCharWidth());
    }
}

POINT CRichEditCtrl::PosFromChar(long nChar) const {
    QTextCursor c(document());
    c.setPosition(toQtPos(nChar));
    QRect r = cursorRect(c);
    return POINT{r.left(), r.top()};
}

// --- scroll bars --------------------------------------------------------------

void CRichEditCtrl::scrollBy(QScrollBar* bar, int nSBCode, int nPos, int lineStep) {
    switch (nSBCode) {
    case 0: bar->setValue(bar->value() - lineStep); break;
    case 1: bar->setValue(bar->value() + lineStep); break;
    case 2: bar->setValue(bar->value() - bar->pageStep()); break;
    case 3: bar->setValue(bar->value() + bar->pageStep()); break;
    case 4:
    case 5: bar->setValue(nPos); break;
    case 6: bar->setValue(bar->minimum()); break;
    case 7: bar->setValue(bar->maximum()); break;
    default: break;
    }
}

void CRichEditCtrl::OnVScroll(int nSBCode, int nPos) {
    scrollBy(verticalScrollBar(), nSBCode, nPos, QFontMetrics(document()->defaultFont()).lineSpacing());
}

void CRichEditCtrl::OnHScroll(int nSBCode, int nPos) {
    scrollBy(horizontalScrollBar(), nSBCode, nPos, QFontMetrics(document()->defaultFont()).averageCharWidth());
}

int CRichEditCtrl::GetScrollPos(int nBar) const {
    return (nBar == 0 ? horizontalScrollBar() : verticalScrollBar())->value();
}

int CRichEditCtrl::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    QScrollBar* bar = nBar == 0 ? horizontalScrollBar() : verticalScrollBar();
    int old = bar->value();
    bar->setValue(nPos);
    if (bRedraw) viewport()->update();
    return old;
}

void CRichEditCtrl::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const {
    const QScrollBar* bar = nBar == 0 ? horizontalScrollBar() : verticalScrollBar();
    *lpMinPos = 0;
    *lpMaxPos = bar->maximum() > 0 ? bar->maximum() + bar->pageStep() - 1 : 100;
}

}  // namespace platform::ui
