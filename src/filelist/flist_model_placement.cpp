// The ordering step: ".." first, the folders in the folder order, the files
// in the file order (or the folders below the files), placed into the
// pane's arrays; the sort settings, the headings and the sort commands.

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "filelist/entry_order.h"
#include "filelist/flist_model.h"
#include "platform/sjis.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <random>

namespace {

using filelist::SortRecord;
using Comparator = int (*)(const SortRecord&, const SortRecord&);

constexpr int kRandomLimit = 1000;

bool isFolderRow(const filelist::EntryCollection& c, int row) { return c.sizes[row] == -1 || c.sizes[row] == -2; }

// The extension sort's key: the extension small and padded to five
// characters, then the secondary key of the last sort below 7.
std::string extensionKey(const filelist::EntryCollection& c, int row, int secondSort) {
    std::string key = platform::makeLower(c.extension(row));
    if (key.size() < 5) key.resize(5, ' ');
    const std::uint64_t size = static_cast<std::uint64_t>(std::max<std::int64_t>(c.sizes[row], 0));
    const std::uint64_t time = filelist::timeKeyValue(c.times[row]);
    // Subtracting from the maximum reverses an ascending text sort: sizes 5 and 7 become keys
    // ending in 610 and 608, so the larger file comes first. The width of 20 fits the longest
    // value, and since a space sorts below the digits, text order equals number order.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    char number[32] = "";
    switch (secondSort) {
    case 1: std::snprintf(number, sizeof number, "%20llu", static_cast<unsigned long long>(size)); break;
    case 2: std::snprintf(number, sizeof number, "%20llu", static_cast<unsigned long long>(kMax - size)); break;
    case 3: std::snprintf(number, sizeof number, "%20llu", static_cast<unsigned long long>(kMax - time)); break;
    case 4: std::snprintf(number, sizeof number, "%20llu", static_cast<unsigned long long>(time)); break;
    case 5:
    case 6: key += c.name(row); break;
    default: break;
    }
    return key + number;
}

// The two modes of a pair build the same key; fileComparator supplies the direction. Modes 9 and
// 10 fall to the default and sort by sub-folder path.
SortRecord fileKey(const filelist::EntryCollection& c, int row, int sortMode, int secondSort) {
    switch (sortMode) {
    case 1:
    case 2: return filelist::numberKey(static_cast<std::uint64_t>(std::max<std::int64_t>(c.sizes[row], 0)), row);
    case 3:
    case 4: return filelist::numberKey(filelist::timeKeyValue(c.times[row]), row);
    case 5:
    case 6: return filelist::textKey(c.name(row), row);
    case 7:
    case 8: return filelist::textKey(extensionKey(c, row, secondSort), row);
    default: return filelist::textKey(c.subPath(row), row);
    }
}

// The table index is the sort mode. The time pair runs the other way from the size pair: mode 3 is
// descending, newest first, and mode 4 ascending. A null result tells PlaceEntries to shuffle or
// to keep the read order.
Comparator fileComparator(int sortMode) {
    static constexpr Comparator table[] = {nullptr,
                                           filelist::CompareKeyAsc,        filelist::CompareKeyDesc,
                                           filelist::CompareKeyDesc,       filelist::CompareKeyAsc,
                                           filelist::CompareKeyNoCaseAsc,  filelist::CompareKeyNoCaseDesc,
                                           filelist::CompareKeyAsc,        filelist::CompareKeyDesc,
                                           filelist::CompareKeyNoCaseAsc,  filelist::CompareKeyNoCaseDesc};
    return sortMode >= 1 && sortMode <= 10 ? table[sortMode] : nullptr;
}

Comparator folderComparator(int order) {
    switch (order) {
    case 3: return filelist::CompareKeyDesc;
    case 4: return filelist::CompareKeyAsc;
    case 0:
    case 6: return filelist::CompareKeyNoCaseAsc;
    default: return filelist::CompareKeyNoCaseDesc;
    }
}

// Sorts the rows by their keys; `keyOf` builds a row's record.
template <typename KeyOf>
std::vector<int> sortedRows(const std::vector<int>& rows, Comparator compare, KeyOf keyOf) {
    std::vector<SortRecord> records;
    records.reserve(rows.size());
    for (int row : rows) records.push_back(keyOf(row));
    std::vector<int> out;
    out.reserve(rows.size());
    for (std::uint32_t i : filelist::sortedOrder(records, compare)) out.push_back(rows[i]);
    return out;
}

}  // namespace

