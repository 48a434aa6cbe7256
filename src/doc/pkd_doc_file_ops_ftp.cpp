// The server branches of the tree delete and the totals walk: one folder
// listing of the open connection at a time, its sub-folders (at most 100)
// handled after the listing. Server names are outside input: a name that
// could leave the folder ("..", a separator, a control byte) is skipped.
#include "doc/pkd_doc.h"

#include "platform/frame_window.h"
#include "platform/internet.h"
#include "platform/sjis.h"
#include "res/string_ids.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kMaxFtpSubFolders = 100;

// Every "\" at a character start as "/".
std::string forwardSlashes(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); i += platform::charLength(out, i))
        if (out[i] == '\\') out[i] = '/';
    return out;
}

}  // namespace

bool CPkdDoc::IsSafeFtpName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    // No CP932 trail byte is a control byte, so a byte-wise look is exact.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (std::find_if(name.begin(), name.end(), control) != name.end()) return false;
    return name.find('/') == std::string_view::npos && platform::findChar(name, '\\') == platform::npos;
}

std::string CPkdDoc::FtpServerPath(std::string_view base, std::string_view path) {
    std::string b = forwardSlashes(base);
    std::string rest = forwardSlashes(path.size() > 2 ? path.substr(2) : std::string_view());
    if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    if (b.empty() || b == "/") return "/" + rest;
    if (b.back() != '/') b += '/';
    if (b.front() != '/') b.insert(0, "/");
    return b + rest;
}

std::string CPkdDoc::FtpServerPathOf(const std::string& path) const {
    const int drive = FtpDriveOfPath(path);
    return drive == 0 ? std::string() : FtpServerPath(ParseFtpAddress(sys_val[kSysFtp1 + drive - 1], 3), path);
}

bool CPkdDoc::ServerAccepts(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const platform::InternetError& e) {
        ftp_refusal = e.what();
        return false;
    }
}

int CPkdDoc::FtpListingEndString(platform::FtpListing::End end) {
    switch (end) {
    case platform::FtpListing::End::Cut: return res::kStrFtpListingCut;
    case platform::FtpListing::End::Stopped: return res::kStrFtpListingStopped;
    case platform::FtpListing::End::Complete: break;
    }
    return 0;
}

platform::FtpListLimits CPkdDoc::FtpListBounds() const {
    return platform::rowBoundListLimits(static_cast<std::size_t>(std::max(flist, 0)),
                                        [] { return g_frame && g_frame->CheckEscAbort() != 0; });
}

platform::FtpListing CPkdDoc::ListFtpFolder(const std::string& folder) {
    platform::FtpListing listing;
    ServerAccepts([&] { listing = ftp_conn->List(FtpServerPathOf(folder), FtpListBounds()); });
    return listing;
}

// A listing that ended early tells why in the frame title: a walk or a
// delete of part of a folder would pass for the whole of it.
bool CPkdDoc::ListedWhole(const platform::FtpListing& listing) {
    const int endString = FtpListingEndString(listing.end);
    if (endString != 0) ShowFrameTitle(endString);
    return endString == 0;
}

int CPkdDoc::WalkFtpFolder(const std::string& folder) {
    const platform::FtpListing listing = ListFtpFolder(folder);
    if (!ListedWhole(listing)) return listing.end == platform::FtpListing::End::Stopped ? -2 : -1;
    const std::vector<platform::FtpEntry>& entries = listing.entries;
    if (entries.empty()) {
        ShowFrameTitle(res::kStrCannotOpenFolder);
        return 0;
    }
    std::vector<std::string> subFolders;
    for (const platform::FtpEntry& e : entries) {
        if (!IsSafeFtpName(e.name)) continue;
        if (!e.isDirectory) {
            AddWalkFile(static_cast<std::uint64_t>(std::max<std::int64_t>(e.size, 0)));
        } else if (subFolders.size() < kMaxFtpSubFolders) {
            subFolders.push_back(folder + "\\" + e.name);
        }
    }
    for (const std::string& sub : subFolders) WalkFolderTree(sub, 1);
    return 0;
}

int CPkdDoc::DeleteFtpTree(const std::string& folder, int mode, int ask_files, int quiet, int limit) {
    const platform::FtpListing listing = ListFtpFolder(folder);
    if (!ListedWhole(listing)) return -2;
    const std::vector<platform::FtpEntry>& entries = listing.entries;
    if (entries.empty()) {
        ShowFrameTitle(res::kStrEmptyFolder);
        return -2;
    }
    std::vector<std::string> subFolders;
    // The listing leaves out "." and "..", which the limit counts.
    int visited = 2;
    for (const platform::FtpEntry& e : entries) {
        if (visited++ >= limit) break;
        if (!IsSafeFtpName(e.name)) continue;
        const std::string path = folder + "\\" + e.name;
        if (!e.isDirectory) {
            DeleteEntry(path, 0, mode, ask_files, quiet, 1, limit);
        } else if (subFolders.size() < kMaxFtpSubFolders) {
            subFolders.push_back(path);
        }
    }
    for (const std::string& sub : subFolders) DeleteEntry(sub, 1, mode, ask_files, quiet, 1, limit);
    ServerAccepts([this] { ftp_conn->SetCurrentDirectory("/"); });
    return 0;
}
