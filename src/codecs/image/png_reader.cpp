#include "codecs/image/png_reader.h"

#include "codecs/archive/inflate.h"
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/image_error.h"
#include "codecs/image/png_chunk.h"
#include "codecs/image/png_filter.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace codecs::image {
namespace {

constexpr std::size_t kChunksStart = 8;
constexpr std::int32_t kPaletteResolution = 3780;  // pixels per metre given to palette and grey pictures
constexpr std::int64_t kDataSpare = 10000;         // image data beyond the raw size that a deflate stream may take

enum ColourType { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

struct Header {
    std::int64_t width = 0, height = 0;
    int depth = 0, type = 0;
    bool interlaced = false;
};

// What the rows of a header take, raw and as output.
struct Layout {
    int pixelBits = 0;          // bits of one pixel in the image data
    std::int64_t rowBytes = 0;  // bytes of one unfiltered row of the whole picture
    std::int64_t rawSize = 0;   // bytes of the inflated data, filter bytes included
    int outBits = 0;
    std::int64_t stride = 0;
};

struct Chunks {
    Header header;
    bool seenHeader = false;
    Layout layout;
    RGBQUAD palette[256];
    unsigned char background[3] = {255, 255, 255};  // blue, green, red
    std::string data;                                // the IDAT contents in order
};

std::uint32_t be32(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

int channelsOf(int type) {
    switch (type) {
    case kGrey: case kPalette: return 1;
    case kGreyAlpha: return 2;
    case kRgb: return 3;
    case kRgba: return 4;
    default: return 0;
    }
}

bool depthAllowed(int type, int depth) {
    switch (type) {
    case kGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb: case kGreyAlpha: case kRgba: return depth == 8 || depth == 16;
    default: return false;
    }
}

// Palette pictures and grey below 8 bits keep packed rows (2 bits widened
// to 4); everything else becomes 24-bit.
bool packedOutput(const Header& h) { return h.type == kPalette || (h.type == kGrey && h.depth < 8); }

std::int64_t passRawBytes(std::int64_t width, std::int64_t height, int pixelBits) {
    if (width < 1 || height < 1) return 0;
    return height * ((width * pixelBits + 7) / 8 + 1);
}

// The seven Adam7 passes: first column, first row, column step, row step.
struct Pass {
    int x0, y0, dx, dy;
    std::int64_t width(std::int64_t w) const { return w > x0 ? (w - x0 + dx - 1) / dx : 0; }
    std::int64_t height(std::int64_t h) const { return h > y0 ? (h - y0 + dy - 1) / dy : 0; }
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

Layout layoutOf(const Header& h, std::int64_t cap) {
    Layout l;
    l.pixelBits = h.depth * channelsOf(h.type);
    l.rowBytes = (h.width * l.pixelBits + 7) / 8;
    l.outBits = packedOutput(h) ? (h.depth == 2 ? 4 : h.depth) : 24;
    l.stride = rowStride(h.width, l.outBits);
    if (l.stride > kMaxStride || h.height > kMaxHeight) throw ImageError{kErrTooLarge};
    // Raw rows, a spare one included, and output rows within the cap.
    if (l.stride * h.height > cap || (l.rowBytes + 1) * (h.height + 1) > cap) throw ImageError{kErrTooLarge};
    if (!h.interlaced) {
        l.rawSize = passRawBytes(h.width, h.height, l.pixelBits);
    } else {
        for (const Pass& p : kAdam7) l.rawSize += passRawBytes(p.width(h.width), p.height(h.height), l.pixelBits);
    }
    return l;
}

void readHeader(Chunks& c, std::string_view data, std::int64_t cap) {
    if (c.seenHeader) throw ImageError{kErrChunkOrder};
    if (data.size() < 13) throw ImageError{kErrTruncated};
    Header& h = c.header;
    h.width = be32(data, 0);
    h.height = be32(data, 4);
    h.depth = static_cast<unsigned char>(data[8]);
    h.type = static_cast<unsigned char>(data[9]);
    const int interlace = static_cast<unsigned char>(data[12]);
    if (h.width < 1 || h.height < 1 || h.width > INT32_MAX || h.height > INT32_MAX || interlace > 1 ||
        !depthAllowed(h.type, h.depth))
        throw ImageError{kErrGeometry};
    h.interlaced = interlace == 1;
    c.layout = layoutOf(h, cap);
    c.seenHeader = true;
}

void readPalette(Chunks& c, std::string_view data) {
    const std::size_t n = std::min<std::size_t>(data.size() / 3, 256);
    for (std::size_t i = 0; i < n; ++i) {
        c.palette[i].rgbRed = static_cast<BYTE>(data[3 * i]);
        c.palette[i].rgbGreen = static_cast<BYTE>(data[3 * i + 1]);
        c.palette[i].rgbBlue = static_cast<BYTE>(data[3 * i + 2]);
    }
}

// Each palette entry blended toward white by its alpha.
void readPaletteAlpha(Chunks& c, std::string_view data) {
    if (!c.seenHeader || c.header.type != kPalette) return;
    const std::size_t n = std::min<std::size_t>(data.size(), 256);
    for (std::size_t i = 0; i < n; ++i) {
        const int alpha = static_cast<unsigned char>(data[i]);
        for (BYTE* ch : {&c.palette[i].rgbBlue, &c.palette[i].rgbGreen, &c.palette[i].rgbRed})
            *ch = static_cast<BYTE>(*ch < alpha ? *ch + 255 - alpha : 255);
    }
}

// bKGD counts for 8-bit colour pictures only: the low bytes of its samples.
void readBackground(Chunks& c, std::string_view data) {
    if (!c.seenHeader || data.size() < 6 || c.header.depth != 8) return;
    if (c.header.type != kRgb && c.header.type != kRgba) return;
    c.background[0] = static_cast<unsigned char>(data[5]);
    c.background[1] = static_cast<unsigned char>(data[3]);
    c.background[2] = static_cast<unsigned char>(data[1]);
}

void readImageData(Chunks& c, std::string_view data) {
    if (!c.seenHeader) throw ImageError{kErrChunkOrder};
    if (static_cast<std::int64_t>(c.data.size() + data.size()) > c.layout.rawSize + kDataSpare)
        throw ImageError{kErrPictureData};
    c.data.append(data);
}

Chunks readChunks(std::string_view file, std::int64_t cap) {
    static constexpr unsigned char kSignature[4] = {137, 'P', 'N', 'G'};
    if (file.size() < kChunksStart || std::memcmp(file.data(), kSignature, 4) != 0) throw ImageError{kErrSignature};
    Chunks c;
    std::size_t at = kChunksStart;
    while (at < file.size()) {
        if (file.size() - at < 12) throw ImageError{kErrTruncated};
        const std::size_t length = be32(file, at);
        if (length > file.size() - at - 12) throw ImageError{kErrTruncated};
        const std::string_view name = file.substr(at + 4, 4);
        const std::string_view data = file.substr(at + 8, length);
        if (pngChunkCrc(file.substr(at + 4, 4 + length)) != be32(file, at + 8 + length))
            throw ImageError{kErrChunkCrc};
        at += 12 + length;
        if (name == "IHDR") readHeader(c, data, cap);
        else if (name == "PLTE") readPalette(c, data);
        else if (name == "tRNS") readPaletteAlpha(c, data);
        else if (name == "bKGD") readBackground(c, data);
        else if (name == "IDAT") readImageData(c, data);
        else if (name == "IEND") break;
    }
    if (!c.seenHeader) throw ImageError{kErrChunkOrder};
    return c;
}

// The zlib stream's two header bytes: deflate with a window of at most
// 32 KiB, a check word divisible by 31, no preset dictionary.
std::string_view deflateData(std::string_view zlib) {
    if (zlib.size() < 2) throw ImageError{kErrPictureData};
    const unsigned cmf = static_cast<unsigned char>(zlib[0]), flg = static_cast<unsigned char>(zlib[1]);
    if ((cmf & 15) != 8 || cmf > 127 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20) != 0)
        throw ImageError{kErrPictureData};
    return zlib.substr(2);
}

// Undoes one row's filter in place; `prior` is the unfiltered row above
// in the same pass (zeros for its first row), `bpp` the bytes of a pixel
// (1 below 8 bits). Unknown filter types leave the row as it is.
void unfilterRow(int filter, unsigned char* row, const unsigned char* prior, std::size_t n, std::size_t bpp) {
    switch (filter) {
    case 1:
        for (std::size_t i = bpp; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
        break;
    case 2:
        for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < bpp && i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + (prior[i] >> 1));
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + ((row[i - bpp] + prior[i]) >> 1));
        break;
    case 4:
        for (std::size_t i = 0; i < bpp && i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + pngPaeth(row[i - bpp], prior[i], prior[i - bpp]));
        break;
    default: break;
    }
}

// Unfilters the rows of one pass of `width` × `height` pixels that start
// at `raw`, calling `take(j, row)` for each; returns the bytes used.
template <class Take>
std::size_t unfilterPass(unsigned char* raw, std::int64_t width, std::int64_t height, int pixelBits, Take take) {
    if (width < 1 || height < 1) return 0;
    const std::size_t n = static_cast<std::size_t>((width * pixelBits + 7) / 8);
    const std::size_t bpp = static_cast<std::size_t>(std::max(1, pixelBits / 8));
    const std::vector<unsigned char> zeros(n, 0);
    const unsigned char* prior = zeros.data();
    for (std::int64_t j = 0; j < height; ++j) {
        unsigned char* row = raw + j * static_cast<std::int64_t>(n + 1);
        unfilterRow(row[0], row + 1, prior, n, bpp);
        take(j, row + 1);
        prior = row + 1;
    }
    return static_cast<std::size_t>(height) * (n + 1);
}

// Puts pixel `from` of `src` at pixel `to` of `dst` (dst's bits there are 0).
void movePixel(const unsigned char* src, std::int64_t from, unsigned char* dst, std::int64_t to, int bits) {
    if (bits >= 8) {
        std::memcpy(dst + to * (bits / 8), src + from * (bits / 8), static_cast<std::size_t>(bits / 8));
        return;
    }
    const int mask = (1 << bits) - 1;
    const int value = src[from * bits / 8] >> (8 - bits - from * bits % 8) & mask;
    dst[to * bits / 8] = static_cast<unsigned char>(dst[to * bits / 8] | value << (8 - bits - to * bits % 8));
}

// Alpha flattening onto the background: a pixel lets the background
// through by 255 - alpha when that exceeds 32; a near-white opaque pixel
// becomes black in a row whose second pixel is near-white and nearly
// transparent.
class Flattener {
public:
    explicit Flattener(const unsigned char* background) : m_background(background) {}
    void pixel(std::int64_t x, int red, int green, int blue, int alpha, unsigned char* out) {
        const int sum = red + green + blue;
        if (x == 1) m_lightHalo = sum > 750 && alpha < 20;
        const int through = 255 - alpha;
        const int channels[3] = {blue, green, red};
        for (int k = 0; k < 3; ++k) {
            if (through > 32) out[k] = static_cast<unsigned char>(channels[k] * alpha / 256 + m_background[k] * through / 256);
            else if (alpha > 240 && m_lightHalo && sum > 750) out[k] = 0;
            else out[k] = static_cast<unsigned char>(channels[k]);
        }
    }

private:
    const unsigned char* m_background;
    bool m_lightHalo = false;  // carried from row to row, top to bottom
};

// Writes unfiltered picture rows into the bottom-up output rows.
class RowWriter {
public:
    RowWriter(const Chunks& c, unsigned char* bits) : m_h(c.header), m_l(c.layout), m_bits(bits), m_flat(c.background) {}

