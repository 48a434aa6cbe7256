/*
 * Checks how a document sorts file names into kinds, finds the server drive of a path, splits
 * paths and picks names for temporary copies. Most checks are tables of inputs and expected
 * results run through one call. The settings these calls depend on are written straight into the
 * document's fields, and each test has a fresh document, so nothing set in one test reaches
 * another. SplitPath is static and works from its arguments alone.
 */
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class FileTypesTest : public ::testing::Test {
protected:
    // The order of these members matters: the folder must exist before the variable names it, and
    // the variable must be set before the document is constructed.
    test::TempDir prog;
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
    CPkdDoc doc{nullptr, ""};  // no instance slot: never the real block
};

TEST_F(FileTypesTest, ClassificationTable) {
    using namespace convert;
    // The rows also fix the finer rules. Letter case and a surrounding pair of quotes do not
    // count, and a "+", "-" or "=" in front of the extension is passed over. A dot in a folder
    // name gives no extension, and an empty name is kKindNone while a name without an extension is
    // kKindUnknown.
    struct Case { const char* name; int code; } cases[] = {
        {"Report.DOCX", kKindDocx}, {"a.+rtz", kKindRichText}, {"notes.c", kKindText}, {"x.h", kKindText},
        {"movie.M3U8", kKindUnknown}, {"setup", kKindUnknown}, {"", kKindNone}, {"\"C:\\p\\x.jpg\"", kKindJpeg},
        {"a.TIFF", kKindTiff}, {"b.tif", kKindTiff}, {"s.ppt", kKindPowerPoint}, {"o.obd", kKindPowerPoint},
        {"w.doc", kKindWord}, {"e.xls", kKindExcel}, {"r.rtzx", kKindRichText}, {"z.zip", kKindArchive},
        {"h.html", kKindHtml}, {"p.exe", kKindProgram}, {"t.mcr", kKindText}, {"f.txf", kKindFormattedText},
        {"d.pdf", kKindPdf}, {"i.bmp", kKindBmp}, {"i.jpeg", kKindJpeg}, {"i.png", kKindPng}, {"i.gif", kKindGif},
        {"i.bmz", kKindBmz}, {"m.wmf", kKindWmf}, {"m.emf", kKindEmf}, {"m.msg", kKindMail}, {"c.csv", kKindCsv},
        {"x.xml", kKindXml}, {"x.xlsm", kKindXlsx}, {"p.potx", kKindPptx}, {"m.midi", kKindMidi},
        {"w.snd", kKindWave}, {"v.mov", kKindVideo}, {"v.mpeg", kKindMpeg}, {"v.mp4", kKindMp4},
        {"a.wma", kKindAudioSummary}, {"l.m3u", kKindUnknown}, {"k.rmcz", kKindKeyMacro}, {"k.rmc", kKindKeyMacro},
        {"x.-txt", kKindText}, {"x.=pdf", kKindPdf}, {"C:\\my.dir\\readme", kKindUnknown},
    };
    for (const Case& c : cases) EXPECT_EQ(doc.FileTypeOfName(c.name), c.code) << c.name;
}

TEST_F(FileTypesTest, UserPictureExtensions) {
    // A match in slot i gives kKindUserPictureFirst + i, so ".PIC" in slot 1 is 18 and "PICT" in
    // slot 4, stored without a dot, is 21. ".TIF" and ".PNG" also sit in slots, but the built-in
    // kinds are found first.
    const char* defaults[] = {".TIF", ".PIC", ".PNG", ".PCX", "PICT"};
    for (int i = 0; i < 5; ++i) doc.picture_file[i] = defaults[i];
    EXPECT_EQ(doc.FileTypeOfName("x.pic"), convert::kKindUserPictureFirst + 1);
    EXPECT_EQ(doc.FileTypeOfName("x.pcx"), convert::kKindUserPictureFirst + 3);
    EXPECT_EQ(doc.FileTypeOfName("x.pict"), convert::kKindUserPictureLast);
    EXPECT_EQ(doc.FileTypeOfName("x.png"), convert::kKindPng);  // an earlier row wins
    EXPECT_EQ(doc.FileTypeOfName("x.tif"), convert::kKindTiff);
}

TEST_F(FileTypesTest, UnsetPictureExtensionsMatchNothing) {
    // The name ends in four blanks, as long as a picture extension, and must not match a slot that
    // was left unset.
    EXPECT_EQ(doc.FileTypeOfName("x    "), convert::kKindUnknown);
}

