// Display-line queries, scrolling and pixel positions.
//
// A display line is a QTextLine of a block's layout: wrapped parts and the
// parts after a soft line break are lines of their own. The control keeps
// the first line number of each block, filled in lazily from the top as
// far as a query needs and cut back to the first changed block on every
// change, so queries in loops cost a binary search.
//
// Without wrapping a block's lines are its soft breaks plus one, so the
// queries read them from the text and need no layout: the first line
// count of a long unwrapped text does not lay the whole text out.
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
#include <cstring>

namespace platform::ui {

namespace {

// Where line `line` of an unwrapped block's text starts and ends (after
// its soft break, which belongs to it).
std::pair<int, int> unwrappedLine(const QString& text, int line) {
    int start = 0;
    for (int i = 0; i < line; ++i) start = static_cast<int>(text.indexOf(QChar::LineSeparator, start)) + 1;
    qsizetype end = text.indexOf(QChar::LineSeparator, start);
    return {start, end < 0 ? static_cast<int>(text.size()) : static_cast<int>(end) + 1};
}

}  // namespace

void CRichEditCtrl::invalidateLines(int fromBlock) {
    m_linesValid = std::min(m_linesValid, std::max(0, fromBlock));
    m_blockFirstLine.resize(static_cast<std::size_t>(m_linesValid) + 1);
    if (m_linesValid == 0) m_blockFirstLine[0] = 0;
}

int CRichEditCtrl::linesOf(const QTextBlock& block) const {
    if (!IsWrapToWindow()) return 1 + static_cast<int>(block.text().count(QChar::LineSeparator));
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
    ensureLinesUpTo(block.blockNumber());
    return m_blockFirstLine[static_cast<std::size_t>(block.blockNumber())];
}

CRichEditCtrl::LineRef CRichEditCtrl::lineRef(int nLine) const {
    if (nLine < 0) return {};
    // Extend the index block by block (in growing steps) until it covers nLine.
    int step = 64;
    while (m_blockFirstLine.back() <= nLine && m_linesValid < document()->blockCount()) {
        ensureLinesUpTo(m_linesValid + step);
        step *= 2;
    }
    if (m_blockFirstLine.back() <= nLine) return {};
    auto it = std::upper_bound(m_blockFirstLine.begin(), m_blockFirstLine.end(), nLine);
    int block = static_cast<int>(it - m_blockFirstLine.begin()) - 1;
    return {block, nLine - m_blockFirstLine[static_cast<std::size_t>(block)]};
}

CRichEditCtrl::LineRef CRichEditCtrl::lineOfQtPos(int qtPos) const {
    QTextBlock block = document()->findBlock(qtPos);
    if (!block.isValid()) block = document()->lastBlock();
    ensureLinesUpTo(block.blockNumber());
    if (!IsWrapToWindow()) {
        int rel = qtPos - block.position();
        return {block.blockNumber(), static_cast<int>(block.text().left(rel).count(QChar::LineSeparator))};
    }
    const QTextLayout* layout = block.layout();
    int line = 0;
    if (layout && layout->lineCount() > 0) {
        QTextLine l = layout->lineForTextPosition(qtPos - block.position());
        line = l.isValid() ? l.lineNumber() : layout->lineCount() - 1;
    }
    return {block.blockNumber(), line};
}

int CRichEditCtrl::lineStartQt(const LineRef& ref) const {
    QTextBlock block = document()->findBlockByNumber(ref.block);
    if (!IsWrapToWindow()) return block.position() + unwrappedLine(block.text(), ref.line).first;
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return block.position();
    return block.position() + layout->lineAt(ref.line).textStart();
}

int CRichEditCtrl::lineEndQt(const LineRef& ref) const {
    QTextBlock block = document()->findBlockByNumber(ref.block);
    if (!IsWrapToWindow()) return block.position() + unwrappedLine(block.text(), ref.line).second;
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return block.position() + block.length() - 1;
    QTextLine line = layout->lineAt(ref.line);
    return block.position() + line.textStart() + line.textLength();
}

int CRichEditCtrl::lineTopY(int nLine) const {
    LineRef ref = lineRef(nLine);
    if (ref.block < 0) return 0;
    QTextBlock block = document()->findBlockByNumber(ref.block);
    QRectF rect = document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    double y = rect.top();
    if (layout && layout->lineCount() > ref.line) y += layout->lineAt(ref.line).y();
    return static_cast<int>(y);
}

int CRichEditCtrl::GetLineCount() const {
    ensureAllLines();
    return m_blockFirstLine[static_cast<std::size_t>(document()->blockCount())];
}

long CRichEditCtrl::LineFromChar(long nChar) const {
    int qt = nChar < 0 ? textCursor().position() : toQtPos(nChar);
    LineRef ref = lineOfQtPos(qt);
    return firstLineOfBlock(document()->findBlockByNumber(ref.block)) + ref.line;
}

int CRichEditCtrl::LineIndex(int nLine) const {
    if (nLine == -1) nLine = static_cast<int>(LineFromChar(-1));
    LineRef ref = lineRef(nLine);
    if (ref.block < 0) return -1;
    return static_cast<int>(fromQtPos(lineStartQt(ref)));
}

int CRichEditCtrl::LineLength(int nChar) const {
    if (nChar > textLength()) return 0;
    int qt = nChar < 0 ? textCursor().position() : toQtPos(nChar);
    LineRef ref = lineOfQtPos(qt);
    return static_cast<int>(fromQtPos(lineEndQt(ref)) - fromQtPos(lineStartQt(ref)));
}

std::string CRichEditCtrl::GetLineText(int nIndex, int nMaxLength) const {
    LineRef ref = lineRef(nIndex);
    if (ref.block < 0 || nMaxLength <= 0) return {};
    QTextBlock block = document()->findBlockByNumber(ref.block);
    std::string bytes = m_encoder.encode(rangeText(lineStartQt(ref), lineEndQt(ref)));
    bool lastLine = ref.line + 1 >= linesOf(block);
    if (lastLine && block.next().isValid()) bytes += '\r';
    bytes.resize(rich_edit::cutAtChar(bytes, static_cast<std::size_t>(nMaxLength)));
    return bytes;
}

int CRichEditCtrl::GetLine(int nIndex, char* buf, int nMaxLength) const {
    std::string bytes = GetLineText(nIndex, nMaxLength);
    std::memcpy(buf, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

// The line holding the top pixel row of the view. The hit test lays the
// text out only down to that row; the block it finds is then checked
// against the row, as a fuzzy hit may land on a neighbour.
int CRichEditCtrl::GetFirstVisibleLine() const {
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    double y = verticalScrollBar()->value();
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
