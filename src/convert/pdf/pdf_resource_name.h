#pragma once
// Resource names (/F1, /TT3, /C2_0, /Im5, /R12, /Fm0) as numeric ids.
// A name is read by the rules of its usual producers: a letter prefix
// tells the kind (image, form, font family), the digits after it the
// number. Prefixes no rule knows are learned into res_prefix, at most
// eight per conversion.
//
// Ids: kind 1 (images, objects, pages, short names) the number plus 1,
// below 10000; kind 9 (/R12, or names read as object numbers) number +
// 10001; kinds 2 to 12 number + 1 + 1000 x kind + 9000 (/Fm from 11001,
// /F from 12001, /TT from 13001, learned prefixes from 14001).

#include "convert/conversion.h"

#include <string_view>

namespace convert::pdf {

enum PdfNameKind : int {
    kNameNone = 0,
    kNameImage = 1,       // image, object, page and one- or two-character names
    kNameForm = 2,        // /Fm
    kNameFont = 3,        // /F; on entry: read the name as an object number
    kNameTrueType = 4,    // /TT
    kNameLearned = 5,     // learned prefix slot 0; slot s gives 5 + s
    kNameObject = 9,      // /R, or an object number asked for
};

enum PdfNameMode : int {
    kNameBare = 0,    // the position is at the name (after its '/')
    kNameSlashed = 1, // the name must be introduced by '/' within ten bytes
};

// The id of the name at buf[pos] (blanks first skipped), 0 for none;
// pos moves past the byte that ended the name's number. `kind` says
// which rule took the name; kNameFont on entry asks for object-number
// form. A new prefix is stored in fonts.res_prefix.
int PdfParseResourceName(PdfFonts& fonts, std::string_view buf, int& pos, int& kind, int mode);

// The slot id of the '/'-introduced name at in_buf[pos] of a resource
// dictionary, 0 for none or an id beyond the slots (above 18000).
// `mode` 3 reads font names (object-number form), 1 XObject names;
// in both read_pos moves just past the name's number.
int PdfReadResourceNameAt(Conversion& c, int pos, int mode);

}  // namespace convert::pdf
