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
// Names are the server's bytes as sent (a line ending's CR removed). "."
// and ".." are left out, and so is every line that fits neither form
// ("total 12", device files, blank lines). A symbolic link is listed under
// its own name, the " -> target" cut off, as a file unless the target ends
// in "/". A folder's size is 0.

#include "platform/internet.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

std::vector<FtpEntry> parseMlsdListing(std::string_view text);
std::vector<FtpEntry> parseListListing(std::string_view text, std::int64_t nowUtc);

}  // namespace platform
