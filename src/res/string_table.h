#pragma once
// The string table: the system's Japanese texts by id, as Shift-JIS bytes.
// The texts are kept in strings/*.txt as UTF-8 and compiled to Shift-JIS when
// the program is built.

#include <string>
#include <string_view>

namespace res {

struct StringEntry {
    int id;
    std::string_view text;  // Shift-JIS
};

// The text of string `id`; empty when the table has no such id.
std::string_view LoadStr(int id);

// As LoadStr, as an owned string (the framework's CString::LoadString).
inline std::string LoadString(int id) { return std::string(LoadStr(id)); }

// The text of string `id` with its first "%s" (or, without one, its first
// "%d") replaced by `arg`; other "%" in the text and in `arg` stay as they are.
inline std::string LoadStringWith(int id, const std::string& arg) {
    std::string text = LoadString(id);
    std::size_t at = text.find("%s");
    if (at == std::string::npos) at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, arg);
    return text;
}

}  // namespace res
