#pragma once
// Extracting a ZIP archive into a folder.
//
// The members come from the central directory, and each entry's data is
// found from its local header and the directory's compressed size, so a
// streamed entry (sizes zero in its local header, a data descriptor after
// its data) reads as any other, and a broken entry cannot shift where the
// next one is looked for. Each name goes through entryNameParts
// (zip_entry_name.h) and MemberFolder (member_path.h), so an absolute name,
// one with ".." parts or one whose folder is a link is refused and nothing
// is written outside the target folder; the files are created under the
// entries' host names through the platform's shown forms. Folder entries
// make folders. Stored and deflated entries are decoded in pieces into a
// temporary beside the file, so memory stays small whatever size a header
// claims: a claim beyond what the compressed size can hold (deflate's
// ratio, inflate.h) is refused before anything is decoded, and the size
// that is decoded must be the claim. The temporary takes the file's place,
// with the entry's time, only once size and CRC-32 proved right; it is
// flushed to disk first only when it replaces a file that was there (a
// fresh file lost in a crash is still in the archive). So a
// damaged entry leaves no file behind: it stops the extraction with its
// code, and the files written before it stay. Enciphered entries and other
// methods stop it with kErrMethod.

#include "codecs/archive/extract_target.h"

#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

struct ZipMember;

struct ZipExtraction {
    std::string error;                 // empty, or the codec error code (zip_error.h)
    std::vector<std::string> written;  // system paths of the files written, in directory order
    std::vector<std::string> refused;  // entry names (as shown) refused as paths, none written
    std::vector<std::string> duplicates;  // later entries (as shown) of a name written before
    int outputError = 0;  // with kErrOutput: the Windows code of the write that failed (112 a full disk)
    bool stopped = false;  // the existing-file question said stop
};

struct ExtractOptions {
    unsigned fileMode = 0644;  // the files' permission bits (0600 for plain copies of secret files)
    bool namesUtf8 = false;    // names without the UTF-8 flag taken as UTF-8 when they are
    ExistingFileQuestion existingFile;  // asked before a file that is there is replaced; empty replaces
    bool workFiles = false;  // files the program removes again: renamed whole, never flushed to disk
};

// Extracts every entry of `archive` below `folder` (a system path, created
// when missing below an existing parent; the entries' folders are created
// too); an existing file of an entry's name is replaced unless the
// question says otherwise.
ZipExtraction extractZip(std::string_view archive, const std::string& folder, const ExtractOptions& options = {});
// The same for an archive file (system path), read entry by entry.
ZipExtraction extractZipFile(std::string_view systemPath, const std::string& folder,
                             const ExtractOptions& options = {});

// Writes the one member `member` of an archive file to exactly `file` (a
// system path): the file is made whole beside it and then renamed over
// it, so a failure (a full disk) leaves what stood there as it was.
ZipExtraction extractZipMemberFile(std::string_view systemPath, const ZipMember& member, const std::string& file,
                                   const ExtractOptions& options = {});

struct ZipEntryBytes {
    std::string error;  // empty, or the codec error code (zip_error.h)
    std::string bytes;  // the entry's data, at most the limit; empty on error
};

// The data of one member of `archive` (as its directory gave it), decoded
// and checked as an extraction does; nothing is written. The memory taken
// grows with the bytes decoded, never beyond the member's stated size and
// deflate's ratio: a caller bounds that size first. Room for `spare` more
// bytes is reserved after the data, for a caller that appends to it.
ZipEntryBytes zipEntryData(std::string_view archive, const ZipMember& member, std::size_t spare = 0);

// The first entry of an archive held in memory, decoded from its local
// header alone: such an archive may have no directory (the one-entry
// wrapper of a raw deflate stream has none, and states a bound as its
// size). At most `limit` bytes and at most the stated size come out; with
// the sizes zero and a data descriptor, the data runs to the archive's
// end. The CRC-32 is checked when the header gives one (not 0) and the
// whole entry came out.
ZipEntryBytes firstEntryData(std::string_view archive, std::uint64_t limit);

}  // namespace codecs::archive
