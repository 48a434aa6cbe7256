// The picture join: each marked picture converted to a BMP in the work
// folder, then the pictures stacked with the first-marked on top, or with
// Ctrl placed side by side with the first-marked on the left, into one
// bottom-up BMP with the first picture's header and colour table. All
// pictures must have the same bit depth. A vertical join keeps the first
// picture's row length (longer rows cut, shorter ones filled with white
// bytes); a horizontal one keeps the first picture's height, aligned at
// the top. The result is written as a BMP, or in the format the chosen
// name asks for by the picture writer; a format it cannot write (PNG, so
// far) fails the join and leaves no file.
//
// The converted BMPs are outside input: every size is checked against
// the file before a row is read, and a join larger than kMostJoinedBytes
// is refused.
#include "filelist/flist_model.h"

#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/view_request.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <optional>

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kHeaders = 54;
constexpr std::uint64_t kMostJoinedBytes = 512ull << 20;

std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void putLe32(std::string& b, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// One converted picture: its bytes and where its rows lie.
struct Picture {
    std::string bytes;
    std::uint32_t width = 0, height = 0, bits = 0;
    std::size_t offset = 0;    // the first row
    std::size_t dataBytes = 0; // the bytes of a row's pixels
    std::size_t stride = 0;    // a row with its padding

    std::string_view row(std::uint32_t y) const { return std::string_view(bytes).substr(offset + y * stride, dataBytes); }
};

std::size_t rowDataBytes(std::uint64_t width, std::uint32_t bits) {
    if (bits == 1) return static_cast<std::size_t>((width + 7) / 8);
    if (bits == 4) return static_cast<std::size_t>((width + 1) / 2);
    return static_cast<std::size_t>(width * bits / 8);
}

std::size_t padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// A bottom-up BMP of a depth the join takes, with all its rows in the file.
std::optional<Picture> parsePicture(std::string bytes) {
    if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    Picture p;
    const std::int32_t width = static_cast<std::int32_t>(le32(bytes, 18));
    const std::int32_t height = static_cast<std::int32_t>(le32(bytes, 22));
    p.bits = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[29])) << 8;
    const bool knownDepth = p.bits == 1 || p.bits == 4 || p.bits == 8 || p.bits == 16 || p.bits == 24 || p.bits == 32;
    if (width <= 0 || height <= 0 || !knownDepth) return std::nullopt;
    p.width = static_cast<std::uint32_t>(width);
    p.height = static_cast<std::uint32_t>(height);
    p.offset = p.bits >= 24 ? kHeaders : le32(bytes, 10);
    p.dataBytes = rowDataBytes(p.width, p.bits);
    p.stride = padded(p.dataBytes);
    if (p.offset < kHeaders || p.offset > bytes.size()) return std::nullopt;
    if (std::uint64_t{p.stride} * p.height > bytes.size() - p.offset) return std::nullopt;
    p.bytes = std::move(bytes);
    return p;
}

// Sets the unused low-order bits of a row's last byte, past the width.
void whitenRowEnd(std::string& out, std::size_t rowStart, const Picture& p) {
    const unsigned used = static_cast<unsigned>(std::uint64_t{p.width} * p.bits % 8);
    if (used != 0 && p.dataBytes > 0) out[rowStart + p.dataBytes - 1] |= static_cast<char>((1u << (8 - used)) - 1);
}

std::optional<std::string> stackPictures(const std::vector<Picture>& pictures) {
    const Picture& first = pictures.front();
    std::uint64_t height = 0;
    for (const Picture& p : pictures) height += p.height;
    if (first.offset + std::uint64_t{first.stride} * height > kMostJoinedBytes) return std::nullopt;
    std::string out = first.bytes.substr(0, first.offset);
    // Rows run bottom-up, so the last-marked picture's rows come first.
    for (auto p = pictures.rbegin(); p != pictures.rend(); ++p) {
        for (std::uint32_t y = 0; y < p->height; ++y) {
            const std::size_t start = out.size();
            out.append(p->row(y).substr(0, first.dataBytes));
            if (p->dataBytes <= first.dataBytes) whitenRowEnd(out, start, *p);
            out.resize(start + first.stride, '\xFF');
        }
    }
    putLe32(out, 22, height);
    return out;
}

