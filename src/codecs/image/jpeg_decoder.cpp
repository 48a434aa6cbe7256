// The JPEG decoder's header: markers, tables, frame and scan headers, and
// the public calls that turn the decoder's exceptions into results. The
// scan itself is in jpeg_decoder_scan.cpp.
#include "codecs/image/jpeg_decoder.h"

#include "codecs/image/jpeg_zigzag.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace codecs::image {
namespace {

constexpr int kSoi = 0xD8, kEoi = 0xD9, kSof0 = 0xC0, kDht = 0xC4, kSos = 0xDA, kDqt = 0xDB, kDnl = 0xDC,
              kDri = 0xDD, kApp0 = 0xE0, kApp13 = 0xED, kApp14 = 0xEE, kCom = 0xFE;
constexpr std::size_t kIdentifierBytes = 5;  // "JFIF\0" and the like
constexpr std::size_t kJfifFieldBytes = 9;   // version, units, densities, thumbnail size
constexpr std::size_t kAdobeFieldBytes = 7;  // after "Adobe": version, two flag words, transform
constexpr int kMaxHuffmanCodes = 256;

bool isUnsupportedFrame(int code) {
    return (code >= 0xC1 && code <= 0xC3) || (code >= 0xC5 && code <= 0xC7) || (code >= 0xC9 && code <= 0xCF) ||
           code == 0xDE || code == 0xDF;
}

bool identifierIs(const unsigned char* id, const char* text) { return std::memcmp(id, text, 4) == 0; }

}  // namespace

int JpegDecoder::SetData(const unsigned char* data, std::size_t length) {
    m_in = std::make_unique<JInStream>(data, length);
    return ReadHeader();
}

// Bytes up to the next marker are skipped, fill bytes 0xFF before a marker
// included; the code of the marker, with the codes reserved for other uses
// (0x03 to 0xBF) given as 0xFF.
int JpegDecoder::ReadMarker() {
    for (;;) {
        if (m_in->GetByte() != 0xFF) continue;
        int code = m_in->GetByte();
        while (code == 0xFF) code = m_in->GetByte();
        if (code == 0) continue;
        return code >= 0x03 && code <= 0xBF ? 0xFF : code;
    }
}

int JpegDecoder::ReadHeader() {
    try {
        m_markerFlag = false;
        m_inHeader = false;
        while (ReadMarker() != kSoi) {
        }
        m_inHeader = true;
        while (m_inHeader) {
            m_headerFlags |= AnalyzeMarker();
            if (m_headerFlags & kSeenSos) break;
        }
        CheckScan();
        return 0;
    } catch (const JMemoryError&) {
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    } catch (const JIndexError&) {
        return -2;
    } catch (const JBufferError&) {
        return -2;
    } catch (const JDataFormatError&) {
        return -2;
    } catch (const JNotSupported&) {
        return -2;
    }
}

namespace {

// The body length of a segment: its length field less its own two bytes.
std::size_t segmentBody(JInStream& in) {
    const std::size_t at = in.Offset();
    const int length = in.GetWord();
    if (length < 2) throw JDataFormatError{at, "Marker error"};
    return static_cast<std::size_t>(length - 2);
}

}  // namespace

int JpegDecoder::AnalyzeMarker() {
    const int code = ReadMarker();
    if (isUnsupportedFrame(code)) throw JNotSupported{code, m_in->Offset()};
    switch (code) {
    case kSof0:
        segmentBody(*m_in);
        AnalyzeSOF();
        return 0;
    case kDht:
        AnalyzeDHT(segmentBody(*m_in));
        return kSeenDht;
    case kSos:
        segmentBody(*m_in);
        AnalyzeScan();
        return kSeenSos;
    case kDqt:
        AnalyzeDQT(segmentBody(*m_in));
        return kSeenDqt;
    case kDnl:
        segmentBody(*m_in);
        m_height = m_in->GetWord();
        return 0;
    case kDri:
        segmentBody(*m_in);
        m_restartInterval = m_in->GetWord();
        return 0;
    case kEoi:
        m_inHeader = false;
        return 0;
    case kApp0:
        AnalyzeApp0(segmentBody(*m_in));
        return m_jfifKind == 1 ? kSeenJfif : 0;
    case kApp13:
        AnalyzeApp13(segmentBody(*m_in));
        return 0;
    case kApp14:
        AnalyzeApp14(segmentBody(*m_in));
        return 0;
    case kCom: {
        const std::size_t n = segmentBody(*m_in);
        std::string text(n, '\0');
        m_in->CopyByte(reinterpret_cast<unsigned char*>(text.data()), n);
        m_comment = std::move(text);
        return kSeenCom;
    }
    default:
        if (code > kApp0 && code <= 0xEF) {
            m_in->SkipByte(segmentBody(*m_in));
            return 0;
        }
        throw JDataFormatError{m_in->Offset() - 1, "Marker error"};
    }
}

