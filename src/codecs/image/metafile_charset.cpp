/*
 * Converts record text to UTF-16 through iconv and tells lead bytes from single ones in the
 * double-byte sets.
 */
#include "codecs/image/metafile_charset.h"

#include "platform/encoding.h"
#include "platform/sjis.h"

namespace codecs::image {
namespace {

constexpr int kShiftJis = 128, kHangul = 129, kGb2312 = 134, kBig5 = 136;
constexpr int kWesternCodePage = 1252;

}  // namespace

std::u16string metafileText(std::string_view bytes, int charset) {
    std::u16string out;
    // The replacement is a UTF-16LE question mark; its length is given because the second byte is
    // zero.
    platform::Iconv iconv("UTF-16LE", platform::charsetCodePage(charset, kWesternCodePage).c_str(),
                          std::string_view("?\0", 2));
    if (!iconv.valid()) {
        // Without a converter each byte becomes the code unit of the same value, so 0xE9 gives
        // U+00E9.
        for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
        return out;
    }
    const std::string wide = iconv.convert(bytes);
    // Joins low and high bytes; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(wide[i]) |
                                            static_cast<unsigned char>(wide[i + 1]) << 8));
    return out;
}

bool isLeadByteOf(int charset, unsigned char byte) {
    if (charset == kShiftJis) return platform::isLeadByte(byte);
    if (charset == kHangul || charset == kGb2312 || charset == kBig5) return byte >= 0x81 && byte <= 0xFE;
    return false;
}

}  // namespace codecs::image
