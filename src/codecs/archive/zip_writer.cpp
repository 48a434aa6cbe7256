/*
 * Writes an archive of files and folders to disk in one pass. Each entry's local header goes out
 * before its data with zero sums, which are patched in place once the file has been deflated.
 * Central headers gather in memory meanwhile and follow the last entry, then the end record. A
 * running offset supplies the positions that the headers record, and the output is committed only
 * at the very end, so a stop or a ZipError leaves before that.
 */
#include "codecs/archive/zip_writer.h"

#include "codecs/archive/deflate.h"
#include "codecs/archive/deflate_encoder.h"
#include "codecs/archive/lz_match_window.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "codecs/archive/zip_time.h"
#include "platform/file.h"

#include <memory>

namespace codecs::archive {
namespace {

constexpr std::uint16_t kVersionFolder = 10;   // 1.0: stored
constexpr std::uint16_t kVersionDeflate = 20;  // 2.0: deflated
constexpr std::uint16_t kMethodDeflate = 8;
// Compared with >= throughout, so the largest value accepted is 0xFFFFFFFE; 0xFFFFFFFF itself
// would mark a ZIP64 value.
constexpr std::uint64_t kMax32 = 0xFFFFFFFF;
constexpr std::size_t kMaxEntries = 0xFFFF;
// The signature (4), version, flags and method (2 each) and the date and time (4) come before it.
constexpr std::size_t kCrcField = 14;  // CRC-32, compressed and uncompressed size in a local header

// The name as ZIP stores it: "/" separators (a "\" that is a trail byte
// stays), no drive letter and no leading "/".
std::string storedName(std::string_view name) {
    std::string out(name);
    const std::vector<unsigned char> mask = doubleByteMask(out);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\\' && mask[i] == 0) out[i] = '/';
    // "C:\dir\a.txt" is "C:/dir/a.txt" by now; the drive is skipped, then the slash, leaving
    // "dir/a.txt". A name that is only a drive or slashes ends up empty, which add() refuses.
    std::size_t from = out.size() >= 2 && out[1] == ':' && mask[0] == 0 ? 2 : 0;
    while (from < out.size() && out[from] == '/') ++from;
    return out.substr(from);
}

class ArchiveWriter {
public:
    // The hooks are held by reference, so they must outlive the writer.
    ArchiveWriter(std::string_view path, const ZipWriteHooks& hooks) : m_file(path), m_hooks(hooks) {
        if (m_file.error() != 0) throw ZipError{kErrArchiveNotMade};
    }

    // Returns false when the hooks stopped it.
    bool add(const ZipEntryInfo& entry) {
        const std::string name = storedName(entry.name);
        // The count goes up only for a usable name, and the 65,536th entry is refused, since the
        // end record counts in 16 bits.
        if (name.empty() || name.size() > 0xFFFF || ++m_count > kMaxEntries) throw ZipError{kErrArchiveNotMade};
        // A size of -2 marks a folder: stored, without data, so its zero CRC-32 and sizes are
        // already final. For a file they are placeholders until compress() returns.
        const EntryFields start{entry.size == -2 ? kVersionFolder : kVersionDeflate,
                                entry.size == -2 ? std::uint16_t{0} : kMethodDeflate,
                                dosTimeOfLocal(entry.year, entry.month, entry.day, entry.hour, entry.minute,
                                               entry.second),
                                0, 0, 0};
        // Asked before anything of the entry is written. Folders are added without asking.
        if (entry.size != -2 && m_hooks.beforeFile && !m_hooks.beforeFile(entry)) return false;
        const std::uint32_t attributes = m_hooks.externalAttributes ? m_hooks.externalAttributes(entry) : 0;
        // Taken before the header is put, because put() moves the offset on.
        const std::uint64_t localOffset = m_offset;
        std::string local;
        appendLocalHeader(local, start, name);
        put(local);
        const EntryFields fields = entry.size == -2 ? start : compress(entry, start, localOffset);

        // Has to wait for compress(), as the central header is never patched and needs the final
        // sums.
        appendCentralHeader(m_directory, fields, name, attributes, static_cast<std::uint32_t>(localOffset));
        return true;
    }

