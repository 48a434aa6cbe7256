/*
 * Turns rows of 24-bit pixels into a complete JPEG file held in memory. Encode writes the headers,
 * then refills one strip per MCU row and passes its blocks through transform, quantisation and
 * Huffman coding, before closing with the end marker. The quantised coefficients of the current
 * block and the DC predictors are members shared between these steps, so blocks must be coded one
 * at a time and in file order. SetParams has to come before Encode, and GetOutput after it.
 */
#include "codecs/image/jpeg_encoder.h"

#include "codecs/image/jpeg_encoder_tables.h"
#include "codecs/image/jpeg_errors.h"
#include "codecs/image/jpeg_zigzag.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace codecs::image {
namespace {

constexpr int kMinimumOutput = 10240;
constexpr int kZeroRunLength = 0xF0;  // ZRL: sixteen zero coefficients
constexpr int kEndOfBlock = 0x00;

// The number of bits of |value|: its size category.
int sizeOf(int value) { return std::bit_width(static_cast<unsigned>(value < 0 ? -value : value)); }

// A symbol's code followed by the low `size` bits of `value`, or of value
// − 1 for a negative one (its one's complement).
std::uint32_t codeWithBits(const HuffmanCodes& table, int symbol, int value, int size) {
    // For -5 and size 3, -5 - 1 = -6, whose low three bits are 010, the complement of 101. Size 0
    // gives an empty mask, so no extra bits.
    const auto extra = static_cast<std::uint32_t>(value + (value >> 31)) & ((1u << size) - 1);
    return static_cast<std::uint32_t>(table.code[symbol]) << size | extra;
}

// The block's non-zero coefficients (bit 8 · column + row) in zigzag
// order (bit k for the k-th).
std::uint64_t zigzagBits(std::uint64_t columnBits) {
    std::uint64_t bits = 0;
    // Each byte of the mask is one column; its table entry gives that column's bits already moved
    // to their zigzag places.
    for (int column = 0; column < 8; ++column) bits |= kColumnBitsToZigzag[column][columnBits >> 8 * column & 0xFF];
    return bits;
}

}  // namespace

JpegEncoder::JpegEncoder(const unsigned char* topRow, std::ptrdiff_t rowStep) : m_topRow(topRow), m_rowStep(rowStep) {}

// Only the comment's pointer is copied, so its text must stay alive until Encode has run.
void JpegEncoder::SetParams(const JpegParams& params) {
    m_params = params;
    m_params.components = 3;
    m_params.precision = 8;
    m_params.versionMajor = 1;
    m_params.versionMinor = 2;
    m_params.thumbnailWidth = m_params.thumbnailHeight = 0;
}

// Encode replaces the stream, so fetch the pointer again after each run. After a result of -1 the
// stream may hold only part of a file.
void JpegEncoder::GetOutput(const unsigned char** data, std::size_t* length) const {
    *data = m_out ? m_out->data() : nullptr;
    *length = m_out ? m_out->length() : 0;
}

int JpegEncoder::Encode() {
    try {
        // Rounded up, so a width of 17 takes two MCUs.
        m_mcuRows = (m_params.height + 15) / 16;
        m_mcuColumns = (m_params.width + 15) / 16;
        std::fill(std::begin(m_predictors), std::end(m_predictors), 0);
        // Widened before multiplying, so the product is not formed in int. Small pictures need the
        // minimum: 8 × 8 gives 192 bytes, while the two quantisation tables alone take 138.
        const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(m_params.width) * m_params.height * 3;
        m_out = std::make_unique<JOutBitStream>(std::max<std::ptrdiff_t>(size, kMinimumOutput));
        WriteHeaders();
        const BgrRows rows{m_topRow, m_rowStep, m_params.width, m_params.height};
        McuRowStrip strip(m_params.width);
        // Must be the same pair WriteHeaders stored, or a decoder would scale the coefficients
        // wrongly.
        const QuantisationPair& tables = quantisationTables(m_qualityMode);
        const ForwardQuantiser luminance(tables[0].data()), chrominance(tables[1].data());
        for (int my = 0; my < m_mcuRows; ++my) {
            strip.fill(rows, my);
            EncodeMcuRow(strip, luminance, chrominance);
        }
        WriteEoi();
        return 0;
    } catch (const JMemoryError&) {
    } catch (const JBufferError&) {
    } catch (const JIndexError&) {
    }
    return -1;
}

void JpegEncoder::WriteQuantisationTable(int identifier, const unsigned char* natural) {
    m_out->SetWord(0xFFDB);
    // 2 length bytes, 1 identifier and 64 entries; the marker itself is not counted.
    m_out->SetWord(67);
    m_out->SetByte(identifier);
    for (int k = 0; k < 64; ++k) m_out->SetByte(natural[kZigzagToNatural[k]]);
}

