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

}  // namespace res
