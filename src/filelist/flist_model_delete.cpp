// The delete command: the marked entries of the list's folder, after one
// question for all of them or one per entry, a non-empty folder after its
// own question. Deleted entries become result lines in place ("[Deleted] :
// " folders, "<Deleted> : " files); the list is not read again. On an FTP
// folder the server deletes each marked name by its own path (never a
// pattern), and a refusal is shown with the server's answer.
//
// Only rows that name an entry are touched: never "..", the summary row or
// a result line, so no marked row can reach the parent folder. A folder
// tree is removed without following links out of it (folder_tree.h).
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/folder_tree.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <utility>

namespace {

using namespace platform;

bool isResultLine(const std::string& name) { return name.rfind("[Deleted] : ", 0) == 0 || name.rfind("<Deleted> : ", 0) == 0; }

}  // namespace

void FlistModel::MakeFolderCurrent(const std::string& folder) {
    CPkdDoc::ChangeDirectory(folder.size() < 3 ? folder + "\\" : folder);
}

int FlistModel::MarkedCount() const {
    int count = 0;
    for (int row = 0; row < list_capacity; ++row)
        if (IsMarkedEntry(row)) ++count;
    return count;
}

bool FlistModel::IsMarkedEntry(int row) const {
    if (row < 1 || row > entry_count - 2 || !entry_marked[static_cast<std::size_t>(row)]) return false;
    if (entry_size[static_cast<std::size_t>(row)] == -1) return false;
    const std::string name = GetNameSlot(name_slots_1, row);
    return !name.empty() && name != "." && name != ".." && !isResultLine(name);
}

bool FlistModel::RefuseOnFtp() {
    if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrNotOnFtp), "", MB_OK);
    return true;
}

void FlistModel::OnDelete() {
    if (m_unapprovedMacroKey) return;
    if (cursor_index < 0 || cursor_index > entry_count || drive_list_shown) return;
    if (GetNameSlot(name_slots_1, cursor_index) == "..") return;
    if (RefuseOnUnmountedShare(cur_dir)) return;
    force_delete = 0;
    if (!on_ftp) MakeFolderCurrent(cur_dir);
    all_confirmed = 0;
    UiServices* ui = m_doc.ui;
    if (!ui) return;
    const std::string caption = res::LoadString(res::kStrDeleteCaption);
    const int count = MarkedCount();
    if (count > 1) {
        const int answer = ui->messageBox(res::LoadStringWith(res::kStrDeleteMarkedQuestion, std::to_string(count)), caption,
                                          MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return;
        if (answer == IDYES) all_confirmed = 1;
    }
    for (int row = 0; row < list_capacity; ++row) {
        if (!IsMarkedEntry(row)) continue;
        const std::string name = GetNameSlot(name_slots_1, row);
        const std::string path = EntryPath(row);
        // A server's name that could reach outside the folder is never sent.
        if (on_ftp && !CPkdDoc::IsSafeFtpName(name)) {
            if (ui->messageBox(res::LoadStringWith(res::kStrCannotDelete, name), caption, MB_OKCANCEL | MB_ICONEXCLAMATION) ==
                IDCANCEL)
                break;
            continue;
        }
        if (count == 1 &&
            ui->messageBox(res::LoadStringWith(res::kStrDeleteFileQuestion, name), caption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            continue;
        if (entry_size[static_cast<std::size_t>(row)] == -2) {
            DeleteMarkedFolder(row, name, path);
            continue;
        }
        if (count > 1 && all_confirmed == 0) {
            const int answer = ui->messageBox(res::LoadStringWith(res::kStrDeleteFileQuestion, name), caption,
                                              MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDNO) continue;
            if (answer == IDCANCEL) break;
        }
        if (RemoveEntryFile(path) != 0) {
            if (ui->messageBox(WithServerAnswer(res::LoadStringWith(res::kStrCannotDelete, path)), caption,
                               MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
                break;
            continue;
        }
        StoreNameSlot(name_slots_1, row, "<Deleted> : " + name);
    }
    DrawListRows(1);
}

void FlistModel::DeleteMarkedFolder(int row, const std::string& name, const std::string& path) {
    const int ftp = on_ftp;
    m_doc.ftp_refusal.clear();
    if (m_doc.RemoveFolder(path, ftp) == 0) {
        StoreNameSlot(name_slots_1, row, "[Deleted] : " + name);
        return;
    }
    const int answer = m_doc.ui->messageBox(res::LoadStringWith(res::kStrDeleteFolderFilesQuestion, name),
                                            res::LoadStr(res::kStrDeleteFolderCaption), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) force_delete = all_confirmed = 1;
    // Yes empties the folder, read-only files too; No asks for each file
    // and leaves the read-only ones and the folders that hold them.
    ShowWaitCursor(true);
    const int tree = m_doc.DeleteFolderTree(path, force_delete, all_confirmed, quiet_copy, ftp, list_capacity);
    ShowWaitCursor(false);
    // A folder that keeps some of its files is said so, not left silently.
    if (tree == -1 || m_doc.RemoveFolder(path, ftp) != 0) {
        m_doc.ui->messageBox(WithServerAnswer(res::LoadString(res::kStrUndeletableFiles)), res::LoadStr(res::kStrDeleteCaption),
                             MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        return;
    }
    StoreNameSlot(name_slots_1, row, "[Deleted] : " + name);
}

std::string FlistModel::WithServerAnswer(const std::string& text) {
    if (!on_ftp || m_doc.ftp_refusal.empty()) return text;
    return text + "\r\n" + std::exchange(m_doc.ftp_refusal, std::string());
}

int FlistModel::RemoveEntryFile(const std::string& path) {
    // The document backs the file up first; forced, a read-only file is
    // made writable and tried once more.
    m_doc.ftp_refusal.clear();
    return m_doc.RemoveFile(m_doc.SwitchCipheredName(path, 0), force_delete, on_ftp);
}
