// RTF to text over arbitrary bytes, in the body and the source views: the
// pass must stay within its input and two bytes short of the output limit.

#include "convert/rtf/rtf_to_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<char> out(9000, 'x');
    convert::Conversion c;
    c.settings.outdata = 4000;
    c.settings.src_view = data[0] % 5;
    c.settings.vrule = (data[0] & 0x10) != 0;
    c.settings.shift_down = (data[0] & 0x20) != 0;
    c.in_buf.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    c.read_size = static_cast<int>(size - 1);
    c.out = {out.data(), out.size(), 0};
    convert::rtf::convertRtfFile(c);
    if (c.out.pos > 4000 || out[c.out.pos] != 0) std::abort();
    return 0;
}