void JpegEncoder::WriteHeaders() {
    JOutBitStream& out = *m_out;
    out.SetWord(0xFFD8);
    out.SetWord(0xFFE0);
    out.SetWord(16);
    // Five bytes, because the terminating zero belongs to the identifier.
    out.CopyByte("JFIF", 5);
    out.SetByte(m_params.versionMajor);
    out.SetByte(m_params.versionMinor);
    out.SetByte(m_params.units);
    out.SetWord(m_params.xDensity);
    out.SetWord(m_params.yDensity);
    out.SetByte(m_params.thumbnailWidth);
    out.SetByte(m_params.thumbnailHeight);
    if (m_params.comment && *m_params.comment) {
        const std::size_t length = std::strlen(m_params.comment);
        out.SetWord(0xFFFE);
        out.SetWord(static_cast<int>(length + 2));
        out.CopyByte(m_params.comment, length);
    }
    const QuantisationPair& tables = quantisationTables(m_qualityMode);
    WriteQuantisationTable(0, tables[0].data());
    WriteQuantisationTable(1, tables[1].data());
    // No marker or length is written here, so these arrays must carry their own. They must also
    // describe the codes EncodeHuffman uses.
    out.CopyByte(kDhtDcLuminance.data(), kDhtDcLuminance.size());
    out.CopyByte(kDhtDcChrominance.data(), kDhtDcChrominance.size());
    out.CopyByte(kDhtAcLuminance.data(), kDhtAcLuminance.size());
    out.CopyByte(kDhtAcChrominance.data(), kDhtAcChrominance.size());
    out.SetWord(0xFFC0);
    out.SetWord(17);
    out.SetByte(m_params.precision);
    out.SetWord(m_params.height);
    out.SetWord(m_params.width);
    out.SetByte(3);
    const int components[3][3] = {{0, 0x22, 0}, {1, 0x11, 1}, {2, 0x11, 1}};  // identifier, sampling, table
    for (const auto& c : components) {
        out.SetByte(c[0]);
        out.SetByte(c[1]);
        out.SetByte(c[2]);
    }
    out.SetWord(0xFFDA);
    out.SetWord(12);
    out.SetByte(3);
    for (const int c : {0, 1, 2}) {
        out.SetByte(c);
        // DC table in the high four bits, AC table in the low four, matching the choice in
        // EncodeHuffman.
        out.SetByte(c == 0 ? 0x00 : 0x11);
    }
    out.SetByte(0);   // Ss
    out.SetByte(63);  // Se
    out.SetByte(0);   // Ah, Al
}

void JpegEncoder::EncodeMcuRow(const McuRowStrip& strip, const ForwardQuantiser& luminance,
                               const ForwardQuantiser& chrominance) {
    const std::ptrdiff_t y = strip.luminanceStride(), c = strip.chrominanceStride();
    for (int mx = 0; mx < m_mcuColumns; ++mx) {
        const std::int16_t* block = strip.luminance() + 16 * mx;
        // Top left, top right, bottom left, bottom right: the order a decoder expects for 2 × 2
        // sampling.
        for (const std::ptrdiff_t at : {std::ptrdiff_t{0}, std::ptrdiff_t{8}, 8 * y, 8 * y + 8})
            EncodeBlock(luminance, block + at, y, 0);
        EncodeBlock(chrominance, strip.cb() + 8 * mx, c, 1);
        EncodeBlock(chrominance, strip.cr() + 8 * mx, c, 2);
    }
}

void JpegEncoder::EncodeBlock(const ForwardQuantiser& quantiser, const std::int16_t* samples, std::ptrdiff_t stride,
                              int component) {
    // The transform runs first as the argument, filling m_coefficients before EncodeHuffman reads
    // it.
    EncodeHuffman(component, zigzagBits(quantiser.transform(samples, stride, m_coefficients)));
}

// Only the non-zero coefficients are visited: the distance between two
// set bits of the mask is the run of zeros before the second.
void JpegEncoder::EncodeHuffman(int component, std::uint64_t nonZero) {
    const HuffmanCodes& dc = kDcCodes[component == 0 ? 0 : 1];
    const HuffmanCodes& ac = kAcCodes[component == 0 ? 0 : 1];
    JOutBitStream& out = *m_out;
    const int diff = m_coefficients[0] - m_predictors[component];
    m_predictors[component] = m_coefficients[0];
    const int s = sizeOf(diff);
    // Categories 0 to 11 pass, so a difference may reach ±2047.
    if (s >= 12) throw JIndexError{12, s, "EncodeHuffman:DC"};
    out.PutCode(codeWithBits(dc, s, diff, s), dc.length[s] + s);
    int last = 0;
    // Bit 0 is the DC coefficient, already coded; rest & (rest - 1) clears the lowest set bit.
    for (std::uint64_t rest = nonZero & ~std::uint64_t{1}; rest != 0; rest &= rest - 1) {
        const int k = std::countr_zero(rest);
        int run = k - last - 1;
        // With last = 0 and k = 20 the run is 19: one ZRL is written and 3 remains, so a value of
        // -5 gets symbol 0x33.
        for (; run > 15; run -= 16) out.PutCode(ac.code[kZeroRunLength], ac.length[kZeroRunLength]);
        const int a = m_coefficients[kZigzagToColumnMajor[k]];
        const int size = sizeOf(a);
        const int symbol = run << 4 | size;
        if (size > 10) throw JIndexError{162, symbol, "EncodeHuffman:AC"};
        out.PutCode(codeWithBits(ac, symbol, a, size), ac.length[symbol] + size);
        last = k;
    }
    // A block whose place 63 is coded is already full, and a decoder would read an end of block
    // there as the next block's code.
    if (last != 63) out.PutCode(ac.code[kEndOfBlock], ac.length[kEndOfBlock]);
}

void JpegEncoder::WriteEoi() {
    m_out->SetByte(0xFF);
    m_out->SetByte(0xD9);
}

}  // namespace codecs::image
