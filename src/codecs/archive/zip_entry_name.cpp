#include "codecs/archive/zip_entry_name.h"

#include "platform/sjis.h"

namespace codecs::archive {
namespace {

constexpr std::string_view kNotInNames = "<>:\"|?*";

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// A one-byte character that may stand in a file name.
bool isNameByte(unsigned char c) {
    if (c < 0x20 || c == 0x7F || kNotInNames.find(static_cast<char>(c)) != std::string_view::npos) return false;
    return c != 0x80 && c != 0xA0 && c < 0xFD;  // bytes CP932 does not decode
}

}  // namespace

std::optional<std::vector<std::string>> entryNameParts(std::string_view name) {
    if (name.empty() || isSeparator(name[0])) return std::nullopt;
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i <= name.size();) {
        if (i == name.size() || isSeparator(name[i])) {
            if (part == "..") return std::nullopt;
            if (!part.empty() && part != ".") parts.push_back(part);
            part.clear();
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(name[i]);
        if (platform::isLeadByte(c)) {
            if (i + 1 == name.size() || !isTrailByte(static_cast<unsigned char>(name[i + 1]))) return std::nullopt;
            part.append(name.substr(i, 2));
            i += 2;
            continue;
        }
        if (!isNameByte(c)) return std::nullopt;
        part += name[i];
        ++i;
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

}  // namespace codecs::archive
