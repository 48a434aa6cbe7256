// The document core: construction with its fixed values, the instance slot,
// the text buffer, the display protocol, the new-document and save-query
// steps, and the exit-time normalisation and save of the layout values.
#include "doc/pkd_doc.h"

#include "doc/doc_state.h"
#include "doc/list_layout.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"
#include "platform/large_buffer.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/running_copies.h"
#include "platform/shared_block.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <new>

CPkdDoc* g_doc = nullptr;

namespace {


// The unzip library under its Linux name; absent, the own decoder serves.
constexpr const char* kUnzipLibrary = "libunzip32.so";

}  // namespace

CPkdDoc::CPkdDoc(platform::UiServices* uiServices, std::string instanceBlock) : ui(uiServices) {
    g_doc = this;
    clr_codes = "REBLBRGRPRGYPNYLSKYGCYORBKWTLG";
    clr_letters = "rftgvapyslcobwh";
    clr_names = res::LoadString(res::kStrColourNames);
    back_names = res::LoadString(res::kStrBackNames);
    item_names = res::LoadString(res::kStrItemNames);
    for (std::string& ext : picture_file) ext = "    ";
    BuildCidToSjisTable();
    std::fill(std::begin(timer_time), std::end(timer_time), 9999);  // no clock time matches
    if (GrowTextBuf(kTextBufInitial)) {
        text_buf[0] = 0;
    } else if (ui) {
        ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    unzip_dll = platform::DynamicLibrary(kUnzipLibrary);
    unzip_proc = unzip_dll.function<UnZipEntry>("UnZip");
    ClaimInstanceSlot(instanceBlock);
    prog_dir = platform::programFolder();
    m_runningCopies = std::make_unique<platform::RunningCopies>(platform::programFolderHost());
    RegisterToggleCommands();
    RegisterSettingsCommands();
    RegisterFileOpCommands();
    RegisterProgramCommands();
    RegisterSaveCommands();
    RegisterWebCommands();
}

CPkdDoc::~CPkdDoc() {
    if (m_instanceBlock) m_instanceBlock->release();
    img_bits.clear();
    img_bits_owner = 0;
    if (ftp_connected == 1) {
        ftp_conn.reset();
        inet_session.reset();
        ftp_connected = 0;
        if (FtpDriveOfPath(cur_dir_1) != 0) cur_dir_1 = "C:";
        if (FtpDriveOfPath(cur_dir_2) != 0) cur_dir_2 = "C:";
    }
    NormaliseLayoutForExit();
    // A start that never read the settings holds only construction values,
    // and a file that could not be read was replaced by defaults in memory:
    // saving them would overwrite the user's files with defaults.
    if (settings_loaded != 0 && no_autosave == 0 && win_height > 50) {
        if (!sys_unreadable) SaveSysSettings();
        if (!inf_unreadable) SaveInfSettings();
    }
    if (g_doc == this) g_doc = nullptr;
}

void CPkdDoc::ClaimInstanceSlot(const std::string& blockName) {
    inst_no = 0;
    if (blockName.empty()) return;
    m_instanceBlock = std::make_unique<platform::SharedBlock>(blockName);
    // With the block unavailable or every slot taken, the copy runs as
    // slot 0: the number only offsets the window cascade.
    if (std::optional<int> slot = m_instanceBlock->claimSlot()) inst_no = *slot;
}

bool CPkdDoc::WhileOnlyCopy(const std::function<void()>& work) const { return m_runningCopies->whileAlone(work); }

void CPkdDoc::NormaliseLayoutForExit() {
    if (doc::isVerticalLayout(list_split)) list_split -= doc::kLayoutVerticalOffset;
    if (list_split < doc::kLayoutList2WithText) list_split = doc::kLayoutList2WithText;
    if (side_view != 0) {
        win_left = norm_rect.left - 5 * inst_no;
        win_top = norm_rect.top - 20 * (inst_no & 3);
        win_width = norm_rect.right - norm_rect.left;
        win_height = norm_rect.bottom - norm_rect.top;
    }
    if (sort_1 > 9) sort_1 -= 10;
    if (sort_2 > 9) sort_2 -= 10;
    if (auto_flag < 0 || auto_flag > 1) auto_flag = 0;
    posi[1] = list_split + 10 * sort_1 + 100 * auto_flag + 200 * text_browser + 400 * rtf_view +
              1000 * sort_2;
    txfmode = line_sp_lead + 2 * auto_view;
    posi[12] = dir_sort;
    sys_val[21] = cur_dir_1;
    sys_val[22] = cur_dir_2;
}

BOOL CPkdDoc::OnNewDocument() {
    if (doc_state > doc::kDocNothingShown) {
        ActivePath().clear();
        if (!text_buf.empty()) text_buf[0] = 0;
        text_len = 0;
    }
    return TRUE;
}

BOOL CPkdDoc::SaveModified() {
    save_query = 1;
    update_mode = doc::kUpdateText;
    UpdateAllViews();
    if (save_query == 0) return FALSE;
    save_query = 0;
    if (g_frame && g_frame->clock_shift == 1 && ui) {
        int answer = ui->messageBox(res::LoadStr(res::kStrClockShifted), "", platform::MB_OKCANCEL);
        if (answer == platform::IDCANCEL) return FALSE;
    }
    return TRUE;
}

void CPkdDoc::RequestRedisplay() {
    update_mode = doc::kUpdateListRebuild;
    UpdateAllViews();
}

void CPkdDoc::UpdateAllViews() {
    // A pane may detach another while updating: walk a copy.
    const std::vector<doc::DocView*> views = m_views;
    for (doc::DocView* view : views) view->OnUpdate();
}

void CPkdDoc::AddView(doc::DocView* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CPkdDoc::RemoveView(doc::DocView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

bool CPkdDoc::GrowTextBuf(int capacity) {
    if (capacity < 0) return false;
    if (capacity <= text_cap) return true;
    try {
        text_buf.grow(static_cast<std::size_t>(capacity));
    } catch (const std::bad_alloc&) {
        return false;
    }
    text_cap = capacity;
    return true;
}

void CPkdDoc::ReloadDocument() {
    if (!services) return;
    services->OpenFileByType(img_tmp_path.empty() ? ActivePath() : img_tmp_path, 0);
}

std::string& CPkdDoc::ActivePath() { return active_side == 1 ? cur_path_1 : cur_path_2; }
