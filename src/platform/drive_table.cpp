/*
 * Maps the 26 drive letters to host folders through three parallel arrays: the root, the pseudo
 * flag and the FTP flag. An empty root means unmapped, and a pseudo flag hides a root without
 * erasing it. The process table is built from the home folder and the mounted volumes, then the
 * override file is applied on top. Lookups go both ways: hostRoot() from letter to folder,
 * splitHostPath() from host path to letter.
 */
#include "platform/drive_table.h"

#include "platform/file.h"
#include "platform/program_folder.h"
#include "platform/volume.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr std::string_view kDefaultFtpLetters = "XYZ";
constexpr std::string_view kNetworkLetters = "JKLMNOPQRSTU";

// The cast matters because toupper is undefined for negative char values.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Roots are stored without a final slash, which the prefix test in splitHostPath() relies on; "/"
// itself stays.
std::string withoutTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

}  // namespace

// Either case is accepted; -1 marks anything else, and callers taking outside input must check for
// it before indexing.
int DriveTable::index(char letter) {
    char u = upper(letter);
    return (u >= 'A' && u <= 'Z') ? u - 'A' : -1;
}

DriveTable DriveTable::withDefaults(const std::string& homeDir,
                                    const std::vector<std::string>& mountPoints) {
    DriveTable t;
    for (char c : kDefaultFtpLetters) {
        t.m_pseudo[index(c)] = true;
        t.m_ftp[index(c)] = true;
    }
    // The pseudo flags are set before volumes are placed, so the search below skips those letters.
    // Volumes get E to I, then V and W; an eighth finds no letter and is left out.
    for (char c : kNetworkLetters) t.m_pseudo[index(c)] = true;
    t.map('C', homeDir);
    t.map('D', "/");
    char next = 'E';
    for (const std::string& mp : mountPoints) {
        while (next <= 'Z' && (t.isPseudo(next) || t.hostRoot(next))) ++next;
        if (next > 'Z') break;
        t.map(next, mp);
    }
    return t;
}

void DriveTable::applyOverrides(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The shortest valid line is "E:=", which unmaps the letter. Other lines are skipped, as
        // is a root that does not start with '/'. A later line for the same letter wins.
        if (line.size() < 3 || line[1] != ':' || line[2] != '=' || index(line[0]) < 0) continue;
        std::string root(line.substr(3));
        if (root.empty()) unmap(line[0]);
        else if (root[0] == '/') map(line[0], root);
    }
}

// The pseudo flag is left alone: a root given to a pseudo letter stays hidden until setPseudo()
// clears the flag.
void DriveTable::map(char letter, std::string hostRoot) {
    int i = index(letter);
    if (i >= 0) m_roots[i] = withoutTrailingSlash(std::move(hostRoot));
}

void DriveTable::unmap(char letter) {
    int i = index(letter);
    if (i >= 0) m_roots[i].clear();
}

void DriveTable::setPseudo(char letter, bool pseudo) {
    int i = index(letter);
    if (i >= 0) m_pseudo[i] = pseudo;
}

void DriveTable::setFtpLetters(std::string_view letters) {
    for (int i = 0; i < 26; ++i) {
        // A letter that stops being FTP falls back to a network pseudo-drive if it is one of J to
        // U, otherwise to an ordinary letter. Going from "XYZ" to "VW" frees X, Y and Z and hides
        // any roots of V and W.
        if (m_ftp[i]) m_pseudo[i] = kNetworkLetters.find(char('A' + i)) != std::string_view::npos;
        m_ftp[i] = false;
    }
    for (char c : letters) {
        int i = index(c);
        if (i < 0) continue;
        m_ftp[i] = true;
        m_pseudo[i] = true;
    }
}

bool DriveTable::isPseudo(char letter) const {
    int i = index(letter);
    return i >= 0 && m_pseudo[i];
}

std::optional<std::string> DriveTable::hostRoot(char letter) const {
    int i = index(letter);
    if (i < 0 || m_pseudo[i] || m_roots[i].empty()) return std::nullopt;
    return m_roots[i];
}

std::vector<char> DriveTable::mappedLetters() const {
    std::vector<char> out;
    for (int i = 0; i < 26; ++i)
        if (!m_pseudo[i] && !m_roots[i].empty()) out.push_back(char('A' + i));
    return out;
}

// With C: at "/home/u" and D: at "/", "/home/u/docs/a.txt" matches both; C: has the longer root,
// so the result is 'C' and "docs/a.txt".
std::optional<std::pair<char, std::string>> DriveTable::splitHostPath(std::string_view hostPath) const {
    int best = -1;
    std::size_t bestLen = 0;
    for (int i = 0; i < 26; ++i) {
        if (m_pseudo[i] || m_roots[i].empty()) continue;
        const std::string& root = m_roots[i];
        bool isRoot = root == "/";
        if (hostPath.substr(0, root.size()) != root) continue;
        // The match must end at a folder boundary: root "/data" must not claim "/database/f". "/"
        // is exempt because it already ends in its slash.
        if (!isRoot && hostPath.size() > root.size() && hostPath[root.size()] != '/') continue;
        // Strictly longer, so of two letters with the same root the earlier one is kept.
        if (best < 0 || root.size() > bestLen) {
            best = i;
            bestLen = root.size();
        }
    }
    if (best < 0) return std::nullopt;
    std::string_view rest = hostPath.substr(std::min(bestLen, hostPath.size()));
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    return std::make_pair(char('A' + best), std::string(rest));
}

std::vector<std::string> removableMountPoints(std::string_view procMounts) {
    std::vector<std::string> out;
    for (const MountEntry& m : parseMounts(procMounts)) {
        const std::string& mp = m.mountPoint;
        if ((mp.rfind("/media/", 0) == 0 || mp.rfind("/mnt/", 0) == 0) &&
            std::find(out.begin(), out.end(), mp) == out.end())
            out.push_back(mp);
    }
    // Sorting makes the letters follow the names of the mount points, not the order of mounting.
    std::sort(out.begin(), out.end());
    return out;
}

std::string homeFolder() {
    // An empty HOME counts as unset.
    if (const char* h = std::getenv("HOME"); h && *h) return withoutTrailingSlash(h);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return withoutTrailingSlash(pw->pw_dir);
    return "/";
}

namespace {

DriveTable buildProcessTable() {
    std::string mounts;
    readWholeHostFile("/proc/mounts", mounts);
    DriveTable t = DriveTable::withDefaults(homeFolder(), removableMountPoints(mounts));
    std::string overrides;
    // Overrides come after the volumes have their letters, so removing one does not shift the
    // others.
    if (readWholeHostFile(programFolderHost() + "/drives.txt", overrides) == 0)
        t.applyOverrides(overrides);
    return t;
}

}  // namespace

DriveTable& drives() {
    static DriveTable table = buildProcessTable();
    return table;
}

// Assigns into the same object, so references from drives() stay valid, but changes made through
// map(), setPseudo() or setFtpLetters() are lost and must be made again.
void reloadDrives() { drives() = buildProcessTable(); }

}  // namespace platform
