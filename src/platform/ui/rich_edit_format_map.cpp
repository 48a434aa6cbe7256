/*
 * Converts character and paragraph format records into Qt text formats and back, and reports the
 * mask bits on which two records differ. On the way in, the mask picks the fields. Paragraph sizes
 * are stored twice: as clamped twips in user properties, and as pixel values for Qt to lay out. On
 * the way out, those sizes are read from the properties and not from the pixels, so repeated round
 * trips add no rounding. The record's cbSize decides in both directions whether the fields of the
 * longer record type are touched, so callers must set it before either call.
 */
#include "platform/ui/rich_edit_format_map.h"

#include "platform/twips.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_text.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::ui::rich_edit {
namespace {

QColor toColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF toColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// A colour with no brush is the automatic one.
void readBrush(const QBrush& brush, DWORD autoEffect, DWORD& effects, COLORREF& color) {
    if (brush.style() == Qt::NoBrush) {
        effects |= autoEffect;
        // Zeroed because charDifference compares the colour values even when both sides are
        // automatic; a leftover value would show up as a difference.
        color = 0;
    } else {
        color = toColorRef(brush.color());
    }
}

// Guards the downcasts to CHARFORMAT2: the background and weight lie beyond the end of a plain
// CHARFORMAT.
bool isFull(const CHARFORMAT& cf) { return cf.cbSize >= sizeof(CHARFORMAT2); }

// Tells a stored 0 from a missing property: a character set stored as 0 reads back as 0, while
// text that never got one reads as the fallback.
int intProperty(const QTextFormat& fmt, int id, int fallback) {
    return fmt.hasProperty(id) ? fmt.intProperty(id) : fallback;
}

void setFace(CHARFORMAT& cf, const QString& family) {
    // Most faces are ASCII: those skip the converter, as formats are read
    // per character in loops.
    bool ascii = std::all_of(family.begin(), family.end(), [](QChar c) { return c.unicode() < 0x80; });
    std::string face = ascii ? family.toStdString() : fromQString(family);
    // The limit of 31 bytes leaves the last byte of the zeroed field as the terminating NUL.
    std::size_t n = cutAtChar(face, LF_FACESIZE - 1);
    std::memset(cf.szFaceName, 0, sizeof(cf.szFaceName));
    std::memcpy(cf.szFaceName, face.data(), n);
}

// The line spacing rule as Qt draws it.
void applyLineSpacing(QTextBlockFormat& fmt, int rule, int spacing) {
    switch (rule) {
    case 1: fmt.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
    case 2: fmt.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
    case 3: fmt.setLineHeight(toPixels(spacing), QTextBlockFormat::MinimumHeight); break;
    case 4: fmt.setLineHeight(toPixels(spacing), QTextBlockFormat::FixedHeight); break;
    // Twentieths of a line become percent: 20 gives 100, 30 gives 150.
    case 5: fmt.setLineHeight(spacing * 5.0, QTextBlockFormat::ProportionalHeight); break;
    default: fmt.setLineHeight(0, QTextBlockFormat::SingleHeight); break;
    }
}

// The left edge of the lines after the first (start + offset) and the
// first line's indent from it (-offset) are each kept within
// twips::kMaxLength, as RTF's \li and \fi are, so both read back from RTF
// as set; the start itself may reach twice that.
void setIndents(QTextBlockFormat& fmt, long long start, long long offset) {
    // The offset is clamped first because the left edge is built from it. The start is then
    // derived back from the two clamped values, so start + offset equals the left edge even after
    // clamping. With start 300 and offset 200, left is 500, and the first line's indent of -200
    // from it lands on 300 again.
    int clampedOffset = twips::clampLength(offset);
    int left = twips::clampLength(start + clampedOffset);
    fmt.setProperty(kStartIndent, left - clampedOffset);
    fmt.setProperty(kOffsetIndent, clampedOffset);
    fmt.setLeftMargin(toPixels(left));
    fmt.setTextIndent(toPixels(-clampedOffset));
}

}  // namespace

