// The display settings file "Pelkad.inf": colours, font faces and sizes,
// memory sizes, the user picture extensions and four flags. Its defaults
// are the string-table texts 253 to 258, parsed before the file so that
// every key the file lacks keeps its default. The writer keeps each number
// within the places the parser reads it from, so writing what was read
// gives the same bytes.
#include "doc/pkd_doc.h"

#include "doc/settings_text.h"
#include "platform/file.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kMaxCountedLines = 100;
constexpr int kMiB = 1048576;
constexpr int kSizeDigits = 2;    // places of a font-size number
constexpr int kMemoryDigits = 4;  // places of a memory-section number

enum class Section { None, Colours, Faces, Sizes, Memory, Picture, Flags };

struct Header {
    std::string_view key;  // the header's first five characters
    Section section;
};

constexpr Header kHeaders[] = {
    {"color", Section::Colours}, {"fontn", Section::Faces},   {"fonts", Section::Sizes},
    {"memor", Section::Memory},  {"pictu", Section::Picture}, {"other", Section::Flags},
};

bool sectionHeader(std::string_view key5, Section& section) {
    for (const Header& h : kHeaders) {
        if (key5 == h.key) {
            section = h.section;
            return true;
        }
    }
    return false;
}

// The written colour keys in file order, with the first five characters
// the parser matches.
struct ColourKey {
    const char* written;
    COLORREF CPkdDoc::*member;
};

constexpr ColourKey kColourKeys[] = {
    {"ontitle", &CPkdDoc::ontitle}, {"oftitle", &CPkdDoc::oftitle}, {"pass1", &CPkdDoc::pass1},
    {"pass2", &CPkdDoc::pass2},     {"onselct", &CPkdDoc::onselct}, {"ofselct", &CPkdDoc::ofselct},
    {"normal", &CPkdDoc::normal},   {"folder", &CPkdDoc::folder},   {"hiden", &CPkdDoc::hiden},
    {"system", &CPkdDoc::system},   {"rdonly", &CPkdDoc::rdonly},   {"exefile", &CPkdDoc::exefile},
    {"flback", &CPkdDoc::flback},   {"txchar", &CPkdDoc::txchar},
};

struct FaceKey {
    const char* written;  // padded to the "= " column
    std::string CPkdDoc::*member;
};

constexpr FaceKey kFaceKeys[] = {
    {"btitle  ", &CPkdDoc::btitle_name},
    {"stitle  ", &CPkdDoc::stitle_name},
    {"profnt  ", &CPkdDoc::profnt},
    {"tblfnt  ", &CPkdDoc::tblfnt},
};

int clampComponent(int v) { return std::clamp(v, 0, 255); }

// A memory size of up to 9999 units, kept within int.
int scaled(int value, long long unit) {
    long long v = static_cast<long long>(value) * unit;
    return static_cast<int>(std::clamp<long long>(v, 0, 0x7FFFFFFF));
}

std::string format(const char* fmt, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

}  // namespace

// --- Parser ---

namespace {

// The parser's state between lines; the per-section steps are small
// functions over one line each.
struct InfParser {
    CPkdDoc& doc;
    Section section = Section::None;

