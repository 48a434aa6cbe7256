// The text pane's compressed rich-text save: the shown rich text written
// from the control into an ".rtz" under a name the user chooses. The save
// core stages the control's RTF beside the program's work files and packs
// it into the target (CompressToZip). A text opened from an ".rtzx" goes
// back into the picture work folder and travels with its pictures: the
// folder's files (at most 20, a JPEG's BMP display copy left out) packed
// into the ".rtzx" the user names.
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "doc/update_mode.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/sjis.h"
#include "res/command_ids.h"
#include "textview/text_pane_model.h"

#include <string_view>
#include <vector>

namespace {

constexpr const char* kRtzFilter = "rtf, rtz|*.*rtf; *.rtz|ALL|*.*||";
constexpr const char* kRtzxFilter = "rtzx|*.rtzx; |All|*.*||";
constexpr std::size_t kMostRtzxEntries = 20;

// The names of the folder's files, in the order the listing gives them.
std::vector<std::string> filesOf(const std::string& folder) {
    std::vector<std::string> names;
    platform::FileFind find;
    for (bool more = find.FindFile(folder + "\\*.*"); more;) {
        more = find.FindNextFile();
        if (!find.IsDirectory()) names.push_back(find.GetFileName());
    }
    return names;
}

}  // namespace

void TextPaneModel::AddRtzCommands() {
    m_commands.add(res::kCmdSaveRtfCompressed, [this] { OnSaveRtz(); },
                   [this](platform::CmdUI& ui) { ui.Enable(view_sub_mode == 0 && m_doc.save_dialogs != nullptr); });
}

void TextPaneModel::OnSaveRtz() {
    if (platform::endsWithIgnoringAsciiCase(shown_path, "rtzx")) {
        SaveRtzWithPictures();
        return;
    }
    const std::string before = shown_path;
    // The shown name with ".rtz", or "temp.rtz" in the active side's folder.
    const std::string known = WorkName();
    std::string name = known.empty() ? (m_doc.active_side == 2 ? m_doc.cur_dir_2 : m_doc.cur_dir_1) + "\\temp.rtz"
                                     : CPkdDoc::SplitPath(known, 6) + ".rtz";
    if (!m_doc.save_dialogs || !m_doc.save_dialogs->AskSaveFileName(name, kRtzFilter) || name.empty()) return;
    if (view_vrule == 1) m_doc.vrule = 1;
    if (!SaveEditedRichText(name, 1)) {
        shown_path = before;
        return;
    }
    AfterSavedUnderName(name);
}

void TextPaneModel::SaveRtzWithPictures() {
    const std::string folder = m_doc.prog_dir + "\\TMP\\RTZX";
    std::string text;
    for (const std::string& name : filesOf(folder)) {
        if (platform::endsWithIgnoringAsciiCase(name, ".rtf")) text = folder + "\\" + name;
        if (platform::endsWithIgnoringAsciiCase(name, ".jpg"))
            platform::deleteFile(folder + "\\" + CPkdDoc::SplitPath(name, 2) + ".bmp");
    }
    if (text.empty()) return;
    std::vector<std::string> inputs{""};
    for (const std::string& name : filesOf(folder))
        if (name.size() > 4 && inputs.size() <= kMostRtzxEntries) inputs.push_back(name);
    shown_path = text;
    // The text goes into the folder before the name is asked for; the list
    // keeps naming the archive, not the work folder's text.
    const std::string listPath = m_doc.ActivePath();
    const bool written = SaveEditedRichText(text, 3);
    m_doc.ActivePath() = listPath;
    if (!written || !m_doc.save_dialogs) return;
    std::string archive = platform::endsWithIgnoringAsciiCase(listPath, "rtzx")
                              ? listPath
                              : CPkdDoc::SplitPath(listPath, 3) + "\\" + CPkdDoc::SplitPath(text, 2) + ".rtzx";
    if (!m_doc.save_dialogs->AskSaveFileName(archive, kRtzxFilter) || archive.empty() || !m_doc.ConfirmOverwrite(archive))
        return;
    CPkdDoc::ChangeDirectory(folder);
    if (m_doc.CreateArchive(2, inputs, archive, FALSE) != 0) return;
    m_control.SetModify(false);
    slot_dirty &= ~(1 << m_doc.text_slot);
    m_doc.ActivePath() = archive;
    m_doc.OpenFileByType(archive, 2);
    m_doc.update_mode = doc::kUpdateAfterLoad;
    m_doc.UpdateAllViews();
}
