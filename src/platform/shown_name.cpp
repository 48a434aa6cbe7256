#include "platform/shown_name.h"

#include "platform/encoding.h"
#include "platform/sjis.h"

#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

namespace platform {

namespace {

std::uint32_t fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A single byte that the path rules read as more than a character of a
// name: a separator, a wildcard, a drive or stream colon, a redirection or
// quote character, or a control byte.
bool isReservedByte(unsigned char c) {
    return c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

bool isBlankOrDot(char c) { return c == ' ' || c == '.'; }

bool holdsReservedByte(std::string_view sjis) {
    for (std::size_t i = 0; i < sjis.size(); i += charLength(sjis, i))
        if (charLength(sjis, i) == 1 && isReservedByte(static_cast<unsigned char>(sjis[i]))) return true;
    return false;
}

// Whether the system's path rules read a CP932 name as one name, the
// same whatever follows or precedes it. ("." and ".." end in a dot.)
bool readsAsOneName(std::string_view sjis) {
    return !holdsReservedByte(sjis) && (sjis.empty() || !isBlankOrDot(sjis.back()));
}

// Bytes of the UTF-8 character at `i`; 1 for a byte that starts none, so
// that each stray byte becomes one '?', as the converter counts them.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (n > s.size() - i) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// The host name in CP932 with '?' for each character that does not come
// back as itself or is a reserved byte, and for the trailing blanks and
// dots.
std::string safeCharacters(std::string_view hostName, ShownNamer& namer) {
    std::string out;
    for (std::size_t i = 0; i < hostName.size();) {
        const std::size_t n = utf8Length(hostName, i);
        const std::optional<std::string> sjis = namer.exactCp932(hostName.substr(i, n));
        i += n;
        out += sjis && !holdsReservedByte(*sjis) ? *sjis : "?";
    }
    // A trail byte is 0x40 or above, so these bytes are whole characters.
    for (std::size_t end = out.size(); end > 0 && isBlankOrDot(out[end - 1]); --end) out[end - 1] = '?';
    return out;
}

// The suffix that tells replacement forms apart: "~" and six hex digits
// of a hash of the host name.
std::string hashSuffix(std::string_view hostName) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "~%06x", static_cast<unsigned>(fnv1a(hostName) & 0xFFFFFF));
    return suffix;
}

// Where the suffix goes: before a short ASCII extension, so the file type
// stays visible; else at the end.
std::size_t suffixPosition(std::string_view sjis) {
    std::size_t dot = sjis.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || sjis.size() - dot > 6) return sjis.size();
    for (std::size_t i = dot + 1; i < sjis.size(); ++i)
        if (static_cast<unsigned char>(sjis[i]) >= 0x80 || sjis[i] == '?') return sjis.size();
    return dot;
}

// The shown forms handed out so far, with their host names. Like the
// names themselves, this stands for the OS's state, so it lives as long
// as the process.
std::unordered_map<std::string, std::string>& shownForms() {
    static std::unordered_map<std::string, std::string> forms;
    return forms;
}

}  // namespace

std::optional<std::string> ShownNamer::exactCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    if (!m_toSjis) {
        m_toSjis.emplace("CP932", "UTF-8");
        m_toUtf8.emplace("UTF-8", "CP932");
    }
    std::string sjis = m_toSjis->convert(utf8);
    if (!m_toSjis->lossless() || m_toUtf8->convert(sjis) != utf8) return std::nullopt;
    return sjis;
}

std::string ShownNamer::operator()(std::string_view hostName) {
    if (isAscii(hostName) && readsAsOneName(hostName)) return std::string(hostName);
    if (std::optional<std::string> sjis = exactCp932(hostName); sjis && readsAsOneName(*sjis)) return *sjis;
    std::string shown = safeCharacters(hostName, *this);
    shown.insert(suffixPosition(shown), hashSuffix(hostName));
    shownForms().emplace(shown, std::string(hostName));
    return shown;
}

std::string shownName(std::string_view hostName) { return ShownNamer()(hostName); }

std::optional<std::string> rememberedHostName(std::string_view shown) {
    auto it = shownForms().find(std::string(shown));
    if (it == shownForms().end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> findShownEntry(const std::string& hostDir, std::string_view shown) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostDir.empty() ? "." : hostDir.c_str()), closedir);
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    ShownNamer namer;
    while (dirent* e = readdir(dir.get())) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        // The suffix sorts out nearly every other entry without a conversion.
        if (shown.find(hashSuffix(name)) == std::string_view::npos || namer(name) != shown) continue;
        if (found) return std::nullopt;  // ambiguous: reach neither
        found = std::string(name);
    }
    return found;
}

}  // namespace platform
