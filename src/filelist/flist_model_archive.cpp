// The archive action of a double click on a ZIP or LZH entry: the archive
// is extracted next to itself ("<name>_DIR", or C:\ARCHTMP with the
// temporary-folder option) and the list shows the result. A ZIP that holds
// one file puts that file straight beside the archive, under a new name
// when one exists and the user does not want it replaced; the file is
// made whole beside its name before it replaces anything. An extraction
// into a folder asks the copy's questions before it replaces a file there.
//
// Entry names are outside input: the extraction is the codec's (ZIP or
// LZH), which refuses absolute names and ".." and writes nothing outside
// its folder,
// and the name a single file takes beside the archive is only the last
// component of its entry name. Sizes come from the central directory, in
// 64 bits; no local-header size is trusted.
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_extract.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "filelist/flist_model.h"
#include "platform/error_codes.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// An archive whose one entry takes all but this many bytes of it is a
// single-file archive.
constexpr std::uint64_t kSingleFileSlack = 200;
constexpr int kLastNumberedName = 9;

// The last component of an entry name ("/" and "\" separate), or "" when
// it is no usable file name.
std::string lastComponent(const std::string& name) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < name.size(); i += platform::charLength(name, i))
        if (name[i] == '/' || name[i] == '\\') from = i + 1;
    std::string last = name.substr(from);
    return last == "." || last == ".." ? std::string() : last;
}

// "dir\name.ext" as "dir\name_<n>.ext" (the number at the end of a file
// name without an extension).
std::string numberedName(const std::string& path, int n) {
    const std::string folder = CPkdDoc::SplitPath(path, 3);
    const std::string file = CPkdDoc::SplitPath(path, 1);
    const std::size_t dot = platform::findLastChar(file, '.');
    const std::string suffix = "_" + std::to_string(n);
    if (dot == platform::npos || dot == 0) return folder + "\\" + file + suffix;
    return folder + "\\" + file.substr(0, dot) + suffix + file.substr(dot);
}

bool isLzhName(const std::string& path) {
    std::string ext = CPkdDoc::SplitPath(path, 5);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext.size() >= 3 && ext.compare(ext.size() - 3, 3, "lzh") == 0;
}

}  // namespace

void FlistModel::ArchiveAction(bool markedArchive) {
    std::string archive = m_doc.SwitchCipheredName(m_doc.ActivePath(), 0);
    if (zip_as_archive == 1) archive = CPkdDoc::SplitPath(archive, 6) + ".zip";
    if (m_doc.ftp_connected && on_ftp == 1 && m_doc.FtpDriveOfPath(archive) != 0) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrNoExtractOnFtp), "", platform::MB_OK);
        return;
    }
    if (doc::showsListsOnly(m_doc.list_split)) {
        const bool vertical = doc::isVerticalLayout(m_doc.list_split);
        m_doc.list_split = vertical ? doc::kLayoutVerticalTextOnly : doc::kLayoutTextOnly;
        if (g_frame) g_frame->OnListDisplay();
        OpenEntryInViewer(cursor_index, 0, 0);
    }
    // The extraction reads the archive as a local file and writes beside it.
    if (RefuseOnUnmountedShare(cur_dir)) return;
    const std::string target = (m_doc.use_tmp ? std::string("C:\\ARCHTMP") : CPkdDoc::SplitPath(archive, 6) + "_DIR");
    const std::string source = markedArchive && zip_as_archive == 0 ? m_doc.src_path : archive;
    const bool lzh = isLzhName(archive) && zip_as_archive == 0;
    ShowWaitCursor(true);
    const std::optional<std::string> shown = lzh ? ExtractLzhArchive(source, target) : ExtractZipArchive(source, archive, target);
    ShowWaitCursor(false);
    if (!shown) return;
    m_doc.ActivePath() = *shown;
    m_doc.update_mode = doc::kUpdateAfterLoad;
    ClearSelection(0);
    cursor_index = 0;
    m_doc.UpdateAllViews();
}

