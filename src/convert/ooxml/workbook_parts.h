#pragma once
// The workbook-wide parts of an Office Open XML spreadsheet, read before
// its worksheets: the relationships (which worksheet file each
// relationship names), the workbook (sheet names, the 1904 date system),
// the styles (custom number formats and the number format of each cell
// format) and the shared strings, kept as one pool with an offset table so
// a cell finds its string by index without a search. Each part is the
// Shift-JIS text of xml_part.h, walked by its literal tags; a part that is
// missing leaves its tables empty.

#include "convert/ooxml/number_format.h"
#include "convert/sheet/cell_store.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace convert::ooxml {

inline constexpr int kXlsxSheets = 256;  // sheet numbers 1..255 of sheetN.xml
inline constexpr char kStringEnd = 0x1F;  // ends each string of the pool

struct WorkbookTables {
    std::array<int, kXlsxSheets> sheet_of_rel{};  // worksheet number N per relationship number
    std::vector<int> xf_numfmt;                   // number-format id per cell-format index
    std::array<int, kFormatIds> numfmt_class{};   // class of each custom number format
    std::array<bool, kFormatIds> numfmt_custom{}; // the id has a custom code
    std::string sst_pool;                         // the shared strings' raw text, each ended by kStringEnd
    std::vector<int> sst_offsets;                 // start of each shared string in the pool
    std::array<int, kXlsxSheets> sheet_last_row{};
    bool date1904 = false;
};

inline bool startsAt(std::string_view text, std::size_t i, std::string_view literal) {
    return text.compare(i, literal.size(), literal) == 0;
}

// The entity &lt;, &gt;, &amp; or &quot; at text[i]: its character in *ch
// and its length; 0 when none stands there.
int basicEntityAt(std::string_view text, std::size_t i, char* ch);

// The decimal number (`letters` false: up to 10 digits) or column letters
// (true: up to 4 capitals, A = 1, AA = 27) at *pos, after one optional
// opening quote; *pos is left after the character that stopped the read.
int ParseXmlNumber(std::string_view text, int* pos, bool letters);

void readRelationships(std::string_view text, WorkbookTables& t);
// Sheet names go to `names` entry N - 1 for the worksheet file N their
// relationship names, at most 31 bytes, as they stand in the part.
void readWorkbookPart(std::string_view text, WorkbookTables& t, std::array<std::array<char, kSheetNameBytes>, kSheetNameCount>& names);
void readStyles(std::string_view text, WorkbookTables& t);
void readSharedStrings(std::string_view text, WorkbookTables& t);

// The format of a cell with style index `s` (the cell's s attribute).
CellFormat cellFormatOf(const WorkbookTables& t, int s, int* builtInId);

}  // namespace convert::ooxml
