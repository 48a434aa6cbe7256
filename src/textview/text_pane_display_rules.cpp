// The text pane's vertical rules, background presets, column widths and
// line spacing. The rules of a dump or source listing and of a table are
// the pane's own; other kinds ask the document's rule command to convert
// the pane's file again and keep the document's switches as they were.
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "platform/status_pane.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBackgroundPresets = 7;
constexpr int kBackgroundNameBytes = 8;
constexpr int kColumnModeBytes = 20;
constexpr int kOffsetStep = 15;
constexpr int kOffsetLimit = 750;
constexpr int kDefaultSpacing = 260;
constexpr int kSpacingMax = 15800;
constexpr int kSpacingMin = 20;
constexpr int kRuleAtLeast = 3;
constexpr int kRuleExactly = 4;

// Kinds whose source view is a listing the pane lays out itself.
bool sourceListed(int kind) {
    return kind == convert::kKindNone || kind == convert::kKindArchive ||
           (kind >= convert::kKindProgram && kind != convert::kKindPdf && kind != convert::kKindRichTextWord);
}


// The line spacing one step on: twenty twips (a point) up to 1,000, then
// a hundred, within 20 ... 15,800.
int steppedSpacing(int v, bool down) {
    if (v == 0) v = kDefaultSpacing;
    if (down) return std::max(kSpacingMin, v < 1100 ? v - 20 : v - 100);
    return std::min(kSpacingMax, v <= 1000 ? v + 20 : v + 100);
}

}  // namespace

void TextPaneModel::AddRuleCommands() {
    using platform::CmdUI;
    m_commands.add(res::kCmdVerticalRules, [this] { OnVerticalRules(); },
                   [this](CmdUI& c) { OnUpdateVerticalRules(c); });
    m_commands.add(res::kCmdColumnWidthCycle, [this] { OnColumnWidthCycle(); },
                   [this](CmdUI& c) { OnUpdateColumnWidthCycle(c); });
    m_commands.add(res::kCmdTotalSize, [this] { OnLineSpacing(); }, [this](CmdUI& c) { OnUpdateLineSpacing(c); });
}

// --- Vertical rules ---

void TextPaneModel::OnVerticalRules() {
    if (view_sub_mode == 1 || (view_sub_mode == 2 && sourceListed(view_kind))) {
        m_doc.vrule = view_vrule == 0 ? 1 : 0;
        view_vrule = m_doc.vrule;
        ReopenWithDocumentRules();
        return;
    }
    m_doc.show_opt = m_control.GetFirstVisibleLine();
    if (view_kind == convert::kKindCsv && !ctrl_held) {
        ToggleTableRules();
    } else if (m_doc.shift_down && ShowsSpreadsheet()) {
        OnColumnWidthCycle();
    } else if (m_doc.shift_down && view_kind == convert::kKindPdf) {
        table_layout = textview::table::kGridStyle;
        RebuildPane();
    } else if (ctrl_held) {
        CycleBackgroundColour(1);
    } else {
        ReopenWithDocumentRules();
    }
}

// A table shown with commas gets its rules and the grid back, and the
// reverse; the edits on screen stay.
void TextPaneModel::ToggleTableRules() {
    const bool modified = m_control.GetModify();
    if (table_layout < 2) {
        table_layout = 2;
        view_vrule = 0;
        m_doc.read_size = static_cast<int>(m_control.GetTextLength());
    } else {
        table_layout = 1;
        view_vrule = 1;
        row_marks.assign(1000, 0);
        m_doc.shift_down = 0;
        m_control.SetModify(false);
    }
    RebuildPane();
    m_control.SetModify(modified);
}

// The document's rule command converts the pane's file again as the pane
// shows it; the pane keeps the new rules, the document its own.
void TextPaneModel::ReopenWithDocumentRules() {
    const int kind = m_doc.doc_kind, vrule = m_doc.vrule, srcView = m_doc.src_view;
    m_doc.doc_kind = view_kind;
    m_doc.vrule = view_vrule;
    m_doc.src_view = view_sub_mode;
    m_doc.img_tmp_path = shown_path;
    m_doc.doc_state = doc::kDocReopening;
    m_doc.OnVerticalRules();
    view_vrule = m_doc.vrule;
    m_doc.src_view = srcView;
    m_doc.doc_kind = kind;
    m_doc.vrule = vrule;
    m_doc.img_tmp_path.clear();
    m_doc.doc_state = doc::kDocFileShown;
    table_layout = m_doc.table_mode;
}

void TextPaneModel::OnUpdateVerticalRules(platform::CmdUI& cmd) {
    const int k = view_kind;
    if (HasSelection()) cmd.SetCheck(0);
    else if (view_sub_mode == 1) cmd.SetCheck(view_vrule != 0);
    else if (k == convert::kKindPdf) cmd.SetCheck(table_layout > 0);
    else if (view_sub_mode == 2 && (k == 0 || k == 4 || k == 5 || k == 6 || k == 8)) cmd.SetCheck(view_vrule != 0);
    else if (k == 2 || k == 3 || k == 6 || k == 33 || k == 36 || k == 37) cmd.SetCheck(view_vrule == 0);
    else if (convert::isImageKind(k)) cmd.SetCheck(textview::transformsPicture(CurrentImageSwitches()));
}

