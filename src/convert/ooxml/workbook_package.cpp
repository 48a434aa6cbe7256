/*
 * Fills the cell store from a spreadsheet package, then merges its drawings into it. convertXlsx
 * resets the counts and calls ConvertXlsxToText, which opens the package and hands it to
 * readPackage. There the order matters: relationships before the workbook part, styles and shared
 * strings before the worksheets that index them, drawings last because they depend on the sheet
 * count. All parts go through one PartReader, which also keeps the first load message for the
 * text.
 */
#include "convert/ooxml/workbook_package.h"

#include "convert/excel/drawing_objects.h"
#include "convert/ooxml/package_parts.h"
#include "convert/ooxml/package_unpack.h"
#include "convert/ooxml/sheet_drawing.h"
#include "convert/ooxml/workbook_parts.h"
#include "convert/ooxml/workbook_sheet.h"
#include "convert/ooxml/xml_part.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace convert::ooxml {

namespace {

constexpr std::size_t kMessageBytes = 256;
constexpr std::uint8_t kPresetWidth = 8;
constexpr int kMemorySite = 20;

// Loads parts of the package; the first load that fails with a message
// keeps it for the text.
class PartReader {
public:
    explicit PartReader(PackageParts& package) : m_package(package) {}
    // The part's text, or empty when the package has none or it cannot be read.
    std::string_view load(const std::string& inner) {
        // A negative result is taken as the length of a message left in scratch. The sink is one
        // byte shorter than the buffer, so the message is cut at 255 bytes. Later failures do not
        // replace the first message.
        char scratch[kMessageBytes] = {};
        codecs::text::TextSink aux{scratch, sizeof scratch - 1, 0};
        const int length = m_package.load(inner, m_part, aux);
        if (length < 0 && m_message.empty()) m_message.assign(scratch, static_cast<std::size_t>(std::min<int>(-length, kMessageBytes - 1)));
        return length > 0 ? m_part.text() : std::string_view{};
    }
    bool has(const std::string& inner) const { return m_package.has(inner); }
    const std::string& message() const { return m_message; }

private:
    // Every load reuses m_part, so treat a returned view as valid only until the next load;
    // callers finish with one part before asking for another.
    PackageParts& m_package;
    XmlPart m_part;
    std::string m_message;
};

// The format must hold exactly one %d: "xl/worksheets/sheet%d.xml" with 3 gives
// xl/worksheets/sheet3.xml.
std::string numbered(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Both arrays are indexed by worksheet file number, entry 0 unused; a value of 0 or less means the
// sheet has no such part.
struct DrawingNumbers {
    std::array<int, kXlsxSheets> drawing{}, vml{};
};

DrawingNumbers drawingNumbers(PartReader& parts, const PackageParts& package) {
    DrawingNumbers numbers;
    // Without relationships the numbers are assumed to agree: drawing 2 belongs to sheet 2, and no
    // sheet gets a VML part.
    if (!package.hasFolder("xl/worksheets/_rels")) {
        for (int n = 1; n < kXlsxSheets; ++n) numbers.drawing[static_cast<std::size_t>(n)] = n;
        return numbers;
    }
    for (int n = 1; n < kXlsxSheets; ++n) {
        const std::string inner = numbered("xl/worksheets/_rels/sheet%d.xml.rels", n);
        if (!parts.has(inner)) continue;
        const std::string_view rels = parts.load(inner);
        numbers.drawing[static_cast<std::size_t>(n)] = relatedPartNumber(rels, "drawing", ".xm");
        numbers.vml[static_cast<std::size_t>(n)] = relatedPartNumber(rels, "Drawing", ".vm");
    }
    return numbers;
}

int readDrawings(Conversion& c, PartReader& parts, const DrawingNumbers& numbers, WorkbookTables& tables) {
    DrawingTarget target{c.cells, tables, 0, c.cells.n_char, c.settings.col_width, 0, 0};
    // Worksheets after a gap were not counted in sheet_count, so their drawings are left out too.
    for (int k = 1; k <= c.cells.sheet_count && k < kXlsxSheets && target.cells < kDrawingCells; ++k) {
        const int drawing = numbers.drawing[static_cast<std::size_t>(k)];
        const int vml = numbers.vml[static_cast<std::size_t>(k)];
        if (drawing <= 0 && vml <= 0) continue;
        MediaNames media;
        if (drawing > 0) readMediaRelationships(parts.load(numbered("xl/drawings/_rels/drawing%d.xml.rels", drawing)), media.drawing);
        if (vml > 0) {
            // The relationships come before the VML part itself, because readVmlPictures works on
            // the media names gathered so far.
            readMediaRelationships(parts.load(numbered("xl/drawings/_rels/vmlDrawing%d.vml.rels", vml)), media.vml);
            readVmlPictures(parts.load(numbered("xl/drawings/vmlDrawing%d.vml", vml)), media);
        }
        if (drawing <= 0) continue;
        const std::string_view text = parts.load(numbered("xl/drawings/drawing%d.xml", drawing));
        if (text.empty()) continue;
        target.sheet = k;
        readDrawingPart(text, media, target);
    }
    return target.cells;
}

// Names the first such cell; the text looks like "ip=27,sheet=1,line=4,c=2".
void reportUnsupported(Conversion& c, const UnsupportedFormats& u) {
    if (u.count == 0) return;
    char line[80];
    std::snprintf(line, sizeof line, "ip=%d,sheet=%d,line=%d,c=%d", u.id, u.sheet, u.row, u.column);
    c.showStatus(line);
}

int readPackage(Conversion& c, PartReader& parts, const PackageParts& package) {
    CellStore& s = c.cells;
    auto tables = std::make_unique<WorkbookTables>();
    // readWorkbookPart finds a sheet's file number through the relationship table, so with these
    // two swapped no sheet name would be stored.
    readRelationships(parts.load("xl/_rels/workbook.xml.rels"), *tables);
    readWorkbookPart(parts.load("xl/workbook.xml"), *tables, s.sheet_names);
    readStyles(parts.load("xl/styles.xml"), *tables);
    readSharedStrings(parts.load("xl/sharedStrings.xml"), *tables);
    const DrawingNumbers numbers = drawingNumbers(parts, package);
    // The preset has to be in place before the worksheets are read, since readColumnWidths
    // overwrites just the columns a sheet mentions.
    for (auto& row : *s.col_widths) std::fill_n(row.begin(), 255, kPresetWidth);

    // Built after the workbook part because it takes over date1904.
    ValueSettings values{c.settings.col_width, c.settings.xls_colmode, s.n_char, tables->date1904};
    SheetReading reading{s, *tables, values, s.cellCapacity(), 0, {}};
    for (int n = 1; n < kXlsxSheets && reading.index < reading.capacity; ++n) {
        const std::string_view text = parts.load(numbered("xl/worksheets/sheet%d.xml", n));
        if (text.empty()) break;
        readWorksheet(text, n, reading);
        // Both counts move on after each finished sheet, so when memory runs out in a later one
        // the finished sheets stay counted.
        s.cell_count = reading.index;
        s.sheet_count = n;
    }
    reportUnsupported(c, reading.unsupported);
    // storeEntry has copied the string bytes into the store, so nothing looks up a shared string
    // from here on.
    tables->sst_pool = {};
    tables->sst_offsets = {};
    return readDrawings(c, parts, numbers, *tables);
}

}  // namespace

int ConvertXlsxToText(Conversion& c, const std::string& path) {
    CellStore& s = c.cells;
    PackageParts package;
    const int unpacked = package.open(path, UnpackedPackage::kMaxUnpackedBytes);
    if (unpacked != 0) {
        if (!package.failure().empty()) c.showStatus(package.failure());
        return unpacked;
    }
    // A store without entries or width table cannot take cells; this counts as zero drawings, not
    // as a failure.
    if (s.cell_code.empty() || !s.col_widths) return 0;
    PartReader parts(package);
    int drawings = 0;
    s.cell_count = 0;
    try {
        drawings = readPackage(c, parts, package);
    } catch (const std::bad_alloc&) {
        // The shared strings or a table did not fit: the cells read so far stay.
        appendText(c.out, memoryText(kMemorySite));
    }
    if (!parts.message().empty()) appendText(c.out, parts.message());
    return drawings;
}

void convertXlsx(Conversion& c) {
    CellStore& s = c.cells;
    s.slot_count = s.sheet_count = s.store_overflow = s.cell_count = 0;
    s.sheet_format = 16;
    const int drawings = ConvertXlsxToText(c, c.in_path);
    if (drawings < 0) return;
    // Each entry was given its own index as its slot, so the slot count equals the cell count; it
    // is set before the merge receives the store.
    s.slot_count = s.cell_count;
    excel::DrawingObjects objects;
    objects.object_count = drawings;
    excel::mergeDrawingObjects(c, objects, true);
}

}  // namespace convert::ooxml
