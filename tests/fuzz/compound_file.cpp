// The compound-file reader over arbitrary file contents, as the entry runs
// it for the kind the first byte chooses, then the sector cursor along the
// main stream: every chain and directory walk must end, the text must stay
// within its buffer, and the cursor must never leave the file image it
// reads.

#include "convert/compound/compound_reader.h"
#include "convert/compound/sector_cursor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kKinds[] = {convert::kKindExcel, convert::kKindWord, convert::kKindPowerPoint, convert::kKindRichTextWord,
                          convert::kKindMail, convert::kKindUnknown};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<char> out(9000, 'x');
    convert::Conversion c;
    c.settings.indata = 512000;
    c.settings.outdata = 8000;
    c.kind = c.doc_kind = kKinds[data[0] % std::size(kKinds)];
    c.out = {out.data(), out.size(), 0};
    const convert::TableSizes sizes = convert::workingTableSizes(c.doc_kind, 300, 20, 100);
    if (convert::allocateCellStore(c.cells, sizes, 20, 100, SIZE_MAX) != convert::TableFailure::None) std::abort();
    const bool headOnly = c.kind <= convert::kKindExcel;
    c.in_buf = headOnly ? file.substr(0, 2000) : file;
    c.read_size = static_cast<int>(file.size());
    c.readLimit = std::min<std::int64_t>(c.settings.indata, static_cast<std::int64_t>(file.size()));
    c.cfb.sector_count = c.read_size / convert::compound::kSectorBytes;
    const convert::compound::FileReader reader = [&file](std::int64_t pos, char* dst, std::size_t n) {
        if (pos < 0 || static_cast<std::size_t>(pos) >= file.size()) return std::size_t{0};
        const std::size_t count = std::min(n, file.size() - static_cast<std::size_t>(pos));
        std::memcpy(dst, file.data() + pos, count);
        return count;
    };
    const bool goesOn = convert::compound::readCompoundFile(c, reader, static_cast<std::int64_t>(file.size()));
    if (goesOn ? c.out.pos != 0 : c.out.pos >= out.size() || out[c.out.pos] != 0) std::abort();
    if (!goesOn) return 0;
    // The mail converter's way: the cursor over the file image.
    c.in_buf = file;
    convert::compound::CfbSeek(c, 700, convert::compound::stream_pos(c.cells)[convert::compound::kMainStream]);
    unsigned sum = 0;
    for (int i = 0; i < 3000 && c.read_pos >= 0 && c.read_pos < c.read_size && c.read_stop == 0; ++i) {
        sum += static_cast<unsigned char>(c.in_buf[static_cast<std::size_t>(c.read_pos)]);
        if (i % 100 == 99) convert::compound::CfbSkip(c, static_cast<int>(sum % 2000));
        else convert::compound::CfbNextByte(c);
    }
    return 0;
}
