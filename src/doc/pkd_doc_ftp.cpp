// The document's FTP access: the one session and FTP connection of the
// pseudo-drives, the mapping of a pseudo-drive path to the server's path,
// and the download of a file into the work folder (also over a connection
// of its own, for the schedule, which must not take the lists' one).
//
// The connection remembers its slot: a path of another slot reconnects,
// so a list, the open dispatcher or the save core never reads or writes
// on the server of another pseudo-drive.
#include "doc/pkd_doc.h"

#include "platform/drive_table.h"
#include "platform/error_codes.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {

constexpr std::string_view kTlsScheme = "ftps://";

// The log-in of a slot's host text: "ftps://" asks for TLS, a ":port"
// after the name (or after "[address]") for a port of its own.
platform::FtpLogin ftpLogin(std::string host, std::string user, std::string password, bool passive) {
    platform::FtpLogin login;
    login.tls = host.starts_with(kTlsScheme);
    if (login.tls) host.erase(0, kTlsScheme.size());
    const std::size_t colon = host.rfind(':');
    const bool bracketed = host.starts_with("[");
    if (colon != std::string::npos && (!bracketed || host.find(']') < colon) &&
        (bracketed || host.find(':') == colon)) {
        int port = 0;
        const char* begin = host.data() + colon + 1;
        const char* end = host.data() + host.size();
        const auto parsed = std::from_chars(begin, end, port);
        // A port that does not read as one whole number stays in the
        // host, which the connection then refuses as a name.
        if (parsed.ec == std::errc() && parsed.ptr == end && begin != end) {
            login.port = port;
            host.erase(colon);
        }
    }
    login.host = std::move(host);
    login.user = std::move(user);
    login.password = std::move(password);
    login.passive = passive;
    return login;
}

}  // namespace

std::string CPkdDoc::ReceivedText(std::int64_t bytes) {
    char text[128];
    std::snprintf(text, sizeof text, res::LoadString(res::kStrReadingKb).c_str(), static_cast<int>(bytes / 1024));
    return text;
}

int CPkdDoc::FtpSlotOfPath(std::string_view path) const {
    if (path.size() < 2) return 0;
    for (int slot = 1; slot <= 3; ++slot)
        if (sys_val[kSysFtp1 + slot - 1].compare(0, 2, path.substr(0, 2)) == 0) return slot;
    return 0;
}

void CPkdDoc::ApplyFtpLetters() const {
    std::string letters;
    for (int slot = 0; slot < 3; ++slot) {
        const std::string& text = sys_val[kSysFtp1 + slot];
        const char letter = text.empty() ? "XYZ"[slot] : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (letter >= 'A' && letter <= 'Z') letters += letter;
    }
    platform::drives().setFtpLetters(letters);
}

int CPkdDoc::ConnectFtp(std::string path) {
    const int slot = FtpSlotOfPath(path);
    if (slot == 0) return -1;
    if (ftp_connected && ftp_slot == slot) return 0;
    if (ftp_connected) CloseInternet();
    const std::string& text = sys_val[kSysFtp1 + slot - 1];
    const std::string host = ParseFtpAddress(text, 0);
    const char mode = text.size() > 3 ? text[3] : '\0';
    const int passive = mode >= '0' && mode <= '3' ? (mode >= '2' ? 1 : 0) : 1;
    if (host.empty()) return -1;
    const int result = OpenInternetConnection(host, ParseFtpAddress(text, 1), ParseFtpAddress(text, 2), 2, passive);
    if (result == 0) ftp_slot = slot;
    return result;
}

int CPkdDoc::OpenInternetConnection(std::string host, std::string user, std::string password, int kind,
                                    int passive) {
    if (ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrInitialising));
    try {
        inet_session = std::make_shared<platform::InternetSession>();
        if (ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrConnecting));
        if (kind == 2) {
            ftp_conn = std::make_shared<platform::FtpConnection>(
                ftpLogin(std::move(host), std::move(user), std::move(password), passive != 0));
            ftp_connected = 1;
        } else {
            http_conn = std::make_shared<platform::HttpConnection>(*inet_session, host);
        }
        return 0;
    } catch (const platform::InternetError& e) {
        if (ui) {
            ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrCannotConnect));
            ui->messageBox(e.what(), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        }
        // An HTTP connection that failed leaves an FTP one of a slot as it was.
        if (!ftp_connected) inet_session.reset();
        return -1;
    }
}

