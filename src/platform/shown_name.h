#pragma once
// Host file names are UTF-8; the system sees them in CP932. A name that
// CP932 holds exactly is shown as it is. Any other name (a character CP932
// lacks, bytes that are not UTF-8, or a '?' of its own) is shown with '?'
// for what cannot be shown and a suffix "~" + six hex digits of a hash of
// the host name, before the extension, so that neighbours that differ only
// in unshowable characters get different shown names.
//
// Windows forbids '?' in file names, so a shown name contains '?' exactly
// when it is such a shown form: the path layer then finds the host entry
// whose shown form it is, and refuses when more than one matches. Every
// shown form handed out is also remembered with its host name, so a path
// naming a file that does not exist yet under a shown name (the target of
// a copy into another folder) gets the original host name back.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The CP932 name the system sees for a host name.
std::string shownName(std::string_view hostName);

// Whether a shown name is the replacement form (holds a '?').
inline bool isReplacementForm(std::string_view shown) {
    return shown.find('?') != std::string_view::npos;
}

// The host name in folder `hostDir` whose shown form is `shown`; nothing
// when no entry, or more than one, has that shown form.
std::optional<std::string> findShownEntry(const std::string& hostDir, std::string_view shown);

// The host name a shown form was handed out for in this process, if any.
std::optional<std::string> rememberedHostName(std::string_view shown);

}  // namespace platform
