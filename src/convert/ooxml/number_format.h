#pragma once
// The number formats of workbook cells in Office Open XML packages, as the
// rendering of cell_value.h uses them. A format class packs a kind and a
// width: kind x 1000 + width, the width being the characters after the
// integer part with the decimal point counted (0 = no point, 3 = two
// decimals). Custom codes of the styles part are classified by the token
// scanner; a built-in format id N gets class N x 1000 and its width from a
// fixed table here. Kinds:
//   0 General; 1-4 plain and grouped numbers; 9 percent; 11 scientific;
//   14-33, 45-47, 55-58 and 552-598 dates and times; 49 text;
//   548 yen, 549 grouped, 550 dollar, 551 euro numbers; any other kind a
//   plain number.

#include <string_view>

namespace convert::ooxml {

inline constexpr int kFormatIds = 2000;  // number-format ids the styles keep
inline constexpr int kBuiltInIdLimit = 900;

inline constexpr int kKindGeneral = 0;
inline constexpr int kKindPercent = 9;
inline constexpr int kKindScientific = 11;
inline constexpr int kKindText = 49;
inline constexpr int kKindWesternYen = 548;
inline constexpr int kKindGrouped = 549;
inline constexpr int kKindDollar = 550;
inline constexpr int kKindEuro = 551;
inline constexpr int kKindEraDotted = 57;  // H31.4.30
inline constexpr int kKindEraLong = 58;    // 平成31年4月30日

// A cell's format: its class and where the class came from.
struct CellFormat {
    int cls = 0;
    bool builtIn = true;  // from a built-in id, not from a custom code
};

// The kind and width a format renders with.
struct RenderForm {
    int kind = kKindGeneral;
    int width = 4;
};

RenderForm renderFormOf(CellFormat format);

bool isDateKind(int kind);

// Built-in ids this program has no rendering of its own for (currencies
// of other locales, Asian date variants): shown as plain numbers, and
// reported once per workbook.
bool isUnsupportedBuiltIn(int id);

// The class of a custom code whose scan found a date with year, month and
// day: a code that spells the year as an era ('g', "ggge") renders in the
// era forms, long (年月日) or dotted. Other classes stay as they are.
int eraClassOf(int cls, std::string_view code);

}  // namespace convert::ooxml
