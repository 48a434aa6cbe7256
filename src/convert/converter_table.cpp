/*
 * Finds a kind's converter by scanning a constant table, and holds the two roads that copy the
 * bytes nearly as they stand. copyPlain appends at the sink's position and stops at the first byte
 * the sink refuses. convertCsv fills the sink from its start in one block, then marks the cells in
 * place.
 */
#include "convert/converter_table.h"

#include "convert/csv_cells.h"
#include "convert/excel/workbook_reader.h"
#include "convert/html/html_to_text.h"
#include "convert/mail/mail_to_text.h"
#include "convert/media_info/media_info.h"
#include "convert/ooxml/workbook_package.h"
#include "convert/pdf/pdf_to_text.h"
#include "convert/powerpoint/ppt_to_text.h"
#include "convert/rtf/rtf_to_text.h"
#include "convert/word/word_to_text.h"

#include <algorithm>
#include <cstring>

namespace convert {

namespace {

// Mail and Word share 32: a mail name that is a compound file is a mail
// message.
constexpr ConverterRow kConverters[] = {
    {kKindXlsx, kKindXlsx, ooxml::convertXlsx},
    {kKindMail, kKindMail, mail::convertMailMessage},
    {kKindMidi, kMediaInfoKindsLast, media_info::convertMediaInfo},
    {kKindCsv, kKindCsv, convertCsv},
    {kKindPowerPoint, kKindPowerPoint, powerpoint::convertPowerPointFile},
    {kKindWord, kKindWord, word::convertWord},
    {kKindRichTextWord, kKindRichTextWord, word::convertWord},
    {kKindExcel, kKindExcel, excel::convertWorkbook},
    {kKindRichText, kKindRichText, rtf::convertRtfFile},
    {kKindPdf, kKindPdf, pdf::convertPdfFile},
    {kKindHtml, kKindHtml, html::convertHtmlFile},
    {kKindXml, kKindXml, html::convertXmlFile},
};

}  // namespace

const ConverterRow* converterRowFor(int kind) {
    for (const ConverterRow& row : kConverters)
        if (kind >= row.first && kind <= row.last) return &row;
    return nullptr;
}

void copyPlain(Conversion& c, std::string_view bytes) {
    codecs::text::TextSink& out = c.out;
    if (out.cap == 0) return;
    const std::size_t from = out.pos;
    for (const char byte : bytes)
        if (!out.put(byte)) break;
    out.buf[out.pos] = 0;
    // The count from `from` keeps the test off text that was there before this call. "ab", 0x1A,
    // "\n" copied to position 0 ends at 4, and index 2 becomes zero.
    if (out.pos - from >= 2 && out.buf[out.pos - 2] == 0x1A) out.buf[out.pos - 2] = 0;
}

void convertCsv(Conversion& c) {
    codecs::text::TextSink& out = c.out;
    if (out.cap < 2) return;
    // Two places stay free for the zeros: with cap 10, 50 bytes held and a limit of 100, 8 bytes
    // are copied and the zeros go to 8 and 9. A negative limit copies nothing.
    const std::size_t count = std::min({static_cast<std::size_t>(std::max<std::int64_t>(c.readLimit, 0)), c.in_buf.size(), out.cap - 2});
    std::memcpy(out.buf, c.in_buf.data(), count);
    markCsvCells(out.buf, count);
    out.buf[count] = 0;
    out.buf[count + 1] = 0;
    out.pos = count;
}

}  // namespace convert