void FlistModel::ClearPaneRows(int from, int to) {
    to = std::min(to, static_cast<int>(entry_size.size()));
    for (int row = std::max(from, 0); row < to; ++row) {
        for (filelist::SlotBuffer* slots : {&name_slots_1, &name_slots_2, &name_slots_3}) filelist::putSlot(*slots, row, {});
        entry_size[row] = -1;
        entry_extra[row] = -1;
        entry_attr[row] = 0;
    }
}

// Returns the number of files placed, without the folders, and sets placedBytes to their total
// size. The pane ends up as ".." in row 0, the entries from row 1, one empty row and the summary
// row.
int FlistModel::PlaceEntries(const filelist::EntryCollection& coll, bool networkListing,
                             std::uint64_t& placedBytes) {
    const int n = coll.rows;
    // Every row above the summary row (entry_count) is empty, as each
    // listing leaves it: the rows in use up to the old or the new summary
    // row are written or cleared, and no other row, whatever the capacity.
    const int newCount = std::min(n, list_capacity);
    // Must be computed before entry_count is overwritten. Going from 50 to 20, rows up to the old
    // summary row 50 are in use, so 51 rows are covered and no old name stays behind.
    const int rowsInUse = std::max(entry_count, newCount) + 1;
    entry_count = newCount;
    const int lastRow = entry_count - 1;  // stays empty

    std::vector<int> folders, files;
    // Collection rows 0 and 1 are not entries. With n = 7 the entries are rows 2 to 6, and they
    // fill pane rows 1 to 5, with row 6 left empty.
    for (int row = 2; row < n; ++row) (isFolderRow(coll, row) ? folders : files).push_back(row);
    // The units digit is the folder order and a hundreds digit of 1 puts folders below the files:
    // 103 means by descending time, below.
    const int order = folder_sort_mode % 10;
    const bool below = folder_sort_mode / 100 % 10 == 1;
    if (!networkListing) {
        const bool byTime = order == 3 || order == 4;
        folders = sortedRows(folders, folderComparator(order), [&](int row) {
            return byTime ? filelist::numberKey(filelist::timeKeyValue(coll.times[row]), row)
                          : filelist::textKey(coll.name(row), row);
        });
    }

    if (const Comparator compare = fileComparator(sort_mode)) {
        files = sortedRows(files, compare, [&](int row) { return fileKey(coll, row, sort_mode, second_sort); });
    } else if ((sort_mode == 51 || sort_mode == 52) && n < kRandomLimit) {
        std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
        std::shuffle(files.begin(), files.end(), generator);
    }

    ClearPaneRows(0, 1);
    StoreNameSlot(name_slots_1, 0, "..");
    // The placed rows follow each other from row 1: when the first group
    // is cut at the empty row, the second places nothing.
    int placedRows = 0;
    const int fileCount = static_cast<int>(files.size());
    // The start row is worked out from the full size of the other group, so with four files above,
    // the folders begin at row 5 although they are placed first.
    int row = below ? 1 + fileCount : 1;
    for (int src : folders) {
        if (row >= lastRow) break;
        const std::string_view name = coll.name(src);
        // A folder fills just a few of the fields, so whatever used this row before must be wiped
        // first.
        ClearPaneRows(row, row + 1);
        filelist::putSlot(name_slots_1, row, name);
        if (!networkListing) entry_extra[row] = coll.times[src];
        entry_size[row] = name.empty() || name == "." || name == ".." ? -1 : -2;
        ++placedRows;
        ++row;
    }

    int placed = 0;
    placedBytes = 0;
    row = below ? 1 : 1 + static_cast<int>(folders.size());
    for (int src : files) {
        if (row >= lastRow) break;
        filelist::putSlot(name_slots_1, row, coll.name(src));
        filelist::putSlot(name_slots_2, row, coll.subPath(src));
        filelist::putSlot(name_slots_3, row, coll.extension(src));
        entry_attr[row] = coll.attrs[src];
        entry_size[row] = coll.sizes[src];
        entry_extra[row] = coll.times[src];
        placedBytes += static_cast<std::uint64_t>(std::max<std::int64_t>(coll.sizes[src], 0));
        ++placed;
        ++row;
    }
    ClearPaneRows(1 + placedRows + placed, rowsInUse);
    return placed;
}

