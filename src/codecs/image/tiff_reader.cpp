#include "codecs/image/tiff_reader.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/ccitt_decode.h"
#include "codecs/image/image_error.h"
#include "codecs/image/jpeg_lanes.h"
#include "codecs/image/lzw_decode.h"
#include "codecs/image/packbits_decode.h"
#include "codecs/image/tiff_fields.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace codecs::image {
namespace {

constexpr std::uint32_t kNone = 1, kModifiedHuffman = 2, kT4 = 3, kT6 = 4, kLzw = 5, kT6ByteRows = 14,
                        kPackBits = 32773;
constexpr std::uint32_t kMinIsWhite = 0, kMinIsBlack = 1, kRgb = 2, kPalette = 3;
constexpr std::uint32_t kHorizontalPredictor = 2;

const char* compressionName(std::uint32_t compression) {
    switch (compression) {
        case 1: return "Uncompressed";
        case 2: return "CCITT(1D)";
        case 3: return "CCITTFAX(G3)";
        case 4: return "CCITTFAX(G4)";
        case 14: return "CCITTFAX(G4 w/oEOL)";
        case 5: return "LZW compression";
        case 32773: return "PackBits compression";
        default: return "Other compression";
    }
}

const char* colourName(std::uint32_t photometric) {
    switch (photometric) {
        case 0: return "Normal B/W";
        case 1: return "Reverse B/W";
        case 2: return "RGB direct";
        case 3: return "RGB Palette";
        case 5: return "CMYK direct";
        default: return "Other Color system";
    }
}

// How the decoded rows are laid out: bytes of one file row, samples of a
// pixel, and the depth of the picture's rows.
struct Layout {
    std::int64_t width = 0, height = 0;
    std::int64_t rowBytes = 0;  // one decoded row, unpadded
    int samples = 1;
    int bits = 8;
};

Layout layoutOf(const TiffFields& f) {
    if (f.width < 1 || f.height < 1 || f.planar != 1) throw ImageError{kErrGeometry};
    Layout l;
    l.width = f.width;
    l.height = f.height;
    if (f.photometric == kRgb) {
        if (f.bitsPerSample != 8 || (f.samplesPerPixel != 3 && f.samplesPerPixel != 4)) throw ImageError{kErrGeometry};
        l.samples = static_cast<int>(f.samplesPerPixel);
        l.bits = 24;
        l.rowBytes = l.width * l.samples;
    } else {
        const bool depthRead = f.bitsPerSample == 1 || f.bitsPerSample == 4 || f.bitsPerSample == 8;
        if ((f.photometric != kMinIsWhite && f.photometric != kMinIsBlack && f.photometric != kPalette) ||
            f.samplesPerPixel != 1 || !depthRead)
            throw ImageError{kErrGeometry};
        l.bits = static_cast<int>(f.bitsPerSample);
        l.rowBytes = (l.width * l.bits + 7) / 8;
    }
    if (f.predictor == kHorizontalPredictor && f.bitsPerSample != 8) throw ImageError{kErrGeometry};
    if (f.predictor != 1 && f.predictor != kHorizontalPredictor) throw ImageError{kErrCompression};
    return l;
}

// Greys for the two grey polarities, the file's map for a palette.
void fillPalette(const TiffFields& f, const Layout& l, BitmapInfo& info) {
    if (l.bits > 8) return;
    const int entries = 1 << l.bits;
    for (int i = 0; i < entries; ++i) {
        BYTE red = 0, green = 0, blue = 0;
        if (f.photometric == kPalette) {
            if (static_cast<std::size_t>(i) < f.colourMap.size()) {
                const TiffColour& c = f.colourMap[static_cast<std::size_t>(i)];
                red = static_cast<BYTE>(c.red >> 8), green = static_cast<BYTE>(c.green >> 8),
                blue = static_cast<BYTE>(c.blue >> 8);
            }
        } else {
            const int level = i * 255 / (entries - 1);
            red = green = blue = static_cast<BYTE>(f.photometric == kMinIsWhite ? 255 - level : level);
        }
        info.bmiColors[i] = RGBQUAD{blue, green, red, 0};
    }
}

bool isFax(std::uint32_t compression) {
    return compression == kModifiedHuffman || compression == kT4 || compression == kT6 || compression == kT6ByteRows;
}

CcittForm faxForm(std::uint32_t compression) {
    switch (compression) {
        case kModifiedHuffman: return CcittForm::modifiedHuffman;
        case kT4: return CcittForm::t4;
        case kT6ByteRows: return CcittForm::t6ByteRows;
        default: return CcittForm::t6;
    }
}

// Some writers label T.6 data as T.4. Such data start 0xFF 0xFF (sixteen
// V0 codes, the rows of a white top margin), where T.4 rows start with an
// end-of-line code; they are read as T.6.
std::uint32_t faxCodingOf(const TiffFields& f, std::string_view file) {
    if (f.compression != kT4 || f.stripOffsets.empty()) return f.compression;
    const std::uint64_t at = f.stripOffsets.front();
    return at + 2 <= file.size() && file.substr(at, 2) == "\xFF\xFF" ? kT6 : kT4;
}

// One LZW, fax-coded or uncompressed strip's `rows` decoded into at most
// `want` bytes.
std::vector<unsigned char> decodeStrip(std::string_view data, std::size_t want, const TiffFields& f,
                                       std::int64_t rows) {
    const std::uint32_t compression = f.compression;
    if (isFax(compression))
        return CcittDecode(data, f.width, static_cast<std::size_t>(rows),
                           {faxForm(compression), f.fillOrder == 2, (f.t4Options & 1) != 0});
    if (compression == kLzw) {
        LzwOutput lzw = LzwDecode(data, want, LzwMode::tiff, 8);
        if (!lzw.error.empty()) throw ImageError{lzw.error == kErrMemory ? kErrMemory : kErrPictureData};
        return std::move(lzw.bytes);
    }
    const std::string_view kept = data.substr(0, std::min(data.size(), want));
    return {kept.begin(), kept.end()};
}

// Each row's samples were stored as differences from the pixel before.
void undoPredictor(unsigned char* rows, std::int64_t count, const Layout& l) {
    for (std::int64_t r = 0; r < count; ++r) {
        unsigned char* row = rows + r * l.rowBytes;
        for (std::int64_t i = l.samples; i < l.rowBytes; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - l.samples]);
    }
}