namespace {

// The identifier that opens an application segment of n bytes; false, with
// the segment skipped, when the segment is too short to hold one.
bool readIdentifier(JInStream& in, std::size_t n, unsigned char (&id)[kIdentifierBytes]) {
    if (n < kIdentifierBytes) {
        in.SkipByte(n);
        return false;
    }
    in.CopyByte(id, kIdentifierBytes);
    return true;
}

}  // namespace

void JpegDecoder::AnalyzeApp0(std::size_t n) {
    unsigned char id[kIdentifierBytes];
    if (!readIdentifier(*m_in, n, id)) return;
    std::size_t rest = n - kIdentifierBytes;
    if (identifierIs(id, "JFIF") && rest >= kJfifFieldBytes) {
        m_markerFlag = true;
        AnalyzeJFIF();
        rest -= kJfifFieldBytes;  // the thumbnail
    } else if (identifierIs(id, "JFXX") && rest >= 1) {
        AnalyzeJFXX();
        rest -= 1;
    } else if (identifierIs(id, "Phot")) {
        m_markerFlag = true;
    }
    m_in->SkipByte(rest);
}

void JpegDecoder::AnalyzeApp13(std::size_t n) {
    unsigned char id[kIdentifierBytes];
    if (!readIdentifier(*m_in, n, id)) return;
    if (identifierIs(id, "Phot")) m_markerFlag = true;
    m_in->SkipByte(n - kIdentifierBytes);
}

// Adobe's segment: "Adobe", a version word, two flag words and the colour
// transform byte (0 none: RGB or CMYK; 1 YCbCr; 2 YCCK).
void JpegDecoder::AnalyzeApp14(std::size_t n) {
    unsigned char id[kIdentifierBytes];
    if (!readIdentifier(*m_in, n, id)) return;
    std::size_t rest = n - kIdentifierBytes;
    if (std::memcmp(id, "Adobe", kIdentifierBytes) == 0 && rest >= kAdobeFieldBytes) {
        m_in->SkipByte(kAdobeFieldBytes - 1);
        m_adobeTransform = m_in->GetByte();
        rest -= kAdobeFieldBytes;
    }
    m_in->SkipByte(rest);
}

void JpegDecoder::AnalyzeJFIF() {
    m_jfifKind = 1;
    m_jfifMajor = m_in->GetByte();
    m_jfifMinor = m_in->GetByte();
    m_units = m_in->GetByte();
    m_xDensity = m_in->GetWord();
    m_yDensity = m_in->GetWord();
    m_thumbWidth = m_in->GetByte();
    m_thumbHeight = m_in->GetByte();
}

void JpegDecoder::AnalyzeJFXX() {
    m_jfifKind = 2;
    m_jfxxCode = m_in->GetByte();
}

void JpegDecoder::AnalyzeSOF() {
    m_precision = m_in->GetByte();
    m_height = m_in->GetWord();
    m_width = m_in->GetWord();
    m_components = m_in->GetByte();
    if (m_components != 1 && m_components != 3 && m_components != 4) throw JNotSupported{kSof0, m_in->Offset()};
    m_hMax = 0;
    m_vMax = 0;
    for (int c = 0; c < m_components; ++c) {
        FrameComponent& f = m_frame[c];
        f.id = m_in->GetByte();
        // One component is one block per MCU whatever its byte says.
        const int sampling = m_components == 1 ? (m_in->GetByte(), 0x11) : m_in->GetByte();
        f.h = sampling >> 4;
        f.v = sampling & 15;
        f.tq = m_in->GetByte();
        // T.81 allows factors 1 to 4; a 0 would divide by zero below.
        if (f.h < 1 || f.h > 4 || f.v < 1 || f.v > 4) throw JNotSupported{kSof0, m_in->Offset()};
        if (f.tq > 3) throw JIndexError{3, f.tq, "AnalyzeSOF:Tq Over"};
        m_hMax = std::max(m_hMax, f.h);
        m_vMax = std::max(m_vMax, f.v);
    }
    // Replication needs whole factors: every H and V must divide the largest.
    for (int c = 0; c < m_components; ++c) {
        if (m_hMax % m_frame[c].h != 0 || m_vMax % m_frame[c].v != 0) throw JNotSupported{kSof0, m_in->Offset()};
    }
    m_sofSeen = true;
}

