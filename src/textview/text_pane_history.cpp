// Back and Forward of the text pane (the toolbar's ◀ ▶ and the undo and
// redo buttons share them): a medium steps back or on, a picture scrolls a
// page left or right, a table grid shows the columns of the page before or
// after (text_pane_table_columns.cpp), a text walks the text browser's
// history while it is not edited, and an edited text undoes or redoes in
// the control. The update handlers enable the buttons by the same rules.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/view_command.h"
#include "platform/frame_window.h"
#include "platform/framework_ids.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "res/command_ids.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace {

constexpr int kHistoryEntries = static_cast<int>(std::extent_v<decltype(CPkdDoc::web_hist)>);
// A remembered pane position: slot × 100,000 + first visible line.
constexpr int kSlotFactor = 100000;
// Back on a page scrolled below this line first returns to its top.
constexpr int kTopLines = 5;
// Forward only scrolls back down to a remembered line beyond this one.
constexpr int kRememberedLineMin = 10;
// The stored page of history entry k is "TMP\Pelkad" k + this ".htm".
constexpr int kStoredPageBase = 100;

bool isPositionEntry(const std::string& entry) { return entry.starts_with("adrs://"); }

}  // namespace

void TextPaneModel::AddHistoryCommands() {
    for (int id : {res::kCmdBackUndo, res::kCmdUndoAction})
        m_commands.add(id, [this] { OnBackUndo(); }, [this](platform::CmdUI& cmd) { OnUpdateBackUndo(cmd); });
    for (int id : {res::kCmdForwardRedo, res::kCmdRedoAction})
        m_commands.add(id, [this] { OnForwardRedo(); }, [this](platform::CmdUI& cmd) { OnUpdateForwardRedo(cmd); });
}

bool TextPaneModel::ShowsSteppedPicture() const { return convert::isImageKind(view_kind) && view_sub_mode == 0; }

int TextPaneModel::RememberedLine(int index) const {
    if (index < 0 || index >= kHistoryEntries) return 0;
    return m_doc.web_hist_line[index] % kSlotFactor;
}

int TextPaneModel::RememberedSlot(int index) const {
    if (index < 0 || index >= kHistoryEntries) return 0;
    return m_doc.web_hist_line[index] / kSlotFactor;
}

void TextPaneModel::OnBackUndo() {
    if (play_state > 0) {
        m_doc.view_cmd = doc::kMediaStepBack;
        m_doc.UpdateAllViews();
    } else if (ShowsSteppedPicture()) {
        StepPicture(platform::VK_LEFT);
    } else if (ShowsTableGrid()) {
        StepTableColumns(false);
    } else if (m_doc.web_hist_pos > 0 && !m_control.GetModify()) {
        HistoryBack();
    } else if (m_doc.show_opt > 1 && !m_control.GetModify()) {
        ++m_doc.web_hist_pos;
    } else {
        m_control.EditCommand(platform::kIdEditUndo);
    }
}

void TextPaneModel::OnForwardRedo() {
    if (play_state > 0) {
        m_doc.view_cmd = doc::kMediaStepForward;
        m_doc.UpdateAllViews();
    } else if (ShowsSteppedPicture()) {
        StepPicture(platform::VK_RIGHT);
    } else if (ShowsTableGrid()) {
        StepTableColumns(true);
    } else if (m_doc.web_hist_pos > 0 && !m_control.GetModify()) {
        HistoryForward();
    } else {
        m_control.EditCommand(platform::kIdEditRedo);
    }
}

// The picture scrolls a page as Shift with the arrow does; the frame
// rectangle is kept out of the key's way and its overlays drawn again.
void TextPaneModel::StepPicture(unsigned vk) {
    const int keptShift = m_doc.shift_down;
    const int keptX = shape_rect[2];
    m_doc.shift_down = 1;
    shape_rect[2] = -1;
    OnKeyDown(vk, 1, 0);
    m_doc.shift_down = keptShift;
    shape_rect[2] = keptX;
    if (keptX <= 0) return;
    PaintOverlays(1);
    m_control.SetTimer(timer_base + 2, 10);
}

void TextPaneModel::ShowHistoryStatus(const std::string& text) {
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, text);
}

void TextPaneModel::ShowEntryNumber() {
    char text[24];
    std::snprintf(text, sizeof text, "> %d", m_doc.web_hist_pos + 1);
    ShowHistoryStatus(text);
}

void TextPaneModel::ScrollPaneToLine(int line) {
    m_control.LineScroll(line - m_control.GetFirstVisibleLine(), 0);
}

