// Peak memory of input that claims more than it holds, against the peers a
// user would pick for the same work, in one run:
//
// - a 1 MB ZIP whose directory claims a thousand times the entry's real
//   size (within deflate's ratio), extracted: ours against python's
//   zipfile extractall, which streams;
// - a 200 KB ZIP whose entry really decodes to 200 MB, extracted the same;
// - a compressed bitmap of about 500 KB whose directory claims a thousand
//   times that while its local header states the real size, read as the
//   document shows it:
//   ours against zipfile reading the entry into memory;
// - an FTP folder listing that is one endless line (a real pyftpdlib
//   server on 127.0.0.1), read within the list's bounds for 9,000 rows:
//   ours against curl reading the same bytes to a pipe.
//
// Ours is measured in this process (the resident high-water mark above its
// start), a peer as its process's peak above an idle run of the same
// program. The goal is that no case of ours takes more than kGoalMB; the
// program exits with 1 when one does.

#include "codecs/archive/crc32.h"
#include "codecs/archive/deflate.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_extract.h"
#include "codecs/archive/zip_records.h"
#include "doc/pkd_doc.h"
#include "platform/host_path.h"
#include "platform/internet.h"
#include "bench_process.h"
#include "peak_memory.h"
#include "timing_reporter.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace za = codecs::archive;
namespace fs = std::filesystem;

constexpr double kGoalMB = 40;
constexpr std::size_t kListRows = 9000;

const fs::path& workDir() {
    static const fs::path dir = [] {
        char name[] = "/tmp/duopan-bench-claims-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
        return fs::path(name);
    }();
    return dir;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Text that deflates to about a third of its size, as real text does.
std::string text(std::size_t size) {
    std::mt19937 gen(7);
    std::string out;
    while (out.size() < size) {
        out += static_cast<char>('a' + gen() % 26);
        if (gen() % 6 == 0) out += ' ';
    }
    out.resize(size);
    return out;
}

// A one-entry archive of `data` deflated; its directory states `claimed`
// as the size, its local header the real size.
std::string oneEntryZip(const std::string& name, const std::string& data, std::uint32_t claimed) {
    const za::Deflation d = za::deflateRaw(data);
    std::string out;
    const auto fields = [&](std::uint32_t size) {
        za::appendU16(out, 20);
        za::appendU16(out, 0);
        za::appendU16(out, za::kMethodDeflated);
        za::appendU32(out, 0x58A60000);
        za::appendU32(out, d.crc);
        za::appendU32(out, static_cast<std::uint32_t>(d.bytes.size()));
        za::appendU32(out, size);
        za::appendU16(out, static_cast<std::uint16_t>(name.size()));
        za::appendU16(out, 0);
    };
    za::appendU32(out, za::kLocalSignature);
    fields(static_cast<std::uint32_t>(data.size()));
    out += name + d.bytes;
    const std::size_t directory = out.size();
    za::appendU32(out, za::kCentralSignature);
    za::appendU16(out, 20);
    fields(claimed);
    for (int i = 0; i < 3; ++i) za::appendU16(out, 0);  // comment, disk, internal attributes
    za::appendU32(out, 0);
    za::appendU32(out, 0);  // the local header's offset
    out += name;
    const std::size_t directorySize = out.size() - directory;
    za::appendU32(out, za::kEndSignature);
    za::appendU32(out, 0);
    za::appendU16(out, 1);
    za::appendU16(out, 1);
    za::appendU32(out, static_cast<std::uint32_t>(directorySize));
    za::appendU32(out, static_cast<std::uint32_t>(directory));
    za::appendU16(out, 0);
    return out;
}

// A bitmap file header and information header of 24 bits over `pixels`.
std::string bmpOf(const std::string& pixels, int width) {
    std::string out = "BM";
    za::appendU32(out, static_cast<std::uint32_t>(54 + pixels.size()));
    za::appendU32(out, 0);
    za::appendU32(out, 54);
    za::appendU32(out, 40);
    za::appendU32(out, static_cast<std::uint32_t>(width));
    za::appendU32(out, static_cast<std::uint32_t>(pixels.size() / (width * 3)));
    za::appendU16(out, 1);
    za::appendU16(out, 24);
    for (int i = 0; i < 6; ++i) za::appendU32(out, 0);
    return out + pixels;
}

struct Archives {
    fs::path claim = workDir() / "claim.zip";
    fs::path bomb = workDir() / "bomb.zip";
    fs::path bmz = workDir() / "claim.bmz";
    Archives() {
        const std::string megabyte = text(1700000);
        const auto compressed = static_cast<std::uint32_t>(oneEntryZip("claim.txt", megabyte, 0).size());
        writeFile(claim, oneEntryZip("claim.txt", megabyte, compressed * 1000));
        writeFile(bomb, oneEntryZip("bomb.bin", std::string(200u << 20, '\0'), 200u << 20));
        const std::string bmp = bmpOf(text(780000), 600);
        const auto bmzSize = static_cast<std::uint32_t>(oneEntryZip("Pelkad1.bmp", bmp, 0).size());
        writeFile(bmz, oneEntryZip("Pelkad1.bmp", bmp, bmzSize * 1000));
    }
};

const Archives& archives() {
    static const Archives made;
    return made;
}

// The resident high-water mark of a running process, in MB. Its rusage
// would not do: Linux carries the spawning process's peak over the exec.
double highWaterMB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string word; status >> word;)
        if (word == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
    return 0;
}

