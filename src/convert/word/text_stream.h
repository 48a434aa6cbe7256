#pragma once
// The word text stream: a Word document's text, already in Shift-JIS and
// holding the table and anchor codes the text writer lays out, kept in the
// cell store's text planes as consecutive lines of n_char bytes (byte i of
// line l is byte l of plane i). Lines are storage only: a paragraph may
// span lines and a line may hold several paragraphs. The stream holds at
// most n_tbl - 210 lines, and no more than the planes hold.

#include "convert/sheet/cell_store.h"

#include <cstddef>
#include <cstdint>

namespace convert::word {

class WordTextStream {
public:
    explicit WordTextStream(CellStore& cells);

    // Appends one byte; false (and nothing stored) once the stream is full.
    bool put(unsigned char b);
    bool full() const { return m_size >= m_capacity; }
    std::size_t size() const { return m_size; }
    unsigned char operator[](std::size_t i) const;
    // The last byte stored, 0 for an empty stream.
    unsigned char last() const { return m_size ? (*this)[m_size - 1] : 0; }
    int lineCount() const { return m_lineBytes ? static_cast<int>((m_size + m_lineBytes - 1) / m_lineBytes) : 0; }
    int lastLine() const { return m_lineBytes ? static_cast<int>(m_size / m_lineBytes) : 0; }
    int lastPos() const { return m_lineBytes ? static_cast<int>(m_size % m_lineBytes) : 0; }
    int lineBytes() const { return static_cast<int>(m_lineBytes); }

private:
    CellStore& m_cells;
    std::size_t m_lineBytes = 0;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

}  // namespace convert::word
