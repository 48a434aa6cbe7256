// The timed entries file "Pelkad.tmr": thirty lines of a time (HHMM, 9999
// for none) and an action text, written in text mode (CR LF).
#include "doc/pkd_doc.h"

#include "doc/settings_text.h"
#include "platform/file.h"

#include <cstdio>

namespace {

constexpr int kSlots = 30;
constexpr int kMaxLines = 32;

}  // namespace

void CPkdDoc::WriteDefaultTimerFile() {
    std::string text = "control\r\n";
    for (int n = 1; n <= kSlots; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, "time%02d =  9999\tMSG:message\t\t\t//coment\r\n", n);
        text += line;
    }
    text += "#end/\r\n";
    if (platform::writeFileAtomic(prog_dir + doc::kTimerFile, text) != 0) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        timer_time[slot] = 9999;
        timer_msg[slot] = "MSG:message";
    }
}

// The timed slots in the order of the file's time lines, whatever their
// keys' numbers; the action ends at "/", a TAB or the line's end.
void CPkdDoc::LoadTimerFile() {
    std::string text;
    int err = doc::readSettingsFile(prog_dir + doc::kTimerFile, text);
    if (doc::isMissingFileError(err)) {
        WriteDefaultTimerFile();
        return;
    }
    if (err != 0) return;
    doc::LineReader lines(text);
    int slot = 0;
    for (int n = 0; n < kMaxLines && !lines.atEnd(); ++n) {
        std::string_view line = lines.next();
        if (line.substr(0, 5) == "#end/") break;
        if (line.substr(0, 4) != "time" || slot >= kSlots) continue;
        std::size_t end = doc::numberEnd(line, " ,/\t");
        timer_time[slot] = doc::readFieldNumber(line, end, 4);
        std::size_t from = end < line.size() ? end + 1 : end;
        timer_msg[slot] = std::string(line.substr(from, doc::findAny(line, from, "/\t") - from));
        ++slot;
    }
}
