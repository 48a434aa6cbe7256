// The document's PNG and GIF readers: thin entries into codecs/image that
// take the decoded picture over as the document image. The picture cap is
// bmpdata, the memory the settings give a picture; a shortage of memory is
// the one failure shown in a box, every other one is left to the caller.
#include "doc/pkd_doc.h"

#include "codecs/image/gif_reader.h"
#include "codecs/image/image_error.h"
#include "codecs/image/picture_crop.h"
#include "codecs/image/png_chunk.h"
#include "codecs/image/png_reader.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>

namespace {

void showPictureStatus(CPkdDoc& doc, const char* format, int value) {
    if (!doc.ui) return;
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    doc.ui->setStatusText(platform::kPaneRuler, text);
}

// False after a failed load (a memory shortage is told in a box), or when
// the crop of a running macro leaves no pixel; else the picture is cropped.
bool loaded(CPkdDoc& doc, codecs::image::PictureLoad& load) {
    if (load.error.empty()) return codecs::image::cropPicture(load.picture, doc.MacroCrop());
    if (load.error == codecs::image::kErrMemory && doc.ui)
        doc.ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK);
    return false;
}

}  // namespace

int CPkdDoc::LoadPng(std::string_view bytes) {
    codecs::image::PictureLoad load = codecs::image::readPng(bytes, bmpdata);
    if (!loaded(*this, load)) return -1;
    TakeImage(std::move(load.picture));
    if (macro_state == 0) showPictureStatus(*this, "Ping %d bit", img_info.bmiHeader.biBitCount);
    return 0;
}

int CPkdDoc::LoadGif(std::string_view bytes) {
    codecs::image::GifLoad load = codecs::image::readGif(bytes, bmpdata);
    if (!loaded(*this, load)) return -1;
    TakeImage(std::move(load.picture));
    // Shown while a key macro runs as well.
    showPictureStatus(*this, "GIF %d bit", load.minCodeBits);
    return 0;
}

bool CPkdDoc::PngChunkCrc(std::size_t start, std::size_t end, std::span<unsigned char> buf) {
    return codecs::image::storePngChunkCrc(start, end, buf);
}
