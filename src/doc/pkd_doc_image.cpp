// The document's entry into the picture readers: LoadImageFile opens the
// file, releases the previous picture, hands the bytes to the reader of
// their format (codecs/image) and takes the decoded picture over as the
// document image. The readers decide nothing about the document; the
// limits (bmpfile, the crop margins of a running macro) come from here.
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_open_call.h"
#include "doc/view_request.h"
#include "platform/status_pane.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/bmp_reader.h"
#include "codecs/image/bmz_reader.h"
#include "codecs/image/image_error.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int kOpenAttempts = 10;
constexpr std::chrono::milliseconds kOpenRetryWait{100};
constexpr std::int64_t kBmzBufferSpare = 1000;

// Opens for reading, trying again while another program holds the file.
bool openWithRetry(platform::File& file, const std::string& path) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kOpenRetryWait);
        if (file.open(path, platform::File::Mode::Read) == 0) return true;
    }
    return false;
}

// The type the first bytes show, whatever the extension said.
int typeByContent(platform::File& file, int type) {
    char head[10] = {};
    const std::size_t n = file.read(head, sizeof head);
    file.seek(0, SEEK_SET);
    if (n >= 2 && head[0] == 'B' && head[1] == 'M') return doc::kKindBmp;
    if (n >= 2 && head[0] == 'G' && head[1] == 'I') return doc::kKindGif;
    return type;
}

void showStatus(CPkdDoc& doc, const char* format) {
    if (doc.macro_state != 0 || !doc.ui) return;
    char text[32];
    std::snprintf(text, sizeof text, format, doc.img_info.bmiHeader.biBitCount);
    doc.ui->setStatusText(platform::kPaneRuler, text);
}

}  // namespace

codecs::image::CropMargins CPkdDoc::MacroCrop() const {
    if (macro_state <= 0) return {};
    return {std::max(macro_vals[0], 0), std::max(macro_vals[1], 0), std::max(macro_vals[2], 0),
            std::max(macro_vals[3], 0)};
}

void CPkdDoc::ReleaseImage() {
    if (img_bits_owner == 1) std::vector<unsigned char>().swap(img_bits);
    img_alloc_size = 0;
    img_bits_owner = 0;
}

void CPkdDoc::TakeImage(codecs::image::Picture&& picture) {
    img_info = picture.info;
    img_bits = std::move(picture.bits);
    img_bits_owner = 1;
    img_alloc_size = static_cast<int>(img_bits.size());
    const BITMAPINFOHEADER& h = img_info.bmiHeader;
    img_hdr_size = codecs::image::headerBytes(h);
    img_bits_size = static_cast<int>(std::min<std::int64_t>(h.biSizeImage, bmpdata));
    img_src_w = h.biWidth;
    img_src_h = h.biHeight;
    img_refresh = 1;
}

int CPkdDoc::LoadImageFile(std::string path, int cmyk) {
    jpeg_cmyk = cmyk;
    int type = FileTypeOfName(path);
    if (img_refresh != 0) return -1;
    platform::File file;
    if (!openWithRetry(file, path)) return -1;
    std::int64_t length = file.size();
    if (length > bmpfile) {
        if (type != doc::kKindBmp) return -3;
        length = bmpfile;
    }
    if (length <= 0) return -1;
    ReleaseImage();
    type = typeByContent(file, type);
    if (type == doc::kKindWmf || type == doc::kKindEmf) {
        src_path = path;
        view_req = doc::kViewReqLoadedMetafile;
        return 0;
    }
    const bool reader = type == doc::kKindPng || type == doc::kKindGif || type == doc::kKindBmz || type == doc::kKindJpeg;
    if (!reader && type > doc::kKindBmp) return -1;  // the other readers join here as they are built
    std::string bytes(static_cast<std::size_t>(length), '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    file.close();
    switch (type) {
    case doc::kKindPng: return LoadPng(bytes);
    case doc::kKindGif: return LoadGif(bytes);
    case doc::kKindJpeg: return LoadJpeg(bytes) ? 0 : -1;
    case doc::kKindBmz: return LoadBmz(bytes);
    default: return LoadBmp(bytes);
    }
}

int CPkdDoc::LoadBmp(std::string_view bytes) {
    codecs::image::PictureLoad load = codecs::image::readBmp(bytes, {bmpfile, MacroCrop()});
    if (!load.error.empty()) return -1;
    TakeImage(std::move(load.picture));
    showStatus(*this, "Bitmap %d bit");
    return 0;
}

int CPkdDoc::LoadBmz(std::string_view bytes) {
    // The size the archive states bounds the picture as bmpdata allows:
    // the local header's size here, the directory's, which is the one
    // decoded, in the reader.
    const std::int64_t mostEntry = static_cast<std::int64_t>(bmpdata) - kBmzBufferSpare - 1;
    const auto refuseSize = [this] {
        if (ui) ui->messageBox(res::LoadStr(res::kStrUnsupportedFormat), "", platform::MB_OK);
        return -1;
    };
    if (mostEntry < 0 || codecs::image::bmzStatedSize(bytes) > mostEntry) return refuseSize();
    codecs::image::PictureLoad load =
        codecs::image::readBmz(bytes, {bmpfile, MacroCrop()}, static_cast<std::uint64_t>(mostEntry));
    if (load.error == codecs::image::kErrEntryTooLarge) return refuseSize();
    if (!load.error.empty()) {
        out_pos = doc::appendText(aux_buf, out_pos, res::LoadString(res::kStrCannotOpen));
        return -1;
    }
    TakeImage(std::move(load.picture));
    showStatus(*this, "Bitmap(zip) %d bit");
    return 0;
}
