// The list's key macros (the interpreter is key_macro.h), the run command
// and the pane's timers.
//
// A macro can start programs and delete files through the keys it sends,
// so one that does not come from the program's own "Pelkad.mcr" (one taken
// from the text pane) runs only after the user agreed, and until then the
// keys that run or delete (X, G, Delete) never reach the key handler and
// the run and delete commands ignore its other keys (Return and Right lead
// to the run command through the double-click action).
#include "filelist/flist_model.h"
#include "convert/file_kind.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>

namespace {

constexpr const char* kRunawayText = "No Matching   ";

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool runsOrDeletes(unsigned vk) { return vk == 'X' || vk == 'G' || vk == platform::VK_DELETE; }

}  // namespace

void FlistModel::RunKeyMacroStep() { m_macro.Step(); }

void FlistModel::LoadMacroTokens() {
    const std::size_t len = std::min(static_cast<std::size_t>(std::max(m_doc.text_len, 0)), m_doc.text_buf.size());
    filelist::parseMacroText(std::string_view(m_doc.text_buf.data(), len), filelist::MacroText::pane, macro_lines);
    m_macroFromOwnFile = false;
    m_macroApproved = false;
    if (macro_lines[0].rfind("PKD", 0) == 0) macro_line = 0;
}

void FlistModel::OnRunListMacro() {
    if (macro_line >= 1 && macro_line <= 199) macro_line = 200;
    else RunKeyMacroStep();
}

void FlistModel::OnRun() {
    if (m_unapprovedMacroKey) return;
    std::string path = m_doc.SwitchCipheredName(m_doc.ActivePath(), 0);
    const bool ftpCopy = m_doc.ftp_connected == 1 && on_ftp && m_doc.FtpDriveOfPath(path) != 0;
    if (ftpCopy) {
        // The file-open dispatcher left the local copy in the work folder.
        path = m_doc.prog_dir + "\\TMP\\Pelkad_" + CPkdDoc::SplitPath(path, 1);
    } else if (endsWith(path, ".rmc") || endsWith(path, "rmcx") || endsWith(path, "rmcz")) {
        m_doc.update_mode = doc::kUpdateRunFromList;
        m_doc.UpdateAllViews();
        return;
    } else if (endsWith(path, ".mcr")) {
        macro_line = 0;
        RunKeyMacroStep();
        return;
    } else if (m_doc.auto_flag == 1) {
        StartMacroTimer(1, m_doc.doc_kind == convert::kKindPdf ? 5000 : 1000);
        cur_file = path;
        m_doc.auto_flag = 0;
    }
    m_doc.OpenWithAssociatedApp(path);
}

void FlistModel::OnTimer(int id) {
    const bool running = macro_line < filelist::kMacroLines;
    switch (id) {
    case 1:
        StopMacroTimer(1);
        if (m_doc.auto_flag >= 0) {
            m_doc.auto_flag = 2;
            m_doc.OpenWithAssociatedApp(cur_file);
            m_doc.auto_flag = 1;
        }
        return;
    case 2:
        StopMacroTimer(2);
        if (running) RunKeyMacroStep();
        return;
    case 3:
        if (m_doc.media_state > 0 && running) return;
        StopMacroTimer(3);
        StopMacroTimer(6);
        if (running) RunKeyMacroStep();
        return;
    case 5:
        if (!running) return;
        StopMacroTimer(5);
        RunKeyMacroStep();
        return;
    case 6:
        StopMacroTimer(6);
        if (m_doc.media_state <= 0) return;
        StopMacroTimer(3);
        if (running) RunKeyMacroStep();
        return;
    case 10:
        StopMacroTimer(10);
        if (g_frame) g_frame->ActivateListPane(0, 0);
        m_doc.update_mode = doc::kUpdateListRebuild;
        m_doc.UpdateAllViews();
        return;
    default: return;
    }
}

void FlistModel::SendMacroKey(unsigned vk) {
    const bool unapproved = !m_macroFromOwnFile && !m_macroApproved;
    if (unapproved && runsOrDeletes(vk)) return;
    m_unapprovedMacroKey = unapproved;
    OnKeyDown(vk, 0, 0);
    m_unapprovedMacroKey = false;
}

filelist::MacroEntry FlistModel::MacroEntryAt(int row) const {
    if (row < 0 || row > entry_count) return {};
    return {GetNameSlot(name_slots_1, row), GetNameSlot(name_slots_3, row), entry_size[static_cast<std::size_t>(row)]};
}

void FlistModel::ShowMacroEntry(bool scroll) {
    OpenEntryInViewer(cursor_index, 2, 1);
    if (scroll) ScrollToCursor();
}

void FlistModel::SortForMacro(int code) {
    sort_mode = code;
    (side == 2 ? m_doc.sort_2 : m_doc.sort_1) = code;
    ClearSelection(1);
    m_doc.update_mode = doc::kUpdateListRebuild;
    OnUpdate();
}

void FlistModel::OpenMacroFile(const std::string& path) {
    if (m_doc.services) m_doc.services->OpenFileByType(path, 0);
}

void FlistModel::StartMacroTimer(int id, int ms) {
    if (m_window) m_window->StartTimer(id, ms);
}

void FlistModel::StopMacroTimer(int id) {
    if (m_window) m_window->StopTimer(id);
}

bool FlistModel::ApproveMacroStart() {
    if (m_macroFromOwnFile) return true;
    m_macroApproved = false;
    if (!m_doc.ui) return false;
    const int answer = m_doc.ui->messageBox(res::LoadStringWith(res::kStrOutsideMacroQuestion, title_text), res::LoadStr(res::kStrKeyMacroCaption),
                                            platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2);
    m_macroApproved = answer == platform::IDYES;
    return m_macroApproved;
}

void FlistModel::MacroRunaway() {
    if (m_doc.ui) m_doc.ui->messageBox(kRunawayText, "", platform::MB_OK);
    cursor_index = 0;
    OnLButtonDown(0, POINT{0, 0});
}
