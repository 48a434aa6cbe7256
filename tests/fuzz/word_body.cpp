// The word-processing layout over arbitrary bodies, as the part loader
// leaves them: byte 0 switches the table rules, the rest is the body. The
// relationship list names pictures, so picture labels are placed too.
// Frames, anchors, shapes, text boxes, tables nested to any depth and page
// breaks all take their numbers from the fuzzed bytes; the text must come
// out as whole rows, each closed by CR LF.

#include "convert/ooxml/word_body.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string rels = "<Relationships><Relationship Id=\"rId2\" Type=\"x/image\" Target=\"media/image1.png\"/>"
                             "<Relationship Id=\"rId3\" Type=\"x/image\" Target=\"media/image2.jpeg\"/></Relationships>";
    const std::string text = convert::ooxml::layOutWordBody(body, rels, data[0] & 1);
    if (text.size() < 2 || !text.ends_with("\r\n")) std::abort();
    return 0;
}
