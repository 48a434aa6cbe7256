#pragma once
// A decoded picture as the document image holds it: the 40-byte header
// with its palette, and the pixel rows bottom-up, each row `rowStride`
// bytes, followed by slack.

#include "platform/bitmap_types.h"
#include "platform/construct_without_fill.h"

#include <memory>
#include <string>
#include <vector>

namespace codecs::image {

// An allocator whose resize leaves the new bytes as the system hands them
// over instead of zeroing them, for decoders that write every byte they
// keep (zeroing a picture of tens of megabytes first costs a tenth of a
// JPEG decode). assign(n, 0) and the other filling calls still fill.
template <typename T>
struct UnfilledAllocator : std::allocator<T>, platform::ConstructWithoutFill {
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
};

// A picture's rows as the document image holds them.
using PictureBits = std::vector<unsigned char, UnfilledAllocator<unsigned char>>;

struct Picture {
    BitmapInfo info;   // header (size 40, positive height) and palette
    PictureBits bits;  // at least height × stride bytes of rows, then slack
};

struct PictureLoad {
    std::string error;  // empty, or the codec error code (image_error.h)
    Picture picture;    // meaningful when error is empty
};

}  // namespace codecs::image
