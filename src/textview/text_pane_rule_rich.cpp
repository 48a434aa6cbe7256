// Rule drawing in rich text: Ctrl with Right or Left draws a horizontal
// bar into a thin rule paragraph (20 twips high) above the caret's line,
// made when there is none, of '_' characters on a black background; Up
// and Down draw a vertical stroke of blanks 20 twips high on black, one
// per line, in the pixel column where the stroke began. A drawn segment
// retraced is taken away again.
#include "doc/pkd_doc.h"
#include "platform/vk_codes.h"
#include "textview/text_pane_model.h"

#include <cstdlib>
#include <string>

namespace {

// The thin paragraphs rule drawing makes: exactly 20 twips high.
constexpr int kThinTwips = 20;
constexpr int kThinRule = 4;
// At most this many characters are walked or added on a line.
constexpr int kWalkMax = 900;
// A vertical segment is a blank this high; a character this low or lower
// is a segment already drawn, one lower than kTextMin no text.
constexpr int kSegmentTwips = 20;
constexpr int kSegmentMax = 40;
constexpr int kTextMin = 50;
// Up and Down draw only this close (pixels) to the stroke's column.
constexpr int kStrokeReach = 80;
constexpr COLORREF kBarColour = 0;

}  // namespace

int TextPaneModel::RuleX(long pos) const { return m_control.PosFromChar(pos).x + m_control.ScrollPosition(false); }

bool TextPaneModel::IsThinLine(int line) const {
    const long start = m_control.LineIndex(line);
    if (start < 0) return false;
    const textview::ParagraphFormat format = m_control.LineSpacingAt(start);
    return format.lineSpacingRule > 2 && format.lineSpacingTwips <= 25;
}

void TextPaneModel::PutRuleCharacter(long pos, char c, bool replace) {
    ReplaceRange(pos, replace ? pos + 1 : pos, std::string(1, c));
    m_control.SetRangeBackColor(pos, pos + 1, c == '_' ? kBarColour : m_doc.tx_back);
}

void TextPaneModel::SetRangeHeight(long from, long to, int twips) {
    m_control.SetSel(from, to);
    textview::CharFormat format = m_control.GetSelectionCharFormat();
    format.heightTwips = twips;
    m_control.SetSelectionCharFormat(format);
}

void TextPaneModel::DrawRuleRich(unsigned key) {
    const bool along = key == platform::VK_RIGHT || key == platform::VK_LEFT;
    m_control.GetSel(sel_start, sel_end);
    const int line = static_cast<int>(m_control.LineFromChar(sel_start));
    if (along && IsThinLine(line)) {
        const long to = sel_start + (key == platform::VK_RIGHT ? 1 : -1);
        if (to >= 0) m_control.SetSel(to, to);
        return;
    }
    if (rule_moved == 0 || along) rule_col = RuleX(sel_start);
    rule_moved = 1;
    LockRedraw();
    m_control.HideSelection(true);
    if (along) RuleRichAlong(key == platform::VK_RIGHT, line);
    else RuleRichAcross(key == platform::VK_DOWN);
    m_control.HideSelection(false);
    UnlockRedraw();
}

void TextPaneModel::RuleRichAlong(bool right, int line) {
    const long s = sel_start;
    const long lineStart = m_control.LineIndex(line);
    if (!right && rule_col <= 2) return;
    const long offset = s - lineStart;
    const std::string c = right ? m_control.GetTextRange(s, s + 1) : s > lineStart ? m_control.GetTextRange(s - 1, s) : "";
    long n = static_cast<long>(c.size());
    if (c.empty() || c == "\r" || c == "\n") {
        ReplaceRange(s, s, " ");
        n = 1;
    }
    if (line > 0 && IsThinLine(line - 1)) {
        const long aboveEnd = LineEndChar(line - 1);
        long q = m_control.LineIndex(line - 1);
        for (int steps = 0; q < aboveEnd && RuleX(q) < rule_col - 2 && steps < kWalkMax; ++steps) ++q;
        if (q >= aboveEnd) {
            // The bar reaches past the thin line's end: it grows to here.
            long end = aboveEnd;
            for (int steps = 0; RuleX(end) < rule_col - 1 && steps < kWalkMax; ++steps) PutRuleCharacter(end++, '_', false);
            PutRuleCharacter(end, '_', false);
        } else {
            if (!right && rule_col > 5) q -= n;
            const auto toggle = [this](long pos) {
                if (pos >= 0) PutRuleCharacter(pos, m_control.GetTextRange(pos, pos + 1) == "_" ? ' ' : '_', true);
            };
            toggle(q - 1);
            if (n == 2) toggle(q);
        }
        const long caret = m_control.LineIndex(line) + offset + (right ? 1 : -1);
        m_control.SetSel(caret, caret);
        return;
    }
    // A thin paragraph of its own above the caret's line, blank up to the
    // bar's place.
    ReplaceRange(lineStart, lineStart, "\r");
    m_control.SetSel(lineStart, lineStart);
    textview::ParagraphFormat thin;
    thin.setTabs = false;
    thin.lineSpacingTwips = kThinTwips;
    thin.lineSpacingRule = kThinRule;
    m_control.SetParagraphFormat(thin);
    long end = lineStart;
    for (int steps = 0; RuleX(end) < rule_col - 2 && steps < kWalkMax; ++steps) PutRuleCharacter(end++, ' ', false);
    PutRuleCharacter(right || end == lineStart ? end : end - 1, '_', false);
    long caret = m_control.LineIndex(line + 1) + offset + 1;
    if (!right) caret -= 2;
    else if (RuleX(caret) - rule_col < 3) ++caret;
    m_control.SetSel(caret, caret);
}

void TextPaneModel::RuleRichAcross(bool down) {
    const long s = sel_start;
    if (std::abs(RuleX(s) - rule_col) >= kStrokeReach) return;
    int textHeight = m_control.CharHeightAt(s);
    if (textHeight > kSegmentMax) {
        PutRuleCharacter(s, ' ', false);
        SetRangeHeight(s, s + 1, kSegmentTwips);
        m_control.SetRangeBackColor(s, s + 1, kBarColour);
    } else {
        // A segment drawn before: retracing takes it away.
        ReplaceRange(s, s + 1, "");
        textHeight = m_control.CharHeightAt(s);
    }
    const int next = static_cast<int>(m_control.LineFromChar(s)) + (down ? 1 : -1);
    const long start = m_control.LineIndex(next);
    if (next < 0 || start < 0) {
        m_control.SetSel(s, s);
        return;
    }
    long end = LineEndChar(next);
    long q = start;
    for (int steps = 0; q < end && RuleX(q) < rule_col && steps < kWalkMax; ++steps) ++q;
    if (q >= end && RuleX(end) < rule_col) {
        // A shorter line: blanks of the text's height up to the column.
        if (end > start && m_control.CharHeightAt(end - 1) < kTextMin) {
            SetRangeHeight(end - 1, end, textHeight);
            m_control.SetRangeBackColor(end - 1, end, m_doc.tx_back);
        }
        for (int steps = 0; RuleX(end) < rule_col && steps < kWalkMax; ++steps) {
            ReplaceRange(end, end, " ");
            SetRangeHeight(end, end + 1, textHeight);
            ++end;
        }
        q = end;
    }
    m_control.SetSel(q, q);
}
