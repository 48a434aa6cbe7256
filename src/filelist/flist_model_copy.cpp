// The copy and move commands: the marked entries of the active side go
// into the folder the other side shows, after one question for the whole
// selection (or one naming the single entry). Files go through the transfer
// layer (flist_model_transfer.cpp); folders through the tree walk
// (flist_model_copy_tree.cpp). A folder is never copied or moved into
// itself. After a move the rows show result lines instead of being re-read.
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "filelist/flist_model.h"
#include "platform/error_codes.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>

namespace {

// Added to both copy questions only in mode 2, the mode in which CopyFolderTree gives each copied
// folder its source's time.
constexpr const char* kCtrlNote = "\r\n (+CTRL : hold date/time of folders)";

// The format must take the count first and the folder second. Its two placeholders and the 16
// spare bytes leave room for the longest int and the closing zero, and snprintf is bounded by the
// buffer anyway. A text without a folder passes an empty string.
std::string countQuestion(int id, int count, const std::string& folder) {
    const std::string format = res::LoadString(id);
    std::vector<char> text(format.size() + folder.size() + 16);
    std::snprintf(text.data(), text.size(), format.c_str(), count, folder.c_str());
    return text.data();
}

// The two placeholders of the format are replaced by the strings, so the sum of the three lengths
// plus one for the closing zero is enough.
std::string pairQuestion(int id, const std::string& first, const std::string& second) {
    const std::string format = res::LoadString(id);
    std::vector<char> text(format.size() + first.size() + second.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), first.c_str(), second.c_str());
    return text.data();
}

// The entry time as the date column shows it: to the minute.
std::int64_t shownMinute(std::int64_t seconds) { return seconds - ((seconds % 60) + 60) % 60; }

}  // namespace

// On false both strings are left as they were. The command handlers check the result and stop;
// CopyMarkedEntry and MoveMarkedEntry call it again without checking, so they must run only after
// a handler has passed this test.
bool FlistModel::CommandFolders(std::string& source, std::string& target) const {
    if (m_doc.active_side != 1 && m_doc.active_side != 2) return false;
    source = m_doc.active_side == 1 ? m_doc.cur_dir_1 : m_doc.cur_dir_2;
    target = m_doc.active_side == 1 ? m_doc.cur_dir_2 : m_doc.cur_dir_1;
    return true;
}

// A folder counts as inside itself. The separator is added before the prefix test so that a
// sibling with a longer name does not match: with source C:\a, the target C:\a\b is inside and
// C:\ab is not. Resolved host paths are compared when both sides have one, otherwise the texts as
// given.
bool FlistModel::LiesInside(const std::string& target, const std::string& source) const {
    const platform::HostPath t = platform::resolvedHostPath(target), s = platform::resolvedHostPath(source);
    if (!t || !s) return target == source || target.rfind(source + "\\", 0) == 0;
    return t.path == s.path || t.path.rfind(s.path + "/", 0) == 0;
}

// Overwrites the name in the slot, so a path needed from this row has to be built before the call.
void FlistModel::MarkResult(int row, const char* mark) {
    StoreNameSlot(name_slots_1, row, mark + GetNameSlot(name_slots_1, row));
}

// A size of -2 marks a folder row. OnCopyFiles uses the answer to decide whether the source share
// has to be mounted as well as the target.
bool FlistModel::MarksAFolder() const {
    for (int row = 0; row < list_capacity && row < entry_count; ++row) {
        const std::string name = GetNameSlot(name_slots_1, row);
        if (entry_marked[row] == 1 && entry_size[row] == -2 && name != "." && name != "..") return true;
    }
    return false;
}