TEST_F(FileTypesTest, FtpDriveOfPath) {
    const std::string longSlot = "X:~0Server~/ftp.example;BASE=/;USER=u;PWRD=p";
    doc.sys_val[kSysFtp1] = longSlot;
    // The result is the slot's number counted from 1, with 0 for no server drive.
    EXPECT_EQ(doc.FtpDriveOfPath("x:\\data"), 0);  // letter case differs
    EXPECT_EQ(doc.FtpDriveOfPath("X:\\data"), 1);
    EXPECT_EQ(doc.FtpDriveOfPath(""), 0);
    doc.sys_val[kSysFtp1] = "X:/";
    // The second slot is complete and has the same letter, but the search ends at the first slot
    // with that letter, so the short entry there decides the result.
    doc.sys_val[kSysFtp1 + 1] = longSlot;
    EXPECT_EQ(doc.FtpDriveOfPath("X:\\data"), 0);  // first match not configured
    doc.sys_val[kSysFtp1 + 2] = "Z:" + longSlot.substr(2);
    EXPECT_EQ(doc.FtpDriveOfPath("Z:\\"), 3);
}

TEST_F(FileTypesTest, SplitPathModes) {
    // Indexed by mode, with entry 0 unused. Modes 1 and 7 keep the mark and mode 4 drops it; mode
    // 5 gives the extension with its mark, and mode 3 the folder without its last backslash.
    const char* want[] = {"", "a.+rtf", "a", "C:\\doc", "a.rtf", "+rtf", "C:\\doc\\a", "a.+rtf"};
    for (int mode = 1; mode <= 7; ++mode)
        EXPECT_EQ(CPkdDoc::SplitPath("C:\\doc\\a.+rtf", mode), want[mode]) << mode;
}

TEST_F(FileTypesTest, SplitPathNoFolderNoExtension) {
    // The folder's dot is not the file's extension.
    EXPECT_EQ(CPkdDoc::SplitPath("C:\\my.dir\\readme", 2), "readme");
    EXPECT_EQ(CPkdDoc::SplitPath("C:\\my.dir\\readme", 5), "");
    EXPECT_EQ(CPkdDoc::SplitPath("C:\\my.dir\\readme", 6), "C:\\my.dir\\readme");
    EXPECT_EQ(CPkdDoc::SplitPath("readme.txt", 1), "readme.txt");
    // Without a folder, mode 3 gives back the whole name and not an empty string.
    EXPECT_EQ(CPkdDoc::SplitPath("readme.txt", 3), "readme.txt");
    EXPECT_EQ(CPkdDoc::SplitPath("readme.txt", 5), "txt");
}

TEST_F(FileTypesTest, SplitPathAtTheRealBackslash) {
    // "C:\表\a.txt": the trail byte of 表 is 0x5C.
    const std::string p = "C:\\\x95\x5C\\a.txt";
    // In mode 3 the result ends in the byte 0x5C, which is half of the character and must not be
    // trimmed as a separator.
    const std::string want[] = {"", "a.txt", "a", "C:\\\x95\x5C", "a.txt", "txt", "C:\\\x95\x5C\\a", "a.txt"};
    for (int mode = 1; mode <= 7; ++mode) EXPECT_EQ(CPkdDoc::SplitPath(p, mode), want[mode]) << mode;
    // A name that is only 表 has no folder inside it.
    EXPECT_EQ(CPkdDoc::SplitPath("C:\\\x95\x5C", 1), "\x95\x5C");
}

TEST_F(FileTypesTest, MarkedTempName) {
    doc.prog_dir = "C:\\.duopan";
    doc.active_side = 1;
    // A marked name gets a temporary copy only when n is not 0, and so does .bmz, which becomes
    // .bmp. An .rtz gets one even for 0 and becomes .rtf. The digit in the copy's name is n.
    struct Case { const char* path; int n; std::string want; } cases[] = {
        {"C:\\d\\x.+rtz", 1, "C:\\.duopan\\TMP\\PelkadE1.rtf"},
        {"C:\\d\\x.bmz", 1, "C:\\.duopan\\TMP\\PelkadE1.bmp"},
        {"C:\\d\\x.txt", 1, "C:\\d\\x.txt"},
        {"C:\\d\\x.+txt", 2, "C:\\.duopan\\TMP\\PelkadE2.txt"},
        {"C:\\d\\x.+txt", 0, "C:\\d\\x.+txt"},
        {"C:\\d\\x.bmz", 0, "C:\\d\\x.bmz"},
        {"C:\\d\\x.rtz", 0, "C:\\.duopan\\TMP\\PelkadE0.rtf"},
        {"C:\\d\\x.c", 1, "C:\\d\\x.c"},
    };
    for (const Case& c : cases) {
        doc.cur_path_1 = c.path;
        EXPECT_EQ(doc.MarkedTempName(c.n), c.want) << c.path;
    }
    // With src_view at 1 the .rtz keeps its own path. The marked name on side 2 is still given a
    // temporary one under the same setting.
    doc.src_view = 1;
    doc.cur_path_1 = "C:\\d\\x.rtz";
    EXPECT_EQ(doc.MarkedTempName(1), "C:\\d\\x.rtz");
    doc.active_side = 2;
    doc.cur_path_2 = "C:\\e\\y.-doc";
    EXPECT_EQ(doc.MarkedTempName(3), "C:\\.duopan\\TMP\\PelkadE3.doc");
}

}  // namespace
