/*
 * Resets and sizes the PDF tables, then runs the object-stream pass and the object scan over them
 * in that order, turning a failed allocation into a message in the output text.
 */
#include "convert/pdf/pdf_road.h"

#include "convert/char_convert.h"
#include "convert/pdf/pdf_object_scan.h"
#include "convert/pdf/pdf_object_streams.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

namespace convert::pdf {
namespace {

constexpr int kMinStreamCapacity = 2000000;

void makeTables(PdfTables& t, int cfmax) {
    t = PdfTables{};
    t.obj_offset.assign(kPdfMaxObjects, 0);
    t.obj_flags.assign(kPdfMaxObjects, 0);
    t.obj_aux.assign(kPdfMaxObjects, 0);
    t.fonts.slot_obj.assign(kPdfResourceSlots, 0);
    t.fonts.uni_map.assign(kPdfUniMapSize, 0);
    BuildCidToSjisTable(t.fonts.cid.start, t.fonts.cid.sjis, t.fonts.cid.sym);
    t.cfmax = cfmax;
}

}  // namespace

int PdfStreamCapacity(const Conversion& c) {
    const std::int64_t byLimit = std::min<std::int64_t>(std::int64_t{c.settings.bmpdata}, c.readLimit * 64);
    // A read limit of 100,000 allows 6,400,000 bytes if the picture memory is larger; a limit of
    // 20,000 gives 1,280,000, which is raised to 2,000,000. The upper bound keeps the result
    // within int.
    return static_cast<int>(std::clamp<std::int64_t>(byLimit, kMinStreamCapacity, INT32_MAX - 20000));
}

PdfStart PdfPrepare(Conversion& c) {
    c.out.pos = 0;
    c.read_pos = 0;
    const int cfmax = PdfStreamCapacity(c);
    try {
        makeTables(c.pdf, cfmax);
        PdfUnpackObjectStreams(c);
        PdfScanObjects(c);
    } catch (const std::bad_alloc&) {
        // The partly built tables are released first, so that building the message has memory to
        // work with.
        c.pdf = PdfTables{};
        appendText(c.out, res::LoadString(res::kStrMemory) + " 011 cfmax = " + std::to_string(cfmax));
        return PdfStart::noMemory;
    }
    c.read_pos = 0;
    return c.pdf.encrypted ? PdfStart::encrypted : PdfStart::walk;
}

}  // namespace convert::pdf
