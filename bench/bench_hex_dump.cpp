// The hexadecimal dump's pages of large files against od on the same
// bytes, interleaved, ratios from the minimum and the median: the first
// and the last page of sparse files of 10 MB, 100 MB and 1 GB. Ours reads
// one page from the file and makes its text, as the text pane does with
// its default page (1,048,576 bytes of output); the peer is
// `od -A x -t x1 -v -N <page bytes>` (with -j for the last page) as a
// whole process, -v so that it writes every line of the zeros as ours
// does instead of one "*". The goal: each page within 50 ms, whatever the file's size.

#include "bench_process.h"
#include "interleaved.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "textview/hex_dump.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRounds = 9;
constexpr std::size_t kPaneOutput = 1048576 - 2000;
constexpr double kGoalSeconds = 0.050;

// A sparse file of `size` bytes with a little text at its start and end.
void makeSparseFile(const std::string& path, long long size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::pwrite(fd, "head of the file", 16, 0) != 16 || ::ftruncate(fd, size - 16) != 0 ||
        ::pwrite(fd, "end of the file.", 16, size - 16) != 16)
        throw std::runtime_error("cannot make " + path);
    ::close(fd);
}

double dumpPage(const std::string& systemPath, long long start, std::size_t lines, std::size_t& shown) {
    const auto t0 = std::chrono::steady_clock::now();
    platform::File file(systemPath, platform::File::Mode::Read);
    textview::hexdump::Page page;
    if (!textview::hexdump::readPage(file, file.size(), start, lines, {}, page)) throw std::runtime_error("read failed");
    shown = page.text.size();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    char folder[] = "/tmp/bench_hex_dump.XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    const std::size_t lines = textview::hexdump::linesWithin(kPaneOutput, {});
    const long long pageBytes = static_cast<long long>(lines * textview::hexdump::kLineBytes);
    std::printf("pages of %zu lines (%lld bytes), goal %.0f ms\n", lines, pageBytes, kGoalSeconds * 1e3);
    bool withinGoal = true;
    for (const long long size : {10LL << 20, 100LL << 20, 1LL << 30}) {
        const std::string host = std::string(folder) + "/sparse.bin";
        makeSparseFile(host, size);
        const std::string systemPath = platform::toSystemPath(host);
        const long long lastStart = (size - pageBytes) / 65536 * 65536;
        for (const long long start : {0LL, lastStart}) {
            bench::Samples ours, peer;
            std::size_t shown = 0;
            std::size_t odBytes = 0;
            bench::interleave(kRounds, ours, peer, [&] { return dumpPage(systemPath, start, lines, shown); },
                              [&] {
                                  const bench::ProcessRun run = bench::runProcess(
                                      {"od", "-A", "x", "-t", "x1", "-v", "-j", std::to_string(start), "-N", std::to_string(pageBytes), host});
                                  odBytes = run.output.size();
                                  return run.seconds;
                              });
            const std::string name = std::to_string(size >> 20) + " MB, " + (start == 0 ? "first" : "last") + " page";
            bench::printRatio(name, ours, peer);
            std::printf("    text: ours %zu bytes, od %zu bytes\n", shown, odBytes);
            withinGoal = withinGoal && ours.median() <= kGoalSeconds;
        }
        ::unlink(host.c_str());
    }
    ::rmdir(folder);
    std::printf("%s\n", withinGoal ? "every page within the goal" : "a page missed the goal");
    return 0;
}
