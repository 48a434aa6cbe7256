#pragma once
// The ZIP codec's error codes and the exception that carries one out of
// its loops. Inside the codec every failure throws ZipError with the
// three-digit code of its site, so the record readers have one way out;
// each public entry catches it and returns the code in its result.
// Nothing outside the codec sees the exception.

namespace codecs::archive {

struct ZipError {
    const char* code;
};

inline constexpr const char kErrArchiveNotMade[] = "025";  // the archive cannot be made (an entry too large to store)
inline constexpr const char kErrOutput[] = "026";          // an entry's file or folder cannot be written
inline constexpr const char kErrNameRange[] = "028";       // a name beyond its header's bytes
inline constexpr const char kErrTruncated[] = "029";       // a field or data beyond the bytes there are
inline constexpr const char kErrOpen[] = "050";            // the archive file cannot be opened or read
inline constexpr const char kErrNoDirectory[] = "051";     // no end record: not a ZIP archive
inline constexpr const char kErrSignature[] = "052";       // a central or local header without its signature
// A method this codec does not decode: every compressed method until
// inflate is part of it, and enciphered entries.
inline constexpr const char kErrMethod[] = "053";
inline constexpr const char kErrCrc[] = "054";  // an entry's data does not match its CRC-32

}  // namespace codecs::archive
