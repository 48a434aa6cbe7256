// Writing many files into one large folder, as an extraction does: 2,000
// files of 1 KB into a folder that already holds 20,000, each through the
// platform's atomic write (platform::writeFileAtomic: a temporary beside
// the target, flushed, renamed over it). Before its first temporary the
// write sweeps the folder of dead writers' temporaries; the sweep lists
// the folder once per folder and minute, so the whole run lists it once.
// The peer is the bare atomic write (mkstemp, write, fsync, rename)
// without any sweep. Each round writes into fresh folders in /dev/shm, so
// every round of ours pays its one sweep; the ratio shows that the sweep
// adds a listing, not a listing per file. Measured here: ours / peer 1.8
// (the rest is the folder flush after each rename and the path mapping);
// with a sweep before every file it was 150.

#include "platform/drive_table.h"
#include "platform/file.h"
#include "platform/folder_tree.h"
#include "platform/host_path.h"

#include "interleaved.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int kFilesPresent = 20000;
constexpr int kFilesWritten = 2000;
constexpr int kRounds = 7;
const std::string kData(1024, 'd');

// A fresh folder under `parent` holding kFilesPresent small files.
std::string makeFullFolder(const std::string& parent) {
    std::string folder = parent + "/fullXXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    for (int i = 0; i < kFilesPresent; ++i) {
        const int fd = ::open((folder + "/present" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) std::abort();
        ::close(fd);
    }
    return folder;
}

void bareAtomicWrite(const std::string& target) {
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0 || ::write(fd, kData.data(), kData.size()) != static_cast<ssize_t>(kData.size()) || fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (::rename(temp.c_str(), target.c_str()) != 0) std::abort();
}

double timed(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string root = "/dev/shm/atomic_bench_XXXXXX";
    if (!mkdtemp(root.data())) return 1;
    platform::reloadDrives();
    bench::Samples ours, peer;
    bench::interleave(
        kRounds, ours, peer,
        [&] {
            const std::string folder = makeFullFolder(root);
            const std::string system = platform::toSystemPath(folder);
            const double s = timed([&] {
                for (int i = 0; i < kFilesWritten; ++i)
                    if (platform::writeFileAtomic(system + "\\written" + std::to_string(i), kData) != 0) std::abort();
            });
            platform::deleteHostTree(folder, platform::ReadOnlyFiles::Remove);
            return s;
        },
        [&] {
            const std::string folder = makeFullFolder(root);
            const double s = timed([&] {
                for (int i = 0; i < kFilesWritten; ++i) bareAtomicWrite(folder + "/written" + std::to_string(i));
            });
            platform::deleteHostTree(folder, platform::ReadOnlyFiles::Remove);
            return s;
        });
    bench::printRatio("2,000 files into a folder of 20,000", ours, peer);
    platform::deleteHostTree(root, platform::ReadOnlyFiles::Remove);
    benchmark::Shutdown();
    return 0;
}