    void finish() {
        const std::uint64_t directoryOffset = m_offset;
        put(m_directory);
        std::string end;
        // The casts lose nothing: put() has already refused an archive whose offset, directory
        // included, reaches the 32-bit limit.
        appendEndRecord(end, static_cast<std::uint16_t>(m_count), static_cast<std::uint32_t>(m_directory.size()),
                        static_cast<std::uint32_t>(directoryOffset));
        put(end);
        if (m_file.commit() != 0) throw ZipError{kErrArchiveNotMade};
    }

private:
    // Deflates the file after its local header and fills in that header's
    // CRC-32 and sizes, those of the bytes that were really read.
    EntryFields compress(const ZipEntryInfo& entry, EntryFields fields, std::uint64_t localOffset) {
        // The listed size serves only as an early refusal, also of negative sizes other than -2.
        // The file may have changed since it was listed, so the headers take the counted bytes,
        // and the limit is tested again after the deflating.
        if (entry.size < 0 || static_cast<std::uint64_t>(entry.size) >= kMax32) throw ZipError{kErrArchiveNotMade};
        // Opened under the entry's own name, not the stored one, which has lost its drive and
        // leading separator.
        platform::File input(entry.name, platform::File::Mode::Read);
        const LzMatchWindow::Reader read = [&](char* into, std::size_t count) {
            return input.isOpen() ? input.read(into, count) : std::size_t{0};
        };
        std::uint64_t compressed = 0;
        // Compressed bytes go straight to the archive as they come, so the file is never held
        // whole. A ZipError from put() ends the deflating and reaches writeZipArchive().
        DeflateEncoder encoder(kDeflateBlockSize, [&](std::string_view bytes) {
            compressed += bytes.size();
            put(bytes);
        });
        // Made at the first file, so an archive of folders alone never takes this memory.
        if (!m_window) m_window = std::make_unique<LzMatchWindow>();
        m_window->DeflateStream(read, encoder);
        if (m_window->inputBytes() >= kMax32 || compressed >= kMax32) throw ZipError{kErrArchiveNotMade};
        fields.crc = m_window->crc();
        fields.compressed = compressed;
        fields.size = m_window->inputBytes();
        std::string sums;
        appendU32(sums, fields.crc);
        appendU32(sums, static_cast<std::uint32_t>(fields.compressed));
        appendU32(sums, static_cast<std::uint32_t>(fields.size));
        // Overwrites 12 bytes in the header already written: for an entry at offset 100, bytes 114
        // to 125. The running offset stays as it is, since nothing is appended.
        if (m_file.writeAt(localOffset + kCrcField, sums) != 0) throw ZipError{kErrArchiveNotMade};
        return fields;
    }

    void put(std::string_view bytes) {
        // Counted before the write, so an archive that would reach the limit fails without writing
        // the piece. Appended bytes must all pass through here, or later offsets would be wrong.
        m_offset += bytes.size();
        if (m_offset >= kMax32 || m_file.write(bytes) != 0) throw ZipError{kErrArchiveNotMade};
    }

    platform::AtomicFileWriter m_file;
    const ZipWriteHooks& m_hooks;
    std::unique_ptr<LzMatchWindow> m_window;  // about 576 KB, kept from file to file
    // The central headers so far, one added as each entry is completed.
    std::string m_directory;
    std::uint64_t m_offset = 0;
    std::size_t m_count = 0;
};

}  // namespace

ZipWriteResult writeZipArchive(std::string_view archivePath, const std::vector<ZipEntryInfo>& entries,
                               const ZipWriteHooks& hooks) {
    try {
        // Constructed inside the try, so an output that cannot be opened is also reported as a
        // code.
        ArchiveWriter writer(archivePath, hooks);
        for (const ZipEntryInfo& entry : entries)
            if (!writer.add(entry)) return {"", true};
        writer.finish();
    } catch (const ZipError& e) {
        return {e.code, false};
    }
    return {};
}

}  // namespace codecs::archive