// Runs `args` (argv[0] on PATH). With `readAtMost`, reads that many bytes
// of its output, takes the process's peak and ends it; else its output's
// last line is its peak in kB.
double peakOfRun(const std::vector<std::string>& args, std::size_t readAtMost = SIZE_MAX) {
    const bench::SpawnedProcess started = bench::spawnProcess(args);
    std::string output;
    bench::readOutput(started.output, output, readAtMost);
    double mb = 0;
    if (readAtMost != SIZE_MAX) {
        mb = highWaterMB(started.pid);
        kill(started.pid, SIGTERM);
    } else {
        const std::size_t last = output.find_last_of('\n', output.size() >= 2 ? output.size() - 2 : 0);
        mb = std::atof(output.c_str() + (last == std::string::npos ? 0 : last + 1)) / 1024;
    }
    close(started.output);
    waitpid(started.pid, nullptr, 0);
    return mb;
}

// A peer's peak above an idle run of the same program, and its whole
// process's peak, as the case's counters.
void measurePeer(benchmark::State& state, const std::vector<std::string>& work, const std::vector<std::string>& idle,
                 std::size_t readAtMost = SIZE_MAX, std::size_t idleReadAtMost = SIZE_MAX) {
    double whole = 0, above = 0;
    for (auto _ : state) {
        whole = peakOfRun(work, readAtMost);
        above = whole - peakOfRun(idle, idleReadAtMost);
    }
    state.counters["peak_MB"] = above;
    state.counters["process_MB"] = whole;
}

// The python peers end by printing their own peak in kB.
const std::string kPrintPeak = "print(open('/proc/self/status').read().split('VmHWM:')[1].split()[0])\n";
const std::string kZipfileExtract =
    "import sys, zipfile\n"
    "try:\n"
    "    zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\n"
    "except Exception as e:\n"
    "    print(e)\n" + kPrintPeak;
const std::string kZipfileRead =
    "import sys, zipfile\n"
    "try:\n"
    "    z = zipfile.ZipFile(sys.argv[1]); z.read(z.infolist()[0])\n"
    "except Exception as e:\n"
    "    print(e)\n" + kPrintPeak;
const std::vector<std::string> kIdlePython = {"/usr/bin/python3", "-c", "import sys, zipfile\n" + kPrintPeak};

void extractOurs(benchmark::State& state, const fs::path& archive) {
    const std::string target = platform::toSystemPath((workDir() / "ours").string());
    const bench::PeakMemory peak;
    for (auto _ : state) {
        fs::remove_all(workDir() / "ours");
        benchmark::DoNotOptimize(za::extractZipFile(platform::toSystemPath(archive.string()), target).error);
    }
    state.counters["peak_MB"] = peak.aboveStartMB();
}

void extractPeer(benchmark::State& state, const fs::path& archive) {
    fs::remove_all(workDir() / "peer");
    measurePeer(state, {"/usr/bin/python3", "-c", kZipfileExtract, archive, workDir() / "peer"}, kIdlePython);
}

void oursZipClaim(benchmark::State& state) { extractOurs(state, archives().claim); }
void peerZipClaim(benchmark::State& state) { extractPeer(state, archives().claim); }
void oursZipBomb(benchmark::State& state) { extractOurs(state, archives().bomb); }
void peerZipBomb(benchmark::State& state) { extractPeer(state, archives().bomb); }

