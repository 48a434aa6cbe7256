// Build tool: compiles the string files (UTF-8) into one C++ table of
// Shift-JIS (CP932) texts: res_gen OUT.cpp FILE.txt...
//
// Input lines: "<id><TAB><text>". Blank lines and lines starting with '#'
// are skipped. In the text, \t, \n and \r stand for tab, line feed and
// carriage return and \\ for one backslash; any other backslash is kept as
// it stands (so "\TMP\" needs no escaping).
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 't') { out += '\t'; ++i; continue; }
            if (n == 'n') { out += '\n'; ++i; continue; }
            if (n == 'r') { out += '\r'; ++i; continue; }
            if (n == '\\') { out += '\\'; ++i; continue; }
        }
        out += s[i];
    }
    return out;
}

bool toCp932(const std::string& utf8, std::string& out) {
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

std::string cLiteral(const std::string& bytes) {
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

bool readStrings(const char* path, std::map<int, std::string>& table) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "res_gen: cannot read " << path << "\n";
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) {
            std::cerr << path << ":" << lineNo << ": no id and tab\n";
            return false;
        }
        int id = std::stoi(line.substr(0, tab));
        std::string sjis;
        if (!toCp932(unescape(line.substr(tab + 1)), sjis)) {
            std::cerr << path << ":" << lineNo << ": text not representable in CP932\n";
            return false;
        }
        if (!table.emplace(id, sjis).second) {
            std::cerr << path << ":" << lineNo << ": id " << id << " given twice\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: res_gen out.cpp strings.txt...\n";
        return 2;
    }
    std::map<int, std::string> table;
    for (int i = 2; i < argc; ++i)
        if (!readStrings(argv[i], table)) return 1;
    std::ostringstream src;
    src << "// Generated from strings.txt by res_gen. Do not edit.\n"
        << "#include \"res/string_table.h\"\n#include <cstddef>\n"
        << "using namespace std::string_view_literals;\n"
        << "namespace res {\nextern const StringEntry kStringTable[];\n"
        << "extern const std::size_t kStringTableSize;\n"
        << "const StringEntry kStringTable[] = {\n";
    for (const auto& [id, text] : table)
        src << "    {" << id << ", " << cLiteral(text) << "sv},\n";
    if (table.empty()) src << "    {0, \"\"sv},\n";
    src << "};\nconst std::size_t kStringTableSize = " << table.size() << ";\n}\n";
    std::ofstream out(argv[1]);
    out << src.str();
    return out ? 0 : 1;
}
