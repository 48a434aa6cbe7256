#pragma once
// The Windows bitmap header and palette types: BITMAPINFOHEADER followed
// by up to 256 palette entries, as the image codecs fill them for the
// document image and the BMP writer stores them.

#include "platform/win_types.h"

#include <cstdint>

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BitmapInfo {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};
