#pragma once
// The JPEG decoder's failures. Each is a plain record thrown by value from
// deep inside the header or scan loops and caught by type at the
// decoder's two public calls (JpegDecoder::ReadHeader and Decode), which
// turn it into their -1 or -2 result; none leaves the codec.

#include <cstddef>
#include <cstdint>

namespace codecs::image {

// A byte-aligned read past the end of the data; `what` names the read
// ("GetByte", "GetWord", "CopyByte", "SkipByte").
struct JBufferError {
    const char* what;
};

// Bad data at byte `position` of the file.
struct JDataFormatError {
    std::size_t position;
    const char* what;
};

// A coding process, a component count or a layout the decoder refuses.
struct JNotSupported {
    int marker;
    std::size_t position;
};

// A table index above `limit`.
struct JIndexError {
    int limit;
    int value;
    const char* what;
};

// An allocation that failed or that the picture limit refuses.
struct JMemoryError {
    std::int64_t size;
    const char* what;
};

}  // namespace codecs::image
