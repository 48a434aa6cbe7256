// A started program for the process tests: writes its arguments (argv[1]
// on), each ended by a zero byte, to the file named by $ARGV_RECORD, and
// its working folder to the same name plus ".cwd". The record is written
// whole and then renamed into place, so a reader never sees half of it.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

bool writeWhole(const std::string& path, const std::string& data) {
    std::string partial = path + ".part";
    FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    return ok && std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* record = std::getenv("ARGV_RECORD");
    if (!record) return 2;
    std::string args;
    for (int i = 1; i < argc; ++i) args += std::string(argv[i]) + '\0';
    // A working folder that was removed meanwhile has no name: record "".
    char cwd[PATH_MAX] = {};
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    if (!writeWhole(std::string(record) + ".cwd", cwd)) return 1;
    return writeWhole(record, args) ? 0 : 1;
}
