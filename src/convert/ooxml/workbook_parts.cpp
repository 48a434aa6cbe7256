/*
 * Turns the workbook-wide parts into tables that the worksheet reader looks up by number. Each
 * reader is a single forward scan that compares every '<' with a few literal tags and keeps at
 * most a small state, such as the list or string item it is in. readRelationships must run before
 * readWorkbookPart, which uses its table to place the sheet names. cellFormatOf later joins the
 * two tables of readStyles, and the string offsets of readSharedStrings are indexed by the values
 * of shared-string cells.
 */
#include "convert/ooxml/workbook_parts.h"

#include "convert/char_convert.h"
#include "convert/ooxml/xml_token.h"

#include <algorithm>
#include <cstring>

namespace convert::ooxml {

namespace {

// Smaller than kXlsxSheets, so an accepted relationship number fits sheet_of_rel.
constexpr int kRelationships = 200;
constexpr int kSheetNameChars = 31;
constexpr int kPoolSpare = 1000;

// The position is a local copy, so several attributes of one tag can be looked up from the same
// start in whatever order they stand. Callers treat 0 as absent.
int numberAfter(std::string_view token, std::string_view text, std::size_t i) {
    int pos = static_cast<int>(i);
    return ScanXmlToken(token, text, &pos, kScanNumber);
}

// The first whole attribute value of `token` ("name=\"") in the tag at i,
// without its closing quote; empty when the tag has none.
std::string_view valueAfter(std::string_view token, std::string_view text, std::size_t i) {
    int pos = static_cast<int>(i);
    if (ScanXmlToken(token, text, &pos, kScanMove) == 0 || static_cast<std::size_t>(pos) >= text.size()) return {};
    const std::size_t from = static_cast<std::size_t>(pos);
    // A value without closing quote runs to the end of the text.
    const std::size_t end = text.find('"', from);
    return text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

// A boolean attribute written as 1 or true.
bool isTrue(std::string_view value) { return value == "1" || value == "true"; }

void copySheetName(std::string_view name, std::array<char, kSheetNameBytes>& entry) {
    // Clearing first removes an earlier, longer name and leaves zeros behind the new one.
    entry.fill(0);
    std::size_t length = std::min<std::size_t>(name.size(), kSheetNameChars);
    // A name cut in the middle of a Shift-JIS pair loses the whole pair.
    std::size_t whole = 0;
    while (whole < length) whole += IsSjisLeadByte(static_cast<unsigned char>(name[whole])) ? 2 : 1;
    // With 30 single bytes followed by a pair, length is 31 and whole steps from 30 to 32, so the
    // name is cut to 30 bytes.
    if (whole > length) length = whole - 2;
    std::memcpy(entry.data(), name.data(), length);
}

}  // namespace

int basicEntityAt(std::string_view text, std::size_t i, char* ch) {
    static constexpr struct {
        std::string_view entity;
        char ch;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};
    if (i >= text.size() || text[i] != '&') return 0;
    for (const auto& e : kEntities)
        if (startsAt(text, i, e.entity)) {
            *ch = e.ch;
            return static_cast<int>(e.entity.size());
        }
    // Other entities, numeric ones included, give 0 and stay in the text as they are; *ch is then
    // untouched.
    return 0;
}

int ParseXmlNumber(std::string_view text, int* pos, bool letters) {
    // Reading outside the text yields a zero byte, which ends the number like any other foreign
    // character, so callers need not check the position first.
    const auto at = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : '\0'; };
    int p = *pos;
    if (at(p) == '"') ++p;
    long long value = 0;
    const int limit = letters ? 4 : 10;
    for (int n = 0; n < limit; ++n, ++p) {
        const char c = at(p);
        if (letters ? (c < 'A' || c > 'Z') : (c < '0' || c > '9')) break;
        // For "BC12" the letters give 2, then 2 * 26 + 3 = 55, and the read stops at '1'. Without
        // a digit or letter the result is 0.
        value = letters ? value * 26 + (c - 'A' + 1) : value * 10 + (c - '0');
    }
    *pos = p + 1;
    // Ten digits can exceed an int, hence the wide sum and the cap: 9999999999 becomes 2147483647.
    return static_cast<int>(std::min<long long>(value, 0x7FFFFFFF));
}

void readRelationships(std::string_view text, WorkbookTables& t) {
    for (std::size_t i = text.find("<Rel"); i != std::string_view::npos; i = text.find("<Rel", i + 4)) {
        const int r = numberAfter("Id=\"rId", text, i + 4);
        if (r <= 0 || r >= kRelationships) continue;
        // The target may be relative or start at the package root. Id rId3 with
        // worksheets/sheet2.xml sets sheet_of_rel[3] to 2; targets that are not worksheets give 0
        // and are passed over.
        int n = numberAfter("Target=\"worksheets/sheet", text, i + 4);
        if (n == 0) n = numberAfter("Target=\"/xl/worksheets/sheet", text, i + 4);
        if (n > 0 && n < kXlsxSheets) t.sheet_of_rel[static_cast<std::size_t>(r)] = n;
    }
}

void readWorkbookPart(std::string_view text, WorkbookTables& t, std::array<std::array<char, kSheetNameBytes>, kSheetNameCount>& names) {
    // Nothing behind a zero byte is read; without one the whole text stays.
    text = text.substr(0, text.find('\0'));
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (startsAt(text, i, "<sheet name=")) {
            // The literal is 12 characters long, so open is the name's opening quote.
            const std::size_t open = i + 12;
            const std::size_t close = text.find('"', open + 1);
            if (close == std::string_view::npos) break;
            const std::string_view name = text.substr(open + 1, close - open - 1);
            const int r = numberAfter("r:id=\"rId", text, open);
            const int n = r > 0 && r < kXlsxSheets ? t.sheet_of_rel[static_cast<std::size_t>(r)] : 0;
            // Names are placed by file number, not by their order in the workbook: sheet2.xml gets
            // names[1], the same index that its cells carry in cell_sheet.
            if (n >= 1 && n < kXlsxSheets) copySheetName(name, names[static_cast<std::size_t>(n - 1)]);
        } else if (startsAt(text, i, "<workbookPr ")) {
            t.date1904 = isTrue(valueAfter("date1904=\"", text, i + 12));
        }
    }
}