void FlistModel::TakeSortSettings() {
    int& saved = side == 1 ? m_doc.sort_1 : m_doc.sort_2;
    // A setting below 9 is taken over once; adding 10 marks it as taken, so 5 becomes 15 and later
    // rebuilds keep what the sort commands put in sort_mode.
    if (saved < 9) {
        sort_mode = saved;
        saved += 10;
    }
    const int digits = m_doc.dir_sort;
    // Both panes share one number. 1034 gives side 1 the digits 0 and 4, so 4, and the other side
    // 1 and 3, so 103.
    folder_sort_mode = side == 1 ? 100 * (digits / 100 % 10) + digits % 10
                                 : 100 * (digits / 1000 % 10) + digits / 10 % 10;
    // Modes 7 and up leave second_sort alone, which is how the extension sort keeps the previous
    // order inside one extension.
    if (sort_mode < 7) second_sort = sort_mode;
    using namespace res;
    head_name = res::LoadString(sort_mode == 5 ? kStrNameAsc : sort_mode == 6 ? kStrNameDesc : kStrNameHead);
    head_folder = res::LoadString(sort_mode == 9 ? kStrFolderAsc : sort_mode == 10 ? kStrFolderDesc : kStrFolderHead);
    head_kind = sort_mode == 7   ? res::LoadString(kStrExtAsc)
                : sort_mode == 8 ? res::LoadString(kStrExtDesc)
                                 : res::LoadString(kStrKindHead) + " e";
    head_size = res::LoadString(sort_mode == 1 ? kStrSizeAsc : sort_mode == 2 ? kStrSizeDesc : kStrSizeHead);
    head_date = sort_mode == 3 ? " new" : sort_mode == 4 ? " old" : res::LoadString(kStrDateHead);
}

namespace {

// The step of a sort command: `next` when the mode was `from`, else `start`.
int stepSort(int mode, int from, int next, int start) { return mode == from ? next : start; }

}  // namespace

void FlistModel::OnSortBySize() {
    sort_mode = stepSort(sort_mode, 1, 2, 1);
    Resort(1);
}

void FlistModel::OnSortByDate() {
    sort_mode = stepSort(sort_mode, 3, 4, 3);
    Resort(1);
}

void FlistModel::OnSortByName() {
    // The cycle is 0, 5, 6 and back to 0; a mode of another heading also goes to 0, which has no
    // comparator and leaves the files as read.
    sort_mode = sort_mode == 0 ? 5 : stepSort(sort_mode, 5, 6, 0);
    Resort(0);
}

void FlistModel::OnSortByExtension() {
    sort_mode = stepSort(sort_mode, 7, 8, 7);
    Resort(1);
}

void FlistModel::Resort(int endCompare) {
    ClearSelection(endCompare);
    // ServeRequests drops an update whose mode does not reach the lists, so this is set before
    // OnUpdate.
    m_doc.update_mode = doc::kUpdateTextAndLists;
    OnUpdate();
}

void FlistModel::RefreshAfterDriveChange() {
    net_browse = 0;
    m_doc.ActivePath() = "";
    m_doc.update_mode = doc::kUpdateTextAndLists;
    // ServeRequests returns early while the drive list is shown and list_img_state and list_sync
    // are both 0, so this must be 0 before OnUpdate.
    drive_list_shown = 0;
    ClearSelection(1);
    OnUpdate();
}
