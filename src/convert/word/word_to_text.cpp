/*
 * Picks the converter by signature and passes the conversion on. The container-less forms are
 * tried first at offset 0, then the main stream; only the Word 97 road needs the stream offsets
 * gathered beforehand.
 */
#include "convert/word/word_to_text.h"

#include "convert/compound/compound_file.h"
#include "convert/rtf/rtf_to_text.h"
#include "convert/word/old_word_text.h"
#include "convert/word/word97_text.h"
#include "convert/word/word_bytes.h"

#include <algorithm>

namespace convert::word {

namespace {

constexpr std::size_t kMainStream = 512;

// The in_buf offset the compound step's stream table gives entry `entry`.
std::size_t streamAt(const Conversion& c, int entry) {
    if (c.cells.cell_row.size() < compound::kStreamEntries) return 0;
    return static_cast<std::size_t>(std::max(compound::stream_pos(c.cells)[entry], 0));
}

WordStreams gatheredStreams(const Conversion& c) {
    WordStreams s;
    s.table0 = streamAt(c, compound::kTable0);
    s.table1 = streamAt(c, compound::kTable1);
    s.mainEnd = std::min<std::size_t>(c.in_buf.size(), static_cast<std::size_t>(std::max(c.read_size, 0)));
    // The main stream ends where the nearest later stream starts: with 9000 bytes read and one at
    // 6000, mainEnd is 6000. Entries at 512 or below, absent ones (0) included, set no bound.
    for (int k = compound::kDataStream; k < compound::kStreamEntries; ++k)
        if (const std::size_t at = streamAt(c, k); at > kMainStream) s.mainEnd = std::min(s.mainEnd, at);
    return s;
}

}  // namespace

void convertWord(Conversion& c) {
    const std::string_view in = c.in_buf;
    if (in.starts_with("\x94\xA6\x2E")) return convertWinWord2(c);
    // The explicit length keeps the signature's zero byte, which a plain literal would lose.
    if (in.starts_with(std::string_view("\xFE\x37\x00", 3))) return convertDosWord(c);
    // The clamp matters because substr throws when the start lies past the end.
    const std::string_view main = in.substr(std::min(in.size(), kMainStream), 3);
    if (main.starts_with("\xEC\xA5")) return convertWord97(c, gatheredStreams(c));
    if (main == "{\\r") {
        c.kind = kKindRichText;
        appendText(c.out, "##word format##\n");
        rtf::convertRtf(c, kMainStream);
    }
}

}  // namespace convert::word
