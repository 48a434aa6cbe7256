// Started as `gio` by the desktop-mount tests: writes what it was given to
// the file named by $GIO_RECORD (its arguments, then its environment, then
// its standard input, the three parts separated by a line "--") and fails,
// as gio does where no desktop mount service runs.
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

int main(int argc, char** argv) {
    const char* record = std::getenv("GIO_RECORD");
    if (!record) return 2;
    std::string text;
    for (int i = 1; i < argc; ++i) text += std::string(argv[i]) + "\n";
    text += "--\n";
    for (char** e = environ; *e; ++e) text += std::string(*e) + "\n";
    text += "--\n";
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) text.append(block, n);
    std::FILE* f = std::fopen(record, "wb");
    if (!f) return 2;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return 1;
}
