#pragma once
// Metafiles written record by record for tests: Windows metafile records
// of 16-bit words (with the optional placeable header) and enhanced
// metafile records of 32-bit values, each file ended by its end record.

#include "platform/win_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

inline std::string le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> 8 * i);
    return out;
}

// A record of `words`, then `tail` padded to a whole word.
inline std::string wmfRecord(std::uint16_t function, const std::vector<int>& words, const std::string& tail = "") {
    const std::size_t size = 3 + words.size() + (tail.size() + 1) / 2;
    std::string out = le(static_cast<std::uint32_t>(size), 4) + le(function, 2);
    for (int w : words) out += le(static_cast<std::uint32_t>(w), 2);
    return out + tail + std::string(tail.size() % 2, '\0');
}

// The 18-byte header, the records and the end record.
inline std::string wmf(const std::vector<std::string>& records, int objects = 16) {
    std::string body;
    for (const std::string& r : records) body += r;
    body += wmfRecord(0, {});
    return le(1, 2) + le(9, 2) + le(0x300, 2) + le(static_cast<std::uint32_t>(9 + body.size() / 2), 4) +
           le(static_cast<std::uint32_t>(objects), 2) + le(100, 4) + le(0, 2) + body;
}

// The placeable header of a box in metafile units and its units per inch.
inline std::string placeable(const RECT& box, std::uint32_t unitsPerInch) {
    std::string out = le(0x9AC6CDD7, 4) + le(0, 2);
    for (int v : {box.left, box.top, box.right, box.bottom}) out += le(static_cast<std::uint32_t>(v), 2);
    // Units per inch with the reserved word after it, the rest reserved, the checksum.
    return out + le(unitsPerInch, 4) + le(0, 2) + le(0, 2);
}

inline std::string emfRecord(std::uint32_t type, const std::vector<std::int32_t>& values, const std::string& tail = "") {
    std::string body;
    for (std::int32_t v : values) body += le(static_cast<std::uint32_t>(v), 4);
    body += tail;
    body.resize((body.size() + 3) / 4 * 4, '\0');
    return le(type, 4) + le(static_cast<std::uint32_t>(8 + body.size()), 4) + body;
}

// The header (the frame in hundredths of a millimetre, the reference
// device in pixels and millimetres), the records and the end record. By
// default a frame of 100 × 50 mm on a device of 10 pixels a millimetre.
inline std::string emf(const std::vector<std::string>& records, const RECT& frame = {0, 0, 10000, 5000},
                       SIZE pixels = {1000, 500}, SIZE millimetres = {100, 50}) {
    std::string body;
    for (const std::string& r : records) body += r;
    body += emfRecord(14, {0, 0, 20});
    const std::string header = emfRecord(1, {0, 0, pixels.cx - 1, pixels.cy - 1, frame.left, frame.top, frame.right,
                                             frame.bottom, 0x464D4520, 0x10000, 0, 0, 0, 0, 0, 0, pixels.cx, pixels.cy,
                                             millimetres.cx, millimetres.cy});
    return header + body;
}

}  // namespace test
