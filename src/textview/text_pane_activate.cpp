// The text pane becoming the active view or giving it up: a navigation
// pending from a list (a scroll or a line to select) runs alone; otherwise the pane takes its
// file into the recent files, its kind, the caption, the modified flag,
// the media status and the toolbar, and a table shows its range.
#include "convert/file_kind.h"
#include "doc/doc_services.h"
#include "doc/pkd_doc.h"
#include "platform/frame_window.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "textview/text_pane_model.h"

#include <algorithm>

namespace {

constexpr int kActivationTimerMs = 50;
// The slot of the first pane, whose modified flag lives across
// deactivation.
constexpr int kFirstSlot = 3;
// saved_modify after a replacement: the next activation marks the text
// modified.
constexpr int kModifyAtActivation = 99;
// nav_code 1 to 8 scrolls; above kNavLineBase it selects a line (nav_code
// - 100, from 1). Other values are no navigation: the line-jump mark of a
// followed link (41) stays for the keys that read it.
constexpr int kNavLastScroll = 8;
constexpr int kNavLineBase = 100;
constexpr bool isPendingNavigation(int nav) { return (nav >= 1 && nav <= kNavLastScroll) || nav > kNavLineBase; }
constexpr int kNavContextBelow = 30;
constexpr int kNavContextAbove = 20;

// The caption's prefix by the pane's slot while the frame shows its panes
// arranged.
const char* slotPrefix(int timerBase) {
    switch (timerBase) {
    case 3: return "[1]  ";
    case 2: return "[2]  ";
    case 1: return "[3]  ";
    default: return "[4]  ";
    }
}

}  // namespace

void TextPaneModel::OnActivateView(bool activate) {
    if (!activate) {
        pane_active = 0;
        if (timer_base == kFirstSlot) saved_modify = m_control.GetModify() ? 1 : 0;
    } else if (isPendingNavigation(m_doc.nav_code)) {
        RunPendingNavigation();
        return;
    } else {
        ActivatePane();
    }
    if (timer_base != 0) m_control.SetTimer(timer_base + 2, kActivationTimerMs);
    if (saved_modify == kModifyAtActivation) {
        saved_modify = -1;
        m_control.SetModify(true);
    }
}

void TextPaneModel::RunPendingNavigation() {
    const int nav = m_doc.nav_code;
    m_doc.nav_code = 0;
    // 1 to 8: a line down, up, right, left, then a page down, up, right,
    // left, as the scroll codes go (1 down or right, 0 up or left, page
    // codes two above).
    if (nav <= kNavLastScroll) {
        const int n = nav - 1;
        const bool vertical = (n % 4) < 2;
        SendScroll(vertical, (n % 2 == 0 ? 1 : 0) + (n >= 4 ? 2 : 0));
        return;
    }
    // The line comes into view with context below and above, then is
    // selected.
    const int line = nav - kNavLineBase;
    const auto startOf = [this](int l) {
        const long at = m_control.LineIndex(std::max(l, 0));
        return at >= 0 ? at : m_control.GetTextLength();
    };
    for (int l : {line + kNavContextBelow, line - kNavContextAbove}) m_control.SetSel(startOf(l), startOf(l));
    m_control.SetSel(startOf(line - 1), startOf(line));
}

void TextPaneModel::ActivatePane() {
    pane_active = 1;
    if (!m_doc.ftp_connected && !shown_path.empty()) {
        const std::size_t slash = platform::findLastChar(shown_path, '\\');
        const std::size_t dot = platform::findLastChar(shown_path, '.');
        const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        if (extension && m_doc.services) m_doc.services->AddToRecentFileList(shown_path);
    }
    if (view_kind != convert::kKindCsv) view_kind = m_doc.FileTypeOfName(shown_path);
    ShowPaneCaption();
    if (timer_base == kFirstSlot) m_control.SetModify(saved_modify != 0);
    // A slot of 0 is no slot: the pane has none before its initial update.
    if (modify_slot != 0 && modify_slot == timer_base) {
        m_control.SetModify(true);
        modify_slot = 0;
    }
    ClearMediaStatus();
    m_doc.media_state = play_state;
    if (play_state > 0) m_doc.media_path = shown_path;
    if (g_frame) g_frame->UpdateToolbarButtons(view_kind, view_sub_mode, m_doc.rtf_reload == 1 ? 3 : 0);
    const bool macroMedia = m_doc.macro_state == 1 && !m_doc.media_arg.empty();
    if (play_state <= 0 && !macroMedia && view_kind == convert::kKindCsv && view_sub_mode == 0) ShowTableStatus();
}

bool TextPaneModel::ShowsWorkCopy() const { return shown_path.starts_with(m_doc.prog_dir + "\\TMP\\PelkadE"); }

std::string TextPaneModel::WorkName() const { return ShowsWorkCopy() ? display_path : shown_path; }

void TextPaneModel::ShowPaneCaption() {
    // A deciphered work copy keeps the caption of the file it came from.
    if (!ShowsWorkCopy()) display_path = shown_path;
    const bool arranged = g_frame && g_frame->arrange_mode > 0;
    m_control.SetMainCaption((arranged ? slotPrefix(timer_base) : "") + display_path);
}

void TextPaneModel::ClearMediaStatus() {
    const bool picture = view_kind >= convert::kKindBmp && view_kind <= convert::kKindUserPictureLast;
    if (play_state >= 1 || (m_doc.media_state <= 0 && m_doc.media_path == shown_path) || picture) return;
    m_doc.media_path.clear();
    if (!m_doc.ui) return;
    m_doc.ui->setStatusText(platform::kPaneMessage, "");
    const bool tableShown = view_kind == convert::kKindCsv && view_sub_mode <= 0;
    if (!tableShown && paging == 0) m_doc.ui->setStatusText(platform::kPaneRuler, "");
}
