#pragma once
// Read-only answers to the few registry queries the system makes, taken
// from the host's own sources. No child process is started: the desktop
// files are parsed here.
//
// - A file type's open command: the extension's MIME type from the shared
//   MIME database ("mime/globs2" in $XDG_DATA_HOME, then each of
//   $XDG_DATA_DIRS), its default application from "mimeapps.list" (in
//   $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS and the data folders'
//   "applications"), "defaults.list" and "mimeinfo.cache", and that
//   application's Exec line from its .desktop file.
// - The user's browser: $BROWSER, else the default application for
//   "x-scheme-handler/http".
// - The system version: /etc/os-release and uname.
//
// Answers are system text (CP932). A program that is an absolute host path
// comes back in system form through the drive table ("/usr/bin/evince" is
// "D:\usr\bin\evince" with the default table); a bare name stays bare, to
// be found on PATH when started.

#include <string>
#include <string_view>

namespace platform {

// The open command of files with this extension (".pdf" or "pdf", any
// letter case), as the registry's "shell\open\command" holds one: the
// program in double quotes, then the Exec line's other arguments with the
// field codes (%f %F %u %U and the rest) removed. "" when the type or its
// application is unknown.
std::string openCommandOfExtension(std::string_view extension);

// The program of the user's web browser, unquoted; "" when none is known.
std::string browserProgram();

struct SystemVersion {
    std::string name;     // PRETTY_NAME, e.g. "Debian GNU/Linux 12 (bookworm)"
    std::string version;  // VERSION_ID, e.g. "12"
    std::string release;  // the kernel release (uname -r)
    std::string machine;  // the hardware name (uname -m)
};

// The system version; the os-release file may be given for tests. Fields
// that cannot be read stay empty.
SystemVersion systemVersion(const std::string& osReleaseHostPath = "/etc/os-release");

}  // namespace platform
