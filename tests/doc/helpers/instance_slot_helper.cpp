// A running copy for the instance-slot tests: constructs the document on
// the instance block named by argv[1], writes its slot number to the file
// argv[2], and runs until the file argv[3] exists (at most a minute).
#include "doc/pkd_doc.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    CPkdDoc doc(nullptr, argv[1]);
    {
        std::ofstream ready(std::string(argv[2]) + ".tmp");
        ready << doc.inst_no << "\n";
    }
    std::filesystem::rename(std::string(argv[2]) + ".tmp", argv[2]);
    std::printf("%d\n", doc.inst_no);
    std::fflush(stdout);
    for (int i = 0; i < 6000 && !std::filesystem::exists(argv[3]); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 0;
}
