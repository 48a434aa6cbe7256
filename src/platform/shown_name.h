#pragma once
// Host file names are UTF-8; the system sees them in CP932. A name whose
// CP932 form the system reads as exactly that one host name is shown as it
// is. Any other name gets a replacement form: '?' for each character that
// cannot be shown safely, and a suffix "~" + six hex digits of a hash of
// the host name, before the extension, so that neighbours that differ only
// in those characters get different shown names. A name needs that form
// when its CP932 form
//   - lacks a character (CP932 cannot hold it, or the bytes are not UTF-8),
//   - holds a single-byte '\' or '/', one of : * ? " < > |, or a control
//     byte, which the system's path code would take as a separator or a
//     wildcard ("..\..", or "..¥.." since CP932 turns '¥' into 0x5C),
//   - is "." or "..", or ends in a blank or a dot, which Windows drops,
//   - converts back to another host name (CP932 holds '¢', '—', '〜' and a
//     few more only as the forms of other characters).
// Trailing blanks and dots become '?' as a run, so a replacement form never
// ends in one and is never "." or "..".
//
// Six hex digits can collide (two host names meet in about a second of
// search), so every replacement form handed out is kept with its host name,
// both ways: a host name keeps the form it got first, and a form that
// already stands for another host name is not given again: the suffix is
// hashed anew until the form is free. So one shown name stands for exactly
// one host name in a process; the first holder of a form gets the plain
// hash, the same from run to run.
//
// Windows forbids '?' in file names, so a shown name contains '?' exactly
// when it is such a shown form: the path layer then takes the host name
// it was handed out for, also for a file that does not exist yet under it
// (the target of a copy into another folder); a form from an earlier run
// is looked for among the folder's names.
//
// "." and ".." as the folder links that a listing or a path holds are no
// names: the callers keep them as they are.

#include "platform/encoding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The CP932 name the system sees for a host name.
std::string shownName(std::string_view hostName);

// The CP932 code of each character of the Basic Multilingual Plane whose
// CP932 form converts back to it, 0 for the others (shown_name.cpp).
using Cp932Forms = std::array<std::uint16_t, 0x10000>;

// shownName for many names, a folder's entries: the conversion reads a
// table of the system's CP932 forms, built at the first name that needs
// it, so a name costs no converter call.
class ShownNamer {
public:
    std::string operator()(std::string_view hostName);
    // Appends the shown name to `out`, so that many names can share one
    // buffer.
    void append(std::string_view hostName, std::string& out);
    // The CP932 form of UTF-8 text that converts back to exactly that
    // text; nothing when there is none.
    std::optional<std::string> exactCp932(std::string_view utf8);

private:
    // Appends exactCp932(utf8) to `out`; false, with `out` as it was, when
    // there is none.
    bool appendExactCp932(std::string_view utf8, std::string& out);

    const Cp932Forms* m_forms = nullptr;
};

// Whether a shown name is the replacement form (holds a '?').
inline bool isReplacementForm(std::string_view shown) {
    return shown.find('?') != std::string_view::npos;
}

// The host name a shown form was handed out for in this process, if any.
std::optional<std::string> rememberedHostName(std::string_view shown);

// The host name a replacement form stands for: the one it was handed out
// for, else the name in folder `hostDir` that gets it now; nothing when
// neither is.
std::optional<std::string> hostNameOfShown(const std::string& hostDir, std::string_view shown);

}  // namespace platform
