#pragma once
// The search's road for a plain literal: a pattern of whole characters
// with no wildcard, class, anchor, CR LF or byte 6, searched with at most
// the case and space-boundary options in the line mode without output or
// in the forward mode. Such a search needs none of the general walk's
// set-up (elements, captures, fields, counters), so it runs as one pass
// that finds the stop bytes and the pattern's places together. It gives
// exactly what the walk gives: the same hits (non-overlapping, at
// character starts), the same counts and the same *text_pos.

#include <string_view>

namespace doc::search_detail {

// Searches text[0, textEnd) from *textPos in `scanMode` (kScanLine or
// kScanForward) for `literal`; `folded` when the search ignores case and
// the literal holds small single-byte letters (it holds no capitals
// then). The first maxHits hits go to hitPos/hitLen (either may
// be null; unused entries of hitPos are -1); returns the number of hits.
int searchLiteral(const char* text, int textEnd, std::string_view literal, bool folded, int scanMode,
                  int* textPos, int* hitPos, int* hitLen, int maxHits);

}  // namespace doc::search_detail
