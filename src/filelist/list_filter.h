#pragma once
// The three list filters: their syntax, the test of one file and the
// expression text the summary row shows.
//
// A filter text is case-folded (ASCII letters only) and then read as:
//   "+..."   this filter is OR-ed with the one before (filters 2 and 3)
//   "!..."   the name must not hold the pattern
//   ">x" "<x" x is a size ("1m", "10k", "500b") or a date ("2010/5/6",
//            "10/5/6", "2010-5-6", "10-5-6", "10-5": the forms without "/"
//            read fixed positions): size at least or below, changed from
//            or before local midnight of that day
//   "|abc"   the name begins with abc
//   "a*z"    an a and later a z; a "*" at position 0 is an ordinary character
// Folders are never filtered.

#include <cstdint>
#include <string>
#include <string_view>

namespace filelist {

struct ParsedFilter {
    std::string pattern;       // folded; for a star pattern the part before the star
    char or_flag = 0;          // '+' or 0
    char kind = 0;             // '!', '<', '>' or 0
    int star = -1;             // position of '*' after the prefixes, -1 none
    std::string after_star;    // text after the star
    std::uint64_t size_limit = 0;  // bytes, 0 none
    std::int64_t date_limit = 0;   // local midnight, 0 none
};

// `text` as typed (Shift-JIS).
ParsedFilter parseFilter(std::string_view text);

// Whether a file with this case-folded name, size and time passes the three
// filters, combined by the or_flags of filters 2 and 3.
bool passesFilters(const ParsedFilter (&filters)[3], std::string_view foldedName,
                   std::uint64_t size, std::int64_t time);

// "([txt]+[doc])&[!old]" for the filters as typed; "" when none is set.
std::string filterExpression(std::string_view f1, std::string_view f2, std::string_view f3);

}  // namespace filelist
