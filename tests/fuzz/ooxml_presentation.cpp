// The presentation reader's walks over arbitrary bytes, as the loader
// leaves a part (its text, then the slack): the bytes are read as a slide
// master, a layout, a relationship list and two slides drawn on the pages
// of three. The first byte chooses vertical rules. Nothing may be written
// outside the pages, the closing row must fit in them, and the pages keep
// their row structure (CR LF at columns 130 and 131).

#include "convert/ooxml/presentation_canvas.h"
#include "convert/ooxml/presentation_slide_walk.h"
#include "convert/ooxml/presentation_tables.h"
#include "convert/ooxml/xml_part.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace ox = convert::ooxml;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string buf(reinterpret_cast<const char*>(data + 1), size - 1);
    for (char& c : buf)
        if (c == 0) c = '?';
    const std::size_t length = buf.size();
    buf.append(ox::kPartSlack, '\0');
    const std::string_view text = std::string_view(buf).substr(0, length);
    ox::PresentationTables tables;
    tables.letters.fill('L');
    if (data[0] & 1) {
        tables.columnUnit = 900;
        tables.rowUnit = 2200;
    }
    ox::readMasterPlaceholders(text, buf, tables);
    ox::readLayoutPlaceholders(text, buf, tables);
    ox::readImageNames(text, buf, tables);
    ox::SlideCanvas canvas(3);
    const std::size_t pages = canvas.bytes().size();
    for (int k = 1; k <= 2; ++k) {
        canvas.beginSlide(k);
        ox::walkSlide(text, buf, tables, canvas);
        canvas.endSlide();
    }
    if (canvas.bytes().size() != pages) std::abort();
    const std::string& bytes = canvas.bytes();
    for (std::size_t row = 0; row + ox::kRowBytes <= bytes.size(); row += ox::kRowBytes)
        if (bytes[row + 130] != '\r' || bytes[row + 131] != '\n') std::abort();
    const int closed = canvas.close();
    if (closed <= 0 || static_cast<std::size_t>(closed) > pages || static_cast<std::size_t>(closed) != canvas.bytes().size()) std::abort();
    return 0;
}