void JpegDecoder::AnalyzeDQT(std::size_t n) {
    const std::size_t end = m_in->Offset() + n;
    while (m_in->Offset() < end) {
        const int pqTq = m_in->GetByte();
        int* table = m_quant[pqTq & 3];
        const bool words = (pqTq >> 4) != 0;
        for (int k = 0; k < 64; ++k) table[kZigzagToNatural[k]] = words ? m_in->GetWord() : m_in->GetByte();
    }
    if (m_in->Offset() != end) throw JDataFormatError{m_in->Offset(), "AnalyzeDQT:DQT Length"};
}

void JpegDecoder::AnalyzeDHT(std::size_t n) {
    if (m_in->GetPosition() == nullptr) throw JDataFormatError{0, "AnalyzeDHT:DHT Length"};
    const std::size_t end = m_in->Offset() + n;
    while (m_in->Offset() < end) {
        const int tcTh = m_in->GetByte();
        const int tc = tcTh >> 4, th = tcTh & 15;
        if (tc > 1) throw JDataFormatError{m_in->Offset() - 1, "AnalyzeDHT:Tc"};
        if (th > 3) throw JDataFormatError{m_in->Offset() - 1, "AnalyzeDHT:Th"};
        int counts[16];
        int total = 0;
        for (int& count : counts) total += count = m_in->GetByte();
        if (total > kMaxHuffmanCodes) throw JIndexError{kMaxHuffmanCodes, total, "AnalyzeDHT:Size Table Index over"};
        unsigned char values[kMaxHuffmanCodes];
        m_in->CopyByte(values, static_cast<std::size_t>(total));
        buildHuffmanTable(tc == 0 ? m_dcTables[th] : m_acTables[th], counts, values, m_in->Offset());
    }
    if (m_in->Offset() != end) throw JDataFormatError{m_in->Offset(), "AnalyzeDHT:DHT Length"};
}

void JpegDecoder::AnalyzeScan() {
    m_ns = m_in->GetByte();
    if (m_ns < 1 || m_ns > 4) throw JNotSupported{kSos, m_in->Offset()};
    for (int i = 0; i < m_ns; ++i) {
        ScanComponent& s = m_scan[i];
        s.cs = m_in->GetByte();
        const int tables = m_in->GetByte();
        s.td = tables >> 4;
        s.ta = tables & 15;
        if (s.td > 2) throw JIndexError{2, s.td, "AnalyzeScan:Td Over"};
        if (s.ta > 2) throw JIndexError{2, s.ta, "AnalyzeScan:Ta Over"};
    }
    m_ss = m_in->GetByte();
    m_se = m_in->GetByte();
    const int ahAl = m_in->GetByte();
    m_ah = ahAl >> 4;
    m_al = ahAl & 15;
}

void JpegDecoder::CheckScan() const {
    const std::size_t at = m_in->Offset();
    if (!(m_headerFlags & kSeenSos) || !m_sofSeen) throw JNotSupported{kSos, at};  // an EOI before any scan
    // A sequential scan covers coefficients 0 to 63 with no successive
    // approximation; a scan without every frame component needs the
    // components' other scans, which this decoder does not read.
    if (m_ss != 0 || m_se != 63 || m_ah != 0 || m_al != 0 || m_ns != m_components) throw JNotSupported{kSos, at};
    // A height of 0 waits for a DNL after the scan.
    if (m_width < 1 || m_height < 1) throw JNotSupported{kSof0, at};
}

JpegDecoder::ColourModel JpegDecoder::colourModel() const {
    const bool adobeRaw = m_adobeTransform == 0;
    if (m_components == 1) return ColourModel::kGrey;
    if (m_components == 3) {
        // Without Adobe's segment, component ids 'R', 'G', 'B' say RGB.
        const bool rgbIds = m_frame[0].id == 'R' && m_frame[1].id == 'G' && m_frame[2].id == 'B';
        return adobeRaw || (m_adobeTransform < 0 && rgbIds) ? ColourModel::kRgb : ColourModel::kYCbCr;
    }
    if (adobeRaw) return ColourModel::kCmyk;
    if (m_adobeTransform == 2) return ColourModel::kYcck;
    return m_markerFlag ? ColourModel::kYCbCrFourthLuminance : ColourModel::kYCbCr;
}

void JpegDecoder::GetImage(Picture& picture, int& width, int& height, int& components) {
    picture = std::move(m_picture);
    width = m_width;
    height = m_height;
    components = m_components;
}

}  // namespace codecs::image
