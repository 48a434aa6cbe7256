// Fuzz target: bytes as an FTP folder listing, read as MLSD and as LIST.
#include "platform/ftp_list_parse.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::parseMlsdListing(text);
    // 2026-12-19 05:00 UTC, shortly after the seed listings were taken.
    platform::parseListListing(text, 1797656400);
    return 0;
}
