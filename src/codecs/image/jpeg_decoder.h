#pragma once
// The JPEG decoder: baseline sequential DCT files (SOF0, Huffman coding,
// 8-bit samples) with one interleaved scan that holds every frame
// component, of one, three or four components, sampling factors 1 to 4
// that divide the largest, restart intervals, and 8- or 16-bit
// quantisation tables. Every other coding process, a scan that leaves
// components out (components in separate scans), and more than four
// components are refused.
//
// Colours: one component is grey; three are YCbCr, or RGB when Adobe's
// segment says no transform or, without that segment, the component ids
// are 'R', 'G', 'B'; four are CMYK (Adobe, no transform) or YCCK (Adobe,
// transform 2), both stored inverted as Adobe writes them, and otherwise
// YCbCr with the fourth component ignored, or taken as the luminance after
// a JFIF or "Phot" segment.
//
// One object decodes one file: SetData (reads the header up to the first
// SOS), Decode (the scan, straight into a 24-bit bottom-up bitmap row by
// row), GetImage. A scan that ends early (a marker or the end of the data
// where a code was due, an AC run past coefficient 63) is no error: the
// MCUs decoded before it stay, the rest of the picture is mid-grey.
//
// Results: 0 success; -1 memory (and, in Decode, a table index or a read
// past the end); -2 bad data or an unsupported process.

#include "codecs/image/jpeg_huffman.h"
#include "codecs/image/jpeg_in_stream.h"
#include "codecs/image/picture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace codecs::image {

class JpegDecoder {
public:
    // `planeLimit`: the largest Hmax · Vmax · MCUs · 64 samples accepted,
    // checked before anything is allocated for the picture.
    explicit JpegDecoder(std::int64_t planeLimit) : m_planeLimit(planeLimit) {}

    // Reads the header of the file at data; ReadHeader's result.
    int SetData(const unsigned char* data, std::size_t length);
    int ReadHeader();
    int Decode();
    // The decoded picture (the caller takes it over), its size and its
    // number of components.
    void GetImage(Picture& picture, int& width, int& height, int& components);
    // Decode failed for want of memory for the picture itself.
    bool bitmapMemoryFailed() const { return m_bitmapMemoryFailed; }
    const std::string& comment() const { return m_comment; }

    // Header flags.
    static constexpr int kSeenDht = 1, kSeenDqt = 2, kSeenJfif = 4, kSeenCom = 8, kSeenSos = 16;

private:
    struct FrameComponent {
        int id = 0, h = 1, v = 1, tq = 0;
    };
    struct ScanComponent {
        int cs = 0, td = 0, ta = 0;
    };

    int ReadMarker();
    int AnalyzeMarker();
    void AnalyzeSOF();
    void AnalyzeDQT(std::size_t n);
    void AnalyzeDHT(std::size_t n);
    void AnalyzeScan();
    void AnalyzeApp0(std::size_t n);
    void AnalyzeApp13(std::size_t n);
    void AnalyzeApp14(std::size_t n);
    void AnalyzeJFIF();
    void AnalyzeJFXX();
    enum class ColourModel { kGrey, kYCbCr, kYCbCrFourthLuminance, kRgb, kCmyk, kYcck };
    ColourModel colourModel() const;
    struct ScanBuffers;
    void DoDecode();
    void AllocatePicture(ScanBuffers& b);
    void AllocateScan(ScanBuffers& b);
    bool DecodeMcu(ScanBuffers& b);
    void TransformMcu(int mx, ScanBuffers& b);
    void ConvertRows(int my, ScanBuffers& b);
    // Skips to the marker due after a restart interval and, for RST0 to
    // RST7, resets the DC predictors; false when the data ends first.
    bool nextRestart(int* predictors);
    // Checks of the frame against the scan before decoding.
    void CheckScan() const;

    // An APP0 "JFIF" or an APP0 or APP13 "Phot" segment was seen.
    bool m_markerFlag = false;
    int m_adobeTransform = -1;  // of Adobe's segment; -1 without one
    int m_headerFlags = 0;
    bool m_sofSeen = false;
    bool m_inHeader = false;  // from the SOI on, until an EOI

    // Frame header.
    int m_width = 0, m_height = 0, m_components = 0, m_precision = 8;
    FrameComponent m_frame[4];
    int m_hMax = 1, m_vMax = 1;
    int m_restartInterval = 0;

    // Scan header.
    int m_ns = 0, m_ss = 0, m_se = 0, m_ah = 0, m_al = 0;
    ScanComponent m_scan[4];

    HuffmanTable m_dcTables[4], m_acTables[4];
    int m_quant[4][64] = {};  // natural order

    std::string m_comment;
    int m_jfifKind = 0;  // 0 none, 1 JFIF, 2 JFXX
    int m_jfifMajor = 0, m_jfifMinor = 0, m_units = 0, m_xDensity = 1, m_yDensity = 1;
    int m_thumbWidth = 0, m_thumbHeight = 0, m_jfxxCode = 0;

    std::unique_ptr<JInStream> m_in;
    std::int64_t m_planeLimit;
    Picture m_picture;
    bool m_bitmapMemoryFailed = false;
};

}  // namespace codecs::image
