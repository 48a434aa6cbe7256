/*
 * Chooses the way a presentation stream is turned into text by looking at its opening bytes. The
 * main way runs in a fixed order, with the slot buffer and the picture registry filled by the walk
 * before the requested picture and the page layout use them.
 */
#include "convert/powerpoint/ppt_to_text.h"

#include "convert/powerpoint/older_roads.h"
#include "convert/powerpoint/page_layout.h"
#include "convert/powerpoint/picture_request.h"
#include "convert/powerpoint/presentation_walk.h"
#include "convert/powerpoint/slot_buffer.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace convert::powerpoint {

namespace {

constexpr std::size_t kMainStream = 512;
constexpr std::size_t kBlock = 512;
// The explicit length is needed because the pattern contains a zero byte, at which a plain literal
// would end.
constexpr std::string_view kDocumentContainer("\x0F\x00\xE8\x03", 4);
constexpr std::string_view kOlderStart("\x03\x00\x00\x00", 4);

// The 512-byte block, from the main stream on, that opens with the
// document container, within the file's sectors and the read end.
std::optional<std::size_t> documentBlock(const Conversion& c) {
    const std::size_t end = std::min(static_cast<std::size_t>(std::max(c.read_size, 0)), c.in_buf.size());
    const std::size_t sectors = static_cast<std::size_t>(std::max(c.cfb.sector_count, 0));
    const std::string_view in = c.in_buf;
    for (std::size_t k = 0, at = kMainStream; k < sectors && at + kDocumentContainer.size() <= end; ++k, at += kBlock)
        if (in.substr(at, kDocumentContainer.size()) == kDocumentContainer) return at;
    return std::nullopt;
}

}  // namespace

void convertPowerPointFile(Conversion& c) {
    if (const std::optional<std::size_t> block = documentBlock(c)) {
        SlotBuffer slots(c.cells);
        // Adding 8 steps over the container's own header, so the walk starts at the first record
        // inside it.
        const WalkResult walk = walkPresentation(c, *block + 8, slots);
        // On false the memory message is already in the output, and no pages follow it.
        if (!handRequestedPicture(c)) return;
        layoutPresentation(c, slots, walk.slideNumberWritten);
        return;
    }
    const std::size_t end = std::min(static_cast<std::size_t>(std::max(c.read_size, 0)), c.in_buf.size());
    // The length test comes first because substr throws when its start lies beyond the buffer.
    if (end >= kMainStream + kOlderStart.size() && std::string_view(c.in_buf).substr(kMainStream, kOlderStart.size()) == kOlderStart)
        convertOlderPresentation(c, kMainStream);
    else
        salvagePresentation(c, kMainStream);
}

}  // namespace convert::powerpoint
