// The text pane's compressed rich-text save: the shown rich text written
// from the control into an ".rtz" under a name the user chooses. The save
// core stages the control's RTF beside the program's work files and packs
// it into the target (CompressToZip).
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "doc/update_mode.h"
#include "res/command_ids.h"
#include "textview/text_pane_model.h"

namespace {

constexpr const char* kRtzFilter = "rtf, rtz|*.*rtf; *.rtz|ALL|*.*||";

}  // namespace

void TextPaneModel::AddRtzCommands() {
    m_commands.add(res::kCmdSaveRtfCompressed, [this] { OnSaveRtz(); },
                   [this](platform::CmdUI& ui) { ui.Enable(view_sub_mode == 0 && m_doc.save_dialogs != nullptr); });
}

void TextPaneModel::OnSaveRtz() {
    const std::string before = shown_path;
    // The shown name with ".rtz", or "temp.rtz" in the active side's folder.
    const std::string known = WorkName();
    std::string name = known.empty() ? (m_doc.active_side == 2 ? m_doc.cur_dir_2 : m_doc.cur_dir_1) + "\\temp.rtz"
                                     : CPkdDoc::SplitPath(known, 6) + ".rtz";
    if (!m_doc.save_dialogs || !m_doc.save_dialogs->AskSaveFileName(name, kRtzFilter) || name.empty()) return;
    if (view_vrule == 1) m_doc.vrule = 1;
    if (!SaveEditedRichText(name)) {
        shown_path = before;
        return;
    }
    m_control.SetModify(false);
    slot_dirty &= ~(1 << m_doc.text_slot);
    shown_path = name;
    m_doc.update_mode = doc::kUpdateListRebuild;
    m_doc.UpdateAllViews();
}
