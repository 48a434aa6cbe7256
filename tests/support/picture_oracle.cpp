/*
 * Runs a python script that makes, converts or decodes pictures and turns its printed text into
 * sizes and raw bytes for comparison. Each function builds an argument list whose first word after
 * the script names the job, and treats an exit code other than 0 as failure. Pixels arrive as hex
 * digits on standard output, while picture files are read from or written to the given host paths.
 */
#include "support/picture_oracle.h"

#include "support/run_process.h"
#include "support/test_paths.h"
#include "support/temp_dir.h"

#include <sstream>

namespace test {
namespace {

std::string scriptPath() { return supportFile("picture_oracle.py"); }

// Two digits make one byte, so "0aff" gives the bytes 10 and 255; a single digit left at the end
// is dropped, and a pair that doesn't start with a hex digit makes stoi throw.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The script's "W H" line and the pixels' hex line.
OraclePicture printedPicture(const std::string& output) {
    OraclePicture picture;
    std::istringstream lines(output);
    std::string hex;
    lines >> picture.width >> picture.height >> hex;
    picture.rgb = fromHex(hex);
    return picture;
}

}  // namespace

std::optional<OraclePicture> makeOraclePicture(const std::string& kind, const std::string& hostPath,
                                               const std::string& options) {
    std::vector<std::string> argv = {"/usr/bin/python3", scriptPath(), kind, hostPath};
    // Options are split at blanks, each word becoming an argument of its own, so an option's value
    // can't contain a blank.
    std::istringstream words(options);
    for (std::string word; words >> word;) argv.push_back(word);
    const ProcessResult r = runProcess(argv);
    if (r.exitCode != 0) return std::nullopt;
    OraclePicture picture = printedPicture(r.output);
    // Read only after the script has ended, so the bytes are those of the finished file.
    picture.file = readHostFile(hostPath);
    return picture;
}

bool writeOracleBmp(const std::string& sourceHostPath, const std::string& hostPath, bool palette) {
    std::vector<std::string> argv = {"/usr/bin/python3", scriptPath(), "bmp", sourceHostPath, hostPath};
    if (palette) argv.push_back("palette");
    return runProcess(argv).exitCode == 0;
}

std::optional<OraclePicture> oraclePixels(const std::string& hostPath, bool mirror, int quarterTurns) {
    std::vector<std::string> argv = {"/usr/bin/python3", scriptPath(), "pixels", hostPath,
                                     "turns=" + std::to_string(quarterTurns)};
    if (mirror) argv.push_back("mirror");
    const ProcessResult r = runProcess(argv);
    if (r.exitCode != 0) return std::nullopt;
    return printedPicture(r.output);
}

std::optional<OraclePicture> decodeWithPillow(const std::string& hostPath) {
    const ProcessResult r = runProcess({"/usr/bin/python3", scriptPath(), "decode", hostPath});
    if (r.exitCode != 0) return std::nullopt;
    OraclePicture picture;
    std::istringstream lines(r.output);
    std::string hex;
    // The fields are told apart by whitespace alone and must come in this order; an empty mode or
    // filters field would shift the hex digits into the wrong variable.
    lines >> picture.width >> picture.height >> picture.mode >> picture.filters >> hex;
    picture.rgb = fromHex(hex);
    picture.file = readHostFile(hostPath);
    return picture;
}

std::optional<OracleLzwStrips> makeOracleTiffLzw(const std::string& hostPath, int width, int height, bool flat) {
    std::vector<std::string> argv = {"/usr/bin/python3", scriptPath(), "tifflzw", hostPath, std::to_string(width),
                                     std::to_string(height)};
    if (flat) argv.push_back("flat");
    const ProcessResult r = runProcess(argv);
    if (r.exitCode != 0) return std::nullopt;
    std::istringstream lines(r.output);
    std::string strips, pixels;
    lines >> strips >> pixels;
    return OracleLzwStrips{fromHex(strips), fromHex(pixels)};
}

}  // namespace test
