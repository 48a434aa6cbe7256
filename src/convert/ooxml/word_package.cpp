#include "convert/ooxml/word_package.h"

#include "convert/ooxml/package_unpack.h"
#include "convert/ooxml/word_body.h"
#include "convert/ooxml/xml_part.h"

#include <new>

namespace convert::ooxml {

namespace {

constexpr int kPageMemorySite = 21;

// `text` from the start of the buffer, as many whole rows as fit.
int writeFromStart(Conversion& c, std::string_view text) {
    codecs::text::TextSink& out = c.out;
    out.pos = 0;
    if (out.cap == 0) return 0;
    std::size_t length = text.size();
    if (length + 1 > out.cap) {
        const std::size_t rowEnd = text.rfind("\r\n", out.cap - 3);
        length = rowEnd == std::string_view::npos ? 0 : rowEnd + 2;
        c.text_cut = 1;
    }
    text.copy(out.buf, length);
    out.buf[length] = 0;
    out.pos = length;
    return static_cast<int>(length);
}

}  // namespace

int ConvertDocxToText(Conversion& c, const std::string& path) {
    c.out.pos = 0;
    if (c.out.cap > 0) c.out.buf[0] = 0;
    if (c.settings.prog_dir.empty()) return 0;
    UnpackedPackage package(c.settings.prog_dir);
    if (package.unpack(path) != 0) return 0;
    XmlPart part;
    std::string rels;
    if (package.hasFolder("word/media") && LoadXmlPartAnsi(part, package.partPath("word/_rels/document.xml.rels"), c.out) > 0)
        rels = part.text();
    const int length = LoadXmlPartAnsi(part, package.partPath("word/document.xml"), c.out);
    const std::string_view body = length > 0 ? part.text() : std::string_view();
    try {
        return writeFromStart(c, layOutWordBody(body, rels, c.settings.vrule));
    } catch (const std::bad_alloc&) {
        return writeFromStart(c, memoryText(kPageMemorySite));
    }
}

}  // namespace convert::ooxml
