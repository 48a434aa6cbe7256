// The system settings file "Pelkad.sys": the positional entries (programs
// per type, jump folders, start folders, home page, FTP and network slots,
// the cipher key entry) and the layout values posi, as a scrambled text.
// Also the settings loader that reads all three settings files.
//
// The file holds the cipher key entry, so it is written owner-only and
// never shown or logged. It is read whole and by length: a file of many
// long entries is far above the few thousand bytes a fixed read would
// take, and a cut read would be written back shortened at exit. A file
// that is there but cannot be read keeps what it holds: the user is told,
// and the exit-time save leaves it alone.
#include "doc/pkd_doc.h"

#include "doc/list_layout.h"
#include "doc/settings_text.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>

namespace {

constexpr int kWrittenEntries = 44;
constexpr int kReadEntries = 50;
constexpr int kNoFixedTag = 10;
constexpr int kKeyEntry = 29;
constexpr int kMaxPosiLines = 50;
constexpr int kPosiDigits = 4;  // the places a posi number is read from
constexpr unsigned kOwnerOnly = 0600;

constexpr const char* kTags[kWrittenEntries] = {
    "sch",  "ppt",  "doc",  "xls",  "rtf",  "pdf",  "htm",  "pict", "mid",  "A/V",  "",
    "dir1", "dir2", "dir3", "dir4", "dir5", "dir6", "dir7", "dir8", "dir9", "dir0", "dirX",
    "dirY", "dirA", "dirB", "dir@", "ftp1", "ftp2", "ftp3", "PWRD", "NAME", "ntwJ", "ntwK",
    "ntwL", "ntwM", "ntwN", "ntwO", "ntwP", "ntwQ", "DATE", "ntwR", "ntwS", "ntwT", "ntwU",
};

// The posi lines: key character, number format and comment.
constexpr const char* kPosiFormats[13] = {
    nullptr,
    "posi1  =  %5d\t\t//list split(0-3:list normal,split,full,off 1*:side 1**:4*rtf+2*http+auto)\n",
    "posi2  =  %3d\t\t//window left\n",
    "posi3  =  %3d\t\t//window top\n",
    "posi4  =  %3d\t\t//window width\n",
    "posi5  =  %3d\t\t//window height\n",
    "posi6  =  %3d\t\t//f_list height\n",
    "posi7  =  %3d\t\t//txfmode\n",
    "posi8  =  %8d\t\t//prspace1\n",
    "posi9  =  %8d\t\t//prspace2\n",
    "posi:  =  %8d\t\t//prspace2\n",
    "posi;  =  %8d\t\t//f_list_d\n",
    "posi<  =  %8d\t\t//dir_sort\n",
};

constexpr int kPosiMissing[13] = {0, 401, 100, 50, 770, 690, 128, 0, 101, 201, 0, 0, 0};
constexpr int kPosiPresent[13] = {0, 601, 100, 50, 770, 690, 128, 0, 101, 201, 0, 0, 0};

// The scramble: each byte is stored as plain + k(position) modulo 256.
unsigned char scrambleKey(std::size_t position) {
    return static_cast<unsigned char>(position * 29 + 0x5A);
}

std::string scramble(const std::string& plain) {
    std::string out(plain.size(), '\0');
    for (std::size_t i = 0; i < plain.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) + scrambleKey(i));
    return out;
}

// The whole plain text: every byte a value may hold, 255 included, is
// data, so no byte value can end the read early.
std::string unscramble(const std::string& stored) {
    std::string out(stored.size(), '\0');
    for (std::size_t i = 0; i < stored.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(stored[i]) - scrambleKey(i));
    return out;
}

// A value is one line of the file: a line end inside it would shift every
// later entry by one.
std::string oneLine(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c != '\r' && c != '\n' && c != '\0') out += c;
    }
    return out;
}

