/*
 * Prints the slots in buffer order, one piece of text per slot. writeSlotSource sends structural
 * markers to markerText and the remaining slots to slotText, then appends the result to the sink.
 * Page numbers and slide keys are looked up through pageOf and slideKey. The one thing remembered
 * between slots is whether the end-of-document rule was already written.
 */
#include "convert/powerpoint/slot_source_view.h"

#include "convert/conversion.h"
#include "convert/powerpoint/page_order.h"

#include <cstdio>
#include <string>

namespace convert::powerpoint {

namespace {

// The format may use at most three int conversions; with two, the extra argument is ignored.
// Output past 119 characters is cut.
std::string formatted(const char* format, int a, int b, int c = 0) {
    char line[120];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// A collected slot's bytes: vertical tabs as a line break and a tab, a
// lone CR as CR LF, and a slot filled to n_char bytes marked "##".
std::string slotText(const SlotBuffer& slots, int s) {
    const std::string bytes = slots.bytes(s);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A CR that has its LF falls through to the plain copy, so "a\r\nb" stays as it is while
        // "a\rb" gains an LF.
        if (bytes[i] == 0x0B) out += "\r\n\t";
        else if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) out += "\r\n";
        else out.push_back(bytes[i]);
    }
    if (slots.isFilled(s)) out += "\r\n##\r\n";
    return out;
}

std::string markerText(const SlotBuffer& slots, int s, bool& documentEndShown) {
    const int page = pageOf(slots, s);
    const int revision = slots.at(s, kRevisionPlane);
    switch (slots.at(s, 1)) {
    case kPageEntry: {
        // The number is split over two byte planes: low 0x2C and high 0x01 give 0x12C, which is
        // 300.
        const int number = slots.at(s, kNumberLowPlane) | slots.at(s, kNumberHighPlane) << 8;
        return revision == 0 ? formatted("\r\n===%3d==================page%3d========================\r\n", number, page)
                             : formatted("\r\n===%3d==================page%3d [Rev%2d] ===============\r\n\r\n", number, page, revision);
    }
    case kSlide:
        // A slide without a positive page number prints nothing.
        if (page <= 0) return {};
        return revision == 0 ? formatted("\r\n---%3d--------------page%3d---------------------\r\n", slideKey(slots, s), page)
                             : formatted("\r\n---%3d--------------page%3d--- [Rev%2d] --------\r\n", slideKey(slots, s), page, revision);
    case kEndOfDocument:
        // Later end-of-document markers return empty text, so the rule appears once.
        if (documentEndShown) return {};
        documentEndShown = true;
        return "\r\n" + std::string(54, '=') + "\r\n\r\n";
    case kRevision: return "\r\n===Rev ================================================\r\n";
    case kNotes: return page > 1 ? "\r\n[Note]--------------\r\n" : std::string();
    default: return {};
    }
}

}  // namespace

void writeSlotSource(codecs::text::TextSink& out, const SlotBuffer& slots) {
    appendText(out, "\r\n");
    bool documentEndShown = false;
    for (int s = 0; s < slots.count(); ++s) {
        // Slide-number markers take the text path because markerText has no case for them and
        // would return nothing.
        const bool structural = slots.isMarker(s) && slots.at(s, 1) != kSlideNumber;
        appendText(out, structural ? markerText(slots, s, documentEndShown) : slotText(slots, s));
    }
    appendText(out, "\r\n===End Rev=============================================\r\n");
}

}  // namespace convert::powerpoint
