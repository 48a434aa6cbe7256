// The one-page PDF around a JPEG, piece by piece in file order. Objects:
// 1 page tree, 2 catalogue, 3 document information, 5 the image's length,
// 6 the page, 7 its content stream, 8 that stream's length (36: the bytes
// between "stream\n" and "endstream", the line feed before "endstream"
// included), 9 the page resources, 4 the image, which comes last so that
// everything before the JPEG has a fixed length (718 bytes).
#include "codecs/image/pdf_writer.h"

#include <cstdio>

namespace codecs::image {

namespace {

constexpr std::string_view kHead = "%PDF-1.3\n%ABCD\n";
constexpr std::string_view kPagesAndCatalogue =
    "1 0 obj\n<</Type/Pages\n/Count 1\n/Kids[6 0 R\n]>>\nendobj\n"
    "2 0 obj\n<</Type/Catalog\n/Pages 1 0 R\n>>\nendobj\n";
constexpr std::string_view kInformation =
    "3 0 obj\n<</Subject ( )\n/Title ( )\n/Creator (Pelkad ver.3.29)\n"
    "/Author ( )\n/CreationDate (D:              )\n/Producer ( )\n>>\nendobj\n";
constexpr std::string_view kResources = "9 0 obj\n<</ProcSet[/PDF/ImageC]\n/XObject<</I0 4 0 R\n>>\n>>\nendobj\n";
constexpr std::string_view kImageEnd = "endstream\nendobj\n";
constexpr std::string_view kCrossReference =
    "xref\n0 10\n0000000000 65535 f \n"
    "0000000015 00000 n \n0000000069 00000 n \n0000000116 00000 n \n"
    "0000000547 00000 n \n0000000246 00000 n \n0000000270 00000 n \n"
    "0000000377 00000 n \n0000000464 00000 n \n0000000482 00000 n \n"
    "trailer\n<</Size 10\n/Info 3 0 R\n/Root 2 0 R\n>>\nstartxref\n";
constexpr std::size_t kBytesBeforeJpeg = 718;

std::string field(const char* format, long long value) {
    char text[24];
    const int n = std::snprintf(text, sizeof text, format, value);
    return std::string(text, static_cast<std::size_t>(n));
}

}  // namespace

std::string onePagePdfBytes(std::string_view jpeg, int width, int height) {
    if (jpeg.empty() || jpeg.size() > kPdfMaxJpegBytes || width < 1 || height < 1 || width > kPdfMaxSide ||
        height > kPdfMaxSide)
        return {};
    const std::string w = field("%6d", width);
    const std::string h = field("%6d", height);
    const std::string length = field("%8lld", static_cast<long long>(jpeg.size()));
    const std::string xref = field("%8lld", static_cast<long long>(jpeg.size() + kBytesBeforeJpeg + kImageEnd.size()));
    std::string pdf;
    pdf.reserve(kBytesBeforeJpeg + jpeg.size() + kImageEnd.size() + kCrossReference.size() + 20);
    pdf.append(kHead).append(kPagesAndCatalogue).append(kInformation);
    pdf.append("5 0 obj\n").append(length).append("\nendobj\n");
    pdf.append("6 0 obj\n<</Type/Page\n/Parent 1 0 R\n/Resources 9 0 R\n/MediaBox[0 0").append(w).append(h);
    pdf.append("]\n/Contents[7 0 R ]\n>>\nendobj\n");
    pdf.append("7 0 obj\n<</Length 8 0 R\n>>\nstream\nq\n").append(w).append(" 0 0").append(h);
    pdf.append(" 0 0 cm\n/I0 Do\nQ\n\nendstream\nendobj\n");
    pdf.append("8 0 obj\n36\nendobj\n").append(kResources);
    pdf.append("4 0 obj\n<</Type/XObject\n/Subtype/Image\n/Width").append(w).append("\n/Height").append(h);
    pdf.append("\n/BitsPerComponent 8\n/ColorSpace/DeviceRGB\n/Filter[/DCTDecode]\n/DecodeParms[<<>>]\n/Length 5 0 R\n>>\nstream\n");
    pdf.append(jpeg).append(kImageEnd).append(kCrossReference).append(xref).append("\n%%EOF\n");
    return pdf;
}

}  // namespace codecs::image
