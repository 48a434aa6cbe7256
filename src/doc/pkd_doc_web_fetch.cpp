// The built-in browser's fetch: a web page by HTTP GET (or a file or
// folder listing from an FTP server) into the work file
// "TMP\Pelkadtmp.htm", then shown through the file-open dispatcher as the
// second list's current file under its numbered history page, or offered
// for saving when it is a download.
//
// Redirects are not followed and an error page is a page. The page is
// read to its end (at most 10,000,000 bytes, then shown in part); one
// that breaks off is reported and shows nothing, and the work file is
// written whole or not at all. Names from an FTP listing are escaped
// before they become the listing page's text.
//
// A fetch opens its own session and releases it; an FTP pseudo-drive
// connection that was open is closed first (the lists reconnect when they
// next read the server), so no member is left pointing at a released
// session.
#include "doc/pkd_doc.h"

#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr std::size_t kPageLimit = 10000000;
constexpr std::int64_t kPartialAbove = 9999000;
constexpr std::int64_t kSmallDownload = 1024;
// The size an FTP download counts as: more than a small download, so it
// is always offered for saving and never shown in the history page's place.
constexpr std::int64_t kFtpDownloadSize = kSmallDownload + 1;

std::string formatted(int id, const std::string& a, const std::string& b) {
    const std::string format = res::LoadString(id);
    std::string text(format.size() + a.size() + b.size() + 1, '\0');
    const int n = std::snprintf(text.data(), text.size(), format.c_str(), a.c_str(), b.c_str());
    text.resize(n > 0 ? std::min(static_cast<std::size_t>(n), text.size() - 1) : 0);
    return text;
}

// A server's name as page text: the characters HTML gives a meaning to
// as entities, control bytes as "?". No CP932 trail byte is one of them,
// so a byte-wise pass is exact for Shift-JIS and UTF-8 names alike.
std::string escapedName(std::string_view name) {
    std::string out;
    for (char c : name) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
        }
    }
    return out;
}

bool endsInDownloadExtension(std::string object) {
    std::transform(object.begin(), object.end(), object.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* ext : {".exe", ".dll", ".bin", ".zip", ".lzh"})
        if (object.ends_with(ext)) return true;
    return false;
}

// The page is read in passes of 16,384 bytes, each allowed 60 seconds: a
// server that trickles keeps each wait under the session's time-outs, but
// a pass that takes longer ends the fetch.
struct PassClock {
    static constexpr std::int64_t kPassBytes = 16384;
    static constexpr std::int64_t kPassMs = 60000;
    std::int64_t started;
    std::int64_t startBytes = 0;

    bool overdue(std::int64_t received, std::int64_t nowMs) {
        if (received - startBytes >= kPassBytes) {
            startBytes = received - (received - startBytes) % kPassBytes;
            started = nowMs;
        }
        return nowMs - started >= kPassMs;
    }
};

bool isRefusedStatus(long status) { return status == 301 || status == 302 || status == 303 || status == 401; }

}  // namespace

void CPkdDoc::FetchWebPage(std::string host, std::string object, int kind, std::string user, std::string password) {
    if (host.empty() && object.empty()) return;
    EnsureSettingsLoaded(1);
    if (ftp_connected) CloseInternet();
    if (OpenInternetConnection(host, user, password, kind, 1) != 0) {
        if (ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrNoData));
        return;
    }
    platform::createFolder(prog_dir + "\\TMP");
    const std::string target = prog_dir + "\\TMP\\Pelkadtmp.htm";
    if (ui) ui->setStatusText(platform::kPaneMessage, formatted(res::kStrWaitingForReply, host, object));
    std::int64_t size = 0;
    bool partial = false;
    const bool fetched =
        kind == 2 ? FetchFromFtp(object, target, size) : FetchFromHttp(object, target, size, partial);
    CloseInternet();
    if (!fetched) return;
    if (size == 0) {
        if (ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrNoData));
        return;
    }
    if (ui) {
        std::string status = host + "    file = " + object;
        if (partial) status += res::LoadStr(res::kStrPartialView);
        ui->setStatusText(platform::kPaneMessage, status);
    }
    const bool download =
        (kind == 2 && !object.empty()) || (size >= kSmallDownload && endsInDownloadExtension(object));
    const std::string shown = download ? OfferDownload(target, size) : target;
    if (!shown.empty()) ShowFetchedPage(shown, shown == target);
}

