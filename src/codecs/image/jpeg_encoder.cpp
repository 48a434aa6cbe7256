#include "codecs/image/jpeg_encoder.h"

#include "codecs/image/jpeg_dct_constants.h"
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
constexpr int kRowShift = 7, kColumnShift = 13;  // 9 and 11, less and plus two guard bits
constexpr int kHalf = 1 << 11;  // rounds a product of 12 fractional bits

// A sum of products with the nine-bit constants back by `shift` bits,
// rounded: truncating every product biases the coefficients downward.
int descale(int sum, int shift) { return (sum + (1 << (shift - 1))) >> shift; }

// One pass of the forward transform over eight samples; output k goes to
// out[8 · k], so two passes leave the block in natural order. The row
// pass keeps two more fractional bits than the column pass needs.
void transformPass(const int* in, int* out, int shift) {
    const int x0 = in[0], x1 = in[1], x2 = in[2], x3 = in[3], x4 = in[4], x5 = in[5], x6 = in[6], x7 = in[7];
    const int s07 = x0 + x7, d07 = x0 - x7, s16 = x1 + x6, d16 = x1 - x6;
    const int s25 = x2 + x5, d25 = x2 - x5, s34 = x3 + x4, d34 = x3 - x4;
    const int p = descale(C4 * (d16 + d25), 9), q = descale(C4 * (d16 - d25), 9);
    const int u = d07 + p, v = d34 + q, w = d07 - p, z = d34 - q;
    out[0] = descale(C4 * (s07 + s34 + s16 + s25), shift);
    out[32] = descale(C4 * ((s07 + s34) - (s16 + s25)), shift);
    out[16] = descale(C2 * (s07 - s34) + C6 * (s16 - s25), shift);
    out[48] = descale(C6 * (s07 - s34) - C2 * (s16 - s25), shift);
    out[8] = descale(C1 * u + C7 * v, shift);
    out[56] = descale(C7 * u - C1 * v, shift);
    out[40] = descale(C5 * w + C3 * z, shift);
    out[24] = descale(C3 * w - C5 * z, shift);
}

// Quotients by a quantiser step come from a multiplication by its
// reciprocal of 16 fractional bits, rounded to the nearest. Shift sums
// such as (m >> 6) + (m >> 8) for 51 truncate each term and lose up to a
// whole step: 4 dB at the standard quality on a real photograph.
constexpr int kReciprocalBits = 16;

// The number of bits of |value|: its size category.
int sizeOf(int value) { return std::bit_width(static_cast<unsigned>(value < 0 ? -value : value)); }

// A symbol's code followed by the low `size` bits of `value`, or of value
// − 1 for a negative one (its one's complement).
std::uint32_t codeWithBits(const HuffmanCodes& table, int symbol, int value, int size) {
    const auto extra = static_cast<std::uint32_t>(value < 0 ? value - 1 : value) & ((1u << size) - 1);
    return static_cast<std::uint32_t>(table.code[symbol]) << size | extra;
}

}  // namespace

JpegEncoder::JpegEncoder(const unsigned char* red, const unsigned char* green, const unsigned char* blue)
    : m_red(red), m_green(green), m_blue(blue) {}

void JpegEncoder::SetParams(const JpegParams& params) {
    m_params = params;
    m_params.components = 3;
    m_params.precision = 8;
    m_params.versionMajor = 1;
    m_params.versionMinor = 2;
    m_params.thumbnailWidth = m_params.thumbnailHeight = 0;
}

void JpegEncoder::GetOutput(const unsigned char** data, std::size_t* length) const {
    *data = m_out ? m_out->data() : nullptr;
    *length = m_out ? m_out->length() : 0;
}

int JpegEncoder::Encode() {
    try {
        m_mcuRows = (m_params.height + 15) / 16;
        m_mcuColumns = (m_params.width + 15) / 16;
        std::fill(std::begin(m_predictors), std::end(m_predictors), 0);
        const QuantisationPair& tables = quantisationTables(m_qualityMode);
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 64; ++i)
                m_reciprocals[t][i] = ((1u << kReciprocalBits) + tables[t][i] - 1) / tables[t][i];
        const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(m_params.width) * m_params.height * 3;
        m_out = std::make_unique<JOutBitStream>(std::max<std::ptrdiff_t>(size, kMinimumOutput));
        WriteHeaders();
        for (int my = 0; my < m_mcuRows; ++my) {
            for (int mx = 0; mx < m_mcuColumns; ++mx) {
                FetchMcu(mx, my);
                EncodeMcu();
            }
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
    m_out->SetWord(67);
    m_out->SetByte(identifier);
    for (int k = 0; k < 64; ++k) m_out->SetByte(natural[kZigzagToNatural[k]]);
}

void JpegEncoder::WriteHeaders() {
    JOutBitStream& out = *m_out;
    out.SetWord(0xFFD8);
    out.SetWord(0xFFE0);
    out.SetWord(16);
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
        out.SetByte(c == 0 ? 0x00 : 0x11);
    }
    out.SetByte(0);   // Ss
    out.SetByte(63);  // Se
    out.SetByte(0);   // Ah, Al
}