codecs::archive::ExistingFileQuestion FlistModel::ExtractReplaceQuestion(int count) {
    using codecs::archive::ExistingFile;
    all_confirmed = transfer_state = 0;
    return [this, count](const std::string& path) {
        if (all_confirmed == 0 && count > 1) AskOverwriteAll("");
        if (transfer_state == 1) return ExistingFile::stop;
        if ((all_confirmed == 1 || AskOverwriteOne(path, "")) && !RefusedAsReadOnly(path)) return ExistingFile::replace;
        return transfer_state == 1 ? ExistingFile::stop : ExistingFile::keep;
    };
}

bool FlistModel::RefusedAsReadOnly(const std::string& path) {
    unsigned attributes = 0;
    if (platform::getFileAttributes(path, attributes) != 0 || !(attributes & platform::FILE_ATTRIBUTE_READONLY))
        return false;
    const std::string text = WriteFailureText(path, platform::kErrorAccessDenied);
    if (AskText(text, "", platform::MB_OKCANCEL) != platform::IDOK) transfer_state = 1;
    return true;
}

std::optional<std::string> FlistModel::ExtractLzhArchive(const std::string& source, const std::string& target) {
    // The member count is not known before the members are read.
    if (m_doc.RunLzhCommand(source, target + "\\", 0, ExtractReplaceQuestion(2)) < 0) return std::nullopt;
    // The extraction leaves the current folder where it wrote last; with
    // the "\" the list shows what is in it.
    return platform::currentDirectory() + "\\";
}

std::optional<std::string> FlistModel::ExtractZipArchive(const std::string& source, const std::string& archive,
                                                         const std::string& target) {
    namespace za = codecs::archive;
    const za::ZipDirectory directory = za::readZipDirectoryFile(source, m_doc.list_utf8 != 0);
    if (!directory.error.empty() || directory.members.empty()) return std::nullopt;
    std::uint64_t archiveSize = 0;
    platform::getFileSize(source, archiveSize);
    const za::ZipMember& first = directory.members.front();
    const bool singleFile = directory.members.size() == 1 && !first.isFolder &&
                            first.compressedSize + kSingleFileSlack > archiveSize;
    if (!singleFile) {
        const int files = static_cast<int>(std::count_if(directory.members.begin(), directory.members.end(),
                                                         [](const za::ZipMember& m) { return !m.isFolder; }));
        const int result = m_doc.ExtractZip(3, source, target, 0, 0, nullptr, ExtractReplaceQuestion(files));
        if (result == -9 && m_doc.ui)
            m_doc.ui->messageBox(res::LoadString(res::kStrMemory) + " 071", "", platform::MB_OK);
        if (result < 0) return std::nullopt;
        return target;
    }
    const std::string name = lastComponent(first.name);
    if (name.empty()) return std::nullopt;
    const std::optional<std::string> file = SingleFileTarget(CPkdDoc::SplitPath(archive, 3) + "\\" + name);
    if (!file || RefusedAsReadOnly(*file)) return std::nullopt;
    // A file that stands there (the user said Yes) is replaced only by
    // the whole new one: a failure leaves it as it was, and says why.
    const za::ZipExtraction made = za::extractZipMemberFile(source, first, *file, {0644, m_doc.list_utf8 != 0});
    if (made.error.empty()) return *file;
    if (made.error == std::string(za::kErrOutput))
        AskText(WriteFailureText(*file, made.outputError), "", platform::MB_OK);
    else if (m_doc.ui)
        m_doc.ui->setStatusText(platform::kPaneMessage, made.error);
    return std::nullopt;
}

std::optional<std::string> FlistModel::SingleFileTarget(const std::string& path) {
    std::string candidate = path;
    for (int n = 2;; ++n) {
        if (!platform::pathExists(candidate)) return candidate;
        char text[600];
        std::snprintf(text, sizeof text, res::LoadString(res::kStrOverwriteQuestion).c_str(), candidate.c_str());
        if (m_doc.ui && m_doc.ui->messageBox(text, "", platform::MB_YESNO) == platform::IDYES) return candidate;
        if (n > kLastNumberedName) return std::nullopt;
        candidate = numberedName(path, n);
    }
}
