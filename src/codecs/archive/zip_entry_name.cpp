/*
 * Converts and checks the names of archive entries. hostEntryName() makes UTF-8 of the stored
 * bytes, and its result feeds both shownEntryName(), which keeps every part for display, and
 * entryNameParts(), which refuses names unfit for a path. Only the parts of the latter are meant
 * for building paths.
 */
#include "codecs/archive/zip_entry_name.h"

#include "platform/encoding.h"
#include "platform/shown_name.h"

namespace codecs::archive {
namespace {

// The colon also keeps out drive prefixes such as "C:".
constexpr std::string_view kNotInNames = "<>:\"|?*";

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isNameByte(unsigned char c) {
    return c >= 0x20 && c != 0x7F && kNotInNames.find(static_cast<char>(c)) == std::string_view::npos;
}

// The lead bytes of multi-byte UTF-8 sequences: the sequence's length,
// the least value it may encode (shorter forms are overlong) and the
// value bits of the lead byte.
struct Lead {
    unsigned char first, last;
    std::size_t length;
    unsigned least, mask;
};
// C0 and C1 are left out because they could only start overlong forms, and F5 and above because
// they would exceed 0x10FFFF.
constexpr Lead kLeads[] = {{0xC2, 0xDF, 2, 0x80, 0x1F}, {0xE0, 0xEF, 3, 0x800, 0x0F}, {0xF0, 0xF4, 4, 0x10000, 0x07}};

// The length of the UTF-8 sequence at `i`, or 0 when it is malformed.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    for (const Lead& lead : kLeads) {
        if (c < lead.first || c > lead.last) continue;
        // Checked before the following bytes are read, since the string may end inside a sequence.
        if (s.size() - i < lead.length) return 0;
        unsigned value = c & lead.mask;
        for (std::size_t k = 1; k < lead.length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return 0;
            // E3 81 82 goes from 3 to 0xC1 to 0x3042.
            value = value << 6 | (next & 0x3F);
        }
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        // E0 80 80 has the right shape but the value 0, below the least 0x800, so it is refused.
        return value < lead.least || value > 0x10FFFF || surrogate ? 0 : lead.length;
    }
    return 0;
}

}  // namespace

bool isUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string hostEntryName(std::string_view stored, bool flaggedUtf8, bool namesUtf8) {
    // The flag alone is not enough: bytes that are not valid UTF-8 are read as Shift_JIS even when
    // flagged.
    if ((flaggedUtf8 || namesUtf8) && isUtf8(stored)) return std::string(stored);
    return platform::sjisToUtf8(stored);
}

std::string shownEntryName(std::string_view hostName) {
    std::string shown;
    std::size_t start = 0;
    // Runs one step past the end so that the last part, which no separator closes, is handled too.
    for (std::size_t i = 0; i <= hostName.size(); ++i) {
        if (i < hostName.size() && !isSeparator(hostName[i])) continue;
        const std::string_view part = hostName.substr(start, i - start);
        // Empty and dot parts bypass the platform's naming and stay as they are.
        shown += part.empty() || part == "." || part == ".." ? std::string(part) : platform::shownName(part);
        if (i < hostName.size()) shown += hostName[i];
        start = i + 1;
    }
    return shown;
}

std::optional<std::vector<std::string>> entryNameParts(std::string_view hostName) {
    // A leading separator would make the path absolute.
    if (hostName.empty() || isSeparator(hostName[0])) return std::nullopt;
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i <= hostName.size(); ++i) {
        if (i == hostName.size() || isSeparator(hostName[i])) {
            // One ".." refuses the whole name, even where it would stay inside, as in "a/../b";
            // empty and "." parts are merely dropped, so "a//./b/" gives "a" and "b".
            if (part == "..") return std::nullopt;
            if (!part.empty() && part != ".") parts.push_back(part);
            part.clear();
            continue;
        }
        // Bytes of 0x80 and above belong to characters and never hide a separator.
        if (!isNameByte(static_cast<unsigned char>(hostName[i]))) return std::nullopt;
        part += hostName[i];
    }
    // Names such as "./" have nothing left to write to.
    if (parts.empty()) return std::nullopt;
    return parts;
}

}  // namespace codecs::archive
