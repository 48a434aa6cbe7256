// Word 97 documents and word-processing packages (.docx) to text: long
// documents made at bench time by LibreOffice from real Japanese text (the
// manual pages of the corpus, one paragraph a line), at 1, 4 and 16 times
// a base length. Our conversion as
// a whole process (read limits raised to the file) against LibreOffice's
// own headless text conversion of the same file, interleaved, printing the
// ratios (ours / LibreOffice) as min and median, and our time per length
// against the base length's to show how it scales. Without soffice the
// benchmark says so and ends.

#include "platform/encoding.h"

#include "bench_process.h"
#include "interleaved.h"
#include "ja_corpus.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr std::size_t kBaseBytes = 64 << 10;
const std::filesystem::path kWork = "/tmp/duopan-bench-doc";

bool haveSoffice() {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
        if (::access((std::string(dir) + "soffice").c_str(), X_OK) == 0) return true;
    return false;
}

std::vector<std::string> soffice(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"soffice", "-env:UserInstallation=file://" + (kWork / "profile").string(), "--headless"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The corpus's first `bytes` (cut after a line end) as UTF-8 text with
// LF line ends (LibreOffice takes CR and LF each as a paragraph end).
std::string corpusText(std::size_t bytes) {
    std::string sjis = bench::jaCorpusOfSize(bytes / (1 << 20) + 1);
    sjis.resize(sjis.rfind("\r\n", bytes) + 2);
    std::erase(sjis, '\r');
    return platform::sjisToUtf8(sjis);
}

struct Form {
    const char* label;
    const char* extension;
    const char* filter;
};
constexpr Form kForms[] = {{"Word 97 file", "doc", "doc:MS Word 97"}, {"word-processing package", "docx", "docx:MS Word 2007 XML"}};

// A file of `times` base lengths in `form`, written by LibreOffice.
std::string makeDocument(int times, const Form& form) {
    const std::string name = "corpus" + std::to_string(times);
    const std::filesystem::path text = kWork / (name + ".txt");
    std::ofstream(text, std::ios::binary) << corpusText(kBaseBytes * static_cast<std::size_t>(times));
    bench::runProcess(soffice({"--infilter=Text (encoded):UTF8", "--convert-to", form.filter, "--outdir", kWork.string(), text.string()}));
    return (kWork / (name + "." + form.extension)).string();
}

}  // namespace

int main() {
    if (!haveSoffice()) {
        std::printf("soffice is missing (LibreOffice writer): the Word benchmark is left out\n");
        return 0;
    }
    std::filesystem::create_directories(kWork / "out");
    for (const Form& form : kForms) {
        double baseSeconds = 0;
        for (const int times : {1, 4, 16}) {
            const std::string doc = makeDocument(times, form);
            const auto size = std::filesystem::file_size(doc);
            std::printf("\n%s of %d x the base length, %ju bytes (%s)\n", form.label, times, static_cast<std::uintmax_t>(size), doc.c_str());
            bench::Samples ours, theirs;
            bench::interleave(kRounds, ours, theirs, [&] { return bench::runProcess({DOC_TO_TEXT_RUN, doc}).seconds; },
                              [&] {
                                  return bench::runProcess(soffice({"--convert-to", "txt:Text", "--outdir", (kWork / "out").string(), doc}))
                                      .seconds;
                              });
            bench::printRatio("process / soffice --convert-to txt", ours, theirs);
            if (times == 1) baseSeconds = ours.median();
            std::printf("ours per base length: %.2f of the 1 x time per base length\n", ours.median() / times / baseSeconds);
        }
    }
    return 0;
}
