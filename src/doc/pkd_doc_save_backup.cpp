// The dated backup copies a save makes of the old file in "TMP\BACKUP":
// up to 25 a day for each file, the letter after the one used always
// deleted so the next save overwrites the oldest. The names carry a tag of
// the file's folder, so two files of one name in different folders never
// take or delete each other's copies. The list panes delete the copies of
// earlier days by the month-and-day stamp before "~.".
#include "doc/pkd_doc.h"

#include "platform/background_copy.h"
#include "platform/file_ops.h"

#include <cstdint>
#include <cstdio>

namespace {

// FNV-1a over the folder's bytes: 64 bits, so two folders practically
// never share a tag.
std::string folderTag(const std::string& folder) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : folder) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

std::string CPkdDoc::BackupName(const std::string& backupFolder, const std::string& path, char letter, int month,
                                int day) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "_%c%02d%02d~.", letter, month % 100, day % 100);
    return backupFolder + "\\" + SplitPath(path, 2) + "_" + folderTag(SplitPath(path, 3)) + stamp + SplitPath(path, 5);
}

platform::BackgroundCopy CPkdDoc::MakeBackupCopy(const std::string& path) {
    if (!platform::pathExists(path) || platform::isFolder(path)) return {};
    const std::string folder = prog_dir + "\\TMP\\BACKUP";
    platform::createFolder(prog_dir + "\\TMP");
    platform::createFolder(folder);
    const platform::SYSTEMTIME today = backup_clock->now();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        platform::BackgroundCopy copy(path, BackupName(folder, path, letter, today.wMonth, today.wDay));
        if (copy.error() != 0) continue;
        const char next = letter == 'Z' ? 'A' : static_cast<char>(letter + 1);
        platform::deleteFile(BackupName(folder, path, next, today.wMonth, today.wDay));
        return copy;
    }
    return {};
}
