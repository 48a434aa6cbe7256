#pragma once
// The body of the benchmarks' conversion processes: the file named on the
// command line converted as the document converts a file of `kind`, the
// read limit raised to its size, and the text written to standard output.
// A package is unpacked below a fresh program folder, removed afterwards,
// and a text that outgrows the buffer enlarges it as the document's does.

#include "convert/conversion_entry.h"
#include "platform/host_path.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace bench {

// `adjust` may raise further settings for the file's size.
inline int convertToStdout(const char* program, int argc, char** argv, int kind,
                           const std::function<void(convert::ConversionSettings&, int size)>& adjust = {}) {
    struct stat st {};
    if (argc < 2 || ::stat(argv[1], &st) != 0) {
        std::fprintf(stderr, "usage: %s FILE\n", program);
        return 2;
    }
    const int size = static_cast<int>(st.st_size);
    std::vector<char> out(static_cast<std::size_t>(size) * 2 + 9000);
    convert::Conversion c;
    c.settings.indata = size + 1;
    c.settings.outdata = size * 2;
    if (adjust) adjust(c.settings, size);
    c.kind = c.doc_kind = kind;
    c.out = {out.data(), out.size(), 0};
    c.growOutput = [&](std::size_t bytes) {
        out.resize(bytes);
        c.out.buf = out.data();
        c.out.cap = out.size();
        return true;
    };
    char programFolder[] = "/tmp/duopan-bench-run-XXXXXX";
    if (::mkdtemp(programFolder) == nullptr) return 2;
    c.settings.prog_dir = platform::toSystemPath(programFolder);
    const int length = convert::convertFile(c, platform::toSystemPath(argv[1]));
    std::filesystem::remove_all(programFolder);
    std::fwrite(out.data(), 1, static_cast<std::size_t>(length), stdout);
    return 0;
}

}  // namespace bench
