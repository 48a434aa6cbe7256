#include "platform/shown_name.h"

#include "platform/encoding.h"

#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <memory>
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

std::string shownName(std::string_view hostName) {
    bool lossless = false;
    std::string sjis = utf8ToSjis(hostName, &lossless);
    if (lossless && !isReplacementForm(sjis)) return sjis;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "~%06x", static_cast<unsigned>(fnv1a(hostName) & 0xFFFFFF));
    sjis.insert(suffixPosition(sjis), suffix);
    shownForms().emplace(sjis, std::string(hostName));
    return sjis;
}

std::optional<std::string> rememberedHostName(std::string_view shown) {
    auto it = shownForms().find(std::string(shown));
    if (it == shownForms().end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> findShownEntry(const std::string& hostDir, std::string_view shown) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostDir.empty() ? "." : hostDir.c_str()), closedir);
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = readdir(dir.get())) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (shownName(name) != shown) continue;
        if (found) return std::nullopt;  // ambiguous: reach neither
        found = std::string(name);
    }
    return found;
}

}  // namespace platform
