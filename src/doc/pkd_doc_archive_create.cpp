// CreateArchive: the archive name rules and the document's side of the ZIP
// writer (codecs/archive/zip_writer.h): the entry attributes through
// zip_entry_attr, the progress text with its Esc stop, and the messages.
// LZH archives are made only by the LZH archiver library: kind 0 is
// refused here.
#include "doc/pkd_doc.h"

#include "codecs/archive/archive_path.h"
#include "codecs/archive/zip_writer.h"
#include "doc/name_list_text.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <utility>

namespace {

// True when the text ends in "/" or a "\" that is no trail byte.
bool endsInSeparator(const std::string& text) {
    if (text.empty() || (text.back() != '/' && text.back() != '\\')) return false;
    return CPkdDoc::DoubleByteMask(text).back() == 0;
}

// The attribute byte of a file (the Windows attribute bits), 0 when it
// cannot be read.
unsigned FileAttributeOf(const std::string& path) {
    unsigned attributes = 0;
    return platform::getFileAttributes(path, attributes) == 0 ? attributes & 0xFF : 0;
}

}  // namespace

std::string CPkdDoc::CreatedArchiveName(int kind, const std::vector<std::string>& inputs,
                                        const std::string& name) const {
    if (!name.empty() && kind != 2) return name;
    if (inputs.size() < 2) return name;
    std::string archive = kind == 2 ? name : inputs[1];
    // The staging folder takes derived names only: a name given whole stays.
    if (kind != 2 && use_tmp == 1) archive = kArchiveStagingFolder + archive;
    if (endsInSeparator(archive)) archive.back() = '_';
    if (inputs.size() > 2 && kind != 2) archive += "##";
    if (kind == 1) archive += ".zip";
    if (kind == 0) archive += ".lzh";
    return archive;
}

int CPkdDoc::CreateArchive(int kind, const std::vector<std::string>& inputs, const std::string& name, BOOL quiet) {
    if (kind == 0) {
        if (!quiet && ui) ui->messageBox(res::LoadStr(res::kStrLzhLibraryNeeded), "", platform::MB_OK);
        return -1;
    }
    const std::string archive = CreatedArchiveName(kind, inputs, name);
    std::vector<codecs::archive::ZipEntryInfo> entries;
    std::vector<std::string> links;
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        std::string input = inputs[i];
        if (endsInSeparator(input)) input.pop_back();
        AddZipEntries(input, entries, &links);
    }
    if (!links.empty() && !quiet && ui)
        ui->messageBox(res::LoadStringWith(res::kStrLinksNotCompressed, doc::nameListText(links)), "", platform::MB_OK);
    if (entries.empty()) return 0;

    codecs::archive::ZipWriteHooks hooks;
    hooks.externalAttributes = [this](const codecs::archive::ZipEntryInfo& entry) {
        if (entry.size == -2) return zip_entry_attr;
        zip_entry_attr = FileAttributeOf(entry.name);
        return std::exchange(zip_entry_attr, 0u);
    };
    hooks.beforeFile = [this](const codecs::archive::ZipEntryInfo& entry) {
        if (ui) ui->setStatusText(platform::kPaneMessage, res::LoadStringWith(res::kStrZipCompressing, entry.name));
        return !(g_frame && g_frame->CheckEscAbort() != 0);
    };
    const codecs::archive::ZipWriteResult result = codecs::archive::writeZipArchive(archive, entries, hooks);
    if (ui) ui->setStatusText(platform::kPaneMessage, "");
    if (result.stopped) return -1;
    if (result.error.empty()) return 0;
    if (ui) {
        ui->messageBox(result.error, "", platform::MB_OK);
        if (!quiet) ui->messageBox(res::LoadStr(res::kStrZipCompressionError), "", platform::MB_OK);
    }
    return -1;
}