void JpegEncoder::FetchMcu(int mcuColumn, int mcuRow) {
    const int width = m_params.width, height = m_params.height;
    std::fill(std::begin(m_cb), std::end(m_cb), 0);
    std::fill(std::begin(m_cr), std::end(m_cr), 0);
    int columns[16];  // the picture column of each MCU column, the last repeated
    for (int dx = 0; dx < 16; ++dx) columns[dx] = std::min(16 * mcuColumn + dx, width - 1);
    for (int dy = 0; dy < 16; ++dy) {
        const std::size_t row =
            static_cast<std::size_t>(std::min(16 * mcuRow + dy, height - 1)) * static_cast<std::size_t>(width);
        const unsigned char* red = m_red + row;
        const unsigned char* green = m_green + row;
        const unsigned char* blue = m_blue + row;
        for (int dx = 0; dx < 16; ++dx) {
            const int r = red[columns[dx]], g = green[columns[dx]], b = blue[columns[dx]];
            const int block = (dy >> 3) * 2 + (dx >> 3);
            m_luminance[block][(dy & 7) * 8 + (dx & 7)] = ((2404 * g + 467 * b + 1224 * r + kHalf) >> 12) - 128;
            // Each 2 × 2 group of chrominance sums into one sample.
            const int half = (dy >> 1) * 8 + (dx >> 1);
            m_cb[half] += (2048 * b - 1357 * g - 691 * r + kHalf) >> 12;
            m_cr[half] += (2048 * r - 1715 * g - 333 * b + kHalf) >> 12;
        }
    }
    for (int i = 0; i < 64; ++i) {
        m_cb[i] = (m_cb[i] + 2) >> 2;
        m_cr[i] = (m_cr[i] + 2) >> 2;
    }
}

void JpegEncoder::EncodeMcu() {
    for (const int* block : m_luminance) {
        ForwardDct(block);
        Quantize(0);
        EncodeHuffman(0);
    }
    ForwardDct(m_cb);
    Quantize(1);
    EncodeHuffman(1);
    ForwardDct(m_cr);
    Quantize(2);
    EncodeHuffman(2);
}

void JpegEncoder::ForwardDct(const int* block) {
    int rows[64];
    for (int i = 0; i < 8; ++i) transformPass(block + 8 * i, rows + i, kRowShift);
    for (int k = 0; k < 8; ++k) transformPass(rows + 8 * k, m_coefficients + k, kColumnShift);
}

void JpegEncoder::Quantize(int component) {
    const std::uint32_t* reciprocals = m_reciprocals[component == 0 ? 0 : 1];
    const std::uint8_t* divisors = quantisationTables(m_qualityMode)[component == 0 ? 0 : 1].data();
    for (int i = 0; i < 64; ++i) {
        const int c = m_coefficients[i];
        const auto m = static_cast<std::uint32_t>(c < 0 ? -c : c) + (divisors[i] >> 1);
        const int q = static_cast<int>((m * reciprocals[i]) >> kReciprocalBits);
        m_coefficients[i] = c < 0 ? -q : q;
    }
}

void JpegEncoder::EncodeHuffman(int component) {
    const HuffmanCodes& dc = kDcCodes[component == 0 ? 0 : 1];
    const HuffmanCodes& ac = kAcCodes[component == 0 ? 0 : 1];
    JOutBitStream& out = *m_out;
    const int diff = m_coefficients[0] - m_predictors[component];
    m_predictors[component] = m_coefficients[0];
    const int s = sizeOf(diff);
    if (s >= 12) throw JIndexError{12, s, "EncodeHuffman:DC"};
    out.PutCode(codeWithBits(dc, s, diff, s), dc.length[s] + s);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        const int a = m_coefficients[kZigzagToNatural[k]];
        if (a == 0) {
            ++run;
            continue;
        }
        for (; run > 15; run -= 16) out.PutCode(ac.code[kZeroRunLength], ac.length[kZeroRunLength]);
        const int size = sizeOf(a);
        const int symbol = run << 4 | size;
        if (size > 10) throw JIndexError{162, symbol, "EncodeHuffman:AC"};
        out.PutCode(codeWithBits(ac, symbol, a, size), ac.length[symbol] + size);
        run = 0;
    }
    if (run > 0) out.PutCode(ac.code[kEndOfBlock], ac.length[kEndOfBlock]);
}

void JpegEncoder::WriteEoi() {
    m_out->SetByte(0xFF);
    m_out->SetByte(0xD9);
}

}  // namespace codecs::image
