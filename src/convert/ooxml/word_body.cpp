#include "convert/ooxml/word_body.h"

#include "convert/ooxml/media_names.h"
#include "convert/ooxml/word_page.h"
#include "convert/ooxml/word_scan.h"
#include "convert/ooxml/word_walk.h"

#include <algorithm>
#include <memory>

namespace convert::ooxml {

namespace {

constexpr std::size_t kGeometryTail = 500;
// A body picture's relationship: its type ends in "image", its target lies in media/.
constexpr std::string_view kImageTarget = "image\" Target=\"media/";

// The top margin, right margin, page width and column count of the body's
// last 500 bytes, as page rows, columns and line width.
void readPageGeometry(WordPage& p, std::string_view body) {
    int top = 0;
    int right = 0;
    int width = 0;
    int columns = 0;
    const std::string_view tail = body.substr(body.size() - std::min(body.size(), kGeometryTail));
    const int base = static_cast<int>(body.size() - tail.size());
    for (std::size_t i = 0; i < tail.size() && !(top && right && width && columns); ++i) {
        const std::string_view here = tail.substr(i);
        const int inside = base + static_cast<int>(i) + 2;
        if (here.starts_with("<w:pgMar ")) {
            top = scanNumber(body, "w:top=\"", inside);
            right = scanNumber(body, "w:right=\"", inside);
        } else if (here.starts_with("<w:pgSz ")) {
            width = scanNumber(body, "w:w=\"", inside);
        } else if (here.starts_with("<w:cols ")) {
            columns = scanNumber(body, "w:num=\"", inside);
        }
    }
    p.topRows = top / 300 + 5;
    p.marginCols = right / 300 + 5;
    p.lineWidth = width / 100 - 10;
    if (p.lineWidth <= 0) p.lineWidth = 110;
    if (columns > 1) p.lineWidth /= columns;
}

}  // namespace

std::string layOutWordBody(std::string_view body, std::string_view rels, bool vrule) {
    const auto page = std::make_unique<WordPage>();
    WordPage& p = *page;
    p.vrule = vrule;
    readMediaNames(rels, rels, kImageTarget, p.imageNames);
    readPageGeometry(p, body);
    preparePage(p, body);
    walkBody(p, 0, static_cast<int>(body.size()));
    walkDeferredTables(p);
    return pageText(p);
}

}  // namespace convert::ooxml
