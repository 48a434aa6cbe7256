// A stand-in for the ZIP archiver library: its three entries append what
// they are given to the file $DUOPAN_ZIP_LOG, one line each, calling the
// four callbacks once to log their answers; "ZpArchive" answers the
// number in $DUOPAN_ZIP_RESULT (0 when unset). With $DUOPAN_ZIP_WRITE set
// it also writes the archive, named as the archive path's last part, into
// the current folder: the names that folder holds, one a line, in order.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Callbacks {
    int (*print)(char*, unsigned long);
    char* (*comment)(char*);
    int (*password)(char*, int, const char*, const char*);
    int (*service)(const char*, unsigned long);
};
struct Options {
    const char* texts[3];
    int flags[28];
    char level;
};
struct Command {
    int count;
    char* archive;
    char** names;
};

void logLine(const char* line) {
    if (FILE* log = std::fopen(std::getenv("DUOPAN_ZIP_LOG"), "a")) {
        std::fprintf(log, "%s\n", line);
        std::fclose(log);
    }
}

void writeArchive(const std::string& archive) {
    std::vector<std::string> names;
    if (DIR* folder = opendir(".")) {
        while (const dirent* e = readdir(folder))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    if (FILE* out = std::fopen(archive.substr(archive.find_last_of('\\') + 1).c_str(), "w")) {
        for (const std::string& name : names) std::fprintf(out, "%s\n", name.c_str());
        std::fclose(out);
    }
}

}  // namespace

extern "C" int ZpInit(Callbacks* callbacks) {
    char text[] = "note";
    char line[200];
    std::snprintf(line, sizeof line, "init print=%d comment=%s password=%d service=%d", callbacks->print(text, 4),
                  callbacks->comment(text), callbacks->password(text, 4, "p", "n"), callbacks->service("n", 1));
    logLine(line);
    return 1;
}

extern "C" int ZpSetOptions(Options* options) {
    char line[200] = "options";
    for (const char* text : options->texts) std::strcat(line, *text ? " text" : " empty");
    for (int flag : options->flags) std::strcat(line, flag ? " 1" : " 0");
    const char level[] = {' ', options->level, '\0'};
    std::strcat(line, level);
    logLine(line);
    return 1;
}

extern "C" int ZpArchive(Command command) {
    char line[600];
    std::snprintf(line, sizeof line, "archive %d %s %s %s", command.count, command.archive, command.names[0],
                  command.names[1] ? "more" : "end");
    logLine(line);
    if (std::getenv("DUOPAN_ZIP_WRITE")) writeArchive(command.archive);
    const char* result = std::getenv("DUOPAN_ZIP_RESULT");
    return result ? std::atoi(result) : 0;
}