    void colourLine(std::string_view line);
    void faceLine(std::string_view line);
    void sizeLine(std::string_view line);
    void memoryLine(std::string_view line);
    void pictureLine(std::string_view line);
    void flagLine(std::string_view line);
};

void InfParser::colourLine(std::string_view line) {
    std::size_t r = doc::findAny(line, 0, ",/");
    std::size_t g = doc::findAny(line, r + 1, ",");
    std::size_t bStart = g + 1 < line.size() ? line.find_first_not_of(' ', g + 1) : line.size();
    std::size_t b = doc::findAny(line, bStart == std::string_view::npos ? line.size() : bStart, " \t/");
    COLORREF value = RGB(clampComponent(doc::readFieldNumber(line, r, 3)),
                         clampComponent(doc::readFieldNumber(line, g, 3)),
                         clampComponent(doc::readFieldNumber(line, b, 3)));
    std::string_view key = line.substr(0, 5);
    for (const ColourKey& k : kColourKeys) {
        if (key == std::string_view(k.written).substr(0, 5)) doc.*k.member = value;
    }
    if (key == "txbac") doc.back[0] = value;
    if (key.size() == 5 && key.substr(0, 4) == "back" && key[4] >= '0' && key[4] <= '6')
        doc.back[key[4] - '0'] = value;
    if (key.size() == 5 && key.substr(0, 3) == "clr") {
        for (int i = 0; i < 15; ++i) {
            if (doc.clr_codes.compare(2 * i, 2, key.substr(3, 2)) == 0) doc.clr[i] = value;
        }
    }
}

void InfParser::faceLine(std::string_view line) {
    std::size_t at = doc::findAny(line, 6, "=\"");
    if (at >= line.size()) return;
    if (line[at] == '=') {
        at = line.find_first_not_of(' ', at + 1);
        if (at == std::string_view::npos) at = line.size();
    }
    if (at < line.size() && line[at] == '"') ++at;
    std::string value(line.substr(at, doc::findAny(line, at, "\"/\t") - at));
    std::string_view key = line.substr(0, 5);
    for (const FaceKey& k : kFaceKeys) {
        if (key == std::string_view(k.written).substr(0, 5)) doc.*k.member = value;
    }
    if (key.size() >= 4 && key.substr(0, 3) == "fnt" && key[3] >= 'A' && key[3] <= 'L')
        doc.fnt[key[3] - 'A'] = value;
}

void InfParser::sizeLine(std::string_view line) {
    int v = doc::readFieldNumber(line, doc::numberEnd(line, " ,/\t"), kSizeDigits);
    std::string_view key = line.substr(0, 5);
    if (key == "btitl") doc.btitle_size = v * 10;
    if (key == "stitl") doc.stitle_size = v * 10;
    if (key == "bttlh") doc.bttlht = v;
    if (key == "sttlh") doc.sttlht = v;
    if (key == "txtsi") doc.txtsiz = (2 * v + 1) / 3 - 3;
    if (key == "tblsi") doc.tblsiz = (2 * v + 1) / 3 - 3;
}

void InfParser::memoryLine(std::string_view line) {
    int v = doc::readFieldNumber(line, doc::numberEnd(line, " ,/\t"), kMemoryDigits);
    std::string_view key = line.substr(0, 5);
    if (key == "indat") doc.indata = scaled(v, kMiB);
    if (key == "outda") doc.outdata = scaled(v, kMiB);
    if (key == "bmpda") doc.bmpdata = scaled(v, kMiB);
    if (key == "bmpfi") doc.bmpfile = scaled(v, kMiB);
    if (key == "n_tbl") doc.n_tbl = v * 100;
    if (key == "r_tbl") doc.r_tbl = v * 100;
    if (key == "n_cha") doc.n_char = v;
    if (key == "n_tab") doc.n_tab = v;
    if (key == "flist") doc.flist = v * 100;
    if (key == "fhold") doc.fhold = v * 100;
    if (doc.n_tab == 0) doc.n_tab = 8;
}

void InfParser::pictureLine(std::string_view line) {
    for (int i = 0; i < 5; ++i) {
        std::size_t at = static_cast<std::size_t>(5 * i);
        std::string ext(at < line.size() ? line.substr(at, 4) : std::string_view());
        ext.resize(4, ' ');
        doc.picture_file[i] = ext;
    }
    section = Section::None;
}

void InfParser::flagLine(std::string_view line) {
    std::size_t eq = doc::findAny(line, 6, "=");
    std::size_t at = eq < line.size() ? line.find_first_not_of(' ', eq + 1) : std::string_view::npos;
    int on = at != std::string_view::npos && line[at] == '1' ? 1 : 0;
    std::string_view key = line.substr(0, 5);
    if (key == "sclic") doc.sclic = on;
    if (key == "fdrag") doc.fdrag = on;
    if (key == "fsove") doc.fsover = on;
    if (key == "fshel") doc.fshell = on;
}

}  // namespace

void CPkdDoc::ParseInfText(const char* text, int len) {
    pass1 = RGB(224, 224, 128);
    pass2 = RGB(200, 200, 128);
    InfParser parser{*this};
    doc::LineReader lines(std::string_view(text, len > 0 ? static_cast<std::size_t>(len) : 0));
    int counted = 0;
    while (!lines.atEnd() && counted < kMaxCountedLines) {
        std::string_view line = lines.next();
        if (line.substr(0, 5) == "#end/") break;
        if (parser.section == Section::Picture) {
            parser.pictureLine(line);
            continue;
        }
        if (sectionHeader(line.substr(0, 5), parser.section)) continue;
        switch (parser.section) {
        case Section::Colours:
            parser.colourLine(line);
            if (clr[12] < 2) clr[12] = 2;  // the palette's black is RGB(2,0,0)
            ++counted;
            break;
        case Section::Faces: parser.faceLine(line); ++counted; break;
        case Section::Sizes: parser.sizeLine(line); ++counted; break;
        case Section::Memory: parser.memoryLine(line); ++counted; break;
        case Section::Flags: parser.flagLine(line); break;
        case Section::Picture:
        case Section::None: break;
        }
    }
    // The memory limits are fixed, whatever the file says.
    indata = 512000;
    outdata = kMiB;
    flist = 9000;
    fhold = 19000;
    bmpfile = 6291456;
    bmpdata = 52428800;
}

// --- Writer ---

namespace {

// " = R,G,B" and CR LF; returns the length of the numbers part.
int AppendColourValue(std::string& out, COLORREF colour) {
    char buf[24];
    int n = std::snprintf(buf, sizeof buf, "%3d,%3d,%3d", GetRValue(colour), GetGValue(colour),
                          GetBValue(colour));
    out += " = ";
    out += buf;
    out += "\r\n";
    return n;
}

std::string padKey(std::string key) {
    key.resize(std::max<std::size_t>(key.size(), 7), ' ');
    return key;
}

std::string sizeLine(const char* fmt, long long value) {
    return format(fmt, doc::nearestFieldValue(value, kSizeDigits));
}

std::string memoryLine(const char* fmt, long long value) {
    return format(fmt, doc::nearestFieldValue(value, kMemoryDigits));
}

// The written number of a size index, (index + 3) x 1.5 points; the loader
// raises a negative index to 0, so 0 is the smallest the file holds.
long long sizeIndexNumber(int index) { return (std::max(index, 0) + 3LL) * 3 / 2; }

// A flag is read as 1 for "1" and 0 for anything else.
int flagNumber(BOOL flag) { return std::clamp(flag, 0, 1); }

}  // namespace

