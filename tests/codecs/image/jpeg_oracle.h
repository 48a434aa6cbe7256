#pragma once
// libjpeg-turbo's cjpeg and djpeg and Pillow as the independent JPEG
// encoder and reference decoder of the tests: pictures are written as
// PNM files in a temporary folder, encoded by cjpeg (or jpeg_oracle.py),
// and decoded by djpeg with the integer DCT and no fancy upsampling, the
// arithmetic closest to the decoder's own.

#include "codecs/image/picture.h"
#include "support/test_paths.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct Pnm {
    int width = 0, height = 0, channels = 0;  // 1 grey, 3 red, green, blue
    std::vector<unsigned char> pixels;        // rows top-down
};

inline std::optional<Pnm> parsePnm(const std::string& data) {
    Pnm pnm;
    if (data.size() < 2 || data[0] != 'P' || (data[1] != '5' && data[1] != '6')) return std::nullopt;
    pnm.channels = data[1] == '5' ? 1 : 3;
    std::size_t at = 2;
    int fields[3];
    for (int& field : fields) {
        while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        field = std::atoi(data.c_str() + at);
        while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) ++at;
    }
    ++at;  // the one blank after the maximum
    pnm.width = fields[0];
    pnm.height = fields[1];
    const std::size_t size = static_cast<std::size_t>(pnm.width) * pnm.height * pnm.channels;
    if (fields[2] != 255 || data.size() < at + size) return std::nullopt;
    pnm.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                      data.begin() + static_cast<std::ptrdiff_t>(at + size));
    return pnm;
}

inline std::string pnmFile(const Pnm& pnm) {
    std::string s = (pnm.channels == 1 ? "P5\n" : "P6\n") + std::to_string(pnm.width) + " " +
                    std::to_string(pnm.height) + "\n255\n";
    s.append(pnm.pixels.begin(), pnm.pixels.end());
    return s;
}

// A picture with what photographs have: smooth gradients, a sharp edge,
// saturated colour and fine texture (a fixed pseudo-random pattern).
inline Pnm syntheticPicture(int width, int height, int channels) {
    Pnm pnm{width, height, channels, {}};
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) & 31) - 16;
            const bool edge = x * 3 > width + y;
            const int base[3] = {edge ? 220 - 3 * y : 30 + 4 * x, 40 + 5 * y, edge ? 60 : 200 - 2 * x};
            for (int c = 0; c < channels; ++c)
                pnm.pixels.push_back(static_cast<unsigned char>(std::clamp(base[c] + noise, 0, 255)));
        }
    }
    return pnm;
}

// cjpeg over `picture` with `args`; nothing when it failed.
inline std::optional<std::string> cjpeg(const TempDir& dir, const Pnm& picture, std::vector<std::string> args) {
    writeHostFile(dir / "in.pnm", pnmFile(picture));
    std::vector<std::string> argv{"cjpeg"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), {"-outfile", dir / "out.jpg", dir / "in.pnm"});
    if (runProcess(argv).exitCode != 0) return std::nullopt;
    return readHostFile(dir / "out.jpg");
}

// jpeg_oracle.py with its arguments; the file it wrote.
inline std::optional<std::string> pillowJpeg(const TempDir& dir, const std::string& kind,
                                             std::vector<std::string> args = {}) {
    std::vector<std::string> argv{"/usr/bin/python3", std::string(DUOPAN_SOURCE_DIR) + "/tests/codecs/image/jpeg_oracle.py",
                                  kind, dir / "pillow.jpg"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (runProcess(argv).exitCode != 0) return std::nullopt;
    return readHostFile(dir / "pillow.jpg");
}

// djpeg's reading of `jpeg`: red, green, blue (grey for one component).
inline std::optional<Pnm> djpeg(const TempDir& dir, const std::string& jpeg) {
    writeHostFile(dir / "ref.jpg", jpeg);
    const ProcessResult run = runProcess({"djpeg", "-dct", "int", "-nosmooth", "-pnm", dir / "ref.jpg"});
    if (run.exitCode != 0) return std::nullopt;
    return parsePnm(run.output);
}

inline int be16(const std::string& f, std::size_t at) {
    return static_cast<unsigned char>(f[at]) << 8 | static_cast<unsigned char>(f[at + 1]);
}

// Offset of the 0xFF of the first segment with marker `code` before the
// entropy-coded data; npos when there is none.
inline std::size_t markerAt(const std::string& f, int code) {
    for (std::size_t at = 2; at + 4 <= f.size() && static_cast<unsigned char>(f[at]) == 0xFF;) {
        const int here = static_cast<unsigned char>(f[at + 1]);
        if (here == code) return at;
        if (here == 0xDA) break;
        at += 2 + static_cast<std::size_t>(be16(f, at + 2));
    }
    return std::string::npos;
}

// Channel c (0 red, 1 green, 2 blue) of pixel (x, y), y counted from the
// top, of a 24-bit bottom-up picture.
inline int pictureSample(const codecs::image::Picture& p, int x, int y, int c) {
    const BITMAPINFOHEADER& h = p.info.bmiHeader;
    const std::size_t stride = (3 * static_cast<std::size_t>(h.biWidth) + 3) / 4 * 4;
    return p.bits[static_cast<std::size_t>(h.biHeight - 1 - y) * stride + 3 * static_cast<std::size_t>(x) + 2 -
                  static_cast<std::size_t>(c)];
}

struct PixelDifference {
    int largest = 0;
    double mean = 0;
};

// How far `p` lies from the reference, over every channel of every pixel.
inline PixelDifference compareWithReference(const codecs::image::Picture& p, const Pnm& ref) {
    PixelDifference d;
    long total = 0;
    for (int y = 0; y < ref.height; ++y) {
        for (int x = 0; x < ref.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int expected = ref.pixels[(static_cast<std::size_t>(y) * ref.width + x) * ref.channels +
                                                (ref.channels == 1 ? 0 : c)];
                const int diff = std::abs(pictureSample(p, x, y, c) - expected);
                d.largest = std::max(d.largest, diff);
                total += diff;
            }
        }
    }
    d.mean = static_cast<double>(total) / (3.0 * ref.width * ref.height);
    return d;
}

}  // namespace test
