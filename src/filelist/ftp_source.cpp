#include "filelist/ftp_source.h"

#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace filelist {

namespace {

constexpr int kFolderAttr = 16;
constexpr int kFileAttr = 32;

int yearOf(std::int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm.tm_year + 1900;
}

// The same month, day and time of day in `year` (local time).
std::int64_t inYear(std::int64_t t, int year) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    tm.tm_year = year - 1900;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

bool near(std::int64_t d, std::int64_t target) { return d > target - 2000 && d < target + 2000; }

// A listing time moved into this year when the server put a date without a
// year into the year before (365 or 366 days back, also shifted by the
// offset of local times).
std::int64_t correctYear(std::int64_t t, std::int64_t now, std::int64_t offset) {
    const int thisYear = yearOf(now);
    const int year = yearOf(t);
    if (year < thisYear - 2 || year > thisYear) return t;
    const std::int64_t d = now - t;
    constexpr std::int64_t kYear = 365 * 86400, kLeapYear = 366 * 86400;
    if (near(d, kYear) || near(d, kLeapYear)) return inYear(t, thisYear);
    if (near(d, kYear + offset) || near(d, kLeapYear + offset)) return inYear(t, thisYear) + offset;
    return t;
}

}  // namespace

std::string ftpSlotField(std::string_view slot, int field) { return CPkdDoc::ParseFtpAddress(slot, field); }

std::string ftpServerPath(std::string_view base, std::string_view path) { return CPkdDoc::FtpServerPath(base, path); }

const std::string* DocFtpAccess::slotOf(std::string_view path) const {
    for (int entry = kSysFtp1; entry < kSysFtp1 + 3; ++entry)
        if (path.size() >= 2 && m_doc.sys_val[entry].compare(0, 2, path.substr(0, 2)) == 0) return &m_doc.sys_val[entry];
    return nullptr;
}

int DocFtpAccess::ConnectFtp(const std::string& path) {
    const std::string* slot = slotOf(path);
    if (!slot) return -1;
    if (m_doc.ftp_connected) return 0;
    platform::FtpLogin login;
    login.host = ftpSlotField(*slot, 0);
    login.user = ftpSlotField(*slot, 1);
    login.password = ftpSlotField(*slot, 2);
    if (login.host.empty()) return -1;
    if (const std::size_t colon = login.host.rfind(':'); colon != std::string::npos && colon + 1 < login.host.size()) {
        login.port = std::atoi(login.host.c_str() + colon + 1);
        login.host.erase(colon);
    }
    const char mode = slot->size() > 3 ? (*slot)[3] : 0;
    login.passive = mode >= '0' && mode <= '3' ? mode >= '2' : true;
    try {
        m_doc.ftp_conn = std::make_shared<platform::FtpConnection>(login);
        m_doc.ftp_connected = 1;
        return 0;
    } catch (const platform::InternetError& e) {
        if (m_doc.ui) m_doc.ui->messageBox(e.what(), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return -1;
    }
}

platform::FtpListing DocFtpAccess::ListFolder(const std::string& path, const platform::FtpListLimits& limits) {
    const std::string* slot = slotOf(path);
    if (!slot || !m_doc.ftp_conn) throw platform::InternetError("no FTP connection");
    const std::string folder = ftpServerPath(ftpSlotField(*slot, 3), path);
    m_doc.ftp_conn->SetCurrentDirectory(folder);
    return m_doc.ftp_conn->List("", limits);
}

void DocFtpAccess::CloseInternet() {
    m_doc.ftp_conn.reset();
    m_doc.inet_session.reset();
    m_doc.ftp_connected = 0;
}

bool isControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool isSafeFtpName(std::string_view name) { return CPkdDoc::IsSafeFtpName(name); }

FtpListingResult collectFtpListing(const std::vector<platform::FtpEntry>& entries, bool localTimes,
                                   std::int64_t now, EntryCollection& out) {
    FtpListingResult result;
    const std::int64_t offset = platform::utcOffsetSeconds(now);
    for (const platform::FtpEntry& e : entries) {
        if (out.rows >= out.limit()) break;
        if (e.name == "." || e.name == "..") continue;
        if (!isSafeFtpName(e.name)) {
            result.refused.push_back(e.name);
            continue;
        }
        std::int64_t time = e.mtime;
        if (time != 0) {
            if (localTimes) time -= platform::utcOffsetSeconds(time);
            time = correctYear(time, now, offset);
        }
        const std::int64_t size = e.isDirectory ? -1 : e.size;
        out.store({e.name, "", e.isDirectory ? "*" : extensionOf(e.name), e.isDirectory ? kFolderAttr : kFileAttr,
                   size, time});
        ++result.stored;
        if (!e.isDirectory) {
            ++out.files;
            out.bytes += static_cast<std::uint64_t>(e.size);
        }
    }
    return result;
}

}  // namespace filelist

