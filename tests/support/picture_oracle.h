#pragma once
// Pillow (python3-pil) as the independent picture reference of the tests:
// picture_oracle.py writes PNG and GIF files field by field (every colour
// type, depth, filter and interlace, chosen per test) and decodes them with
// Pillow into the pixels the document image must show; it also writes LZW
// TIFF strips through Pillow's libtiff, and checks and decodes the PNG
// files the system writes.

#include <optional>
#include <string>
#include <vector>

namespace test {

struct OraclePicture {
    std::string file;  // the bytes written
    int width = 0, height = 0;
    std::string rgb;      // expected red, green, blue of each pixel, top row first
    std::string mode;     // Pillow's mode of a decoded file ("P", "RGB")
    std::string filters;  // the filter types its rows use, rising ("014")
};

// Writes a "png" or "gif" with the script's key=value options (separated
// by blanks) to `hostPath`; nothing when python failed.
std::optional<OraclePicture> makeOraclePicture(const std::string& kind, const std::string& hostPath,
                                               const std::string& options);

// Pillow's reading of the PNG file at `hostPath` after its chunk CRCs,
// its zlib stream and Adler-32 were checked; nothing when any check or
// the decoding failed.
std::optional<OraclePicture> decodeWithPillow(const std::string& hostPath);

struct OracleLzwStrips {
    std::string strips;  // the LZW strips of the TIFF, joined
    std::string pixels;  // the 8-bit grey pixels they hold
};

// Pillow writes the picture file `sourceHostPath` (any kind it reads) as a
// BMP at `hostPath`: 24 bits, or with `palette` 8 bits through an adaptive
// palette. False when python failed.
bool writeOracleBmp(const std::string& sourceHostPath, const std::string& hostPath, bool palette);

// The pixels Pillow decodes from a picture file, mirrored left to right
// when `mirror`, then turned `quarterTurns` clockwise; `file` stays
// empty. Nothing when python failed.
std::optional<OraclePicture> oraclePixels(const std::string& hostPath, bool mirror, int quarterTurns);

// An 8-bit grey TIFF of width × height with LZW strips, through Pillow;
// `flat` makes every pixel 0.
std::optional<OracleLzwStrips> makeOracleTiffLzw(const std::string& hostPath, int width, int height, bool flat);

}  // namespace test
