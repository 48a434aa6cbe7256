// The Word converter over arbitrary streams laid out as the compound-file
// step leaves them: the main stream at in_buf offset 512 and the 1Table
// stream where the input's bytes 1 and 2 say. Byte 0 picks the road: a
// Word 97 main stream, an older Word form without a container, or the
// bytes as they come. The piece table, the bin tables and their pages, the
// pictures and the table definitions are all read from the fuzzed bytes,
// and the text must stay inside its buffer.

#include "convert/compound/compound_file.h"
#include "convert/word/word_to_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 3, size - 3);
    convert::Conversion c;
    c.settings.indata = 512000;
    c.settings.outdata = 60000;
    c.kind = c.doc_kind = convert::kKindWord;
    convert::CellStore& cells = c.cells;
    cells.n_tbl = 1000;
    cells.n_char = 157;
    cells.planeSize = cells.n_tbl + 290;
    cells.textPlanes.assign(static_cast<std::size_t>(cells.n_char + 10) * static_cast<std::size_t>(cells.planeSize), 0);
    cells.cell_row.assign(static_cast<std::size_t>(cells.n_tbl), 0);
    switch (data[0] % 4) {
    case 0: c.in_buf = std::string(512, '\0') + "\xEC\xA5" + body; break;
    case 1: c.in_buf = "\x94\xA6\x2E" + body; break;
    case 2: c.in_buf = std::string("\xFE\x37\x00", 3) + body; break;
    default: c.in_buf = std::string(512, '\0') + body; break;
    }
    convert::compound::stream_pos(cells)[convert::compound::kTable1] = 512 + (data[1] | data[2] << 8);
    c.read_size = static_cast<int>(c.in_buf.size());
    std::vector<char> out(70000, 'x');
    c.out = {out.data(), out.size(), 0};
    convert::word::convertWord(c);
    if (c.out.pos >= out.size()) std::abort();
    for (int i = 0; i < convert::kPictureEntries; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (c.pictures.pic_size[n] < 0 || c.pictures.pic_pos[n] < 0 ||
            static_cast<std::size_t>(c.pictures.pic_pos[n]) + static_cast<std::size_t>(c.pictures.pic_size[n]) > c.in_buf.size())
            std::abort();
    }
    return 0;
}
