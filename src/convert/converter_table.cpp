#include "convert/converter_table.h"

#include "convert/csv_cells.h"

#include <limits>

namespace convert {

namespace {

struct ConverterRow {
    int first;  // the kinds first..last
    int last;
    Converter run;
};

// Archives reach the plain road only when their head is not an archive's;
// codes above 90 (Office names without a signature, key macros, unknown
// extensions) are text too.
constexpr ConverterRow kConverters[] = {
    {kKindArchive, kKindArchive, copyPlain},
    {kKindPlainReserved, kKindFormattedText, copyPlain},
    {kKindCsv, kKindCsv, convertCsv},
    {kOtherTextKindsFirst, std::numeric_limits<int>::max(), copyPlain},
};

}  // namespace

Converter converterFor(int kind) {
    for (const ConverterRow& row : kConverters)
        if (kind >= row.first && kind <= row.last) return row.run;
    return nullptr;
}

void copyPlain(Conversion& c) {
    codecs::text::TextSink& out = c.out;
    if (out.cap == 0) return;
    for (const char byte : c.in_buf)
        if (!out.put(byte)) break;
    out.buf[out.pos] = 0;
    if (out.pos >= 2 && out.buf[out.pos - 2] == 0x1A) out.buf[out.pos - 2] = 0;
}

void convertCsv(Conversion& c) {
    const std::size_t start = c.out.pos;
    copyPlain(c);
    markCsvCells(c.out.buf + start, c.out.pos - start);
}

}  // namespace convert
