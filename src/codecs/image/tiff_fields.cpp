/*
 * Collects the tags the reader needs from a TIFF file's first directory into a TiffFields. The
 * byte-order mark is settled first, since every later number is read through an OrderedBytes that
 * knows the order and throws on a read past the end. Each directory entry then becomes a
 * short-lived Entry, which works out where its values lie, and take copies them into the matching
 * field. A tag that is absent leaves its field at the default; an ImageError from any step passes
 * to the caller.
 */
#include "codecs/image/tiff_fields.h"

#include "codecs/image/image_error.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace codecs::image {
namespace {

enum Tag : std::uint16_t {
    kWidth = 256,
    kHeight = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kFillOrder = 266,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kPlanar = 284,
    kT4Options = 292,
    kPredictor = 317,
    kColourMap = 320,
};

// Two bytes of tag, two of type, four of count, then four of values or offset.
constexpr std::size_t kEntrySize = 12;

// The file's bytes in its byte order; every read past the end throws.
class OrderedBytes {
public:
    OrderedBytes(std::string_view file, bool bigEndian) : m_file(file), m_big(bigEndian) {}
    std::uint32_t u16(std::uint64_t at) const { return unsigned16(field(at, 2)); }
    std::uint32_t u32(std::uint64_t at) const {
        const char* p = field(at, 4);
        const std::uint32_t a = unsigned16(p), b = unsigned16(p + 2);
        // The bytes 12 34 56 78 (hex) give 0x12345678 in a big-endian file and 0x78563412 in a
        // little-endian one.
        return m_big ? a << 16 | b : b << 16 | a;
    }
    std::uint32_t u8(std::uint64_t at) const { return static_cast<unsigned char>(*field(at, 1)); }
    std::size_t size() const { return m_file.size(); }

private:
    const char* field(std::uint64_t at, std::uint64_t n) const {
        // Subtracting after the first test cannot wrap, as at + n could: in a 10-byte file a
        // 4-byte read at 8 finds 2 bytes left and throws.
        if (at > m_file.size() || m_file.size() - at < n) throw ImageError{kErrTruncated};
        return m_file.data() + at;
    }
    std::uint32_t unsigned16(const char* p) const {
        const std::uint32_t a = static_cast<unsigned char>(p[0]), b = static_cast<unsigned char>(p[1]);
        return m_big ? a << 8 | b : b << 8 | a;
    }
    std::string_view m_file;
    bool m_big;
};

// One directory entry: its values, inline or behind the offset it holds.
class Entry {
public:
    Entry(const OrderedBytes& in, std::uint64_t at)
        : m_in(in), m_tag(in.u16(at)), m_type(in.u16(at + 2)), m_count(in.u32(at + 4)) {
        // Two shorts take 4 bytes and lie in the entry itself; three take 6, so its last four
        // bytes are their offset. The product is 64-bit, as a large count would wrap 32 bits and
        // pass for inline.
        m_values = std::uint64_t{m_count} * typeSize() <= 4 ? at + 8 : in.u32(at + 8);
    }
    std::uint16_t tag() const { return static_cast<std::uint16_t>(m_tag); }
    std::uint32_t count() const { return m_count; }
    // Value `i`; types other than bytes and longs are read as shorts.
    std::uint32_t value(std::uint32_t i = 0) const {
        // An entry with a count of 0 thus sets its field to 0 instead of keeping the default.
        if (i >= m_count) return 0;
        const std::uint64_t at = m_values + std::uint64_t{i} * valueSize();
        if (m_type == kByte) return m_in.u8(at);
        return m_type == kLong ? m_in.u32(at) : m_in.u16(at);
    }
    // Every value, once all of them are known to lie inside the file.
    std::vector<std::uint32_t> values() const {
        const std::uint64_t bytes = std::uint64_t{m_count} * valueSize();
        // Tested before the vector is allocated, so a huge count is refused instead of asking for
        // gigabytes; what passes needs at most four times the file's size.
        if (m_values > m_in.size() || m_in.size() - m_values < bytes) throw ImageError{kErrTruncated};
        std::vector<std::uint32_t> all(m_count);
        for (std::uint32_t i = 0; i < m_count; ++i) all[i] = value(i);
        return all;
    }

private:
    static constexpr std::uint32_t kByte = 1, kLong = 4;
    // The size the value is read in, bytes, longs or else shorts.
    std::uint32_t valueSize() const { return m_type == kByte ? 1 : m_type == kLong ? 4 : 2; }
    // The size the type stores, which decides whether the values are inline.
    std::uint32_t typeSize() const {
        static constexpr std::uint32_t kSizes[] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
        return m_type < std::size(kSizes) ? kSizes[m_type] : 1;
    }
    // A reference, so an Entry must not outlive the OrderedBytes it was made from.
    const OrderedBytes& m_in;
    std::uint32_t m_tag, m_type, m_count;
    std::uint64_t m_values = 0;
};

bool bigEndianOf(std::string_view file) {
    // The marks include the number 42 in the file's own order, and the size test guarantees the
    // four offset bytes after them.
    if (file.size() >= 8 && std::memcmp(file.data(), "II*\0", 4) == 0) return false;
    if (file.size() >= 8 && std::memcmp(file.data(), "MM\0*", 4) == 0) return true;
    throw ImageError{kErrSignature};
}

// The colour map's three planes (red, green, blue) of 2^bits values each.
std::vector<TiffColour> colourMapOf(const Entry& e) {
    const std::vector<std::uint32_t> values = e.values();
    std::vector<TiffColour> map(values.size() / 3);
    // With 768 values n is 256, and colour 5 takes values 5, 261 and 517. Values left over by the
    // division by 3 are dropped, so no index passes the end.
    const auto n = static_cast<std::uint32_t>(map.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        map[i] = {static_cast<std::uint16_t>(values[i]), static_cast<std::uint16_t>(values[n + i]),
                  static_cast<std::uint16_t>(values[2 * n + i])};
    }
    return map;
}

// Single fields take an entry's first value, so bits per sample of 8, 8, 8 give 8. A repeated tag
// overwrites the earlier one, and the values of an unlisted tag are not read.
void take(TiffFields& f, const Entry& e) {
    switch (e.tag()) {
        case kWidth: f.width = e.value(); break;
        case kHeight: f.height = e.value(); break;
        case kBitsPerSample: f.bitsPerSample = e.value(); break;
        case kCompression: f.compression = e.value(); break;
        case kPhotometric: f.photometric = e.value(); break;
        case kSamplesPerPixel: f.samplesPerPixel = e.value(); break;
        case kRowsPerStrip: f.rowsPerStrip = e.value(); break;
        case kPlanar: f.planar = e.value(); break;
        case kFillOrder: f.fillOrder = e.value(); break;
        case kT4Options: f.t4Options = e.value(); break;
        case kPredictor: f.predictor = e.value(); break;
        case kStripOffsets: f.stripOffsets = e.values(); break;
        case kStripByteCounts: f.stripByteCounts = e.values(); break;
        case kColourMap: f.colourMap = colourMapOf(e); break;
        default: break;
    }
}

}  // namespace

TiffFields readTiffFields(std::string_view file) {
    const OrderedBytes in(file, bigEndianOf(file));
    const std::uint64_t directory = in.u32(4);
    const std::uint32_t entries = in.u16(directory);
    TiffFields fields;
    // Entries start behind the two count bytes: the third, i = 2, lies at directory + 26. The
    // count has 16 bits, which bounds the loop at 65535 rounds.
    for (std::uint32_t i = 0; i < entries; ++i) take(fields, Entry(in, directory + 2 + i * kEntrySize));
    return fields;
}

}  // namespace codecs::image