void oursBmzClaim(benchmark::State& state) {
    const std::string path = platform::toSystemPath(archives().bmz.string());
    CPkdDoc doc(nullptr, "");
    // The sizes every settings parse forces.
    doc.bmpfile = 6291456;
    doc.bmpdata = 52428800;
    const bench::PeakMemory peak;
    for (auto _ : state) {
        doc.img_refresh = 0;
        // -1 is the refusal; -3 would be a file too large to be read at all.
        if (doc.LoadImageFile(path, 0) != -1) state.SkipWithError("the claim was not refused");
    }
    state.counters["peak_MB"] = peak.aboveStartMB();
}

void peerBmzClaim(benchmark::State& state) {
    measurePeer(state, {"/usr/bin/python3", "-c", kZipfileRead, archives().bmz}, kIdlePython);
}

// A pyftpdlib server on 127.0.0.1 whose every listing is one endless line.
class EndlessListingServer {
public:
    EndlessListingServer() {
        const fs::path line = workDir() / "line";
        writeFile(line, std::string(4096, 'x'));
        fs::create_directories(workDir() / "served");
        const fs::path portFile = workDir() / "ftp.port";
        const std::vector<std::string> args = {
            "/usr/bin/python3", std::string(DUOPAN_SOURCE_DIR) + "/tests/support/ftp_server.py",
            "--root", workDir() / "served", "--user", "bench", "--password", "pw",
            "--listing", line, "--endless-listing", "--port-file", portFile, "--parent-pid", std::to_string(getpid())};
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start the FTP server");
        for (int i = 0; i < 200 && m_port == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream(portFile) >> m_port;
        }
        if (m_port == 0) throw std::runtime_error("the FTP server did not start");
    }
    ~EndlessListingServer() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    int port() const { return m_port; }

private:
    pid_t m_pid = 0;
    int m_port = 0;
};

const EndlessListingServer& ftpServer() {
    static const EndlessListingServer server;
    return server;
}

void oursFtpEndlessLine(benchmark::State& state) {
    platform::FtpLogin login;
    login.host = "127.0.0.1";
    login.port = ftpServer().port();
    login.user = "bench";
    login.password = "pw";
    platform::FtpConnection ftp(login);
    const bench::PeakMemory peak;
    for (auto _ : state) benchmark::DoNotOptimize(ftp.List("", platform::rowBoundListLimits(kListRows)).end);
    state.counters["peak_MB"] = peak.aboveStartMB();
}

void peerFtpEndlessLine(benchmark::State& state) {
    const std::string url = "ftp://127.0.0.1:" + std::to_string(ftpServer().port()) + "/";
    const std::size_t bound = platform::rowBoundListLimits(kListRows).maxBytes;
    // Idle: the same listing, ended at its first bytes.
    const std::vector<std::string> curl = {"curl", "-s", "-u", "bench:pw", url};
    measurePeer(state, curl, curl, bound, 1);
}

void once(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime(); }

BENCHMARK(peerZipClaim)->Apply(once);
BENCHMARK(oursZipClaim)->Apply(once);
BENCHMARK(peerZipBomb)->Apply(once);
BENCHMARK(oursZipBomb)->Apply(once);
BENCHMARK(peerBmzClaim)->Apply(once);
BENCHMARK(oursBmzClaim)->Apply(once);
BENCHMARK(peerFtpEndlessLine)->Apply(once);
BENCHMARK(oursFtpEndlessLine)->Apply(once);

// Prints each case's peaks and says whether ours kept within the goal.
bool printPeaks(const TimingReporter& reporter) {
    std::printf("\nPeak memory above the start, MB (goal for ours: %.0f MB at most):\n", kGoalMB);
    bool met = true;
    for (const char* name : {"ZipClaim", "ZipBomb", "BmzClaim", "FtpEndlessLine"}) {
        const std::string ours = std::string("ours") + name, peer = std::string("peer") + name;
        const auto o = reporter.spreadOf(ours, "peak_MB"), p = reporter.spreadOf(peer, "peak_MB");
        if (!o || !p) continue;
        const bool within = o->median <= kGoalMB;
        met = met && within;
        const auto whole = reporter.spreadOf(peer, "process_MB");
        std::printf("%-16s ours %8.1f  peer %8.1f (its process %6.1f)  %s\n", name, o->median, p->median,
                    whole ? whole->median : 0.0, within ? "within the goal" : "OVER THE GOAL");
    }
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("DUOPAN_HOME", workDir().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = printPeaks(reporter);
    fs::remove_all(workDir());
    return met ? 0 : 1;
}
