// The JPEG decoder's scan: Huffman-coded blocks MCU by MCU, each MCU's
// blocks decoded whole before any of them is transformed (so an MCU cut
// short by the end of the data leaves no half-decoded blocks), then the
// inverse DCT into one row of MCUs per component, then upsampling and
// colour conversion picture row by picture row straight into the 24-bit
// bottom-up bitmap.
#include "codecs/image/jpeg_colour.h"
#include "codecs/image/jpeg_decoder.h"
#include "codecs/image/jpeg_idct.h"
#include "codecs/image/jpeg_zigzag.h"
#include "platform/huge_pages.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>
#include <vector>

namespace codecs::image {
namespace {

constexpr int kRst0 = 0xD0, kRst7 = 0xD7;
constexpr std::size_t kBitmapSlack = 10000;
constexpr std::int32_t kPixelsPerMetre = 3780;
constexpr int kMaxCategory = 15;

int extend(int v, int s) { return v < (1 << (s - 1)) ? v + 1 - (1 << s) : v; }

constexpr int kPredictorLimit = 32767;

// The tables and predictor one component's blocks are decoded with.
struct BlockCoder {
    const HuffmanTable* dc;
    const HuffmanTable* ac;
    int* predictor;
};

// kZigzagToColumnMajor with place 64: the slot behind the block, where a
// zero may be stored (the next block's DC, or the slack behind the last).
constexpr auto kPlaceOrSlotBehind = [] {
    std::array<std::uint8_t, 65> t{};
    for (int k = 0; k < 64; ++k) t[k] = static_cast<std::uint8_t>(kZigzagToColumnMajor[k]);
    t[64] = 64;
    return t;
}();

// What a decoded block holds: kLow, coefficients in its top-left 4 × 4
// only (zigzag positions up to 9).
enum class Block { kCut, kDcOnly, kLow, kFull };  // kDcOnly, kLow, kFull in this order
constexpr int kLastLowPosition = 9;

// The DC difference of a block by the slow path: a long code, or the last
// bits before a marker; false when the scan ends inside it.
bool decodeLongDifference(JInStream& in, const HuffmanTable& table, int& diff) {
    const int s = decodeSymbol(in, table);
    if (s < 0) return false;
    if (s > kMaxCategory) throw JDataFormatError{in.Offset(), "DecodeHuffman:wrong Huffman value"};
    diff = 0;
    if (s > 0) {
        const int v = in.GetBits(s);
        if (v < 0) return false;
        diff = extend(v, s);
    }
    return true;
}

// One AC symbol and its extra bits by the slow path: the run of zeros
// before the coefficient (kEndOfBlockRun for an end of block) and its
// value; false when the scan ends inside it.
bool decodeLongAcSymbol(JInStream& in, const HuffmanTable& table, int& run, int& value) {
    const int symbol = decodeSymbol(in, table);
    if (symbol < 0) return false;
    if (symbol == 0) {
        run = kEndOfBlockRun;
        return true;
    }
    run = symbol >> 4;
    const int size = symbol & 15;
    if (size == 0) {
        if (run != 15) throw JDataFormatError{in.Offset(), "DecodeHuffman:wrong Huffman value"};
        value = 0;
        return true;
    }
    const int v = in.GetBits(size);
    if (v < 0) return false;
    value = extend(v, size);
    return true;
}

// Decodes one block into `block`: 64 quantised coefficients stored column
// by column, as the inverse DCT takes them (already zero). kCut when the
// scan ends inside it. The stream's window is `w`, kept in registers from
// block to block; the stream has it back only around the slow paths.
Block decodeBlock(JInStream& in, JInStream::BitWindow& w, const BlockCoder& coder, std::int16_t* block) {
    // A DC category is looked up as an AC symbol of run 0; category 0 is
    // the end-of-block entry, whose value is 0.
    int diff = 0;
    const int dcAvailable = in.Fill(w);
    const std::int32_t dcFast = coder.dc->valueLookahead[w.bits >> (64 - kLookaheadBits)];
    if ((dcFast & 0xFF) <= dcAvailable && (dcFast & ~(kEndOfBlockRun << 8) & 0xFF00) == 0) {
        w.Drop(dcFast & 0xFF);
        diff = dcFast >> 16;
    } else {
        in.PutBits(w);
        const bool whole = decodeLongDifference(in, *coder.dc, diff);
        w = in.TakeBits();
        if (!whole) return Block::kCut;
    }
    *coder.predictor = std::clamp(*coder.predictor + diff, -kPredictorLimit, kPredictorLimit);
    block[0] = static_cast<std::int16_t>(*coder.predictor);
    const HuffmanTable& ac = *coder.ac;
    int k = 1;  // zigzag place of the next coefficient
    while (k < 64) {
        // Most AC codes and their extra bits fit in the look-ahead, often
        // two of them; with one, the second half of the entry stores a
        // zero in the block's next place (or the slot behind the block)
        // and leaves k where it is.
        const int available = in.Fill(w);
        const std::uint64_t fast = ac.pairLookahead[w.bits >> (64 - kLookaheadBits)];
        if (const int used = static_cast<int>(fast & 0xFF); used <= available) {
            const JInStream::BitWindow before = w;
            w.Drop(used);
            const int run = static_cast<int>(fast >> 8 & 0xFF);
            if (run == kEndOfBlockRun) break;
            if (k + run > 63) return Block::kCut;
            k += run;
            const int value = static_cast<std::int16_t>(fast >> 16);
            block[kPlaceOrSlotBehind[k]] = static_cast<std::int16_t>(value);
            if (++k == 64) [[unlikely]] {
                // A block filled without an end of block: what follows is
                // the next block's DC code.
                w = before;
                w.Drop(static_cast<int>(fast >> 41 & 0x7F));
                break;
            }
            const int secondRun = static_cast<int>(fast >> 32 & 0xFF);
            if (secondRun == kEndOfBlockRun) break;
            const int second = static_cast<int>(fast >> 40 & 1);
            if (k + secondRun + second > 64) return Block::kCut;
            k += secondRun;
            const int secondValue = static_cast<std::int16_t>(fast >> 48);
            block[kPlaceOrSlotBehind[k]] = static_cast<std::int16_t>(secondValue);
            k += second;
            continue;
        }
        in.PutBits(w);
        int run = 0, value = 0;
        const bool whole = decodeLongAcSymbol(in, ac, run, value);
        w = in.TakeBits();
        if (!whole || (run != kEndOfBlockRun && k + run > 63)) return Block::kCut;
        if (run == kEndOfBlockRun) break;
        k += run;
        block[kPlaceOrSlotBehind[k]] = static_cast<std::int16_t>(value);
        ++k;
    }
    // k - 1 is the place of the last coefficient stored: the last non-zero
    // one, or the last of sixteen zeros ending the block's codes, which the
    // kind may count without changing a sample.
    const int last = k - 1;
    return static_cast<Block>(static_cast<int>(Block::kDcOnly) + (last != 0) + (last > kLastLowPosition));
}

}  // namespace

int JpegDecoder::Decode() {
    if ((m_headerFlags & (kSeenDht | kSeenDqt | kSeenSos)) == 0) return -2;
    int result = 0;
    try {
        DoDecode();
    } catch (const JMemoryError&) {
        result = -1;
    } catch (const std::bad_alloc&) {
        result = -1;
    } catch (const JIndexError&) {
        result = -1;
    } catch (const JBufferError&) {
        result = -1;
    } catch (const JDataFormatError&) {
        result = -2;
    } catch (const JNotSupported&) {
        result = -2;
    }
    if (result != 0) m_picture = Picture{};
    return result;
}

bool JpegDecoder::nextRestart(int* predictors) {
    // Data that ends before the marker is a truncated file like any other:
    // the MCUs decoded so far stay.
    try {
        const int code = ReadMarker();
        if (code >= kRst0 && code <= kRst7) std::fill_n(predictors, 4, 0);
        return true;
    } catch (const JBufferError&) {
        return false;
    }
}

// The working state of one scan: a row of MCUs per component, its samples
// as the transform gave them, and the rows of the conversion.
struct JpegDecoder::ScanBuffers {
    int mcusAcross = 0, pictureWidthInUnits = 0, levelShift = 128;
    std::int64_t rowLength = 0;
    std::vector<std::int16_t> rows[4];
    int rowWidth[4] = {};
    BlockCoder coders[4] = {};
    int predictors[4] = {};
    std::vector<std::int16_t> mcu;  // the coefficients of one MCU's blocks, zero between uses
    std::vector<Block> kinds;
    std::vector<std::int16_t> wide;  // one widened row of each component
    std::vector<std::int16_t> terms;
    ChromaTerms chroma{};
    DequantisationTable dequantisers[4];  // by table
    bool stopped = false;
};

void JpegDecoder::DoDecode() {
    const int blocksAcross = (m_width + 7) / 8, blocksDown = (m_height + 7) / 8;
    ScanBuffers b;
    b.mcusAcross = (blocksAcross + m_hMax - 1) / m_hMax;
    const int mcusDown = (blocksDown + m_vMax - 1) / m_vMax;
    const std::int64_t planeSize = std::int64_t{m_hMax} * m_vMax * b.mcusAcross * mcusDown * 64;
    if (planeSize > m_planeLimit) throw JMemoryError{planeSize, "DoDecode:mRgbPA[0]"};
    AllocatePicture(b);
    for (int c = 0; c < m_components; ++c) {
        if (m_dcTables[m_scan[c].td].empty() || m_acTables[m_scan[c].ta].empty())
            throw JDataFormatError{m_in->Offset(), "Decode1HuffmanCode:length over"};
    }
    AllocateScan(b);

    int restartCount = 0;
    const std::int64_t mcuCount = std::int64_t{b.mcusAcross} * mcusDown;
    std::int64_t mcuIndex = 0;
    for (int my = 0; my < mcusDown; ++my) {
        for (int mx = 0; mx < b.mcusAcross; ++mx, ++mcuIndex) {
            if (!b.stopped) b.stopped = !DecodeMcu(b);
            TransformMcu(mx, b);
            // No restart marker follows the picture's last MCU.
            if (!b.stopped && m_restartInterval > 0 && ++restartCount == m_restartInterval &&
                mcuIndex + 1 < mcuCount) {
                restartCount = 0;
                b.stopped = !nextRestart(b.predictors);
            }
        }
        ConvertRows(my, b);
    }
}

void JpegDecoder::AllocatePicture(ScanBuffers& b) {
    b.rowLength = (3 * std::int64_t{m_width} + 3) / 4 * 4;
    const std::int64_t imageSize = b.rowLength * m_height;
    try {
        m_picture.bits.resize(static_cast<std::size_t>(imageSize) + kBitmapSlack);
    } catch (const std::bad_alloc&) {
        m_bitmapMemoryFailed = true;
        throw JMemoryError{imageSize, "LoadJpeg:bitmap"};
    }
    // The conversion writes every row whole, its padding included; the
    // slack is zeroed here, so the picture holds no byte left from before.
    platform::adviseHugePages(m_picture.bits.data(), m_picture.bits.size());
    std::fill_n(m_picture.bits.data() + imageSize, kBitmapSlack, 0);
    BITMAPINFOHEADER& h = m_picture.info.bmiHeader;
    h = BITMAPINFOHEADER{};
    h.biWidth = m_width;
    h.biHeight = m_height;
    h.biBitCount = 24;
    h.biSizeImage = static_cast<DWORD>(imageSize);
    h.biXPelsPerMeter = h.biYPelsPerMeter = kPixelsPerMetre;
}

void JpegDecoder::AllocateScan(ScanBuffers& b) {
    b.levelShift = m_precision == 8 ? 128 : 2048;
    b.pictureWidthInUnits = b.mcusAcross * m_hMax * 8;
    int blocksInMcu = 0;
    for (int c = 0; c < m_components; ++c) {
        const FrameComponent& f = m_frame[c];
        b.rowWidth[c] = b.mcusAcross * f.h * 8;
        b.rows[c].assign(static_cast<std::size_t>(b.rowWidth[c]) * f.v * 8, 0);
        blocksInMcu += f.h * f.v;
        b.dequantisers[f.tq] = dequantisationTable(m_quant[f.tq]);
        b.coders[c] = {&m_dcTables[m_scan[c].td], &m_acTables[m_scan[c].ta], &b.predictors[c]};
    }
    b.mcu.assign(static_cast<std::size_t>(blocksInMcu) * 64 + 1, 0);  // + the slot behind the last block
    b.kinds.assign(static_cast<std::size_t>(blocksInMcu), Block::kCut);
    const auto width = static_cast<std::size_t>(b.pictureWidthInUnits);
    b.wide.assign(4 * width, 0);
    b.terms.assign(3 * width, 0);
    b.chroma = {b.terms.data(), b.terms.data() + width, b.terms.data() + 2 * width};
}

// Every block of one MCU, in frame order; false when the scan ends inside.
bool JpegDecoder::DecodeMcu(ScanBuffers& b) {
    std::int16_t* block = b.mcu.data();
    Block* kind = b.kinds.data();
    JInStream& in = *m_in;
    JInStream::BitWindow w = in.TakeBits();
    for (int c = 0; c < m_components; ++c) {
        for (int i = 0; i < m_frame[c].h * m_frame[c].v; ++i, block += 64, ++kind) {
            *kind = decodeBlock(in, w, b.coders[c], block);
            if (*kind == Block::kCut) {
                in.PutBits(w);
                return false;
            }
        }
    }
    in.PutBits(w);
    return true;
}

// The MCU's blocks into the component rows; mid-grey once the scan stopped.
void JpegDecoder::TransformMcu(int mx, ScanBuffers& b) {
    std::int16_t* block = b.mcu.data();
    const Block* kind = b.kinds.data();
    for (int c = 0; c < m_components; ++c) {
        const FrameComponent& f = m_frame[c];
        for (int by = 0; by < f.v; ++by) {
            for (int bx = 0; bx < f.h; ++bx, block += 64, ++kind) {
                std::int16_t* out = b.rows[c].data() + std::ptrdiff_t{by} * 8 * b.rowWidth[c] + (mx * f.h + bx) * 8;
                const DequantisationTable& table = b.dequantisers[f.tq];
                if (b.stopped)
                    inverseDctOfDc(0, table, b.levelShift, out, b.rowWidth[c]);
                else if (*kind == Block::kDcOnly)
                    inverseDctOfDc(std::exchange(block[0], std::int16_t{0}), table, b.levelShift, out, b.rowWidth[c]);
                else if (*kind == Block::kLow)
                    inverseDctOfLowFrequencies(block, table, b.levelShift, out, b.rowWidth[c]);
                else
                    inverseDct(block, table, b.levelShift, out, b.rowWidth[c]);
            }
        }
    }
}

// The picture rows of MCU row `my`, each turned into blue, green, red; the
// chroma terms are computed again only when the chroma row changes.
void JpegDecoder::ConvertRows(int my, ScanBuffers& b) {
    const ColourModel model = colourModel();
    const std::size_t width = static_cast<std::size_t>(b.pictureWidthInUnits);
    int chromaRow = -1;
    for (int y = 0; y < m_vMax * 8; ++y) {
        const int pictureRow = my * m_vMax * 8 + y;
        if (pictureRow >= m_height) break;
        const auto rowOf = [&](int c) {
            return b.rows[c].data() + std::ptrdiff_t{y / (m_vMax / m_frame[c].v)} * b.rowWidth[c];
        };
        // Component c widened to the picture's sampling, in slot c of `wide`.
        const auto wideRow = [&](int c) {
            return widenRow(rowOf(c), m_hMax / m_frame[c].h, m_width, b.wide.data() + c * width);
        };
        unsigned char* out = m_picture.bits.data() + (m_height - 1 - pictureRow) * b.rowLength;
        std::fill(out + 3 * std::ptrdiff_t{m_width}, out + b.rowLength, 0);  // the padding
        switch (model) {
        case ColourModel::kGrey: greyToBgr(wideRow(0), m_width, out); continue;
        case ColourModel::kRgb: rgbToBgr(wideRow(0), wideRow(1), wideRow(2), m_width, out); continue;
        case ColourModel::kCmyk: cmykToBgr(wideRow(0), wideRow(1), wideRow(2), wideRow(3), m_width, out); continue;
        default: break;
        }
        const bool fourthIsLuminance = model == ColourModel::kYCbCrFourthLuminance;
        const std::int16_t* luma = fourthIsLuminance ? wideRow(3) : wideRow(0);
        if (const int cy = y / (m_vMax / m_frame[1].v) * 64 + y / (m_vMax / m_frame[2].v); cy != chromaRow) {
            chromaRow = cy;
            chromaTerms(rowOf(1), m_hMax / m_frame[1].h, rowOf(2), m_hMax / m_frame[2].h, m_width, b.chroma,
                        b.wide.data() + width, b.wide.data() + 2 * width);
        }
        lumaToBgr(luma, fourthIsLuminance ? 128 : 0, b.chroma, m_width, out);
        if (model == ColourModel::kYcck) invertUnderBlack(wideRow(3), m_width, out);
    }
}

}  // namespace codecs::image
