#pragma once
// What the content-stream interpreter's fuzz target does with its input,
// shared with the replay test of its corpus: the bytes after the first
// run as one page's decoded content stream, with the font state the first
// byte picks (its font_mode 0-9, single-byte and vertical bits) and a
// code table of arbitrary values, so that every decoding path is reached;
// then the page grid becomes text. Bounds it must keep are checked with
// abort(), which both the fuzzer and the sanitizers of the tests report.

#include "convert/conversion.h"
#include "convert/file_kind.h"
#include "convert/pdf/pdf_content.h"
#include "convert/pdf/pdf_page_grid.h"
#include "convert/pdf/pdf_road.h"
#include "convert/pdf/pdf_ref_array.h"
#include "convert/sheet/cell_store.h"
#include "fuzz/pdf_exercise.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline void interpretPdfContent(std::string_view bytes) {
    constexpr int kRows = 1200;
    std::vector<char> out(1 << 16);
    convert::Conversion c;
    c.out = {out.data(), out.size(), 0};
    c.settings.outdata = static_cast<int>(out.size()) - 10;
    loadPdf(c, "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
    if (convert::pdf::PdfPrepare(c) != convert::pdf::PdfStart::walk) std::abort();
    const convert::TableSizes sizes = convert::workingTableSizes(convert::kKindPdf, kRows, 157, 1600);
    if (convert::allocateCellStore(c.cells, sizes, 157, 1600, SIZE_MAX) != convert::TableFailure::None) std::abort();
    c.pdf.walk.stackPos.assign(convert::pdf::kWalkStackSize, 0);
    c.pdf.walk.stackObj.assign(convert::pdf::kWalkStackSize, 0);
    const unsigned char pick = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
    if (!bytes.empty()) bytes.remove_prefix(1);
    convert::PdfCurrentFont& font = c.pdf.fonts.current;
    font.font_mode = pick % 10;
    font.font_simple = pick & 0x80;
    font.font_vertical = (pick & 0x40) != 0;
    c.pdf.text.fontModeAtSelect = font.font_mode;
    for (std::size_t i = 0; i < c.pdf.fonts.uni_map.size(); ++i)
        c.pdf.fonts.uni_map[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16);
    convert::pdf::PdfStartPageText(c.pdf.text, 0);
    c.pdf.stream_buf.assign(bytes);
    c.pdf.stream_buf += std::string_view("     \0", 6);
    convert::pdf::PdfRunContent(c, static_cast<int>(bytes.size()));
    const convert::PdfTextState& t = c.pdf.text;
    if (t.row > kRows + 50 || t.maxRow > kRows || c.pdf.walk.depth >= convert::pdf::kWalkStackSize) std::abort();
    if (t.col < 0 || t.col > convert::pdf::kGridColumns) std::abort();
    convert::pdf::PdfWriteGridText(c, t.maxRow, c.settings.outdata);
    if (c.out.pos > static_cast<std::size_t>(c.settings.outdata)) std::abort();
}

}  // namespace fuzz
