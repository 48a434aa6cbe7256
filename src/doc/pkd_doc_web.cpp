// The document's address history: the thirty addresses the text browser's
// Back and Forward walk.
#include "doc/pkd_doc.h"

#include <algorithm>
#include <iterator>

void CPkdDoc::AddToHistory(std::string entry) {
    const int kEntries = static_cast<int>(std::size(web_hist));
    // A position out of range (a broken settings value) counts as full.
    if (web_hist_pos < 0 || web_hist_pos >= kEntries) web_hist_pos = kEntries - 1;
    web_hist[web_hist_pos] = std::move(entry);
    if (++web_hist_pos == kEntries) {
        std::move(std::begin(web_hist) + 1, std::end(web_hist), std::begin(web_hist));
        web_hist_pos = kEntries - 1;
    }
}