std::string programEntryDefault(int entry) {
    switch (entry) {
    case 1: return "C:\\Program Files\\Microsoft Office\\Office\\POWERPNT.EXE";
    case 2:
    case 4: return "C:\\Program Files\\Microsoft Office\\Office\\WINWORD.EXE";
    case 3: return "C:\\Program Files\\Microsoft Office\\Office\\EXCEL.EXE";
    case 5: return "C:\\Program Files\\Adobe\\Acrobat 5.0\\Reader\\AcroRd32.exe";
    case 6: return "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE";
    case 7: return "C:\\WINDOWS\\PBRUSH.EXE";
    default: return "C:\\Program Files\\Windows Media Player\\wmplayer.exe";
    }
}

}  // namespace

void CPkdDoc::LoadSettings() {
    sys_val[0] = prog_dir + "\\Pelkad.sch";
    for (int i = 1; i <= 9; ++i) sys_val[i] = programEntryDefault(i);
    for (int i = 11; i <= 13; ++i) sys_val[i] = "C:";
    sys_val[21] = sys_val[22] = "C:";
    sys_val[23].clear();
    sys_val[24].clear();
    sys_val[25] = prog_dir + "\\index.rtf";
    for (int i = 0; i < 3; ++i) sys_val[26 + i] = std::string(1, static_cast<char>('X' + i)) + ":/";
    sys_val[kKeyEntry] = "TOMBALUX";
    sys_val[30].clear();
    for (int i = 31; i <= 38; ++i) sys_val[i] = std::string(1, static_cast<char>('J' + i - 31)) + ":/";
    sys_val[39].clear();
    for (int i = 40; i <= 43; ++i) sys_val[i] = std::string(1, static_cast<char>('R' + i - 40)) + ":/";
    for (int i = 1; i <= 12; ++i) posi[i] = kPosiMissing[i];
    for (int slot = 0; slot < 10; ++slot) {
        timer_time[slot] = 9999;
        timer_msg[slot] = "message " + std::to_string(slot);
    }

    const int sysError = LoadSysFile();
    ApplyFtpLetters();
    if (sys_val[kKeyEntry].size() > 11)
        key_nosave = sys_val[kKeyEntry].compare(sys_val[kKeyEntry].size() - 4, 4, "    ") == 0;
    UnpackLayoutValues();
    LoadTimerFile();
    const int infError = LoadInfSettings();
    NoteUnreadableSettings(sysError, infError);
}

