#pragma once
// Code-page conversion through glibc iconv. Inside, the system's text is
// CP932 ("CP932", never "SHIFT_JIS", which turns 0x5C into the yen sign and
// lacks the NEC and IBM extensions); the OS and Qt see UTF-8 and UTF-16.

#include <string>
#include <string_view>

namespace platform {

// A conversion between two iconv encodings. Input that the source encoding
// cannot decode or the target cannot hold becomes `replacement` (one per
// character, one per undecodable byte); lossless() tells whether the last
// convert() needed none.
class Iconv {
public:
    Iconv(const char* to, const char* from, std::string_view replacement = "?");
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const;
    std::string convert(std::string_view input);
    bool lossless() const { return m_lossless; }

private:
    void* m_cd;
    std::string m_replacement;
    int m_sourceKind;  // how a refused character is measured
    bool m_lossless = true;
};

// CP932 <-> UTF-8. `lossless`, when given, is set to whether every character
// survived (a character CP932 cannot hold becomes '?').
std::string sjisToUtf8(std::string_view sjis);
std::string utf8ToSjis(std::string_view utf8, bool* lossless = nullptr);

// CP932 <-> UTF-16 (host byte order, as QString holds it).
std::u16string sjisToUtf16(std::string_view sjis);
std::string utf16ToSjis(std::u16string_view utf16, bool* lossless = nullptr);

// The iconv name of the code page a font's bytes are in by its character
// set (LOGFONT's lfCharSet, RTF's \fcharset); an unknown set is the
// ANSI code page given, or CP932 without one.
std::string charsetCodePage(int charset, int ansiCodePage);

// Whether every byte is below 0x80 (then all three encodings agree).
bool isAscii(std::string_view s);

}  // namespace platform
