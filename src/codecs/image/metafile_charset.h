#pragma once
// The texts of Windows metafile records are bytes in the character set of
// the font they are drawn with (LOGFONT's lfCharSet): Shift-JIS (CP932) for
// 128, the other East Asian double-byte sets and the Windows code pages of
// the single-byte sets (platform::charsetCodePage); an unknown set is read
// as Western (CP1252).

#include <string>
#include <string_view>

namespace codecs::image {

std::u16string metafileText(std::string_view bytes, int charset);

// Whether `byte` starts a two-byte character in the set.
bool isLeadByteOf(int charset, unsigned char byte);

}  // namespace codecs::image
