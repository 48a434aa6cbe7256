#pragma once
// Our RTF writer: a range of a QTextDocument as RTF that rtf_reader.h reads
// back to the same text and formats: fonts with their character sets,
// colours and backgrounds, bold, italic, underline, strike-out, sizes,
// offsets, sub- and superscript, indents, alignment, tab stops, spacing,
// line spacing, soft line breaks (\line) and pictures (\pict with the bytes
// the picture came with). Text in a Shift-JIS font is written as \'xx
// bytes of CP932; what CP932 cannot hold as \u.

#include <QTextCharFormat>

#include <string>

class QTextDocument;

namespace platform::ui::rtf {

// Qt positions [from, to) of `doc`; text with no attributes of its own
// counts as `base`. A paragraph end inside the range becomes \par.
std::string writeRtf(const QTextDocument& doc, int from, int to, const QTextCharFormat& base);

}  // namespace platform::ui::rtf
