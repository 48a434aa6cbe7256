#include "textview/search_window.h"

#include "textview/column_geometry.h"

#include <cstdint>
#include <new>

namespace textview::search {

namespace {

// Room the replacements first get beyond the text's own length; a result
// that needs more is made again in a buffer twice as large.
constexpr std::size_t kOutputSlack = 100000;

// Bytes the character at `i` takes in the walk: a double-byte character
// and a CR LF pair are one position each.
std::size_t StepAt(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (i + 1 < text.size() && (IsLeadByte(c) || (c == '\r' && text[i + 1] == '\n'))) return 2;
    return 1;
}

constexpr int kPartBytes = 256 * 1024;

// The bytes a line walk of the engine ends on.
bool IsWalkEnd(char c) { return c == '\n' || c == 0 || c == doc::kFieldSeparator; }

}  // namespace

std::string TypedForm(std::string text) {
    for (char& c : text) {
        if (c == doc::kAnyChar) c = '%';
        else if (c == doc::kAnyRun) c = '&';
    }
    return text;
}

long PositionsOfBytes(std::string_view text, std::size_t bytes) {
    long positions = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); i += StepAt(text, i)) ++positions;
    return positions;
}

std::size_t BytesOfPositions(std::string_view text, long pos) {
    std::size_t i = 0;
    for (long n = 0; n < pos && i < text.size(); ++n) i += StepAt(text, i);
    return i;
}

long LineBreaksOf(std::string_view text) {
    // Counted branch-free over the whole text so that the loop vectorizes:
    // CR LF counts once, as the CR and the LF less the pair.
    long breaks = 0;
    const std::size_t n = text.size();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i + 1 < n; ++i)
        breaks += (p[i] == '\r') + (p[i] == '\n') + (p[i] == 0x0B) - ((p[i] == '\r') & (p[i + 1] == '\n'));
    if (n > 0) breaks += (p[n - 1] == '\r') + (p[n - 1] == '\n') + (p[n - 1] == 0x0B);
    return breaks;
}

std::string ValueAfterName(const std::string& text) {
    if (text.empty() || text[0] == '&' || text[0] == doc::kAnyRun) return text;
    for (std::size_t i = 1; i < text.size(); i += StepAt(text, i)) {
        if (text[i] != ':' || text[i - 1] == '\\') continue;
        return text.size() - i - 1 >= 2 ? text.substr(i + 1) : text;
    }
    return text;
}

ReplaceAllResult ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement,
                            int options, const std::function<bool()>& stopRequested) {
    ReplaceAllResult result;
    const doc::SearchPattern prepared(pattern, replacement);
    if (prepared.tooLong()) {
        result.text = text;
        return result;
    }
    const int end = static_cast<int>(text.size());
    const bool inParts = pattern.find_first_of("\r\n") == std::string_view::npos;
    std::size_t cap = text.size() + kOutputSlack;
    int unusedPos[1] = {-1};
    int unusedLen[1] = {-1};
    for (;;) {
        try {
            result.text.resize(cap);
        } catch (const std::bad_alloc&) {
            result.outOfMemory = true;
            result.text.clear();
            return result;
        }
        int textPos = 0;
        int outPos = 0;
        int count = 0;
        bool full = false;
        // One walk covers a line of the text: the control's own text has no
        // line feeds and goes in one, a text with them a line per walk.
        int opts = options | doc::kOptReplace;  // the engine carries a counter on in it
        while (textPos < end && !full) {
            int partEnd = end;
            if (inParts && end - textPos > kPartBytes) {
                const std::size_t cr = text.find('\r', static_cast<std::size_t>(textPos + kPartBytes));
                if (cr != std::string_view::npos) partEnd = static_cast<int>(cr) + 1;
            }
            const int hits = doc::searchText(text.data(), result.text.data(), prepared, &textPos, &outPos, partEnd,
                                             static_cast<int>(cap), &opts, unusedPos, unusedLen, 0, doc::kScanLine);
            if (hits > 0) count += hits;
            if (stopRequested && stopRequested()) {
                result.stopped = true;
                result.text.clear();
                return result;
            }
            // The walk stops on the line feed, NUL or field byte that ended
            // its line, which goes over as it is; anywhere else the output
            // was full.
            if (textPos >= partEnd) continue;
            const bool lineEnd = IsWalkEnd(text[static_cast<std::size_t>(textPos)]);
            if (!lineEnd || static_cast<std::size_t>(outPos) >= cap) full = true;
            else result.text[static_cast<std::size_t>(outPos++)] = text[static_cast<std::size_t>(textPos++)];
        }
        if (!full) {
            result.text.resize(static_cast<std::size_t>(outPos));
            result.count = count;
            return result;
        }
        if (cap > static_cast<std::size_t>(INT32_MAX) / 2) {
            result.outOfMemory = true;
            result.text.clear();
            return result;
        }
        cap *= 2;
    }
}

}  // namespace textview::search
