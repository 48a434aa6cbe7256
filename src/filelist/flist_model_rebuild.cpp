// The list rebuild: the document's requests for the lists, the choice of
// the path to show and of the cursor name, the source (network level, FTP
// folder, archive, local folder), the ordering and the presentation.

#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_time.h"
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "filelist/entry_texts.h"
#include "filelist/flist_model.h"
#include "platform/frame_window.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/share_folder.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxCollectionRows = 65535;  // the sort records carry a 16-bit row
constexpr int kArchiveType = 5;

std::string afterLastBackslash(const std::string& path) {
    const std::size_t at = platform::findLastChar(path, '\\');
    return at == platform::npos ? path : path.substr(at + 1);
}

// `path` without its last "\" part; "" when it has no "\".
std::string withoutLastPart(const std::string& path) {
    const std::size_t at = platform::findLastChar(path, '\\');
    return at == platform::npos ? "" : path.substr(0, at);
}

bool startsWithNw(const std::string& s) { return s.rfind("NW", 0) == 0; }

}  // namespace

filelist::FtpAccess& FlistModel::Ftp() { return ftp_access ? *ftp_access : m_docFtp; }

const filelist::VolumeSource& FlistModel::Volumes() const { return volumes ? *volumes : m_hostVolumes; }

// Works off what the document asks of the lists. False ends OnUpdate without a rebuild, either
// because the request is done or because this pane is not concerned; true lets it go on.
bool FlistModel::ServeRequests() {
    // The last digit names the pane that does not scroll, the rest less 5 is the wheel step: 62 is
    // skipped by side 2 and gives the other pane 6 - 5 = 1, while 42 gives -1.
    if (m_doc.wheel_req > 10) {
        if (side == m_doc.wheel_req % 10) return false;
        const RECT r = WindowRect();
        if (r.right - 20 > r.left + 40 && r.bottom - 20 > r.top + 10)
            OnMouseWheel(0, static_cast<short>(m_doc.wheel_req / 10 - 5), POINT{r.right - 20, r.bottom - 20});
        return false;
    }
    if (drive_list_shown && m_doc.list_img_state == 0 && m_doc.list_sync == 0) return false;
    if ((startsWithNw(cur_dir) || startsWithNw(cur_file)) && !IsFocused() && entry_count > 0) return false;
    IdentifyPaneSide(0);
    if (!doc::reachesLists(m_doc.update_mode)) return false;
    if (m_doc.cmp_state == 1 && side != m_doc.cmp_side) {
        // Cleared before the nested OnUpdate, which would otherwise enter this branch again
        // without end. Afterwards it holds the row count, at least 2, and a value above 1 tells
        // PlaceCursorAndTitle to show the compare legend.
        m_doc.cmp_state = 0;
        sort_mode = 5;
        ClearSelection(0);
        m_doc.update_mode = doc::kUpdateListRebuild;
        OnUpdate();
        const int n = std::clamp(entry_count, 2, 9000);
        m_doc.cmp_state = n;
        m_doc.cmp_names.assign(static_cast<std::size_t>(n) * filelist::kSlotBytes + 900, 0);
        std::memcpy(m_doc.cmp_names.data(), name_slots_1.data(), static_cast<std::size_t>(n) * filelist::kSlotBytes);
        for (int i = 0; i < n && i < static_cast<int>(m_doc.cmp_size.size()); ++i) {
            m_doc.cmp_size[i] = static_cast<int>(std::clamp<std::int64_t>(entry_size[i], INT32_MIN, INT32_MAX));
            m_doc.cmp_time[i] = static_cast<int>(std::clamp<std::int64_t>(entry_extra[i], INT32_MIN, INT32_MAX));
        }
        return false;
    }
    if (m_doc.macro_state == 1 && m_doc.view_cmd > doc::kViewCmdNone) {
        const int cmd = m_doc.view_cmd;
        const bool paused = macro_line >= 1001 && macro_line <= 1199;
        const bool playOrPause = cmd == doc::kMediaPlayPause || cmd == doc::kMediaPause || cmd == doc::kMediaResume;
        if (playOrPause && macro_line < 200) {
            macro_line += 1000;
            m_doc.media_state = 2;
        } else if ((playOrPause || cmd == doc::kMediaPlayNamed) && paused) {
            macro_line -= 1000;
            RunKeyMacroStep();
            m_doc.media_state = 1;
        } else if (cmd == doc::kMediaStop) {
            macro_line = 200;
            m_doc.macro_state = 0;
            std::fill(m_doc.macro_vals, m_doc.macro_vals + 4, 0);
        }
    }
    if (m_doc.hit_mark > 0) {
        // The mark stays pending when this pane may not take it, so the focused pane can; mark 40
        // is also taken by the active side without focus.
        if (!IsFocused() && !(side == m_doc.active_side && m_doc.hit_mark == 40)) return false;
        const int mark = m_doc.hit_mark;
        // Cleared before the handlers run, so that an update started from one of them does not
        // play the mark again.
        m_doc.hit_mark = 0;
        if (mark == 40 || mark == 38 || mark == 37) OnKeyDown(static_cast<unsigned>(mark), 1, 0);
        else if (mark == 99) m_doc.list_area_rect = WindowRect();
        else if (mark == 999) OnLButtonDown(0, POINT{m_doc.list_area_rect.right, m_doc.list_area_rect.bottom});
    }
    return true;
}

