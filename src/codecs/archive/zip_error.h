#pragma once
// The ZIP codec's error codes and the exception that carries one out of
// its loops. Inside the codec every failure throws ZipError with the
// three-digit code of its site, so the record readers have one way out;
// each public entry catches it and returns the code in its result.
// Nothing outside the codec sees the exception.

namespace codecs::archive {

struct ZipError {
    const char* code;
    int systemError = 0;  // the Windows code of a failed write, with kErrOutput
};

inline constexpr const char kErrArchiveNotMade[] = "025";  // the archive cannot be made (an entry too large to store)
inline constexpr const char kErrOutput[] = "026";          // an entry's file or folder cannot be written
inline constexpr const char kErrNameRange[] = "028";       // a name beyond its header's bytes
inline constexpr const char kErrTruncated[] = "029";       // a field or data beyond the bytes there are
inline constexpr const char kErrOpen[] = "050";            // the archive file cannot be opened or read
inline constexpr const char kErrNoDirectory[] = "051";     // no end record: not a ZIP archive
inline constexpr const char kErrSignature[] = "052";       // a central or local header without its signature
// A method this codec does not decode (only stored and deflated ones are),
// and enciphered entries.
inline constexpr const char kErrMethod[] = "053";
inline constexpr const char kErrCrc[] = "054";   // an entry's data does not match its CRC-32
inline constexpr const char kErrSize[] = "058";  // an entry's data is not as long as its header says

// Inflate (inflate.h): a broken deflate stream.
inline constexpr const char kErrStoredLow[] = "013";       // a stored block's LEN and NLEN low bytes not complementary
inline constexpr const char kErrStoredHigh[] = "014";      // ... their high bytes not complementary
inline constexpr const char kErrBlockType[] = "015";       // block type 3
inline constexpr const char kErrNoLengths[] = "017";       // a code with no lengths, or no end-of-block code
inline constexpr const char kErrOversubscribed[] = "020";  // more codes than the lengths allow
inline constexpr const char kErrLengthSymbol[] = "036";    // a length symbol of 286 or above (or more than 286 lengths)
inline constexpr const char kErrDistanceCode[] = "040";    // a distance code of 30 or above (or more than 30 lengths)
inline constexpr const char kErrNoCode[] = "055";          // bits that match no code of an incomplete code
inline constexpr const char kErrRepeat[] = "056";          // a length repeat with no length before it, or past the count
inline constexpr const char kErrDistance[] = "057";        // a match reaching back before the first byte

// Deflate (deflate.h): the encoder's own checks, which a sound input never
// trips; each names the site that found an impossible value.
inline constexpr const char kErrBitsHigh[] = "001";       // more bits at once than the bit writer takes
inline constexpr const char kErrBitsLow[] = "002";        // a negative bit count
inline constexpr const char kErrLiteralLow[] = "007";     // a literal below 0
inline constexpr const char kErrLiteralHigh[] = "008";    // a literal above 255
inline constexpr const char kErrMatchShort[] = "009";     // a match shorter than 3
inline constexpr const char kErrMatchLong[] = "010";      // a match longer than 259
inline constexpr const char kErrMatchNear[] = "011";      // a match distance below 1
inline constexpr const char kErrMatchFar[] = "012";       // a match distance above 32,768
inline constexpr const char kErrLengthOverLimit[] = "019";  // a code length above the table's limit
inline constexpr const char kErrNoCodeFor[] = "021";      // a symbol its code table gives no code
inline constexpr const char kErrLengthCodeLow[] = "033";  // a length below 3 for its length code
inline constexpr const char kErrLengthCodeHigh[] = "034"; // a length above 258 for its length code
inline constexpr const char kErrDistanceCodeLow[] = "037";   // a distance below 1 for its distance code
inline constexpr const char kErrDistanceCodeHigh[] = "038";  // a distance above 32,768 for its distance code

}  // namespace codecs::archive
