// The text search engine as one process, for the benchmark against
// grep -F -c: the file is read whole into memory as the file-open
// dispatcher reads a text, the typed text goes through the escape decoding
// and the preparation of the find command, and forward scans count every
// hit. Prints the number of hits.
//   text_search_run FILE TEXT [-i]
// TEXT is UTF-8 (converted to Shift-JIS); -i ignores case ("nc:").

#include "engine_count.h"
#include "platform/encoding.h"
#include "platform/file.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: text_search_run FILE TEXT [-i]\n");
        return 2;
    }
    std::string text;
    if (platform::readWholeHostFile(argv[1], text) != 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string typed = (argc > 3 && std::strcmp(argv[3], "-i") == 0 ? "nc:" : "") + platform::utf8ToSjis(argv[2]);
    const long hits = bench::countWithEngine(text, typed);
    std::printf("%ld\n", hits);
    return 0;
}