// Sets cur_dir to the folder to list and keepName to the row the cursor should land on; false
// means no rebuild. The path comes from the document, from the other pane or, for a plain reread,
// from what this pane already holds.
bool FlistModel::ChooseShownPath(std::string& keepName) {
    const bool focused = IsFocused();
    bool fromPath = false;
    if (focused && rebuild_count > 1) {
        if (!doc::refreshesFocusedList(m_doc.update_mode) || m_doc.list_sync > 0) return false;
        cur_file = m_doc.ActivePath();
        fromPath = true;
    } else if (rebuild_count <= 1) {
        cur_file = focused ? m_doc.cur_path_1 : m_doc.cur_path_2;
        m_doc.active_side = 1;
        fromPath = true;
    } else if (m_doc.list_sync == 2) {
        drive_list_shown = 1;
        m_doc.list_sync = 0;
        OnDriveList();
        return false;
    } else if (m_doc.list_sync == 1) {
        m_doc.list_sync = 0;
        drive_list_shown = 0;
        cur_file = m_doc.SwitchCipheredName(OtherPath(), 1);
        // Giving cur_dir and cur_file the same path lets the comparison further down keep it whole
        // instead of cutting it at the last backslash.
        cur_dir = cur_file;
        ClearSelection(1);
        cursor_index = 0;
    } else {
        if (!doc::rereadsOtherList(m_doc.update_mode) && entry_count > 0) return false;
        if (cursor_index >= 0 && cursor_index < list_capacity) {
            keepName = GetNameSlot(name_slots_1, cursor_index);
            entry_marked[cursor_index] = 0;
        }
    }
    if (fromPath) {
        cur_file = m_doc.SwitchCipheredName(cur_file, 1);
        keepName = afterLastBackslash(cur_file);
    }
    if (m_doc.list_img_state > 0 && (m_doc.settings_loaded == 0 || m_doc.settings_loaded == 9)) return false;
    std::string shown = cur_file;
    if (nav_flag == 1 && shown.rfind("\\\\", 0) == 0) shown = shown.substr(2);
    const std::size_t slash = platform::findLastChar(cur_file, '\\');
    // The path is the folder already shown. PlaceCursorAndTitle searches from row 1, and without a
    // match the cursor stays on row 0, the ".." row.
    if (cur_dir == shown && m_doc.list_img_state == 0) {
        keepName = "..";
    } else if ((new_folder == 0 || rebuild_count == 1) && slash != platform::npos && slash >= 1 && slash <= 255) {
        // C:\docs\a.txt gives the folder C:\docs, while keepName is still a.txt from above.
        // C:\a.txt gives C:, which CheckLocalFolder completes with a backslash.
        cur_dir = cur_file.substr(0, slash);
    } else if (nav_flag == 1) {
        keepName = afterLastBackslash(prev_dir);
    }
    return true;
}

