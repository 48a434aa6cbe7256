// The document's ZIP packing of one file or one folder's files:
// ZipWithLibrary drives the ZIP archiver library when it loads and the
// system's own writer (CreateArchive) otherwise; CompressToZip picks by
// kind what goes into which archive, packs it and finishes the job: the
// compressed rich text copied over its ".rtz" target, or the active list
// pointed at the new archive.
#include "doc/pkd_doc.h"

#include "codecs/archive/archive_path.h"
#include "doc/update_mode.h"
#include "platform/dynamic_library.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <vector>

namespace {

// The ZIP library under its Linux name.
constexpr const char* kZipLibrary = "libzip32.so";
// The pattern that stands for every entry of the current folder.
constexpr const char* kAllEntries = "*.*";

// The records the library's three entries take, in the layouts they fix.
struct ZipCallbacks {
    int (*print)(char* text, unsigned long length);
    char* (*comment)(char* text);
    int (*password)(char* buffer, int size, const char* prompt, const char* name);
    int (*service)(const char* name, unsigned long size);
};
struct ZipOptions {
    const char* date;
    const char* rootFolder;
    const char* tempFolder;
    int useTempFolder, suffixes, encrypt, systemAndHidden, volumeLabel, noExtraAttributes, noFolderEntries,
        excludeByDate, includeByDate, verbose, quiet, crLfToLf, lfToCrLf, junkFolderNames, grow, forceDosNames,
        move, deleteEntries, update, freshen, junkSelfExtractor, latestTime, comment, offsets, privileges,
        encryptionSupported, recurse, repair;
    char level;
};
struct ZipCommand {
    int fileCount;
    char* archive;
    char** names;
};
using ZpInitEntry = int (*)(ZipCallbacks*);
using ZpSetOptionsEntry = int (*)(ZipOptions*);
using ZpArchiveEntry = int (*)(ZipCommand);

// The library's messages are discarded; it asks no password and is never
// stopped.
int ZipPrintCallback(char*, unsigned long) { return 10; }
char* ZipCommentCallback(char* text) { return text; }
int ZipPasswordCallback(char*, int, const char*, const char*) { return 0; }
int ZipServiceCallback(const char*, unsigned long) { return 0; }

// 0, or 1 to 3 for the entry that refused.
int zipThroughLibrary(const platform::DynamicLibrary& library, std::string archive, std::string file) {
    if (const auto init = library.function<ZpInitEntry>("ZpInit")) {
        ZipCallbacks callbacks{ZipPrintCallback, ZipCommentCallback, ZipPasswordCallback, ZipServiceCallback};
        if (init(&callbacks) == 0) return 1;
    }
    std::vector<char*> names{file.data(), nullptr};
    if (const auto setOptions = library.function<ZpSetOptionsEntry>("ZpSetOptions")) {
        ZipOptions options{.date = "", .rootFolder = "", .tempFolder = "", .systemAndHidden = 1,
                           .verbose = 1, .recurse = 1, .level = '9'};
        if (setOptions(&options) == 0) return 2;
    }
    if (const auto run = library.function<ZpArchiveEntry>("ZpArchive"))
        return run(ZipCommand{1, archive.data(), names.data()}) != 0 ? 3 : 0;
    return 0;
}

}  // namespace

int CPkdDoc::ZipWithLibrary(const std::string& archive, const std::string& file, int ownWriter) {
    if (!ownWriter) {
        const platform::DynamicLibrary library(kZipLibrary);
        if (library.loaded()) return zipThroughLibrary(library, archive, file);
    }
    // The own writer takes the pattern as the current folder's entries.
    std::vector<std::string> inputs{""};
    if (file == kAllEntries) {
        for (const std::string& name : codecs::archive::listFolderNames(codecs::archive::folderPathOf(".")))
            if (name != CPkdDoc::SplitPath(archive, 1)) inputs.push_back(name);
    } else {
        inputs.push_back(file);
    }
    return CreateArchive(2, inputs, archive, FALSE);
}

int CPkdDoc::CompressToZip(int kind) {
    const bool updatesViews = kind != 10;
    if (kind == 10) kind = 0;
    const std::string staging = kArchiveStagingFolder;
    const bool staged = use_tmp == 1 && kind < 2;
    std::string archive;
    std::string file;
    if (kind == 2 || kind == 4) {
        archive = prog_dir + (kind == 2 ? "\\TMP\\Pelkad1.bmz" : "\\TMP\\PelkadTMP.zip");
        file = SplitPath(src_path, 2) + (kind == 2 ? ".bmp" : ".rtf");
        ChangeDirectory(prog_dir + "\\TMP");
    } else {
        if (staged && platform::setCurrentDirectory(staging) != 0) {
            platform::createFolder(staging);
            ChangeDirectory(staging);
        }
        const std::string current = ActivePath();
        unsigned attributes = 0;
        const bool known = platform::getFileAttributes(current, attributes) == 0;
        if (!known && kind != 5) return 0;
        const bool folder = known && (attributes & platform::FILE_ATTRIBUTE_DIRECTORY);
        ChangeDirectory(folder ? current : SplitPath(current, 3));
        std::string base = current;
        if (kind == 5) {
            ChangeDirectory(prog_dir + "\\TMP\\ARCHTMP");
            base = prog_dir + "\\TMP\\ARCHTMP\\temp";
            file = kAllEntries;
        } else {
            file = folder ? kAllEntries : SplitPath(current, 1);
        }
        // In the staging folder a folder's archive takes the folder's name.
        if (staged) base = staging + SplitPath(current, 1);
        archive = kind == 3 ? base.substr(0, base.size() < 4 ? 0 : base.size() - 4) + ".rtz" : base + ".zip";
    }
    if (ftp_connected && FtpDriveOfPath(archive) != 0) {
        AskText(std::string(res::LoadStr(res::kStrNotOnFtp)), platform::MB_OK);
        return 0;
    }
    const int result = ZipWithLibrary(archive, file, 0);
    if (keep_date == 1 && platform::pathExists(archive)) platform::setModificationTime(archive, open_mtime);
    if (result != 0) AskText(std::string(res::LoadStr(res::kStrZipFailed)), platform::MB_OK);
    if (kind == 4) {
        // The work files go whether the target was written, refused or
        // never reached (a packing error or Esc leaves it as it was).
        const bool copied = result == 0 && CopyOverTarget(archive, src_path) == 0;
        const std::string stagedText = prog_dir + "\\TMP\\" + file;
        for (const std::string& work : {archive, stagedText}) {
            platform::setFileAttributes(work, 0);
            platform::deleteFile(work);
        }
        return copied ? 1 : 0;
    }
    if (result != 0) return 0;
    if (kind == 0 || kind == 3) {
        ActivePath() = archive;
        update_mode = doc::kUpdateAfterLoad;
        if (updatesViews) UpdateAllViews();
    }
    return 1;
}
