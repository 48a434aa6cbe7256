#pragma once
// Loading one XML part of an unpacked Office Open XML package as
// Shift-JIS text. The part is read whole and converted in one pass: a part
// whose declaration names Shift_JIS within its first 79 bytes is copied as
// it stands, any other is decoded from UTF-8 character by character (a
// character CP932 lacks becomes '?'). A NUL byte of the file becomes '?',
// so the text ends at its own NUL. The buffer holds 10,000 bytes of slack
// after the text, so the token scanner (xml_token.h) may read on past the
// end within its limits.
//
// The loader does not check that continuation bytes are continuation
// bytes, and reads a four-byte sequence as a three-byte one whose fourth
// byte then goes out as it stands; a character that the part's end cuts
// off is copied as its bytes. A damaged part gives odd characters, never
// a read outside the file's bytes, and the text is never longer than the
// part.

#include "codecs/text/text_sink.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace convert::ooxml {

// The part most recently loaded. Loading a part replaces the previous one,
// so a converter that needs two parts at once copies what it keeps.
struct XmlPart {
    std::string buf;  // the text, its NUL, then the slack (zeros)
    int length = 0;   // the text's bytes, the NUL not counted
    std::string_view text() const { return std::string_view(buf).substr(0, static_cast<std::size_t>(length)); }
};

inline constexpr std::size_t kMaxPartPath = 512;
inline constexpr std::size_t kPartSlack = 10000;
// A part longer than this is refused as one that does not fit in memory
// (" 018"): a package can claim parts of any size.
inline constexpr std::size_t kMaxPartBytes = 256u << 20;

// Loads the file at the system path `path` into `part` and returns its
// text's length; 0 with nothing done for a path over 512 bytes. On failure
// an error text is written at the start of `aux` (not at its position;
// the position stays) and minus that text's length is returned: the
// open failure's text, or the memory text with " 018" (a part too large,
// or no memory to read it) or " 019" (no memory for the text; `part`
// keeps what it held). The calling converter decides whether to go on.
int LoadXmlPartAnsi(XmlPart& part, std::string_view path, codecs::text::TextSink& aux,
                    std::size_t maxBytes = kMaxPartBytes);

// The same for a part's bytes already in memory, converted where they
// stand (room for the slack reserved after them saves a copy): its length.
int LoadXmlPartBytes(XmlPart& part, std::string&& bytes);

// The memory text with " 018" at the start of `aux`, as a part too large
// gives it; minus its length.
int PartTooLarge(codecs::text::TextSink& aux);

}  // namespace convert::ooxml
