// The list's compressed rich-text commands: the marked entries packed
// into an ".rtzx" under a name the user chooses, or the current rich text
// file compressed into its ".rtz"; and the ".rtzx" opened as the ZIP
// archive it is, to work on its parts.
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "filelist/flist_model.h"
#include "platform/file_ops.h"

namespace {

constexpr const char* kRtzxFilter = "rtzx|*.rtzx; |All|*.*|| ";

}  // namespace

void FlistModel::OnSaveRtz() {
    int marked = 0;
    for (int row = 0; row < list_capacity && row < entry_count; ++row)
        if (IsMarkedEntry(row)) ++marked;
    if (marked > 1) {
        CompressSelected(2);
        return;
    }
    // An ".rtz" is compressed already: packing it would put it into itself.
    const std::string path = m_doc.ActivePath();
    if (path.empty() || CPkdDoc::SaveKindOfName(path) == 4 || m_doc.CipherFileContents(8, path, "") != 0) return;
    ShowArchive(m_doc.src_path);
}

bool FlistModel::AskRtzxName(std::string& archive) {
    archive = rtzx_name;
    if (!m_doc.save_dialogs || !m_doc.save_dialogs->AskSaveFileName(archive, kRtzxFilter) || archive.empty())
        return false;
    return m_doc.ConfirmOverwrite(archive) != 0;
}

void FlistModel::OnEditRtzx() {
    const std::string path = m_doc.ActivePath();
    const std::string zip = CPkdDoc::SplitPath(path, 6) + ".zip";
    // For a moment the file bears the archive's name, and then its own again.
    if (platform::moveFile(path, zip) != 0) return;
    m_doc.OpenFileByType(zip, 0);
    zip_as_archive = 1;
    OnLButtonDblClk(0, POINT{0, 0});
    zip_as_archive = 0;
    platform::moveFile(zip, path);
}
