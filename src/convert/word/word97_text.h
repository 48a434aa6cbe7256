#pragma once
// The Word 97 road: the text of a WordDocument stream gathered at in_buf
// offset 512, through its piece table, paragraph by paragraph into the
// word text stream, with the table marks its paragraph runs give and the
// pictures its data holds, laid out by the text writer.
//
// The piece table and the bin tables are taken where the file-information
// block says, in the table stream it names, and otherwise looked for in
// the gathered data by their form (the compound step places a table
// stream kept in the mini stream inside its container). Pieces are outside
// input: one whose text lies outside the main stream, or that overlaps an
// earlier piece, stops the text with "文書の構造が壊れている…" after what
// was converted.

#include "convert/conversion.h"

#include <array>

namespace convert::word {

// in_buf offsets of the gathered streams, 0 for a missing one.
struct WordStreams {
    std::size_t main = 512;
    std::size_t table0 = 0;
    std::size_t table1 = 0;
    std::size_t mainEnd = 0;  // where the next stream begins, or the data's end
};

void convertWord97(Conversion& c, const WordStreams& streams);

}  // namespace convert::word
