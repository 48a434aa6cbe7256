#include "codecs/image/png_reader.h"

#include "codecs/archive/inflate.h"
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/image_error.h"
#include "codecs/image/png_chunk.h"
#include "codecs/image/png_filter.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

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
    std::vector<std::string_view> data;              // the IDAT contents in order, in the file
    std::int64_t dataSize = 0;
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
    c.dataSize += static_cast<std::int64_t>(data.size());
    if (c.dataSize > c.layout.rawSize + kDataSpare) throw ImageError{kErrPictureData};
    c.data.push_back(data);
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

// The deflate stream behind the zlib stream's two header bytes, in the
// IDAT pieces: deflate with a window of at most 32 KiB, a check word
// divisible by 31, no preset dictionary.
std::vector<std::string_view> deflateData(std::vector<std::string_view> zlib) {
    unsigned header[2];
    int got = 0;
    for (std::string_view& piece : zlib) {
        for (; got < 2 && !piece.empty(); piece.remove_prefix(1)) header[got++] = static_cast<unsigned char>(piece[0]);
    }
    if (got < 2) throw ImageError{kErrPictureData};
    const unsigned cmf = header[0], flg = header[1];
    if ((cmf & 15) != 8 || cmf > 127 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20) != 0)
        throw ImageError{kErrPictureData};
    return zlib;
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

// The passes of the image data: the whole picture, or the seven of Adam7.
std::vector<Pass> passesOf(const Header& h) {
    if (!h.interlaced) return {Pass{0, 0, 1, 1}};
    return std::vector<Pass>(std::begin(kAdam7), std::end(kAdam7));
}

// Cuts the inflated image data, as they come piece by piece, into the rows
// of each pass, unfilters each row against the one above it and hands it
// to `take(pass, j, row)`. Only two rows are held, so the inflated data
// never stand in memory whole.
template <class Take>
class RowAssembler {
public:
    RowAssembler(const Header& h, int pixelBits, Take take)
        : m_h(h), m_passes(passesOf(h)), m_pixelBits(pixelBits), m_take(take),
          m_bpp(static_cast<std::size_t>(std::max(1, pixelBits / 8))) {
        const std::size_t most = static_cast<std::size_t>((h.width * pixelBits + 7) / 8) + 1;
        m_row.resize(most);
        m_prior.resize(most);
        startPass(0);
    }

    void feed(std::string_view bytes) {
        while (!bytes.empty() && m_pass < m_passes.size()) {
            const std::size_t n = std::min(m_rowSize - m_filled, bytes.size());
            std::memcpy(m_row.data() + m_filled, bytes.data(), n);
            m_filled += n;
            bytes.remove_prefix(n);
            if (m_filled == m_rowSize) endRow();
        }
    }

    // The rows the data did not reach are rows of zeros.
    void finish() {
        while (m_pass < m_passes.size()) {
            std::fill(m_row.begin() + static_cast<std::ptrdiff_t>(m_filled), m_row.end(), 0);
            endRow();
        }
    }

private:
    // The next pass that has pixels, from `pass` on, with a row of zeros above.
    void startPass(std::size_t pass) {
        for (m_pass = pass; m_pass < m_passes.size(); ++m_pass) {
            const Pass& p = m_passes[m_pass];
            m_width = p.width(m_h.width);
            m_height = p.height(m_h.height);
            if (m_width > 0 && m_height > 0) break;
        }
        m_rowSize = static_cast<std::size_t>((m_width * m_pixelBits + 7) / 8) + 1;
        std::fill(m_prior.begin(), m_prior.end(), 0);
        m_j = 0;
        m_filled = 0;
    }

    void endRow() {
        unfilterRow(m_row[0], m_row.data() + 1, m_prior.data() + 1, m_rowSize - 1, m_bpp);
        m_take(m_passes[m_pass], m_j, m_row.data() + 1);
        std::swap(m_row, m_prior);
        m_filled = 0;
        if (++m_j == m_height) startPass(m_pass + 1);
    }

    const Header& m_h;
    const std::vector<Pass> m_passes;
    const int m_pixelBits;
    Take m_take;
    const std::size_t m_bpp;
    std::vector<unsigned char> m_row, m_prior;  // the filter byte, then the row
    std::size_t m_pass = 0;
    std::int64_t m_width = 0, m_height = 0, m_j = 0;
    std::size_t m_rowSize = 0, m_filled = 0;
};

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

