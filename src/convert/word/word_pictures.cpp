/*
 * Finds picture files embedded in raw data by trying record shapes at successive byte offsets.
 * registerPictures looks for full picture headers and follows their nested records;
 * registerStoredPictures looks for bare picture records and adds to the count it is given. Both
 * rely on blipAt to locate the file's bytes and on registerAt to store them, so a picture's index
 * is the order in which it was found.
 */
#include "convert/word/word_pictures.h"

#include "convert/word/word_bytes.h"

#include <algorithm>

namespace convert::word {

namespace {

constexpr unsigned kHeaderBytes = 0x44;
constexpr unsigned kShapeMappingMode = 0x64;
constexpr std::uint32_t kMaxRecordBytes = 0x10000000;
constexpr unsigned kShapeContainer = 0xF004;
constexpr unsigned kStoreEntry = 0xF007;
constexpr std::size_t kRecordHeaderBytes = 8;
constexpr std::size_t kStoreEntryFixedBytes = 36;  // before the entry's name
constexpr std::size_t kIdBytes = 16;
constexpr unsigned kJpegRecord = 0xF01D;
constexpr unsigned kPngRecord = 0xF01E;
constexpr unsigned kJpegOneId1 = 0x46A;
constexpr unsigned kJpegOneId2 = 0x6E2;
constexpr unsigned kPngOneId = 0x6E0;
constexpr unsigned kJpegTwoIds1 = 0x46B;
constexpr unsigned kJpegTwoIds2 = 0x6E3;
constexpr unsigned kPngTwoIds = 0x6E1;

struct Picture {
    int type;
    std::size_t pos;
    std::size_t size;
};

// The total size lcb has to fit the data, so the record end that pictureOf computes from it stays
// inside.
bool isPictureHeader(std::string_view in, std::size_t p) {
    const std::uint32_t lcb = u32At(in, p);
    return u16At(in, p + 4) == kHeaderBytes && u16At(in, p + 6) == kShapeMappingMode && lcb > kHeaderBytes &&
           lcb < kMaxRecordBytes && holds(in, p, lcb) && u16At(in, p + kHeaderBytes + 2) == kShapeContainer;
}

// The picture file of the picture record at `blip`, when the record is a
// JPEG or PNG one of version 0 that ends by `end`; its type 0 for data that
// is neither.
bool blipAt(std::string_view in, std::size_t blip, std::size_t end, Picture& picture) {
    const unsigned head = u16At(in, blip);
    const unsigned instance = head >> 4;
    const unsigned kind = u16At(in, blip + 2);
    const bool twoIds = instance == kJpegTwoIds1 || instance == kJpegTwoIds2 || instance == kPngTwoIds;
    const bool known = kind == kJpegRecord ? instance == kJpegOneId1 || instance == kJpegOneId2 || instance == kJpegTwoIds1 ||
                                                 instance == kJpegTwoIds2
                       : kind == kPngRecord ? instance == kPngOneId || instance == kPngTwoIds
                                            : false;
    const std::size_t skip = kIdBytes * (twoIds ? 2 : 1) + 1;
    const std::uint32_t length = u32At(in, blip + 4);
    // After the 8-byte header come one or two 16-byte ids and one more byte: with one id and
    // length 1017 the file starts at blip + 25 and has 1000 bytes. A length not above skip would
    // wrap the subtraction below.
    if (!known || (head & 0xF) != 0 || length <= skip || blip + kRecordHeaderBytes + length > end) return false;
    picture.pos = blip + kRecordHeaderBytes + skip;
    picture.size = length - skip;
    const unsigned first = byteAt(in, picture.pos), second = byteAt(in, picture.pos + 1);
    // The type comes from the file's own first bytes, not the record kind; a type 0 picture is
    // registered all the same and takes an index.
    picture.type = first == 0xFF && second == 0xD8 ? kJpegPictureType : first == 0x89 && second == 'P' ? kPngPictureType : 0;
    return true;
}

// The picture file inside the header's record at p, when its records are
// whole.
bool pictureOf(std::string_view in, std::size_t p, Picture& picture) {
    const std::size_t recordEnd = p + u32At(in, p);
    // Steps over the shape container: with a container length of 100 the entry is at p + 68 + 8 +
    // 100 = p + 176. Byte 33 of the entry's body is the length of its name, which lies before the
    // picture record; without a name that record is at p + 220.
    const std::size_t entry = p + kHeaderBytes + kRecordHeaderBytes + u32At(in, p + kHeaderBytes + 4);
    if (entry + kRecordHeaderBytes + kStoreEntryFixedBytes > recordEnd || u16At(in, entry + 2) != kStoreEntry) return false;
    const std::size_t blip = entry + kRecordHeaderBytes + kStoreEntryFixedBytes + byteAt(in, entry + kRecordHeaderBytes + 33);
    return blipAt(in, blip, recordEnd, picture);
}

void registerAt(PictureRegistry& pictures, int& count, const Picture& picture) {
    pictures.pic_type[static_cast<std::size_t>(count)] = picture.type;
    pictures.pic_pos[static_cast<std::size_t>(count)] = static_cast<int>(picture.pos);
    pictures.pic_size[static_cast<std::size_t>(count)] = static_cast<int>(picture.size);
    ++count;
}

}  // namespace

int registerPictures(std::string_view in, std::size_t from, std::size_t to, PictureRegistry& pictures) {
    int count = 0;
    for (std::size_t p = from; p + kHeaderBytes < to && p < in.size() && count < kPictureEntries;) {
        Picture picture{};
        if (!isPictureHeader(in, p) || !pictureOf(in, p, picture)) {
            ++p;
            continue;
        }
        registerAt(pictures, count, picture);
        // Skipping the whole record keeps its inner picture from being tried again; after a miss
        // the scan moves a single byte, as no alignment is assumed.
        p += u32At(in, p);
    }
    return count;
}

int registerStoredPictures(std::string_view in, std::size_t from, std::size_t to, PictureRegistry& pictures, int count) {
    const std::size_t end = std::min(to, in.size());
    for (std::size_t p = from; p + kRecordHeaderBytes < end && count < kPictureEntries;) {
        Picture picture{};
        if (!blipAt(in, p, end, picture)) {
            ++p;
            continue;
        }
        registerAt(pictures, count, picture);
        // This is the record's end, since the file's bytes run up to it.
        p = picture.pos + picture.size;
    }
    return count;
}

}  // namespace convert::word
