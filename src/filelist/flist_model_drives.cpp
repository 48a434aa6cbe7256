// The drive, FTP and network buttons of a list and the drive list, a
// pseudo-folder of the present drives, the pseudo-drives, the network root
// and the user folders with their kinds, labels and space.
#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/drive_table.h"
#include "platform/host_path.h"
#include "platform/volume.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <sys/stat.h>

namespace {

// Row indexes stay below this: addRow ignores an entry once row has reached 30, and ClearPaneRows
// blanks the unused rows up to the same limit.
constexpr int kDriveListRows = 30;
constexpr std::size_t kMaxLabel = 50;
// Slot entries from this number up are network drives, those below it FTP drives.
constexpr int kFirstNetSlot = 31;
constexpr int kUserFolderNames[] = {res::kStrDesktop,  res::kStrOneDrive, res::kStrDocuments,
                                    res::kStrMusic,    res::kStrPictures, res::kStrVideos,
                                    res::kStrDownloads};

// The pseudo-drive slot entries in the order the drive list looks at them.
constexpr int kSlotEntries[] = {26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43};

constexpr std::int64_t kMegabyte = 1048576;

// Position of a slot's closing "~": the first "~", or the next one when the
// first stands right after the drive (position 2).
std::size_t closingTilde(const std::string& slot) {
    // In "X:~abc~" the first tilde is at 2, so the search goes on from 3 and gives 6; "X:abc~"
    // gives 5 directly. Without a closing tilde the result is npos, which callers must test.
    const std::size_t first = slot.find('~');
    return first == 2 ? slot.find('~', 3) : first;
}

}  // namespace

// Fills the list's slots with row 0 as "..", then A:, the letters B to Z that have a volume or a
// usable slot, the network root and the user folders. The cursor row is picked up along the way by
// comparing with the current folder, which is cleared only at the end.
void FlistModel::OnDriveList() {
    if (rebuild_count == 0) rebuild_count = 2;
    drive_list_shown = 1;
    const filelist::VolumeSource& vols = Volumes();
    const char currentDrive = platform::driveLetterOf(platform::currentDirectory());
    int row = 1;
    int cursorRow = 0;
    // The size and time fields are reused here for free and total megabytes; -1 is passed as the
    // size where there is no figure. The second name slot is emptied so that no text from the
    // former list remains.
    auto addRow = [&](const std::string& name, const std::string& kind, std::int64_t size, std::int64_t extra) {
        if (row >= kDriveListRows) return;
        StoreNameSlot(name_slots_1, row, name);
        StoreNameSlot(name_slots_2, row, "");
        StoreNameSlot(name_slots_3, row, kind);
        entry_size[row] = size;
        entry_extra[row] = extra;
        entry_attr[row] = 0;
        ++row;
    };
    StoreNameSlot(name_slots_1, 0, "..");
    addRow("A:", "FD", -1, 0);
    for (char letter = 'B'; letter <= 'Z'; ++letter) {
        // The first slot in the order of kSlotEntries that starts with this letter wins.
        int slotEntry = -1;
        for (int entry : kSlotEntries) {
            if (!m_doc.sys_val[entry].empty() && m_doc.sys_val[entry][0] == letter) {
                slotEntry = entry;
                break;
            }
        }
        const std::string slot = slotEntry >= 0 ? m_doc.sys_val[slotEntry] : "";
        const std::size_t close = slotEntry >= 0 ? closingTilde(slot) : std::string::npos;
        const std::string drive = std::string(1, letter) + ":";
        // A volume that is present takes precedence; the slot alone makes a row only when there is
        // none.
        if (const std::optional<filelist::DriveVolume> v = vols.volume(letter)) {
            std::string label = v->label.substr(0, kMaxLabel);
            // The first network slot of this letter replaces the volume's label with its own name:
            // "Z:~docs~" has its closing tilde at 7, so four characters from position 3 give docs.
            // FTP slots are passed over.
            if (close != std::string::npos && close > 3) {
                for (int entry : kSlotEntries) {
                    const std::string& net = m_doc.sys_val[entry];
                    if (entry < kFirstNetSlot || net.empty() || net[0] != letter) continue;
                    const std::size_t netClose = closingTilde(net);
                    if (netClose != std::string::npos && netClose > 3) label = net.substr(3, netClose - 3);
                    break;
                }
            }
            if (letter == currentDrive) cursorRow = row;
            addRow(drive + " " + label, filelist::driveTypeText(v->type) + " [" + v->fileSystem + "]",
                   static_cast<std::int64_t>(v->freeBytes / kMegabyte), static_cast<std::int64_t>(v->totalBytes / kMegabyte));
        } else if (close != std::string::npos && close >= 5) {
            if (slotEntry >= kFirstNetSlot) {
                addRow(drive + "+" + slot.substr(3, close - 3), "Net", -1, 0);
            } else {
                // A digit from 0 to 3 at position 3 is not part of the name shown: "X:~1host~"
                // gives host. The closing tilde is at 5 or later here, so the name has at least
                // one character either way.
                const std::size_t from = slot[3] >= '0' && slot[3] <= '3' ? 4 : 3;
                addRow(drive + ">" + slot.substr(from, close - from), "FTP", -1, 0);
            }
        }
    }
    // Compared before addRow, which moves row on to the next entry.
    if (cur_dir == "NW:") cursorRow = row;
    addRow("NW:", "Net", -1, -1);
    for (int id : kUserFolderNames) addRow(res::LoadString(id), "dir", -1, -1);
    if (cur_dir == "A:") cursorRow = 0;
    // Row 0 is included in the count.
    entry_count = row;
    ClearPaneRows(row, kDriveListRows);
    cursor_index = cursorRow;
    ClearSelection(1);
    SetFrameTitle("Drive list");
    // Only now, since the cursor tests above still need the old folder.
    cur_dir.clear();
    head_name = res::LoadString(res::kStrDriveHead);
    head_kind = res::LoadString(res::kStrKindHead);
    head_size = res::LoadString(res::kStrFreeHead);
    head_date = res::LoadString(res::kStrTotalHead);
    ScrollToCursor();
}

