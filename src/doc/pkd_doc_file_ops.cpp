// The folder and file operations the lists call: entering a folder,
// removing a file or an empty folder, the confirmed delete of a whole tree
// and the totals walk. Local trees are walked by listing each folder with
// the file finder; a symbolic link is never entered: a link to a folder is
// removed as a link and not counted, so nothing outside the tree is
// touched. The FTP branches (pkd_doc_file_ops_ftp.cpp) act on the open
// connection's server.
#include "doc/pkd_doc.h"

#include "platform/error_codes.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/host_path.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <climits>
#include <cstdio>

namespace {

constexpr int kMaxWalkDepth = 30;

}  // namespace

void CPkdDoc::RegisterFileOpCommands() {
    m_commands.add(res::kCmdDragCopy, [this] { OnDragCopy(); }, [this](platform::CmdUI& cmd) { OnUpdateDragCopy(cmd); });
}

void CPkdDoc::OnDragCopy() { fdrag = fdrag == 1 ? 0 : 1; }

void CPkdDoc::OnUpdateDragCopy(platform::CmdUI& cmd) { cmd.SetCheck(fdrag == 1 ? 1 : 0); }

void CPkdDoc::ShowFrameTitle(int stringId) {
    if (show_frame_title) show_frame_title(res::LoadString(stringId));
}

bool CPkdDoc::OnFtpServer(const std::string& path, int ftp) const {
    return ftp == 1 && ftp_connected == 1 && ftp_conn && FtpDriveOfPath(path) != 0;
}

int CPkdDoc::ChangeFolder(std::string path, int ftp, int skip) {
    if (skip != 0) return 1;
    if (OnFtpServer(path, ftp)) {
        return ServerAccepts([&] { ftp_conn->SetCurrentDirectory(FtpServerPathOf(path)); }) ? 0 : -1;
    }
    if (path.size() < 3) path += "\\";
    return platform::setCurrentDirectory(path) == 0 ? 0 : -1;
}

int CPkdDoc::RemoveFolder(std::string path, int ftp) {
    if (OnFtpServer(path, ftp)) {
        return ServerAccepts([&] { ftp_conn->RemoveDirectory(FtpServerPathOf(path)); }) ? 0 : -1;
    }
    return platform::removeFolder(path) == 0 ? 0 : -1;
}

int CPkdDoc::RemoveFile(std::string path, int mode, int ftp) {
    if (mode == 2) return 0;
    path = SwitchCipheredName(path, 0);
    if (OnFtpServer(path, ftp)) {
        return ServerAccepts([&] { ftp_conn->Remove(FtpServerPathOf(path)); }) ? 0 : -1;
    }
    BackupBeforeRemoval(path);
    int err = platform::deleteFile(path);
    if (err != 0 && mode == 1) {
        platform::setFileAttributes(path, 0);
        err = platform::deleteFile(path);
    }
    return err == 0 ? 0 : -1;
}

void CPkdDoc::DeleteEntry(std::string path, int is_folder, int mode, int ask_files, int quiet, int ftp, int limit) {
    if (mode == 2) return;
    // A link is removed as what it is, never as the folder it points to.
    if (is_folder == 1 && !OnFtpServer(path, ftp) && platform::isLink(path)) is_folder = 0;
    if (is_folder != 1) return DeleteFileEntry(path, mode, ask_files, quiet, ftp);
    if (RemoveFolder(path, ftp) == 0) return;
    if (mode == 0 && quiet == 0 && ui &&
        ui->messageBox(res::LoadStringWith(res::kStrDeleteFolderQuestion, path), "", platform::MB_YESNOCANCEL) != platform::IDYES)
        return;
    // A folder that keeps something after its tree delete is reported, so a
    // partial delete never passes for a whole one.
    if (DeleteFolderTree(path, mode, ask_files, quiet, ftp, limit) == -1 || RemoveFolder(path, ftp) != 0) {
        if (quiet == 0 && ui) ui->messageBox(res::LoadStringWith(res::kStrCannotDelete, path), "", platform::MB_OK);
    }
}