std::string CPkdDoc::InfSettingsText() const {
    std::string out = "color       R,  G,  B\r\n";
    for (const ColourKey& k : kColourKeys) {
        out += padKey(k.written);
        AppendColourValue(out, this->*k.member);
    }
    for (int i = 0; i < 7; ++i) {
        out += "back" + std::to_string(i) + "  ";
        AppendColourValue(out, back[i]);
    }
    for (int i = 0; i < 15; ++i) {
        out += "clr" + clr_codes.substr(2 * i, 2) + "  ";
        AppendColourValue(out, clr[i]);
    }
    out += "fontname\r\n";
    for (const FaceKey& k : kFaceKeys) out += std::string(k.written) + "= \"" + this->*k.member + "\"\r\n";
    for (int i = 0; i < 12; ++i)
        out += "fnt" + std::string(1, static_cast<char>('A' + i)) + "   = \"" + fnt[i] + "\"\r\n";
    out += "fontsize\r\n";
    out += sizeLine("btitle  = %3d\r\n", btitle_size / 10);
    out += sizeLine("stitle  = %3d\r\n", stitle_size / 10);
    out += sizeLine("bttlht  = %3d\r\n", bttlht);
    out += sizeLine("sttlht  = %3d\r\n", sttlht);
    out += sizeLine("txtsiz  = %3d\r\n", sizeIndexNumber(txtsiz));
    out += sizeLine("tblsiz  = %3d\r\n", sizeIndexNumber(tblsiz));
    out += "memory volume\r\n";
    out += memoryLine("indata  = %3d\r\n", indata >> 20);
    out += memoryLine("outdata = %3d\r\n", outdata >> 20);
    out += memoryLine("bmpdata = %3d\r\n", bmpdata >> 20);
    out += memoryLine("bmpfile = %3d\r\n", bmpfile >> 20);
    out += memoryLine("n_tbl   = %3d\r\n", n_tbl / 100);
    out += memoryLine("r_tbl   = %3d\r\n", r_tbl / 100);
    out += memoryLine("n_char  = %3d\r\n", n_char);
    out += memoryLine("n_tab   = %3d\r\n", std::max(n_tab, 1));  // 0 reads as 8
    out += memoryLine("flist   = %3d\r\n", flist / 100);
    out += memoryLine("fhold   = %3d\r\n", fhold / 100);
    out += "picture file\r\n";
    for (const std::string& ext : picture_file) out += ext + "/";
    out += "\r\n\r\nother\r\n";
    out += format("sclic   = %1d\r\n", flagNumber(sclic));
    out += format("fdrag   = %1d\r\n", flagNumber(fdrag));
    out += format("fsover  = %1d\r\n", flagNumber(fsover));
    out += format("fshell  = %1d\r\n", flagNumber(fshell));
    out += "\r\n#end/\r\n";
    return out;
}

void CPkdDoc::SaveInfSettings() {
    // A file that cannot be written stays as it was; one written here
    // holds this run's settings, so the exit-time save may replace it.
    if (platform::writeFileAtomic(prog_dir + doc::kInfFile, InfSettingsText()) == 0) inf_unreadable = false;
}

// The display-settings step of the settings loader: 0, or the error of a
// file that is there but could not be read (the defaults serve this run).
int CPkdDoc::LoadInfSettings() {
    tblsiz = 4;
    txtsiz = 5;
    std::string defaults;
    for (int id = res::kStrInfDefaultColours; id <= res::kStrInfDefaultMemory; ++id) defaults += res::LoadStr(id);
    ParseInfText(defaults.data(), static_cast<int>(defaults.size()));
    english = defaults.size() > 5 && defaults[5] == '*' ? 1 : 0;
    if (english) ascii_fixed = 1;

    const std::string path = prog_dir + doc::kInfFile;
    std::string text;
    int err = doc::readSettingsFile(path, text);
    if (doc::isMissingFileError(err)) {
        // One that cannot be made is done without: the defaults serve.
        static_cast<void>(platform::writeFileAtomic(path, defaults));
        err = 0;
    } else if (err == 0) {
        ParseInfText(text.data(), static_cast<int>(std::min<std::size_t>(text.size(), 0x7FFFFFFF)));
    }

    tx_back = back[0];
    if (tblsiz < 0) tblsiz = 0;
    if (txtsiz < 0) txtsiz = 0;
    tbl_height = (tblsiz + 3) * 30;
    txt_height = (txtsiz + 3) * 30;
    return err;
}
