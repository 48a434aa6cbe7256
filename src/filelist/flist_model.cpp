/*
 * Builds a list pane's model and brings it to its first rebuild: the constructor makes the arrays
 * and reads the macro text, and OnInitialUpdate settles the start folder, layout and window
 * placement before it ends in OnUpdate. Both panes work on one document, whose flist and
 * settings_loaded keep one-time work from running again for the second pane. Window requests go
 * through m_window and frame requests through g_frame; either may be null. On activation
 * IdentifyPaneSide publishes this pane's side and folder to the document, and IsFocused and
 * OtherPath read the sides kept there.
 */
#include "filelist/flist_model.h"
#include "convert/file_kind.h"

#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows of slack beyond list_capacity: the summary row at entry_count and
// the empty row before it always fit.
constexpr int kSlackRows = 10000 / filelist::kSlotBytes + 2;

}  // namespace

FlistModel::FlistModel(CPkdDoc& doc, int paneId) : m_doc(doc), pane_id(paneId), m_docFtp(doc) {
    RegisterCommands();
    AllocateArrays();
    ReadMacroFile();
    // The mark is set on the shared document before the cleaning, so a pane built later on the
    // same document skips it and leaves alone what the first has since put into the folder.
    if (m_doc.flist != 9000) {
        m_doc.flist = 9000;
        CleanWorkFolder();
    }
}

// Reads the document's program folder and source path, so the document must outlive this model.
FlistModel::~FlistModel() { RemoveTempFiles(); }

void FlistModel::AllocateArrays() {
    // With 256-byte slots the slack is 10000 / 256 + 2 = 41 rows, so a capacity of 9000 gives 9041
    // rows. The slots and the parallel arrays take the same row count, as one index serves them
    // all.
    const std::size_t rows = static_cast<std::size_t>(list_capacity) + kSlackRows;
    // Made anew, all zero (filelist::SlotBuffer).
    for (filelist::SlotBuffer* slots : {&name_slots_1, &name_slots_2, &name_slots_3})
        *slots = filelist::SlotBuffer(rows * filelist::kSlotBytes);
    entry_size.assign(rows, -1);
    entry_attr.assign(rows, 0);
    entry_extra.assign(rows, -1);
    entry_marked.assign(rows, 0);
    // Row 0 holds the parent entry from the start, which is why DrawListRows marks only from row 1
    // on.
    StoreNameSlot(name_slots_1, 0, "..");
}

void FlistModel::ReadMacroFile() {
    std::string text;
    if (m_doc.prog_dir.empty()) return;
    const platform::HostPath host = platform::toHostPath(m_doc.prog_dir + "\\Pelkad.mcr");
    // A missing or unreadable file leaves macro_line at -1, so no macro is armed.
    if (!host || platform::readWholeHostFile(host.path, text) != 0) return;
    filelist::parseMacroText(text, filelist::MacroText::file, macro_lines);
    // "PKD" in the first line arms the macro at its first line.
    if (macro_lines[0].rfind("PKD", 0) == 0) macro_line = 0;
}

void FlistModel::DrawListFrame(int active) {
    if (m_window) m_window->DrawListFrame(active);
}

void FlistModel::DrawListRows(int active) {
    // In the active list the cursor entry is always part of the selection
    // (unless Ctrl holds it apart); this is the model's, not the paint's.
    if (active && ctrl_held == 0 && cursor_index > 0 && cursor_index <= entry_count &&
        GetNameSlot(name_slots_1, cursor_index) != "..")
        entry_marked[static_cast<std::size_t>(cursor_index)] = 1;
    // The marking above happens even with no window attached, so a headless list has the same
    // selection.
    if (m_window) m_window->DrawListRows(active);
}

void FlistModel::SetFrameTitle(const std::string& title) {
    if (m_window) m_window->SetFrameTitle(title);
}

void FlistModel::ShowWaitCursor(bool on) {
    if (m_window) m_window->ShowWaitCursor(on);
}

RECT FlistModel::DesktopRect() const { return m_window ? m_window->DesktopRect() : RECT{}; }

RECT FlistModel::WindowRect() const { return m_window ? m_window->WindowRect() : RECT{}; }

int FlistModel::CheckEscAbort() { return g_frame ? g_frame->CheckEscAbort() : 0; }

int FlistModel::StoreNameSlot(filelist::SlotBuffer& buffer, int row, const std::string& name) {
    if (row < 0) return 0;
    filelist::putSlot(buffer, row, name);
    // The result packs row and length: row 2 with "abc" gives 2 * 256 + 3 = 515. The length is
    // capped at 255 so that it cannot run into the next row's range.
    return row * filelist::kSlotBytes + static_cast<int>(std::min<std::size_t>(name.size(), 255));
}

std::string FlistModel::GetNameSlot(const filelist::SlotBuffer& buffer, int row) {
    return std::string(filelist::slotText(buffer, row));
}

