#pragma once
// Our RTF reader: puts an RTF stream into a QTextDocument at a cursor.
//
// Read: fonts with their character sets (the bytes of a run are decoded in
// its font's code page; \u with \uc), colours, bold, italic, underline,
// strike-out, sizes, text and background colours, raised and lowered text,
// sub- and superscript, paragraphs with indents, alignment, tab stops,
// spacing and line spacing, soft line breaks, tabs, and pictures (PNG,
// JPEG, DIB) as picture positions. A table row becomes one paragraph, its
// cells separated by tabs with tab stops at the cell edges. Objects,
// document information, style sheets and unknown destinations are skipped.
// Line spacing as a multiple of 1, 1.5 or 2 lines (\sl240, \sl360,
// \sl480 with \slmult1) reads as the single, one-and-a-half and double
// rules; other multiples as rule 5.
//
// Outside input: the reader never fails. Truncated input (a control word
// running into the end is dropped), stray closing braces and missing ones
// read as far as they go; undecodable bytes become "?". Sizes are clamped
// to the ranges of platform/twips.h.

#include <QTextCharFormat>

#include <string_view>

class QTextCursor;

namespace platform::ui::rtf {

// Whether `data` starts as RTF ("{\rtf" after white space).
bool looksLikeRtf(std::string_view data);

// Reads `data` at the cursor, which ends after what was read. Text with no
// attributes of its own takes `base`. The paragraph the input ends in keeps
// its format unless `formatLastParagraph` (a whole-document load).
void readRtf(std::string_view data, QTextCursor& cursor, const QTextCharFormat& base,
             bool formatLastParagraph);

}  // namespace platform::ui::rtf
