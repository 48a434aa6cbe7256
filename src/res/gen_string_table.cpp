// Build tool: compiles the string files (UTF-8) into one C++ table of
// Shift-JIS (CP932) texts and a header naming each id:
//   res_gen OUT.cpp OUT.h FILE.txt...
//
// Input lines: "<id><TAB><name><TAB><text>". Blank lines and lines starting
// with '#' are skipped. In the text, \t, \n and \r stand for tab, line feed and
// carriage return and \\ for one backslash; any other backslash is kept as
// it stands (so "\TMP\" needs no escaping).
#include "gen_common.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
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

struct StringLine {
    std::string name;
    std::string text;  // Shift-JIS
};

bool isIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

bool readStrings(const char* path, std::map<int, StringLine>& table, std::set<std::string>& names) {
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
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        if (tab == 0 || tab2 == std::string::npos) {
            std::cerr << path << ":" << lineNo << ": not <id> TAB <name> TAB <text>\n";
            return false;
        }
        const int id = std::stoi(line.substr(0, tab));
        std::string name = line.substr(tab + 1, tab2 - tab - 1);
        if (!isIdentifier(name) || !names.insert(name).second) {
            std::cerr << path << ":" << lineNo << ": name \"" << name << "\" invalid or given twice\n";
            return false;
        }
        std::string sjis;
        if (!gen::toCp932(unescape(line.substr(tab2 + 1)), sjis)) {
            std::cerr << path << ":" << lineNo << ": text not representable in CP932\n";
            return false;
        }
        if (!table.emplace(id, StringLine{std::move(name), std::move(sjis)}).second) {
            std::cerr << path << ":" << lineNo << ": id " << id << " given twice\n";
            return false;
        }
    }
    return true;
}

std::string idHeader(const std::map<int, StringLine>& table) {
    std::ostringstream h;
    h << "// Generated from strings/*.txt by res_gen. Do not edit.\n"
      << "#pragma once\nnamespace res {\n";
    for (const auto& [id, line] : table) h << "inline constexpr int " << line.name << " = " << id << ";\n";
    h << "}  // namespace res\n";
    return h.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: res_gen out.cpp out.h strings.txt...\n";
        return 2;
    }
    std::map<int, StringLine> table;
    std::set<std::string> names;
    for (int i = 3; i < argc; ++i)
        if (!readStrings(argv[i], table, names)) return 1;
    std::ostringstream src;
    src << "// Generated from strings.txt by res_gen. Do not edit.\n"
        << "#include \"res/string_table.h\"\n#include <cstddef>\n"
        << "using namespace std::string_view_literals;\n"
        << "namespace res {\nextern const StringEntry kStringTable[];\n"
        << "extern const std::size_t kStringTableSize;\n"
        << "const StringEntry kStringTable[] = {\n";
    for (const auto& [id, line] : table)
        src << "    {" << id << ", " << gen::cLiteral(line.text) << "sv},\n";
    if (table.empty()) src << "    {0, \"\"sv},\n";
    src << "};\nconst std::size_t kStringTableSize = " << table.size() << ";\n}\n";
    return gen::writeFile(argv[1], src.str()) && gen::writeFile(argv[2], idHeader(table)) ? 0 : 1;
}
