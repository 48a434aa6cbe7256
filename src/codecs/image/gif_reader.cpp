#include "codecs/image/gif_reader.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/image_error.h"
#include "codecs/image/lzw_decode.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace codecs::image {
namespace {

constexpr unsigned char kImageSeparator = ',';
constexpr unsigned char kExtension = '!';
constexpr unsigned char kGraphicControl = 0xF9;
constexpr BYTE kLightGrey = 248;

// A cursor over the file that refuses every read past its end.
class Cursor {
public:
    explicit Cursor(std::string_view file) : m_file(file) {}
    std::size_t at() const { return m_at; }
    bool atEnd() const { return m_at >= m_file.size(); }
    unsigned char byte() {
        if (atEnd()) throw ImageError{kErrTruncated};
        return static_cast<unsigned char>(m_file[m_at++]);
    }
    unsigned word() {
        const unsigned low = byte();
        return low | static_cast<unsigned>(byte()) << 8;
    }
    std::string_view take(std::size_t n) {
        if (m_file.size() - m_at < n) throw ImageError{kErrTruncated};
        const std::string_view s = m_file.substr(m_at, n);
        m_at += n;
        return s;
    }
    // The data sub-blocks up to the empty one, joined; a file that ends
    // inside them gives what is there.
    void subBlocks(std::string* joined) {
        while (!atEnd()) {
            const std::size_t size = byte();
            if (size == 0) return;
            const std::size_t n = std::min(size, m_file.size() - m_at);
            if (joined) joined->append(m_file.substr(m_at, n));
            m_at += n;
        }
    }

private:
    std::string_view m_file;
    std::size_t m_at = 0;
};

struct ColourTable {
    RGBQUAD entries[256];
    int count = 0;
};

// A table of 2 << (packed & 7) entries of red, green, blue.
void readTable(Cursor& in, unsigned packed, ColourTable& table) {
    table.count = 2 << (packed & 7);
    const std::string_view rgb = in.take(3 * static_cast<std::size_t>(table.count));
    for (int i = 0; i < table.count; ++i) {
        table.entries[i] = RGBQUAD{static_cast<BYTE>(rgb[3 * i + 2]), static_cast<BYTE>(rgb[3 * i + 1]),
                                   static_cast<BYTE>(rgb[3 * i]), 0};
    }
}

// Skips blocks up to the image descriptor: every byte but 0 and "," opens
// a block of a label and data sub-blocks. Returns the transparent index
// of a graphic control extension, or -1.
int skipToImage(Cursor& in) {
    int transparent = -1;
    for (;;) {
        const unsigned char introducer = in.byte();
        if (introducer == 0) continue;
        if (introducer == kImageSeparator) return transparent;
        const unsigned char label = in.byte();
        if (introducer == kExtension && label == kGraphicControl) {
            const std::size_t size = in.byte();
            const std::string_view fields = in.take(size);
            if (size == 4 && (fields[0] & 1)) transparent = static_cast<unsigned char>(fields[3]);
        }
        in.subBlocks(nullptr);
    }
}

struct Image {
    std::int64_t width = 0, height = 0;
    bool interlaced = false;
    int minCodeBits = 0;
    std::string data;
};

// Code sizes up to 4 hold 16 colours at most: 4-bit rows; else 8-bit.
int outputBits(const Image& img) { return img.minCodeBits <= 4 ? 4 : 8; }

// Row of the picture that decoded row `r` fills: in order, or in the four
// interlace passes (every 8th row from 0, every 8th from 4, every 4th from
// 2, every 2nd from 1).
std::int64_t pictureRow(std::int64_t r, std::int64_t height, bool interlaced) {
    if (!interlaced) return r;
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const std::int64_t rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (r < rows) return kStart[pass] + r * kStep[pass];
        r -= rows;
    }
    return -1;
}

