#pragma once
// The character routines the converters share to write Shift-JIS (CP932):
// the lead-byte test, the fold of Western single-byte characters to ASCII,
// one UTF-8, EUC-JP or 7-bit JIS character to Shift-JIS, the Shift-JIS
// stand-ins of Unicode symbols CP932 lacks, and the Adobe-Japan1 character
// identifiers of CID-keyed PDF fonts to Shift-JIS.
//
// None of them fails: what cannot be mapped gets a stand-in ('?', the box
// 0x81 0xA1, or 0 0 from an invalid JIS pair), and ConvertCharToSjis
// returning 0 tells the caller to copy the byte unchanged.

#include <cstdint>

namespace convert {

// 0x80-0x9F, 0xE0-0xEF and 0xFA-0xFC, as the converters test a lead byte
// (0x80 counts; the user-defined leads 0xF0-0xF9 do not).
constexpr bool IsSjisLeadByte(unsigned char c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF) || (c >= 0xFA && c <= 0xFC);
}

// The plain-ASCII form of a Western (code page 1252) byte and of a few
// control codes that word processors use for marks; other values unchanged.
// Only the low eight bits of `ch` count.
unsigned char FoldWesternChar(int ch);

// The character that begins with c1 (c2 and c3 follow it) in the text
// encoding `code` (0 EUC-JP, 1 Shift-JIS text that may hold UTF-8, 2 and 3
// 7-bit JIS pairs, 4 raw JIS bytes, 5 UTF-8 or EUC-JP, 6 and above EUC-JP)
// into the first two bytes of `out` (the second 0 for a one-byte result).
// Returns how many of the following bytes it used (1 or 2), or 0 when it
// converted nothing (`out` unchanged): with `sjisFixed`, with guard >= 30,
// and for bytes that are no character of the encoding. The UTF-8 branch
// does not test the continuation bytes; callers do.
int ConvertCharToSjis(unsigned char c1, unsigned char c2, unsigned char c3, int code, int guard, bool sjisFixed,
                      unsigned char out[2]);

// The Shift-JIS stand-in of a symbol CP932 cannot hold: returns 1 (one
// byte in `first`, `second` 0) or 2.
int UnicodeSymbolToSjis(std::uint32_t cp, unsigned char* first, unsigned char* second);

// The Adobe-Japan1 tables: range rows from index 1 (a row's CIDs up to the
// next row's start map to consecutive Shift-JIS codes from the row's code;
// rows after the last and index 0 stay 0) and, for CIDs 98 to 139, the
// trail byte after 0x81 (0 for the four CIDs mapped apart).
inline constexpr int kCidRows = 256;
inline constexpr int kCidSymbols = 44;
void BuildCidToSjisTable(int start[kCidRows], int sjis[kCidRows], unsigned char sym[kCidSymbols]);

// hi * 256 + lo is the CID on entry; on return hi and lo hold its
// Shift-JIS code, lo 0 for a one-byte result in hi.
void CidToSjis(unsigned char* hi, unsigned char* lo, const int start[kCidRows], const int sjis[kCidRows],
               const unsigned char sym[kCidSymbols]);

}  // namespace convert
