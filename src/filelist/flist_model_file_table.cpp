// The file list table: the list's entries as a tab-separated Shift-JIS
// text with CR LF line ends, shown in the text pane as "filelist.txt" in
// the list's folder (the user saves it with the text pane's commands).
//
// A folder's line counts the files below it and adds their sizes (the
// totals walk, which Esc stops: that line is then the last). Sizes are
// 64-bit throughout, so a file or a total above 4 GB keeps its value.
#include "filelist/flist_model.h"
#include "convert/file_kind.h"

#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Budget for one row: 10 entries reserve (10 + 4) * 500 = 7000 bytes.
constexpr int kBytesPerEntry = 500;
// Kept free after each row, so that the next row, the total and the closing note still fit.
constexpr std::size_t kRoomLeft = 1000;
constexpr std::size_t kDriveNameWidth = 28;
constexpr std::size_t kDriveColumnWidth = 15;

template <class... Args>
std::string format(const char* f, Args... args) {
    // Longer output is cut to 95 characters, so only short numeric formats belong here.
    char buf[96];
    std::snprintf(buf, sizeof buf, f, args...);
    return buf;
}

// Bytes in groups of three digits, 14 characters wide below 10^11.
std::string tableSizeText(std::uint64_t v) {
    using U = unsigned long long;
    const U b = v;
    // Only the leading group is padded with blanks, the later ones with zeros: 1234567890 gives "
    // 1,234,567,890" and 1005 gives "         1,005".
    if (b >= 1000000000ULL) return format("%2llu,%03llu,%03llu,%03llu", b / 1000000000, b / 1000000 % 1000, b / 1000 % 1000, b % 1000);
    if (b >= 1000000ULL) return format("%6llu,%03llu,%03llu", b / 1000000, b / 1000 % 1000, b % 1000);
    if (b >= 1000ULL) return format("%10llu,%03llu", b / 1000, b % 1000);
    return format("%14llu", b);
}

// " %m/%d'%y %H:%M" rearranged as year/month/day and time.
std::string tableDateText(const std::string& date) {
    if (date.size() <= 7) return "  /      " "     ";
    // " 03/05'24 10:20" becomes "24/03/05 10:20".
    return date.substr(7, 2) + "/" + date.substr(1, 5) + " " + date.substr(date.size() - 5);
}

// Pads with blanks or cuts, so the result is exactly width bytes.
std::string fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

void FlistModel::OnFileListTable() {
    if (on_ftp == 1) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrNotOnFtp), "", platform::MB_OK);
        return;
    }
    // Multiplied in 64 bits so that the limit test below sees the true product; the text's
    // capacity and length are kept as int.
    const std::int64_t capacity = (std::int64_t{entry_count} + 4) * kBytesPerEntry;
    if (capacity > INT32_MAX || !m_doc.GrowTextBuf(static_cast<int>(capacity))) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadString(res::kStrMemory) + " 073", "", platform::MB_OK);
        return;
    }
    m_doc.text_cap = static_cast<int>(capacity);
    const std::size_t cap = static_cast<std::size_t>(capacity);
    // Stays empty for a folder list of fewer than two entries, and the pane then gets an empty
    // text.
    std::string table;
    if (drive_list_shown) {
        for (int i = 0; i < entry_count; ++i) {
            const std::size_t row = static_cast<std::size_t>(i);
            // Row 0 gives its place to the column heads.
            if (i == 0) {
                table += res::LoadStr(res::kStrDriveTableHead);
                continue;
            }
            table += " " + fitted(GetNameSlot(name_slots_1, i), kDriveNameWidth) + "\t" +
                     fitted(GetNameSlot(name_slots_3, i), kDriveColumnWidth) + "\t" +
                     fitted(FormatSizeText(entry_size[row], 1), kDriveColumnWidth) + "\t" +
                     fitted(FormatDateText(entry_extra[row], 1), kDriveColumnWidth) + "\r\n";
        }
    } else if (entry_count - 1 >= 1) {
        long long totalFiles = 0;
        std::uint64_t totalBytes = 0;
        // Stops before the last entry, unlike the drive list above.
        for (int i = 0; i < entry_count - 1; ++i) {
            const std::size_t row = static_cast<std::size_t>(i);
            if (i == 0) {
                table += res::LoadStr(res::kStrFileTableHead);
                continue;
            }
            std::string name = GetNameSlot(name_slots_1, i);
            if (m_doc.list_utf8) name = platform::utf8ToSjis(name);
            // The walk leaves its results in these shared counters, so each row starts them at
            // zero.
            m_doc.walk_files = 0;
            m_doc.walk_wraps = 0;
            m_doc.walk_bytes = 0;
            std::uint64_t size = 0;
            long long count = 0;
            bool stopped = false;
            // A size of -2 marks a folder. Any other negative size gives a row with count 0 and
            // size 0.
            if (entry_size[row] == -2) {
                // Built from the name as the list holds it, not from the copy converted for the
                // table.
                const std::string folder = cur_dir + "\\" + GetNameSlot(name_slots_1, i);
                m_doc.walk_depth = 0;
                const int walk = m_doc.WalkFolderTree(folder, 0);
                stopped = walk == -2;
                // A walk that did not finish leaves the size at 0, while the files counted so far
                // still go into the row and the total.
                if (walk == 0) size = static_cast<std::uint64_t>(m_doc.walk_bytes);
                count = m_doc.walk_files;
                if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "Push any keys to stop : " + folder);
            } else if (entry_size[row] >= 0) {
                size = static_cast<std::uint64_t>(entry_size[row]);
                count = 1;
            }
            totalFiles += count;
            totalBytes += size;
            table += " " + GetNameSlot(name_slots_3, i) + "\t" + format("%6lld\t", count) + tableSizeText(size) +
                     "\t" + tableDateText(FormatDateText(entry_extra[row], 0)) + "\t" + name + "\r\n";
            // Tested after the row is added, so a stopped folder keeps its line. With 100 entries
            // the capacity is 52000 and rows end once the text passes 51000.
            if (stopped || table.size() + kRoomLeft > cap) break;
        }
        // Sums only the rows written above, also when the loop ended early.
        table += format(" Total\t%6lld\t", totalFiles) + tableSizeText(totalBytes) + "\t\t";
        // The text has only grown since the loop's test, so a table cut for room always gets this
        // note.
        if (table.size() + kRoomLeft > cap) table += format("\r\n Memory Over  %d lines Total\r\n", entry_count);
    }
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    // One byte is held back for the closing zero, which text_len does not count.
    table.resize(std::min(table.size(), cap - 1));
    std::memcpy(m_doc.text_buf.data(), table.data(), table.size());
    m_doc.text_buf[table.size()] = 0;
    m_doc.text_len = static_cast<int>(table.size());
    m_doc.ActivePath() = cur_dir + "\\filelist.txt";
    m_doc.doc_state = doc::kDocFileShown;
    m_doc.doc_kind = convert::kKindText;
    m_doc.wrap = 0;
    m_doc.vrule = 1;
    m_doc.update_mode = doc::kUpdateText;
    // Comes last, once the text, its length, path and display modes are all set.
    m_doc.UpdateAllViews();
}
