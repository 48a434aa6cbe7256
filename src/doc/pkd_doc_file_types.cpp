// File-type classification by the last four characters of a name, and the
// path helpers every subsystem uses. Paths are Shift-JIS: every search for
// '\' or '.' walks whole characters, since a trail byte can be 0x5C.
#include "doc/pkd_doc.h"

#include "platform/host_path.h"
#include "platform/sjis.h"

#include <array>
#include <cstring>

namespace {

struct TypeRow {
    int code;
    std::array<const char*, 7> keys;
};

// Consulted top to bottom; the user picture extensions (17 to 21) come
// between the .bmz row and the metafile rows.
constexpr TypeRow kTypesBeforeUser[] = {
    {1, {".ppt", ".obd", ".pot"}},
    {2, {".doc"}},
    {3, {".xls"}},
    {4, {".rtf", ".rtz", "rtzx"}},
    {5, {".lzh", ".zip"}},
    {6, {".htm", "html"}},
    {8, {".exe", ".dll"}},
    {9, {".txt", ".ini", ".inf", ".tmr", ".sch", ".cpp", ".mcr"}},
    {10, {".txf"}},
    {11, {".pdf"}},
    {12, {".bmp"}},
    {13, {".jpg", "jpeg"}},
    {14, {".png"}},
    {15, {".gif"}},
    {16, {".tif"}},
    {22, {".bmz"}},
};

constexpr TypeRow kTypesAfterUser[] = {
    {27, {".wmf"}},
    {28, {".emf"}},
    {32, {".msg", ".oft"}},
    {33, {".csv"}},
    {34, {".xml"}},
    {36, {"xlsx", "xlsm"}},
    {37, {"docx"}},
    {38, {"pptx", "potx", "pptm"}},
    {51, {".mid", "midi", ".rmi"}},
    {52, {".wav", ".snd"}},
    {53, {".avi", ".wmv", ".mov"}},
    {54, {".mpg", "mpeg"}},
    {55, {".mp4"}},
    {56, {".mp3", ".wma"}},
    {99, {".m3u", ".asx"}},
    {98, {".rmc", "rmcx", "rmcz"}},
};

template <std::size_t N>
int lookUp(const TypeRow (&rows)[N], const std::string& key) {
    for (const TypeRow& row : rows)
        for (const char* k : row.keys)
            if (k && key == k) return row.code;
    return 0;
}

bool isExtensionMark(char c) { return c == '+' || c == '-' || c == '='; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && platform::makeLower(a) == platform::makeLower(b);
}

// Positions of the last backslash and of the file name's dot (npos when
// missing). A dot counts only at index 1 or later, and only after the last
// backslash, so "C:\my.dir\readme" has no extension.
struct PathMarks {
    std::size_t slash;
    std::size_t dot;
};

PathMarks marksOf(const std::string& path) {
    PathMarks m{platform::findLastChar(path, '\\'), platform::findLastChar(path, '.')};
    if (m.slash != platform::npos && m.slash < 1) m.slash = platform::npos;
    if (m.dot != platform::npos && (m.dot < 1 || (m.slash != platform::npos && m.dot < m.slash)))
        m.dot = platform::npos;
    return m;
}

}  // namespace

int CPkdDoc::FileTypeOfName(std::string name) const {
    if (name.empty()) return 0;
    std::string lower = platform::makeLower(name);
    std::size_t end = lower.size();
    if (lower.back() == '"') --end;
    std::string key = lower.substr(end >= 4 ? end - 4 : 0, end >= 4 ? 4 : end);
    if (key == "tiff") key = ".tif";
    if (!key.empty() && isExtensionMark(key[0])) key[0] = '.';

    if (int code = lookUp(kTypesBeforeUser, key)) return code;
    for (int i = 0; i < 5; ++i) {
        const std::string& ext = picture_file[i];
        if (ext.find_first_not_of(' ') != std::string::npos && equalsIgnoringCase(ext, key))
            return 17 + i;
    }
    if (int code = lookUp(kTypesAfterUser, key)) return code;
    if (lower.size() >= 2) {
        std::string_view tail = std::string_view(lower).substr(lower.size() - 2);
        if (tail == ".c" || tail == ".h") return 9;
    }
    return 99;
}

int CPkdDoc::FtpDriveOfPath(std::string path) const {
    if (path.size() < 2) return 0;
    for (int slot = 0; slot < 3; ++slot) {
        const std::string& entry = sys_val[kSysFtp1 + slot];
        if (entry.size() >= 2 && entry.compare(0, 2, path, 0, 2) == 0)
            return entry.size() >= 24 ? slot + 1 : 0;
    }
    return 0;
}

std::string CPkdDoc::MarkedTempName(int n) const {
    const std::string& path = active_side == 1 ? cur_path_1 : cur_path_2;
    PathMarks m = marksOf(path);
    if (m.dot == platform::npos || path.size() - m.dot - 1 < 2) return path;
    std::string ext = path.substr(m.dot + 1);
    bool useWorkName = false;
    if (n >= 1 && isExtensionMark(ext[0])) {
        ext.erase(0, 1);
        useWorkName = true;
    }
    if (equalsIgnoringCase(ext, "rtz") && src_view != 1) {
        ext = "rtf";
        useWorkName = true;
    } else if (equalsIgnoringCase(ext, "bmz") && n >= 1) {
        ext = "bmp";
        useWorkName = true;
    }
    if (!useWorkName) return path;
    return prog_dir + "\\TMP\\PelkadE" + static_cast<char>('0' + n) + "." + ext;
}

std::string CPkdDoc::SplitPath(const std::string& path, int mode) {
    PathMarks m = marksOf(path);
    std::string name = m.slash == platform::npos ? path : path.substr(m.slash + 1);
    // The dot's position within `name`.
    std::size_t nameDot = m.dot == platform::npos ? platform::npos
                        : m.dot - (m.slash == platform::npos ? 0 : m.slash + 1);
    switch (mode) {
    case 2:
        return nameDot == platform::npos ? name : name.substr(0, nameDot);
    case 3:
        return m.slash == platform::npos ? path : path.substr(0, m.slash);
    case 4:
        if (nameDot != platform::npos && nameDot + 1 < name.size() && isExtensionMark(name[nameDot + 1]))
            name.erase(nameDot + 1, 1);
        return name;
    case 5:
        return m.dot == platform::npos ? std::string() : path.substr(m.dot + 1);
    case 6:
        return m.dot == platform::npos ? path : path.substr(0, m.dot);
    default:
        return name;
    }
}

void CPkdDoc::ChangeDirectory(const std::string& path) {
    platform::setCurrentDirectory(path);
}
