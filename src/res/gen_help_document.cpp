// Build tool: compiles the help text (UTF-8) into the rich text of the
// help document, in Shift-JIS, as a C++ source:
//   res_help_gen OUT.cpp HELP.txt
//
// Input lines: "# " and a heading; "##..." a note on the source, left out;
// any other line one paragraph (an empty line an empty paragraph). The
// rich text names code page 932 and a Japanese font, and writes every byte
// outside printable ASCII, and both bytes of a double-byte character, as a
// \'hh escape, so no reader needs to guess the encoding; "\", "{" and "}"
// are escaped.
#include "gen_common.h"

#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kFontName = "ＭＳ ゴシック";

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void appendHex(unsigned char c, std::string& out) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\'%02x", c);
    out += hex;
}

// Shift-JIS bytes as rich-text characters. Both bytes of a double-byte
// character are escaped: its second byte can be a backslash or a brace.
std::string rtfText(const std::string& sjis) {
    std::string out;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(sjis[i]);
        if (isLeadByte(c) && i + 1 < sjis.size()) {
            appendHex(c, out);
            appendHex(static_cast<unsigned char>(sjis[++i]), out);
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            appendHex(c, out);
        }
    }
    return out;
}

bool paragraph(const std::string& utf8Line, std::string& rtf) {
    const bool heading = utf8Line.rfind("# ", 0) == 0;
    std::string sjis;
    if (!gen::toCp932(heading ? utf8Line.substr(2) : utf8Line, sjis)) return false;
    rtf += heading ? "{\\b\\fs28 " + rtfText(sjis) + "}\\par\n" : rtfText(sjis) + "\\par\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: res_help_gen out.cpp help.txt\n";
        return 2;
    }
    std::ifstream in(argv[2]);
    std::string font;
    if (!in || !gen::toCp932(kFontName, font)) {
        std::cerr << "res_help_gen: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::string rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset128 " + rtfText(font) +
                      ";}}\n\\f0\\fs22\n";
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("##", 0) == 0) continue;
        if (!paragraph(line, rtf)) {
            std::cerr << argv[2] << ":" << lineNo << ": text not representable in CP932\n";
            return 1;
        }
    }
    rtf += "}\n";
    std::ostringstream src;
    src << "// Generated from help/DUOPAN.txt by res_help_gen. Do not edit.\n"
        << "#include \"res/help_document.h\"\n"
        << "namespace res {\nstd::string_view helpDocumentRtf() {\n"
        << "    static constexpr char kRtf[] = " << gen::cLiteral(rtf) << ";\n"
        << "    return {kRtf, sizeof kRtf - 1};\n}\n}  // namespace res\n";
    return gen::writeFile(argv[1], src.str()) ? 0 : 1;
}
