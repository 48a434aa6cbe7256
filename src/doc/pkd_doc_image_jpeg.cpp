// The document's JPEG reader: the codec decodes the file into a 24-bit
// picture, which becomes the document image; the status pane names the
// number of components.
#include "codecs/image/jpeg_reader.h"
#include "doc/pkd_doc.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <string>

int CPkdDoc::LoadJpeg(std::string_view bytes) {
    codecs::image::JpegLoad load = codecs::image::readJpeg(bytes, bmpdata);
    if (load.result != 0) {
        if (load.bitmapMemoryFailed && ui) ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK);
        return 0;
    }
    if (load.components == 1) jpeg_cmyk = 0;
    TakeImage(std::move(load.picture));
    if (macro_state == 0 && ui) {
        std::string text = "Jpeg " + std::to_string(load.components) + " color";
        if (jpeg_cmyk > 0) text += " cmy";
        ui->setStatusText(platform::kPaneRuler, text);
    }
    return 1;
}