void TextPaneModel::CaretToPosition(const std::string& entry) {
    const long at = CPkdDoc::IsAddressText(entry);
    m_control.SetSel(at, at);
}

// A file or list entry opens through the address opener, a web entry its
// page as it was stored when it was fetched.
void TextPaneModel::OpenHistoryEntry(const std::string& entry) {
    if (CPkdDoc::IsAddressText(entry) < 0) {
        if (entry.starts_with("file://")) m_doc.OpenFileAddress(entry);
        else m_doc.OpenAddress(entry);
        ShowEntryNumber();
    } else {
        char name[32];
        std::snprintf(name, sizeof name, "\\TMP\\Pelkad%2d.htm", m_doc.web_hist_pos + kStoredPageBase);
        m_doc.cur_path_2 = entry;
        m_doc.OpenFileByType(m_doc.prog_dir + name, 0);
        ShowHistoryStatus(entry);
    }
    // The walk goes on in the text pane, as after the link it retraces.
    if (g_frame) g_frame->ActivateTextPane(0);
}

void TextPaneModel::HistoryBack() {
    m_doc.show_opt = 0;
    m_doc.web_hist_pos -= 2;
    const int pos = m_doc.web_hist_pos;
    const std::string target = pos >= 0 ? m_doc.web_hist[pos] : std::string();
    const bool position = isPositionEntry(target);
    if ((m_control.GetFirstVisibleLine() > kTopLines && !position) || pos < 0) {
        // Back first returns to the top of the page it is on.
        m_doc.web_hist_pos = pos < 0 ? 1 : pos + 2;
        m_control.SetSel(0, 0);
        ScrollPaneToLine(0);
        ShowHistoryStatus(m_doc.web_hist[m_doc.web_hist_pos - 1]);
        return;
    }
    if (position) {
        m_doc.show_opt = RememberedLine(pos + 1);
        CaretToPosition(target);
        ScrollPaneToLine(m_doc.show_opt);
    } else if (!target.empty()) {
        // A page left from the first list's slot (or the third one, for an
        // entry of list 1) opens at its top.
        const int slot = RememberedSlot(pos + 2);
        if (slot != 1 && !(slot == 3 && target.starts_with("%1"))) m_doc.show_opt = RememberedLine(pos + 2);
        OpenHistoryEntry(target);
    }
    ++m_doc.web_hist_pos;
}

void TextPaneModel::HistoryForward() {
    // Forward never passes the last entry a link left.
    if (m_doc.web_hist_pos > m_doc.web_hist_top || m_doc.web_hist_pos >= kHistoryEntries) return;
    const int pos = m_doc.web_hist_pos;
    const std::string target = m_doc.web_hist[pos];
    const bool position = isPositionEntry(target);
    m_doc.show_opt = RememberedLine(pos + 1);
    if (!position) {
        if (m_control.GetFirstVisibleLine() < kTopLines && m_doc.show_opt > kRememberedLineMin &&
            RememberedSlot(pos + 1) == timer_base) {
            // The page Back scrolled to its top goes down again first.
            ScrollPaneToLine(m_doc.show_opt);
            ShowHistoryStatus(pos > 0 ? m_doc.web_hist[pos - 1] : target);
            return;
        }
        m_doc.show_opt = 0;
    }
    if (position) {
        CaretToPosition(target);
        ScrollPaneToLine(m_doc.show_opt);
    } else if (!target.empty()) {
        OpenHistoryEntry(target);
    }
    m_doc.web_hist_pos = std::min(pos + 1, kHistoryEntries - 1);
}

void TextPaneModel::OnUpdateBackUndo(platform::CmdUI& cmd) const {
    // With one entry an unedited page has Back while it is scrolled down
    // (Back returns it to its top); an edited one while it can undo.
    const bool edited = m_control.GetModify();
    const bool undo = m_doc.web_hist_pos == 1 && !edited ? m_control.GetFirstVisibleLine() != 0 : m_control.CanUndo();
    cmd.Enable((undo && view_sub_mode != 1) || m_doc.web_hist_pos > 1 || play_state > 0 || ShowsSteppedPicture() ||
               ShowsTableGrid());
}

void TextPaneModel::OnUpdateForwardRedo(platform::CmdUI& cmd) const {
    cmd.Enable((view_sub_mode != 1 && m_control.CanRedo()) ||
               (m_doc.web_hist_top > 0 && m_doc.web_hist_pos <= m_doc.web_hist_top) || ShowsSteppedPicture() ||
               ShowsTableGrid() || play_state > 0);
}