void FlistModel::CopyNameSlot(filelist::SlotBuffer& target, const filelist::SlotBuffer& source, int targetRow,
                              int sourceRow) {
    if (targetRow < 0 || sourceRow < 0) return;
    const std::size_t t = static_cast<std::size_t>(targetRow) * filelist::kSlotBytes;
    const std::size_t s = static_cast<std::size_t>(sourceRow) * filelist::kSlotBytes;
    // Both whole slots must lie inside their buffers, since the copy takes all 256 bytes whatever
    // the name's length; otherwise the target stays as it was.
    if (t + filelist::kSlotBytes > target.size() || s + filelist::kSlotBytes > source.size()) return;
    std::memcpy(target.data() + t, source.data() + s, filelist::kSlotBytes);
}

bool FlistModel::IsFocused() const { return side == m_doc.focus_side && list_active > 0; }

// Goes by the document's active side, not by this pane's own, and returns a reference, so an
// assignment changes the document's path.
std::string& FlistModel::OtherPath() { return m_doc.active_side == 1 ? m_doc.cur_path_2 : m_doc.cur_path_1; }

void FlistModel::IdentifyPaneSide(int makeActive) {
    if (pane_id == m_doc.list1_pane_id) {
        side = 1;
    } else if (pane_id == m_doc.list2_pane_id) {
        side = 2;
    } else {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrCannotOpenFolder), "", platform::MB_OK);
        side = 0;
    }
    // Needs list_active to be current: OnActivateView sets it first, so a pane being left does not
    // claim the focus.
    if (list_active > 0) m_doc.focus_side = side;
    (side == 1 ? m_doc.cur_dir_1 : m_doc.cur_dir_2) = cur_dir;
    if (makeActive == 1) m_doc.active_side = side;
}

void FlistModel::ClearSelection(int endCompare) {
    // Clears the capacity's rows but not the slack rows behind them. click_order keeps its old
    // values, which count for nothing once click_count is 0.
    std::fill(entry_marked.begin(), entry_marked.begin() + list_capacity, 0);
    click_count = 0;
    if (endCompare == 1) {
        if (m_doc.cmp_state > 1) m_doc.cmp_names.clear();
        m_doc.cmp_state = 0;
    }
}

void FlistModel::OnActivateView(BOOL activate) {
    DrawListRows(activate ? 1 : 0);
    DrawListFrame(activate ? 1 : 0);
    list_active = activate ? 1 : 0;
    if (!activate) {
        IdentifyPaneSide(0);
        return;
    }
    // The refresh comes before the request is reset to 0, and before this pane becomes the active
    // side.
    if (m_doc.pane_switch == 2) RefreshList();
    m_doc.pane_switch = 0;
    IdentifyPaneSide(1);
    if (rebuild_count >= 2) SetFrameTitle(title_text);
    if (rebuild_count >= 1 && m_doc.macro_state == 0 && g_frame)
        g_frame->UpdateToolbarButtons(m_doc.FileTypeOfName(m_doc.ActivePath()), m_doc.src_view, 1);
}

void FlistModel::OnSize(unsigned, int cx, int cy) {
    client_width = cx;
    client_height = cy;
    if (m_doc.text_slot <= 0) return;
    // Heights from 5 to 10 change nothing, so a list resized around one limit does not flip
    // between the two layouts.
    if (cy > 10 && m_doc.list_split == doc::kLayoutTextOnly) m_doc.list_split = doc::kLayoutListsWithText;
    else if (cy < 5 && m_doc.list_split == doc::kLayoutListsWithText) m_doc.list_split = doc::kLayoutTextOnly;
}

RECT FlistModel::SavedFrameRect() const {
    int x = m_doc.win_left, y = m_doc.win_top, width = m_doc.win_width, height = m_doc.win_height;
    if (m_doc.side_view == 0) {
        // Further copies of the program open a little offset from the first.
        x += 5 * m_doc.inst_no;
        y += 20 * (m_doc.inst_no % 4);
    }
    const RECT desktop = DesktopRect();
    if (x < 0 || x > desktop.right - 50) x = 50;
    if (y < 0 || y > desktop.bottom - 50) y = 50;
    // On a desktop 1920 wide a saved width of 1915 exceeds 1910 and becomes 1820.
    if (width < 50 || width > desktop.right - 10) width = desktop.right - 100;
    if (height < 50 || height > desktop.bottom - 10) height = desktop.bottom - 100;
    // Comes last so that a macro start overrides both the saved and the corrected values.
    if (m_doc.macro_start > 0) x = 10, y = 10, width = 200, height = 30;
    return {x, y, x + width, y + height};
}

