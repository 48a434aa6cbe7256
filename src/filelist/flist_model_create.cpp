// The new file and new folder commands: an empty file or a folder of the
// typed name in the list's folder (on an FTP folder, on the server), then
// the list rebuilt onto it (the new file also opened). An existing entry of that name is never replaced: the
// user is told and it stays as it was.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/error_codes.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace {

using namespace platform;

bool exists(int err) { return err == kErrorFileExists || err == kErrorAlreadyExists; }

}  // namespace

bool FlistModel::AskNewName(int promptId, std::string& name) {
    if (cursor_index < 0 || cursor_index > entry_count || drive_list_shown || !m_window) return false;
    name = GetNameSlot(name_slots_1, cursor_index);
    if (name == "." || name == "..") name.clear();
    return m_window->AskText(res::LoadString(promptId), name);
}

void FlistModel::OnNewFile() {
    if (RefuseOnUnmountedShare(cur_dir)) return;
    std::string typed;
    if (!AskNewName(res::kStrNewFileName, typed)) return;
    MakeFolderCurrent(cur_dir);
    cursor_name = m_doc.SwitchCipheredName(typed, 0);
    const std::string path = cur_dir + "\\" + cursor_name;
    int err = kErrorInvalidName;
    if (on_ftp) err = UploadNewFile(cursor_name);
    else if (IsValidEntryName(cursor_name)) err = createNewFile(path);
    if (err != 0 && m_doc.ui) {
        if (exists(err)) m_doc.ui->messageBox(res::LoadStringWith(res::kStrNameExists, typed), res::LoadStr(res::kStrNewFileItem), MB_OK);
        else m_doc.ui->messageBox(res::LoadStr(res::kStrCannotCreate), res::LoadStr(res::kStrNewFileItem), MB_OK);
    }
    if (err != 0 && !exists(err)) return;
    m_doc.ActivePath() = path;
    m_doc.update_mode = doc::kUpdateAfterLoad;
    new_folder = 1;
    OnUpdate();
    if (m_doc.services) m_doc.services->OpenFileByType(path, 0);
}

void FlistModel::OnNewFolder() {
    if (RefuseOnUnmountedShare(cur_dir)) return;
    std::string typed;
    if (!AskNewName(res::kStrNewFolderName, typed)) return;
    MakeFolderCurrent(cur_dir);
    cursor_name = typed;
    int err = kErrorInvalidName;
    if (on_ftp) err = CreateFolderOnServer(typed);
    else if (IsValidEntryName(typed)) err = createFolder(cur_dir + "\\" + typed);
    if (err != 0 && m_doc.ui) {
        const std::string caption = res::LoadString(res::kStrNewFolderItem);
        if (exists(err)) m_doc.ui->messageBox(res::LoadStringWith(res::kStrNameExists, typed), caption, MB_OK);
        else m_doc.ui->messageBox(res::LoadStr(res::kStrNewFolderFailed), caption, MB_OK);
    }
    m_doc.update_mode = doc::kUpdateAfterLoad;
    new_folder = 1;
    m_doc.ActivePath() = typed;
    OnUpdate();
}
