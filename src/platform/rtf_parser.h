#pragma once
// Our RTF parser: reads an RTF stream and reports what it holds to a sink,
// with no notion of how the sink shows it (the rich-edit control builds a
// QTextDocument from it, a converter plain text).
//
// Read: the font table with each font's character set (the bytes of a run
// are decoded in its font's code page; \u with \uc), the colour table,
// bold, italic, underline, strike-out, sizes, text and background colours,
// raised and lowered text, sub- and superscript, paragraphs with indents,
// alignment, tab stops, spacing and line spacing, soft line breaks, tabs,
// table cells and rows, and pictures with their bytes. Objects, document
// information, style sheets and unknown destinations are skipped.
//
// Outside input: the parser never fails. Truncated input (a control word
// running into the end is dropped), stray closing braces and missing ones
// read as far as they go; undecodable bytes become "?". Groups nested
// deeper than kMaxGroupDepth are counted, not kept: their properties stay
// with the group at the limit. Sizes are clamped to the ranges of
// platform/twips.h, font sizes and offsets to kMaxHalfPoints.

#include "platform/twips.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::rtf {

constexpr std::size_t kMaxGroupDepth = 1000;
constexpr std::size_t kMaxTabStops = 32;  // per paragraph, and cells per row
// Font sizes and offsets are in half points, 10 twips each.
constexpr int kMaxHalfPoints = twips::kMaxFontHeight / 10;

enum class Align { Left, Right, Center, Justify };
enum class Script { Normal, Super, Sub };

// The character properties in force for a piece of text. Fonts and
// colours are numbers in the tables reported before; colour 0 (or one
// beyond the table) is automatic.
struct CharFormat {
    int font = -1;          // \f, the number the font table gave; -1 none
    int halfPoints = 24;    // \fs
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0;          // \cf
    int background = 0;     // \cb or \highlight
    int offsetHalfPoints = 0;  // \up (+) and \dn (-)
    Script script = Script::Normal;
    bool operator==(const CharFormat&) const = default;
};

// The paragraph properties in force, in twips.
struct ParaFormat {
    int left = 0, right = 0, first = 0;  // \li \ri \fi: first is from left
    int before = 0, after = 0;           // \sb \sa
    // \sl: 0 single; > 0 at least, < 0 exactly that many twips; with
    // `multiple` (\slmult1) a multiple of 240 twips, one line.
    int lineSpacing = 0;
    bool multiple = false;
    Align align = Align::Left;
    std::vector<int> tabs;  // \tx and \tb, at most kMaxTabStops
    bool operator==(const ParaFormat&) const = default;
};

// One font of the font table.
struct Font {
    int number = 0;           // as \f refers to it
    int charset = 1;          // \fcharset (1: the default)
    int pitchAndFamily = 0;   // family (\froman ...) << 4 | \fprq
    std::u16string name;      // decoded from the font's own code page
};

struct Color {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Color&) const = default;
};

enum class PictureKind { Dib, Png, Jpeg, Emf, Wmf, Other };

// A picture as it came: its bytes and its size in twips after the scales
// (0 when the input gives neither a goal nor a pixel size).
struct Picture {
    PictureKind kind = PictureKind::Other;
    std::string data;
    int goalWidth = 0;
    int goalHeight = 0;
};

// What the parser reports, in document order. Text comes in runs of one
// format; a sink that wants longer runs joins them.
class Sink {
public:
    virtual ~Sink() = default;
    // A font table entry; a later one of the same number replaces it.
    virtual void font(const Font&) {}
    // The colour table, entry 0 first, when its group ends.
    virtual void colorTable(const std::vector<Color>&) {}
    virtual void text(std::u16string_view, const CharFormat&) {}
    virtual void tab(const CharFormat&) {}
    virtual void lineBreak(const CharFormat&) {}  // \line
    // A picture, in the format of the text around its group.
    virtual void picture(const Picture&, const CharFormat&) {}
    virtual void rowStart() {}  // \trowd
    virtual void cellEnd() {}   // \cell
    // \row: the row's paragraph with the cells' right edges (\cellx);
    // `next` is the format after it.
    virtual void rowEnd(const ParaFormat&, const std::vector<int>& /*cellEdges*/, const CharFormat& /*next*/) {}
    // \par: the paragraph that ends; `next` is the format after it.
    virtual void paragraphEnd(const ParaFormat&, const CharFormat& /*next*/) {}
    // The end of the input, with the properties of the paragraph it ends
    // in: those where the document group closed, or at the end of input
    // that never closed it.
    virtual void documentEnd(const ParaFormat&) {}
};

// Whether `data` starts as RTF ("{\rtf" after white space).
bool looksLikeRtf(std::string_view data);

// Reads all of `data` into `sink`.
void parse(std::string_view data, Sink& sink);

}  // namespace platform::rtf