void CPkdDoc::DeleteFileEntry(const std::string& path, int mode, int ask_files, int quiet, int ftp) {
    int fileMode = mode;
    bool askByName = ask_files == 2 && quiet == 0;
    if (ask_files == 0 && quiet == 0 && ui) {
        const int answer = ui->messageBox(res::LoadStr(res::kStrDeleteAllFiles), "", platform::MB_YESNOCANCEL);
        if (answer == platform::IDNO) askByName = true;
        if (answer != platform::IDYES && answer != platform::IDNO) fileMode = 2;
    }
    if (askByName && ui &&
        ui->messageBox(res::LoadStringWith(res::kStrDeleteFileQuestion, path), "", platform::MB_YESNOCANCEL) != platform::IDYES)
        return;
    if (RemoveFile(path, fileMode, ftp) == -1 && quiet == 0 && ui)
        ui->messageBox(res::LoadStringWith(res::kStrCannotDelete, path), "", platform::MB_YESNOCANCEL);
}

int CPkdDoc::DeleteFolderTree(std::string folder, int mode, int ask_files, int quiet, int ftp, int limit) {
    if (!OnFtpServer(folder, ftp) && platform::isLink(folder)) return -1;
    if (ChangeFolder(folder, ftp, 0) < 0) return -1;
    if (m_treeDeleteDepth++ == 0) {
        m_backupLeft = kTreeBackupBytes;
        m_backupCapNoted = false;
    }
    int result = 0;
    if (OnFtpServer(folder, ftp)) {
        result = DeleteFtpTree(folder, mode, ask_files, quiet, limit);
    } else {
        platform::FileFind find;
        bool more = find.FindFile(folder + "\\*.*");
        if (!more && find.error() != platform::kErrorFileNotFound) {
            ShowFrameTitle(res::kStrCannotOpenFolder);
            result = -1;
        }
        for (int visited = 0; more && visited < limit; ++visited) {
            more = find.FindNextFile();
            if (find.IsDots()) continue;
            DeleteEntry(folder + "\\" + find.GetFileName(), find.IsDirectory() ? 1 : 0, mode, ask_files, quiet, ftp,
                        limit);
        }
    }
    if (--m_treeDeleteDepth == 0) m_backupLeft = -1;
    // Server paths are absolute: only the local walk goes back up.
    if (result == 0 && !OnFtpServer(folder, ftp)) ChangeFolder("..", ftp, 0);
    return result;
}

void CPkdDoc::AddWalkFile(std::uint64_t length) {
    const std::uint64_t before = static_cast<std::uint64_t>(walk_bytes);
    const std::uint64_t after = before + length;
    walk_bytes = static_cast<std::int64_t>(after);
    if (walk_bytes < 0 || ((after >> 32) == 0 && (after & 0xFFFFFFFFu) < (before & 0xFFFFFFFFu))) ++walk_wraps;
    if (walk_files < INT_MAX) ++walk_files;
}

int CPkdDoc::WalkFolderTree(std::string folder, int ftp) {
    if (g_frame && g_frame->CheckEscAbort()) return -2;
    if (ftp == 1 && FtpDriveOfPath(folder) != 0) {
        if (!ftp_conn) return -1;
        return WalkFtpFolder(folder);
    }
    if (platform::isLink(folder) || ChangeFolder(folder, ftp, 0) < 0) return -1;
    platform::FileFind find;
    bool more = find.FindFile(folder + "\\*.*");
    int result = 0;
    if (!more && find.error() != platform::kErrorFileNotFound) {
        ShowFrameTitle(res::kStrCannotOpenFolder);
        result = -1;
    }
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots()) continue;
        const std::string path = folder + "\\" + find.GetFileName();
        if (!find.IsDirectory()) {
            AddWalkFile(find.GetLength());
            continue;
        }
        // A folder that cannot be walked, or lies deeper than the walk goes,
        // is left out; its siblings are still counted.
        if (++walk_depth <= kMaxWalkDepth && WalkFolderTree(path, ftp) == -2) result = -2;
        --walk_depth;
        if (result == -2) break;
    }
    find.Close();
    ChangeFolder("..", ftp, 0);
    return result;
}
