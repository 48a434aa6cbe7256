// What a save writes of the document's text, by save kind:
// - CSV: byte 6 and TAB separate fields (","), a double quote opens or
//   closes a quoted field, and a field still open at a separator or a line
//   end is closed first; byte 127 becomes a blank.
// - Rich-text source (kind 9): a Shift-JIS character whose second byte is
//   a backslash, written right before a control word, would read as an
//   escaped backslash; it becomes the hex escape of both bytes. Tab-stop
//   words ("\tx" and digits) are removed.
// - Any other text: byte 6 becomes ",".
// A NUL ends the text (unless the source view shows raw bytes); mode 11
// writes every byte as it is.
#include "doc/pkd_doc.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kCsvKind = 6;
constexpr int kRtfSourceKind = 9;
constexpr int kUnchangedMode = 11;
constexpr int kRawSourceView = 1;
constexpr char kFieldMark = 6;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string csvBytes(std::string_view text, bool stopAtNul) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    bool quoted = false;
    for (char c : text) {
        if (c == 0 && stopAtNul) break;
        if (c == 127) c = ' ';
        if (c == '"') {
            quoted = !quoted;
        } else if (c == kFieldMark || c == '\t' || c == '\r' || c == '\n') {
            if (quoted) out += '"';
            quoted = false;
            if (c != '\r' && c != '\n') c = ',';
        }
        out += c;
    }
    return out;
}

// The length of a tab-stop word at `i` ("\tx" and its digits), else 0.
std::size_t tabStopWordAt(std::string_view text, std::size_t i) {
    if (text.compare(i, 3, "\\tx") != 0) return 0;
    std::size_t end = i + 3;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - i;
}

// Plain text is written as it is up to its NUL; only the field marks
// change, in a copy made only when there is one. A save of tens of
// megabytes spends its time here and in the write.
std::string_view plainTextBytes(std::string_view text, bool stopAtNul, std::string& storage) {
    if (stopAtNul && !text.empty())
        if (const void* nul = std::memchr(text.data(), 0, text.size()))
            text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
    if (text.empty() || !std::memchr(text.data(), kFieldMark, text.size())) return text;
    storage.assign(text);
    char* const end = storage.data() + storage.size();
    for (char* p = storage.data(); (p = static_cast<char*>(std::memchr(p, kFieldMark, static_cast<std::size_t>(end - p))));)
        *p++ = ',';
    return storage;
}

std::string rtfSourceBytes(std::string_view text, bool stopAtNul) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 0 && stopAtNul) break;
        if (convert::IsSjisLeadByte(static_cast<unsigned char>(c))) {
            if (text.compare(i + 1, 2, "\\\\") == 0) {
                char escape[16];
                std::snprintf(escape, sizeof escape, "\\'%02x\\'5c\\", static_cast<unsigned char>(c));
                out += escape;
                i += 2;
            } else {
                out += c;
                // The trail byte belongs to the character, even a backslash.
                if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x40) out += text[++i];
            }
            continue;
        }
        if (c == '\\') {
            if (const std::size_t word = tabStopWordAt(text, i)) {
                i += word - 1;
                continue;
            }
        }
        out += c == kFieldMark ? ',' : c;
    }
    return out;
}

}  // namespace

std::string_view CPkdDoc::SavedTextBytes(std::string_view text, int saveKind, int mode, int srcView,
                                         std::string& storage) {
    if (mode == kUnchangedMode) return text;
    const bool stopAtNul = srcView != kRawSourceView;
    if (saveKind == kCsvKind) return storage = csvBytes(text, stopAtNul);
    if (saveKind == kRtfSourceKind) return storage = rtfSourceBytes(text, stopAtNul);
    return plainTextBytes(text, stopAtNul, storage);
}
