// An FTP folder as a list source: the listing read within the row limit's
// byte bound, Esc polled while it arrives, and the notices of a cut or
// stopped listing and of refused names.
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

namespace {

// Listing text allowed per row kept: an MLSD line with every fact and a
// 255-byte name stays under 400 bytes, so a real listing is never cut
// before its rows run out. The floor serves a tiny row limit.
constexpr std::size_t kListingBytesPerRow = 512;
constexpr std::size_t kMinListingBytes = 64 * 1024;
constexpr std::size_t kShownNameBytes = 80;

std::size_t listingByteCap(int rowLimit) {
    return std::max(static_cast<std::size_t>(std::max(rowLimit, 0)) * kListingBytesPerRow, kMinListingBytes);
}

// A refused name as the status text may show it: control bytes as "?" and
// at most kShownNameBytes bytes, never half a character.
std::string shownName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = platform::charLength(name, i);
        if (out.size() + n > kShownNameBytes) break;
        for (std::size_t k = i; k < i + n; ++k) out += filelist::isControlByte(name[k]) ? '?' : name[k];
        i += n;
    }
    return out;
}

// The status text of a listing: how it ended early, then the first name
// refused; "" when there is nothing to say.
std::string listingNotice(platform::FtpListing::End end, const std::vector<std::string>& refused) {
    std::string notice;
    if (end == platform::FtpListing::End::Cut) notice = res::LoadString(res::kStrFtpListingCut);
    if (end == platform::FtpListing::End::Stopped) notice = res::LoadString(res::kStrFtpListingStopped);
    if (!refused.empty()) {
        char text[400];
        std::snprintf(text, sizeof text, res::LoadString(res::kStrFtpNameRefused).c_str(),
                      shownName(refused.front()).c_str());
        notice += notice.empty() ? text : std::string("  ") + text;
    }
    return notice;
}

}  // namespace

FlistModel::SourceResult FlistModel::ReadFtpFolder(filelist::EntryCollection& coll, const std::string& slot) {
    if (!m_doc.ftp_connected && Ftp().ConnectFtp(cur_dir) != 0) {
        drive_list_shown = 1;
        OpenEntryInViewer(cursor_index, 0, 0);
        SetFrameTitle(res::LoadString(res::kStrCannotOpenDrive));
        return SourceResult::end;
    }
    on_ftp = 1;
    ShowWaitCursor(true);
    if (m_doc.ui) m_doc.ui->setStatusText(0, res::LoadStr(res::kStrFetchingInfo));
    const bool localTimes = slot.size() > 3 && (slot[3] - '0') % 2 != 0;
    platform::FtpListLimits limits;
    limits.maxBytes = listingByteCap(coll.limit());
    limits.maxEntries = static_cast<std::size_t>(coll.limit() - coll.rows);
    limits.stopRequested = [this] { return CheckEscAbort() != 0; };
    try {
        const platform::FtpListing listing = Ftp().ListFolder(cur_dir, limits);
        const filelist::FtpListingResult listed =
            filelist::collectFtpListing(listing.entries, localTimes, std::time(nullptr), coll);
        m_sourceNotice = listingNotice(listing.end, listed.refused);
    } catch (const platform::InternetError&) {
        coll.reset();
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
    }
    if (m_doc.ui) m_doc.ui->setStatusText(0, "");
    ShowWaitCursor(false);
    return SourceResult::read;
}
