// A presentation stream of arbitrary bytes where the compound-file step
// puts it, through the record walk and the page layout (or the older and
// salvage roads): the first byte chooses vertical rules, the source view
// and a small slot buffer. The text must stay within the output buffer and
// end with its zero.

#include "convert/file_kind.h"
#include "convert/powerpoint/ppt_to_text.h"
#include "convert/sheet/cell_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::vector<char> out(200000, 'x');
    convert::Conversion c;
    c.doc_kind = c.kind = convert::kKindPowerPoint;
    c.settings.vrule = (data[0] & 0x01) != 0;
    c.settings.src_view = (data[0] & 0x02) != 0 ? 2 : 0;
    if ((data[0] & 0x04) != 0) {
        c.settings.n_tbl = 300;
        c.settings.n_char = 12;
    }
    const convert::ConversionSettings& s = c.settings;
    if (convert::allocateCellStore(c.cells, convert::workingTableSizes(c.doc_kind, s.n_tbl, s.n_char, s.r_tbl), s.n_char, s.r_tbl,
                                   SIZE_MAX) != convert::TableFailure::None)
        std::abort();
    c.in_buf.assign(512, '\0');
    c.in_buf.append(reinterpret_cast<const char*>(data + 1), size - 1);
    c.read_size = static_cast<int>(c.in_buf.size());
    c.cfb.sector_count = c.read_size / 512;
    c.out = {out.data(), out.size(), 0};
    out[0] = 0;
    convert::powerpoint::convertPowerPointFile(c);
    if (c.out.pos >= out.size() || out[c.out.pos] != 0) std::abort();
    return 0;
}