QTextCharFormat toQt(const CHARFORMAT& cf, DWORD mask) {
    // Starts empty, so merging the result changes just the attributes set below and leaves the
    // others of the target alone.
    QTextCharFormat fmt;
    if (mask & CFM_BOLD) fmt.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (mask & CFM_ITALIC) fmt.setFontItalic((cf.dwEffects & CFE_ITALIC) != 0);
    if (mask & CFM_UNDERLINE) fmt.setFontUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
    if (mask & CFM_STRIKEOUT) fmt.setFontStrikeOut((cf.dwEffects & CFE_STRIKEOUT) != 0);
    // Widened before taking the absolute value, since the lowest 32-bit value has no positive
    // counterpart in 32 bits. A height of 0 sets no size; 210 becomes 10.5 points.
    int height = twips::clampFontHeight(std::llabs(cf.yHeight));
    if ((mask & CFM_SIZE) && height != 0) fmt.setFontPointSize(height / 20.0);
    if (mask & CFM_COLOR) {
        // Automatic is set as an explicit empty brush, not left out, so a merge replaces an
        // earlier colour; readBrush turns it back into the effect bit.
        fmt.setForeground((cf.dwEffects & CFE_AUTOCOLOR) ? QBrush() : QBrush(toColor(cf.crTextColor)));
    }
    // The bounded length covers a name that fills all 32 bytes without a NUL.
    if (mask & CFM_FACE) fmt.setFontFamilies(QStringList{toQString(std::string(cf.szFaceName, strnlen(cf.szFaceName, LF_FACESIZE)))});
    if (mask & CFM_CHARSET) {
        fmt.setProperty(kCharSet, static_cast<int>(cf.bCharSet));
        fmt.setProperty(kPitchAndFamily, static_cast<int>(cf.bPitchAndFamily));
    }
    if (mask & CFM_OFFSET) {
        int offset = twips::clampFontOffset(cf.yOffset);
        fmt.setProperty(kOffsetTwips, offset);
        // Qt takes the offset as a percentage of the font size. Without a size in this record, 200
        // twips stand in for the height: an offset of 60 gives 25 at height 240, and 30 without
        // one. Reading back uses the twips property, so this affects drawing alone.
        fmt.setBaselineOffset(100.0 * offset / ((mask & CFM_SIZE) && height != 0 ? height : 200));
    }
    if (mask & CFM_SUBSCRIPT) {
        // Superscript wins if both effects are set; neither one resets the text to the normal
        // position.
        if (cf.dwEffects & CFE_SUPERSCRIPT) fmt.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (cf.dwEffects & CFE_SUBSCRIPT) fmt.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else fmt.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    if ((mask & CFM_BACKCOLOR) && isFull(cf)) {
        const auto& cf2 = static_cast<const CHARFORMAT2&>(cf);
        fmt.setBackground((cf2.dwEffects & CFE_AUTOBACKCOLOR) ? QBrush() : QBrush(toColor(cf2.crBackColor)));
    }
    return fmt;
}

void fromQt(const QTextCharFormat& fmt, CHARFORMAT& cf) {
    cf.dwMask = kCharMaskAll;
    cf.dwEffects = 0;
    // Demi-bold and heavier count as bold. The exact weight goes to wWeight, which toQt does not
    // read.
    if (fmt.fontWeight() >= QFont::DemiBold) cf.dwEffects |= CFE_BOLD;
    if (fmt.fontItalic()) cf.dwEffects |= CFE_ITALIC;
    if (fmt.fontUnderline()) cf.dwEffects |= CFE_UNDERLINE;
    if (fmt.fontStrikeOut()) cf.dwEffects |= CFE_STRIKEOUT;
    if (fmt.verticalAlignment() == QTextCharFormat::AlignSuperScript) cf.dwEffects |= CFE_SUPERSCRIPT;
    if (fmt.verticalAlignment() == QTextCharFormat::AlignSubScript) cf.dwEffects |= CFE_SUBSCRIPT;
    // The 0.5 rounds to the nearest twip, and clamping as a double keeps the cast in range. A
    // format without a point size gives 0, which toQt takes as no size.
    cf.yHeight = static_cast<std::int32_t>(std::clamp(fmt.fontPointSize() * 20.0 + 0.5, 0.0, double(twips::kMaxFontHeight)));
    cf.yOffset = intProperty(fmt, kOffsetTwips, 0);
    readBrush(fmt.foreground(), CFE_AUTOCOLOR, cf.dwEffects, cf.crTextColor);
    cf.bCharSet = static_cast<BYTE>(intProperty(fmt, kCharSet, 128));
    cf.bPitchAndFamily = static_cast<BYTE>(intProperty(fmt, kPitchAndFamily, 0));
    QStringList families = fmt.fontFamilies().toStringList();
    setFace(cf, families.isEmpty() ? QString() : families.front());
    if (isFull(cf)) {
        auto& cf2 = static_cast<CHARFORMAT2&>(cf);
        readBrush(fmt.background(), CFE_AUTOBACKCOLOR, cf2.dwEffects, cf2.crBackColor);
        cf2.wWeight = static_cast<WORD>(fmt.fontWeight());
    }
}

DWORD charDifference(const CHARFORMAT2& a, const CHARFORMAT2& b) {
    DWORD diff = 0;
    DWORD effects = a.dwEffects ^ b.dwEffects;
    // These four effects have the same values as their mask bits, so the XOR serves directly as
    // the mask.
    diff |= effects & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT);
    // Both scripts share one two-bit mask, so a change in either effect reports the whole of it.
    if (effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) diff |= CFM_SUBSCRIPT;
    if (a.yHeight != b.yHeight) diff |= CFM_SIZE;
    if (a.yOffset != b.yOffset) diff |= CFM_OFFSET;
    if ((effects & CFE_AUTOCOLOR) || a.crTextColor != b.crTextColor) diff |= CFM_COLOR;
    if ((effects & CFE_AUTOBACKCOLOR) || a.crBackColor != b.crBackColor) diff |= CFM_BACKCOLOR;
    if (a.bCharSet != b.bCharSet || a.bPitchAndFamily != b.bPitchAndFamily) diff |= CFM_CHARSET;
    if (std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) != 0) diff |= CFM_FACE;
    return diff;
}

