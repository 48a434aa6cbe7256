// The text pane's key releases and typed characters, the TAB-field jumps
// of Ctrl+'.' and Ctrl+',', the section jumps of PgUp and PgDn in
// converted documents, and the commands the keys send to the pane.
#include "convert/file_kind.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "platform/framework_ids.h"
#include "platform/sjis.h"
#include "platform/vk_codes.h"
#include "res/command_ids.h"
#include "textview/column_geometry.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <string_view>

namespace {

// The section markers that begin a line of a converted document: sheets,
// pages and slides, and a rich text's own markers.
bool isSectionLine(std::string_view line, bool richText) {
    const auto startsWith = [line](std::string_view s) { return line.substr(0, s.size()) == s; };
    if (richText) return startsWith("~~") || startsWith("~`") || line.substr(1, 2) == "~~";
    return startsWith("====") || startsWith(" --P") || startsWith("[She") || startsWith("**--");
}

// The kinds converted to text with section markers.
bool hasSectionMarkers(int kind) {
    switch (kind) {
    case convert::kKindPowerPoint:
    case convert::kKindExcel:
    case convert::kKindRichText:
    case convert::kKindPdf:
    case convert::kKindXlsx:
    case convert::kKindPptx: return true;
    default: return false;
    }
}

constexpr int kSectionSkipLines = 11;  // the nearest ten lines are never examined
constexpr int kSectionReachLines = 200;
constexpr int kSectionReachRichLines = 80;
constexpr int kSectionLineBytes = 80;

}  // namespace

void TextPaneModel::AddKeyCommands() {
    for (int id : {platform::kIdEditCut, platform::kIdEditCopy, platform::kIdEditPaste, platform::kIdEditSelectAll,
                   platform::kIdEditUndo})
        m_commands.add(id, [this, id] { m_control.EditCommand(id); });
    m_commands.add(res::kCmdSettings, [this] { OnSettings(); });
    m_commands.add(res::kCmdPrintLeftEdge, [this] { OnPrintLeftEdge(); }, [this](platform::CmdUI& ui) { ui.Enable(CanPrint()); });
}

void TextPaneModel::OnSettings() { m_doc.OnSettings(); }

void TextPaneModel::OnKeyUp(unsigned vk, unsigned, unsigned) {
    find_repeat = 0;
    if (vk == platform::VK_CONTROL) {
        ctrl_held = 0;
        rule_moved = 0;
        m_doc.ctrl_down = 0;
    } else if (vk == platform::VK_SHIFT) {
        m_doc.shift_down = 0;
    }
}

bool TextPaneModel::DropsCharacters() const {
    return m_doc.list_split == doc::kLayoutKeysOff || convert::isMediaKind(view_kind);
}

void TextPaneModel::OnChar(unsigned ch, unsigned, unsigned) {
    if (DropsCharacters()) return;
    // A double-byte character comes as two bytes: the format is read
    // before the first, and given back once the second made it whole.
    if (!m_leadByteTyped) m_typedFormat = m_control.GetSelectionCharFormat();
    m_control.DefaultChar(ch);
    m_leadByteTyped = !m_leadByteTyped && ch <= 0xFF && platform::isLeadByte(static_cast<unsigned char>(ch));
    if (m_leadByteTyped || ctrl_held != 0 || ch < 0x20) return;
    m_control.HideSelection(true);
    m_control.GetSel(sel_start, sel_end);
    const long s = sel_start;
    m_control.SetSel(s - 1, s);
    // Only a format that differs is given back: an unchanged one would
    // stand as an undo step of its own before the typing.
    if (m_control.GetSelectionCharFormat() != m_typedFormat) m_control.SetSelectionCharFormat(m_typedFormat);
    m_control.SetSel(s, s);
    m_control.HideSelection(false);
}

void TextPaneModel::CaretToLineEnd(bool end) {
    const int line = static_cast<int>(m_control.LineFromChar(-1));
    long at = m_control.LineIndex(line);
    if (end) {
        std::string text = m_control.GetLine(line, textview::kLineReadMax);
        if (!text.empty() && (text.back() == '\r' || text.back() == 0x0B)) text.pop_back();
        at += textview::positionsOf(text);
    }
    m_control.SetSel(at, at);
}

void TextPaneModel::FieldJump(bool forward) {
    m_control.HideSelection(true);
    m_control.GetSel(sel_start, sel_end);
    const long s = sel_start;
    const long e = sel_end;
    if (s == e) field_dir = forward ? 1 : -1;
    else if (field_dir == 0) field_dir = 1;
    const long step = forward ? 1 : -1;
    long p = field_dir == 1 ? e : s;
    if (!forward) p -= 2;
    // Walks to the next TAB or line end (the text's end reads as NUL) and
    // stops on the character after it; backward the walk overshoots the
    // separator by one, so the field before begins two further on. A walk
    // that reaches the text's start stops there.
    bool separator = false;
    while (p >= 0) {
        const std::string c = m_control.GetTextRange(p, p + 1);
        p += step;
        separator = c.empty() || c[0] == '\t' || c[0] == '\r' || c[0] == '\n' || c[0] == '\0';
        if (separator || p <= 0) break;
    }
    if (!forward) p = separator ? p + 2 : 0;
    p = std::max(p, 0L);
    if (m_doc.shift_down == 1) {
        if (field_dir == 1) m_control.SetSel(s, p);
        else m_control.SetSel(p, e);
    } else {
        m_control.SetSel(p, p);
    }
    m_control.HideSelection(false);
}

bool TextPaneModel::SectionJump(bool down) {
    // A schedule file's text is marked as a presentation's.
    const bool schedule = display_path.size() > 4 && display_path.ends_with("sch");
    const int kind = schedule ? convert::kKindPowerPoint : view_kind;
    if (m_doc.shift_down != 0 || m_doc.nav_code != 0 || ctrl_held == 1 || view_sub_mode != 0 || !hasSectionMarkers(kind))
        return false;
    const bool rich = kind == convert::kKindRichText;
    const int first = m_control.GetFirstVisibleLine();
    const int lines = m_control.GetLineCount();
    const int reach = rich ? kSectionReachRichLines : kSectionReachLines;
    for (int distance = kSectionSkipLines; distance <= reach; ++distance) {
        const int line = first + (down ? distance : -distance);
        if (line < 0 || line >= lines) continue;
        if (!isSectionLine(m_control.GetLine(line, kSectionLineBytes), rich)) continue;
        const int target = rich ? line + 1 : line;
        m_control.LineScroll(target - first, 0);
        UpdatePositionPane(1);
        const long top = m_control.LineIndex(m_control.GetFirstVisibleLine());
        m_control.SetSel(top, top);
        return true;
    }
    return false;
}
