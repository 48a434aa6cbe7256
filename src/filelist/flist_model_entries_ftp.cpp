// The entry commands on an FTP folder: a single rename, a new empty file
// (uploaded from the work folder) and a new folder go to the server of the
// open connection. A server may let a rename or an upload replace a file of
// the same name, so the folder is listed first and an existing name is
// refused before anything is sent.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/internet.h"

namespace {

std::string serverJoin(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() != '/' ? folder + "/" + name : folder + name;
}

}  // namespace

std::optional<std::string> FlistModel::FtpServerFolder() const {
    if (m_doc.ftp_connected != 1 || !m_doc.ftp_conn || m_doc.FtpSlotOfPath(cur_dir) == 0) return std::nullopt;
    std::string folder = m_doc.EnterFtpFolder(cur_dir, 1);
    if (folder.empty()) return std::nullopt;
    return folder;
}

int FlistModel::OnServerUnlessExists(const std::string& name,
                                     const std::function<void(platform::FtpConnection&, const std::string&)>& send) {
    const std::optional<std::string> folder = FtpServerFolder();
    if (!folder || !IsValidEntryName(name)) return -1;
    try {
        // A listing that ended early cannot show that the name is free.
        const platform::FtpListing listing = m_doc.ftp_conn->List(*folder, m_doc.FtpListBounds());
        if (!m_doc.ListedWhole(listing)) return -1;
        for (const platform::FtpEntry& e : listing.entries)
            if (e.name == name) return platform::kErrorFileExists;
        send(*m_doc.ftp_conn, *folder);
        return 0;
    } catch (const platform::InternetError&) {
        return -1;
    }
}

int FlistModel::RenameOnServer(const std::string& from, const std::string& to) {
    return OnServerUnlessExists(to, [&](platform::FtpConnection& ftp, const std::string& folder) {
        ftp.Rename(serverJoin(folder, from), serverJoin(folder, to));
    });
}

int FlistModel::UploadNewFile(const std::string& name) {
    return OnServerUnlessExists(name, [&](platform::FtpConnection& ftp, const std::string& folder) {
        const std::string work = m_doc.prog_dir + "\\TMP";
        platform::createFolder(work);  // there already after the initial update
        const std::string local = work + "\\Pelkad_" + name;
        if (platform::writeFileAtomic(local, "") != 0) throw platform::InternetError("work file");
        try {
            ftp.PutFile(local, serverJoin(folder, name));
        } catch (...) {
            platform::deleteFile(local);
            throw;
        }
        platform::deleteFile(local);
    });
}

int FlistModel::CreateFolderOnServer(const std::string& name) {
    return OnServerUnlessExists(name, [&](platform::FtpConnection& ftp, const std::string& folder) {
        ftp.CreateDirectory(serverJoin(folder, name));
    });
}