// The result read asks OnUpdate to list cur_dir, skip to place what the collection holds, and end
// to stop because the pane was handed to another list or request. setCurrentDirectory returns 0 on
// success.
FlistModel::SourceResult FlistModel::CheckLocalFolder(filelist::EntryCollection& coll) {
    const bool focused = IsFocused();
    if (cur_dir.size() < 3) {
        if (platform::setCurrentDirectory(cur_dir + "\\") == 0) return SourceResult::read;
        if (net_level > 0) return SourceResult::skip;
        if (cur_dir.rfind("\\\\", 0) == 0) {
            OnNetwork();
            return SourceResult::end;
        }
        cur_dir.clear();
        OnDriveList();
        if (focused) SetFrameTitle(res::LoadString(res::kStrCannotOpenDrive));
        return SourceResult::end;
    }
    // Tested before the directory change: an archive is a file and cannot be entered, so it would
    // end up as its parent folder below.
    if (platform::pathExists(cur_dir) && !platform::isFolder(cur_dir) &&
        m_doc.FileTypeOfName(cur_dir) == kArchiveType) {
        ReadArchiveFolder(coll);
        return SourceResult::skip;
    }
    if (platform::setCurrentDirectory(cur_dir) == 0) return SourceResult::read;
    // One step up is tried, no more. A vanished C:\a\b shows C:\a; a vanished C:\a leaves C:,
    // which needs the backslash to mean the root.
    cur_dir = withoutLastPart(cur_dir);
    if (!cur_dir.empty() && platform::setCurrentDirectory(cur_dir.size() < 3 ? cur_dir + "\\" : cur_dir) == 0)
        return SourceResult::read;
    if (net_level > 0) {
        net_level -= 1;
        net_path = net_remote[net_level];
        net_browse = 1;
        if (startsWithNw(cur_file)) cur_file = cur_dir;
        m_doc.ActivePath() = cur_dir;
        return SourceResult::end;
    }
    // Neither the folder nor its parent can be entered and there is no
    // network level to return to: the drive list keeps the pane usable.
    cur_dir.clear();
    OnDriveList();
    if (focused) SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
    return SourceResult::end;
}

void FlistModel::ReadArchiveFolder(filelist::EntryCollection& coll) {
    const codecs::archive::ZipDirectory archive = codecs::archive::readZipDirectoryFile(cur_dir, m_doc.list_utf8 != 0);
    if (!archive.error.empty()) {
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
        return;
    }
    // Entry names are outside input: only single names are listed, a
    // folder entry without its closing separator.
    for (const codecs::archive::ZipMember& m : archive.members) {
        const std::string name = m.isFolder ? m.name.substr(0, m.name.size() - 1) : m.name;
        if (!filelist::isSafeFtpName(name)) continue;
        const std::int64_t size = m.isFolder ? -1 : static_cast<std::int64_t>(m.size);
        if (!coll.store({name, "", m.isFolder ? "*" : filelist::extensionOf(name), m.isFolder ? 16 : 32, size,
                         codecs::archive::dosTimeToSeconds(m.dosTime)}))
            break;
        if (!m.isFolder) {
            ++coll.files;
            coll.bytes += m.size;
        }
    }
}

// Runs the rebuild in a fixed order: requests, sort settings, path, source, placement, cursor. The
// later steps need members the earlier ones have set, such as cur_dir for the source and
// entry_count for the cursor.
void FlistModel::OnUpdate() {
    if (!ServeRequests()) return;
    // Set to 1 here and raised further down, so ChooseShownPath sees 1 on the first rebuild and
    // takes the stored start path, and sees 2 or more once a rebuild has passed.
    if (rebuild_count == 0) {
        new_folder = 1;
        rebuild_count = 1;
    }
    if (m_doc.doc_state == doc::kDocNothingShown && m_doc.macro_state == 0 && g_frame)
        g_frame->UpdateToolbarButtons(convert::kKindUnknown, 9, 1);
    TakeSortSettings();
    std::string keepName;
    if (!ChooseShownPath(keepName)) return;

    std::string ftpSlot;
    // An FTP entry is recognized by its first two characters. One shorter than 24 characters still
    // ends the search but leaves ftpSlot empty, so the path is not read as FTP. The test for an
    // empty cur_dir matters, as it would match an empty entry.
    for (int entry = 26; entry <= 28 && !cur_dir.empty(); ++entry) {
        const std::string& slot = m_doc.sys_val[entry];
        if (cur_dir.compare(0, 2, slot, 0, 2) == 0) {
            if (slot.size() >= 24) ftpSlot = slot;
            break;
        }
    }
    ++rebuild_count;
    if (list_capacity != m_doc.flist && m_doc.flist > 0) {
        list_capacity = m_doc.flist;
        AllocateArrays();
    }
    filelist::EntryCollection coll(std::clamp(m_doc.fhold, 2, kMaxCollectionRows));
    m_sourceNotice.clear();

    SourceResult source = SourceResult::read;
    bool network = false;
    if (net_browse == 1) {
        source = ReadNetworkLevel(coll);
        if (source == SourceResult::end) return;
        // From ReadNetworkLevel, skip means the rows are in the collection. They are then placed
        // as a network listing, without folder sorting or folder times; otherwise the share, FTP
        // and local sources below take over.
        network = source == SourceResult::skip;
        if (!network) source = SourceResult::read;
    }
    // A share nothing has mounted is a source of its own, as an FTP folder.
    const bool share = !network && ftpSlot.empty() && platform::isUnmountedSharePath(cur_dir);
    if (share) ReadShareFolder(coll);
    if (!network && !share && ftpSlot.empty()) {
        source = CheckLocalFolder(coll);
        if (source == SourceResult::end) return;
    }
    const filelist::ParsedFilter filters[3] = {filelist::parseFilter(filter_1), filelist::parseFilter(filter_2),
                                               filelist::parseFilter(filter_3)};
    if (!network && !share && source == SourceResult::read) {
        if (cur_file.empty() && IsFocused()) m_doc.src_path = cur_dir;
        if (!ftpSlot.empty()) {
            if (ReadFtpFolder(coll, ftpSlot) == SourceResult::end) return;
        } else {
            // The connection is closed by the pane that was on FTP; a pane that was not leaves it
            // open.
            if (m_doc.ftp_connected && on_ftp == 1) Ftp().CloseInternet();
            on_ftp = 0;
            int depth = 0, progress = 0;
            // The result is not used: after an ESC stop the entries read so far are still placed.
            // Just the focused pane reports progress and checks for ESC.
            ReadLocalFolder(coll, subfolder_view, "", filters, depth, IsFocused() ? 1 : 0, progress);
        }
    }

    if (IsFocused()) ClearSelection(0);
    if (subfolder_view) ShowWaitCursor(true);
    std::uint64_t placedBytes = 0;
    const int placed = PlaceEntries(coll, network, placedBytes);
    if (subfolder_view) ShowWaitCursor(false);
    const bool filtered = !filter_1.empty() || !filter_2.empty() || !filter_3.empty();
    PlaceCursorAndTitle(keepName, coll, filtered, placed, placedBytes);
    // A network level keeps its records: the row opened next takes its own.
    if (!network) net_enum.clear();
}

