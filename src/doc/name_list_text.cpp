/*
 * Joins names into indented lines, each led by its line break; no names give an empty text.
 */
#include "doc/name_list_text.h"

namespace doc {
namespace {

constexpr std::size_t kShownNames = 10;

}  // namespace

std::string nameListText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kShownNames; ++i) text += "\n  " + names[i];
    // 13 names show ten, then "(+3)".
    if (names.size() > kShownNames) text += "\n  ... (+" + std::to_string(names.size() - kShownNames) + ")";
    return text;
}

}  // namespace doc
