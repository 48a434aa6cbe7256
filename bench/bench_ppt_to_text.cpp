// PowerPoint 97 presentations and Office Open XML presentation packages to
// text, made at bench time by LibreOffice from real Japanese text (the
// manual pages of the corpus as slide titles and bullet bodies), at 1x, 4x
// and 16x the slides: our converter as a
// whole process against LibreOffice's own headless conversion of the same
// file, interleaved, printing the ratios (ours / LibreOffice) as min and
// median. LibreOffice has no text export for presentations, so its peer
// run is `soffice --headless --convert-to pdf` and nothing after it.
// Without soffice the benchmark says so and stops.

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
constexpr int kBaseSlides = 12;
constexpr int kBulletsPerSlide = 5;
constexpr std::size_t kLineBytes = 120;  // UTF-8 bytes of a title or bullet at most

std::string escaped(const std::string& utf8) {
    std::string out;
    for (const char ch : utf8) {
        if (ch == '&') out += "&amp;";
        else if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else out.push_back(ch);
    }
    return out;
}

// The corpus's non-empty lines, cut to a slide's width.
std::vector<std::string> corpusLines() {
    const std::string text = platform::sjisToUtf8(bench::readJaCorpus("ja-manpages.txt"));
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.size() < 12) continue;
        if (line.size() > kLineBytes) {
            // Cut before the character the cut would split.
            std::size_t cut = kLineBytes;
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            line.resize(cut);
        }
        lines.push_back(escaped(line));
    }
    return lines;
}

// A flat presentation document of `slides` slides: a title and a body of
// bullets each, from consecutive corpus lines.
std::string presentation(int slides, const std::vector<std::string>& lines) {
    const char* ns = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                     "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
                     "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"";
    std::string doc = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document ") + ns +
                      " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
                      "<office:body><office:presentation>";
    std::size_t next = 0;
    const auto line = [&] { return lines[next++ % lines.size()]; };
    for (int n = 1; n <= slides; ++n) {
        doc += "<draw:page draw:name=\"page" + std::to_string(n) + "\">";
        doc += "<draw:frame presentation:class=\"title\" svg:x=\"2cm\" svg:y=\"1cm\" svg:width=\"24cm\" svg:height=\"3cm\">"
               "<draw:text-box><text:p>" + line() + "</text:p></draw:text-box></draw:frame>";
        doc += "<draw:frame presentation:class=\"outline\" svg:x=\"2cm\" svg:y=\"5cm\" svg:width=\"24cm\" svg:height=\"12cm\">"
               "<draw:text-box><text:list>";
        for (int b = 0; b < kBulletsPerSlide; ++b) doc += "<text:list-item><text:p>" + line() + "</text:p></text:list-item>";
        doc += "</text:list></draw:text-box></draw:frame></draw:page>";
    }
    return doc + "</office:presentation></office:body></office:document>\n";
}

// LibreOffice's headless conversion with its own profile under `work`.
std::vector<std::string> soffice(const std::string& work, const std::string& target, const std::string& source) {
    return {"soffice", "-env:UserInstallation=file://" + work + "/profile", "--headless", "--convert-to", target,
            "--outdir", work, source};
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

}  // namespace

int main() {
    if (!onPath("soffice")) {
        std::printf("soffice is missing (libreoffice-impress-nogui): skipped\n");
        return 0;
    }
    std::printf("LibreOffice has no text export for presentations: its run is --convert-to pdf alone\n");
    const std::vector<std::string> lines = corpusLines();
    const std::string work = "/tmp/duopan-bench-ppt";
    std::filesystem::create_directories(work);
    const struct {
        const char* filter;
        const char* extension;
    } formats[] = {{"ppt:MS PowerPoint 97", ".ppt"}, {"pptx:Impress MS PowerPoint 2007 XML", ".pptx"}};
    for (const auto& format : formats) {
        for (const int scale : {1, 4, 16}) {
            const int slides = kBaseSlides * scale;
            const std::string base = work + "/slides" + std::to_string(slides);
            std::ofstream(base + ".fodp", std::ios::binary) << presentation(slides, lines);
            bench::runProcess(soffice(work, format.filter, base + ".fodp"));
            const std::string file = base + format.extension;
            if (!std::filesystem::exists(file)) {
                std::printf("LibreOffice made no %s: skipped\n", file.c_str());
                return 0;
            }
            std::printf("\n%d slides, %ju bytes (%s)\n", slides, static_cast<std::uintmax_t>(std::filesystem::file_size(file)), file.c_str());
            bench::Samples ours, theirs;
            bench::interleave(kRounds, ours, theirs, [&] { return bench::runProcess({PPT_TO_TEXT_RUN, file}).seconds; },
                              [&] { return bench::runProcess(soffice(work, "pdf", file)).seconds; });
            bench::printRatio("process / soffice --convert-to pdf", ours, theirs);
        }
    }
    return 0;
}
