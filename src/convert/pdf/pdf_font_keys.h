#pragma once
// The font facts the object scan records in an object's flag word and
// companion while it reads the object's text: vertical writing, a
// single-byte font, an Encoding or ToUnicode companion, a Type1 font and
// a Unicode-keyed Japanese CMap.

#include "convert/conversion.h"

namespace convert::pdf {

// Bits of obj_flags the font keys set.
inline constexpr int kObjVertical = 0x01;       // Identity-V (J-V) encoding
inline constexpr int kObjEncodingDict = 0x8F;   // all set: the companion is an encoding dictionary
inline constexpr int kObjType1 = 0x10;
inline constexpr int kObjUnicodeJapanese = 0x20;  // a /UniJ... CMap
inline constexpr int kObjType1Cmap = 0x40;      // a Type1 font with a ToUnicode stream
inline constexpr int kObjSingleByte = 0x80;
inline constexpr int kObjToUnicodeOnly = 0x50;  // the word when ToUnicode follows an encoding dictionary

// Records the font key or name whose '/' is at `slash` in the flag word
// and companion of `object`, the object whose text the scan is in.
void PdfScanFontKey(Conversion& c, int slash, int object);

}  // namespace convert::pdf
