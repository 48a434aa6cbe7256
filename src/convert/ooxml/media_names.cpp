/*
 * Fills a table of file names indexed by relationship number, searching `rels` for each
 * relationship's opening tag and reading the number and the target after it with the token
 * scanner.
 */
#include "convert/ooxml/media_names.h"

#include "convert/ooxml/xml_token.h"

#include <algorithm>

namespace convert::ooxml {

namespace {

constexpr std::string_view kRelationship = "<Relationship ";
constexpr std::size_t kMaxName = 254;

}  // namespace

void readMediaNames(std::string_view rels, std::string_view scanText, std::string_view target,
                    std::span<std::string> names) {
    for (std::size_t at = rels.find(kRelationship); at != std::string_view::npos; at = rels.find(kRelationship, at + 1)) {
        int pos = static_cast<int>(at + kRelationship.size());
        // A position of its own, so that reading the number leaves `pos` where the target's scan
        // has to start, right after the tag name.
        int numberPos = pos;
        const int n = ScanXmlToken("Id=\"rId", scanText, &numberPos, kScanNumber);
        if (n <= 0 || static_cast<std::size_t>(n) >= names.size() || ScanXmlToken(target, scanText, &pos, kScanMove) == 0)
            continue;
        // `scanText` reaches past the end of `rels`, and substr throws for a start beyond the end,
        // hence the bound.
        const std::string_view rest = rels.substr(std::min(static_cast<std::size_t>(pos), rels.size()));
        const std::size_t end = std::min({rest.find_first_of("\"/>"), rest.size(), kMaxName});
        names[static_cast<std::size_t>(n)] = std::string(rest.substr(0, end));
    }
}

}  // namespace convert::ooxml