// Grey or RGB pixels of `step`-byte samples (the high byte first) as blue,
// green, red, `count` of them to every `dx`-th pixel from `out` on.
template <int type, int step>
void colourPixels(const unsigned char* src, std::int64_t count, unsigned char* out, std::int64_t dx) {
    constexpr int kPixelBytes = (type == kGrey ? 1 : 3) * step;
    for (std::int64_t i = 0; i < count; ++i, src += kPixelBytes, out += 3 * dx) {
        if constexpr (type == kGrey) {
            out[0] = out[1] = out[2] = src[0];
        } else {
            out[0] = src[2 * step];
            out[1] = src[step];
            out[2] = src[0];
        }
    }
}

// Writes unfiltered picture rows, or the rows of an Adam7 pass, into the
// bottom-up output rows.
class RowWriter {
public:
    RowWriter(const Chunks& c, unsigned char* bits) : m_h(c.header), m_l(c.layout), m_bits(bits), m_flat(c.background) {}

    // Alpha is flattened with a state carried from pixel to pixel in
    // reading order, so those pictures take whole rows only.
    bool takesPassRows() const { return m_h.type != kGreyAlpha && m_h.type != kRgba; }

    void row(std::int64_t y, const unsigned char* src) {
        unsigned char* out = outputRow(y);
        if (packedOutput(m_h)) {
            if (m_h.depth == 2) widenTwoBit(src, out);
            else std::memcpy(out, src, static_cast<std::size_t>(m_l.rowBytes));
            return;
        }
        if (takesPassRows()) return colour(src, m_h.width, out, 1);
        const int step = m_h.depth / 8;  // the high byte of each sample comes first
        const int samples = channelsOf(m_h.type);
        for (std::int64_t x = 0; x < m_h.width; ++x, src += samples * step, out += 3) {
            if (m_h.type == kGreyAlpha) m_flat.pixel(x, src[0], src[0], src[0], src[step], out);
            else m_flat.pixel(x, src[0], src[step], src[2 * step], src[3 * step], out);
        }
    }

    // Row `j` of pass `p`, each pixel straight to its place.
    void passRow(const Pass& p, std::int64_t j, const unsigned char* src) {
        unsigned char* out = outputRow(p.y0 + j * p.dy);
        const std::int64_t count = p.width(m_h.width);
        if (!packedOutput(m_h)) return colour(src, count, out + 3 * p.x0, p.dx);
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t x = p.x0 + i * p.dx;
            if (m_h.depth != 2) {
                movePixel(src, i, out, x, m_h.depth);
                continue;
            }
            const int value = src[i / 4] >> (6 - 2 * (i % 4)) & 3;  // widened to 4 bits, as widenTwoBit does
            out[x / 2] = static_cast<unsigned char>(out[x / 2] | value << (x % 2 == 0 ? 4 : 0));
        }
    }

private:
    unsigned char* outputRow(std::int64_t y) const { return m_bits + (m_h.height - 1 - y) * m_l.stride; }

    void colour(const unsigned char* src, std::int64_t count, unsigned char* out, std::int64_t dx) const {
        const bool grey = m_h.type == kGrey;
        if (m_h.depth == 8) {
            grey ? colourPixels<kGrey, 1>(src, count, out, dx) : colourPixels<kRgb, 1>(src, count, out, dx);
        } else {
            grey ? colourPixels<kGrey, 2>(src, count, out, dx) : colourPixels<kRgb, 2>(src, count, out, dx);
        }
    }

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
    const std::vector<std::string_view> stream = deflateData(c.data);

    Picture pic;
    pic.info.bmiHeader = headerOf(c);
    fillPalette(c, pic.info);
    pic.bits.assign(static_cast<std::size_t>(l.stride * h.height) + kPngSlack, 0);
    RowWriter writer(c, pic.bits.data());
    // Adam7 pictures with alpha have their passes put back in whole rows first.
    std::vector<unsigned char> plain;
    if (h.interlaced && !writer.takesPassRows()) plain.assign(static_cast<std::size_t>(l.rowBytes * h.height), 0);
    RowAssembler rows(h, l.pixelBits, [&](const Pass& p, std::int64_t j, const unsigned char* row) {
        if (!h.interlaced) return writer.row(j, row);
        if (plain.empty()) return writer.passRow(p, j, row);
        unsigned char* dst = plain.data() + (p.y0 + j * p.dy) * l.rowBytes;
        for (std::int64_t i = 0, n = p.width(h.width); i < n; ++i) movePixel(row, i, dst, p.x0 + i * p.dx, l.pixelBits);
    });
    const std::string failure = codecs::archive::inflatePieces(stream, static_cast<std::uint64_t>(l.rawSize),
                                                               [&](std::string_view piece) { rows.feed(piece); });
    if (!failure.empty()) throw ImageError{kErrPictureData};
    rows.finish();  // data that end early: rows of zeros
    for (std::int64_t y = 0; !plain.empty() && y < h.height; ++y) writer.row(y, plain.data() + y * l.rowBytes);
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
