// Rule drawing in plain text: Ctrl with an arrow draws a ruled line of
// '-', '|' and '+' through the text. Along a line a blank becomes a dash
// and a bar a crossing, and retracing a drawn stroke erases it; down and
// up a stroke keeps the column where it started, padding short lines with
// blanks so that it stays straight. A full-width blank counts as the two
// columns it fills: along a line it becomes two dashes, across it a bar
// and a blank.
#include "doc/pkd_doc.h"
#include "platform/vk_codes.h"
#include "textview/caret_word.h"
#include "textview/column_geometry.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kWideBlank[] = "\x81\x40";

// What a step along a line makes of the character it crosses; empty when
// the character stays.
std::string alongLine(const std::string& c) {
    if (c == " ") return "-";
    if (c == "|") return "+";
    if (c == "-" || c == "+") return " ";
    if (c == kWideBlank) return "--";
    return {};
}

}  // namespace

void TextPaneModel::DrawRuleText(unsigned key) {
    m_control.HideSelection(true);
    m_control.GetSel(sel_start, sel_end);
    if (key == platform::VK_RIGHT || key == platform::VK_LEFT) RuleAlongLine(key == platform::VK_RIGHT);
    else RuleAcrossLines(key == platform::VK_DOWN);
    m_control.HideSelection(false);
}

// The dashes a TAB at p is drawn over: its width in character widths.
std::string TextPaneModel::DashesOverTab(long p) const {
    const int width = std::max((m_control.GetSelectionCharFormat().heightTwips + 20) / 30, 1);
    const int pixels = m_control.PosFromChar(p + 1).x - m_control.PosFromChar(p).x;
    return std::string(static_cast<std::size_t>(std::max(pixels / width, 1)), '-');
}

void TextPaneModel::RuleAlongLine(bool right) {
    const long p = sel_start;
    const int line = static_cast<int>(m_control.LineFromChar(p));
    if (right) {
        if (p >= LineEndChar(line)) {
            ReplaceRange(p, p, "-");
            m_control.SetSel(p + 1, p + 1);
            return;
        }
        const std::string c = m_control.GetTextRange(p, p + 1);
        const std::string drawn = c == "\t" ? DashesOverTab(p) : alongLine(c);
        if (drawn.empty()) {
            m_control.SetSel(p + 1, p + 1);
            return;
        }
        ReplaceRange(p, p + 1, drawn);
        const long next = p + textview::positionsOf(drawn);
        m_control.SetSel(next, next);
        return;
    }
    if (p <= m_control.LineIndex(line)) return;
    const std::string c = m_control.GetTextRange(p - 1, p);
    const std::string drawn = c == "\t" ? DashesOverTab(p - 1) : alongLine(c);
    if (!drawn.empty()) ReplaceRange(p - 1, p, drawn);
    m_control.SetSel(p - 1, p - 1);
}

void TextPaneModel::RuleAcrossLines(bool down) {
    const int line = static_cast<int>(m_control.LineFromChar(sel_start));
    const long start = m_control.LineIndex(line);
    const std::string bytes = GetLineToEnd(line);
    const std::size_t byte = textview::caret::byteOfPosition(bytes, sel_start - start);
    const int c = ExpandTabsInLine(line, static_cast<int>(byte));
    long at = m_control.LineIndex(line) + CharOfColumn(line, c, 0);
    m_control.SetSel(at, at);
    if (rule_moved == 0) {
        rule_moved = 1;
        rule_col = c;
    }
    const bool insert = insert_mode == 1;
    if (c == rule_col) {
        LockRedraw();
        rule_erased = 0;
        const std::string here = at < LineEndChar(line) ? m_control.GetTextRange(at, at + 1) : std::string();
        if (here == "|" || here == "+") {
            ReplaceRange(at, at + 1, insert ? "" : " ");
            rule_erased = 1;
        } else if (here == "-") {
            ReplaceRange(at, at + 1, "+");
        } else if (insert) {
            ReplaceRange(at, at, "|");
        } else if (here == " ") {
            ReplaceRange(at, at + 1, "|");
        } else if (here == kWideBlank) {
            ReplaceRange(at, at + 1, "| ");
        }
        UnlockRedraw();
    } else if (insert) {
        if (rule_erased == 0) ReplaceRange(at, at, " ");
        else if (m_control.GetTextRange(at, at + 1) == " ") ReplaceRange(at, at + 1, "");
    }
    const int next = line + (down ? 1 : -1);
    const int target = next >= 0 && next < m_control.GetLineCount() ? next : line;
    if (target != line) PadLineToColumn(target, rule_col);
    at = m_control.LineIndex(target) + CharOfColumn(target, rule_col, 0);
    m_control.SetSel(at, at);
}

// Line `line` with its TABs expanded and, when it ends before column
// `col`, blanks up to it; the horizontal scroll position stays.
void TextPaneModel::PadLineToColumn(int line, int col) {
    ExpandTabsInLine(line, 0);
    const long end = LineEndChar(line);
    const int width = ColumnOfChar(end, 0);
    if (width >= col) return;
    const int h = m_control.ScrollPosition(false);
    ReplaceRange(end, end, textview::MakeSpaces(col - width + 1));
    if (m_control.ScrollPosition(false) != h) m_control.Scroll(false, textview::kScrollThumbPosition, h);
}
