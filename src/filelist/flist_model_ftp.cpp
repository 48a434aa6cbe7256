// An FTP folder as a list source: the listing read within the row limit's
// byte bound, Esc polled while it arrives, and the notices of a cut or
// stopped listing and of refused names.
#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::size_t kShownNameBytes = 80;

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
    const int endString = CPkdDoc::FtpListingEndString(end);
    std::string notice = endString != 0 ? res::LoadString(endString) : std::string();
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
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrFetchingInfo));
    const bool localTimes = slot.size() > 3 && (slot[3] - '0') % 2 != 0;
    // The byte bound follows the list's whole row limit, the row bound the rows left.
    platform::FtpListLimits limits = platform::rowBoundListLimits(
        static_cast<std::size_t>(std::max(coll.limit(), 0)), [this] { return CheckEscAbort() != 0; });
    limits.maxEntries = static_cast<std::size_t>(coll.limit() - coll.rows);
    try {
        const platform::FtpListing listing = Ftp().ListFolder(cur_dir, limits);
        const filelist::FtpListingResult listed =
            filelist::collectFtpListing(listing.entries, localTimes, std::time(nullptr), coll);
        m_sourceNotice = listingNotice(listing.end, listed.refused);
    } catch (const platform::InternetError&) {
        coll.reset();
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
    }
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    ShowWaitCursor(false);
    return SourceResult::read;
}
