#pragma once
// FTP folder listings as text to entries, kept apart from the transfer so
// that recorded listings test it.
//
// MLSD (RFC 3659) is the machine form: "fact=value;...; name", times in
// UTC. LIST has no standard form; two are read: the Unix "ls -l" lines
// that most servers send ("drwxr-xr-x 2 user group 4096 Dec 19 04:16 x")
// and the DOS form ("12-19-26  04:16AM  <DIR>  x"). LIST times carry no
// zone and are taken as UTC; a Unix date without a year is placed in the
// year that puts it at most a day after `nowUtc`, as ls prints it.
//
// Names are the server's bytes as sent (a line ending's CR removed), NUL
// and other control bytes included: the caller refuses what it cannot
// hold. "." and ".." are left out, and so is every line that fits neither
// form ("total 12", device files, blank lines). A symbolic link is listed
// under its own name, the " -> target" cut off, as a file unless the
// target ends in "/". A folder's size is 0.
//
// Reading stops once `maxEntries` entries are made, so that a huge listing
// costs no more memory than the rows the caller keeps.

#include "platform/internet.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::size_t kAllFtpEntries = std::numeric_limits<std::size_t>::max();

std::vector<FtpEntry> parseMlsdListing(std::string_view text, std::size_t maxEntries = kAllFtpEntries);
std::vector<FtpEntry> parseListListing(std::string_view text, std::int64_t nowUtc,
                                       std::size_t maxEntries = kAllFtpEntries);

}  // namespace platform
