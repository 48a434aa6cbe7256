/*
 * A single forward pass rewrites the buffer, carrying only whether it is inside quotes and a count
 * of the commas met there.
 */
#include "convert/csv_cells.h"

#include "convert/char_convert.h"

namespace convert {

namespace {

constexpr char kSeparator = 0x06;
constexpr int kQuotedCommasMax = 90;

}  // namespace

void markCsvCells(char* text, std::size_t size) {
    bool quoted = false;
    int commas = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A valid pair is stepped over whole, so its second byte is not taken for a new lead byte.
        if (IsSjisLeadByte(c)) {
            if (i + 1 < size && static_cast<unsigned char>(text[i + 1]) >= 0x40) ++i;
            else text[i] = ' ';
            continue;
        }
        switch (c) {
        case '"': quoted = !quoted; break;
        case '\r':
        case '\n':
            if (quoted) text[i] = ':';
            break;
        case '\t': text[i] = '~'; break;
        case ',':
            if (!quoted) {
                text[i] = kSeparator;
                commas = 0;
            } else if (++commas > kQuotedCommasMax) {
                // The 91st comma and the byte before it become the line break, which keeps the
                // length.
                if (i > 0) text[i - 1] = '\r';
                text[i] = '\n';
                quoted = false;
                commas = 0;
            } else if (i > 0 && text[i - 1] == '"') {
                // A comma right after the opening quote still splits cells, though the quoted
                // state goes on.
                text[i] = kSeparator;
            }
            break;
        default: break;
        }
    }
}

}  // namespace convert
