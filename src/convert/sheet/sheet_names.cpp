/*
 * Decodes a stored name with one index over two loops: the first converts leading multi-byte
 * characters, the second copies bytes up to the zero. Where the index stops becomes bytesRead.
 */
#include "convert/sheet/sheet_names.h"

#include "convert/char_convert.h"

#include <algorithm>

namespace convert::sheet {

namespace {

constexpr int kUtf8Mode = 5;

unsigned char byteOf(const std::array<char, kSheetNameBytes>& name, int i) {
    // Zero past the end lets the conversion look two bytes ahead of a character at the array's
    // end.
    return i < kSheetNameBytes ? static_cast<unsigned char>(name[static_cast<std::size_t>(i)]) : 0;
}

}  // namespace

ShownName shownSheetName(const std::array<char, kSheetNameBytes>& name) {
    ShownName shown;
    int i = 0;
    if (byteOf(name, 0) >= 0xE0 && byteOf(name, 3) >= 0xE0) {
        while (i < kSheetNameBytes && byteOf(name, i) >= 0xC0) {
            unsigned char sjis[2] = {0, 0};
            const int used = ConvertCharToSjis(byteOf(name, i), byteOf(name, i + 1), byteOf(name, i + 2), kUtf8Mode, 0, false, sjis);
            if (sjis[0] != 0) shown.text += static_cast<char>(sjis[0]);
            if (sjis[1] != 0) shown.text += static_cast<char>(sjis[1]);
            i += 1 + used;
        }
    }
    for (; i < kSheetNameBytes; ++i) {
        const char byte = name[static_cast<std::size_t>(i)];
        if (byte == 0) {
            // Counts the zero as read: "abc" gives 4.
            ++i;
            break;
        }
        shown.text += byte;
    }
    shown.bytesRead = std::min(i, kSheetNameBytes);
    return shown;
}

}  // namespace convert::sheet
