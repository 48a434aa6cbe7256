/*
 * Loads the relationship list and the body through one XmlPart, passes both to layOutWordBody and
 * writes the laid-out text over the conversion buffer from its start. Memory can run out while the
 * page is laid out or when the output has to grow, and each case has its own site number.
 */
#include "convert/ooxml/word_package.h"

#include "convert/ooxml/package_unpack.h"
#include "convert/ooxml/word_body.h"
#include "convert/ooxml/xml_part.h"

#include <new>

namespace convert::ooxml {

namespace {

constexpr int kPageMemorySite = 21;

constexpr int kOutputMemorySite = 22;
constexpr std::size_t kOutputSpare = 1000;

// `text` from the start of the buffer, the buffer enlarged when the text
// needs more; the memory text when it cannot be.
int writeFromStart(Conversion& c, std::string_view text) {
    codecs::text::TextSink& out = c.out;
    out.pos = 0;
    // A text of exactly cap bytes also grows the buffer, since the closing 0 needs one byte more.
    if (text.size() >= out.cap && !c.growOutput(text.size() + kOutputSpare)) {
        appendText(out, memoryText(kOutputMemorySite));
        return c.out_pos();
    }
    text.copy(out.buf, text.size());
    out.buf[text.size()] = 0;
    out.pos = text.size();
    return static_cast<int>(text.size());
}

}  // namespace

int ConvertDocxToText(Conversion& c, const std::string& path) {
    UnpackedPackage package(c.settings.prog_dir);
    if (!unpackForText(c, package, path)) return 0;
    XmlPart part;
    std::string rels;
    // rels holds its own text, because the same part is loaded again with the body below.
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
