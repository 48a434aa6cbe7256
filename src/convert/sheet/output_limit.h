#pragma once
// The output bound of the sheet output: outdata, or less when the buffer
// is smaller (a preview's), so that loops bounded by it end.

#include "convert/conversion.h"

#include <algorithm>

namespace convert::sheet {

inline int outputLimit(const Conversion& c) {
    const std::size_t room = c.out.cap > 0 ? c.out.cap - 1 : 0;
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(c.settings.outdata, 0)), room));
}

}  // namespace convert::sheet
