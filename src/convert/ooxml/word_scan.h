#pragma once
// The word-processing walk's reads of one element, over the token scanner:
// a number after an attribute, whether a text is there, the first four
// bytes of a value, the end of the tag. Each takes the offset inside the
// element (just after its opening) and leaves the walk's offset alone.

#include "convert/ooxml/xml_token.h"

#include <algorithm>
#include <string_view>

namespace convert::ooxml {

// The number after `token`, searched from `pos` in mode kScanNumber plus
// `extra` (kScanAfterTag, kScanNoStop); 0 when not found.
inline int scanNumber(std::string_view body, std::string_view token, int pos, int extra = 0) {
    return ScanXmlToken(token, body, &pos, kScanNumber + extra);
}

inline bool scanFound(std::string_view body, std::string_view token, int pos) {
    return ScanXmlToken(token, body, &pos, kScanFind) != 0;
}

// The (at most) four bytes after `token` within the tag: "text", "marg",
// "page", "colu" tell the references apart. Empty when not found.
inline std::string_view attributeWord(std::string_view body, std::string_view token, int pos) {
    if (ScanXmlToken(token, body, &pos, kScanMove) == 0 || static_cast<std::size_t>(pos) >= body.size()) return {};
    return body.substr(static_cast<std::size_t>(pos), 4);
}

// Whether the body holds `opening` at `pos`.
inline bool startsAt(std::string_view body, int pos, std::string_view opening) {
    return pos >= 0 && body.substr(std::min(static_cast<std::size_t>(pos), body.size())).starts_with(opening);
}

// `opening` at `pos`, followed by a blank or '>': the element itself, not
// one whose name goes on ("<w:tbl>" but not "<w:tblPr>").
inline bool opensAt(std::string_view body, int pos, std::string_view opening) {
    if (!startsAt(body, pos, opening)) return false;
    const std::size_t next = static_cast<std::size_t>(pos) + opening.size();
    return next < body.size() && (body[next] == ' ' || body[next] == '>');
}

// Just after the '>' that ends the tag `pos` is in.
inline int afterTag(std::string_view body, int pos) {
    ScanXmlToken("", body, &pos, kScanSkipTag);
    return pos;
}

}  // namespace convert::ooxml