std::optional<std::string> placeSideBySide(const std::vector<Picture>& pictures) {
    const Picture& first = pictures.front();
    std::uint64_t width = 0, data = 0;
    for (const Picture& p : pictures) width += p.width, data += p.dataBytes;
    const std::size_t stride = padded(static_cast<std::size_t>(std::min<std::uint64_t>(data, kMostJoinedBytes)));
    if (width > INT32_MAX || first.offset + std::uint64_t{stride} * first.height > kMostJoinedBytes) return std::nullopt;
    std::string out = first.bytes.substr(0, first.offset);
    out.reserve(first.offset + std::size_t{stride} * first.height);
    for (std::uint32_t y = 0; y < first.height; ++y) {
        // Aligned at the top: row y from the bottom is first.height - 1 - y
        // from the top in every picture.
        const std::uint32_t fromTop = first.height - 1 - y;
        const std::size_t start = out.size();
        for (const Picture& p : pictures) {
            if (fromTop < p.height) out.append(p.row(p.height - 1 - fromTop));
            else out.append(p.dataBytes, '\xFF');
        }
        out.resize(start + stride, '\0');
    }
    putLe32(out, 18, width);
    return out;
}

}  // namespace

int FlistModel::JoinedPictureFormat(std::string& path) {
    const std::size_t dot = platform::findLastChar(path, '.');
    if (dot == platform::npos) return 0;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "jpg") return doc::kPictureJpeg;
    if (ext == "jpeg") return doc::kPictureJpegFine;
    const int png = ext == "png" ? doc::kPicturePng : ext == "png1" ? doc::kPicturePng1Bit : ext == "png4" ? doc::kPicturePng4Bit
                                                      : ext == "png8" ? doc::kPicturePng8Bit : 0;
    if (png != 0) path = path.substr(0, dot) + ".png";
    return png;
}

int FlistModel::JoinPictures(const std::vector<std::string>& inputs, const std::string& target, bool sideBySide, int format) {
    const std::string work = m_doc.prog_dir + "\\TMP\\TMP_temp.bmp";
    std::vector<Picture> pictures;
    for (const std::string& input : inputs) {
        const int kind = m_doc.FileTypeOfName(input);
        if (kind < convert::kKindBmp || kind > convert::kKindUserPictureLast) return -1;
        std::string bytes;
        if (m_doc.ConvertImageToBmp(input, work) < 0 || platform::readWholeFile(work, bytes) != 0) return -1;
        std::optional<Picture> p = parsePicture(std::move(bytes));
        if (!p || (!pictures.empty() && p->bits != pictures.front().bits)) return -1;
        pictures.push_back(std::move(*p));
    }
    platform::deleteFile(work);
    std::optional<std::string> joined = sideBySide ? placeSideBySide(pictures) : stackPictures(pictures);
    if (!joined) return -1;
    std::string& out = *joined;
    const std::size_t offset = pictures.front().offset;
    putLe32(out, 34, out.size() - offset);
    putLe32(out, 2, out.size());
    if (format == 0) return platform::writeFileAtomic(target, out) == 0 ? 0 : -1;
    // The picture writer converts the rows to the format into a work file;
    // only what it wrote there replaces the target.
    BitmapInfo info{};
    std::memcpy(&info.bmiHeader, out.data() + kFileHeader, sizeof info.bmiHeader);
    std::memcpy(info.bmiColors, out.data() + kHeaders, std::min(offset - kHeaders, sizeof info.bmiColors));
    const std::string written = m_doc.prog_dir + "\\TMP\\TMP_png2" + target.substr(platform::findLastChar(target, '.'));
    platform::deleteFile(written);
    m_doc.SaveImageAs(std::vector<unsigned char>(out.begin() + static_cast<std::ptrdiff_t>(offset), out.end()), info, written,
                      format);
    std::string bytes;
    const bool done = platform::readWholeFile(written, bytes) == 0 && platform::writeFileAtomic(target, bytes) == 0;
    platform::deleteFile(written);
    return done ? 0 : -1;
}
