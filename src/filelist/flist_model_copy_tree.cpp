// The folder walks of the copy and move commands: a local folder's entries
// one by one through the transfer layer (links are not followed: a link to
// a folder is left where it is), or an FTP folder's listing, whose names
// are outside input and must stay one path component each. The small path
// helpers the other list commands share live here too.
#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "filelist/ftp_source.h"
#include "platform/encoding.h"
#include "platform/error_codes.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <vector>

namespace {

// Counted for each listing on its own, not for the whole tree.
constexpr std::size_t kMaxFtpSubFolders = 100;
// Utf8NameToSjis appends the bytes beyond this unconverted.
constexpr std::size_t kMaxUtf8NameBytes = 2000;

}  // namespace

// The step shared by both folder walks and by files dropped on a list. For a folder it calls
// CopyFolderTree, which calls back here for each entry, so the two descend the tree together. Once
// transfer_state is 1, each further call returns at once and the walks run out without
// transferring more.
void FlistModel::TransferEntry(const std::string& source, const std::string& target, int move, int isFolder) {
    if (transfer_state == 1) return;
    if (isFolder == 1) {
        MakeFolder(target, 1);
        if (CopyFolderTree(source, target, move) == -1)
            AskText(res::LoadStringWith(res::kStrCannotCopyMove, target),
                    res::LoadString(move == 1 ? res::kStrMoveFolder : res::kStrCopyFolder), platform::MB_OK);
        else if (move == 1)
            m_doc.RemoveFolder(source, on_ftp);
        return;
    }
    if (move == 1) {
        const int err = platform::moveFile(source, target);
        // The 2 stands where the marked entries' count goes, so an entry met in a walk is handled
        // as one of several, never as a lone one.
        if (err != platform::kOk) ConfirmOverwrite(source, target, err, 1, 2);
    } else if (CopyOneFile(source, target, 1) == 0) {
        ConfirmOverwrite(source, target, last_error, 0, 2);
    }
}

// Mode 0 copies, 1 moves and 2 copies with folder times. Returns 0 when the walk ran, -1 when the
// local source could not be opened, and -2 from the FTP branch.
int FlistModel::CopyFolderTree(const std::string& source, const std::string& target, int mode) {
    m_doc.ChangeFolder(source, on_ftp, 0);
    copy_aborted = 0;
    // Only move or copy is passed on, so mode 2 becomes a plain copy for a server folder.
    if (m_doc.ftp_connected == 1 && on_ftp == 1 && m_doc.FtpDriveOfPath(source) != 0)
        return CopyFtpFolder(source, target, mode == 1 ? 1 : 0);
    platform::FileFind find;
    bool more = find.FindFile(source + "\\*.*");
    // "File not found" only means an empty folder: the loop is skipped, the folder time is still
    // set and the result is 0.
    if (!more && find.error() != platform::kErrorFileNotFound) {
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
        return -1;
    }
    std::int64_t folderTime = 0;
    platform::getModificationTime(source, folderTime);
    for (int visited = 0; more && visited < list_capacity && copy_aborted == 0; ++visited) {
        // FindNextFile makes the next entry readable and tells whether another follows. The last
        // entry is therefore handled in a pass where more is already false, and names must not be
        // read before this call.
        more = find.FindNextFile();
        if (find.IsDots()) continue;
        const std::string from = source + "\\" + find.GetFileName();
        if (find.IsDirectory() && platform::isLink(from)) continue;
        TransferEntry(from, target + "\\" + find.GetFileName(), mode, find.IsDirectory() ? 1 : 0);
    }
    find.Close();
    // The Ctrl copy keeps each folder's time: set once its content is in.
    if (mode == 2 && folderTime != 0) platform::setModificationTime(target, folderTime);
    // Steps back to the parent, so that the walk one level up goes on from its own folder.
    m_doc.ChangeFolder("..", on_ftp, 0);
    return 0;
}