void FlistModel::PlaceCursorAndTitle(const std::string& keepName, const filelist::EntryCollection& coll,
                                     bool filtered, int placed, std::uint64_t placedBytes) {
    const int counted = filtered ? placed : coll.files;
    const std::uint64_t bytes = filtered ? placedBytes : coll.bytes;
    // The empty last row (the summary) is never the cursor, even when the
    // keep name is empty, as it is for a drive root.
    cursor_index = 0;
    for (int row = 1; row < entry_count - 1; ++row)
        if (platform::equalsIgnoringAsciiCase(filelist::slotText(name_slots_1, row), keepName)) cursor_index = row;
    ScrollToCursor();

    std::string title = cur_dir.size() > prev_dir.size() ? cur_dir : prev_dir;
    const std::size_t slash = platform::findLastChar(title, '\\');
    // A last part without a dot is taken for a folder and the active path becomes the title:
    // C:\docs is replaced, C:\docs\a.zip stays.
    if (slash != platform::npos && platform::findChar(title, '.', slash) == platform::npos) title = m_doc.ActivePath();
    if (IsFocused() && rebuild_count >= 2 && m_doc.update_mode != doc::kUpdateRunFromList) SetFrameTitle(title);
    title_text = title;

    // entry_count can equal list_capacity, so the arrays must have one row beyond the capacity for
    // the summary.
    entry_size[entry_count] = filelist::summarySizeField(bytes);
    entry_attr[entry_count] = 0;
    entry_extra[entry_count] = -1;
    char countText[32];
    if (placed < coll.files) std::snprintf(countText, sizeof countText, "%3d/%3d", placed, coll.files);
    else std::snprintf(countText, sizeof countText, "%3d", counted);
    StoreNameSlot(name_slots_3, entry_count, countText);
    StoreNameSlot(name_slots_1, entry_count, filtered ? filelist::filterExpression(filter_1, filter_2, filter_3) : "");
    StoreNameSlot(name_slots_2, entry_count, "");

    if (m_doc.macro_state == 0 && m_doc.ui) {
        if (m_doc.cmp_state > 1) m_doc.ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrCompareLegend));
        else if (!m_sourceNotice.empty()) m_doc.ui->setStatusText(platform::kPaneMessage, m_sourceNotice);
        else m_doc.ui->setStatusText(platform::kPaneMessage, std::string(countText) + " files");
    }
    // Both flags hold for one rebuild; ChooseShownPath has already used them.
    new_folder = 0;
    nav_flag = 0;
    // The inner max keeps the upper bound from falling below 10, as std::clamp is undefined when
    // its bounds are reversed.
    scroll_max = std::clamp(entry_count, 10, std::max(10, list_capacity));
    SetScrollRange(scroll_max);
}
