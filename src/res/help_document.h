#pragma once
// The help document that the program ships: a short description of its
// use in Japanese, kept as UTF-8 text in help/DUOPAN.txt and compiled to
// rich text in Shift-JIS when the program is built.

#include <string_view>

namespace res {

// The rich text of the help document (Shift-JIS, code page 932).
std::string_view helpDocumentRtf();

}  // namespace res
