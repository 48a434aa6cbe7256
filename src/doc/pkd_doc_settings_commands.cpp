// The document's settings commands: the settings dialog for colours,
// fonts, sizes and memory limits, the lists of the per-type programs and
// the jump records, the timed entries opened for editing, and the schedule
// in a second copy of the program.
#include "doc/pkd_doc.h"

#include "doc/list_layout.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <climits>
#include <cstdint>

namespace {

// A piece of a fixed-width name list, cut short at its end.
std::string piece(const std::string& names, std::size_t at, std::size_t width) {
    return at < names.size() ? names.substr(at, width) : std::string();
}

// entered x unit, held within int (the dialog's numbers are the user's).
int timesUnit(int entered, int unit) {
    const std::int64_t value = static_cast<std::int64_t>(entered) * unit;
    if (value > INT_MAX) return INT_MAX;
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// Points shown for a size index, and the index entered points give.
int pointsOfSizeIndex(int index) { return (index + 3) * 3 / 2; }
int sizeIndexOfPoints(int points) { return (2 * static_cast<std::int64_t>(points) + 1) / 3 - 3; }

// Every colour member the settings dialog can change.
struct ColourCopy {
    COLORREF list[14];
    COLORREF back[7];
    COLORREF clr[15];
};

COLORREF* listColours(CPkdDoc& d, int i) {
    COLORREF* members[] = {&d.normal, &d.hiden,   &d.rdonly,  &d.system,  &d.folder, &d.exefile, &d.onselct,
                           &d.ofselct, &d.ontitle, &d.oftitle, &d.flback, &d.txchar, &d.pass1,   &d.pass2};
    return members[i];
}

ColourCopy copyColours(CPkdDoc& d) {
    ColourCopy copy{};
    for (int i = 0; i < 14; ++i) copy.list[i] = *listColours(d, i);
    for (int i = 0; i < 7; ++i) copy.back[i] = d.back[i];
    for (int i = 0; i < 15; ++i) copy.clr[i] = d.clr[i];
    return copy;
}

void restoreColours(CPkdDoc& d, const ColourCopy& copy) {
    for (int i = 0; i < 14; ++i) *listColours(d, i) = copy.list[i];
    for (int i = 0; i < 7; ++i) d.back[i] = copy.back[i];
    for (int i = 0; i < 15; ++i) d.clr[i] = copy.clr[i];
}

// The captions of the colour items by byte position in item_names, in the
// order of the dialog's samples; the text background has none.
struct Caption {
    std::size_t at;
    std::size_t width;
};
constexpr Caption kCaptions[doc::SettingsFields::kSamples] = {
    {0, 16},  {16, 16}, {32, 16}, {48, 16}, {64, 16}, {136, 16}, {152, 16}, {88, 8},
    {96, 8},  {104, 8}, {112, 8}, {120, 8}, {128, 8}, {80, 8},   {0, 0},
};

}  // namespace

void CPkdDoc::RegisterSettingsCommands() {
    m_commands.add(res::kCmdSettings, [this] { OnSettings(); });
    m_commands.add(res::kCmdCheckAssociations, [this] { OnShowAssociations(); });
    m_commands.add(res::kCmdShowRegistrations, [this] { OnShowJumps(); });
    m_commands.add(res::kCmdTimerSettings, [this] { OnTimerSettings(); });
    m_commands.add(res::kCmdFtpSettings, [this] { OnRemoteSettings(); });
}

void CPkdDoc::OnSettings() {
    if (settings_loaded == 0) {
        settings_loaded = 1;
        LoadSettings();
    }
    if (!settings_ui) return;
    const ColourCopy kept = copyColours(*this);
    doc::SettingsFields f;
    for (int i = 0; i < doc::SettingsFields::kSamples; ++i)
        f.sample[i] = piece(item_names, kCaptions[i].at, kCaptions[i].width);
    f.list_font = btitle_name;
    f.reduced_font = stitle_name;
    f.prop_font = profnt;
    f.fixed_font = tblfnt;
    f.list_font_size = btitle_size / 10;
    f.reduced_font_size = stitle_size / 10;
    f.list_row_height = bttlht;
    f.reduced_row_height = sttlht;
    f.document_size = pointsOfSizeIndex(txtsiz);
    f.table_size = pointsOfSizeIndex(tblsiz);
    f.document_memory = indata / 102400;
    f.text_memory = outdata >> 20;
    f.image_file_memory = bmpfile >> 20;
    f.image_memory = bmpdata >> 20;
    if (!settings_ui->RunSettingsDialog(f)) {
        restoreColours(*this, kept);
        return;
    }
    btitle_name = f.list_font;
    stitle_name = f.reduced_font;
    profnt = f.prop_font;
    tblfnt = f.fixed_font;
    bttlht = f.list_row_height;
    sttlht = f.reduced_row_height;
    btitle_size = timesUnit(f.list_font_size, 10);
    stitle_size = timesUnit(f.reduced_font_size, 10);
    txtsiz = static_cast<int>(sizeIndexOfPoints(f.document_size));
    tblsiz = static_cast<int>(sizeIndexOfPoints(f.table_size));
    indata = timesUnit(f.document_memory, 102400);
    outdata = timesUnit(f.text_memory, 1048576);
    bmpdata = timesUnit(f.image_memory, 1048576);
    bmpfile = timesUnit(f.image_file_memory, 1048576);
    SaveInfSettings();
}

namespace {

// The lists fill the window: step back to a layout with the text pane to
// show the box.
void leaveListsOnly(CPkdDoc& d) {
    if (!doc::showsListsOnly(d.list_split)) return;
    d.list_split = doc::isVerticalLayout(d.list_split) ? doc::kLayoutVerticalList2WithText : doc::kLayoutList2WithText;
    if (g_frame) g_frame->OnListDisplay();
}

void showList(CPkdDoc& d, const std::string& text) {
    if (d.ui) d.ui->messageBox(text, "", platform::MB_OK | platform::MB_ICONQUESTION);
}

}  // namespace

void CPkdDoc::OnShowAssociations() {
    leaveListsOnly(*this);
    std::string text;
    for (int i = 1; i <= 9; ++i) text += sys_tag[i] + "\t" + sys_val[i] + "\n";
    showList(*this, text);
}

void CPkdDoc::OnShowJumps() {
    leaveListsOnly(*this);
    std::string text;
    for (int i = 11; i <= 25; ++i) {
        const std::string& tag = sys_tag[i];
        text += (tag.empty() ? std::string() : tag.substr(tag.size() - 1)) + "  " + sys_val[i] + "\n";
    }
    text += "-  " + sys_val[0] + "\n";
    text += res::LoadString(res::kStrJumpLegend);
    showList(*this, text);
}

void CPkdDoc::OnTimerSettings() {
    alt_font = 0;
    show_opt = 0;
    const std::string path = prog_dir + "\\Pelkad.tmr";
    if (services) services->OpenFileByType(path, 0);
    if (settings_ui) settings_ui->SetMainWindowTitle(path);
}

