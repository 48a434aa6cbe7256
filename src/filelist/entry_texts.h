#pragma once
// The texts of the size and date columns. Sizes and times are 64-bit; the
// texts keep their fixed widths, so a 5 GB file reads "5120M000".
//
// Modes: 0 an ordinary entry; 1 the drive list, whose rows hold megabytes;
// 2 the summary row, whose size field holds -10 - (M x 10,000 + K) of the
// byte total.

#include <cstdint>
#include <string>

namespace filelist {

// -1 no size, -2 a folder ("      +"), else bytes (or MB in mode 1).
std::string FormatSizeText(std::int64_t value, int mode);
// -1 none, -2 one blank, 0 " 01/01'70 00:00", else the local time
// " %m/%d'%y %H:%M"; mode 1 "%6d MB".
std::string FormatDateText(std::int64_t value, int mode);

// The summary row's size field for a byte total: K = (bytes + 1023) / 1024,
// M = K / 1024, K = K mod 1024, field = -10 - (M x 10,000 + K).
std::int64_t summarySizeField(std::uint64_t bytes);

}  // namespace filelist
