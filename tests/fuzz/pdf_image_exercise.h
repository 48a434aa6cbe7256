#pragma once
// What the PDF image path's fuzz target does, shared with the replay test
// of its corpus and with the PDF image tests: a picture asked for by its
// label, its object read as the page walk reads it from the picture
// request on (the picture and filter keys, the colour space, the stream
// and its end, up to "endobj"), and the picture extracted into the work
// folder. Bounds it must keep are checked with abort().

#include "convert/conversion.h"
#include "convert/pdf/pdf_colour_space.h"
#include "convert/pdf/pdf_image_extract.h"
#include "convert/pdf/pdf_image_keys.h"
#include "convert/pdf/pdf_streams.h"
#include "fuzz/pdf_exercise.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The asked picture's object read from the picture request on (jump_target
// and jump_kind set, PdfPrepare run); what its stream's end did.
inline convert::pdf::PdfPictureEnd walkAskedPicture(convert::Conversion& c) {
    namespace pdf = convert::pdf;
    constexpr int kDepth = 1;  // the request's walk starts at depth 1
    if (!pdf::PdfStartPictureRequest(c)) return pdf::PdfPictureEnd::other;
    while (c.read_pos < c.read_size) {
        const int at = c.read_pos;
        const std::string_view rest = std::string_view(c.in_buf).substr(static_cast<std::size_t>(at), 6);
        if (rest == "endobj") break;
        if (rest[0] == '/') {
            if (!pdf::PdfNoteFilter(c, at)) {
                const pdf::PdfImageKeyStep step = pdf::PdfImageKey(c, at);
                if (step == pdf::PdfImageKeyStep::imageSubtype) pdf::PdfImageSubtype(c, at, c.jump_target, kDepth);
            }
        } else if (rest.starts_with("orSpac")) {
            pdf::PdfColourSpaceRule(c);
        } else {
            pdf::PdfNoteAskedPicture(c, kDepth);
            if (pdf::PdfStreamStart(c)) {
                pdf::PdfCollectStream(c);
                const pdf::PdfStreamEnd end = pdf::PdfEndStream(c);
                const pdf::PdfPictureEnd picture = pdf::PdfPictureAtStreamEnd(c, kDepth, end.n);
                if (picture != pdf::PdfPictureEnd::other) return picture;
            }
        }
        if (c.read_pos <= at) c.read_pos = at + 1;
    }
    return pdf::PdfPictureEnd::other;
}

// The objects of the prepared file the object scan recorded a picture
// size for, at most `most` of them.
inline std::vector<int> pictureObjects(const convert::Conversion& c, std::size_t most) {
    std::vector<int> found;
    for (int n = 1; n < convert::kPdfMaxObjects && found.size() < most; ++n)
        if ((c.pdf.obj_flags[static_cast<std::size_t>(n)] & 0xFF00) != 0) found.push_back(n);
    return found;
}

// Each picture of `bytes` (the first four) asked for with the letter
// `letter`, its work files written under the system folder `progDir`.
inline void extractPdfPictures(std::string_view bytes, const std::string& progDir, int letter) {
    std::vector<char> out(4096);
    std::vector<int> objects;
    for (std::size_t i = 0;; ++i) {
        convert::Conversion c;
        c.out = {out.data(), out.size(), 0};
        c.settings.prog_dir = progDir;
        c.settings.bmpdata = 4 << 20;
        loadPdf(c, bytes, static_cast<std::int64_t>(bytes.size()));
        if (convert::pdf::PdfPrepare(c) != convert::pdf::PdfStart::walk) return;
        if (i == 0) objects = pictureObjects(c, 4);
        if (i >= objects.size()) return;
        c.jump_target = objects[i];
        c.jump_kind = letter;
        const convert::pdf::PdfPictureEnd end = walkAskedPicture(c);
        if (end == convert::pdf::PdfPictureEnd::extracted && (c.jump_target < 100000 || !c.pdf.stream_buf.empty()))
            std::abort();
    }
}

}  // namespace fuzz
