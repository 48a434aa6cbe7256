// The document's entry into LZH archives: the LZH archiver library when it
// loads (extracting, or adding a folder in mode 1), else the system's own
// decoder (codecs/archive/lzh_extract.h), which only extracts: mode 1
// without the library fails.
//
// Either way the process's current folder ends in the extraction: the
// library path leaves it at the folder argument, the own decoder at the
// folder of the last file it wrote, whose path as the archive names it it
// also leaves in mb_buf. The lists show that current folder.

#include "doc/pkd_doc.h"

#include "codecs/archive/lzh_error.h"
#include "codecs/archive/lzh_extract.h"
#include "platform/dynamic_library.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstring>

namespace {

// The LZH library under its Linux name.
constexpr const char* kUnlhaLibrary = "libunlha32.so";

std::string unlhaCommand(const std::string& archive, const std::string& target, int mode) {
    if (mode == 1) return "a -x -r1 \"" + archive + "\" \"" + target + "\"";
    return "x \"" + archive + "\" -a1 \"" + target + "\" *.*";
}

// The folder without the "\" the lists end it with (a drive's root keeps it).
std::string withoutTrailingSeparator(const std::string& folder) {
    const std::size_t last = platform::findLastChar(folder, '\\');
    const bool trailing = last != platform::npos && last + 1 == folder.size() && last > 0 && folder[last - 1] != ':';
    return trailing ? folder.substr(0, last) : folder;
}

// `text` in `buffer` with its NUL, cut at a character start to fit.
void copyCut(const std::string& text, unsigned char* buffer, std::size_t capacity) {
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = length + platform::charLength(text, length);
        if (next >= capacity) break;
        length = next;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
}

}  // namespace

int CPkdDoc::RunLzhCommand(const std::string& archive, const std::string& target, int mode,
                           const codecs::archive::ExistingFileQuestion& existingFile) {
    const platform::DynamicLibrary library(kUnlhaLibrary);
    if (const auto unlha = library.function<UnZipEntry>("Unlha")) {
        std::vector<char> output(32768, '\0');
        const int result = unlha(nullptr, unlhaCommand(archive, target, mode).c_str(), output.data(), 32767);
        platform::setCurrentDirectory(target);
        return result;
    }
    // The own code makes no archives. Extracting in their place, as an
    // add would have run, could overwrite the very files to be added.
    if (mode == 1) return -1;
    platform::createFolder(target);
    platform::setCurrentDirectory(target);
    codecs::archive::LzhOptions options;
    options.namesUtf8 = list_utf8 != 0;
    options.existingFile = existingFile;
    options.progress = [this](const std::string& name, std::uint64_t) {
        if (ui) ui->setStatusText(platform::kPaneMessage, name);
        return !(g_frame && g_frame->CheckEscAbort());
    };
    const codecs::archive::LzhExtraction x =
        codecs::archive::extractLzhFile(archive, withoutTrailingSeparator(target), options);
    if (ui) ui->setStatusText(platform::kPaneMessage, "");
    if (x.error == codecs::archive::kErrOpen) return -1;
    copyCut(x.lastFolderName, mb_buf, sizeof mb_buf);
    if (!x.lastFolder.empty()) platform::setCurrentDirectory(x.lastFolder);
    if (existingFile) ReportUnextracted(x.refused, x.duplicates);
    if (!x.error.empty() && ui) {
        const bool needsLibrary = x.error == codecs::archive::kErrLzhMethod;
        ui->messageBox(needsLibrary ? res::LoadString(res::kStrLzhNeedsLibrary) : x.error, "", platform::MB_OK);
    }
    return 0;
}
