// File-type classification by the last four characters of a name, and the
// path helpers every subsystem uses. Paths are Shift-JIS: every search for
// '\' or '.' walks whole characters, since a trail byte can be 0x5C.
#include "doc/pkd_doc.h"

#include "convert/file_kind.h"
#include "platform/host_path.h"
#include "platform/sjis.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using namespace convert;

// Slots a row leaves out are null pointers, so loops over keys test each one before reading it.
// The kKindText row fills all seven; an eighth key needs a larger array.
struct TypeRow {
    FileKind code;
    std::array<const char*, 7> keys;
};

// Consulted top to bottom; the user picture extensions come between the
// .bmz row and the metafile rows.
constexpr TypeRow kTypesBeforeUser[] = {
    {kKindPowerPoint, {".ppt", ".obd", ".pot"}},
    {kKindWord, {".doc"}},
    {kKindExcel, {".xls"}},
    {kKindRichText, {".rtf", ".rtz", "rtzx"}},
    {kKindArchive, {".lzh", ".zip"}},
    {kKindHtml, {".htm", "html"}},
    {kKindProgram, {".exe", ".dll"}},
    {kKindText, {".txt", ".ini", ".inf", ".tmr", ".sch", ".cpp", ".mcr"}},
    {kKindFormattedText, {".txf"}},
    {kKindPdf, {".pdf"}},
    {kKindBmp, {".bmp"}},
    {kKindJpeg, {".jpg", "jpeg"}},
    {kKindPng, {".png"}},
    {kKindGif, {".gif"}},
    {kKindTiff, {".tif"}},
    {kKindBmz, {".bmz"}},
};

// A user picture extension equal to a key here takes precedence over the row, while one equal to a
// key of the first table is never reached.
constexpr TypeRow kTypesAfterUser[] = {
    {kKindWmf, {".wmf"}},
    {kKindEmf, {".emf"}},
    {kKindMail, {".msg", ".oft"}},
    {kKindCsv, {".csv"}},
    {kKindXml, {".xml"}},
    {kKindXlsx, {"xlsx", "xlsm"}},
    {kKindDocx, {"docx"}},
    {kKindPptx, {"pptx", "potx", "pptm"}},
    {kKindMidi, {".mid", "midi", ".rmi"}},
    {kKindWave, {".wav", ".snd"}},
    {kKindVideo, {".avi", ".wmv", ".mov"}},
    {kKindMpeg, {".mpg", "mpeg"}},
    {kKindMp4, {".mp4"}},
    {kKindAudioSummary, {".mp3", ".wma"}},
    {kKindUnknown, {".m3u", ".asx"}},
    {kKindKeyMacro, {".rmc", "rmcx", "rmcz"}},
};

// Guards the fixed four-byte compare in lookUp at compile time: a shorter key such as ".c" stops
// the build.
template <std::size_t N>
constexpr bool keysHaveFourCharacters(const TypeRow (&rows)[N]) {
    for (const TypeRow& row : rows)
        for (const char* k : row.keys)
            if (k && std::char_traits<char>::length(k) != 4) return false;
    return true;
}
static_assert(keysHaveFourCharacters(kTypesBeforeUser) && keysHaveFourCharacters(kTypesAfterUser));

// Returns 0 for no match, which callers test as false, so a row needs a nonzero code to be found.
// The key must already be lower case.
template <std::size_t N>
int lookUp(const TypeRow (&rows)[N], const std::string& key) {
    // Every key has four characters: a four-byte compare, no length taken.
    if (key.size() != 4) return 0;
    for (const TypeRow& row : rows)
        for (const char* k : row.keys)
            if (k && std::memcmp(key.data(), k, 4) == 0) return row.code;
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

// A backslash at index 0 counts as missing, so "\readme" stays whole as a name. The dot rule looks
// at the whole path: ".profile" has no extension, but in "C:\.profile" the dot is at index 3 and
// counts, leaving an empty stem.
PathMarks marksOf(const std::string& path) {
    PathMarks m{platform::findLastChar(path, '\\'), platform::findLastChar(path, '.')};
    if (m.slash != platform::npos && m.slash < 1) m.slash = platform::npos;
    if (m.dot != platform::npos && (m.dot < 1 || (m.slash != platform::npos && m.dot < m.slash)))
        m.dot = platform::npos;
    return m;
}

}  // namespace

// Reduces the name to a lower-case key of at most four characters and tries the tables in order. A
// closing quote is left out first: for a.txt" the end moves from 6 to 5 and the key is ".txt".
int CPkdDoc::FileTypeOfName(std::string name) const {
    if (name.empty()) return convert::kKindNone;
    std::string lower = platform::makeLower(name);
    std::size_t end = lower.size();
    if (lower.back() == '"') --end;
    std::string key = lower.substr(end >= 4 ? end - 4 : 0, end >= 4 ? 4 : end);
    if (key == "tiff") key = ".tif";
    // A mark stands between the dot and the extension, so "a.+jpg" yields "+jpg", which becomes
    // ".jpg" here.
    if (!key.empty() && isExtensionMark(key[0])) key[0] = '.';

    if (int code = lookUp(kTypesBeforeUser, key)) return code;
    // Blank entries are skipped. The position of the matching entry is part of the result, so
    // reordering picture_file changes the codes.
    for (int i = 0; i < 5; ++i) {
        const std::string& ext = picture_file[i];
        if (ext.find_first_not_of(' ') != std::string::npos && equalsIgnoringCase(ext, key))
            return convert::kKindUserPictureFirst + i;
    }
    if (int code = lookUp(kTypesAfterUser, key)) return code;
    // Two-character extensions never fit a four-character key: "main.c" gives "in.c", so the tail
    // is compared separately.
    if (lower.size() >= 2) {
        std::string_view tail = std::string_view(lower).substr(lower.size() - 2);
        if (tail == ".c" || tail == ".h") return convert::kKindText;
    }
    return convert::kKindUnknown;
}

// Returns the slot number from 1 to 3, or 0 for none. The first slot sharing the path's first two
// characters decides: if its entry is under 24 characters the answer is 0, and later slots are not
// tried.
int CPkdDoc::FtpDriveOfPath(std::string path) const {
    if (path.size() < 2) return 0;
    for (int slot = 0; slot < 3; ++slot) {
        const std::string& entry = sys_val[kSysFtp1 + slot];
        if (entry.size() >= 2 && entry.compare(0, 2, path, 0, 2) == 0)
            return entry.size() >= 24 ? slot + 1 : 0;
    }
    return 0;
}

// Returns the active side's path unchanged unless a mark or a packed format calls for a work file.
// With n = 1, "C:\a.+bmz" loses the mark, turns to "bmp" and gives "\TMP\PelkadE1.bmp" under
// prog_dir. The name holds one digit, so n must stay within 0 to 9.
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
    // Unlike the mark and "bmz" cases, this one also applies when n is 0.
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

// For "C:\docs\a.+txt", mode 2 gives "a", 3 "C:\docs", 4 "a.txt", 5 "+txt", 6 "C:\docs\a", and
// other modes "a.+txt". Without a backslash, mode 3 returns the whole path.
std::string CPkdDoc::SplitPath(const std::string& path, int mode) {
    // A dot that marksOf reports lies after the backslash, so the subtraction below cannot wrap: 9
    // - 8 = 1 in the example.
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