void TextPaneModel::CycleBackgroundColour(int step) {
    int& preset = m_doc.bk_color;
    if (step == 1) preset = preset >= 0 && preset < kBackgroundPresets - 1 ? preset + 1 : 0;
    if (preset < 0 || preset >= kBackgroundPresets) preset = 0;
    m_control.SetBackgroundColor(m_doc.back[preset]);
    m_doc.tx_back = m_doc.back[preset];
    if (step != 1 || !m_doc.ui) return;
    const std::size_t at = static_cast<std::size_t>(preset) * kBackgroundNameBytes;
    const std::string name = at < m_doc.back_names.size() ? m_doc.back_names.substr(at, kBackgroundNameBytes) : "";
    m_doc.ui->setStatusText(platform::kPaneRuler, res::LoadString(res::kStrBackgroundHead) + name);
}

// --- Column width ---

void TextPaneModel::OnColumnWidthCycle() {
    int& mode = m_doc.col_width;
    mode = mode >= 0 && mode < 2 ? mode + 1 : 0;
    m_doc.OpenFileByType(shown_path, 0);
    if (!ShowsSpreadsheet() || !m_doc.ui) return;
    // The modes' texts stand in the order maximum, automatic, original.
    const int part = mode == 2 ? 0 : mode == 1 ? 1 : 2;
    const std::string modes = res::LoadString(res::kStrColumnWidthNames);
    m_doc.ui->setStatusText(platform::kPaneMessage, modes.substr(std::min(modes.size(), std::size_t(part) * kColumnModeBytes),
                                                                 kColumnModeBytes));
}

void TextPaneModel::OnUpdateColumnWidthCycle(platform::CmdUI& cmd) {
    cmd.Enable(ShowsSpreadsheet());
    cmd.SetCheck(m_doc.col_width > 0);
}

// --- Line spacing and character offset of formatted text ---

void TextPaneModel::OnLineSpacing() {
    if (view_kind != convert::kKindFormattedText && !HasSelection()) return;
    ++m_doc.redraw_lock;
    m_control.SetRedraw(false);
    m_control.GetSel(sel_start, sel_end);
    char text[40];
    if (ctrl_held) {
        const int offset = std::clamp(m_control.SelectionOffsetTwips() + (m_doc.shift_down ? -kOffsetStep : kOffsetStep),
                                      -kOffsetLimit, kOffsetLimit);
        textview::CharFormatChange change;
        change.offsetTwips = offset;
        m_control.ChangeSelectionCharFormat(change);
        std::snprintf(text, sizeof text, "char offset= %2d", offset / kOffsetStep);
    } else {
        const bool byLead = m_doc.line_sp_lead != 0;
        const int v = steppedSpacing(byLead ? m_control.CharHeightAt(m_control.LineIndex(m_control.LineFromChar(-1)))
                                            : m_control.LineSpacingAt(sel_start).lineSpacingTwips,
                                     m_doc.shift_down != 0);
        if (byLead) SizeLeadingBlanks(v);
        else SetSelectionSpacing(v);
        std::snprintf(text, sizeof text, "line space = %2d", v / 20);
    }
    m_control.SetRedraw(true);
    --m_doc.redraw_lock;
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneRuler, text);
}

void TextPaneModel::SetSelectionSpacing(int twips) {
    textview::ParagraphFormat format;
    format.setTabs = false;
    format.lineSpacingTwips = twips;
    format.lineSpacingRule = m_doc.line_sp_max == 1 ? kRuleAtLeast : kRuleExactly;
    m_control.SetParagraphFormat(format);
}

// Spacing by leading blanks: each line of the selection begins with a
// blank of the new size (one is put in where the line has none).
void TextPaneModel::SizeLeadingBlanks(int twips) {
    for (int line = static_cast<int>(m_control.LineFromChar(sel_start));; ++line) {
        const long start = m_control.LineIndex(line);
        if (start < 0 || start >= sel_end) break;
        const std::string first = m_control.GetTextRange(start, start + 1);
        if (first != " ") {
            m_control.SetSel(start, start);
            m_control.ReplaceSel(" ", true);
            ++sel_end;
        }
        m_control.SetSel(start, start + 1);
        textview::CharFormatChange change;
        change.heightTwips = twips;
        m_control.ChangeSelectionCharFormat(change);
    }
    m_control.SetSel(sel_start, sel_end);
}

void TextPaneModel::OnUpdateLineSpacing(platform::CmdUI& cmd) {
    cmd.Enable(view_kind == convert::kKindRichText || view_kind == convert::kKindFormattedText || HasSelection());
}
