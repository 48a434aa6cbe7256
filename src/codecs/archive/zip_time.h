#pragma once
// The MS-DOS date and time of ZIP headers, as one 32-bit value: the date
// in the high half (years since 1980 in 7 bits, month, day), the time in
// the low half (hours, minutes, seconds in two-second units). It is local
// time, so it converts through the process's time zone.

#include <cstdint>

namespace codecs::archive {

// Seconds since 1970 of a header's date and time; 0 when its fields name
// no time (a zero date, month 13, minute 60, ...).
std::int64_t dosTimeToSeconds(std::uint32_t dosDateTime);

// The header value of a time, rounded down to two seconds; a time before
// 1980 or after 2107 (which the fields cannot hold) is stored as the first
// or last time they can.
std::uint32_t dosTimeOf(std::int64_t seconds);

// The same for a local time given by its fields (the year in full), each
// field masked to its width.
std::uint32_t dosTimeOfLocal(int year, int month, int day, int hour, int minute, int second);

}  // namespace codecs::archive
