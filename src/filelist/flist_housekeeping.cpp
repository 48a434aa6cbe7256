// The work folder's housekeeping: emptying "TMP" (all but "BACKUP") and
// pruning old backups when the lists are made, removing the system's
// temporary files when they end.
//
// Every path is the program folder + "\TMP" + "\" + a found name; the
// program folder must be an absolute system path ("X:\..."), so no
// failure or odd setting can turn a delete loose on a relative or empty
// path. Nothing here changes the process's working folder.

#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/folder_tree.h"
#include "platform/host_path.h"
#include "platform/sjis.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace {

constexpr int kMaxCleanRemovals = 30;
constexpr int kTempNamesAllowed = 202;

// The work folder "<prog_dir>\TMP", or nothing when the program folder is
// not an absolute system path.
std::optional<std::string> workFolder(const std::string& progDir) {
    if (progDir.size() < 3 || platform::driveLetterOf(progDir) == 0 || progDir[2] != '\\') return std::nullopt;
    const platform::HostPath host = platform::toHostPath(progDir);
    if (!host || host.path.empty() || host.path.front() != '/') return std::nullopt;
    return progDir + "\\TMP";
}

void removeFile(const std::string& path) {
    platform::setFileAttributes(path, 0);
    platform::deleteFile(path);
}

// Whether a backup name carries a month-and-day stamp other than today's:
// "~" just before the last dot (or last when there is none), and the four
// characters before it differ from `today`.
bool isOldBackup(const std::string& name, const char* today) {
    if (name.empty()) return false;
    const std::size_t dot = platform::findLastChar(name, '.');
    const std::size_t tilde = dot == platform::npos ? name.size() - 1 : dot - 1;
    if (dot == 0 || name[tilde] != '~' || !platform::isCharStart(name, tilde)) return false;
    return tilde < 4 || name.compare(tilde - 4, 4, today) != 0;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void FlistModel::CleanWorkFolder() {
    const std::optional<std::string> tmp = workFolder(m_doc.prog_dir);
    if (!tmp) return;
    platform::FileFind find;
    int removals = 0, seen = 0;
    for (bool more = find.FindFile(*tmp + "\\*.*"); more && removals < kMaxCleanRemovals && seen < list_capacity;) {
        more = find.FindNextFile();
        ++seen;
        if (find.IsDots()) continue;
        const std::string path = *tmp + "\\" + find.GetFileName();
        if (!find.IsDirectory()) {
            removeFile(path);
            ++removals;
        } else if (find.GetFileName() != "BACKUP") {
            platform::deleteTree(path, platform::ReadOnlyFiles::Remove);
            ++removals;
        }
    }
    find.Close();

    const std::string backup = *tmp + "\\BACKUP";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[24];  // "MMDD"; room for any int the compiler cannot rule out
    std::snprintf(today, sizeof today, "%02d%02d", local.tm_mon + 1, local.tm_mday);
    seen = 0;
    for (bool more = find.FindFile(backup + "\\*.*"); more && seen < list_capacity;) {
        more = find.FindNextFile();
        ++seen;
        if (find.IsDots() || find.IsDirectory()) continue;
        if (isOldBackup(find.GetFileName(), today)) removeFile(backup + "\\" + find.GetFileName());
    }
}

void FlistModel::RemoveTempFiles() {
    const std::optional<std::string> tmp = workFolder(m_doc.prog_dir);
    if (!tmp) return;
    const std::string reopened = CPkdDoc::SplitPath(m_doc.src_path, 1);
    platform::FileFind find;
    int seen = 0;
    for (bool more = find.FindFile(*tmp + "\\*.*"); more && seen < list_capacity;) {
        more = find.FindNextFile();
        ++seen;
        if (find.IsDots()) continue;
        const std::string& name = find.GetFileName();
        const std::string path = *tmp + "\\" + name;
        if (find.IsDirectory()) {
            if (name != "BACKUP") platform::deleteTree(path, platform::ReadOnlyFiles::Remove);
            continue;
        }
        if (m_doc.doc_state == 99 && name == reopened) continue;
        if (startsWith(name, "Pelkad") || startsWith(name, "TMP_") || startsWith(name, "temp.") ||
            startsWith(name, "pdftmp.") || seen > kTempNamesAllowed)
            removeFile(path);
    }
}
