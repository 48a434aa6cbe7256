#pragma once
// UTF-8 to Shift-JIS for display, optionally laying out XML by nesting.
//
// Every decoded character takes two bytes, so columns stay where the
// UTF-8 bytes put them: a one-byte Shift-JIS result is followed by a
// blank, a character the code page lacks (and every four-byte sequence)
// is "? ". Bytes below 0xC0 are copied, a zero byte as '?'. Once a "JIS"
// charset mark appears among the first 80 bytes, the text is taken as
// already Japanese and copied from there on unchanged.

#include "codecs/text/text_sink.h"

#include <string_view>

namespace codecs::text {

// The decoding stops once its output comes this far short of the capacity.
constexpr std::size_t kUtf8Margin = 100;

// Decodes `in` into `out`. `lastChar` (two bytes) receives the Shift-JIS
// bytes of the last character converted, its second byte 0 for a one-byte
// character. With `layoutXml`, each "><" gets a line break and one tab per
// nesting level (at most 100); a short empty element whose name ends in 't'
// or 'v' ("<dt></dt>") stays on one line.
void decodeUtf8(std::string_view in, TextSink& out, bool layoutXml, unsigned char* lastChar);

}  // namespace codecs::text