bool CPkdDoc::FetchFromFtp(const std::string& object, const std::string& target, std::int64_t& size) {
    try {
        if (!object.empty()) {
            ftp_conn->GetFile(object, target, false, [&](std::int64_t received) {
                if (ui) ui->setStatusText(platform::kPaneMessage, ReceivedText(received));
                return !(g_frame && g_frame->CheckEscAbort() != 0);
            });
            size = kFtpDownloadSize;
            return true;
        }
        const platform::FtpListing listing = ftp_conn->List("", FtpListBounds());
        if (!ListedWhole(listing)) return false;
        std::string page;
        for (const platform::FtpEntry& entry : listing.entries)
            page += escapedName(entry.name) + (entry.isDirectory ? "/" : "") + "<br>";
        if (const int err = platform::writeFileAtomic(target, page); err != platform::kOk) return false;
        size = static_cast<std::int64_t>(page.size());
        return true;
    } catch (const platform::InternetError& e) {
        if (e.error() == platform::kErrorOperationAborted) return false;
        if (ui) {
            ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrReadIncomplete));
            ui->messageBox(e.what(), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        }
        return false;
    }
}

bool CPkdDoc::FetchFromHttp(const std::string& object, const std::string& target, std::int64_t& size,
                            bool& partial) {
    platform::HttpPage page;
    std::int64_t shownKb = -1;
    PassClock pass{steady_ms()};
    bool timeOver = false;
    const platform::TransferProgress progress = [&](std::int64_t received) {
        if (ui && received / 1024 != shownKb) {
            shownKb = received / 1024;
            ui->setStatusText(platform::kPaneMessage, ReceivedText(received));
        }
        if (pass.overdue(received, steady_ms())) {
            timeOver = true;
            return false;
        }
        return !(g_frame && g_frame->CheckEscAbort() != 0);
    };
    try {
        page = http_conn->Get(object, kPageLimit, progress);
    } catch (const platform::InternetError& e) {
        if (timeOver && ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrTimeOver));
        if (e.error() == platform::kErrorOperationAborted) return false;
        if (ui) {
            const bool broke = e.error() == platform::kErrorReadFault;
            ui->setStatusText(platform::kPaneMessage, res::LoadStr(broke ? res::kStrReadIncomplete : res::kStrNoReply));
            ui->messageBox(e.what(), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        }
        return false;
    }
    if (isRefusedStatus(page.status)) {
        if (ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrPageUnavailable));
        return false;
    }
    if (ui) ui->setStatusText(platform::kPaneMessage, ReceivedText(static_cast<std::int64_t>(page.body.size())));
    if (platform::writeFileAtomic(target, page.body) != platform::kOk) return false;
    size = static_cast<std::int64_t>(page.body.size());
    partial = page.truncated || size > kPartialAbove;
    return true;
}

std::string CPkdDoc::OfferDownload(const std::string& target, std::int64_t size) {
    std::string chosen;
    if (!web_save_prompt || !web_save_prompt->AskSavePath(res::LoadString(res::kStrDownloadFilter), chosen))
        return target;
    if (!ConfirmOverwrite(chosen)) return "";
    if (platform::copyFile(target, chosen, false) != platform::kOk) {
        if (ui) ui->messageBox(res::LoadStr(res::kStrCannotOpen), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return "";
    }
    return size <= kSmallDownload ? chosen : "";
}

void CPkdDoc::ShowFetchedPage(const std::string& file, bool asHistoryPage) {
    std::string page = file;
    if (asHistoryPage) {
        char name[32];
        std::snprintf(name, sizeof name, "\\TMP\\Pelkad%2d.htm", web_hist_pos + 100);
        page = prog_dir + name;
        if (platform::copyFile(file, page, false) != platform::kOk) return;
    }
    cur_path_2 = page;
    active_side = 2;
    if (g_frame) g_frame->ActivateListPane(0, 1);
    OpenFileByType(page, 0);
}