void FlistModel::ShowDrive(const char* root) {
    cur_dir = root;
    RefreshAfterDriveChange();
}

void FlistModel::OnDriveA() { ShowDrive("A:"); }

void FlistModel::OnDriveC() { ShowDrive("C:"); }

void FlistModel::OnDriveD() { ShowDrive("D:"); }

void FlistModel::OnDriveE() { ShowDrive("E:"); }

void FlistModel::OnDriveF() { ShowDrive("F:"); }

void FlistModel::OnDriveG() { ShowDrive("G:"); }

void FlistModel::OnDriveH() { ShowDrive("H:"); }

bool FlistModel::OnUpdateDriveD() const { return Volumes().exists('D'); }

bool FlistModel::OnUpdateDriveE() const { return Volumes().exists('E'); }

bool FlistModel::OnUpdateDriveF() const { return Volumes().exists('F'); }

bool FlistModel::OnUpdateDriveG() const { return Volumes().exists('G'); }

bool FlistModel::OnUpdateDriveH() const { return Volumes().exists('H'); }

// An open connection is closed before the list changes to the slot's drive. An empty slot falls
// back to a letter by position, X for the first and Y and Z for the next two.
void FlistModel::ShowFtpSlot(int entry) {
    if (m_doc.ftp_connected == 1) Ftp().CloseInternet();
    const std::string& slot = m_doc.sys_val[entry];
    cur_dir = std::string(1, slot.empty() ? static_cast<char>('X' + entry - kSysFtp1) : slot[0]) + ":";
    RefreshAfterDriveChange();
}

void FlistModel::OnFtp1() { ShowFtpSlot(kSysFtp1); }

void FlistModel::OnFtp2() { ShowFtpSlot(kSysFtp1 + 1); }

void FlistModel::OnFtp3() { ShowFtpSlot(kSysFtp1 + 2); }

// The three FTP buttons are available only when their slot holds at least 24 characters; a shorter
// or empty one gives false.
bool FlistModel::OnUpdateFtp1() const { return m_doc.sys_val[kSysFtp1].size() >= 24; }

bool FlistModel::OnUpdateFtp2() const { return m_doc.sys_val[kSysFtp1 + 1].size() >= 24; }

bool FlistModel::OnUpdateFtp3() const { return m_doc.sys_val[kSysFtp1 + 2].size() >= 24; }