void FlistModel::OnInitialUpdate() {
    // fullStart: this pane loads the settings and places the window;
    // takeStart: it takes the start folder (not once both panes started).
    bool fullStart = false, takeStart = false;
    // Taken before settings_loaded is overwritten below; it tells a true first load (0) from a
    // reload (9).
    const bool firstLoad = m_doc.settings_loaded == 0;
    // The first pane finds 0 or 9 and leaves 1, the second finds 1 and leaves 2, and a later call
    // finds 2 and takes neither start.
    if (m_doc.settings_loaded == 1) {
        m_doc.settings_loaded = 2;
        takeStart = true;
    } else if (m_doc.settings_loaded == 0 || m_doc.settings_loaded == 9) {
        m_doc.EnsureSettingsLoaded(0);
        m_doc.settings_loaded = 1;
        fullStart = takeStart = true;
    }
    if (fullStart && (m_doc.side_view != 0 || m_doc.start_mode == 8)) {
        if (m_doc.start_mode == 8) m_doc.start_mode = 0;
        m_doc.norm_rect = {m_doc.win_left, m_doc.win_top, m_doc.win_left + m_doc.win_width,
                           m_doc.win_top + m_doc.win_height};
        const int view = m_doc.side_view;
        // Rewritten before OnSideDisplay runs: 1 becomes 9, 0 becomes 2, 4 and 5 stay, and other
        // values become 1.
        m_doc.side_view = view == 1 ? 9 : view == 0 ? 2 : view == 4 || view == 5 ? view : 1;
        if (g_frame) g_frame->OnSideDisplay();
    }
    if (takeStart) {
        if (fullStart) m_doc.no_autosave = 0;
        const bool sideOne = pane_id == m_doc.list1_pane_id;
        const std::string& fixed = m_doc.sys_val[sideOne ? 23 : 24];
        // Entries 23 and 24 win over 21 and 22, which serve only while the former are empty.
        const std::string start = !fixed.empty() ? fixed : m_doc.sys_val[sideOne ? 21 : 22];
        cur_dir = prev_dir = cur_file = cursor_name = start;
    }
    if (fullStart) {
        std::string arg = start_argument;
        if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') arg = arg.substr(1, arg.size() - 2);
        if (!arg.empty()) {
            cur_file = arg;
            const std::size_t slash = platform::findLastChar(arg, '\\');
            // "C:\a.txt" has its last backslash at 2 and gives the folder "C:". An argument
            // without a backslash, or with one before position 2, keeps the start folder chosen
            // above.
            if (slash != platform::npos && slash >= 2) cur_dir = arg.substr(0, slash);
            if (m_doc.start_mode == 2) {
                if (m_doc.list_split == doc::kLayoutVerticalTextOnly) m_doc.list_split = doc::kLayoutVerticalListsWithText;
            } else if (m_doc.start_mode != 3) {
                m_doc.list_split = doc::isVerticalLayout(m_doc.list_split) ? doc::kLayoutVerticalTextOnly : doc::kLayoutTextOnly;
                // Must follow the reset to 0 in the start-folder step, which would otherwise undo
                // it.
                m_doc.no_autosave = 1;
            }
        } else if (m_doc.list_split == doc::kLayoutTextOnly) {
            m_doc.list_split = doc::kLayoutListsWithText;
        } else if (m_doc.list_split == doc::kLayoutVerticalTextOnly) {
            m_doc.list_split = doc::kLayoutVerticalListsWithText;
        }
        if (firstLoad) m_doc.EnsureHintFile(0);
        if (g_frame) g_frame->PlaceWindow(SavedFrameRect());
        // The layout is stored one lower before OnListDisplay is called; the two tests below wrap
        // a value that falls off the front of its group to that group's text-only layout.
        m_doc.list_split -= 1;
        if (m_doc.list_split < doc::kLayoutList2WithText) m_doc.list_split = doc::kLayoutTextOnly;
        else if (m_doc.list_split == doc::kLayoutVertical) m_doc.list_split = doc::kLayoutVerticalTextOnly;
        if (g_frame) g_frame->OnListDisplay();
    }
    SetScrollRange(500);
    new_folder = 0;
    // Entry paths are joined as folder + "\" + name, so a kept backslash would be doubled.
    if (cur_dir == "C:\\") cur_dir = "C:";
    if (!m_doc.prog_dir.empty()) {
        // The parent folder has to be made before BACKUP inside it.
        platform::createFolder(m_doc.prog_dir + "\\TMP");
        platform::createFolder(m_doc.prog_dir + "\\TMP\\BACKUP");
    }
    m_doc.redraw_cnt = 2;
    ClearSelection(1);
    // A key macro started from the list keeps its mode, because OnUpdate would otherwise see an
    // ordinary load.
    if (!(m_doc.update_mode == doc::kUpdateRunFromList && m_doc.doc_kind == convert::kKindKeyMacro)) m_doc.update_mode = doc::kUpdateAfterLoad;
    OnUpdate();
}
