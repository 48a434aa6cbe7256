#pragma once
// The system's own file cipher: the key parameters, the content cipher and
// the name cipher. Files enciphered by one installation are read by
// another, so what is written here is a stored format: the offsets, the
// position values, the check value and the alphabet below must never
// change.
//
// This is an obfuscation of the system's own design, not cryptography: a
// byte-wise position shift keyed by eight small parameters.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codecs::cipher {

// The key entry "PWRD": eight characters of prefix, four key characters,
// up to four digits.
constexpr std::size_t kKeyEntryMinLength = 12;
// The built-in parameter set of the fixed-key modes (key macro files
// exchanged between installations), in the form of a key entry.
constexpr std::string_view kFixedKeyEntry = "TOMBALUXkMcR2170";
// A name part of this many bytes or more is never enciphered.
constexpr std::size_t kMaxCipheredName = 256;

struct CipherKey {
    int params[8] = {};  // four from the key characters, up to four from digits
};

// The key of an entry; none when it is shorter than twelve characters or
// its last four characters are blanks (a key that was not stored).
std::optional<CipherKey> cipherKeyFromEntry(std::string_view entry);

// Enciphers or deciphers `n` bytes in place; `offset` is the position of
// data[0] in the file, so a file can be processed block by block.
void cipherBytes(char* data, std::size_t n, std::uint64_t offset, const CipherKey& key,
                 bool encipher);

// Whether a plain name part can be enciphered: under kMaxCipheredName
// bytes, and short enough that its stored form fits a host file name.
bool isCipherableName(std::string_view plain);

// The enciphered text of a plain name part (check value and name,
// enciphered, in the file-name alphabet). `plain` must be cipherable.
std::string encipherName(std::string_view plain, const CipherKey& key);

// The plain name part of an enciphered text; none when the text is not in
// the alphabet or the check value does not match (a wrong key).
std::optional<std::string> decipherName(std::string_view text, const CipherKey& key);

}  // namespace codecs::cipher
