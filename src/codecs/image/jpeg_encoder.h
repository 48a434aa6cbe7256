#pragma once
// The JPEG encoder: rows of 24-bit pixels in, a baseline sequential JFIF
// 1.02 file out. Always three components Y, Cb,
// Cr in 4:2:0 sampling (one 16 × 16 MCU = four Y blocks, one Cb, one Cr),
// the example Huffman tables of T.81 Annex K and the fixed quantisation
// tables of a quality mode (jpeg_encoder_tables.h); no quality scaling, no
// optimised Huffman tables, no restart intervals. Colour conversion,
// transform and quantisation are 16-bit integer arithmetic, eight samples
// at a time, each step rounded to the nearest (jpeg_encoder_strip.h,
// jpeg_forward_dct.h). The right and bottom edges of a picture that is no
// multiple of 16 repeat its last column and row. The entropy coder visits
// only a block's non-zero coefficients, found from a bit mask.

#include "codecs/image/jpeg_encoder_strip.h"
#include "codecs/image/jpeg_forward_dct.h"
#include "codecs/image/jpeg_out_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace codecs::image {

struct JpegParams {
    int width = 0, height = 0;
    int components = 3, precision = 8;
    const char* comment = nullptr;  // not owned; none when null or empty
    int units = 0, xDensity = 1, yDensity = 1;
    int versionMajor = 1, versionMinor = 2;
    int thumbnailWidth = 0, thumbnailHeight = 0;
};

class JpegEncoder {
public:
    // Rows of 24-bit pixels (blue, green, red bytes): the top row at
    // topRow, each row below it rowStep bytes on (negative for a bottom-up
    // bitmap); not owned, read by Encode. Their width and height are the
    // parameters'.
    JpegEncoder(const unsigned char* topRow, std::ptrdiff_t rowStep);

    // Copies the parameters, then forces 3 components, precision 8, JFIF
    // 1.02 and no thumbnail.
    void SetParams(const JpegParams& params);
    // 1 high compression, 2 standard, anything else high quality.
    void SetQualityMode(int mode) { m_qualityMode = mode; }

    // 0 when the whole file is in the output, -1 when it did not fit in
    // width · height · 3 bytes (at least 10240), that buffer could not be
    // had, or a coefficient has no code.
    int Encode();
    // The file written by Encode; null and 0 before it.
    void GetOutput(const unsigned char** data, std::size_t* length) const;

private:
    void WriteHeaders();
    void WriteQuantisationTable(int identifier, const unsigned char* natural);
    void EncodeMcuRow(const McuRowStrip& strip, const ForwardQuantiser& luminance, const ForwardQuantiser& chrominance);
    void EncodeBlock(const ForwardQuantiser& quantiser, const std::int16_t* samples, std::ptrdiff_t stride,
                     int component);
    void EncodeHuffman(int component, std::uint64_t nonZero);
    void WriteEoi();

    int m_qualityMode = 3;
    const unsigned char* m_topRow;
    std::ptrdiff_t m_rowStep;
    std::int16_t m_coefficients[64]{};  // stored column by column
    int m_predictors[3]{};
    JpegParams m_params;
    int m_mcuRows = 0, m_mcuColumns = 0;
    std::unique_ptr<JOutBitStream> m_out;
};

}  // namespace codecs::image
