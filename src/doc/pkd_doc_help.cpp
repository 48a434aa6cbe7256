// The window menu's help, release notes and system information: the help
// document opened in a second copy of the program (the program carries one
// in Japanese and writes it into the program folder when none is there),
// the release notes of the program folder in the text pane, and the memory
// state and system version in a box.
//
// The memory lines keep the layout of the system's memory status: the
// physical memory is the kernel's total and available memory, the page
// file its swap space, the virtual memory its commit limit and what is
// left of it; the load is the share of physical memory in use.
#include "doc/pkd_doc.h"

#include "codecs/archive/one_entry_zip.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/ui_services.h"
#include "res/help_document.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace {

constexpr std::uint64_t kKilobytesPerMegabyte = 1024;

// The kilobytes of one "Key:   123 kB" line of a meminfo text; 0 when
// the key is missing or its number does not read.
std::uint64_t meminfoKilobytes(std::string_view text, std::string_view key) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') continue;
        line.remove_prefix(key.size() + 1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        std::uint64_t value = 0;
        const auto parsed = std::from_chars(line.data(), line.data() + line.size(), value);
        return parsed.ec == std::errc() ? value : 0;
    }
    return 0;
}

long long megabytes(std::uint64_t kilobytes) { return static_cast<long long>(kilobytes / kKilobytesPerMegabyte); }

std::string memoryText(std::string_view meminfo) {
    const std::uint64_t total = meminfoKilobytes(meminfo, "MemTotal");
    std::uint64_t available = meminfoKilobytes(meminfo, "MemAvailable");
    if (available == 0) available = meminfoKilobytes(meminfo, "MemFree");
    if (available > total) available = total;
    const std::uint64_t commitLimit = meminfoKilobytes(meminfo, "CommitLimit");
    const std::uint64_t committed = meminfoKilobytes(meminfo, "Committed_AS");
    const std::uint64_t commitFree = committed < commitLimit ? commitLimit - committed : 0;
    const int load = total == 0 ? 0 : static_cast<int>(100.0L * static_cast<long double>(total - available) /
                                                        static_cast<long double>(total));
    char text[512];
    std::snprintf(text, sizeof text,
                  "Memory \t      free   /  total\r\nPhysical\t   %04lldMB/%04lldMB\r\nPage file\t   %04lldMB/%04lldMB\r\n"
                  "Virtual    \t   %04lldMB/%04lldMB\r\nLoad    \t   %2d%%",
                  megabytes(available), megabytes(total), megabytes(meminfoKilobytes(meminfo, "SwapFree")),
                  megabytes(meminfoKilobytes(meminfo, "SwapTotal")), megabytes(commitFree), megabytes(commitLimit),
                  load);
    return text;
}

std::string versionText(const std::string& osReleaseHostPath) {
    std::string osRelease;
    if (platform::readWholeHostFile(osReleaseHostPath, osRelease) != 0) return "open eror";
    const platform::SystemVersion version = platform::systemVersion(osReleaseHostPath);
    const std::string format = res::LoadString(res::kStrSysInfoVersion);
    char text[1024];
    std::snprintf(text, sizeof text, format.c_str(), version.version.c_str(), version.name.c_str(),
                  version.release.c_str(), version.machine.c_str());
    return text;
}

bool isReadable(const std::string& path) { return platform::File(path, platform::File::Mode::Read).isOpen(); }

// Writes the help document that the program carries as the compressed rich
// text `path`: its one entry is the rich text under the document's name.
// A document already there, the user's own or an older one, is kept.
// False when it cannot be written (the caller says so).
bool installHelpDocument(const std::string& path) {
    const std::string entry = CPkdDoc::SplitPath(path, 2) + ".rtf";
    const codecs::archive::ZipArchive zip =
        codecs::archive::writeDeflatedZip(entry, res::helpDocumentRtf(), std::time(nullptr));
    return zip.error.empty() && platform::writeFileAtomic(path, zip.bytes) == 0;
}

}  // namespace

std::string CPkdDoc::SystemInfoText(const std::string& meminfoHostPath, const std::string& osReleaseHostPath) {
    std::string meminfo;
    platform::readWholeHostFile(meminfoHostPath, meminfo);
    return versionText(osReleaseHostPath) + "\r\n\r\n" + memoryText(meminfo);
}

void CPkdDoc::OnReleaseNotes() {
    const std::string notes = prog_dir + "\\DUOPAN_NEWS.txt";
    if (!isReadable(notes)) {
        if (ui) ui->messageBox(res::LoadStringWith(res::kStrNoReleaseNotes, notes), "", platform::MB_OK);
        return;
    }
    OpenFileByType(notes, 0);
}

void CPkdDoc::OnSystemInfo() {
    if (ui) ui->messageBox(SystemInfoText("/proc/meminfo", "/etc/os-release"), "", platform::MB_OK | platform::MB_ICONQUESTION);
}

void CPkdDoc::OnKeyHelp() {
    std::string document = prog_dir + (english ? "\\DUOPAN_E.rtz" : "\\DUOPAN.rtz");
    bool present = isReadable(document);
    if (isReadable(document + "x")) {
        document += "x";
        present = true;
    } else if (!english && !present) {
        present = installHelpDocument(document);
    }
    if (!present) {
        if (ui) ui->messageBox(res::LoadStringWith(res::kStrNoHelpDocument, document), "", platform::MB_OK);
        return;
    }
    if (RunProgram(own_program, document + "##", prog_dir, fshell, 0) <= 32 && ui)
        ui->messageBox(res::LoadStr(res::kStrCannotStart), "", platform::MB_OK);
}
