/*
 * Turns sizes and times into column texts, with the mode choosing how a value is read. A summary
 * total travels as one negative number that summarySizeField packs and FormatSizeText unpacks in
 * mode 2, so both must change together.
 */
#include "filelist/entry_texts.h"

#include <cstdio>
#include <ctime>

namespace filelist {

namespace {

template <typename... Args>
std::string format(const char* fmt, Args... args) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// "%3dM%03d" with the leading-zero form "  0M%03d" when there are no megabytes.
std::string megabyteText(long long m, long long k) {
    return m > 0 ? format("%3lldM%03lld", m, k) : format("  0M%03lld", k);
}

}  // namespace

std::string FormatSizeText(std::int64_t value, int mode) {
    if (value == -1) return "";
    if (value == -2) return "      +";
    if (mode == 1) return format("%lld MB ", static_cast<long long>(value));
    if (mode == 2) {
        // 5,000,000 bytes arrive as -40797: x is 40787, which splits into 4 and 787 and reads "
        // 4M787".
        const long long x = -10 - static_cast<long long>(value);
        return megabyteText(x / 10000, x % 10000);
    }
    if (value < 0) return "";
    const long long v = value;
    if (v < 1048576) return v / 1000 > 0 ? format("%3lld,%03lld", v / 1000, v % 1000) : format("%7lld", v);
    long long k = v / 1024;
    const long long m = k / 1024;
    k %= 1024;
    // K from 1000 to 1023 needs four digits, so M gives up one: 2,072,576 bytes read " 1M1000".
    if (k < 1000) return megabyteText(m, k);
    return m > 0 ? format("%2lldM%4lld", m, k) : format(" 0M%4lld", k);
}

std::string FormatDateText(std::int64_t value, int mode) {
    if (value == -1) return "";
    if (value == -2) return " ";
    if (mode == 1) return format("%6lld", static_cast<long long>(value)) + " MB";
    // Fixed text, so the local time zone cannot shift it.
    if (value == 0) return " 01/01'70 00:00";
    const std::time_t t = static_cast<std::time_t>(value);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return "";
    char buf[32];
    std::strftime(buf, sizeof buf, " %m/%d'%y %H:%M", &tm);
    return buf;
}

std::int64_t summarySizeField(std::uint64_t bytes) {
    std::uint64_t k = (bytes + 1023) / 1024;
    const std::uint64_t m = k / 1024;
    k %= 1024;
    // The -10 keeps an empty total clear of the special values -1 and -2.
    return -10 - static_cast<std::int64_t>(m * 10000 + k);
}

}  // namespace filelist
