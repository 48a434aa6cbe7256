/*
 * Runs the conversion from package to output buffer. One part object is loaded again and again, so
 * what a part holds must be moved into the tables or drawn before the next load. The master is
 * read once, then relationships and layout come before their slide, because the walk looks up
 * names and boxes while it draws. The finished pages are copied out at the end.
 */
#include "convert/ooxml/presentation_to_text.h"

#include "convert/ooxml/package_unpack.h"
#include "convert/ooxml/presentation_canvas.h"
#include "convert/ooxml/presentation_slide_walk.h"
#include "convert/ooxml/presentation_tables.h"
#include "convert/ooxml/xml_part.h"

#include <cstdio>
#include <new>

namespace convert::ooxml {

namespace {

// Exclusive: the count stops at 199.
constexpr int kSlideLimit = 200;
constexpr int kMemoryPages = 20;

std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

std::string slidePart(int n) { return numbered("ppt/slides/slide%d.xml", n); }

class PresentationReader {
public:
    PresentationReader(Conversion& c, UnpackedPackage& package) : m_c(c), m_package(package) {
        // The array starts as zero bytes, which are no alignment letter.
        m_t.letters.fill('L');
        m_t.columnUnit = c.settings.vrule ? 900 : 1000;
        m_t.rowUnit = c.settings.vrule ? 2200 : 4000;
    }
    int run();

private:
    // Loads the part `inner` when the package has it; its error text, if
    // any, goes to `aux`. True when it loaded.
    bool load(std::string_view inner, codecs::text::TextSink& aux);
    int say(std::string_view text);

    Conversion& m_c;
    UnpackedPackage& m_package;
    PresentationTables m_t;
    XmlPart m_part;
    // Takes the loader's messages for the master, layouts and relationships, which therefore stay
    // out of the result. It is declared before the sink, whose initializer uses its bytes.
    std::string m_scratch = std::string(200, '\0');
    codecs::text::TextSink m_scratchSink{m_scratch.data(), m_scratch.size(), 0};
};

bool PresentationReader::load(std::string_view inner, codecs::text::TextSink& aux) {
    const std::string path = m_package.findPart(inner);
    return !path.empty() && LoadXmlPartAnsi(m_part, path, aux) >= 0;
}

int PresentationReader::say(std::string_view text) {
    // Rewinds the output, so the text replaces what was written there before.
    m_c.out.pos = 0;
    appendText(m_c.out, text);
    return m_c.out_pos();
}

int PresentationReader::run() {
    if (m_package.hasFolder("ppt/slideMasters") && load("ppt/slideMasters/slideMaster1.xml", m_scratchSink))
        readMasterPlaceholders(m_part.text(), m_part.buf, m_t);
    int count = 0;
    while (count + 1 < kSlideLimit && !m_package.findPart(slidePart(count + 1)).empty()) ++count;
    const bool media = m_package.hasFolder("ppt/media");
    const bool layouts = m_package.hasFolder("ppt/SlideLayouts");
    try {
        SlideCanvas canvas(count);
        // The sink points into the canvas's string, which must keep its size and place while
        // slides are loaded.
        codecs::text::TextSink pages{canvas.bytes().data(), canvas.bytes().size(), 0};
        for (int k = 1; k <= count; ++k) {
            if (media && load(numbered("ppt/slides/_rels/slide%d.xml.rels", k), m_scratchSink))
                readImageNames(m_part.text(), m_part.buf, m_t);
            if (layouts && load(numbered("ppt/SlideLayouts/SlideLayout%d.xml", k), m_scratchSink))
                readLayoutPlaceholders(m_part.text(), m_part.buf, m_t);
            canvas.beginSlide(k);
            if (load(slidePart(k), pages)) walkSlide(m_part.text(), m_part.buf, m_t, canvas);
            // Runs after a failed load too, so that the slide still takes up its rows.
            canvas.endSlide();
        }
        const int length = canvas.close();
        // The view refers to the canvas, so the text is copied out before the canvas goes.
        return say(std::string_view(canvas.bytes()).substr(0, static_cast<std::size_t>(length)));
    } catch (const std::bad_alloc&) {
        return say(memoryText(kMemoryPages));
    }
}

}  // namespace

int ConvertPptxToText(Conversion& c, const std::string& path) {
    UnpackedPackage package(c.settings.prog_dir);
    if (!unpackForText(c, package, path)) return 0;
    return PresentationReader(c, package).run();
}

}  // namespace convert::ooxml
