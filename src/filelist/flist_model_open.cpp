// Opening an entry: showing it in the text pane through the document's
// file-open dispatcher, the drive-list entries of the double-click action
// and the extraction of an archive next to itself.
#include "filelist/flist_model.h"
#include "convert/file_kind.h"

#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"
#include "platform/host_path.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "platform/user_folders.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kTimeErrorText = "File Time Eror";

// The user folders of the drive list with their Windows folder names.
struct UserFolderRow {
    int nameId;
    const char* folder;
};
// nameId selects the text the row shows in the list, folder is the name used in the path, so a
// translated label still leads to the fixed folder name on disk.
constexpr UserFolderRow kUserFolders[] = {
    {res::kStrDesktop, "Desktop"}, {res::kStrOneDrive, "OneDrive"}, {res::kStrPictures, "Pictures"},
    {res::kStrDocuments, "Documents"}, {res::kStrMusic, "Music"}, {res::kStrVideos, "Videos"},
    {res::kStrDownloads, "Downloads"},
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Mode 2 leaves out UpdateAllViews in the two branches that show no file, and a nonzero no_redraw
// leaves out the final row drawing. The index may equal entry_count, as the arrays hold the
// summary row there.
void FlistModel::OpenEntryInViewer(int index, int mode, int no_redraw) {
    if (index < 0 || index > entry_count) return;
    const std::size_t row = static_cast<std::size_t>(index);
    const std::string name = GetNameSlot(name_slots_1, index);
    std::string title;
    // Rows without a file behind them clear the path and the text pane. A size of -1 marks an
    // empty row or a dot entry, while a folder that can be entered carries -2 and goes to the
    // other branch.
    if (entry_size[row] == -1 || name == ".." || name.empty() || drive_list_shown) {
        m_doc.ActivePath().clear();
        m_doc.open_name.clear();
        title = drive_list_shown ? cur_dir : name;
        EmptyText(true);
        m_doc.doc_kind = convert::kKindText;
        m_doc.doc_state = doc::kDocFileShown;
        if (mode != 2) m_doc.UpdateAllViews();
    } else {
        cur_file = EntryPath(index);
        cursor_name = name;
        if (endsWith(cur_file, "rtzx") || endsWith(cur_file, ".rtf")) {
            // Example: C:\a\note.rtf gives the rtzx_name C:\a\note.rtzx. Without a dot, rfind
            // returns npos and substr keeps the whole path before the ending is added.
            const std::size_t dot = cur_file.rfind('.');
            rtzx_name = cur_file.substr(0, dot) + ".rtzx";
        }
        // Folder rows leave prev_dir alone; ChooseShownPath can take the cursor name from it when
        // nav_flag is 1.
        if (entry_size[row] != -2) prev_dir = cur_dir;
        m_doc.ActivePath() = m_doc.SwitchCipheredName(cur_file, 0);
        if (entry_size[row] == -2 || name[0] == '<') {
            if (!cur_dir.empty()) title = cur_file;
            m_doc.open_name.clear();
            EmptyText(true);
            m_doc.doc_kind = convert::kKindText;
            if (mode != 2) m_doc.UpdateAllViews();
        } else {
            m_doc.show_opt = 0;
            m_doc.jump_target = 0;
            m_doc.img_param = 9999;
            // A time out of range still opens the file, in mode 13; the
            // status bar names it once, not a box on every cursor move.
            int openMode = 0;
            // ReadLocalFolder stores 0 for a negative file time, so 0 marks it here; cleared rows
            // hold -1 and do not count.
            if (entry_extra[row] == 0) {
                openMode = 13;
                if (m_timeErrorPath != cur_file && m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, kTimeErrorText);
                m_timeErrorPath = cur_file;
            }
            m_doc.strm_mode = 0;
            if (m_doc.services) m_doc.services->OpenFileByType(cur_file, openMode);
            title = cur_file;
            if (rebuild_count >= 1 && m_doc.macro_state == 0 && g_frame)
                g_frame->UpdateToolbarButtons(m_doc.doc_kind, m_doc.src_view, 1);
        }
    }
    if (rebuild_count >= 2) SetFrameTitle(title);
    title_text = title;
    if (m_doc.ui) {
        char status[40];
        // entry_count includes the ".." row and the empty last row: with 12 rows the status counts
        // 10 entries.
        std::snprintf(status, sizeof status, "%2d/%3d  list", index, entry_count - 2);
        m_doc.ui->setStatusText(platform::kPaneLine, status);
    }
    if (!no_redraw) DrawListRows(1);
}

bool FlistModel::DriveListAction(int r, std::string name) {
    if (name == "NW:") {
        OnNetwork();
        return false;
    }
    if (name.empty()) return false;
    // A "+" in third place marks a saved network login. The first of entries 31 to 58 that starts
    // with the same character is taken.
    if (name.size() > 2 && name[2] == '+') {
        const std::string* slot = nullptr;
        for (int entry = 31; entry <= 58 && !slot; ++entry)
            if (!m_doc.sys_val[entry].empty() && m_doc.sys_val[entry][0] == name[0]) slot = &m_doc.sys_val[entry];
        if (!slot) return false;
        OnNetwork();
        // The row's own name stays the folder shown, so the rebuild takes
        // the slot's login ("+" at position 2) for the levels below.
        cur_dir = name;
        // The server name lies between the first slash and the first semicolon: N:+user/box1;x
        // gives box1 and the net_path \\box1. With either sign absent, or the semicolon first, the
        // server is empty.
        const std::size_t slash = slot->find('/');
        const std::size_t semi = slot->find(';');
        const std::string server =
            slash != std::string::npos && semi != std::string::npos && semi > slash ? slot->substr(slash + 1, semi - slash - 1) : "";
        net_path = "\\\\" + server;
        ++net_level;
        net_remote[std::clamp(net_level, 0, 49)] = net_path;
        net_res.remoteName = net_path.substr(0, 249);
        return true;
    }
    if (name.size() > 2 && name[2] == '>') {
        for (int slot = 0; slot < 3; ++slot) {
            const std::string& entry = m_doc.sys_val[kSysFtp1 + slot];
            if (entry.empty() || entry[0] != name[0]) continue;
            if (slot == 0) OnFtp1();
            else if (slot == 1) OnFtp2();
            else OnFtp3();
            return false;
        }
        return false;
    }
    for (const UserFolderRow& folder : kUserFolders) {
        if (name != res::LoadStr(folder.nameId)) continue;
        const std::string path = "C:\\Users\\" + platform::userName().substr(0, 200) + "\\" + folder.folder + "\\";
        cur_file = path;
        m_doc.ActivePath() = path;
        ClearSelection(0);
        cursor_index = 0;
        m_doc.update_mode = doc::kUpdateTextAndLists;
        new_folder = 0;
        drive_list_shown = 0;
        // Compared before cur_dir takes the new path; the other way round the two would be equal
        // and neither the open nor the directory change would run.
        if (path != cur_dir) {
            if (m_doc.services) m_doc.services->OpenFileByType(path, 0);
            CPkdDoc::ChangeDirectory(path);
        }
        cur_dir = path;
        m_doc.update_mode = doc::kUpdateTextAndLists;
        m_doc.UpdateAllViews();
        return true;
    }
    if (name.size() > 2) name.resize(2);
    cur_dir = name;
    // A nonzero result is a failure, and the second call is a retry made after the first one
    // failed. The backslash matters, because a bare D: means the current folder of that drive, not
    // its root.
    if (platform::setCurrentDirectory(name + "\\") != 0 && platform::setCurrentDirectory(name + "\\") != 0) {
        OpenEntryInViewer(r, 0, 0);
        SetFrameTitle(res::LoadString(res::kStrCannotOpenDrive));
        nav_flag = 0;
        cur_dir.clear();
        return false;
    }
    return true;
}