// Every size is clamped on the way in, so the sums and negations made of
// them here and by the RTF writer stay far from the int range.
void mergeInto(QTextBlockFormat& fmt, const PARAFORMAT& pf) {
    DWORD mask = pf.dwMask;
    if (mask & (PFM_STARTINDENT | PFM_OFFSET)) {
        // Qt's margin and text indent depend on both values, so the one not in the mask comes from
        // the format. Setting just the offset to 100 on a start of 300 keeps the start and moves
        // the left edge to 400.
        setIndents(fmt, (mask & PFM_STARTINDENT) ? pf.dxStartIndent : intProperty(fmt, kStartIndent, 0),
                   (mask & PFM_OFFSET) ? pf.dxOffset : intProperty(fmt, kOffsetIndent, 0));
    }
    if (mask & PFM_RIGHTINDENT) {
        int right = twips::clampLength(pf.dxRightIndent);
        fmt.setProperty(kRightIndent, right);
        fmt.setRightMargin(toPixels(right));
    }
    if (mask & PFM_ALIGNMENT) {
        switch (pf.wAlignment) {
        case PFA_RIGHT: fmt.setAlignment(Qt::AlignRight); break;
        case PFA_CENTER: fmt.setAlignment(Qt::AlignHCenter); break;
        case PFA_JUSTIFY: fmt.setAlignment(Qt::AlignJustify); break;
        default: fmt.setAlignment(Qt::AlignLeft); break;
        }
    }
    if (mask & PFM_TABSTOPS) {
        QList<int> stops;
        QList<QTextOption::Tab> tabs;
        // Keeps the loop inside rgxTabs. A count of 0 or less stores an empty list, which clears
        // earlier stops.
        int count = std::clamp<int>(pf.cTabCount, 0, MAX_TAB_STOPS);
        // Read after the indent step above, so indents from the same record count. Record stops
        // are measured from the same origin as the indents, Qt's from the left edge: a stop at
        // 1440 with left 500 goes to 940 twips, about 62.7 pixels. Stops before the edge are drawn
        // at 0 but keep their twips in the property.
        int left = intProperty(fmt, kStartIndent, 0) + intProperty(fmt, kOffsetIndent, 0);
        for (int i = 0; i < count; ++i) {
            int stop = twips::clampLength(pf.rgxTabs[i]);
            stops.append(stop);
            tabs.append(QTextOption::Tab(std::max(0.0, toPixels(stop - left)), QTextOption::LeftTab));
        }
        fmt.setProperty(kTabTwips, QVariant::fromValue(stops));
        fmt.setTabPositions(tabs);
    }
    // Spacing bits in the mask of a plain PARAFORMAT are ignored, as it has no such fields.
    if (pf.cbSize >= sizeof(PARAFORMAT2)) {
        const auto& pf2 = static_cast<const PARAFORMAT2&>(pf);
        if (mask & PFM_LINESPACING) {
            // Rule 5 counts twentieths of a line: 2640 is as tall as 22
            // inches of 12-point lines, what RTF's \sl can say.
            int spacing = twips::clampExtent(pf2.dyLineSpacing);
            if (pf2.bLineSpacingRule == 5) spacing = std::min(spacing, twips::kMaxLength / 12);
            fmt.setProperty(kLineRule, static_cast<int>(pf2.bLineSpacingRule));
            fmt.setProperty(kLineSpacing, spacing);
            applyLineSpacing(fmt, pf2.bLineSpacingRule, spacing);
        }
        if (mask & PFM_SPACEBEFORE) {
            int before = twips::clampExtent(pf2.dySpaceBefore);
            fmt.setProperty(kSpaceBefore, before);
            fmt.setTopMargin(toPixels(before));
        }
        if (mask & PFM_SPACEAFTER) {
            int after = twips::clampExtent(pf2.dySpaceAfter);
            fmt.setProperty(kSpaceAfter, after);
            fmt.setBottomMargin(toPixels(after));
        }
    }
}

