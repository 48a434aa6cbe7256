// Saving a 50 MB edited text from the text pane against writing the same
// bytes with write(2) to a temporary and renaming it over the file. Ours
// is the pane's overwrite save as the user gives it (Ctrl+S's neighbour
// on the toolbar): the real Japanese corpus opened from its file, shown
// page by page, a letter typed on the first page, then the command: the
// page read back between the file's parts before and after it, the save
// core's bytes, the atomic write. The peer writes the final bytes,
// flushes them before its rename and flushes the folder after it, as our
// writer does, so the ratio is the cost of the pane's work on top of the
// write itself; that work includes the save core's dated backup, a copy
// of the old file (made while the new file is written), which every save
// makes. Interleaved rounds, min and median ratios.
#include "doc/pkd_doc.h"
#include "platform/drive_table.h"
#include "platform/folder_tree.h"
#include "res/command_ids.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>

#include "interleaved.h"
#include "ja_corpus.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

constexpr int kRounds = 7;

// The corpus as a plain text the pane shows unchanged: control bytes
// other than TAB as blanks, every line ended by CR LF.
std::string plainText(const std::string& corpus) {
    std::string text;
    text.reserve(corpus.size());
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(corpus[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < corpus.size() && corpus[i + 1] == '\n') ++i;
            text += "\r\n";
        } else {
            text += c < 0x20 && c != '\t' ? ' ' : static_cast<char>(c);
        }
    }
    return text;
}

double timed(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void bareAtomicWrite(const std::string& target, const std::string& bytes) {
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0) std::abort();
    ::close(fd);
    if (::rename(temp.c_str(), target.c_str()) != 0) std::abort();
    // The folder is flushed too, so that the new name survives a crash.
    const int folder = ::open(target.substr(0, target.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || fsync(folder) != 0) std::abort();
    ::close(folder);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char home[] = "/tmp/duopan-bench-save-XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("DUOPAN_HOME", home, 1);
    setenv("HOME", home, 1);
    QApplication app(argc, argv);
    platform::reloadDrives();
    const std::string text = plainText(bench::jaCorpusOfSize(50));
    const std::string ownFile = std::string(home) + "/big.txt";
    const std::string peerFile = std::string(home) + "/peer.txt";
    writeFile(ownFile, text);
    writeFile(peerFile, text);

    CPkdDoc doc(nullptr, "");
    CPkdView view(doc);
    view.resize(800, 600);
    view.show();
    doc.active_side = 1;
    doc.cur_path_1 = "C:\\big.txt";
    doc.OpenFileByType(doc.cur_path_1, 0);
    std::string typed;
    bench::Samples ours, peer;
    bench::interleave(
        kRounds, ours, peer,
        [&] {
            view.control().SetSel(0, 0);
            view.control().ReplaceSel("X", TRUE);
            typed += "X";
            return timed([&] {
                if (!view.model().commands().dispatch(res::kCmdSave)) std::abort();
            });
        },
        [&] {
            const std::string bytes = typed + text;
            return timed([&] { bareAtomicWrite(peerFile, bytes); });
        });
    if (readFile(ownFile) != typed + text) {
        std::fprintf(stderr, "the pane's save did not write the edited text\n");
        platform::deleteHostTree(home, platform::ReadOnlyFiles::Remove);
        return 1;
    }
    bench::printRatio("50 MB edited text, overwrite save", ours, peer);
    // The saves left a backup of the old file each.
    platform::deleteHostTree(home, platform::ReadOnlyFiles::Remove);
    return 0;
}
