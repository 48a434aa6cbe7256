// The document's addresses: the thirty-entry history that the text
// browser's Back and Forward walk, the in-document "adrs://" positions,
// and the opener that sends an address to a list, the external browser or
// the built-in one (pkd_doc_web_fetch.cpp).
//
// Addresses come from document text, so they are outside input: only web
// and FTP addresses go to the browser without a question; anything else
// the desktop would open (a program, a file) is confirmed first.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"

#include "doc/doc_state.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr std::string_view kPositionPrefix = "adrs://";
constexpr std::string_view kFilePrefix = "file://";
constexpr std::string_view kUserField = ";USER=";

// Only these schemes go to the browser unasked: a name that merely begins
// with "http" ("http-tool.sh") is a file the desktop would open.
bool isWebOrFtp(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://") || address.starts_with("ftp:");
}

// The address without its scheme, the kind it names (1 web, 2 FTP, 0 no
// scheme) and the scheme the host keeps ("https://": fetched over TLS).
struct AddressParts {
    std::string rest;
    int kind = 0;
    std::string_view hostScheme;
};

AddressParts splitScheme(std::string_view address) {
    if (address.starts_with("https://")) return {std::string(address.substr(8)), 1, "https://"};
    if (address.starts_with("http://")) return {std::string(address.substr(7)), 1, ""};
    if (address.starts_with("ftp://")) return {std::string(address.substr(6)), 2, ""};
    if (address.starts_with("ftp:")) return {std::string(address.substr(4)), 2, ""};
    return {std::string(address), 0, ""};
}

}  // namespace

void CPkdDoc::RegisterWebCommands() {
    m_commands.add(res::kCmdTextBrowser, [this] { OnTextBrowser(); },
                   [this](platform::CmdUI& cmd) { OnUpdateTextBrowser(cmd); });
    m_commands.add(res::kCmdHelp, [this] { OnKeyHelp(); });
    m_commands.add(res::kCmdSystemInfo, [this] { OnSystemInfo(); });
    m_commands.add(res::kCmdReleaseNotes, [this] { OnReleaseNotes(); }, [](platform::CmdUI& cmd) { cmd.Enable(); });
}

void CPkdDoc::OnTextBrowser() { text_browser = text_browser == 0 ? 1 : 0; }

void CPkdDoc::OnUpdateTextBrowser(platform::CmdUI& cmd) { cmd.SetCheck(text_browser == 1 ? 1 : 0); }

void CPkdDoc::AddToHistory(std::string entry) {
    const int kEntries = static_cast<int>(std::size(web_hist));
    // A position out of range (a broken settings value) counts as full.
    if (web_hist_pos < 0 || web_hist_pos >= kEntries) web_hist_pos = kEntries - 1;
    web_hist[web_hist_pos] = std::move(entry);
    if (++web_hist_pos == kEntries) {
        std::move(std::begin(web_hist) + 1, std::end(web_hist), std::begin(web_hist));
        web_hist_pos = kEntries - 1;
    }
}

int CPkdDoc::IsAddressText(std::string text) {
    if (text.starts_with(kPositionPrefix)) {
        // The digits after the leading 1 of "1" + six digits; a short or
        // broken address reads as far as its digits go.
        int position = 0;
        for (std::size_t i = kPositionPrefix.size() + 1; i < text.size() && i < kPositionPrefix.size() + 7; ++i) {
            if (text[i] < '0' || text[i] > '9') break;
            position = position * 10 + (text[i] - '0');
        }
        return position;
    }
    return text.starts_with("%") || text.starts_with(kFilePrefix) ? -1 : 0;
}

void CPkdDoc::OpenAddress(std::string address) {
    if (doc_state == doc::kDocNothingShown) doc_state = doc::kDocFileShown;
    if (address.empty()) return;
    if (address[0] == '%') {
        if (address.size() < 2) return;
        const char side = address[1];
        const std::string path = address.substr(2);
        if (side == '1') active_side = 1;
        else if (side != '0') active_side = 2;
        ActivePath() = path;
        if (g_frame) g_frame->ActivateListPane(0, active_side == 1 ? 0 : 1);
        OpenFileByType(path, 0);
        ChangeDirectory(path);
        return;
    }
    std::string user, password;
    if (const std::size_t u = address.find(kUserField, 1); u != std::string::npos) {
        user = ParseFtpAddress(address, 1);
        password = ParseFtpAddress(address, 2);
        address.erase(u);
    }
    if (text_browser == 0 && !address.ends_with("m3u") && !address.ends_with("asx")) {
        scroll_req = 0;
        if (isWebOrFtp(address)) {
            OpenWithExternalApp(address, 1);
            return;
        }
        char question[1200];
        std::snprintf(question, sizeof question, res::LoadString(res::kStrOpenTargetQuestion).c_str(),
                      address.substr(0, 1000).c_str());
        if (ui && ui->messageBox(question, "", platform::MB_OKCANCEL | platform::MB_ICONQUESTION) == platform::IDOK)
            OpenWithExternalApp(address, 4);
        return;
    }
    if (address.starts_with(kFilePrefix)) {
        OpenFileAddress(address);
        return;
    }
    AddressParts parts = splitScheme(address);
    if (parts.rest.ends_with("/")) parts.rest.pop_back();
    const std::size_t slash = parts.rest.find('/');
    std::string host = parts.rest, object;
    if (slash != std::string::npos && slash >= 2) {
        host = parts.rest.substr(0, slash);
        object = parts.rest.substr(slash + 1);
    }
    FetchWebPage(std::string(parts.hostScheme) + host, object, parts.kind, user, password);
}

std::string CPkdDoc::FileAddressPath(std::string address) {
    address.erase(0, kFilePrefix.size());
    if (!address.empty() && (address[0] == '/' || address[0] == '\\' || address[0] == ' ')) address.erase(0, 1);
    std::replace(address.begin(), address.end(), '/', '\\');
    return address;
}

// A "file://" address: the path in the list that is not active, which
// becomes the active one; a picture is opened twice, as its display needs.
void CPkdDoc::OpenFileAddress(std::string address) {
    address = FileAddressPath(std::move(address));
    active_side = active_side == 1 ? 2 : 1;
    ActivePath() = address;
    if (g_frame) g_frame->ActivateListPane(0, active_side == 1 ? 0 : 1);
    jump_target = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const int keptScroll = scroll_req;
        OpenFileByType(address, 0);
        scroll_req = keptScroll;
        update_mode = doc::kUpdateAfterLoad;
        UpdateAllViews();
        if (!convert::isImageKind(doc_kind)) break;
    }
}
