// The work folder's housekeeping: emptying "TMP" (all but "BACKUP") and
// pruning old backups when the lists are made, removing the system's
// temporary files when they end; both only while no other copy of the
// program runs on the settings folder.
//
// Every path is the program folder + "\TMP" + "\" + a found name; the
// program folder must be an absolute system path ("X:\..."), so no
// failure or odd setting can turn a delete loose on a relative or empty
// path. As a second guard, whatever a name would make of that path, an
// entry is deleted only when the host entry it reaches lies directly in
// the work folder (or its backup folder), the folders on the way resolved
// and a link deleted as the link alone; a work or backup folder that is
// itself a link is left as it is. Nothing here changes the process's
// working folder.

#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/file_find.h"
#include "platform/folder_tree.h"
#include "platform/host_path.h"
#include "platform/sjis.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace {

constexpr int kMaxCleanRemovals = 30;
constexpr int kTempNamesAllowed = 202;

// A folder whose entries the housekeeping deletes: its system path, and
// the host folder that they must lie in (where the folder is, not where a
// link there would lead).
struct CleanedFolder {
    std::string path;
    std::string host;
};

std::optional<CleanedFolder> cleanedFolder(const std::string& path) {
    const platform::HostPath host = platform::resolvedHostPath(path);
    if (!host) return std::nullopt;
    return CleanedFolder{path, host.path};
}

// The work folder "<prog_dir>\TMP", or nothing when the program folder is
// not an absolute system path.
std::optional<CleanedFolder> workFolder(const std::string& progDir) {
    if (progDir.size() < 3 || platform::driveLetterOf(progDir) == 0 || progDir[2] != '\\') return std::nullopt;
    const platform::HostPath host = platform::toHostPath(progDir);
    if (!host || host.path.empty() || host.path.front() != '/') return std::nullopt;
    return cleanedFolder(progDir + "\\TMP");
}

bool liesDirectlyIn(const std::string& hostPath, const std::string& folder) {
    return hostPath.size() > folder.size() + 1 && hostPath.compare(0, folder.size(), folder) == 0 &&
           hostPath[folder.size()] == '/' && hostPath.find('/', folder.size() + 1) == std::string::npos;
}

// Deletes the entry `name` found in `folder`: a file, a folder with all in
// it, or a link alone; nothing when it would reach outside the folder.
void removeEntry(const CleanedFolder& folder, const std::string& name) {
    const platform::HostPath host = platform::resolvedHostPath(folder.path + "\\" + name);
    if (host && liesDirectlyIn(host.path, folder.host))
        platform::deleteHostTree(host.path, platform::ReadOnlyFiles::Remove);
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
    m_doc.WhileOnlyCopy([this] { EmptyWorkFolder(); });
}

void FlistModel::RemoveTempFiles() {
    m_doc.WhileOnlyCopy([this] { RemoveSystemTempFiles(); });
}

void FlistModel::EmptyWorkFolder() {
    const std::optional<CleanedFolder> tmp = workFolder(m_doc.prog_dir);
    if (!tmp) return;
    platform::FileFind find;
    int removals = 0, seen = 0;
    for (bool more = find.FindFile(tmp->path + "\\*.*");
         more && removals < kMaxCleanRemovals && seen < list_capacity;) {
        more = find.FindNextFile();
        ++seen;
        if (find.IsDots() || (find.IsDirectory() && find.GetFileName() == "BACKUP")) continue;
        removeEntry(*tmp, find.GetFileName());
        ++removals;
    }
    find.Close();

    const std::optional<CleanedFolder> backup = cleanedFolder(tmp->path + "\\BACKUP");
    if (!backup) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[24];  // "MMDD"; room for any int the compiler cannot rule out
    std::snprintf(today, sizeof today, "%02d%02d", local.tm_mon + 1, local.tm_mday);
    seen = 0;
    for (bool more = find.FindFile(backup->path + "\\*.*"); more && seen < list_capacity;) {
        more = find.FindNextFile();
        ++seen;
        if (find.IsDots() || find.IsDirectory()) continue;
        if (isOldBackup(find.GetFileName(), today)) removeEntry(*backup, find.GetFileName());
    }
}

void FlistModel::RemoveSystemTempFiles() {
    const std::optional<CleanedFolder> tmp = workFolder(m_doc.prog_dir);
    if (!tmp) return;
    const std::string reopened = CPkdDoc::SplitPath(m_doc.src_path, 1);
    platform::FileFind find;
    int seen = 0;
    for (bool more = find.FindFile(tmp->path + "\\*.*"); more && seen < list_capacity;) {
        more = find.FindNextFile();
        ++seen;
        if (find.IsDots()) continue;
        const std::string& name = find.GetFileName();
        if (find.IsDirectory()) {
            if (name != "BACKUP") removeEntry(*tmp, name);
            continue;
        }
        if (m_doc.doc_state == doc::kDocReopening && name == reopened) continue;
        if (startsWith(name, "Pelkad") || startsWith(name, "TMP_") || startsWith(name, "temp.") ||
            startsWith(name, "pdftmp.") || seen > kTempNamesAllowed)
            removeEntry(*tmp, name);
    }
}
