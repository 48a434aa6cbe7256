/*
 * Fills the table of boxes, letters and image names that the slide walk later looks up. The master
 * and layout readers go through the tags while holding a current entry, chosen by a shape's name
 * or placeholder type and reset to 0 at the next shape; a frame is scaled and stored only if that
 * entry lies in the placeholder range. Entry 0 therefore means that the frame is not wanted.
 */
#include "convert/ooxml/presentation_tables.h"

#include "convert/ooxml/media_names.h"
#include "convert/ooxml/xml_token.h"

#include <algorithm>

namespace convert::ooxml {

namespace {

// Both ends are exclusive, so the master can store up to entry 169 and a layout up to 170.
constexpr int kMasterEntriesEnd = 170;
constexpr int kLayoutEntriesEnd = 171;

int scan(std::string_view scanText, std::size_t pos, std::string_view token, int mode) {
    int p = static_cast<int>(pos);
    return ScanXmlToken(token, scanText, &p, mode);
}

bool isPlaceholderEntry(int entry, int end) { return entry >= kPlaceholderBase && entry < end; }

}  // namespace

void storeFrame(PresentationTables& t, int entry, const ShapeRecord& r) {
    // Neither the entry nor the units are checked here: callers keep the entry inside the array
    // and the units above 0. Division cuts, so 914400 by 1000 is 914.
    t.records[static_cast<std::size_t>(entry)] = {r.x / t.columnUnit, r.y / t.rowUnit, r.cx / t.columnUnit, r.cy / t.rowUnit};
}

ShapeRecord frameAt(std::string_view scanText, int pos) {
    const int mode = kScanAfterTag + kScanNumber;
    ShapeRecord r;
    // The four reads pass on one position, in the order in which a frame holds its offset and its
    // size.
    int p = pos;
    r.x = ScanXmlToken("x=\"", scanText, &p, mode);
    r.y = ScanXmlToken("y=\"", scanText, &p, mode);
    r.cx = ScanXmlToken("cx=\"", scanText, &p, mode);
    r.cy = ScanXmlToken("cy=\"", scanText, &p, mode);
    return r;
}

void readMasterPlaceholders(std::string_view text, std::string_view scanText, PresentationTables& t) {
    int entry = 0;
    for (std::size_t i = text.find('<'); i < text.size(); i = text.find('<', i + 1)) {
        if (opensAt(text, i, "<p:cNvPr")) {
            const int n = scan(scanText, i + 8, "name=\"Rectangle ", kScanNumber);
            // "Rectangle 2" gives 152, the title's entry, and "Rectangle 3" 153, the body's.
            entry = n > 0 && n < 21 ? 150 + n : 0;
        } else if (opensAt(text, i, "<p:sp>")) {
            entry = 0;
        } else if (opensAt(text, i, "<p:ph ")) {
            const std::size_t at = i + 6;
            const bool title = scan(scanText, at, "type=\"title\"", kScanFind) != 0;
            const bool centred = scan(scanText, at, "type=\"subTitle\"", kScanFind) != 0 ||
                                 scan(scanText, at, "type=\"ctrTitle\"", kScanFind) != 0;
            // The placeholder type overrules the entry taken from the name; with another type the
            // name's entry stays.
            if (title) entry = 152;
            else if (scan(scanText, at, "type=\"body\"", kScanFind) != 0) entry = 153;
            // With no entry chosen this writes letter 0, which the slide walk sets back to 'L' at
            // its next shape.
            t.letters[static_cast<std::size_t>(entry)] = title || centred ? 'c' : 'L';
        } else if (opensAt(text, i, "<a:xfrm")) {
            const ShapeRecord r = frameAt(scanText, static_cast<int>(i + 7));
            if (isPlaceholderEntry(entry, kMasterEntriesEnd)) storeFrame(t, entry, r);
        }
    }
}

void readLayoutPlaceholders(std::string_view text, std::string_view scanText, PresentationTables& t) {
    int entry = 0;
    for (std::size_t i = text.find('<'); i < text.size(); i = text.find('<', i + 1)) {
        if (opensAt(text, i, "<p:ph ")) {
            if (scan(scanText, i + 6, "type=\"subTitle\"", kScanFind) != 0) entry = 154;
            else if (scan(scanText, i + 6, "type=\"ctrTitle\"", kScanFind) != 0) entry = 155;
            else continue;
            // Reached for the two centred kinds only; other types go on to the next tag and leave
            // the entry as it was.
            t.letters[static_cast<std::size_t>(entry)] = 'c';
        } else if (opensAt(text, i, "<p:sp>")) {
            entry = 0;
        } else if (opensAt(text, i, "<a:xfrm")) {
            const ShapeRecord r = frameAt(scanText, static_cast<int>(i + 7));
            if (isPlaceholderEntry(entry, kLayoutEntriesEnd)) storeFrame(t, entry, r);
        }
    }
}

void readImageNames(std::string_view text, std::string_view scanText, PresentationTables& t) {
    readMediaNames(text, scanText, "Target=\"../media/", std::span(t.imageNames).first(kSlideImageNames));
}

}  // namespace convert::ooxml
