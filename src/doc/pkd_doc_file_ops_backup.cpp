// The dated backup copy a local file gets before it is deleted, kept in the
// program folder's "TMP\BACKUP". A tree delete backs up only its first
// kTreeBackupBytes: a large tree is never copied whole into the backup
// folder, and the status bar says once that the rest is not backed up.
#include "doc/pkd_doc.h"

#include "platform/error_codes.h"
#include "platform/file_ops.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr int kLetters = 26;

std::string backupName(const std::string& stem, char letter, const std::string& day, const std::string& ext) {
    return stem + "_" + letter + day + "~." + ext;
}

}  // namespace

int CPkdDoc::BackupBeforeRemoval(const std::string& path) {
    if (prog_dir.empty() || platform::isLink(path) || platform::isFolder(path)) return platform::kOk;
    std::uint64_t size = 0;
    if (platform::getFileSize(path, size) != platform::kOk) return platform::kOk;
    const std::string folder = prog_dir + "\\TMP\\BACKUP";
    if (path.compare(0, folder.size() + 1, folder + "\\") == 0) return platform::kOk;
    if (m_backupLeft >= 0) {
        if (size > static_cast<std::uint64_t>(m_backupLeft)) {
            if (!m_backupCapNoted && ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrBackupCapReached));
            m_backupCapNoted = true;
            return platform::kOk;
        }
        m_backupLeft -= static_cast<std::int64_t>(size);
    }
    platform::createFolder(prog_dir + "\\TMP");
    platform::createFolder(folder);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // Room for any two ints: the compiler cannot know the fields' ranges.
    char day[24];
    std::snprintf(day, sizeof day, "%02d%02d", tm.tm_mon + 1, tm.tm_mday);
    const std::string stem = folder + "\\" + SplitPath(path, 2), ext = SplitPath(path, 5);
    for (int i = 0; i < kLetters; ++i) {
        const std::string target = backupName(stem, static_cast<char>('A' + i), day, ext);
        if (platform::pathExists(target)) continue;
        // The next letter's copy goes, so the day always keeps a free letter.
        platform::deleteFile(backupName(stem, static_cast<char>('A' + (i + 1) % kLetters), day, ext));
        return platform::copyFile(path, target, true);
    }
    return platform::kErrorFileExists;
}
