/*
 * Maps a growing byte sequence onto separate planes: index i lives in plane i mod m_lineBytes at
 * line i / m_lineBytes, so writing and reading must use the same split.
 */
#include "convert/word/text_stream.h"

#include <algorithm>

namespace convert::word {

namespace {

constexpr int kSpareLines = 210;  // the store keeps these lines free, as its cell tables do

}  // namespace

WordTextStream::WordTextStream(CellStore& cells) : m_cells(cells) {
    const int planes = cells.planeSize > 0 ? static_cast<int>(cells.textPlanes.size() / static_cast<std::size_t>(cells.planeSize)) : 0;
    const int lineBytes = std::min(cells.n_char, planes);
    const int lines = std::min(cells.n_tbl - kSpareLines, cells.planeSize);
    // Leaving both sizes 0 makes full() true at once, so put returns before it would divide by a
    // zero line length.
    if (lineBytes <= 0 || lines <= 0) return;
    m_lineBytes = static_cast<std::size_t>(lineBytes);
    m_capacity = m_lineBytes * static_cast<std::size_t>(lines);
}

bool WordTextStream::put(unsigned char b) {
    if (full()) return false;
    m_cells.cell_text(static_cast<int>(m_size % m_lineBytes))[m_size / m_lineBytes] = b;
    ++m_size;
    return true;
}

unsigned char WordTextStream::operator[](std::size_t i) const {
    return m_cells.cell_text(static_cast<int>(i % m_lineBytes))[i / m_lineBytes];
}

}  // namespace convert::word
