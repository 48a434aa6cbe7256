// Opening the command-line argument: the framework hands the program's
// argument (and, once the settings are loaded, a recent-file entry) to
// OnOpenDocument. Trailing marks choose a start mode and are cut off; an
// address, a schedule file, a key-macro start file and a file on an FTP
// pseudo-drive are told apart; the first open creates the hint file.
#include "doc/pkd_doc.h"

#include "doc/doc_state.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"
#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/sjis.h"

#include <string_view>

namespace {

constexpr const char* kHintFile = "\\DUdumy.txt";
constexpr std::string_view kHintText = "Please double click the address, or click the file name";

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool isTrailingMark(std::string_view tail) {
    return tail == "##" || tail == "#R" || tail == "#L" || tail == "$$" || tail == "$R";
}

// The start mode a name's trailing mark chooses, 0 for none.
int startModeOf(std::string_view name) {
    if (name == "$$") return 2;
    if (endsWith(name, "##")) return 1;
    if (endsWith(name, "$$")) return 3;
    if (endsWith(name, "#R")) return 4;
    if (endsWith(name, "#L")) return 5;
    return 0;
}

// A name with no drive and no server: taken from the program folder when
// no such file is in the working folder.
bool isRelativeName(std::string_view name) {
    const bool drive = name.size() >= 2 && name[1] == ':';
    return !drive && !name.starts_with("\\");
}

std::string unquoted(const std::string& line) {
    if (line.size() > 2 && line.front() == '"' && line.back() == '"') return line.substr(1, line.size() - 2);
    return line;
}

}  // namespace

BOOL CPkdDoc::OnOpenDocument(const std::string& pathName) {
    list_img_state = 1;
    const std::string line = unquoted(cmd_line);
    const bool unloaded = settings_loaded == 0;
    std::string name = unloaded ? line : pathName;
    if (unloaded && line != "$$" && line != "$R") EnsureHintFile(1);
    if (unloaded) OnNewDocument();

    const bool address = line.size() >= 7 && line.starts_with("http://");
    if (address) {
        doc_state = doc::kDocFileShown;
        AddToHistory(line);
        if (services) services->OpenAddress(line);
    }
    if (name != "$$" && name != "$R") list_img_state = 0;
    if (name.size() > 7)
        macro_start = endsWith(name, "#0.rmc") ? 1 : endsWith(name, "#0.+rmcx") || endsWith(name, "#0.+rmcz") ? 2 : 0;

    const std::string marked = name;
    if (name.size() > 2 && isTrailingMark(std::string_view(name).substr(name.size() - 2))) {
        const std::size_t before = name.size() - 3;
        if (name[before] == '\\' && platform::isCharStart(name, before))
            name.clear();
        else
            name.erase(name.size() - 2);
    }

    const std::string fileName = SplitPath(name, 1);
    if (name.size() > 5 && endsWith(fileName, "sch")) {
        if (settings_loaded == 0) LoadSettings();
        if (g_frame) g_frame->StartFrameTimer(1);
        show_opt = scroll_req;
        alt_font = 0;
        list_img_state = 2;
        if (unloaded) start_mode = 8;
    }
    if (settings_loaded == 0) {
        if (const int mode = startModeOf(marked)) start_mode = mode;
    }

    if (!address && name.size() > 2 && name != "$$" && name != "$R") {
        show_opt = 0;
        // The program folder serves relative names only: a missing path
        // with a drive (an FTP pseudo-drive among them) stays as given.
        if (isRelativeName(name) && !platform::pathExists(name)) name = prog_dir + "\\" + name;
        const BOOL connectedBefore = ftp_connected;
        OpenFileByType(name, 0);
        if (connectedBefore == 0 && ftp_connected != 0) OpenFileByType(name, 0);
        EnsureSettingsLoaded(1);
        if (FtpDriveOfPath(name) != 0 && ftp_connected == 0 && g_frame) g_frame->StartFtpStartTimer();
    } else if (settings_loaded == 0) {
        EnsureSettingsLoaded(1);
    }
    update_mode = doc::kUpdateText;
    return TRUE;
}

void CPkdDoc::EnsureHintFile(int mode) {
    if (mode == 2 && web_hist_line[0] == 0) return;
    const std::string name = prog_dir + kHintFile;
    platform::File existing;
    if (existing.open(name, platform::File::Mode::ReadWrite) != platform::kErrorFileNotFound) return;
    platform::File hint(name, platform::File::Mode::WriteCreate);
    if (hint.isOpen()) hint.write(kHintText);
}
