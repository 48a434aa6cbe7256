#pragma once
// Our RTF reader: puts an RTF stream into a QTextDocument at a cursor,
// building it from what platform/rtf_parser.h reports (which says what is
// read, and how hostile input is met).
//
// A table row becomes one paragraph, its cells separated by tabs with tab
// stops at the cell edges. Pictures of the kinds Qt shows (PNG, JPEG, DIB)
// become picture positions; others are left out. Line spacing as a
// multiple of 1, 1.5 or 2 lines (\sl240, \sl360, \sl480 with \slmult1)
// reads as the single, one-and-a-half and double rules; other multiples as
// rule 5.

#include "platform/rtf_parser.h"

#include <QTextCharFormat>

#include <string_view>

class QTextCursor;

namespace platform::ui::rtf {

using platform::rtf::looksLikeRtf;

// Reads `data` at the cursor, which ends after what was read. Text with no
// attributes of its own takes `base`. The paragraph the input ends in keeps
// its format unless `formatLastParagraph` (a whole-document load).
void readRtf(std::string_view data, QTextCursor& cursor, const QTextCharFormat& base,
             bool formatLastParagraph);

}  // namespace platform::ui::rtf