// Reads the whole listing before the first transfer, moves or copies the files, then descends into
// the folders it noted. A failed, incomplete or empty listing puts a text in the frame title and
// returns -2.
int FlistModel::CopyFtpFolder(const std::string& source, const std::string& target, int move) {
    // The clamp keeps a negative capacity from turning into a huge unsigned limit. The lambda lets
    // Esc stop a long listing.
    const platform::FtpListLimits limits = platform::rowBoundListLimits(
        static_cast<std::size_t>(std::max(list_capacity, 0)), [this] { return CheckEscAbort() != 0; });
    platform::FtpListing listing;
    try {
        listing = Ftp().ListFolder(source, limits);
    } catch (const platform::InternetError&) {
        listing.entries.clear();
    }
    // Part of a folder copied would pass for the whole of it.
    if (const int endString = CPkdDoc::FtpListingEndString(listing.end)) {
        SetFrameTitle(res::LoadString(endString));
        // Also ends the loops of the folders above this one and the row loop of OnCopyFiles.
        if (listing.end == platform::FtpListing::End::Stopped) copy_aborted = 1;
        return -2;
    }
    if (listing.entries.empty()) {
        SetFrameTitle(res::LoadString(res::kStrEmptyFolder));
        return -2;
    }
    const auto targetOf = [&](const std::string& name) {
        const std::string path = target + "\\" + name;
        return m_doc.list_utf8 == 1 ? Utf8NameToSjis(path) : path;
    };
    std::vector<std::string> subFolders;
    for (const platform::FtpEntry& e : listing.entries) {
        if (copy_aborted != 0) break;
        // Tested before a path is built, so a rejected name is neither transferred nor noted as a
        // folder.
        if (!filelist::isSafeFtpName(e.name)) continue;
        if (e.isDirectory) {
            if (subFolders.size() < kMaxFtpSubFolders) subFolders.push_back(e.name);
            continue;
        }
        // Set before the transfer and cleared after it, so one file's time cannot reach the next.
        // Unlike a single marked file's, this time is not cut to the minute.
        copy_time = e.mtime;
        const std::string to = targetOf(e.name);
        TransferEntry(source + "\\" + e.name, to, move, 0);
        if (!OnFtpPath(to) && copy_time != 0 && platform::pathExists(to)) platform::setModificationTime(to, copy_time);
        copy_time = 0;
    }
    for (const std::string& name : subFolders) {
        if (copy_aborted != 0) break;
        TransferEntry(source + "\\" + name, targetOf(name), move, 1);
    }
    return 0;
}

// With byPath 1 the path decides between server and local disk; otherwise the list's own on_ftp
// does. Returns 0, or -1 on failure.
int FlistModel::MakeFolder(const std::string& path, int byPath) {
    const bool server = m_doc.ftp_connected == 1 && m_doc.ftp_conn &&
                        (byPath == 1 ? m_doc.FtpDriveOfPath(path) != 0 : on_ftp == 1);
    if (!server) return platform::createFolder(path) == platform::kOk ? 0 : -1;
    try {
        m_doc.ftp_conn->CreateDirectory(m_doc.FtpDriveOfPath(path) != 0 ? m_doc.FtpServerPathOf(path) : path);
    } catch (const platform::InternetError&) {
        return -1;
    }
    return 0;
}

// Converts three-byte UTF-8 sequences and copies the rest, so a path mixing both encodings can
// pass through. The bytes E3 81 82 become 82 A0: i moves on by two here and by one in the loop. A
// sequence without a lossless match stays as it was.
std::string FlistModel::Utf8NameToSjis(const std::string& name) {
    const std::size_t end = std::min(name.size(), kMaxUtf8NameBytes);
    std::string out;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0xE0 && i + 2 < end && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(name[i + 2]) >= 0x80) {
            bool lossless = false;
            const std::string sjis = platform::utf8ToSjis(name.substr(i, 3), &lossless);
            if (lossless) {
                out += sjis;
                i += 2;
                continue;
            }
        }
        out += name[i];
        // A byte of 0x80 or more leads a Shift-JIS pair: its trail byte is copied as it is.
        if (c >= 0x80 && i + 1 < end) out += name[++i];
    }
    return out + name.substr(end);
}

// Takes what follows the last separator of either kind: C:\a/b.txt gives b.txt. A path ending in a
// separator gives an empty name, one without any comes back whole. The backslash needs the
// Shift-JIS search because its byte can be the second half of a character; the slash byte cannot.
std::string FlistModel::FileNameOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t backslash = platform::findLastChar(path, '\\');
    std::size_t at = std::string::npos;
    if (slash != std::string::npos) at = slash;
    if (backslash != platform::npos && (at == std::string::npos || backslash > at)) at = backslash;
    return at == std::string::npos ? path : path.substr(at + 1);
}