    void row(std::int64_t y, const unsigned char* src) {
        unsigned char* out = m_bits + (m_h.height - 1 - y) * m_l.stride;
        if (packedOutput(m_h)) {
            if (m_h.depth == 2) widenTwoBit(src, out);
            else std::memcpy(out, src, static_cast<std::size_t>(m_l.rowBytes));
            return;
        }
        const int step = m_h.depth / 8;  // the high byte of each sample comes first
        const int samples = channelsOf(m_h.type);
        for (std::int64_t x = 0; x < m_h.width; ++x, src += samples * step, out += 3) {
            switch (m_h.type) {
            case kGrey: out[0] = out[1] = out[2] = src[0]; break;
            case kRgb: out[0] = src[2 * step], out[1] = src[step], out[2] = src[0]; break;
            case kGreyAlpha: m_flat.pixel(x, src[0], src[0], src[0], src[step], out); break;
            default: m_flat.pixel(x, src[0], src[step], src[2 * step], src[3 * step], out); break;
            }
        }
    }

private:
    // Pixels p0 p1 p2 p3 of a byte become the bytes (p0, p1) and (p2, p3).
    void widenTwoBit(const unsigned char* src, unsigned char* out) const {
        const std::int64_t outBytes = (m_h.width + 1) / 2;
        for (std::int64_t k = 0; k < outBytes; ++k) {
            const int byte = src[k / 2] >> (k % 2 == 0 ? 4 : 0) & 15;
            out[k] = static_cast<unsigned char>((byte >> 2) << 4 | (byte & 3));
        }
    }

