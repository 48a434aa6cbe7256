// The text search engine as one process, for the benchmark against
// grep -F -c: the file is read whole into memory with one read, the typed text goes through the escape decoding
// and the preparation of the find command, and forward scans count every
// hit. Prints the number of hits.
//   text_search_run FILE TEXT [-i]
// TEXT is UTF-8 (converted to Shift-JIS); -i ignores case ("nc:").

#include "engine_count.h"
#include "platform/encoding.h"
#include "platform/file.h"
#include "platform/host_path.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: text_search_run FILE TEXT [-i]\n");
        return 2;
    }
    // One read into a buffer of the file's size, as the list's search reads a text.
    std::string text;
    platform::File file(platform::toSystemPath(argv[1]), platform::File::Mode::Read);
    const std::int64_t size = file.isOpen() ? file.size() : -1;
    if (size < 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    text.resize(static_cast<std::size_t>(size));
    text.resize(file.read(text.data(), text.size()));
    const std::string typed = (argc > 3 && std::strcmp(argv[3], "-i") == 0 ? "nc:" : "") + platform::utf8ToSjis(argv[2]);
    const long hits = bench::countWithEngine(text, typed);
    std::printf("%ld\n", hits);
    return 0;
}
