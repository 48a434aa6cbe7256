// Test helper started by the frame's new-window command: writes each of its
// arguments on a line of the file named by $DUOPAN_ARGS_OUT, then "end".
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* out = std::getenv("DUOPAN_ARGS_OUT");
    if (!out) return 1;
    std::FILE* f = std::fopen(out, "w");
    if (!f) return 1;
    for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fprintf(f, "end\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