void writeRows(const Image& img, const std::vector<unsigned char>& pixels, int bits, Picture& pic) {
    const std::int64_t stride = rowStride(img.width, bits);
    for (std::int64_t r = 0; r < img.height; ++r) {
        const std::int64_t y = pictureRow(r, img.height, img.interlaced);
        const unsigned char* src = pixels.data() + r * img.width;
        unsigned char* out = pic.bits.data() + (img.height - 1 - y) * stride;
        if (bits == 8) {
            std::memcpy(out, src, static_cast<std::size_t>(img.width));
            continue;
        }
        for (std::int64_t x = 0; x < img.width; ++x)
            out[x / 2] = static_cast<unsigned char>(out[x / 2] | (src[x] & 15) << (x % 2 == 0 ? 4 : 0));
    }
}

// The file's first image, its table and the transparent index in force.
Image readImage(std::string_view file, std::int64_t cap, ColourTable& table, int& transparent) {
    if (file.size() < 6 || std::memcmp(file.data(), "GIF8", 4) != 0 || (file[4] != '7' && file[4] != '9') ||
        file[5] != 'a')
        throw ImageError{kErrSignature};
    Cursor in(file);
    in.take(10);
    const unsigned screen = in.byte();
    in.take(2);
    if (screen & 0x80) readTable(in, screen, table);
    transparent = skipToImage(in);
    in.take(4);  // left and top
    Image img;
    img.width = in.word();
    img.height = in.word();
    const unsigned packed = in.byte();
    img.interlaced = (packed & 0x40) != 0;
    if (packed & 0x80) readTable(in, packed, table);
    if (img.width < 1 || img.height < 1) throw ImageError{kErrGeometry};
    img.minCodeBits = in.byte();
    const std::int64_t stride = rowStride(img.width, outputBits(img));
    if (stride * img.height > cap || (img.width + 1) * img.height > cap) throw ImageError{kErrTooLarge};
    in.subBlocks(&img.data);
    return img;
}

GifLoad decode(std::string_view file, std::int64_t cap) {
    ColourTable table;
    int transparent = -1;
    const Image img = readImage(file, cap, table, transparent);
    // A transparent pure black is drawn light grey; any other colour stays.
    if (transparent >= 0) {
        RGBQUAD& e = table.entries[transparent];
        if (e.rgbRed == 0 && e.rgbGreen == 0 && e.rgbBlue == 0) e = RGBQUAD{kLightGrey, kLightGrey, kLightGrey, 0};
    }
    const std::size_t pixelCount = static_cast<std::size_t>(img.width * img.height);
    LzwOutput lzw = LzwDecode(img.data, pixelCount, LzwMode::gif, img.minCodeBits);
    if (!lzw.error.empty()) throw ImageError{lzw.error == kErrMemory ? kErrMemory : kErrPictureData};
    lzw.bytes.resize(pixelCount, 0);  // data that end early: index 0

    GifLoad load;
    load.minCodeBits = img.minCodeBits;
    const int bits = outputBits(img);
    const std::int64_t stride = rowStride(img.width, bits);
    BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    h.biWidth = static_cast<std::int32_t>(img.width);
    h.biHeight = static_cast<std::int32_t>(img.height);
    h.biBitCount = static_cast<WORD>(bits);
    h.biSizeImage = static_cast<DWORD>(stride * img.height);
    std::copy(table.entries, table.entries + table.count, load.picture.info.bmiColors);
    load.picture.bits.assign(static_cast<std::size_t>(stride * img.height) + kGifSlack, 0);
    writeRows(img, lzw.bytes, bits, load.picture);
    return load;
}

}  // namespace

GifLoad readGif(std::string_view file, std::int64_t pictureCap) {
    try {
        return decode(file, pictureCap);
    } catch (const ImageError& e) {
        GifLoad load;
        load.error = e.code;
        return load;
    } catch (const std::bad_alloc&) {
        GifLoad load;
        load.error = kErrMemory;
        return load;
    }
}

}  // namespace codecs::image
