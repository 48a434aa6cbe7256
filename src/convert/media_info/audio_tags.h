#pragma once
// The tag texts of compressed audio: an MP3 file's ID3v1 tag (from the
// file's tail) and ID3v2 frames (from its head), and the content,
// extended content and codec-list objects of a Windows Media file's ASF
// header. Both collect into one tag text of at most kTagCap bytes, with
// the attribute names' "WM" marks turned into line breaks, 16-bit texts in
// Shift-JIS and their unmappable characters as blanks.

#include <cstddef>
#include <string>
#include <string_view>

namespace convert::media_info {

inline constexpr std::size_t kTagCap = 3000;

// `tail` is the file's last 2,000 bytes, `head` its first bytes.
std::string mp3TagText(std::string_view tail, std::string_view head);
// `head` holds the ASF header object from the file's start.
std::string asfTagText(std::string_view head);

}  // namespace convert::media_info
