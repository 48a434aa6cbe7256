// The compress commands of the list: the marked entries packed into an
// LZH or ZIP archive, which the text pane then shows and the list lists.
// Without the ZIP archiver library, ZIP archives are made by the
// document's own writer (CreateArchive), named after the first marked
// entry; an archive of that name is replaced only after the document's
// overwrite question. LZH archives need the LZH archiver library. With a
// library, several entries are first copied into a staging folder of the
// work folder and packed from there; without the LZH library the document
// refuses LZH archives with its message.
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "filelist/flist_model.h"
#include "platform/dynamic_library.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace {

constexpr const char* kLzhLibrary = "libunlha32.so";
constexpr const char* kZipLibrary = "libzip32.so";
constexpr const char* kStagingTmp = kArchiveStagingFolder;
constexpr std::size_t kMostInputs = 100;

// Whether the archiver library is there: loaded and at once released.
bool libraryPresent(const char* name) { return platform::DynamicLibrary(name).loaded(); }

}  // namespace

bool FlistModel::OnUpdateCompress() const {
    return !(m_doc.ftp_connected && on_ftp == 1 && m_doc.FtpDriveOfPath(cur_dir) != 0);
}

void FlistModel::CompressSelected(int kind) {
    const std::string path = m_doc.ActivePath();
    if (path.empty()) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrEmptyFolder), "", platform::MB_OK);
        return;
    }
    if (m_doc.ftp_connected && on_ftp == 1 && m_doc.FtpDriveOfPath(path) != 0) {
        RefuseOnFtp();
        return;
    }
    const bool library = libraryPresent(kind == 0 ? kLzhLibrary : kZipLibrary);
    // Slot 0 names the cursor entry, slots 1 to 100 the marked entries.
    std::vector<std::string> table = {m_doc.SwitchCipheredName(GetNameSlot(name_slots_1, cursor_index), 0)};
    int count = 0;
    for (int row = 0; row < list_capacity && row < entry_count; ++row) {
        if (!IsMarkedEntry(row)) continue;
        ++count;
        if (table.size() <= kMostInputs) table.push_back(m_doc.SwitchCipheredName(GetNameSlot(name_slots_1, row), 0));
    }
    if (count == 0) return;
    if (library && kind == 0) {
        CompressWithLzhLibrary(path, count);
        return;
    }
    if (library && kind == 1) {
        CompressWithZipLibrary(count);
        return;
    }
    if (kind == 2) {
        std::string archive;
        if (!AskRtzxName(archive)) return;
        MakeFolderCurrent(cur_dir);
        ShowWaitCursor(true);
        const int made = m_doc.CreateArchive(2, table, archive, FALSE);
        ShowWaitCursor(false);
        if (made == 0) ShowArchive(archive);
        return;
    }
    // The archive the writer names: relative to the list's folder, or in
    // the staging folder with the work-folder option. One that is there
    // is replaced only after the overwrite question.
    const std::string named = m_doc.CreatedArchiveName(kind, table, "");
    const std::string archive = named.rfind(kStagingTmp, 0) == 0 ? named : cur_dir + "\\" + named;
    if (kind == 1 && !m_doc.ConfirmOverwrite(archive)) return;
    // The work-folder option's folder is made when it is missing.
    if (m_doc.use_tmp == 1) platform::createFolder(kStagingTmp);
    MakeFolderCurrent(cur_dir);
    ShowWaitCursor(true);
    const int made = m_doc.CreateArchive(kind, table, "", FALSE);
    ShowWaitCursor(false);
    if (made != 0) return;
    if (m_doc.use_tmp == 1) m_doc.ActivePath() = kStagingTmp;
    ShowArchive(archive);
}

void FlistModel::ShowArchive(const std::string& archive) {
    m_doc.OpenFileByType(archive, 2);
    m_doc.update_mode = doc::kUpdateAfterLoad;
    OnUpdate();
}

std::string FlistModel::StagingFolder() const { return m_doc.prog_dir + "\\TMP\\ARCHTMP"; }

