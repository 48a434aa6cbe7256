#pragma once
// The records the rich-edit control is driven with: character ranges,
// character and paragraph formats with their mask bits, find requests,
// streams and print ranges. Field names, sizes and values are the ones the
// text pane's code is written against (ANSI forms: face names are
// Shift-JIS bytes). Sizes are in twips, colours are COLORREF.

#include "platform/win_types.h"

#include <cstdint>

class QPainter;

// A selection or range of positions: [cpMin, cpMax).
struct CHARRANGE {
    long cpMin = 0;
    long cpMax = 0;
};

// Character format mask bits (dwMask).
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_SUBSCRIPT = 0x00030000;
constexpr DWORD CFM_SUPERSCRIPT = 0x00030000;
constexpr DWORD CFM_BACKCOLOR = 0x04000000;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_OFFSET = 0x10000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;

// Character effects (dwEffects).
constexpr DWORD CFE_BOLD = 0x00000001;
constexpr DWORD CFE_ITALIC = 0x00000002;
constexpr DWORD CFE_UNDERLINE = 0x00000004;
constexpr DWORD CFE_STRIKEOUT = 0x00000008;
constexpr DWORD CFE_SUBSCRIPT = 0x00010000;
constexpr DWORD CFE_SUPERSCRIPT = 0x00020000;
constexpr DWORD CFE_AUTOBACKCOLOR = 0x04000000;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

// Where a character format applies.
constexpr unsigned SCF_DEFAULT = 0x0000;
constexpr unsigned SCF_SELECTION = 0x0001;
constexpr unsigned SCF_ALL = 0x0004;

constexpr int LF_FACESIZE = 32;

// CHARFORMATA (60 bytes): the first part of every character format.
struct CHARFORMAT {
    std::uint32_t cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    std::int32_t yHeight = 0;  // twips; a negative value counts as its absolute
    std::int32_t yOffset = 0;  // twips above (+) or below (-) the baseline
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[LF_FACESIZE] = {};  // Shift-JIS, NUL-terminated
};

// CHARFORMAT2A (84 bytes): adds the background colour.
struct CHARFORMAT2 : CHARFORMAT {
    CHARFORMAT2() { cbSize = sizeof(CHARFORMAT2); }
    WORD wWeight = 0;
    std::int16_t sSpacing = 0;
    COLORREF crBackColor = 0;
    DWORD lcid = 0;
    DWORD dwReserved = 0;
    std::int16_t sStyle = 0;
    WORD wKerning = 0;
    BYTE bUnderlineType = 0;
    BYTE bAnimation = 0;
    BYTE bRevAuthor = 0;
    BYTE bReserved1 = 0;
};
static_assert(sizeof(CHARFORMAT) == 60 && sizeof(CHARFORMAT2) == 84);

// Paragraph format mask bits.
constexpr DWORD PFM_STARTINDENT = 0x00000001;
constexpr DWORD PFM_RIGHTINDENT = 0x00000002;
constexpr DWORD PFM_OFFSET = 0x00000004;
constexpr DWORD PFM_ALIGNMENT = 0x00000008;
constexpr DWORD PFM_TABSTOPS = 0x00000010;
constexpr DWORD PFM_NUMBERING = 0x00000020;
constexpr DWORD PFM_SPACEBEFORE = 0x00000040;
constexpr DWORD PFM_SPACEAFTER = 0x00000080;
constexpr DWORD PFM_LINESPACING = 0x00000100;

constexpr WORD PFA_LEFT = 1;
constexpr WORD PFA_RIGHT = 2;
constexpr WORD PFA_CENTER = 3;
constexpr WORD PFA_JUSTIFY = 4;

constexpr int MAX_TAB_STOPS = 32;

// PARAFORMAT (156 bytes). The first line starts at dxStartIndent, the
// following lines at dxStartIndent + dxOffset.
struct PARAFORMAT {
    std::uint32_t cbSize = sizeof(PARAFORMAT);
    DWORD dwMask = 0;
    WORD wNumbering = 0;
    WORD wReserved = 0;
    std::int32_t dxStartIndent = 0;
    std::int32_t dxRightIndent = 0;
    std::int32_t dxOffset = 0;
    WORD wAlignment = PFA_LEFT;
    std::int16_t cTabCount = 0;
    std::int32_t rgxTabs[MAX_TAB_STOPS] = {};
};

// PARAFORMAT2 (188 bytes): adds spacing. bLineSpacingRule: 0 single,
// 1 one and a half, 2 double, 3 at least dyLineSpacing, 4 exactly
// dyLineSpacing, 5 dyLineSpacing / 20 lines.
struct PARAFORMAT2 : PARAFORMAT {
    PARAFORMAT2() { cbSize = sizeof(PARAFORMAT2); }
    std::int32_t dySpaceBefore = 0;
    std::int32_t dySpaceAfter = 0;
    std::int32_t dyLineSpacing = 0;
    std::int16_t sStyle = 0;
    BYTE bLineSpacingRule = 0;
    BYTE bOutlineLevel = 0;
    WORD wShadingWeight = 0;
    WORD wShadingStyle = 0;
    WORD wNumberingStart = 0;
    WORD wNumberingStyle = 0;
    WORD wNumberingTab = 0;
    WORD wBorderSpace = 0;
    WORD wBorderWidth = 0;
    WORD wBorders = 0;
};
static_assert(sizeof(PARAFORMAT) == 156 && sizeof(PARAFORMAT2) == 188);

// Find flags.
constexpr DWORD FR_DOWN = 0x00000001;
constexpr DWORD FR_WHOLEWORD = 0x00000002;
constexpr DWORD FR_MATCHCASE = 0x00000004;

// A find request: search chrg for lpstrText (Shift-JIS); chrgText gets the
// match. With FR_DOWN the search runs from chrg.cpMin up to chrg.cpMax
// (-1 = the end); without it, from chrg.cpMin back to chrg.cpMax.
struct FINDTEXTEX {
    CHARRANGE chrg;
    const char* lpstrText = nullptr;
    CHARRANGE chrgText;
};

// Stream formats.
constexpr unsigned SF_TEXT = 0x0001;
constexpr unsigned SF_RTF = 0x0002;
constexpr unsigned SFF_SELECTION = 0x8000;

// The read or write callback of a stream: moves up to cb bytes through buf
// and stores the count in *pcb; a non-zero return ends the stream. Reading
// ends at a count of 0.
using EDITSTREAMCALLBACK = DWORD (*)(std::uintptr_t dwCookie, BYTE* pbBuff, long cb, long* pcb);

struct EDITSTREAM {
    std::uintptr_t dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

// Control options.
constexpr DWORD ECO_AUTOWORDSELECTION = 0x00000001;
constexpr unsigned ECOOP_SET = 1;
constexpr unsigned ECOOP_OR = 2;
constexpr unsigned ECOOP_AND = 3;
constexpr unsigned ECOOP_XOR = 4;

// A print request: characters chrg onto the painter `hdc`, inside rc
// (twips from the device's top left). rcPage is the whole page, in twips.
struct FORMATRANGE {
    QPainter* hdc = nullptr;
    RECT rc;
    RECT rcPage;
    CHARRANGE chrg;
};
