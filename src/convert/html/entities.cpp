/*
 * Recognises a character entity by comparing the bytes after "&" with a fixed table, row by row,
 * and hands back the replacement text with the length of the name that matched. The views returned
 * point at string literals, so they stay valid, and no state is kept between calls.
 */
#include "convert/html/entities.h"

namespace convert::html {

namespace {

struct Entity {
    std::string_view name;
    std::string_view plain;
    std::string_view sjis;  // empty: the plain form serves
};

// Tried in this order over the name's length, so "#14" takes what the
// longer "#14x" rows above it left.
constexpr Entity kEntities[] = {
    {"quot", "'", ""},           {"reg", "[R]", ""},         {"gt", ">", ""},
    {"lt", "<", ""},             {"copy", "[C]", ""},        {"amp", "&", ""},
    {"rarr", "->", "\x81\xA8"},  {"larr", "<-", "\x81\xA9"}, {"uarr", "^ ", "\x81\xAA"},
    {"darr", "v ", "\x81\xAB"},  {"nbsp", " ", ""},          {"emsp", " ", ""},
    {"ensp", " ", ""},           {"hellip", "**", "\x81\x64"}, {"#9", "\t", ""},
    {"#149", "* ", "\x81\x45"},  {"#148", " \"", "\x81\x68"}, {"#147", "\" ", "\x81\x67"},
    {"#146", " '", "\x81\x66"},  {"#145", "' ", "\x81\x65"}, {"#14", "* ", "\x81\x45"},
    {"#18", "* ", "\x81\x45"},   {"#16", "* ", "\x81\x45"},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text side is lowered, so a name in the table must be written in lower case to be found;
// a text shorter than the name fails first.
bool beginsWith(std::string_view text, std::string_view name) {
    if (text.size() < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lower(text[i]) != name[i]) return false;
    return true;
}

}  // namespace

EntityMatch matchEntity(std::string_view name, bool sjisForms, bool withEnsp) {
    for (const Entity& e : kEntities) {
        if ((e.name == "ensp" && !withEnsp) || !beginsWith(name, e.name)) continue;
        return {sjisForms && !e.sjis.empty() ? e.sjis : e.plain, e.name.size()};
    }
    return {"", 0};
}

}  // namespace convert::html
