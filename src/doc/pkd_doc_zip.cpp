// The document's archive entries: ExtractZip over the ZIP codec or the
// unzip library, InflateViaZip through the one-entry archive of
// codecs/archive, and the archive path helpers.
// Each is a thin call into codecs/archive; the codec's error code of a
// failed extraction goes to the status bar, where the user sees it.

#include "doc/pkd_doc.h"

#include "codecs/archive/inflate_via_zip.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_extract.h"
#include "doc/name_list_text.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The unzip library's command: extract every entry of the archive into
// the folder, "--i -o " first for a call that passed memory input.
std::string unzipCommand(const std::string& archive, const std::string& folder, int inputLen) {
    // A length of 0 or 1 adds no prefix. For archive a.zip and folder out, the command is then -x
    // "a.zip" "out" *.* with both paths quoted, so that blanks in them do not split the arguments.
    std::string command = inputLen > 1 ? "--i -o " : "";
    return command + "-x \"" + archive + "\" \"" + folder + "\" *.*";
}

}  // namespace

// Returns the entry's size for memory output and 0 for a finished extraction into the folder. The
// codec path gives -1 on failure and -9 when memory runs out; the library path passes on the
// library's own result.
int CPkdDoc::ExtractZip(int mode, const std::string& archive, const std::string& target, int inputLen,
                        int outputLimit, std::vector<char>* memory,
                        const codecs::archive::ExistingFileQuestion& existingFile) {
    unzip_mem_max = outputLimit;
    zip_mem_len = inputLen;
    zip_entry_time = 0;
    // A nonzero mode is not enough: without a loaded unzip_proc the call falls through to the
    // codec.
    const bool library = mode != 0 && unzip_proc != nullptr;
    // The claimed length is checked against the real buffer before a view of that length is made
    // from it.
    const bool memoryInput = !library && inputLen >= 2 && memory && memory->size() >= static_cast<std::size_t>(inputLen);
    const bool memoryOutput = memoryInput && outputLimit > 0;
    // Only extraction into memory skips this. The other paths also change the process's current
    // directory, and it is not set back here.
    if (!memoryOutput) {
        platform::createFolder(target);
        platform::setCurrentDirectory(target);
    }
    if (library) {
        // The size passed is one less than the buffer's, which leaves a zero byte after the room
        // the library is told of.
        std::vector<char> output(32768, '\0');
        return unzip_proc(nullptr, unzipCommand(archive, target, inputLen).c_str(), output.data(), 32767);
    }
    // A call that announced memory input but brought no buffer, or one shorter than inputLen, ends
    // here instead of reading the archive file.
    if (inputLen >= 2 && !memoryInput) return -1;
    unzip_mem_max = memoryInput ? outputLimit : 0;
    try {
        // The view points into *memory. It must not be used after the resize below, which can move
        // the buffer.
        const std::string_view input = memoryInput ? std::string_view(memory->data(), inputLen) : std::string_view();
        std::string error;
        int result = 0;
        if (memoryOutput) {
            codecs::archive::ZipEntryBytes entry = codecs::archive::firstEntryData(input, outputLimit);
            error = entry.error;
            if (error.empty()) {
                // The buffer grows when needed but does not shrink, with one byte more for the
                // closing zero. A 10-byte entry in a 100-byte buffer leaves the size at 100, so
                // callers must take the length from the result.
                memory->resize(std::max(memory->size(), entry.bytes.size() + 1));
                std::copy(entry.bytes.begin(), entry.bytes.end(), memory->begin());
                (*memory)[entry.bytes.size()] = '\0';
                result = static_cast<int>(entry.bytes.size());
            }
        } else {
            const codecs::archive::ExtractOptions options{0644, list_utf8 != 0, existingFile};
            namespace za = codecs::archive;
            const za::ZipExtraction x = memoryInput ? za::extractZip(input, target, options)
                                                    : za::extractZipFile(archive, target, options);
            error = x.error;
            // This comes before the error test, so names left out are reported even when the
            // extraction then fails. A call without the question callback gets no box.
            if (existingFile) ReportUnextracted(x.refused, x.duplicates);
        }
        if (error.empty()) return result;
        unzip_mem_max = 0;
        // An archive that fails with the open error gives -1 without a status text.
        if (ui && error != codecs::archive::kErrOpen) ui->setStatusText(platform::kPaneMessage, error);
        return -1;
    } catch (const std::bad_alloc&) {
        if (ui) ui->messageBox(res::LoadString(res::kStrMemory) + " 030", "", platform::MB_OK);
        return -9;
    }
}

// Both lists share one box, with a blank line between them; when both are empty no box appears.
void CPkdDoc::ReportUnextracted(const std::vector<std::string>& refused, const std::vector<std::string>& duplicates) {
    std::string text;
    if (!refused.empty()) text = res::LoadStringWith(res::kStrNamesNotExtracted, doc::nameListText(refused));
    if (!duplicates.empty()) {
        if (!text.empty()) text += "\n\n";
        text += res::LoadStringWith(res::kStrDuplicatesNotExtracted, doc::nameListText(duplicates));
    }
    if (!text.empty() && ui) ui->messageBox(text, "", platform::MB_OK);
}

// The result replaces the input in buf, so buf needs room for the inflated bytes and not just for
// len. No closing zero is written, unlike in ExtractZip.
int CPkdDoc::InflateViaZip(BYTE* buf, int len, int outMax, int mode) {
    // A negative length would become a huge size when converted for the view. A len of 0 goes on
    // to the codec.
    if (!buf || len < 0 || outMax < 0) return -1;
    namespace za = codecs::archive;
    const za::InflateBound bound = mode == 1 ? za::InflateBound::picture
                                 : mode == 2 ? za::InflateBound::exact
                                             : za::InflateBound::text;
    try {
        const za::ZipEntryBytes x =
            za::InflateViaZip(std::string_view(reinterpret_cast<const char*>(buf), len), outMax, bound);
        if (!x.error.empty()) return -1;
        std::memcpy(buf, x.bytes.data(), x.bytes.size());
        return static_cast<int>(x.bytes.size());
    } catch (const std::bad_alloc&) {
        if (ui) ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK);
        return -9;
    }
}

std::vector<unsigned char> CPkdDoc::DoubleByteMask(std::string_view text) {
    return codecs::archive::doubleByteMask(text);
}

void CPkdDoc::AddZipEntries(std::string_view path, std::vector<codecs::archive::ZipEntryInfo>& entries,
                            std::vector<std::string>* links) {
    codecs::archive::addZipEntries(path, entries, links);
}
