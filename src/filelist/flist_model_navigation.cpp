// Folder navigation shared by keys, clicks and commands: leaving the
// current folder and going to a given folder, the parent, the drive list
// or back up the network levels.
#include "filelist/flist_model.h"
#include "convert/file_kind.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "platform/sjis.h"

#include <algorithm>

namespace {

// Gives -1 instead of npos, so callers can test the position with signed comparisons such as ">
// 1".
int lastBackslash(const std::string& s) {
    const std::size_t at = platform::findLastChar(s, '\\');
    return at == platform::npos ? -1 : static_cast<int>(at);
}

}  // namespace

int FlistModel::CountBackslashes(const std::string& s) {
    int n = 0;
    for (std::size_t at = platform::findChar(s, '\\'); at != platform::npos; at = platform::findChar(s, '\\', at + 1))
        ++n;
    return n;
}

void FlistModel::GoToParentFolder() {
    (m_doc.active_side == 1 ? m_doc.cur_path_1 : m_doc.cur_path_2) = cur_dir;
    // Holding Shift keeps the sub-folder view on while going up.
    if (!m_doc.shift_down) subfolder_view = 0;
    // The stop command stays set while EnterFolder updates the views and is withdrawn only
    // afterwards.
    m_doc.view_cmd = doc::kMediaStop;
    m_doc.rtf_in_buf = 0;
    EnterFolder(cur_dir, 0);
    ScrollToCursor();
    m_doc.view_cmd = doc::kViewCmdNone;
}

// Mode 0 goes to the parent of cur_dir, mode 1 to the given path, and mode 2 with an empty path to
// the drive list. An empty path in another mode does nothing, so going up from an empty cur_dir
// has no effect.
void FlistModel::EnterFolder(std::string path, int mode) {
    if (path.empty()) {
        if (mode != 2) return;
        net_browse = 0;
        cur_dir.clear();
    }
    int r = 0;
    if (net_browse == 1 || cur_dir.rfind("\\\\", 0) == 0) {
        // Network levels: the parent level, or the level of the given path.
        if (mode == 0) {
            const int last = lastBackslash(cur_dir);
            if (last > 0) {
                path = cur_dir.substr(0, static_cast<std::size_t>(last));
            }
        } else {
            // One more than the level wanted, because the step below takes one off: "NW:\grp" has
            // one "\", giving 3 and then level 2.
            net_level = CountBackslashes(path) + 2;
        }
        // The parent of "\\srv" is cut to a single "\", which stands for the top of the network.
        if (path == "\\") path = "NW:\\";
        bool bookkeeping = true;
        if (net_browse == 1 || path == net_path || mode != 0) {
            const int level = net_level;
            if (level < 2 || (path == "NW:" && level == 2)) {
                // Going up from the top network level leaves the network for the drive list.
                if (level == 1 && cur_dir == "NW:") {
                    net_browse = 0;
                    OnDriveList();
                    return;
                }
                OnNetwork();
                net_level = 1;
                path = "NW:";
            } else {
                net_level = level - 1;
                net_browse = 1;
                // net_res must name the level gone back to, since ReadNetworkLevel opens whatever
                // it holds.
                const std::size_t at = static_cast<std::size_t>(level - 1);
                if (!net_remote[at].empty()) net_res.remoteName = net_remote[at].substr(0, 249);
                if (!net_provider[at].empty()) net_res.provider = net_provider[at].substr(0, 249);
            }
        } else if (lastBackslash(path) != 1) {
            bookkeeping = false;  // a share's folder: the local step below leaves it
        }
        if (bookkeeping) {
            cur_dir = path;
            std::string& current = m_doc.ActivePath();
            prev_dir = current.empty() ? cur_file : current;
            current = prev_dir;
        }
    }
    if (net_browse == 0) {
        prev_dir = cur_dir;
        if (mode == 0) {
            // r also decides below whether there is a folder to read. "C:\a\b" gives 4 and becomes
            // "C:\a"; "C:" gives -1, stays uncut and leads to the drive list.
            r = lastBackslash(cur_dir);
            if (r > 1) {
                // A path that ends in "\" needs a second cut: "C:\a\b\" first loses only its
                // closing "\" and then becomes "C:\a".
                const bool trailing = r > static_cast<int>(cur_dir.size()) - 2;
                cur_dir.resize(static_cast<std::size_t>(r));
                if (trailing && r > 3) {
                    const int again = lastBackslash(cur_dir);
                    if (again >= 0) cur_dir.resize(static_cast<std::size_t>(again));
                }
            }
        } else if (mode == 1) {
            cur_dir = path;
            // No position, just a value above 1 so that the list is rebuilt.
            r = 2;
        }
    }
    // A share root is shown under the names of the network levels above it.
    if (cur_dir.rfind("\\\\", 0) == 0 && platform::findChar(cur_dir, '\\', 2) == platform::npos) {
        std::string shown = cur_dir.substr(2);
        // Names are put in front from the nearest level outwards until an empty slot. With
        // net_level 2, "grp" in slot 1 and slot 0 empty, "\\srv" becomes "NW:\grp\srv".
        for (int level = net_level - 1; level >= 0 && !net_remote[level].empty(); --level)
            shown = net_remote[level] + "\\" + shown;
        cur_dir = "NW:\\" + shown;
    }
    ClearSelection(0);
    const bool rebuild = r > 1 || net_browse == 1;
    if (rebuild) {
        nav_flag = 1;
        new_folder = 1;
        m_doc.update_mode = doc::kUpdateTextAndLists;
        OnUpdate();
    }
    // Has to follow OnUpdate, because it replaces update_mode with the text-only update.
    EmptyText(false);
    if (!rebuild) OnDriveList();
}

void FlistModel::EmptyText(bool quiet) {
    // The buffer keeps its size; the leading 0 and the zero length mark it empty. With quiet set,
    // update_mode is still changed but the views are not told.
    if (!m_doc.text_buf.empty()) m_doc.text_buf[0] = 0;
    m_doc.text_len = 0;
    m_doc.update_mode = doc::kUpdateText;
    if (m_doc.doc_kind == convert::kKindCsv) m_doc.doc_kind = convert::kKindText;
    if (!quiet) m_doc.UpdateAllViews();
}
