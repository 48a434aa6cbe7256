#include "codecs/cipher/cipher_codec.h"

#include <cstdint>

#include "platform/sjis.h"

namespace codecs::cipher {
namespace {

// Offsets that turn the four key characters into parameters.
constexpr int kKeyOffsets[4] = {0x20, 0x25, 0x2A, 0x2F};
// The value of a parameter that the entry does not give.
constexpr int kUnsetParam = 0x3B;
// Digits and letters, then two signs: all valid in file names, none of
// them '#', '$', '@' or '.', so an enciphered part never looks like a
// marker or an extension.
constexpr std::string_view kAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
constexpr char kFiller = '~';
constexpr unsigned kChainStart = 0xA5;
// Longest host file name, less the "#~$_" prefix and room for a dot and
// an extension.
constexpr std::size_t kMaxStoredPart = 255 - 4 - 16;

std::size_t encodedLength(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

unsigned contentShift(std::uint64_t i, const CipherKey& key) {
    const int* p = key.params;
    std::uint64_t k = static_cast<std::uint64_t>(p[0]) + p[1] * (i & 0xFF) +
                      p[2] * ((i >> 8) & 0xFF) + p[3] * ((i >> 2) & 0x3F) + p[4] * (i % 7) +
                      p[5] * (i % 11) + p[6] * (i % 13) + p[7] * (i % 17) + (i >> 16);
    return static_cast<unsigned>(k & 0xFF);
}

unsigned nameShift(std::size_t j, const CipherKey& key) {
    const int* p = key.params;
    return static_cast<unsigned>(p[j & 3] * 3 + j * 29 + p[4 + (j & 3)]) & 0xFF;
}

// Three alphabet characters computed from the plain name's bytes.
std::string checkValue(std::string_view plain) {
    unsigned sum = 0;
    unsigned weighted = 0;
    unsigned mixed = static_cast<unsigned>(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        unsigned b = static_cast<unsigned char>(plain[i]);
        sum += b;
        weighted += b * static_cast<unsigned>(i + 1);
        mixed = (mixed * 31) ^ b;
    }
    return {kAlphabet[sum & 63], kAlphabet[weighted & 63], kAlphabet[mixed & 63]};
}

int alphabetIndex(char c) {
    std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::optional<CipherKey> cipherKeyFromEntry(std::string_view entry) {
    if (entry.size() < kKeyEntryMinLength) return std::nullopt;
    if (entry.substr(entry.size() - 4) == "    ") return std::nullopt;
    CipherKey key;
    for (int i = 0; i < 4; ++i) {
        key.params[i] = static_cast<unsigned char>(entry[8 + i]) - kKeyOffsets[i];
    }
    for (int i = 4; i < 8; ++i) {
        std::size_t at = 8 + static_cast<std::size_t>(i);
        key.params[i] = entry.size() > at ? (static_cast<unsigned char>(entry[at]) - '0') & 0xFF
                                          : kUnsetParam;
    }
    return key;
}

void cipherBytes(char* data, std::size_t n, std::uint64_t offset, const CipherKey& key,
                 bool encipher) {
    for (std::size_t i = 0; i < n; ++i) {
        unsigned shift = contentShift(offset + i, key);
        unsigned b = static_cast<unsigned char>(data[i]);
        data[i] = static_cast<char>(encipher ? b + shift : b - shift);
    }
}

bool isCipherableName(std::string_view plain) {
    return plain.size() < kMaxCipheredName && encodedLength(plain.size() + 3) <= kMaxStoredPart;
}

std::string encipherName(std::string_view plain, const CipherKey& key) {
    std::string bytes = checkValue(plain);
    bytes += plain;
    unsigned prev = kChainStart;
    for (std::size_t j = 0; j < bytes.size(); ++j) {
        unsigned e = (static_cast<unsigned char>(bytes[j]) + prev + nameShift(j, key)) & 0xFF;
        bytes[j] = static_cast<char>(e);
        prev = e;
    }
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = 0;
        std::size_t have = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < have ? static_cast<unsigned char>(bytes[i + k]) : 0);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= have ? kAlphabet[(group >> (18 - 6 * k)) & 63] : kFiller;
        }
    }
    return out;
}

std::optional<std::string> decipherName(std::string_view text, const CipherKey& key) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned group = 0;
        std::size_t have = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            bool last = i + 4 == text.size();
            if (c == kFiller && last && k >= 2) {
                group <<= 6;
                continue;
            }
            int v = alphabetIndex(c);
            if (v < 0 || (have < k)) return std::nullopt;  // no character after a filler
            group = (group << 6) | static_cast<unsigned>(v);
            ++have;
        }
        for (std::size_t k = 0; k + 1 < have; ++k) bytes += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    if (bytes.size() < 3) return std::nullopt;
    unsigned prev = kChainStart;
    for (std::size_t j = 0; j < bytes.size(); ++j) {
        unsigned e = static_cast<unsigned char>(bytes[j]);
        bytes[j] = static_cast<char>((e - prev - nameShift(j, key)) & 0xFF);
        prev = e;
    }
    std::string plain = bytes.substr(3);
    if (bytes.compare(0, 3, checkValue(plain)) != 0) return std::nullopt;
    // A name never holds a separator or a control byte; a wrong key that
    // happened to pass the check must not make a path of one.
    // A trail byte may be 0x5C: only bytes at character starts count.
    for (std::size_t i = 0; i < plain.size(); i += platform::charLength(plain, i)) {
        unsigned char c = static_cast<unsigned char>(plain[i]);
        if (platform::charLength(plain, i) == 1 && (c < 0x20 || c == '/' || c == '\\' || c == ':')) {
            return std::nullopt;
        }
    }
    return plain;
}

}  // namespace codecs::cipher
