#pragma once
// Archive entry names: what the host calls them, what the system shows of
// them, and the path parts an extraction writes. Entry names are outside
// input: whatever writes an entry to disk takes its path from here, so
// that nothing lands outside the target folder.
//
// A name is taken as UTF-8 when the entry's flags say so (bit 11) or, for
// names without that flag, when the caller asks for it (the `list_utf8`
// setting, and the ZIP directory for archives made on a Unix system,
// where names are UTF-8) and the bytes are
// UTF-8; any other name is CP932, as archives made on Japanese Windows
// store it. The host name is UTF-8 either way, so an entry extracts to
// the same host name from both.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

// The UTF-8 host form of a stored name.
std::string hostEntryName(std::string_view stored, bool flaggedUtf8, bool namesUtf8);

// The CP932 name the system shows for a host (UTF-8) entry name: each part
// in the platform's shown form (platform/shown_name.h), so a character
// CP932 lacks gets the reversible replacement form; the separators, "."
// and ".." stay as they are.
std::string shownEntryName(std::string_view hostName);

// The folder parts and the last part of a UTF-8 entry name, split at "/"
// and "\"; empty and "." parts are dropped. Nothing when the name is
// refused: an absolute name (a leading separator or a drive), a ".." part,
// a byte that no Windows file name holds (controls and < > : " | ? *), or
// no part at all.
std::optional<std::vector<std::string>> entryNameParts(std::string_view hostName);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view bytes);

}  // namespace codecs::archive
