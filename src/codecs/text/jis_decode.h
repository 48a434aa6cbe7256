#pragma once
// The two JIS X 0208 encodings of Japanese text to Shift-JIS: EUC-JP, with
// its half-width kana and supplementary plane, and 7-bit ISO-2022-JP
// ("JIS"), switched by escape sequences. Characters outside the JIS rows
// become blanks; zero bytes become blanks.

#include "codecs/text/text_sink.h"

#include <string_view>

namespace codecs::text {

// One JIS X 0208 row/cell pair as its Shift-JIS code (lead * 256 + trail);
// 0 when either byte lies outside 0x21-0x7E.
unsigned jisToSjis(unsigned j1, unsigned j2);

// EUC-JP: 0x8E and a kana byte gives the half-width kana (0x9F as 0xDD), a
// supplementary-plane character (0x8F and two bytes) the mark 0x81 0xA5,
// two bytes of 0xA1 and above a JIS X 0208 character; other bytes stay.
void decodeEuc(std::string_view in, TextSink& out);

// ISO-2022-JP: ESC "$B" starts two-byte text, ESC "(B" and ESC "(J" end it;
// the escape sequences are dropped, other bytes stay.
void decodeJis(std::string_view in, TextSink& out);

}  // namespace codecs::text
