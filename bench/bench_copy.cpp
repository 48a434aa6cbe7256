// Copying against `cp -a`: a 1 GB file and a tree of 10,000 small files,
// from one disk folder to another and from tmpfs (/dev/shm) to disk. Ours
// is the list's own copy path: the file through the transfer layer's copy
// (platform::copyFile, as the copy command runs it for one file), the tree
// through the list model's folder walk (CopyFolderTree: the finder, then
// one transfer per file). The peer is `cp -a` started as a whole process,
// as a user would run it. The cases are interleaved round by round, the
// order flipped every round, the target removed and the disk synced before
// each run, after one unrecorded warm-up round; each case
// prints the ratio ours / cp as its min and its median over the rounds.

#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/drive_table.h"
#include "platform/file_ops.h"
#include "platform/folder_tree.h"
#include "platform/host_path.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kBigFileBytes = 1u << 30;
constexpr int kTreeFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr int kRounds = 7;

std::string makeTempFolder(const std::string& parent, const char* name) {
    std::string pattern = parent + "/" + name + "XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Data that no file system can compress or share: a pseudo-random stream.
void writeBigFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> block((8u << 20) / sizeof(std::uint64_t));
    for (std::size_t written = 0; written < kBigFileBytes; written += block.size() * sizeof(std::uint64_t)) {
        for (std::uint64_t& v : block) v = random();
        if (::write(fd, block.data(), block.size() * sizeof(std::uint64_t)) < 0) std::abort();
    }
    ::close(fd);
}

// 100 folders of 100 files of 100 to 8,000 bytes.
void writeTree(const std::string& root) {
    ::mkdir(root.c_str(), 0755);
    std::mt19937 random(7);
    const std::string data(8000, 'd');
    for (int f = 0; f < kTreeFolders; ++f) {
        const std::string folder = root + "/folder" + std::to_string(f);
        ::mkdir(folder.c_str(), 0755);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const int fd = ::open((folder + "/file" + std::to_string(i) + ".txt").c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd < 0 || ::write(fd, data.data(), 100 + random() % 7900) < 0) std::abort();
            ::close(fd);
        }
    }
}

void runCp(const std::string& from, const std::string& to) {
    std::vector<char*> argv{const_cast<char*>("cp"), const_cast<char*>("-a"), const_cast<char*>(from.c_str()),
                            const_cast<char*>(to.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

double seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Case {
    std::string name;
    std::function<void()> ours, peer, clean;
    std::vector<double> ratios;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* tmp = std::getenv("TMPDIR");
    const std::string disk = makeTempFolder(tmp ? tmp : "/var/tmp", "copy_bench_disk");
    const std::string shm = makeTempFolder("/dev/shm", "copy_bench_shm");
    const std::string prog = makeTempFolder(disk, "prog");
    setenv("HOME", disk.c_str(), 1);
    setenv("DUOPAN_HOME", prog.c_str(), 1);
    platform::reloadDrives();

    std::printf("making the data: a 1 GB file and 10,000 files, on disk and in /dev/shm\n");
    writeBigFile(disk + "/big.bin");
    writeTree(disk + "/tree");
    platform::copyHostTree(disk + "/big.bin", shm + "/big.bin");
    platform::copyHostTree(disk + "/tree", shm + "/tree");
    ::mkdir((disk + "/out").c_str(), 0755);

    CPkdDoc doc(nullptr, "");
    FlistModel pane(doc, 1);
    const std::string target = disk + "/out/copy";
    const auto clean = [&] { platform::deleteHostTree(target, platform::ReadOnlyFiles::Remove); };
    const auto copyTree = [&](const std::string& source) {
        const std::string from = platform::toSystemPath(source), to = platform::toSystemPath(target);
        platform::createFolder(to);
        if (pane.CopyFolderTree(from, to, 0) != 0) std::abort();
    };
    const auto copyFile = [&](const std::string& source) {
        if (platform::copyHostFile(source, target, true) != 0) std::abort();
    };
    std::vector<Case> cases{
        {"1 GB file, disk to disk", [&] { copyFile(disk + "/big.bin"); }, [&] { runCp(disk + "/big.bin", target); }, clean, {}},
        {"1 GB file, tmpfs to disk", [&] { copyFile(shm + "/big.bin"); }, [&] { runCp(shm + "/big.bin", target); }, clean, {}},
        {"10,000 files, disk to disk", [&] { copyTree(disk + "/tree"); }, [&] { runCp(disk + "/tree", target); }, clean, {}},
        {"10,000 files, tmpfs to disk", [&] { copyTree(shm + "/tree"); }, [&] { runCp(shm + "/tree", target); }, clean, {}},
    };
    // One round unrecorded first: the caches and the file system's free
    // space settle, so the first recorded run pays nothing the others do not.
    for (Case& c : cases) {
        c.ours();
        c.clean();
        c.peer();
        c.clean();
    }
    for (int round = 0; round < kRounds; ++round) {
        for (Case& c : cases) {
            double ours = 0, peer = 0;
            for (int turn = 0; turn < 2; ++turn) {
                c.clean();
                ::sync();
                if ((turn == 0) == (round % 2 == 0)) ours = seconds(c.ours);
                else peer = seconds(c.peer);
            }
            c.clean();
            c.ratios.push_back(ours / peer);
            std::printf("round %d  %-28s ours %.3f s  cp -a %.3f s\n", round + 1, c.name.c_str(), ours, peer);
        }
    }
    for (const Case& c : cases)
        std::printf("%-28s ours / cp -a: min %.2f  median %.2f\n", c.name.c_str(),
                    *std::min_element(c.ratios.begin(), c.ratios.end()), median(c.ratios));
    if (::chdir("/") != 0) return 1;
    platform::deleteHostTree(disk, platform::ReadOnlyFiles::Remove);
    platform::deleteHostTree(shm, platform::ReadOnlyFiles::Remove);
    benchmark::Shutdown();
    return 0;
}