void FlistModel::OnCopyFiles() {
    if (cursor_index < 0 || drive_list_shown) return;
    // Mode 2 keeps folder times, 0 is a plain copy; 1 is left for moves, as CopyFolderTree reads
    // it. The Ctrl state is used up here, so it does not carry over to the next copy even when
    // this one is cancelled.
    const int mode = ctrl_held == 1 ? 2 : 0;
    ctrl_held = 0;
    cursor_name = GetNameSlot(name_slots_1, cursor_index);
    std::string source, target;
    if (!CommandFolders(source, target)) return;
    // Files are copied out of a share nothing has mounted; into it, or a
    // folder tree out of it, only once it is mounted.
    if (RefuseOnUnmountedShare(target) || (MarksAFolder() && RefuseOnUnmountedShare(source))) return;
    m_doc.ChangeFolder(source, on_ftp, drive_list_shown);
    // Left over from an earlier command, a transfer_state or copy_aborted of 1 would end the loop
    // below after its first entry, and update_skipped would make the closing report count old
    // skips.
    all_confirmed = transfer_state = copy_aborted = update_skipped = 0;
    const std::string caption = res::LoadString(res::kStrCopyFile);
    const int count = MarkedCount();
    // Several entries are asked about once, here. A single one is asked about in CopyMarkedEntry,
    // where both full paths are known. A quiet copy asks neither question.
    if (count > 1 && !quiet_copy) {
        std::string text = countQuestion(res::kStrCopyMarkedQuestion, count, target);
        if (m_doc.copy_newer == 1) text += "\r\n\r\n(" + res::LoadString(res::kPromptCopyNewerOnly) + ")";
        if (mode == 2) text += kCtrlNote;
        if (AskText(text, caption, platform::MB_OKCANCEL) != platform::IDOK) return;
    }
    for (int row = 0; row < list_capacity && row < entry_count; ++row) {
        const std::string name = GetNameSlot(name_slots_1, row);
        if (entry_marked[row] != 1 || name == "." || name == "..") continue;
        CopyMarkedEntry(row, mode, count);
        // Entries copied before the stop stay copied; the report and the refresh below still run.
        if (transfer_state == 1 || copy_aborted == 1) break;
    }
    if (count > 0 && m_doc.copy_newer == 1 && update_skipped > 0 && m_doc.ui)
        m_doc.ui->messageBox(countQuestion(res::kStrUpdateCopySkipped, update_skipped, ""), "", platform::MB_OK);
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    if (!quiet_copy) RefreshList();
}

// Builds the target from the other side's folder and the row's name, then takes the folder branch
// or the file branch. Cancelling the question here sets no stop flag; it is only asked when this
// is the single entry.
void FlistModel::CopyMarkedEntry(int row, int mode, int count) {
    std::string folder, targetFolder;
    CommandFolders(folder, targetFolder);
    const std::string source = EntryPath(row);
    std::string target = targetFolder + "\\" + GetNameSlot(name_slots_1, row);
    const std::string caption = res::LoadString(res::kStrCopyFile);
    if (count == 1 && !quiet_copy) {
        std::string text = pairQuestion(res::kStrCopyOneQuestion, source, target);
        if (mode == 2) text += kCtrlNote;
        if (AskText(text, caption, platform::MB_OKCANCEL) != platform::IDOK) return;
    }
    // Done after the question, so the user sees the name as the list has it, while the folder
    // check and the transfer use the converted path.
    if (m_doc.list_utf8 == 1) target = Utf8NameToSjis(target);
    if (entry_size[row] == -2) {
        const std::string folderCaption = res::LoadString(res::kStrCopyFolder);
        // Must come before MakeFolder: otherwise the new folder would appear inside the source and
        // the walk would go on into its own copy.
        if (LiesInside(target, source)) {
            AskText(res::LoadStringWith(res::kStrCannotCopyMove, target), folderCaption, platform::MB_OK);
            return;
        }
        // The result is not looked at, so a folder that is already there simply receives the
        // entries.
        MakeFolder(target, 1);
        ShowWaitCursor(true);
        const int result = CopyFolderTree(source, target, mode);
        ShowWaitCursor(false);
        // Only -1, a source that could not be opened, brings a message. CopyFtpFolder returns -2
        // after putting its reason in the frame title.
        if (result == -1) AskText(res::LoadStringWith(res::kStrCannotCopyMove, target), folderCaption, platform::MB_OK);
        return;
    }
    // A file fetched from a server to a local folder gets the listed time cut to the minute, so
    // 125 seconds becomes 120. Zero means that no time is set below.
    copy_time = OnFtpPath(source) && !OnFtpPath(target) ? shownMinute(entry_extra[row]) : 0;
    // A result of 0 hands the error to ConfirmOverwrite; the 0 argument there says copy, where the
    // moves pass 1.
    if (CopyOneFile(source, target, 1) == 0) ConfirmOverwrite(source, target, last_error, 0, count);
    if (copy_time != 0 && platform::pathExists(target)) platform::setModificationTime(target, copy_time);
    copy_time = 0;
}

