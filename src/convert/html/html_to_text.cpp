/*
 * Runs one markup engine for two kinds of input, each described by a row of tag names, a row width
 * and a flag for "ensp". A call allocates the table grid, resets both positions, lets a MarkupPass
 * write the text or the source, and ends it with a zero byte. The grid lives only for the call.
 */
#include "convert/html/html_to_text.h"

#include "convert/html/markup_pass.h"
#include "convert/html/table_grid.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <string_view>

namespace convert::html {

namespace {

constexpr MarkupDialect kHtml = {"table", "/table>", "tr", "/tr>", "td", "/td>", "th", "/th>", 255, true};
// Tags are compared in lower case, hence "sheetdata"; the empty head-cell names match nothing,
// because the pass rejects an empty name before comparing.
constexpr MarkupDialect kXml = {"sheetdata", "/sheetdata>", "row", "/row>", "c", "/c>", "", "", 48, false};

int convertMarkup(Conversion& c, const MarkupDialect& dialect, std::string_view siteCode, bool sourceForm, int htmlOpt,
                  int size) {
    if (c.out.cap == 0) return 0;
    TableGrid grid;
    if (!grid.allocate(c.settings.n_tbl, dialect.rowWidth)) {
        appendText(c.out, res::LoadString(res::kStrMemory) + std::string(siteCode));
        return c.out_pos();
    }
    c.read_pos = 0;
    c.out.pos = 0;
    MarkupPass pass(c, dialect, grid, htmlOpt, size);
    if (sourceForm) pass.runSource();
    else pass.run();
    c.out.buf[c.out.pos] = 0;
    return c.out_pos();
}

}  // namespace

int HtmlToText(Conversion& c, int htmlOpt, int size) {
    return convertMarkup(c, kHtml, " 015", c.settings.src_view == 2, htmlOpt, size);
}

int XmlToText(Conversion& c, int htmlOpt, int size) { return convertMarkup(c, kXml, " 014", false, htmlOpt, size); }

void convertHtmlFile(Conversion& c) { c.out.pos = static_cast<std::size_t>(HtmlToText(c, c.htmlOpt, c.read_size)); }

void convertXmlFile(Conversion& c) { c.out.pos = static_cast<std::size_t>(XmlToText(c, c.htmlOpt, c.read_size)); }

}  // namespace convert::html
