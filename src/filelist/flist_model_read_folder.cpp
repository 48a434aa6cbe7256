// Reading a local folder into the entry collection, with the list filters
// and, while the sub-folder view is on, the entries of every sub-folder
// (at most 30 levels deep). A folder above the collection limit is read
// only as far as the collection takes it, and the status says so.

#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/file_find.h"
#include "platform/host_path.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxFolderPath = 255;
constexpr int kMaxDepth = 30;
constexpr int kProgressStep = 100;
constexpr const char* kCipherPrefix = "#~$_";

bool canEnter(const std::string& systemPath) {
    const platform::HostPath host = platform::toHostPath(systemPath);
    return host && ::access(host.path.c_str(), R_OK | X_OK) == 0;
}

std::string joinPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (name.empty()) return path;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += name;
    return path;
}

// The case-folded name of the filter test: the name itself when it holds
// no byte from 'A' to 'Z', else its folded form, kept in `folded` (one
// buffer for the whole folder).
std::string_view foldedName(std::string_view name, std::string& folded) {
    if (std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) return name;
    folded.assign(name);
    platform::makeLowerInPlace(folded);
    return folded;
}

}  // namespace

int FlistModel::ReadLocalFolder(filelist::EntryCollection& coll, int subfolder_flag, const std::string& rel_path,
                                const filelist::ParsedFilter (&filters)[3], int& depth, int progress_flag,
                                int& progress_count) {
    const std::string folder = joinPath(cur_dir, rel_path);
    if (folder.size() > kMaxFolderPath) {
        coll.store({"Eror: pass size over (Max.255 char)", rel_path, "", 0, 0, 1});
        if (subfolder_flag != 0) coll.dropLast();
        return 0;
    }
    platform::FileFind find;
    bool more = find.FindFile(joinPath(folder, "*.*"));
    if (!more) {
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
        return -1;
    }
    if (subfolder_flag == 1 && depth == 0) ShowWaitCursor(true);
    int result = 0;
    std::string folded;
    while (more && coll.rows < coll.limit()) {
        more = find.FindNextFile();
        if (find.IsDots()) continue;
        // The rest is not looked at: the list says it was cut instead.
        if (coll.rows >= coll.limit() - 1) {
            coll.cut = true;
            break;
        }
        const platform::FindEntry& e = find.entry();
        // The found name is used as it is, without a copy, unless ciphered.
        std::string deciphered;
        std::string_view name = e.name;
        if (name.size() > 4 && name.substr(0, 4) == kCipherPrefix) {
            const std::size_t dot = platform::findLastChar(name, '.');
            const std::size_t end = dot == platform::npos || dot < 4 ? name.size() : dot;
            deciphered = m_doc.CipherFileName(std::string(name.substr(4, end - 4)), 1);
            deciphered += name.substr(end);
            name = deciphered;
        }
        const bool isFolder = e.attributes & platform::FILE_ATTRIBUTE_DIRECTORY;
        const std::int64_t time = e.modified >= 0 ? e.modified : 0;
        if (!isFolder) {
            const bool keep = filelist::passesFilters(filters, foldedName(name, folded), e.size, time);
            if (progress_flag == 1 && ++progress_count % kProgressStep == 0 && m_doc.macro_state == 0) {
                char text[300];
                std::snprintf(text, sizeof text, "%8d  (Push ESC to Stop)  %s", progress_count, rel_path.c_str());
                if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, text);
                if (CheckEscAbort()) {
                    result = -1;
                    break;
                }
            }
            if (!keep) continue;
            coll.store({name, rel_path, filelist::extensionOf(name), static_cast<int>(e.attributes),
                        static_cast<std::int64_t>(e.size), time});
            coll.bytes += e.size;
            ++coll.files;
            continue;
        }
        const std::string subPath = rel_path.empty() ? std::string(name) : joinPath(rel_path, name);
        if (rel_path.empty()) {
            std::string shown(name);
            if (cur_dir == "C:" && folder_sort_mode % 10 % 6 == 0 && !canEnter(joinPath(cur_dir, name)))
                shown = "|" + shown;
            coll.store({shown, rel_path, "*", static_cast<int>(e.attributes), -1, time});
        }
        if (subfolder_flag != 1 || !canEnter(joinPath(cur_dir, subPath))) continue;
        if (++depth < kMaxDepth &&
            ReadLocalFolder(coll, 1, subPath, filters, depth, progress_flag, progress_count) == -1) {
            --depth;
            result = -1;
            break;
        }
        --depth;
    }
    if (subfolder_flag == 1 && depth == 0) ShowWaitCursor(false);
    if (depth == 0 && coll.cut) m_sourceNotice = res::LoadString(res::kStrFolderListCut);
    return result;
}
