#pragma once
// Base64 to bytes, as mail bodies and their parts carry them.

#include "codecs/text/text_sink.h"

#include <string_view>

namespace codecs::text {

// Decodes `in` into `out`, four characters to three bytes. Up to two
// control bytes (a line end) before a character are skipped; a character
// outside the alphabet ('=' too) counts as 0, and a short last group is
// filled with zeros. Zero bytes become blanks unless `keepZeros` (a UTF-16
// text decoded further keeps them).
void decodeBase64(std::string_view in, TextSink& out, bool keepZeros);

}  // namespace codecs::text
