#pragma once
// The member headers of LHA archives, levels 0, 1 and 2.
//
// Format notes (little-endian). Levels 0 and 1: a header size h (the
// header is h + 2 bytes), a checksum, the method ("-lh5-"), packed and
// uncompressed size, an MS-DOS local time, an attribute, the level, the
// name (length byte first) and the data's CRC-16; level 1 then has the OS
// byte and, in its last two bytes, the size of the first extended header.
// Level 2: the total header size in two bytes, the same fields up to the
// level, then the CRC-16, the OS byte and the extended headers, all within
// the total, with a time of seconds since 1970. An extended header is its
// type byte, its data and the size of the next one (0 ends the chain);
// type 1 holds the file name, type 2 the folder, its parts separated by
// 0xFF. At level 1 the extended headers follow the base header and count
// into the packed size; the data follow the last of them.
//
// The reader leaves the names as stored (CP932 in archives of Japanese
// Windows): what a name may write is for the extraction to check
// (zip_entry_name.h). The header checksum and the header-CRC extended
// header are not checked: the data's CRC-16 is.

#include "codecs/archive/byte_source.h"

#include <cstdint>
#include <string>
#include <vector>

namespace codecs::archive {

struct LzhHeader {
    std::string raw;  // the header bytes, extended headers included
    int level = -1;   // -1 when no further member exists
    std::string method;
    std::uint32_t packedSize = 0;  // as stored (level 1: extended headers included)
    std::uint32_t size = 0;        // uncompressed
    // The time stamp in seconds since 1970 (levels 0 and 1 store a local
    // MS-DOS time); 0 when it names no time.
    std::int64_t time = 0;
    std::uint16_t crc = 0;  // CRC-16 of the data
    // The file name, and its folder ("/" separated, ending in "/"; "" for
    // none): the folder extended header followed by a folder part of the
    // name, which then keeps only the text after its last "/".
    std::string name;
    std::string folder;
    int os = 0;
    std::vector<std::string> otherExtended;  // type byte and data of the other extended headers
    std::uint64_t dataOffset = 0;            // where the member's data start in the archive
    std::uint64_t dataSize = 0;              // how many bytes they take
};

// The header at `offset`. Level -1 at the end of the archive or at a 0
// byte (the archive's end mark). Throws kErrLzhField when a field lies
// beyond the header's bytes (a truncated header), kErrLzhText for a name
// beyond them and kErrLzhLevel for a level other than 0, 1 and 2.
LzhHeader ReadLzhHeader(ByteSource& source, std::uint64_t offset);

}  // namespace codecs::archive