void FlistModel::OnMoveFiles() {
    if (cursor_index < 0 || drive_list_shown) return;
    cursor_name = GetNameSlot(name_slots_1, cursor_index);
    std::string source, target;
    if (!CommandFolders(source, target)) return;
    if (RefuseOnUnmountedShare(source) || RefuseOnUnmountedShare(target)) return;
    const std::string caption = res::LoadString(res::kStrMoveFile);
    // With a connection open, one server path on either side is enough to refuse the whole command
    // before anything is asked or moved.
    if (m_doc.ftp_connected == 1 && (m_doc.FtpDriveOfPath(source) != 0 || m_doc.FtpDriveOfPath(target) != 0)) {
        AskText(res::LoadString(res::kStrNoFtpMove), caption, platform::MB_OK);
        return;
    }
    m_doc.ChangeFolder(source, on_ftp, drive_list_shown);
    const int count = MarkedCount();
    transfer_state = all_confirmed = 0;
    if (count > 1 &&
        AskText(countQuestion(res::kStrMoveMarkedQuestion, count, target), caption, platform::MB_OKCANCEL) != platform::IDOK)
        return;
    for (int row = 0; row < list_capacity && row < entry_count; ++row) {
        const std::string name = GetNameSlot(name_slots_1, row);
        if (entry_marked[row] != 1 || name == "." || name == "..") continue;
        MoveMarkedEntry(row, count);
        if (transfer_state == 1) break;
    }
    DrawListRows(1);
    m_doc.update_mode = doc::kUpdateOtherList;
    m_doc.UpdateAllViews();
}

// A file is moved directly. A folder is first renamed as a whole and only walked entry by entry
// when that fails. The row gets its result mark only when the move succeeded.
void FlistModel::MoveMarkedEntry(int row, int count) {
    std::string folder, targetFolder;
    CommandFolders(folder, targetFolder);
    const std::string caption = res::LoadString(res::kStrMoveFile);
    std::string source = EntryPath(row);
    if (count == 1 &&
        AskText(pairQuestion(res::kStrMoveOneQuestion, source, targetFolder), caption, platform::MB_OKCANCEL) != platform::IDOK)
        return;
    std::string target = targetFolder + "\\" + GetNameSlot(name_slots_1, row);
    // Switched after the question, which shows the name as listed. Both paths change together, and
    // everything below works with the switched ones.
    source = m_doc.SwitchCipheredName(source, 0);
    target = m_doc.SwitchCipheredName(target, 0);
    if (entry_size[row] != -2) {
        const int err = platform::moveFile(source, target);
        // ConfirmOverwrite runs only when the direct move failed, and its answer 1 counts as
        // moved.
        if (err == platform::kOk || ConfirmOverwrite(source, target, err, 1, count) == 1) MarkResult(row, "<moved> : ");
        return;
    }
    const std::string cannot = res::LoadStringWith(res::kStrCannotCopyMove, source);
    const std::string folderCaption = res::LoadString(res::kStrMoveFolder);
    if (LiesInside(target, source)) {
        AskText(cannot, folderCaption, platform::MB_OK);
        return;
    }
    // A rename takes the whole tree in one step with no question per file, and its mark has square
    // brackets; the walk below ends with angle ones.
    if (platform::renameInPlace(source, target) == platform::kOk) {
        MarkResult(row, "[moved] : ");
        return;
    }
    // Across file systems, or onto a folder of the same name: the tree is
    // moved file by file through the questions, then the emptied source goes.
    platform::createFolder(target);
    if (CopyFolderTree(source, target, 1) == -1) AskText(cannot, folderCaption, platform::MB_OK);
    // Tried whatever the walk returned. If the source cannot be removed, the row keeps its plain
    // name.
    if (platform::removeFolder(source) == platform::kOk) MarkResult(row, "<moved> : ");
}

// The conditional picks the path variable itself, so the assignment changes the active side only.
// Path and update mode must both be set before OnUpdate, which works from them, and the viewer
// then opens the entry under the cursor of the rebuilt list.
void FlistModel::OnBackupFolder() {
    (m_doc.active_side == 1 ? m_doc.cur_path_1 : m_doc.cur_path_2) = m_doc.prog_dir + "\\TMP\\BACKUP\\";
    DrawListRows(list_active);
    m_doc.update_mode = doc::kUpdateListRebuild;
    OnUpdate();
    if (!drive_list_shown) OpenEntryInViewer(cursor_index, 0, 0);
}

void FlistModel::OnCopyNewerOnly() { m_doc.copy_newer = m_doc.copy_newer == 1 ? 0 : 1; }

void FlistModel::OnUseTempFolder() { m_doc.use_tmp = m_doc.use_tmp == 1 ? 0 : 1; }
