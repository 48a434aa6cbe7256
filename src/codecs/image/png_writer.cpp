/*
 * Turns a bitmap's rows and header into the bytes of a PNG file, wholly in memory. pngFileBytes
 * first brings 16 and 32-bit pictures to 24 bits, then refuses what it cannot write, and only then
 * builds the filtered rows, deflates them and wraps the result in chunks. The filtered rows feed
 * both the deflater and the checksum, so they are held until both are done.
 */
#include "codecs/image/png_writer.h"

#include "codecs/archive/deflate.h"
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/colour_convert.h"
#include "codecs/image/png_chunk.h"
#include "codecs/image/png_filter.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace codecs::image {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr char kZlibHeader[] = "\x78\xDA";
constexpr std::size_t kMaxChunkData = 0x7FFFFFFF;  // a chunk length is below 2^31
constexpr std::uint32_t kAdlerModulus = 65521;
// Bytes the sums can take in before they must be reduced: the largest n
// with 255 n (n + 1) / 2 + (n + 1) (65521 - 1) below 2^32.
constexpr std::size_t kAdlerRun = 5552;

void appendBe32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

// The Adler-32 of the zlib stream format (RFC 1950): sums from 1 and 0,
// reduced modulo 65521.
std::uint32_t adler32(std::string_view data) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t end = at + std::min(kAdlerRun, data.size() - at);
        for (; at < end; ++at) {
            a += static_cast<unsigned char>(data[at]);
            b += a;
        }
        // Both sums are reduced after at most 5552 bytes, before b can pass 32 bits; a wrapped b
        // would leave a wrong remainder.
        a %= kAdlerModulus;
        b %= kAdlerModulus;
    }
    // Both sums are below 65521 here, so each fits its 16 bits: the single byte 97 gives a = b =
    // 98, or 0x00620062.
    return b << 16 | a;
}

// Length, name and data, then the CRC of name and data.
void appendChunk(std::string& out, std::string_view name, std::string_view data) {
    appendBe32(out, static_cast<std::uint32_t>(data.size()));
    // Marks where the name starts, so that the CRC leaves out the four length bytes before it.
    const std::size_t named = out.size();
    out += name;
    out += data;
    appendBe32(out, pngChunkCrc(std::string_view(out).substr(named)));
}

// Each row from the top behind its filter byte: palette rows unfiltered,
// as filters seldom help indices; 24-bit rows turned into PNG's order and
// given the filter that suits each.
std::string rawRows(std::span<const unsigned char> rows, int width, int height, int bits) {
    const auto stride = static_cast<std::size_t>(rowStride(width, bits));
    // The row without its padding: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, while the
    // stride is the step from row to row.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 7) / 8;
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    // The zeros in prior stand for the row above the top one, as PNG's filters expect; palette
    // pictures leave both buffers empty.
    std::vector<unsigned char> current(bits == 24 ? rowBytes : 0), prior(current.size());
    for (int y = height - 1; y >= 0; --y) {
        const unsigned char* row = rows.data() + stride * static_cast<std::size_t>(y);
        if (bits != 24) {
            raw += '\0';
            raw.append(reinterpret_cast<const char*>(row), rowBytes);
            continue;
        }
        for (std::size_t at = 0; at < rowBytes; at += 3) {
            current[at] = row[at + 2];
            current[at + 1] = row[at + 1];
            current[at + 2] = row[at];
        }
        appendFilteredRow(raw, current.data(), prior.data(), rowBytes, 3);
        // The unfiltered row becomes the next one's prior; the buffer it trades places with is
        // overwritten in full before it is filtered.
        current.swap(prior);
    }
    return raw;
}

std::string headerChunk(int width, int height, int bits) {
    std::string data;
    appendBe32(data, static_cast<std::uint32_t>(width));
    appendBe32(data, static_cast<std::uint32_t>(height));
    data += static_cast<char>(bits == 24 ? 8 : bits);
    data += static_cast<char>(bits == 24 ? 2 : 3);
    data.append(3, '\0');  // compression, filter and interlace methods
    return data;
}

std::string paletteChunk(const BitmapInfo& info, int bits) {
    std::string data;
    for (int i = 0; i < 1 << bits; ++i) {
        const RGBQUAD& entry = info.bmiColors[i];
        data += static_cast<char>(entry.rgbRed);
        data += static_cast<char>(entry.rgbGreen);
        data += static_cast<char>(entry.rgbBlue);
    }
    return data;
}

bool writesDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

}  // namespace

std::string pngFileBytes(std::span<const unsigned char> rows, const BitmapInfo& info) {
    BitmapInfo header = info;
    std::vector<unsigned char> expanded;
    if (header.bmiHeader.biBitCount == 16 || header.bmiHeader.biBitCount == 32) {
        expanded = expandTo24Bit(rows, header);
        rows = expanded;
    }
    // Read after the expansion, which has to leave 24 here, as writesDepth refuses 16 and 32.
    const int bits = header.bmiHeader.biBitCount;
    const int width = header.bmiHeader.biWidth;
    const int height = header.bmiHeader.biHeight;
    // The tests run left to right, so width, stride and height are bounded before stride and
    // height are multiplied.
    if (!writesDepth(bits) || width < 1 || height < 1 || rowStride(width, bits) > kMaxStride || height > kMaxHeight ||
        static_cast<std::int64_t>(rows.size()) < rowStride(width, bits) * height)
        return {};
    const std::string raw = rawRows(rows, width, height, bits);
    const archive::Deflation deflated = archive::deflateRaw(raw);
    if (!deflated.error.empty()) return {};
    std::string stream = kZlibHeader;
    stream.reserve(deflated.bytes.size() + 6);
    stream += deflated.bytes;
    appendBe32(stream, adler32(raw));
    // This also keeps the size within the 32 bits appendChunk casts it to.
    if (stream.size() > kMaxChunkData) return {};

    std::string out = kSignature;
    // The 1000 bytes cover what surrounds the stream: 25 for IHDR, up to 780 for PLTE and 12 each
    // for IDAT's frame and IEND, at most 829.
    out.reserve(out.size() + stream.size() + 1000);
    appendChunk(out, "IHDR", headerChunk(width, height, bits));
    if (bits != 24) appendChunk(out, "PLTE", paletteChunk(header, bits));
    appendChunk(out, "IDAT", stream);
    appendChunk(out, "IEND", {});
    return out;
}

}  // namespace codecs::image
