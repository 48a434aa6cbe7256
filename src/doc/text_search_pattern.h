#pragma once
// The text search language, front half: the steps that turn what the user
// typed into a prepared pattern for doc::searchText (text_search.h).
//
// Calling order: decodeSearchEscapes (backslash escapes to bytes), then
// prepareSearchPattern (wildcards and option prefixes to control bytes and
// an option word; splits a find-and-replace pair). foldSearchCase lowers
// ASCII letters for case-insensitive searches. All work on Shift-JIS bytes:
// the trail byte of a double-byte character is never taken for an ASCII
// character (0x5C, the backslash, is a common trail byte).

#include <string>
#include <string_view>

namespace doc {

// Control bytes of a prepared pattern and replacement.
constexpr char kAnyChar = 1;         // "%": one character; in a replacement, its capture
constexpr char kAnyRun = 3;          // the kind's wildcard: a run of characters
constexpr char kPaneSeparator = 4;   // find text / replacement (text pane)
constexpr char kFieldSeparator = 6;  // "\;" (rename); also the fields of the text
constexpr char kCounter = 14;        // counter placeholder of a rename replacement
constexpr char kRenameSeparator = 28;  // find text / replacement (rename)
// Bytes 1 to 3 typed by hex escape are kept as 29 to 31.
constexpr unsigned char kTypedControlBase = 28;

// Bits of the option word.
constexpr int kOptValueMask = 0xFFFFF;       // bits 0-19
constexpr int kOptReplace = 1 << 20;
constexpr int kOptCaseSensitive = 1 << 21;
constexpr int kOptNumbered = 1 << 22;
constexpr int kOptCounter = 1 << 23;
constexpr int kOptWholeWord = 1 << 24;
constexpr int kOptFieldRange = 3 << 25;      // bits 25 and 26
constexpr int kOptSpaceIsBoundary = 1 << 27;
constexpr int kOptPrefixN = 1 << 28;         // "$N": take hits n to n+m-1
constexpr int kOptPrefixP = 1 << 29;         // "$P": start at the n-th byte

// Sizes of the search's two work areas, terminating NUL included; a longer
// pattern or replacement is refused (kSearchTooLong), never cut.
constexpr std::size_t kPatternArea = 2700;
constexpr std::size_t kReplacementArea = 3524;
constexpr int kSearchTooLong = -1;

// Lowers "A"-"Z"; trail bytes and the letter of a class (byte 1, "~",
// letter) keep their case.
std::string foldSearchCase(std::string_view text);

// Turns the escapes of `text` into bytes in place; `mode` 1 for the text
// pane, 2 for the rename (which knows more escapes). Returns the new length.
int decodeSearchEscapes(std::string& text, int mode);

// Prepares a decoded text. `kind` names the wildcard that becomes byte 3
// and the split: '#' find (no split), '!' text-pane replace (split at byte
// 4), '*' rename (split at byte 28), '&' as '*' with "\&" for the literal
// wildcard. Returns the option bits 0-23, 28 and 29, or kSearchTooLong
// (with both outputs empty) when a part exceeds its work area.
int prepareSearchPattern(std::string_view text, std::string& pattern,
                         std::string& replacement, char kind);

// Shift-JIS lead byte as the search language defines it.
constexpr bool isSearchLeadByte(unsigned char c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF) || (c >= 0xFA && c <= 0xFC);
}

}  // namespace doc
