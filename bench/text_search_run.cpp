// The text search engine as one process, for the benchmark against
// grep -F -c: the file is opened as the document opens it (its path mapped
// by the platform layer) and read whole with one read into a text buffer,
// the typed text goes through the escape decoding and the preparation of
// the find command, and the forward scans of the pane's find count the
// lines that hold a hit (pane_find_roads.h). Prints that number, as
// grep -c does.
//   text_search_run FILE TEXT [-i]
// TEXT is Shift-JIS, as the find dialog hands it to the search (grep gets
// the same bytes); -i ignores case ("nc:"). Nothing else is loaded: the
// search itself converts no text.

#include "pane_find_roads.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/large_buffer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: text_search_run FILE TEXT [-i]\n");
        return 2;
    }
    platform::File file(platform::toSystemPath(argv[1]), platform::File::Mode::Read);
    const std::int64_t size = file.isOpen() ? file.size() : -1;
    if (size < 0 || size > INT32_MAX) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    // The document's text buffer, grown as the document grows it.
    platform::LargeBuffer text;
    text.grow(static_cast<std::size_t>(size) + 1);
    const std::size_t got = file.read(text.data(), static_cast<std::size_t>(size));
    if (file.error() != 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const bench::PaneFind find(argv[2], !(argc > 3 && std::strcmp(argv[3], "-i") == 0));
    std::printf("%ld\n", bench::linesByForwardScans(std::string_view(text.data(), got), find));
    return 0;
}
