/*
 * Turns the cell store into separated text in one pass over the cells. run keeps a cursor of
 * sheet, row and column; for each cell it writes the line breaks and separators that bring the
 * cursor up to the cell, then the characters read down the planes of the cell's slot. The cursor
 * does not step back within a row or a sheet, so the cells have to come sorted by sheet, row and
 * column: one lying behind it is written where the cursor stands.
 */
#include "convert/sheet/sheet_export.h"

#include "convert/char_convert.h"
#include "convert/sheet/cell_codes.h"
#include "convert/sheet/output_limit.h"
#include "convert/sheet/sheet_numbers.h"
#include "convert/sheet/sheet_names.h"

#include <algorithm>
#include <string>

namespace convert::sheet {

namespace {

constexpr int kBannerMode = 11;
constexpr char kCellSeparator = 0x06;
constexpr int kBannerWidth = 80;
constexpr int kEndHyphens = 77;

class Exporter {
public:
    Exporter(Conversion& c) : m_c(c), m_store(c.cells), m_out(c.out) {}
    void run(int count);

private:
    // Asked before a cell and before each repeated piece, not before each byte, so a cell begun
    // below the limit may run past it.
    bool room() const { return m_c.out_pos() < outputLimit(m_c); }
    bool banners() const { return m_c.settings.col_width == kBannerMode; }
    void put(char byte) { m_out.put(byte); }
    // `count` copies of `text` while the output is below outdata.
    void repeat(std::string_view text, long long count);
    void sheetName(int shown, bool alwaysHyphens);
    void startSheet(int shown);
    void number(int slot, int n);
    void text(int slot, int code);

    Conversion& m_c;
    CellStore& m_store;
    codecs::text::TextSink& m_out;
};

void Exporter::repeat(std::string_view text, long long count) {
    for (long long i = 0; i < count && room(); ++i) appendText(m_out, text);
}

// The name of sheet `shown` (from 1), then with the banners the hyphens
// that fill its line to 80 columns.
void Exporter::sheetName(int shown, bool alwaysHyphens) {
    const ShownName name = shownSheetName(m_store.sheet_names[static_cast<std::size_t>(shown - 1)]);
    appendText(m_out, name.text);
    if (banners() && (alwaysHyphens || !name.text.empty()))
        appendText(m_out, std::string(static_cast<std::size_t>(std::max(kBannerWidth - name.bytesRead, 1)), '-'));
}

void Exporter::startSheet(int shown) {
    // Rows are not closed when they end, so this break ends the former sheet's last row.
    appendText(m_out, "\r\n");
    appendText(m_out, sheetBracket("!*", shown));
    if (hasNameEntry(shown)) sheetName(shown, false);
    appendText(m_out, "\r\n");
}

// A number's characters, less one leading blank and any zero.
void Exporter::number(int slot, int n) {
    n = std::min(n, m_store.planeCount - 1);
    for (int k = 1; k <= n; ++k) {
        const char byte = static_cast<char>(m_store.cell_text(k)[slot]);
        // A zero is passed over and does not end the number; a blank is dropped in plane 1 alone.
        if (byte == 0 || (k == 1 && byte == ' ')) continue;
        put(byte);
    }
}

// A text up to its zero, at most code - 2 bytes (at least one): commas
// become 0xA4, control bytes ';', double quotes after the first an
// apostrophe; a Shift-JIS pair is copied as it stands.
void Exporter::text(int slot, int code) {
    const int limit = std::min(std::max(code - 2, 1), m_store.planeCount - 1);
    for (int k = 1; k <= limit; ++k) {
        const auto byte = static_cast<unsigned char>(m_store.cell_text(k)[slot]);
        if (byte == 0) break;
        // The trail byte must lie in a plane but may pass the limit: with a limit of 10, a lead
        // byte at 10 still takes its trail from 11.
        if (IsSjisLeadByte(byte) && k + 1 < m_store.planeCount) {
            m_out.put2(static_cast<char>(byte), static_cast<char>(m_store.cell_text(++k)[slot]));
            continue;
        }
        char shown = static_cast<char>(byte);
        if (byte == ',') shown = static_cast<char>(0xA4);
        else if (byte >= 0x01 && byte <= 0x1F) shown = ';';
        else if (byte == '"' && k > 1) shown = '\'';
        put(shown);
    }
}

void Exporter::run(int count) {
    m_out.pos = 0;
    if (banners()) {
        appendText(m_out, "!*");
        sheetName(1, true);
        appendText(m_out, "\r\n");
    }
    int sheet = 0;
    int row = 0;
    int col = 0;
    for (int i = 0; i < count && room(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (m_store.cell_sheet[at] > sheet) {
            sheet = m_store.cell_sheet[at];
            const int shown = shownSheetNumber(m_store.sheet_format, sheet, false);
            // The first sheet opens no heading: format 16 numbers it 0, which is not above the
            // start value, and format 8 numbers it 1, which startsSheet refuses.
            if (startsSheet(m_store.sheet_format, sheet, false)) {
                startSheet(shown);
                row = col = 0;
            }
        }
        if (m_store.cell_row[at] > row) {
            // From row 2 to row 5 this writes three breaks, so empty rows show as empty lines.
            repeat("\r\n", static_cast<long long>(m_store.cell_row[at]) - row);
            row = m_store.cell_row[at];
            col = 0;
        }
        if (m_store.cell_col[at] > col) {
            repeat(std::string_view(&kCellSeparator, 1), static_cast<long long>(m_store.cell_col[at]) - col);
            col = m_store.cell_col[at];
        }
        const int slot = slotOf(m_store, i);
        // The separators are already out, so a cell without a slot still holds its column.
        if (slot < 0) continue;
        const int code = m_store.cell_code[static_cast<std::size_t>(slot)];
        if (isNumberCode(code)) number(slot, code - kNumberBase);
        else text(slot, code);
    }
    if (banners()) appendText(m_out, "\n[Sheet end]" + std::string(kEndHyphens, '-'));
    put(0);
    m_c.doc_kind = kKindCsv;
}

}  // namespace

void writeCellExport(Conversion& c, int count) { Exporter(c).run(count); }

}  // namespace convert::sheet
