/*
 * Characters are set into the grid at the column and row of the text state, which then move on to
 * the next cell. beginString opens a string, wide and narrow place its characters, and endString
 * closes it; the blank run counted in between is halved by the next character or by endString.
 * Half-width characters moved up beside vertical text leave their rows in the correction, which
 * the next vertical two-byte character uses up. Characters suppressed as a second drawing still
 * count in charCount.
 */
#include "convert/pdf/pdf_placement.h"

#include "convert/char_convert.h"

#include <algorithm>

namespace convert::pdf {
namespace {

constexpr int kLastColumn = 510;
constexpr int kSearchEnd = 490;   // no search for a free cell from here on
constexpr int kPairTries = 10;
constexpr int kPendingReach = 10;  // further empty cells a pending take-back closes
constexpr int kNarrowTries = 11;
constexpr int kByteTries = 20;
constexpr int kBlankRun = 10;     // longer blank runs are taken back to half
constexpr int kSpacingColumns = 40;  // a character spacing above Tc 0.80 moves columns

// Two-byte characters as vertical writing shows them.
struct VerticalForm {
    // Both bytes in one number, the first byte in the high half.
    std::uint16_t from, to;
};
constexpr VerticalForm kVerticalForms[] = {
    {0x815B, 0x828C}, {0x815C, 0x828C}, {0x815D, 0x828C}, {0x817C, 0x828C}, {0x849F, 0x8162},
    {0x8179, 0x81A1}, {0x817A, 0x81A1}, {0x8169, 0x81C8}, {0x8183, 0x81C8}, {0x816A, 0x81C9},
    {0x8184, 0x81C9}, {0x8141, 0x20A4}, {0x8142, 0x20A1}, {0x8143, 0x202C}, {0x8163, 0xFA55},
    {0x8181, 0x81A5}, {0x8175, 0x81CA}, {0x8176, 0x8798},
};

int halfUp(int b) { return (b + 1) / 2; }

}  // namespace

// m_t refers to the conversion's own text state, so changes to the cell made here or by other
// holders of that state are seen at once.
PdfPlacement::PdfPlacement(Conversion& c) : m_c(c), m_t(c.pdf.text), m_grid(c) {}

bool PdfPlacement::vertical() const { return m_c.pdf.fonts.current.font_vertical; }

// Rows end at n_tbl - 4, one before the last text row, as vertical and turned text steps a row
// down after writing.
bool PdfPlacement::canWrite() const {
    return m_t.col >= 0 && m_t.col < kGridColumns && m_t.row >= 0 && m_t.row <= m_c.cells.n_tbl - 4 && !m_t.lineFull;
}

// The column after a one-byte character of a font with a character
// spacing above Tc 0.80: moved on by the spacing (and a word spacing's
// share after a blank), within 0-500.
int PdfPlacement::spacedColumn(int col, int wordShare) const {
    // A spacing of 82 moves column 10 by 2 * 82 / 41 = 4, to 14.
    const std::int64_t moved = std::int64_t{col} + 2 * std::int64_t{m_t.charSpacing} / 41 + wordShare;
    return static_cast<int>(std::clamp<std::int64_t>(moved, 0, 500));
}

void PdfPlacement::beginString(bool literal) {
    m_literal = literal;
    m_first = true;
    m_blanksPlaced = 0;
}

void PdfPlacement::skipCells(int count) {
    for (int k = 0; k < count && m_t.col < kLastColumn; ++k) m_grid.put(m_t.col++, m_t.row, kCellEmpty);
}

void PdfPlacement::wide(std::uint8_t first, std::uint8_t second) {
    if (vertical() || m_t.turned) {
        // The code keeps the pair as it came in, so a replaced character is not replaced a second
        // time.
        const int code = first << 8 | second;
        for (const VerticalForm& f : kVerticalForms)
            if (f.from == code) {
                first = static_cast<std::uint8_t>(f.to >> 8);
                second = static_cast<std::uint8_t>(f.to & 0xFF);
            }
    }
    if (!canWrite()) return;
    int col = m_t.col & ~1;
    auto same = [&](int at) { return m_grid.at(at, m_t.row) == first && m_grid.at(at + 1, m_t.row) == second; };
    if (m_grid.taken(col, m_t.row) && !m_t.overprint) {
        if (!vertical()) {
            if (same(col)) {
                m_t.overprint = true;
            } else {
                // Looks right pair by pair for a free pair or the same character. With 20 and 22
                // taken and 24 free, k ends at 2 and the column becomes 24. Only the first 8 pairs
                // count; otherwise the column stays and the old character is overwritten.
                int k = 1;
                for (; k <= kPairTries; ++k)
                    if (!m_grid.taken(col + 2 * k, m_t.row) || same(col + 2 * k)) break;
                if (k < kPairTries - 1) col += 2 * k;
            }
        } else if (m_t.farMove == 9) {
            ++m_t.row;
        }
    }
    // Tells placeBesideVertical that a half-width character coming next starts a new row in the
    // left cell.
    m_t.farMove = 3;
    if (col >= kGridColumns) return;
    m_t.charCount += 2;
    if (IsSjisLeadByte(first)) ++m_t.twoByteCount;
    if (m_t.overprint) {
        m_t.col = col;
        return;
    }
    // A pending take-back of 6 moves column 40 to 34, then over at most ten more empty cells to
    // the left. The column may turn odd here. A take-back not smaller than the column stays
    // pending.
    if (m_t.pendingCols > 0 && m_t.pendingCols < col) {
        col -= m_t.pendingCols;
        if (m_grid.taken(col, m_t.row)) {
            ++col;
        } else {
            // The gap the move left closes up to the text before it.
            for (int k = 0; k < kPendingReach && col > 0 && !m_grid.taken(col - 1, m_t.row); ++k) --col;
        }
        m_t.pendingCols = 0;
    }
    m_t.fineX += m_t.advance;
    if (m_literal && m_blanksPlaced > kBlankRun && m_t.pendingCols == 0 && !vertical()) {
        // After 12 blanks and at column 30, half is 6: cells 23 to 30 are emptied and the
        // character goes to column 24.
        const int half = halfUp(m_blanksPlaced);
        const int last = std::max(col - 1 - half, 0);
        for (int k = col; k >= last; --k) m_grid.put(k, m_t.row, kCellEmpty);
        m_t.fineX -= std::int64_t{half} * m_t.advance;
        col = std::max(col - half, 0);
    }
    m_blanksPlaced = 0;
    rememberBesideColumn(col);
    const int row = m_t.row;
    m_grid.put(col, row, first);
    m_grid.put(col + 1, row, second);
    if (vertical() || m_t.turned) {
        m_t.col = col;
        ++m_t.row;
        // A strongly negative spacing skips further rows, -6600 giving 20, and the following reset
        // to 0 makes it act once.
        if (vertical() && m_t.charSpacing < -4000) {
            m_t.row += -m_t.charSpacing / 330;
            m_t.correction = 0;
        } else if (vertical() && m_t.correction > 1 && row - (m_t.correction - 1) > m_t.pageBase) {
            // Row 50 with a correction of 4 puts the character in row 47 instead. The next
            // character's row stays 51.
            const int up = row - (m_t.correction - 1);
            m_grid.put(col, row, kCellEmpty);
            m_grid.put(col + 1, row, kCellEmpty);
            m_grid.put(col, up, first);
            m_grid.put(col + 1, up, second);
            m_t.correction = 0;
        }
        m_t.charSpacing = 0;
    } else {
        m_t.col = col + 2;
    }
    m_t.maxRow = std::max(m_t.maxRow, std::min(m_t.row, m_c.cells.n_tbl - 3));
}

// The first empty cell after (col, row) among the next 20 columns, or
// rows when `down`; the cells passed over go to the correction.
bool PdfPlacement::findFreeCell(int& col, int& row, bool down) {
    for (int k = 1; k <= kByteTries; ++k) {
        const int c = down ? col : col + k;
        const int r = down ? row + k : row;
        // Cells outside the planes read as empty, so the search may end on one, and the write
        // there is dropped.
        if (!m_grid.empty(c, r)) continue;
        m_t.correction += k;
        col = c;
        row = r;
        return true;
    }
    return false;
}

void PdfPlacement::narrow(std::uint8_t b, NarrowPath path) {
    if (!canWrite()) return;
    if (m_literal) alignBesideVertical(path);
    const bool byteSpacing = path == NarrowPath::byte && m_t.charSpacing > kSpacingColumns;
    // A blank writes no cell; it only moves the column and lengthens the run that may be halved
    // later.
    if (b == ' ') {
        if (!m_t.overprint) {
            ++m_t.col;
            ++m_blanksPlaced;
            if (byteSpacing) m_t.col = spacedColumn(m_t.col, m_t.wordSpacing / 32000);
            m_t.col = std::min(m_t.col, kLastColumn);
        }
        m_t.fineX += m_t.advance;
        return;
    }
    ++m_t.charCount;
    if (m_t.overprint || m_t.col >= kLastColumn) return;
    int col = m_t.col;
    int row = m_t.row;
    if (path == NarrowPath::byte) {
        if (!m_t.tinyRepos && !m_grid.empty(col, row)) {
            const bool down = vertical() || m_t.turned;
            if (col >= kSearchEnd || !findFreeCell(col, row, down)) {
                // The operator display loses no character: it writes over
                // the last cell tried.
                if (m_c.settings.table_mode != kPdfOperatorDisplay) {
                    ++m_t.col;
                    return;
                }
                if (col < kSearchEnd) (down ? row : col) += kByteTries;
            }
        }
        // In a vertical font a byte shown as itself is not drawn; only the column moves on.
        if (vertical()) {
            m_t.col = col + 1;
            return;
        }
    } else if (!vertical() && col < kSearchEnd && !m_t.tinyRepos &&
               (m_grid.taken(col, row) || m_grid.taken(col + 1, row))) {
        // A string's first character wants two free cells side by side, at most ten columns on,
        // else it falls back to the even column. Later characters overwrite in place, and at an
        // even column the cell to the right is emptied too, so no second half of a two-byte
        // character is left.
        if (m_first) {
            int k = 1;
            for (; k <= kNarrowTries; ++k)
                if (!m_grid.taken(col + k, row) && !m_grid.taken(col + k + 1, row)) break;
            col = k <= kNarrowTries - 1 ? col + k : col & ~1;
        } else if ((col & 1) == 0) {
            m_grid.put(col + 1, row, kCellEmpty);
        }
    }
    m_first = false;
    m_grid.put(col, row, b);
    if (!vertical() && !m_t.turned && m_blanksPlaced > kBlankRun && m_t.pendingCols == 0) {
        // The character is already in its cell, so it is wiped with the blanks and written again:
        // column 30 after 12 blanks becomes 25.
        const int half = halfUp(m_blanksPlaced);
        const int last = std::max(col - half, 0);
        for (int k = col; k >= last; --k) m_grid.put(k, row, kCellEmpty);
        m_t.fineX -= std::int64_t{half} * m_t.advance;
        col = last + 1;
        m_grid.put(col, row, b);
    }
    m_blanksPlaced = 0;
    m_t.fineX += m_t.advance;
    // The row and column must be set before placeBesideVertical, which starts from this row and
    // may replace the column.
    m_t.row = row;
    m_t.col = col + 1;
    if (m_t.besideVertical && !vertical() && !m_t.turned && path != NarrowPath::byte)
        placeBesideVertical(b, col, path);
    const bool steps = m_t.turned || (vertical() && path != NarrowPath::byte);
    // Two characters fill a row of the pair: after columns 20 and 21 the column is 22, so it
    // returns to 20 one row down.
    if (steps && (m_t.col & 1) == 0) {
        m_t.col -= 2;
        ++m_t.row;
    }
    if (byteSpacing) m_t.col = spacedColumn(m_t.col, 0);
    m_t.maxRow = std::max(m_t.maxRow, std::min(m_t.row, m_c.cells.n_tbl - 3));
}

void PdfPlacement::endString() {
    // Placed characters and blanks each added an advance; the one behind the last is taken off.
    m_t.fineX -= m_t.advance;
    if (m_blanksPlaced > kBlankRun && m_t.pendingCols == 0) {
        const int half = halfUp(m_blanksPlaced);
        for (int k = 0; k < half && m_t.col > 0; ++k) m_grid.put(--m_t.col, m_t.row, kCellEmpty);
        m_t.fineX -= std::int64_t{half} * m_t.advance;
    }
    m_blanksPlaced = 0;
    const int c = m_t.col;
    const int r = m_t.row;
    // Cells reading ABAB lose the second AB. The test c > 3 keeps the comparison from reaching
    // left of column 0.
    if (c > 3 && m_t.lastOperand == 99 && m_grid.at(c - 2, r) == m_grid.at(c - 4, r) &&
        m_grid.at(c - 1, r) == m_grid.at(c - 3, r) && m_grid.at(c - 2, r) != kCellEmpty &&
        m_grid.at(c - 1, r) != kCellEmpty) {
        m_grid.put(c - 2, r, kCellEmpty);
        m_grid.put(c - 1, r, kCellEmpty);
        m_t.col -= 2;
    }
}

}  // namespace convert::pdf
