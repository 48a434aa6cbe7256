// A stand-in for the LZH archiver library: its "Unlha" entry appends each
// command line it gets, and the size of the output buffer it was given,
// to the file $DUOPAN_UNLHA_LOG, and answers 7.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int Unlha(void*, const char* command, char*, std::uint32_t size) {
    if (FILE* log = std::fopen(std::getenv("DUOPAN_UNLHA_LOG"), "a")) {
        std::fprintf(log, "%s|%u\n", command, static_cast<unsigned>(size));
        std::fclose(log);
    }
    return 7;
}
