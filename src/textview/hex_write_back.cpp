/*
 * Rebuilds a page's bytes from its edited dump lines. rebuildPage walks the lines once, taking
 * each line's place from offsetOf and a marked line's new bytes from bytesOf, and copies the
 * stretches between marked lines from the page itself. An open run is only a start offset; its
 * bytes are copied when a marked line or the end closes it.
 */
#include "textview/hex_write_back.h"
#include "platform/hex_digit.h"

#include <algorithm>
#include <optional>

namespace textview::hexdump {

namespace {

// Keeps offsetOf inside the line, as it reads characters 4 to 9 unchecked.
constexpr std::size_t kShortestLine = 10;
constexpr std::size_t kOffsetAt = 4;
constexpr std::size_t kOffsetDigits = 6;
constexpr std::size_t kBytesAt = 12;
constexpr std::size_t kBytesALine = 16;
constexpr std::uint32_t kOffsetMask = 0xFFFFFF;

// The offset field, a blank counting as 0; nothing when it is no offset.
std::optional<std::uint32_t> offsetOf(std::string_view line) {
    std::uint32_t value = 0;
    for (std::size_t i = kOffsetAt; i < kOffsetAt + kOffsetDigits; ++i) {
        const int digit = line[i] == ' ' ? 0 : platform::hexDigitValue(line[i]);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The pairs of a marked line.
std::string bytesOf(std::string_view line) {
    std::string bytes;
    int blanks = 0;
    for (std::size_t at = kBytesAt; at < line.size() && bytes.size() < kBytesALine;) {
        const char c = line[at];
        if (c == ' ') {
            // The column after a pair is skipped uncounted by the step of 3, so the wider gap
            // after the eighth pair counts as one blank only.
            if (++blanks == 3) break;
            ++at;
            continue;
        }
        const int high = platform::hexDigitValue(c);
        const int low = at + 1 < line.size() ? platform::hexDigitValue(line[at + 1]) : -1;
        if (high < 0 || low < 0) break;
        bytes += static_cast<char>(high << 4 | low);
        blanks = 0;
        at += 3;
    }
    return bytes;
}

}  // namespace

std::string rebuildPage(std::span<const std::string> lines, std::string_view page, std::uint64_t pageStart) {
    const std::uint32_t base = static_cast<std::uint32_t>(pageStart) & kOffsetMask;
    const auto clamp = [&](std::uint64_t at) { return std::min<std::uint64_t>(at, page.size()); };
    std::string out;
    std::optional<std::uint64_t> run = std::nullopt;  // where the open kept run starts
    bool changedBefore = false;
    std::uint64_t resume = 0;  // where the page's bytes go on after marked lines
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '#') break;
        if (line.size() < kShortestLine) continue;
        const std::optional<std::uint32_t> shown = offsetOf(line);
        if (!shown) continue;
        // The masked difference carries across a 16 MB boundary: base 0xFFFFF0 and shown 0x000010
        // give 0x20.
        const std::uint64_t offset = (*shown - base) & kOffsetMask;
        if (line[0] == '*') {
            // An offset at or before the run's start must copy nothing; the length would otherwise
            // wrap to a huge value.
            if (run && offset > *run) out.append(page.substr(clamp(*run), clamp(offset) - clamp(*run)));
            run.reset();
            out += bytesOf(line);
            changedBefore = true;
            // A marked line stands for 16 of the page's bytes however many pairs it holds, so 3
            // pairs there shorten the result by 13.
            resume = offset + kBytesALine;
        } else if (!run) {
            run = changedBefore ? offset : 0;
        }
    }
    const std::uint64_t from = clamp(run ? *run : changedBefore ? resume : 0);
    out.append(page.substr(from));
    return out;
}

}  // namespace textview::hexdump
