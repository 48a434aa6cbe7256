#pragma once
// The FTP folders as a list source.
//
// FtpAccess is what the list needs of the document's FTP connection:
// connect for a pseudo-drive path, list a folder on it, close. The list
// talks only to this interface, so a recorded listing can stand in for the
// server in tests; DocFtpAccess is the real one: the document's own
// ConnectFtp, EnterFtpFolder and CloseInternet over its ftp_conn.
//
// collectFtpListing turns the entries into collection rows. Names are
// outside input: a name longer than a slot (255 bytes), holding "/" or "\",
// a control byte (below 0x20, or 0x7F: a NUL would cut the slot short and
// make "..", "." or nothing of the name) or being ".." (or empty) is
// refused here, with a status text, so it can never become a path outside
// the destination later.
//
// The listing itself is bounded by the collection's row limit (the
// document's fhold): at most 512 bytes of listing text a row, and 64 KiB
// at least; a longer listing is cut and the list says so. Esc stops the
// transfer (after the usual question) and the list shows what was read.

#include "filelist/entry_collection.h"
#include "platform/internet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPkdDoc;

namespace filelist {

class FtpAccess {
public:
    virtual ~FtpAccess() = default;
    // Connects for the FTP slot of a pseudo-drive path unless connected:
    // 0 connected, -1 no slot or no host, else a failed connection.
    virtual int ConnectFtp(const std::string& path) = 0;
    // The entries of the folder a pseudo-drive path names ("X:\dir" maps
    // to the slot's base folder + "/dir"), within `limits`; throws
    // platform::InternetError.
    virtual platform::FtpListing ListFolder(const std::string& path, const platform::FtpListLimits& limits) = 0;
    virtual void CloseInternet() = 0;
};

class DocFtpAccess : public FtpAccess {
public:
    explicit DocFtpAccess(CPkdDoc& doc) : m_doc(doc) {}
    int ConnectFtp(const std::string& path) override;
    platform::FtpListing ListFolder(const std::string& path, const platform::FtpListLimits& limits) override;
    void CloseInternet() override;

private:
    CPkdDoc& m_doc;
};

struct FtpListingResult {
    int stored = 0;
    std::vector<std::string> refused;  // names refused as unsafe
};

// A byte below 0x20 or DEL: never part of a name the lists keep.
bool isControlByte(char c);

// Whether a server name may become a list entry (see above).
bool isSafeFtpName(std::string_view name);

// Stores the listing from row 2 on. With `localTimes` (an odd mode digit in
// the slot) the server sent local times as UTC: each time is moved back by
// the machine's offset from UTC. A time 365 or 366 days before `now`
// (within 2,000 s, or the same plus the offset) is a date without a year
// that the server placed in the wrong year: it is moved into this year.
FtpListingResult collectFtpListing(const std::vector<platform::FtpEntry>& entries, bool localTimes,
                                   std::int64_t now, EntryCollection& out);

}  // namespace filelist