std::string FlistModel::StageMarkedEntries(int count) {
    std::string& otherFolder = m_doc.active_side == 1 ? m_doc.cur_dir_2 : m_doc.cur_dir_1;
    const std::string savedOther = otherFolder;
    if (count > 1) {
        quiet_copy = 1;
        MakeFolder(StagingFolder(), 1);
        otherFolder = StagingFolder();
        OnCopyFiles();
    }
    return savedOther;
}

void FlistModel::EndStaging(int count, const std::string& savedOther) {
    if (count > 1) {
        force_delete = 1;
        m_doc.DeleteFolderTree(StagingFolder(), 1, all_confirmed, quiet_copy, on_ftp, list_capacity);
        platform::removeFolder(StagingFolder());
        (m_doc.active_side == 1 ? m_doc.cur_dir_2 : m_doc.cur_dir_1) = savedOther;
    }
    quiet_copy = 0;
}

void FlistModel::CompressWithZipLibrary(int count) {
    const std::string name = m_doc.SwitchCipheredName(GetNameSlot(name_slots_1, cursor_index), 0);
    const std::string folder = m_doc.use_tmp == 1 ? std::string(kStagingTmp) : cur_dir + "\\";
    const std::string savedOther = StageMarkedEntries(count);
    std::string archive;
    if (count == 1) {
        if (m_doc.CompressToZip(0) == 1) archive = m_doc.ActivePath();
    } else {
        if (m_doc.use_tmp == 1) platform::createFolder(kStagingTmp);
        if (m_doc.CompressToZip(5) == 1 &&
            platform::copyFile(StagingFolder() + "\\temp.zip", folder + name + "##.zip", false) == 0)
            archive = folder + name + "##.zip";
    }
    EndStaging(count, savedOther);
    if (archive.empty()) return;
    if (m_doc.use_tmp == 1) m_doc.ActivePath() = kStagingTmp;
    ShowArchive(archive);
}

void FlistModel::CompressWithLzhLibrary(const std::string& path, int count) {
    const std::string staging = StagingFolder();
    const std::string savedOther = StageMarkedEntries(count);
    if (m_doc.use_tmp == 1 && platform::setCurrentDirectory(kStagingTmp) != 0) {
        platform::createFolder(kStagingTmp);
        platform::setCurrentDirectory(kStagingTmp);
    }
    const std::string name = m_doc.SwitchCipheredName(GetNameSlot(name_slots_1, cursor_index), 0);
    std::string sizeText = "      +";
    if (count == 1) {
        MakeFolderCurrent(cur_dir);
        if (platform::isFolder(path)) MakeFolderCurrent(path);
        const bool onEntry = cursor_index >= 0 && cursor_index < static_cast<int>(entry_size.size());
        sizeText = onEntry ? FormatSizeText(entry_size[static_cast<std::size_t>(cursor_index)], 0) : "";
    } else {
        MakeFolderCurrent(staging);
    }
    std::string archive = m_doc.use_tmp == 1 ? kStagingTmp + name : path;
    archive += count > 1 ? "##.lzh" : ".lzh";
    // A single entry is added by name; the cursor on "..", an entry
    // without a size or the drive list make no archive.
    const bool folderMark = sizeText == "      +";
    const bool nothing = !folderMark && (sizeText.empty() || drive_list_shown || cursor_index == 0);
    int result = 0;
    if (!nothing) result = m_doc.RunLzhCommand(archive, folderMark ? "*.*" : name, 1);
    if (result == -1 && m_doc.ui)
        m_doc.ui->messageBox(res::LoadStr(res::kStrLzhCompressError), "", platform::MB_OK);
    if (!nothing && result != -1) {
        if (m_doc.keep_date) platform::setModificationTime(archive, m_doc.open_mtime);
        m_doc.ActivePath() = archive;
        m_doc.update_mode = doc::kUpdateAfterLoad;
        OnUpdate();
    }
    EndStaging(count, savedOther);
    if (nothing || result == -1) return;
    if (m_doc.use_tmp == 1) m_doc.ActivePath() = kStagingTmp;
    ShowArchive(archive);
}
