#pragma once
// Where the text pane cuts a long rich text (RTF bytes in the document's
// text buffer) for streaming: the end of the first part shown at once, and
// the parts of about 100,000 bytes that are inserted afterwards from the
// end of the text towards its start, each after the header and the
// formatting in force at its start. Pure byte scans, every read bounded by
// the text's length.

#include <string>
#include <string_view>

namespace textview {

// Texts up to this length stream their first kFirstPartBytes at once and
// the rest whole; longer ones stream up to their 60th paragraph mark and
// are completed part by part.
inline constexpr int kWholeRestreamMax = 500000;
inline constexpr int kFirstPartBytes = 205000;
inline constexpr int kFirstPartParagraphs = 60;
inline constexpr int kPartBytes = 100000;

// True when a paragraph mark (the control word par, not pard) starts at i.
bool isParagraphMark(std::string_view text, std::size_t i);

// The end of the first part: `len` + 1 for a whole-text stream, else
// kFirstPartBytes for texts up to kWholeRestreamMax bytes, else just after
// the 60th paragraph mark (len + 1 when there are fewer). For a file shown
// from a compressed archive the end is len + 10,000 whenever the text is
// longer than that, so it streams whole.
int firstPartEnd(std::string_view text, bool wholeText, bool fromArchive);

// The header: the text up to its first paragraph mark (or its end), cut
// back to just after the last "}" before that point.
std::string_view rtfHeader(std::string_view text);

// The start of the part that ends at `pos`: 0 when pos - kPartBytes is
// 10,000 or less (the last part); else just after the nearest paragraph
// mark outside any brace group found backwards from pos - kPartBytes,
// skipping up to two line-end bytes; headerEnd when none lies after it.
int partStart(std::string_view text, int pos, int headerEnd);

// The formatting in force at `start`, scanned backwards down to headerEnd:
// the reset (pard and its following control words) and the last line
// spacing (sl-N), font (fN) and font size (fsN) before `start`, written as
// the RTF that re-establishes them, ended by a blank. `foundAt` gets the
// lowest offset the scan used, so a later part starting after it can reuse
// the result.
struct PartFormat {
    std::string rtf;
    int foundAt = 0;
};
PartFormat formatInForce(std::string_view text, int start, int headerEnd);

// The part's own bytes [start, pos): cut two bytes before a NUL; for the
// text's final part (`last` true) a last paragraph mark within the final
// 18 bytes that follows another one there is replaced, with all after it,
// by CR LF and "}" (unless `keepEnd`). CR LF closes the part.
std::string partText(std::string_view text, int start, int pos, bool finalPart, bool keepEnd);

}  // namespace textview
