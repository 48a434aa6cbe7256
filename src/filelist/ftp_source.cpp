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

int DocFtpAccess::ConnectFtp(const std::string& path) { return m_doc.ConnectFtp(path); }

platform::FtpListing DocFtpAccess::ListFolder(const std::string& path, const platform::FtpListLimits& limits) {
    if (m_doc.ConnectFtp(path) != 0 || !m_doc.ftp_conn) throw platform::InternetError("no FTP connection");
    // Listed by its own path: a folder the server refused (EnterFtpFolder
    // then made "/" current) fails here instead of listing the root.
    const std::string folder = m_doc.EnterFtpFolder(path, 1);
    return m_doc.ftp_conn->List(folder, limits);
}

void DocFtpAccess::CloseInternet() { m_doc.CloseInternet(); }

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

