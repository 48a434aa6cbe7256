// The block rectangle's commands: P gives its characters the block colour,
// Q takes it back and forgets the rectangle (keeping its last bounds).
// Both change backgrounds only, never the text: P colours only characters
// on the text background, Q clears only the block colour, so colours the
// user gave in between stay. Thin rule paragraphs and tiny characters are
// never touched.
#include "doc/pkd_doc.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <utility>

namespace {

// Characters and paragraphs this low (twips) are rules, not text.
constexpr int kTinyCharacter = 50;
constexpr int kThinParagraph = 30;

}  // namespace

void TextPaneModel::BlockCommand(char key) {
    if (key == 'P' || key == 'Q') PaintOrClearBlock(key == 'P');
}

void TextPaneModel::PaintOrClearBlock(bool paint) {
    LockRedraw();
    m_control.HideSelection(true);
    const int first = m_control.GetFirstVisibleLine();
    if (blk_x1 >= 0) {
        if (blk_x2 < blk_x1) std::swap(blk_x1, blk_x2);
        if (blk_line2 < blk_line1) std::swap(blk_line1, blk_line2);
        for (int line = blk_line1; line <= blk_line2; ++line) {
            const BlockSpan span = BlockSpanOfLine(line, blk_x1, blk_x2);
            if (span.start < 0) continue;
            sel_start = span.a;
            sel_end = span.b;
            if (span.spacing <= kThinParagraph) continue;
            for (long pos = span.a; pos < span.b; ++pos) {
                if (m_control.CharHeightAt(pos) <= kTinyCharacter) continue;
                const COLORREF back = m_control.BackColorAt(pos);
                if (paint && (back == m_doc.tx_back || back == 0)) m_control.SetRangeBackColor(pos, pos + 1, kBlockColour);
                else if (!paint && back == kBlockColour) m_control.SetRangeBackColor(pos, pos + 1, m_doc.tx_back);
            }
        }
        m_control.SetSel(sel_end, sel_end);
        if (!paint) {
            const long topLeft = BlockSpanOfLine(blk_line1, blk_x1, blk_x2).a;
            m_control.SetSel(topLeft, topLeft);
            blk_last_x1 = blk_x1;
            blk_last_x2 = blk_x2;
            blk_x1 = -1 - blk_x1;
            blk_x2 = -1 - blk_x2;
        }
    }
    // The colouring moved the view down: it goes back to where it was.
    if (m_control.GetFirstVisibleLine() > first) m_control.LineScroll(first - m_control.GetFirstVisibleLine(), 0);
    m_control.HideSelection(false);
    UnlockRedraw();
}
