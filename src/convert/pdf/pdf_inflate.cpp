/*
 * Inflates through the ZIP decoder into a separate buffer and swaps it in only on success, which
 * is why a failure leaves the input intact.
 */
#include "convert/pdf/pdf_inflate.h"

#include "codecs/archive/inflate_via_zip.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace convert::pdf {

int inflateInPlace(std::string& buf, int len, int outMax, bool picture) {
    namespace za = codecs::archive;
    len = std::clamp(len, 0, static_cast<int>(buf.size()));
    try {
        za::ZipEntryBytes x = za::InflateViaZip(std::string_view(buf).substr(0, static_cast<std::size_t>(len)),
                                                static_cast<std::uint64_t>(std::max(outMax, 0)),
                                                picture ? za::InflateBound::picture : za::InflateBound::text);
        if (!x.error.empty()) return kInflateDamaged;
        // The whole string is replaced, so bytes beyond len are dropped too.
        buf = std::move(x.bytes);
        return static_cast<int>(buf.size());
    } catch (const std::bad_alloc&) {
        // Reached before buf is assigned, so the caller still holds its compressed data.
        return kInflateMemory;
    }
}

}  // namespace convert::pdf
