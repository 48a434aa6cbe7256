/*
 * Finds the registered picture 100 in the gathered streams, copies its bytes and passes them to
 * the picture writer. It relies on the registry the record walk has filled, so it has to run after
 * the walk.
 */
#include "convert/powerpoint/picture_request.h"

#include "convert/compound/compound_file.h"
#include "convert/embedded_picture.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

namespace convert::powerpoint {

namespace {

constexpr int kMemorySite = 8;
constexpr std::size_t kRecordHeader = 8;
constexpr std::size_t kBlipHeaderSearch = 100;
constexpr std::size_t kCopySpare = 1000;
constexpr std::size_t kNoPicturesStream = 512;

std::size_t picturesStreamStart(const Conversion& c) {
    if (c.cells.cell_row.size() <= static_cast<std::size_t>(compound::kPictures)) return kNoPicturesStream;
    const int start = compound::stream_pos(c.cells)[compound::kPictures];
    return start > 0 ? static_cast<std::size_t>(start) : kNoPicturesStream;
}

}  // namespace

bool handRequestedPicture(Conversion& c) {
    const std::size_t n = kSelfServedPicture - 1;
    const int size = c.pictures.pic_size[n], position = c.pictures.pic_pos[n], type = c.pictures.pic_type[n];
    if (c.jump_target != kSelfServedPicture || size <= 0 || position < 0) return true;
    const std::string_view in = std::string_view(c.in_buf).substr(0, std::min(static_cast<std::size_t>(std::max(c.read_size, 0)), c.in_buf.size()));
    std::size_t from = picturesStreamStart(c) + static_cast<std::size_t>(position) + kRecordHeader;
    if (from >= in.size()) return true;
    std::size_t count = static_cast<std::size_t>(size);
    if (type == 0x52 || type == 0x62) {
        const std::size_t mark = in.substr(from, kBlipHeaderSearch).find('\xFF');
        if (mark != std::string_view::npos) {
            // The 0xFF byte itself is dropped too: found at index 16 in a picture of 5000 bytes,
            // it moves the start by 17 and leaves 4983. The inner minimum keeps the unsigned count
            // from wrapping below zero.
            count -= std::min(count, mark + 1);
            from += mark + 1;
        }
    }
    const std::string_view bytes = in.substr(std::min(from, in.size()), count);
    std::string copy;
    try {
        // Reserving inside the try block puts the allocation where its failure is caught; the
        // assignment below then fits the capacity and needs no new memory.
        copy.reserve(bytes.size() + kCopySpare);
    } catch (const std::bad_alloc&) {
        appendText(c.out, memoryText(kMemorySite));
        return false;
    }
    copy.assign(bytes);
    PdfSaveEmbeddedImage(c, copy, 0, 0, 0, 0);
    return true;
}

}  // namespace convert::powerpoint
