#pragma once
// The picture codecs' error codes and the exception that carries one out of
// their loops. Inside a codec every failure throws ImageError with the
// three-digit code of its site; each public entry catches it and returns
// the code in its result. Nothing outside the codecs sees the exception.

namespace codecs::image {

struct ImageError {
    const char* code;
};

inline constexpr const char kErrTruncated[] = "080";   // a header or palette beyond the bytes there are
inline constexpr const char kErrSignature[] = "081";   // not the signature of the format at the start
inline constexpr const char kErrGeometry[] = "082";    // a height of 0, a width below 1, a depth not read
inline constexpr const char kErrTooLarge[] = "083";    // a stride or height above the limits, or pixels above the cap
inline constexpr const char kErrCompression[] = "084"; // a compression this reader does not decode
inline constexpr const char kErrNotBmp[] = "085";      // a compressed bitmap whose entry is not a BMP
inline constexpr const char kErrArchive[] = "086";     // a compressed bitmap's archive that cannot be read
inline constexpr const char kErrEntryTooLarge[] = "087";  // a compressed bitmap's entry stated beyond the bound
inline constexpr const char kErrChunkCrc[] = "091";    // a PNG chunk whose CRC-32 does not match its bytes
inline constexpr const char kErrChunkOrder[] = "092";  // a PNG without IHDR, or image data before it
inline constexpr const char kErrPictureData[] = "093"; // image data that do not decode (a broken zlib stream)
inline constexpr const char kErrMemory[] = "094";      // the memory for the picture could not be had

}  // namespace codecs::image
