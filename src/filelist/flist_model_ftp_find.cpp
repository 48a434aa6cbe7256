// Search in files on an FTP folder: the server lists each folder (the
// listing must be whole, or the frame title says why it is not), each file
// is fetched through the open dispatcher, which downloads it into the work
// folder and converts it, and searched there; the sub-folders (at most 100
// a folder) are searched after the folder's files.
//
// A server's names are outside input: a name that could reach outside its
// folder is passed over. A file too short to hold a hit is not fetched.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "platform/internet.h"

#include <vector>

namespace {

constexpr std::size_t kMaxSubFolders = 100;
// Texts of this many bytes or fewer are never searched.
constexpr std::int64_t kShortestFile = 5;

}  // namespace

bool FlistModel::IsOnFtpServer(const std::string& path) const {
    return m_doc.ftp_connected == 1 && m_doc.ftp_conn && m_doc.FtpDriveOfPath(path) != 0;
}

int FlistModel::SearchFtpFolderTree(const std::string& folder) {
    const platform::FtpListing listing = m_doc.ListFtpFolder(folder);
    if (!m_doc.ListedWhole(listing)) return 0;
    std::vector<std::string> subFolders;
    int result = 0;
    for (const platform::FtpEntry& e : listing.entries) {
        if (!CPkdDoc::IsSafeFtpName(e.name)) continue;
        const std::string path = folder + "\\" + e.name;
        if (e.isDirectory) {
            if (subFolders.size() < kMaxSubFolders) subFolders.push_back(path);
            continue;
        }
        if (e.size >= 0 && e.size <= kShortestFile) continue;
        result = SearchInFiles(path, 0);
        if (result != 0) break;
    }
    for (std::size_t i = 0; i < subFolders.size() && result == 0; ++i) result = SearchFtpFolderTree(subFolders[i]);
    return result;
}
