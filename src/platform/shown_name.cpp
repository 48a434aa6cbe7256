#include "platform/shown_name.h"

#include "platform/encoding.h"
#include "platform/sjis.h"

#include <dirent.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>

namespace platform {

namespace {

std::uint32_t fnv1a(std::string_view s, std::uint32_t h = 2166136261u) {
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
    switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|': return true;
    default: return c < 0x20 || c == 0x7F;
    }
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

// readsAsOneName for the exact CP932 form of a host name: its single-byte
// characters are the name's ASCII characters (every other character that
// converts back exactly is above 0x7F or double-byte), so the host name's
// bytes show the reserved ones without walking the CP932 characters.
bool exactFormReadsAsOneName(std::string_view hostName, std::string_view sjis) {
    for (unsigned char c : hostName)
        if (c < 0x80 && isReservedByte(c)) return false;
    return sjis.empty() || !isBlankOrDot(sjis.back());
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
// of a hash of the host name. A form already standing for another host
// name is tried again with the round number mixed into the hash.
std::string hashSuffix(std::string_view hostName, std::uint32_t round) {
    std::uint32_t h = fnv1a(hostName);
    if (round > 0) {
        const char bytes[] = {static_cast<char>(round), static_cast<char>(round >> 8), static_cast<char>(round >> 16),
                              static_cast<char>(round >> 24)};
        h = fnv1a(std::string_view(bytes, sizeof bytes), h);
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "~%06x", static_cast<unsigned>(h & 0xFFFFFF));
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

// The replacement forms handed out so far, both ways: a host name keeps
// the form it got first, and no form ever stands for two host names. Like
// the names themselves, this stands for the OS's state, so it lives as
// long as the process.
struct ShownForms {
    std::unordered_map<std::string, std::string> hostOf;   // shown form to host name
    std::unordered_map<std::string, std::string> shownOf;  // host name to shown form
};

ShownForms& shownForms() {
    static ShownForms forms;
    return forms;
}

// The replacement form of a host name: the one it was given, else the
// first of its forms that no other host name holds.
const std::string& replacementForm(std::string_view hostName, ShownNamer& namer) {
    ShownForms& forms = shownForms();
    const std::string host(hostName);
    if (auto it = forms.shownOf.find(host); it != forms.shownOf.end()) return it->second;
    const std::string safe = safeCharacters(hostName, namer);
    const std::size_t at = suffixPosition(safe);
    for (std::uint32_t round = 0;; ++round) {
        std::string shown = safe;
        shown.insert(at, hashSuffix(hostName, round));
        if (forms.hostOf.emplace(shown, host).second) return forms.shownOf.emplace(host, std::move(shown)).first->second;
    }
}

// The code point of the strict UTF-8 sequence at `i` (no overlong forms,
// no surrogates, nothing above U+10FFFF), moving `i` past it; nothing, and
// `i` unchanged, when the bytes there are no such sequence.
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t u = 0, min = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2, u = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, u = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, u = c & 0x07, min = 0x10000;
    else return std::nullopt;
    if (n > s.size() - i) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return std::nullopt;
        u = (u << 6) | (t & 0x3F);
    }
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u < 0xE000)) return std::nullopt;
    i += n;
    return u;
}

// Runs one iconv conversion of `in` into `out` (cleared first); false when
// any input byte was refused.
bool convertAll(iconv_t cd, std::string_view in, std::string& out) {
    out.assign(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) && srcLeft == 0;
    out.resize(out.size() - dstLeft);
    return ok;
}

