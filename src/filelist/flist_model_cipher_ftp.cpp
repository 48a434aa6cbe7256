// The list cipher's batch on an FTP folder: the server lists each folder,
// its files are converted through local work copies and what is made is
// put back beside them; the sub-folders (at most 100 a folder) follow the
// folder's files. A server's names are outside input: a name that could
// reach outside its folder is passed over.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <vector>

namespace {

constexpr std::size_t kMaxSubFolders = 100;

std::string folderOf(const std::string& path) { return path.substr(0, platform::findLastChar(path, '\\')); }
std::string nameOf(const std::string& path) { return path.substr(platform::findLastChar(path, '\\') + 1); }

// Runs one server command: false when the server refused it or the
// connection failed.
template <class Call>
bool serverDoes(Call call) {
    try {
        call();
        return true;
    } catch (const platform::InternetError&) {
        return false;
    }
}

class FtpCipherPlace final : public filelist::CipherPlace {
public:
    explicit FtpCipherPlace(CPkdDoc& doc) : m_doc(doc), m_work(doc.prog_dir + "\\TMP\\CIPHER") {
        platform::createFolder(doc.prog_dir + "\\TMP");
        platform::createFolder(m_work);
    }
    ~FtpCipherPlace() override {
        for (const std::string& made : m_made) platform::deleteFile(made);
    }
    FtpCipherPlace(const FtpCipherPlace&) = delete;
    FtpCipherPlace& operator=(const FtpCipherPlace&) = delete;

    std::string Fetch(const std::string& path) override {
        const std::string local = m_work + "\\" + nameOf(path);
        platform::deleteFile(local);
        if (!serverDoes([&] { m_doc.ftp_conn->GetFile(m_doc.FtpServerPathOf(path), local, false); }))
            return "";
        m_made.push_back(local);
        return local;
    }
    std::string Place(const std::string& source, const std::string& output) override {
        m_made.push_back(output);
        const std::string target = folderOf(source) + "\\" + nameOf(output);
        const int taken = Taken(target);
        if (taken < 0) return "";
        if (taken == 1) {
            const std::string question = res::LoadStringWith(res::kStrOverwriteQuestion, target);
            if (!m_doc.ui || m_doc.ui->messageBox(question, "", platform::MB_YESNO) != platform::IDYES) return "";
        }
        return Put(output, target) ? target : "";
    }
    int Store(const std::string& local, const std::string& path) override {
        const int taken = Taken(path);
        if (taken != 0) return taken == 1 ? 80 : -1;
        return Put(local, path) ? 0 : -1;
    }
    bool ReadBack(const std::string& path, std::string& bytes) override {
        return serverDoes([&] { bytes = m_doc.ftp_conn->ReadFile(m_doc.FtpServerPathOf(path)); });
    }
    int Remove(const std::string& path) override {
        return serverDoes([&] { m_doc.ftp_conn->Remove(m_doc.FtpServerPathOf(path)); }) ? 0 : -1;
    }
    void Stamp(const std::string&, std::int64_t, unsigned) override {}

private:
    // 1 when the server's folder holds the name, 0 when a whole listing
    // shows it free, -1 when that cannot be told.
    int Taken(const std::string& path) {
        const platform::FtpListing listing = m_doc.ListFtpFolder(folderOf(path));
        if (!m_doc.ListedWhole(listing)) return -1;
        const std::string name = nameOf(path);
        for (const platform::FtpEntry& e : listing.entries)
            if (e.name == name) return 1;
        return 0;
    }
    // Uploads and reads back: true when the server holds the bytes.
    bool Put(const std::string& local, const std::string& target) {
        std::string sent, back;
        if (platform::readWholeFile(local, sent) != 0) return false;
        if (!serverDoes([&] { m_doc.ftp_conn->PutFile(local, m_doc.FtpServerPathOf(target)); })) return false;
        return ReadBack(target, back) && back == sent;
    }

    CPkdDoc& m_doc;
    const std::string m_work;
    std::vector<std::string> m_made;  // work copies removed with the place
};

}  // namespace

namespace filelist {

std::unique_ptr<CipherPlace> makeFtpCipherPlace(CPkdDoc& doc) { return std::make_unique<FtpCipherPlace>(doc); }

}  // namespace filelist

int FlistModel::ConvertFtpFolder(const std::string& folder, int flag) {
    const platform::FtpListing listing = m_doc.ListFtpFolder(folder);
    if (!m_doc.ListedWhole(listing)) return 1;
    std::vector<std::string> subFolders;
    int count = 2;  // "." and ".." are counted as the server may list them
    int result = 0;
    for (const platform::FtpEntry& e : listing.entries) {
        if (++count >= list_capacity - 10) break;
        if (!CPkdDoc::IsSafeFtpName(e.name)) continue;
        const std::string path = folder + "\\" + e.name;
        if (e.isDirectory) {
            if (subFolders.size() < kMaxSubFolders) subFolders.push_back(path);
            continue;
        }
        result = ConvertEntry(path, 0, flag);
        if (result == -1) break;
    }
    for (std::size_t i = 0; i < subFolders.size() && result != -1; ++i) result = ConvertEntry(subFolders[i], 1, flag);
    serverDoes([this] { m_doc.ftp_conn->SetCurrentDirectory("/"); });
    return result;
}
