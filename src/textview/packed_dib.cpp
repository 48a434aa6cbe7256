/*
 * Copies a bitmap between a BitmapInfo with separate rows and one contiguous block. packDib
 * appends header, colour table and rows in that order; unpackDib walks the same offsets back after
 * checking the sizes the header claims. Both ask colourTableBytes for the table's length, which
 * decides where the rows begin.
 */
#include "textview/packed_dib.h"

#include "codecs/image/bitmap_layout.h"

#include <algorithm>
#include <cstring>

namespace textview {

namespace img = codecs::image;

std::string packDib(const BitmapInfo& info, std::span<const unsigned char> rows) {
    std::string dib;
    img::appendInfoHeader(dib, info.bmiHeader);
    const int table = img::colourTableBytes(info.bmiHeader);
    dib.append(reinterpret_cast<const char*>(info.bmiColors), static_cast<std::size_t>(std::min<int>(table, sizeof info.bmiColors)));
    dib.append(reinterpret_cast<const char*>(rows.data()), rows.size());
    return dib;
}

bool unpackDib(std::string_view dib, BitmapInfo& info, std::vector<unsigned char>& rows) {
    if (dib.size() < img::kHeaderSize || img::readLe32(dib, 0) != img::kHeaderSize) return false;
    const BITMAPINFOHEADER h = img::readInfoHeader(dib, 0);
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biHeight > img::kMaxHeight) return false;
    if (h.biCompression != 0 && !img::hasBitFields(h)) return false;  // run-length rows
    const std::int64_t stride = img::rowStride(h.biWidth, h.biBitCount);
    const std::size_t table = static_cast<std::size_t>(img::colourTableBytes(h));
    const std::int64_t size = stride * h.biHeight;
    if (stride <= 0 || stride > img::kMaxStride || table > sizeof info.bmiColors) return false;
    // The first test keeps the unsigned subtraction in the second from wrapping when the table is
    // longer than what follows the header.
    if (dib.size() - img::kHeaderSize < table || static_cast<std::int64_t>(dib.size() - img::kHeaderSize - table) < size)
        return false;
    info = BitmapInfo{};
    info.bmiHeader = h;
    // Computed from stride and height, since an uncompressed header may carry 0 here.
    info.bmiHeader.biSizeImage = static_cast<DWORD>(size);
    std::memcpy(info.bmiColors, dib.data() + img::kHeaderSize, table);
    const char* first = dib.data() + img::kHeaderSize + table;
    rows.assign(first, first + size);
    return true;
}

}  // namespace textview
