#pragma once
// The names a message box lists (entries left out of an extraction or an
// archive): one to a line, indented, the first few of them and then how
// many more, so that a box stays on the screen whatever the count.

#include <string>
#include <vector>

namespace doc {

// "\n  name" for each of the first names, then "\n  ... (+n)".
std::string nameListText(const std::vector<std::string>& names);

}  // namespace doc
