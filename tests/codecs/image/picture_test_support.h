#pragma once
// What the PNG and GIF reader tests share: the red, green and blue of
// every pixel of a decoded picture (palette indices looked up), the form
// the picture oracle gives; a fixture that makes oracle pictures in a
// folder of its own; and the row of a table of refused files.

#include "codecs/image/bmp_test_support.h"
#include "support/test_paths.h"
#include "codecs/image/picture.h"
#include "support/picture_oracle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {

// Top row first, three bytes a pixel.
inline std::string pictureRgb(const codecs::image::Picture& pic) {
    const BITMAPINFOHEADER& h = pic.info.bmiHeader;
    std::string rgb;
    for (int y = 0; y < h.biHeight; ++y) {
        for (int x = 0; x < h.biWidth; ++x) {
            std::uint32_t v = pixelOf(h, pic.bits, x, y);
            if (h.biBitCount <= 8) {
                const RGBQUAD& e = pic.info.bmiColors[v];
                v = static_cast<std::uint32_t>(e.rgbRed << 16 | e.rgbGreen << 8 | e.rgbBlue);
            }
            rgb += static_cast<char>(v >> 16);
            rgb += static_cast<char>(v >> 8);
            rgb += static_cast<char>(v);
        }
    }
    return rgb;
}

// A committed fixture of the image codecs (tests/data/codecs/image).
inline std::string imageFixture(const std::string& name) {
    return readHostFile(std::string(DUOPAN_TEST_DATA) + "/codecs/image/" + name);
}

class PictureOracleTest : public ::testing::Test {
protected:
    TempDir dir;
    // A "png" or "gif" of the oracle's options.
    OraclePicture make(const char* kind, const std::string& options) {
        auto picture = makeOraclePicture(kind, dir / "picture", options);
        if (!picture) ADD_FAILURE() << "picture_oracle.py failed";
        return picture.value_or(OraclePicture{});
    }
};

struct RefusedFile {
    const char* what;
    std::string file;
    std::int64_t cap;  // the picture cap the reader gets
    const char* code;
};

}  // namespace test