using Bytes16 = unsigned char __attribute__((vector_size(16)));

// Red, green, blue pixels as blue, green, red: five pixels per 16-byte
// shuffle (one instruction where the processor has it), the sixteenth
// byte rewritten by the next step, so the shuffles stop six pixels short
// of the end and the last pixels go one at a time. A byte loop takes most
// of the time of a PackBits or uncompressed picture.
JPEG_VECTOR_CLONES
void swapRedBlue(const unsigned char* src, unsigned char* out, std::int64_t pixels) {
    std::int64_t x = 0;
    for (; x + 6 <= pixels; x += 5) {
        Bytes16 v;
        std::memcpy(&v, src + 3 * x, sizeof v);
        v = __builtin_shufflevector(v, v, 2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
        std::memcpy(out + 3 * x, &v, sizeof v);
    }
    for (; x < pixels; ++x) {
        out[3 * x] = src[3 * x + 2];
        out[3 * x + 1] = src[3 * x + 1];
        out[3 * x + 2] = src[3 * x];
    }
}

// Row `y` of the file, `n` bytes of it there, into the picture's rows,
// which run bottom first; the bytes not there stay 0.
void writeRow(const unsigned char* src, std::int64_t n, std::int64_t y, const Layout& l, Picture& pic) {
    unsigned char* out = pic.bits.data() + (l.height - 1 - y) * rowStride(l.width, l.bits);
    if (l.bits != 24) {
        std::memcpy(out, src, static_cast<std::size_t>(n));
        return;
    }
    if (l.samples == 3) {
        swapRedBlue(src, out, n / 3);
        return;
    }
    for (std::int64_t x = 0; x < n / l.samples; ++x, src += l.samples, out += 3) {
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
    }
}

// Every strip into its rows of the picture, each by its own offset and
// count; uncompressed rows go straight from the file.
void readStrips(std::string_view file, const TiffFields& f, const Layout& l, Picture& pic) {
    const std::int64_t rowsPerStrip = f.rowsPerStrip == 0 ? l.height : std::min<std::int64_t>(f.rowsPerStrip, l.height);
    const std::int64_t strips = (l.height + rowsPerStrip - 1) / rowsPerStrip;
    const std::size_t located = std::min(f.stripOffsets.size(), f.stripByteCounts.size());
    if (located == 0) throw ImageError{kErrGeometry};
    std::vector<unsigned char> decoded;
    // PackBits strips decode into one buffer of a strip's size, not zero-filled first.
    std::unique_ptr<unsigned char[]> unpacked;
    if (f.compression == kPackBits) unpacked = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(rowsPerStrip * l.rowBytes));
    for (std::int64_t s = 0; s < strips && static_cast<std::size_t>(s) < located; ++s) {
        const std::uint64_t offset = f.stripOffsets[static_cast<std::size_t>(s)];
        if (offset > file.size()) throw ImageError{kErrTruncated};
        std::string_view data = file.substr(offset, f.stripByteCounts[static_cast<std::size_t>(s)]);
        const std::int64_t first = s * rowsPerStrip, rows = std::min(rowsPerStrip, l.height - first);
        const auto want = static_cast<std::size_t>(rows * l.rowBytes);
        if (f.compression != kNone || f.predictor == kHorizontalPredictor) {
            unsigned char* strip = unpacked.get();
            std::size_t size = 0;
            if (strip) {
                size = PackBitsDecode(data, strip, want);
            } else {
                decoded = decodeStrip(data, want, f, rows);
                strip = decoded.data();
                size = decoded.size();
            }
            if (f.predictor == kHorizontalPredictor) undoPredictor(strip, static_cast<std::int64_t>(size) / l.rowBytes, l);
            data = {reinterpret_cast<const char*>(strip), size};
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        const auto there = static_cast<std::int64_t>(std::min(data.size(), want));
        for (std::int64_t r = 0; r < rows && r * l.rowBytes < there; ++r)
            writeRow(bytes + r * l.rowBytes, std::min(l.rowBytes, there - r * l.rowBytes), first + r, l, pic);
    }
}

void decode(std::string_view file, std::int64_t cap, TiffLoad& load) {
    TiffFields f = readTiffFields(file);
    load.status = std::string(compressionName(f.compression)) + " , " + colourName(f.photometric);
    f.compression = faxCodingOf(f, file);
    if (f.compression != kNone && f.compression != kLzw && f.compression != kPackBits && !isFax(f.compression))
        throw ImageError{kErrCompression};
    if (isFax(f.compression) && f.bitsPerSample != 1) throw ImageError{kErrGeometry};
    const Layout l = layoutOf(f);
    const std::int64_t stride = rowStride(l.width, l.bits);
    if (stride > kMaxStride || l.height > kMaxHeight || stride * l.height > cap || l.rowBytes * l.height > cap)
        throw ImageError{kErrTooLarge};

    BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    h.biWidth = static_cast<std::int32_t>(l.width);
    h.biHeight = static_cast<std::int32_t>(l.height);
    h.biBitCount = static_cast<WORD>(l.bits);
    h.biSizeImage = static_cast<DWORD>(stride * l.height);
    fillPalette(f, l, load.picture.info);
    load.picture.bits.assign(static_cast<std::size_t>(stride * l.height) + kTiffSlack, 0);
    readStrips(file, f, l, load.picture);
}

}  // namespace

TiffLoad readTiff(std::string_view file, std::int64_t pictureCap) {
    TiffLoad load;
    try {
        decode(file, pictureCap, load);
    } catch (const ImageError& e) {
        load.error = e.code;
    } catch (const std::bad_alloc&) {
        load.error = kErrMemory;
    }
    if (!load.error.empty()) load.picture = {};
    return load;
}

}  // namespace codecs::image