void readStyles(std::string_view text, WorkbookTables& t) {
    // The state is needed because xf elements also stand in cellStyleXfs, while a cell's style
    // index counts those of cellXfs alone. One without a number format still adds an entry, or
    // later indexes would shift.
    enum { kOutside, kFormats, kCellFormats } list = kOutside;
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (list == kOutside) {
            if (startsAt(text, i, "<numFmts")) list = kFormats;
            else if (startsAt(text, i, "<cellXfs")) list = kCellFormats;
        } else if (list == kFormats) {
            if (startsAt(text, i, "</numFmts")) list = kOutside;
            else if (startsAt(text, i, "<numFmt ")) {
                const int id = numberAfter("numFmtId=\"", text, i + 8);
                if (id < 0 || id >= kFormatIds) continue;
                int pos = static_cast<int>(i + 8);
                const int cls = ScanXmlToken("formatCode=\"", text, &pos, kScanNumberFormat);
                t.numfmt_class[static_cast<std::size_t>(id)] = eraClassOf(cls, valueAfter("formatCode=\"", text, i + 8));
                // The flag tells a custom code of class 0 from an id that has no custom code at
                // all.
                t.numfmt_custom[static_cast<std::size_t>(id)] = true;
            }
        } else if (startsAt(text, i, "</cellXfs")) list = kOutside;
        else if (startsAt(text, i, "<xf ") && t.xf_numfmt.size() < kFormatIds)
            t.xf_numfmt.push_back(numberAfter("numFmtId=\"", text, i + 4));
    }
}

// The text runs of each string item joined, phonetic readings left out.
void readSharedStrings(std::string_view text, WorkbookTables& t) {
    const std::size_t limit = text.size();
    t.sst_pool.clear();
    // The text and one end mark per item take less room than the part with its tags, so a single
    // reservation covers the pool.
    t.sst_pool.reserve(limit + kPoolSpare);
    t.sst_offsets.clear();
    bool inItem = false, inPhonetic = false, recorded = false;
    for (std::size_t i = text.find('<'); i != std::string_view::npos && t.sst_pool.size() < limit; i = text.find('<', i + 1)) {
        if (!inItem) {
            if (!startsAt(text, i, "<si")) continue;
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos && text[close - 1] == '/') {  // <si/>: an empty string
                // Every item, even an empty one, must add exactly one offset; otherwise all later
                // string indexes would point one string off.
                t.sst_offsets.push_back(static_cast<int>(t.sst_pool.size()));
                t.sst_pool.push_back(kStringEnd);
            } else {
                inItem = true;
                recorded = false;
            }
            continue;
        }
        if (inPhonetic) {
            inPhonetic = !startsAt(text, i, "</rP");
        } else if (startsAt(text, i, "</si")) {
            // An item without text keeps its place as an empty string.
            if (!recorded) t.sst_offsets.push_back(static_cast<int>(t.sst_pool.size()));
            t.sst_pool.push_back(kStringEnd);
            inItem = false;
        } else if (startsAt(text, i, "<rPh")) {
            inPhonetic = true;
        } else if (startsAt(text, i, "<t") && (i + 2 >= limit || text[i + 2] == '>' || text[i + 2] == ' ')) {
            const std::size_t close = text.find('>', i);
            if (close == std::string_view::npos) break;
            // Only the first run of an item records an offset: runs "ab" and "cd" become "abcd",
            // one end mark and one offset.
            if (!recorded) t.sst_offsets.push_back(static_cast<int>(t.sst_pool.size()));
            recorded = true;
            // The text runs to the next '<' outside a two-byte character; it
            // goes to the pool in one piece.
            std::size_t k = close + 1;
            while (k < limit && text[k] != '<') k += IsSjisLeadByte(static_cast<unsigned char>(text[k])) && k + 1 < limit ? 2 : 1;
            // Entities go in undecoded; the worksheet reader decodes them while it copies the
            // string into a cell.
            t.sst_pool.append(text.substr(close + 1, k - close - 1));
            // The loop searches from i + 1, so stepping back one makes it find the '<' that ended
            // the text.
            i = k - 1;
        }
    }
}

CellFormat cellFormatOf(const WorkbookTables& t, int s, int* builtInId) {
    *builtInId = -1;
    CellFormat format{0, true};
    if (s <= 0 || s >= kFormatIds || static_cast<std::size_t>(s) >= t.xf_numfmt.size()) return format;
    const int id = t.xf_numfmt[static_cast<std::size_t>(s)];
    // A custom code wins even when its id lies in the built-in range, and then builtInId stays -1.
    if (id >= 0 && id < kFormatIds && t.numfmt_custom[static_cast<std::size_t>(id)]) {
        // A custom code that gives no class (General) stays General.
        format = {t.numfmt_class[static_cast<std::size_t>(id)], false};
    } else if (id >= 0 && id < kBuiltInIdLimit) {
        // Built-in classes are the id times 1000, so id 14 gives 14000.
        format = {id * 1000, true};
        *builtInId = id;
    }
    // Applies to either branch; taken as built-in, id 11 ends as 11003.
    if (id == 11) format.cls += 3;
    return format;
}

}  // namespace convert::ooxml
