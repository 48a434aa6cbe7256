#pragma once
// Between the control's format records (twips, COLORREF, Shift-JIS face
// names, mask bits) and Qt's text formats. Values Qt has no exact slot for
// (character set, pitch and family, offsets, indents and spacing in twips)
// ride along as user properties, so they read back exactly as set within
// the ranges of platform/twips.h, to which every size is clamped.

#include "platform/ui/rich_edit_formats.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace platform::ui::rich_edit {

enum Property : int {
    kCharSet = QTextFormat::UserProperty + 1,
    kPitchAndFamily,
    kOffsetTwips,
    kStartIndent,
    kOffsetIndent,
    kRightIndent,
    kTabTwips,       // QList<int>
    kLineRule,
    kLineSpacing,
    kSpaceBefore,
    kSpaceAfter,
    kPictureKind,    // int, PictureKind
    kPictureData,    // QByteArray, the picture as stored in RTF
};

// Mask bits the character records carry in this control.
constexpr DWORD kCharMaskAll = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE |
                               CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET | CFM_BACKCOLOR |
                               CFM_SUBSCRIPT;
constexpr DWORD kParaMaskAll = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT |
                               PFM_TABSTOPS | PFM_NUMBERING | PFM_SPACEBEFORE | PFM_SPACEAFTER |
                               PFM_LINESPACING;

// The attributes of `cf` selected by `mask` as a format to merge (the
// background only when cf is a CHARFORMAT2).
QTextCharFormat toQt(const CHARFORMAT& cf, DWORD mask);
// All attributes of `fmt` into `cf` (the background only into a
// CHARFORMAT2); dwMask gets every bit.
void fromQt(const QTextCharFormat& fmt, CHARFORMAT& cf);
// The mask bits on which a and b differ.
DWORD charDifference(const CHARFORMAT2& a, const CHARFORMAT2& b);

// The attributes of `pf` selected by its mask merged into `fmt`.
void mergeInto(QTextBlockFormat& fmt, const PARAFORMAT& pf);
void fromQt(const QTextBlockFormat& fmt, PARAFORMAT& pf);
DWORD paraDifference(const PARAFORMAT2& a, const PARAFORMAT2& b);

// Twips <-> pixels at 96 dpi.
constexpr double toPixels(int twips) { return twips / 15.0; }
constexpr int toTwips(double pixels) { return static_cast<int>(pixels * 15.0 + (pixels < 0 ? -0.5 : 0.5)); }

}  // namespace platform::ui::rich_edit
