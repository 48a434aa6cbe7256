#pragma once
// The character entities the markup engine knows, by the leading letters
// of the name after "&": a few symbols, the arrows and quotes with a
// Shift-JIS form, and the blanks. Numeric references other than the few
// listed are not decoded; the caller writes them as they stand.

#include <cstddef>
#include <string_view>

namespace convert::html {

struct EntityMatch {
    std::string_view text;  // what the entity writes
    std::size_t nameLength; // the name bytes it was recognised by
};

// The first entity whose name the bytes `name` begin with (without regard
// to case); `sjisForms` picks the Shift-JIS form where there is one, and
// `withEnsp` whether "ensp" counts. nameLength 0: no entity.
EntityMatch matchEntity(std::string_view name, bool sjisForms, bool withEnsp);

}  // namespace convert::html
