// HTML and spreadsheet XML to text over arbitrary bytes, in the text and
// source forms, with a small table grid so that its pieces and write-outs
// are reached: the text must stay within the output buffer and end with
// its zero.

#include "convert/html/html_to_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::vector<char> out(9000, 'x');
    convert::Conversion c;
    c.settings.outdata = 4000;
    c.settings.n_tbl = 300 + data[1] * 40;
    c.settings.src_view = (data[0] & 0x01) != 0 ? 2 : 0;
    c.settings.vrule = (data[0] & 0x02) != 0;
    c.settings.html_mode = (data[0] >> 2) & 0x01;
    c.settings.ascii_fixed = (data[0] & 0x08) != 0;
    c.settings.txtsiz = (data[0] >> 4) & 0x07;
    c.in_buf.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    c.out = {out.data(), out.size(), 0};
    const int htmlOpt = data[1] % 3;
    const int length = (data[0] & 0x80) != 0 ? convert::html::XmlToText(c, htmlOpt, static_cast<int>(size))
                                              : convert::html::HtmlToText(c, htmlOpt, static_cast<int>(size));
    if (length < 0 || static_cast<std::size_t>(length) >= out.size() || out[static_cast<std::size_t>(length)] != 0) std::abort();
    return 0;
}
