// A running copy for the shared-block tests: claims a slot of the block
// named by argv[1], reports it in the file argv[2] (written whole, then
// renamed into place) and runs until the file argv[3] exists.
#include "platform/shared_block.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    platform::SharedBlock block(argv[1]);
    std::optional<int> slot = block.claimSlot();
    std::string ready = argv[2];
    std::string partial = ready + ".part";
    FILE* f = std::fopen(partial.c_str(), "w");
    if (!f) return 1;
    std::fprintf(f, "%d", slot.value_or(-1));
    std::fclose(f);
    if (std::rename(partial.c_str(), ready.c_str()) != 0) return 1;
    while (access(argv[3], F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
}