void CPkdDoc::CloseInternet() {
    ftp_conn.reset();
    http_conn.reset();
    inet_session.reset();
    ftp_connected = 0;
    ftp_slot = 0;
}

std::string CPkdDoc::EnterFtpFolder(std::string path, int mode) {
    const int slot = FtpSlotOfPath(path);
    if (ftp_connected && slot != 0 && slot != ftp_slot) ConnectFtp(path);
    const std::string server = FtpServerPath(slot ? ParseFtpAddress(sys_val[kSysFtp1 + slot - 1], 3) : "", path);
    const std::size_t slash = server.rfind('/');
    const std::size_t dot = server.rfind('.');
    const bool looksLikeFile = dot != std::string::npos && dot > slash;
    const bool fileFolder = mode == 2 || (mode == 0 && looksLikeFile);
    std::string folder = fileFolder ? server.substr(0, slash) : server;
    if (folder.empty()) folder = "/";
    if (ftp_conn) {
        try {
            ftp_conn->SetCurrentDirectory(folder);
        } catch (const platform::InternetError&) {
            try {
                ftp_conn->SetCurrentDirectory("/");
            } catch (const platform::InternetError&) {
                // The server is gone: the command that follows reports it.
            }
        }
    }
    return mode == 2 ? server.substr(slash + 1) : server;
}

std::string CPkdDoc::DownloadFtpFile(std::string path) {
    // "/" is never a trail byte; a "\\" is looked for by characters.
    const std::size_t backslash = platform::findLastChar(path, '\\');
    const std::size_t forward = path.rfind('/');
    std::size_t slash = backslash == platform::npos ? forward : backslash;
    if (forward != std::string::npos && backslash != platform::npos) slash = std::max(backslash, forward);
    const std::string name = slash != std::string::npos && slash > 0 ? path.substr(slash + 1) : path;
    if (name.empty()) return "";
    platform::createFolder(prog_dir + "\\TMP");
    const std::string local = prog_dir + "\\TMP\\Pelkad_" + name;
    platform::deleteFile(local);
    if (ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrFtpFetching));
    if (ConnectFtp(path) != 0) return "";
    const std::string remote = EnterFtpFolder(path, 2);
    std::int64_t received = 0;
    const platform::TransferProgress progress = [&](std::int64_t bytes) {
        received = bytes;
        if (ui) ui->setStatusText(platform::kPaneMessage, ReceivedText(bytes));
        return !(g_frame && g_frame->CheckEscAbort() != 0);
    };
    try {
        ftp_conn->GetFile(remote, local, false, progress);
    } catch (const platform::InternetError& e) {
        if (e.error() != platform::kErrorOperationAborted && ui)
            ui->messageBox(e.what(), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        received = 0;
    }
    if (ui) ui->setStatusText(platform::kPaneMessage, path);
    if (received == 0) {
        platform::deleteFile(local);
        return "";
    }
    open_mtime = 0;
    return local;
}

std::string CPkdDoc::DownloadFtpFileApart(const std::string& path) {
    auto session = std::move(inet_session);
    auto ftp = std::move(ftp_conn);
    auto http = std::move(http_conn);
    const BOOL connected = std::exchange(ftp_connected, 0);
    const int slot = std::exchange(ftp_slot, 0);
    std::string local;
    if (ConnectFtp(path) == 0) local = DownloadFtpFile(path);
    CloseInternet();
    inet_session = std::move(session);
    ftp_conn = std::move(ftp);
    http_conn = std::move(http);
    ftp_connected = connected;
    ftp_slot = slot;
    return local;
}
