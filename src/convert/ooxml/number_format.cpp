/*
 * Turns a cell's packed format class into the kind and width it is rendered with, and sorts out
 * the date kinds, the built-in ids to report and the era forms. A built-in id arrives as the kind
 * of its class, so one table keyed by that kind serves all of them; custom classes mostly keep the
 * width they bring.
 */
#include "convert/ooxml/number_format.h"

namespace convert::ooxml {

namespace {

struct BuiltInForm {
    int first, last, kind, width;
};

// The built-in ids whose kind or width differs from N x 1000 + 0.
constexpr BuiltInForm kBuiltInForms[] = {
    {0, 0, kKindGeneral, 4},     {2, 2, 2, 3},
    {4, 4, 4, 3},                {10, 10, kKindPercent, 3},
    {11, 11, kKindScientific, 3}, {12, 12, 1, 3},
    {13, 13, 1, 4},              {37, 38, kKindGrouped, 0},
    {39, 40, kKindGrouped, 3},   {41, 42, kKindWesternYen, 0},
    {43, 44, kKindWesternYen, 3}, {48, 48, kKindScientific, 2},
    {51, 52, kKindDollar, 0},    {53, 54, kKindDollar, 3},
};

}  // namespace

RenderForm renderFormOf(CellFormat format) {
    RenderForm form{format.cls / 1000, format.cls % 1000};
    if (format.builtIn) {
        // Id 4 arrives as 4000 and leaves as kind 4 with width 3; id 14 has no entry and stays
        // kind 14 with width 0.
        form.width = 0;
        for (const BuiltInForm& b : kBuiltInForms)
            if (form.kind >= b.first && form.kind <= b.last) return {b.kind, b.width};
        return form;
    }
    if (form.kind == kKindGeneral) form.width = 4;
    else if (form.kind == 10) form = {kKindPercent, 3};
    else if (form.kind == 48) form = {kKindScientific, 2};
    return form;
}

bool isDateKind(int kind) {
    return (kind >= 14 && kind <= 33) || (kind >= 45 && kind <= 47) || (kind >= 55 && kind <= 58) || (kind >= 552 && kind <= 598);
}

bool isUnsupportedBuiltIn(int id) {
    return (id >= 5 && id <= 8) || (id >= 24 && id <= 29) || (id >= 34 && id <= 36) || (id >= 50 && id <= 54) || (id >= 59 && id <= 99);
}

// The new class carries no width: with a 'g' in the code 31000 becomes 58000 and 14000 becomes
// 57000.
int eraClassOf(int cls, std::string_view code) {
    const std::size_t era = code.find('g');
    if (era == std::string_view::npos) return cls;
    const int kind = cls / 1000;
    if (kind == 31) return kKindEraLong * 1000;
    if (kind == 14 || kind == 552 || kind == 553 || kind == 554 || kind == 556) return kKindEraDotted * 1000;
    return cls;
}

}  // namespace convert::ooxml