// The CP932 code (one byte up to 0xFF, else lead and trail byte) of each
// code point of the Basic Multilingual Plane whose CP932 form converts
// back to that code point; 0 for the others. ASCII stands for itself.
// Built once through the system's converters, by the same round trip that
// the name rules ask of a whole name: CP932 converts character by
// character, so a name is exact when each of its characters is.
Cp932Forms buildCp932Forms() {
    Cp932Forms forms{};
    for (char32_t c = 1; c < 0x80; ++c) forms[c] = static_cast<std::uint16_t>(c);
    const iconv_t decode = iconv_open("UTF-32LE", "CP932");
    const iconv_t encode = iconv_open("CP932", "UTF-32LE");
    if (decode != reinterpret_cast<iconv_t>(-1) && encode != reinterpret_cast<iconv_t>(-1)) {
        std::string bytes, wide, back;
        for (unsigned code = 0x80; code <= 0xFCFC; ++code) {
            const unsigned lead = code >> 8, trail = code & 0xFF;
            if (lead != 0 && (lead < 0x81 || (lead > 0x9F && lead < 0xE0) || trail < 0x40)) continue;
            bytes.clear();
            if (lead != 0) bytes += static_cast<char>(lead);
            bytes += static_cast<char>(trail);
            if (!convertAll(decode, bytes, wide) || wide.size() != 4) continue;
            const char32_t u = static_cast<unsigned char>(wide[0]) | static_cast<unsigned char>(wide[1]) << 8 |
                               static_cast<char32_t>(static_cast<unsigned char>(wide[2])) << 16 |
                               static_cast<char32_t>(static_cast<unsigned char>(wide[3])) << 24;
            if (u < 0x80 || u > 0xFFFF || forms[u] != 0) continue;
            // The code the encoder gives this character, and whether that
            // code comes back as it.
            std::string encoded;
            if (!convertAll(encode, wide, encoded) || encoded.empty() || encoded.size() > 2) continue;
            if (!convertAll(decode, encoded, back) || back != wide) continue;
            forms[u] = static_cast<std::uint16_t>(encoded.size() == 1
                                                      ? static_cast<unsigned char>(encoded[0])
                                                      : static_cast<unsigned char>(encoded[0]) << 8 |
                                                            static_cast<unsigned char>(encoded[1]));
        }
    }
    if (decode != reinterpret_cast<iconv_t>(-1)) iconv_close(decode);
    if (encode != reinterpret_cast<iconv_t>(-1)) iconv_close(encode);
    return forms;
}

// Like the system's code page, the table stands for fixed OS data, so it
// is built once and lives as long as the process.
const Cp932Forms& cp932Forms() {
    static const Cp932Forms forms = buildCp932Forms();
    return forms;
}

}  // namespace

bool ShownNamer::appendExactCp932(std::string_view utf8, std::string& out) {
    if (!m_forms) m_forms = &cp932Forms();
    // A CP932 form is never longer than its UTF-8 text: one byte for one,
    // at most two for two to three.
    const std::size_t begin = out.size();
    out.resize(begin + utf8.size());
    char* const start = out.data() + begin;
    char* at = start;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            *at++ = static_cast<char>(c);
            ++i;
            continue;
        }
        const std::optional<char32_t> u = decodeUtf8(utf8, i);
        // No UTF-8, or beyond every CP932 character, or no exact form.
        const std::uint16_t code = u && *u <= 0xFFFF ? (*m_forms)[*u] : 0;
        if (code == 0) {
            out.resize(begin);
            return false;
        }
        if (code > 0xFF) *at++ = static_cast<char>(code >> 8);
        *at++ = static_cast<char>(code & 0xFF);
    }
    out.resize(begin + static_cast<std::size_t>(at - start));
    return true;
}

std::optional<std::string> ShownNamer::exactCp932(std::string_view utf8) {
    std::string out;
    if (!appendExactCp932(utf8, out)) return std::nullopt;
    return out;
}

void ShownNamer::append(std::string_view hostName, std::string& out) {
    if (isAscii(hostName) && readsAsOneName(hostName)) {
        out.append(hostName);
        return;
    }
    const std::size_t begin = out.size();
    if (appendExactCp932(hostName, out)) {
        if (exactFormReadsAsOneName(hostName, std::string_view(out).substr(begin))) return;
        out.resize(begin);
    }
    out += replacementForm(hostName, *this);
}

std::string ShownNamer::operator()(std::string_view hostName) {
    std::string shown;
    append(hostName, shown);
    return shown;
}

std::string shownName(std::string_view hostName) { return ShownNamer()(hostName); }

std::optional<std::string> rememberedHostName(std::string_view shown) {
    const ShownForms& forms = shownForms();
    auto it = forms.hostOf.find(std::string(shown));
    if (it == forms.hostOf.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> hostNameOfShown(const std::string& hostDir, std::string_view shown) {
    if (std::optional<std::string> known = rememberedHostName(shown)) return known;
    // A form from before this process (a kept path): the folder's names
    // are given their forms, and one of them may be this one.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostDir.empty() ? "." : hostDir.c_str()), closedir);
    if (!dir) return std::nullopt;
    ShownNamer namer;
    std::string scratch;
    while (dirent* e = readdir(dir.get())) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        scratch.clear();
        namer.append(name, scratch);
        if (scratch == shown) return std::string(name);
    }
    return std::nullopt;
}

}  // namespace platform
