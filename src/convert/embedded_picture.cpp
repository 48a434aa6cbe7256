/*
 * Turns a picture's raw bytes into a file the picture loader can open, and hands it over.
 * PdfSaveEmbeddedImage chooses the format, puts a missing header in front and writes the file;
 * loadWorkPicture then runs the loader on it. doc_kind is set before the write, img_tmp_path only
 * after it succeeds.
 */
#include "convert/embedded_picture.h"

#include "convert/byte_fields.h"
#include "platform/file.h"

#include <array>
#include <cstdint>
#include <string>

namespace convert {

namespace {

constexpr int kTiffHeaderBytes = 128;

// A baseline TIFF directory of one strip around fax data: eight entries
// right after the header, the resolution 204/1 right after the entries.
std::string faxTiffHeader(int kClass, bool blackIsOne, int width, int height, std::size_t length) {
    std::string h(kTiffHeaderBytes, '\0');
    h[0] = h[1] = 'I';
    putU16(h, 2, 42);
    putU32(h, 4, 8);
    putU16(h, 8, 8);
    struct Field {
        unsigned tag, type;
        std::uint32_t value;
    };
    const std::array<Field, 8> fields{{{0x0100, 3, static_cast<std::uint32_t>(width)},
                                       {0x0101, 3, static_cast<std::uint32_t>(height)},
                                       {0x0103, 3, static_cast<std::uint32_t>(kClass)},
                                       {0x0106, 3, blackIsOne ? 1u : 0u},
                                       {0x0111, 4, kTiffHeaderBytes},
                                       {0x0117, 4, static_cast<std::uint32_t>(length & 0xFFFFFF)},
                                       {0x011A, 5, 106},
                                       {0x011B, 5, 106}}};
    // The entries follow the two-byte count at 8 and take 12 bytes each, so they end at 10 + 8 *
    // 12 = 106, the offset both resolution entries give.
    std::size_t at = 10;
    for (const Field& f : fields) {
        putU16(h, at, f.tag);
        putU16(h, at + 2, f.type);
        putU32(h, at + 4, 1);
        // A 16-bit value sits in the first half of the four-byte field; the other half stays zero.
        if (f.type == 3) putU16(h, at + 8, f.value & 0xFFFF);
        else putU32(h, at + 8, f.value);
        at += 12;
    }
    putU32(h, 106, 204);
    putU32(h, 110, 1);
    return h;
}

}  // namespace

int PdfSaveEmbeddedImage(Conversion& c, std::string_view data, int kClass, int cmyk, int width, int height) {
    std::string bytes;
    std::string name;
    int loaderFlag = cmyk;
    if (cmyk == -1 || cmyk == -2) {
        c.doc_kind = kKindTiff;
        name = "pdftmp.tif";
        loaderFlag = 0;
        bytes = faxTiffHeader(kClass, cmyk == -2, width, height, data.size());
        bytes += data;
    } else if (byteAt(data, 0) == 0xFF && byteAt(data, 1) >= 0xD0 && byteAt(data, 1) <= 0xEF) {
        c.doc_kind = kKindJpeg;
        name = "pdftmp.jpg";
        loaderFlag = 0;
        // Data that begins with a later segment, such as FF E0, gets the start marker in front.
        if (byteAt(data, 1) != 0xD8) bytes = "\xFF\xD8";
        bytes += data;
        // An Adobe APP14 marker: transform 0 is loaded as CMYK (flag 2); a
        // YCCK transform is written as YCbCr, which the decoder inverts.
        const std::size_t p = byteAt(data, 1) == 0xD8 ? 2 : 0;
        // How far the data is shifted inside bytes: 2 when the start marker was added, else 0. The
        // transform byte so lies at 17 in bytes either way, as 2 + 0 + 15 or 0 + 2 + 15.
        const std::size_t inBytes = bytes.size() - data.size();
        if (byteAt(data, p + 1) == 0xEE && byteAt(data, p + 11) == 0x80) {
            if (data.substr(p + 4, 2) == "Ad" && byteAt(data, p + 15) == 0) loaderFlag = 2;
            else if (byteAt(data, p + 15) == 2) bytes[inBytes + p + 15] = 1;
        }
    } else if (data.starts_with("\x89PNG")) {
        c.doc_kind = kKindPng;
        name = "pdftmp.PNG";
    } else {
        c.doc_kind = kKindBmz;
        name = "pdftmp.TMP";
    }
    const std::string path = pictureWorkFile(c, name);
    // Empty bytes mean that no branch changed the data, so it is written as it came.
    if (platform::writeFileAtomic(path, bytes.empty() ? std::string(data) : bytes) != 0) return 0;
    return loadWorkPicture(c, path, loaderFlag);
}

std::string pictureWorkFile(const Conversion& c, std::string_view name) {
    return c.settings.prog_dir + "\\TMP\\" + std::string(name);
}

int loadWorkPicture(Conversion& c, const std::string& path, int loaderFlag) {
    // Noted before the load, so the path stays known when the loader fails or none is set, which
    // gives -1.
    c.img_tmp_path = path;
    return c.loadImageFile ? c.loadImageFile(path, loaderFlag) : -1;
}

}  // namespace convert
