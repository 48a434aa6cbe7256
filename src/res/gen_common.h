#pragma once
// Helpers of the build tools that compile UTF-8 sources into Shift-JIS
// data of the program (the string table, the help document).
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace gen {

// The UTF-8 text in CP932; false when a character has no CP932 form.
inline bool toCp932(const std::string& utf8, std::string& out) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == (iconv_t)-1) return false;
    std::string buf(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = buf.data();
    size_t outLeft = buf.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == (size_t)-1) return false;
    out.assign(buf.data(), buf.size() - outLeft);
    return true;
}

// The bytes as a C++ string literal (octal escapes outside printable ASCII).
inline std::string cLiteral(const std::string& bytes) {
    std::string out = "\"";
    char tmp[8];
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(tmp, sizeof tmp, "\\%03o", c);
            out += tmp;
        }
    }
    return out + "\"";
}

inline bool writeFile(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace gen
