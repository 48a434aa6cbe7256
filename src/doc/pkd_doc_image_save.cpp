// The document's entries into the picture writers: SaveImageAs brings the
// rows to the depth a save code needs and WriteImageFile writes them;
// ConvertImageToBmp loads any readable picture and writes it as a BMP
// file.
#include "doc/pkd_doc.h"

#include "codecs/archive/one_entry_zip.h"
#include "codecs/image/bmp_writer.h"
#include "codecs/image/colour_convert.h"
#include "codecs/image/jpeg_writer.h"
#include "codecs/image/png_writer.h"
#include "doc/view_request.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>
#include <ctime>
#include <new>

namespace {

using namespace doc;

constexpr const char kBmzEntryName[] = "Pelkad1.bmp";

int targetBitsOf(int format) {
    switch (format) {
    case kPicturePng1Bit: return 1;
    case kPicturePng4Bit: return 4;
    case kPicturePng8Bit: return 8;
    default: return 24;
    }
}

bool isReducedPng(int format) { return format >= kPicturePng1Bit; }

// The extension of an enciphered picture file the writers refuse, in its
// four-character form (".+png", "+jpeg" counted as ".+jpg"), or empty.
std::string encipheredExtension(const std::string& path) {
    if (path.size() < 5) return {};
    const std::string tail = platform::makeLower(path.substr(path.size() - 5));
    if (tail == "+jpeg") return ".+jpg";
    for (const char* e : {".+png", ".+jpg", ".+bmp", ".+bmz"})
        if (tail == e) return tail;
    return {};
}

}  // namespace

bool CPkdDoc::SaveImageAs(std::span<const unsigned char> bits, const BitmapInfo& info, const std::string& path,
                          int format) {
    BitmapInfo written = info;
    const int source = info.bmiHeader.biBitCount;
    const int target = targetBitsOf(format);
    const bool asIs = format < kPicturePng || (source == 24 && !isReducedPng(format)) ||
                      (source == target && isReducedPng(format));
    bool saved = false;
    try {
        std::vector<unsigned char> converted;
        if (!asIs) {
            std::vector<unsigned char> rows24 = source == 24 ? std::vector<unsigned char>(bits.begin(), bits.end())
                                                             : codecs::image::expandTo24Bit(bits, written);
            converted = target == 24 ? std::move(rows24) : codecs::image::reduceColours(rows24, written, target);
        }
        saved = WriteImageFile(asIs ? bits : converted, written, path,
                               isReducedPng(format) ? kPicturePng : format);
    } catch (const std::bad_alloc&) {
        if (ui) ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    // A file that could not be written keeps its own time as well.
    std::int64_t mtime = 0;
    if (saved && keep_date == 1 && platform::getModificationTime(path, mtime) == 0)
        platform::setModificationTime(path, open_mtime);
    return saved;
}

bool CPkdDoc::WriteImageFile(std::span<const unsigned char> rows, const BitmapInfo& info, const std::string& path,
                             int format) {
    const std::string refused = encipheredExtension(path);
    if (!refused.empty()) {
        char text[256];
        std::snprintf(text, sizeof text, res::LoadString(res::kStrCannotSaveInFormat).c_str(), refused.substr(1).c_str(),
                      refused.substr(2).c_str());
        if (ui) ui->messageBox(text, "", platform::MB_OK);
        return false;
    }
    if (format == kPicturePng || isReducedPng(format)) {
        // The PNG is written at the header's depth; a reduced code given
        // here has its rows reduced already.
        const std::string png = codecs::image::pngFileBytes(rows, info);
        return !png.empty() && WriteImageBytes(path, png);
    }
    if (format > kPicturePng) {
        // A picture that cannot be encoded leaves the target as it was.
        const std::string jpeg = codecs::image::jpegFileBytes(rows, info, format - kPicturePng);
        return !jpeg.empty() && WriteImageBytes(path, jpeg);
    }
    const std::string bmp = codecs::image::bmpFileBytes(info, rows);
    if (format != kPictureBmz) return WriteImageBytes(path, bmp);
    // The compressed bitmap is the BMP as the one entry of a ZIP archive,
    // written straight to the target by the archive codec's own writer.
    const codecs::archive::ZipArchive zip = codecs::archive::writeDeflatedZip(kBmzEntryName, bmp, std::time(nullptr));
    return zip.error.empty() && WriteImageBytes(path, zip.bytes);
}

bool CPkdDoc::WriteImageBytes(const std::string& path, std::string_view bytes) {
    const int error = platform::writeFileAtomic(path, bytes);
    if (error != 0) ShowWriteFailure(error, path);
    return error == 0;
}

int CPkdDoc::ConvertImageToBmp(const std::string& source, const std::string& target) {
    std::string picture = source;
    const std::size_t dot = source.rfind('.');
    if (dot != std::string::npos && dot + 1 < source.size() &&
        (source[dot + 1] == '+' || source[dot + 1] == '-' || source[dot + 1] == '=')) {
        if (CipherFileContents(0, source, "") > -2) {
            doc_kind = FileTypeOfName(src_path);
            if (src_view != 1) picture = src_path;
        }
    }
    const int saved = img_refresh;
    img_refresh = 0;
    if (LoadImageFile(picture, 0) < 0) return -1;
    img_refresh = saved;
    // A metafile is only recorded for the text pane: there is no picture.
    if (img_bits_owner != 1) return -1;
    return platform::writeFileAtomic(target, codecs::image::bmpFileBytes(img_info, img_bits)) == 0 ? 0 : -1;
}