    const Header& m_h;
    const Layout& m_l;
    unsigned char* m_bits;
    Flattener m_flat;
};

void fillPalette(const Chunks& c, BitmapInfo& info) {
    const Header& h = c.header;
    if (!packedOutput(h)) return;
    const int entries = h.depth == 1 ? 2 : h.depth == 8 ? 256 : 16;
    info.bmiHeader.biClrUsed = static_cast<DWORD>(entries);
    if (h.type == kPalette) {
        std::copy(c.palette, c.palette + entries, info.bmiColors);
        return;
    }
    const int levels = 1 << h.depth;  // the greys spread over 0 to 255
    for (int i = 0; i < levels; ++i) {
        const BYTE grey = static_cast<BYTE>(i * 255 / (levels - 1));
        info.bmiColors[i] = RGBQUAD{grey, grey, grey, 0};
    }
}

BITMAPINFOHEADER headerOf(const Chunks& c) {
    BITMAPINFOHEADER b;
    b.biWidth = static_cast<std::int32_t>(c.header.width);
    b.biHeight = static_cast<std::int32_t>(c.header.height);
    b.biBitCount = static_cast<WORD>(c.layout.outBits);
    b.biSizeImage = static_cast<DWORD>(c.layout.stride * c.header.height);
    // Sample bits below 24: every picture but 8- and 16-bit colour ones.
    const bool colour = c.header.type == kRgb || c.header.type == kRgba;
    b.biXPelsPerMeter = b.biYPelsPerMeter = colour ? 0 : kPaletteResolution;
    return b;
}

Picture decode(std::string_view file, std::int64_t cap) {
    const Chunks c = readChunks(file, cap);
    const Header& h = c.header;
    const Layout& l = c.layout;
    codecs::archive::Inflation inflated =
        codecs::archive::inflateRaw(deflateData(c.data), static_cast<std::uint64_t>(l.rawSize));
    if (!inflated.error.empty()) throw ImageError{kErrPictureData};
    std::string raw = std::move(inflated.bytes);
    raw.resize(static_cast<std::size_t>(l.rawSize), '\0');  // data that end early: rows of zeros
    auto* data = reinterpret_cast<unsigned char*>(raw.data());

    Picture pic;
    pic.info.bmiHeader = headerOf(c);
    fillPalette(c, pic.info);
    pic.bits.assign(static_cast<std::size_t>(l.stride * h.height) + kPngSlack, 0);
    RowWriter writer(c, pic.bits.data());
    if (!h.interlaced) {
        unfilterPass(data, h.width, h.height, l.pixelBits, [&](std::int64_t y, const unsigned char* row) { writer.row(y, row); });
        return pic;
    }
    // Adam7: each pass's pixels go back to their places in whole rows first.
    std::vector<unsigned char> plain(static_cast<std::size_t>(l.rowBytes * h.height), 0);
    for (const Pass& p : kAdam7) {
        const std::int64_t pw = p.width(h.width);
        data += unfilterPass(data, pw, p.height(h.height), l.pixelBits, [&](std::int64_t j, const unsigned char* row) {
            unsigned char* dst = plain.data() + (p.y0 + j * p.dy) * l.rowBytes;
            for (std::int64_t i = 0; i < pw; ++i) movePixel(row, i, dst, p.x0 + i * p.dx, l.pixelBits);
        });
    }
    for (std::int64_t y = 0; y < h.height; ++y) writer.row(y, plain.data() + y * l.rowBytes);
    return pic;
}

}  // namespace

PictureLoad readPng(std::string_view file, std::int64_t pictureCap) {
    PictureLoad load;
    try {
        load.picture = decode(file, pictureCap);
    } catch (const ImageError& e) {
        load.error = e.code;
    } catch (const std::bad_alloc&) {
        load.error = kErrMemory;
    }
    return load;
}

}  // namespace codecs::image
