// The document's entry into the picture readers: LoadImageFile opens the
// file, releases the previous picture, hands the bytes to the reader its
// kind has in the table below (codecs/image, one entry shape for all) and
// takes the decoded picture over as the document image. The readers decide
// nothing about the document; the limits (bmpfile, bmpdata, the crop
// margins of a running macro, the CMYK mark) come from here, and so do the
// status text and the message of a failure.
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_open_call.h"
#include "doc/view_request.h"
#include "platform/status_pane.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/image_error.h"
#include "codecs/image/picture_read.h"
#include "convert/file_kind.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>

namespace {

constexpr int kOpenAttempts = 10;
constexpr std::chrono::milliseconds kOpenRetryWait{100};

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
    if (n >= 2 && head[0] == 'B' && head[1] == 'M') return convert::kKindBmp;
    if (n >= 2 && head[0] == 'G' && head[1] == 'I') return convert::kKindGif;
    if (n >= 4 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0))
        return convert::kKindTiff;
    return type;
}

struct PictureReaderRow {
    int kind;
    codecs::image::PictureReader read;
    bool statusInMacro;  // the status is shown while a key macro runs too
    bool failureText;    // a failed read puts string 237 into aux_buf
};

// The readers by file kind; kinds up to the BMP's are read as BMP files.
constexpr PictureReaderRow kPictureReaders[] = {
    {convert::kKindBmp, codecs::image::readBmpPicture, false, false},
    {convert::kKindJpeg, codecs::image::readJpegPicture, false, false},
    {convert::kKindPng, codecs::image::readPngPicture, false, false},
    {convert::kKindGif, codecs::image::readGifPicture, true, false},
    {convert::kKindTiff, codecs::image::readTiffPicture, true, false},
    {convert::kKindBmz, codecs::image::readBmzPicture, false, true},
};

const PictureReaderRow* readerOf(int kind) {
    if (kind <= convert::kKindBmp) return &kPictureReaders[0];
    const auto row = std::find_if(std::begin(kPictureReaders), std::end(kPictureReaders),
                                  [kind](const PictureReaderRow& r) { return r.kind == kind; });
    return row == std::end(kPictureReaders) ? nullptr : row;
}

// What the user learns of a failed read: a shortage of memory and a
// compressed bitmap beyond bmpdata in a box, the other failures of a
// reader whose row says so as text.
void tellFailure(CPkdDoc& doc, const PictureReaderRow& row, const std::string& error) {
    if (error == codecs::image::kErrMemory || error == codecs::image::kErrEntryTooLarge) {
        const int id = error == codecs::image::kErrMemory ? res::kStrMemory : res::kStrUnsupportedFormat;
        if (doc.ui) doc.ui->messageBox(res::LoadStr(id), "", platform::MB_OK);
    } else if (row.failureText) {
        doc.out_pos = doc::appendText(doc.aux_buf, doc.out_pos, res::LoadString(res::kStrCannotOpen));
    }
}

}  // namespace

codecs::image::CropMargins CPkdDoc::MacroCrop() const {
    if (macro_state <= 0) return {};
    return {std::max(macro_vals[0], 0), std::max(macro_vals[1], 0), std::max(macro_vals[2], 0),
            std::max(macro_vals[3], 0)};
}

void CPkdDoc::ReleaseImage() {
    if (img_bits_owner == 1) codecs::image::PictureBits().swap(img_bits);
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
        if (type != convert::kKindBmp) return -3;
        length = bmpfile;
    }
    if (length <= 0) return -1;
    ReleaseImage();
    type = typeByContent(file, type);
    if (type == convert::kKindWmf || type == convert::kKindEmf) {
        src_path = path;
        view_req = doc::kViewReqLoadedMetafile;
        return 0;
    }
    if (!readerOf(type)) return -1;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    file.close();
    return LoadPicture(type, bytes);
}

int CPkdDoc::LoadPicture(int kind, std::string_view bytes) {
    const PictureReaderRow* row = readerOf(kind);
    if (!row) return -1;
    codecs::image::PictureRead read = row->read(bytes, {bmpfile, bmpdata, MacroCrop(), jpeg_cmyk > 0});
    // A reader may name what it found also when it then refuses the picture.
    if (!read.status.empty() && (macro_state == 0 || row->statusInMacro) && ui)
        ui->setStatusText(platform::kPaneRuler, read.status);
    if (!read.error.empty()) {
        tellFailure(*this, *row, read.error);
        return -1;
    }
    if (read.components == 1) jpeg_cmyk = 0;
    TakeImage(std::move(read.picture));
    return 0;
}

int CPkdDoc::LoadJpeg(std::string_view bytes) { return LoadPicture(convert::kKindJpeg, bytes) == 0 ? 1 : 0; }
