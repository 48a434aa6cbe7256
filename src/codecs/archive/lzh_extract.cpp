/*
 * Walks the archive from header to header and pushes each file member's bytes through an LzhOutput
 * into the sink that MemberFolder hands out, counting them for progress on the way. Failures and
 * requests to stop travel as exceptions up to extractThrough, which turns them into the error code
 * or the stopped flag, so the lists filled for earlier members are still returned.
 */
#include "codecs/archive/lzh_extract.h"

#include "codecs/archive/byte_source.h"
#include "codecs/archive/lzh_error.h"
#include "codecs/archive/lzh_header.h"
#include "codecs/archive/lzh_lh5.h"
#include "codecs/archive/member_path.h"
#include "codecs/archive/zip_entry_name.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/shown_name.h"

#include <algorithm>

namespace codecs::archive {
namespace {

constexpr std::uint64_t kProgressStep = 4 << 20;
constexpr std::uint64_t kStoredPiece = 1 << 16;

void putStored(ByteSource& source, const LzhHeader& h, LzhOutput& output) {
    // Stored bytes are copied unchanged, so both sizes must agree; a mismatch throws before the
    // first byte is put.
    if (h.dataSize != h.size) throw ZipError{kErrSize};
    for (std::uint64_t done = 0; done < h.dataSize;) {
        const std::string piece = source.read(h.dataOffset + done, std::min(kStoredPiece, h.dataSize - done));
        for (char c : piece) output.Put(static_cast<unsigned char>(c));
        done += piece.size();
    }
}

// Decodes one file member through `sink`; its data must come out whole
// and match its CRC-16.
void decodeMember(ByteSource& source, const LzhHeader& h, const std::string& shown, const LzhOptions& options,
                  const MemberFolder::Sink& sink) {
    std::uint64_t written = 0;
    std::uint64_t nextProgress = kProgressStep;
    LzhOutput output(h.size, [&](std::string_view piece) {
        sink(piece);
        written += piece.size();
        if (written < nextProgress) return;
        // The next report is counted from this one: a piece that brings the total to 4 MiB + 100
        // bytes moves the threshold to 8 MiB + 100.
        nextProgress = written + kProgressStep;
        if (options.progress && !options.progress(shown, written)) throw ExtractionStopped{};
    });
    if (h.method == "-lh0-") {
        putStored(source, h, output);
    } else if (h.size > 0) {
        // The reader is bounded to this member's packed bytes. A member of size 0 does not get
        // here, but its CRC is still compared below.
        LzhBitReader bits(source, h.dataOffset, h.dataOffset + h.dataSize);
        Lh5BlockDecoder decoder(bits);
        DecodeLh5(decoder, output);
    }
    // The remaining output goes to the sink before the check. A throw from here passes out through
    // writeFile, so extractMember does not list the member as written.
    output.flush();
    if (output.crc() != h.crc) throw ZipError{kErrCrc};
}

bool isKnownMethod(const std::string& method) {
    return method == "-lh0-" || method == "-lh5-" || method == "-lhd-";
}

// One member: its folders made and, for a file, its data written.
void extractMember(ByteSource& source, const LzhHeader& h, MemberFolder& folder, const LzhOptions& options,
                   ExtractTargets& targets, LzhExtraction& result) {
    const std::string hostName = hostEntryName(h.folder + h.name, false, options.namesUtf8);
    const std::string shown = shownEntryName(hostName);
    if (options.progress && !options.progress(shown, 0)) throw ExtractionStopped{};
    const bool isFolder = h.method == "-lhd-";
    // A file member needs a name of its own: its folder alone would name it.
    const std::optional<std::vector<std::string>> parts =
        isFolder || !h.name.empty() ? entryNameParts(hostName) : std::nullopt;
    // For the parts a, b, c.txt of a file, only a and b are entered and c.txt is left for
    // writeFile; a folder member enters all its parts. A refused name and a refused folder both
    // end in the empty path below, and the extraction goes on.
    const std::optional<std::string> path =
        parts ? folder.enter(*parts, isFolder ? parts->size() : parts->size() - 1) : std::nullopt;
    if (!path) {
        result.refused.push_back(shown);
        return;
    }
    if (isFolder) return;
    const bool replacing = folder.holds(parts->back());
    if (!targets.mayWrite(*path, shown, replacing, result.duplicates)) return;
    folder.writeFile(parts->back(), {0644, h.time, replacing},
                     [&](const MemberFolder::Sink& sink) { decodeMember(source, h, shown, options, sink); });
    result.written.push_back(*path);
    result.lastFolderName = h.folder;
    // Cuts the file name and the separator before it: /out/a/b.txt less 5 + 1 characters leaves
    // /out/a.
    result.lastFolder = path->substr(0, path->size() - platform::shownName(parts->back()).size() - 1);
}

}  // namespace

// The source is opened inside the try, so a ZipError thrown while opening it also becomes the
// result's error code.
template <class Source>
LzhExtraction extractThrough(std::string_view input, const std::string& folder, const LzhOptions& options) {
    LzhExtraction result;
    try {
        Source source(input);
        MemberFolder target(folder);
        ExtractTargets targets(options.existingFile);
        for (std::uint64_t offset = 0;;) {
            const LzhHeader h = ReadLzhHeader(source, offset);
            if (h.level < 0) break;
            if (!isKnownMethod(h.method)) throw ZipError{kErrLzhMethod};
            // The first test keeps the subtraction from wrapping. In a source of 100 bytes with
            // data at 90, a size of 11 is refused.
            if (h.dataOffset > source.size() || h.dataSize > source.size() - h.dataOffset) throw ZipError{kErrSize};
            extractMember(source, h, target, options, targets, result);
            offset = h.dataOffset + h.dataSize;
        }
    } catch (const ZipError& e) {
        result.error = e.code;
    } catch (const ExtractionStopped&) {
        result.stopped = true;
    }
    return result;
}

LzhExtraction extractLzh(std::string_view archive, const std::string& folder, const LzhOptions& options) {
    return extractThrough<MemorySource>(archive, folder, options);
}

LzhExtraction extractLzhFile(std::string_view systemPath, const std::string& folder, const LzhOptions& options) {
    return extractThrough<FileSource>(systemPath, folder, options);
}

}  // namespace codecs::archive