void CPkdDoc::NoteUnreadableSettings(int sysError, int infError) {
    std::string names;
    auto note = [&](int error, bool& unreadable, const char* file) {
        bool now = error != 0 && !doc::isMissingFileError(error);
        if (now && !unreadable) names += "\n" + prog_dir + file;
        unreadable = now;
    };
    note(sysError, sys_unreadable, doc::kSysFile);
    note(infError, inf_unreadable, doc::kInfFile);
    if (!names.empty() && ui) {
        ui->messageBox(res::LoadString(res::kStrSettingsUnreadable) + names, "",
                       platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
}

int CPkdDoc::LoadSysFile() {
    std::string stored;
    int err = doc::readSettingsFile(prog_dir + doc::kSysFile, stored);
    if (doc::isMissingFileError(err)) {
        SaveSysSettings();
        OnAutoAssociations();
        return 0;
    }
    // An unreadable file is left alone: the defaults serve this run.
    if (err != 0) return err;
    std::string text = unscramble(stored);
    if (text.size() > 10) LoadSysEntries(text);
    return 0;
}

void CPkdDoc::LoadSysEntries(std::string_view text) {
    std::size_t pos = 0;
    for (int entry = 0; entry < kReadEntries && pos < text.size(); ++entry) {
        std::size_t tagEnd = text.find_first_of(std::string_view("\t\r\n\0", 4), pos);
        if (tagEnd == std::string_view::npos) tagEnd = text.size();
        if (text.substr(pos, 4) == "posi") break;
        sys_tag[entry] = std::string(text.substr(pos, tagEnd - pos));
        pos = tagEnd;
        if (pos < text.size() && text[pos] == '\t') ++pos;
        std::size_t valueEnd = text.find_first_of(std::string_view("\r\n\0", 3), pos);
        if (valueEnd == std::string_view::npos) valueEnd = text.size();
        sys_val[entry] = std::string(text.substr(pos, valueEnd - pos));
        pos = valueEnd;
        if (pos < text.size() && text[pos] == '\0') {
            pos = text.size();
            break;
        }
        // The value's line end, and one more CR or LF: CR LF files, and the
        // empty line before the posi block.
        for (int i = 0; i < 2 && pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'); ++i) ++pos;
    }
    if (sys_val[21].empty()) sys_val[21] = "C:";
    if (sys_val[22].empty()) sys_val[22] = "C:";
    cur_dir_1 = sys_val[23].empty() ? sys_val[21] : sys_val[23];
    cur_dir_2 = sys_val[24].empty() ? sys_val[22] : sys_val[24];
    for (int i = 1; i <= 12; ++i) posi[i] = kPosiPresent[i];

    doc::LineReader lines(text.substr(pos));
    int counted = 0;
    while (!lines.atEnd() && counted < kMaxPosiLines) {
        std::string_view line = lines.next();
        if (line.substr(0, 5) == "#end/") break;
        if (line.size() <= 6 || line.substr(0, 4) != "posi") continue;
        int index = line[4] - '0';
        int value = doc::readFieldNumber(line, doc::numberEnd(line, " ,/\t"), kPosiDigits, true);
        if (index >= 1 && index <= 12) posi[index] = value;
        ++counted;
    }
}

void CPkdDoc::UnpackLayoutValues() {
    auto_flag = 0;
    side_view = 0;
    sort_2 = posi[1] / 1000;
    int hundreds = posi[1] / 100 % 10;
    rtf_view = (hundreds >> 2) & 1;
    text_browser = (hundreds >> 1) & 1;
    sort_1 = posi[1] / 10 % 10;
    list_split = posi[1] % 10;
    switch (start_mode) {
    case 1: side_view = 2; start_mode = 0; break;
    case 2: list_split += doc::kLayoutVerticalOffset; break;
    case 3: list_split = doc::kLayoutVerticalTextOnly; break;
    case 4:
    case 5: side_view = start_mode; start_mode = 0; break;
    default: break;
    }
    line_sp_lead = txfmode & 1;
    auto_view = (txfmode >> 1) & 1;
    prspace1 = posi[8];
    prspace2 = posi[9];
    prspace3 = posi[10];
    f_list_d = posi[11];
    dir_sort = posi[12];
}

void CPkdDoc::EnsureSettingsLoaded(int how) {
    if (settings_loaded != 0) return;
    LoadSettings();
    if (how != 2) settings_loaded = 9;
    if (how == 1 && !doc::isVerticalLayout(list_split)) list_split = doc::kLayoutTextOnly;
}

std::string CPkdDoc::SysSettingsText() {
    std::string text;
    for (int i = 0; i < kWrittenEntries; ++i) {
        if (i != kNoFixedTag) sys_tag[i] = kTags[i];
        std::string value = oneLine(sys_val[i]);
        if (i == kKeyEntry && key_nosave == 1 && value.size() > 7) value = value.substr(0, 8) + "    ";
        text += oneLine(sys_tag[i]) + "\t" + value + "\n";
    }
    text += "\n";
    // A value beyond the places the loader reads is stored as the nearest
    // one they hold, so the next write gives the same bytes.
    for (int i = 1; i <= 12; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, kPosiFormats[i], doc::nearestFieldValue(posi[i], kPosiDigits, true));
        text += line;
    }
    text += "#end/\n";
    return text;
}

void CPkdDoc::SaveSysSettings() {
    // A file that cannot be written stays as it was; one written here
    // holds this run's entries, so the exit-time save may replace it.
    if (platform::writeFileAtomic(prog_dir + doc::kSysFile, scramble(SysSettingsText()), kOwnerOnly) == 0)
        sys_unreadable = false;
}