void fromQt(const QTextBlockFormat& fmt, PARAFORMAT& pf) {
    pf.dwMask = kParaMaskAll;
    pf.wNumbering = 0;
    pf.dxStartIndent = intProperty(fmt, kStartIndent, 0);
    pf.dxOffset = intProperty(fmt, kOffsetIndent, 0);
    pf.dxRightIndent = intProperty(fmt, kRightIndent, 0);
    // Vertical flags are stripped so that the comparisons below can test for equality; what
    // matches none of them reads as left.
    Qt::Alignment align = fmt.alignment() & Qt::AlignHorizontal_Mask;
    pf.wAlignment = align == Qt::AlignRight       ? PFA_RIGHT
                    : align == Qt::AlignHCenter  ? PFA_CENTER
                    : align == Qt::AlignJustify  ? PFA_JUSTIFY
                                                 : PFA_LEFT;
    QList<int> tabs = fmt.property(kTabTwips).value<QList<int>>();
    pf.cTabCount = static_cast<std::int16_t>(std::min<qsizetype>(tabs.size(), MAX_TAB_STOPS));
    // Clears stops left in the caller's record beyond the new count.
    std::fill(std::begin(pf.rgxTabs), std::end(pf.rgxTabs), 0);
    for (int i = 0; i < pf.cTabCount; ++i) pf.rgxTabs[i] = tabs[i];
    if (pf.cbSize >= sizeof(PARAFORMAT2)) {
        auto& pf2 = static_cast<PARAFORMAT2&>(pf);
        pf2.bLineSpacingRule = static_cast<BYTE>(intProperty(fmt, kLineRule, 0));
        pf2.dyLineSpacing = intProperty(fmt, kLineSpacing, 0);
        pf2.dySpaceBefore = intProperty(fmt, kSpaceBefore, 0);
        pf2.dySpaceAfter = intProperty(fmt, kSpaceAfter, 0);
    }
}

DWORD paraDifference(const PARAFORMAT2& a, const PARAFORMAT2& b) {
    DWORD diff = 0;
    if (a.dxStartIndent != b.dxStartIndent) diff |= PFM_STARTINDENT;
    if (a.dxRightIndent != b.dxRightIndent) diff |= PFM_RIGHTINDENT;
    if (a.dxOffset != b.dxOffset) diff |= PFM_OFFSET;
    if (a.wAlignment != b.wAlignment) diff |= PFM_ALIGNMENT;
    // The counts are compared first, so the stops are compared just when both records hold equally
    // many; slots past the count do not matter.
    if (a.cTabCount != b.cTabCount || !std::equal(a.rgxTabs, a.rgxTabs + a.cTabCount, b.rgxTabs)) diff |= PFM_TABSTOPS;
    if (a.dySpaceBefore != b.dySpaceBefore) diff |= PFM_SPACEBEFORE;
    if (a.dySpaceAfter != b.dySpaceAfter) diff |= PFM_SPACEAFTER;
    // The rule and its value share one bit, so a new rule with the same spacing number still
    // counts as a difference.
    if (a.bLineSpacingRule != b.bLineSpacingRule || a.dyLineSpacing != b.dyLineSpacing) diff |= PFM_LINESPACING;
    return diff;
}

}  // namespace platform::ui::rich_edit
