// The display settings file "Pelkad.inf": defaults, the parser's rules,
// the writer's round trip and the font codecs.
#include "convert/file_kind.h"
#include "support/test_paths.h"
#include "doc/pkd_doc.h"
#include "doc_fixture.h"

#include "platform/encoding.h"

#include <climits>
#include <cstdio>
#include <string>

namespace {

using platform::utf8ToSjis;

// Puts Pelkad.inf text in the program folder, loads it into a document and checks the fields, then
// saves and compares the bytes. The text has to be in place before LoadSettings, which creates the
// default file when it finds none. Round trips read into a second document, so that a value can
// have come just from the file and not from memory. The last test needs no file: it turns font
// codes and size letters both ways, where ascii_fixed and doc_kind, set before a call, decide the
// result.
std::string goldenFile(const std::string& name) {
    return test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/doc/" + name);
}

class InfSettingsTest : public test::DocFixture {
protected:
    // A document with the settings read from the given Pelkad.inf text.
    void loadWith(CPkdDoc& doc, const std::string& inf) {
        test::writeHostFile(progFile("Pelkad.inf"), inf);
        doc.LoadSettings();
    }
};

TEST_F(InfSettingsTest, EndMarkAloneGivesEveryDefault) {
    CPkdDoc doc(&ui, "");
    // The file is present, so the loader does not create one, but it holds no keys: the values
    // below are what the document has before a key changes it.
    loadWith(doc, "#end/");
    EXPECT_EQ(doc.ontitle, RGB(160, 160, 208));
    EXPECT_EQ(doc.oftitle, RGB(208, 208, 240));
    EXPECT_EQ(doc.pass2, RGB(200, 200, 128));
    EXPECT_EQ(doc.onselct, RGB(0, 0, 160));
    EXPECT_EQ(doc.folder, RGB(0, 96, 0));
    EXPECT_EQ(doc.system, RGB(255, 0, 255));
    EXPECT_EQ(doc.flback, RGB(216, 216, 216));
    EXPECT_EQ(doc.back[0], RGB(240, 240, 240));
    // The text background has no value of its own here; it follows back[0].
    EXPECT_EQ(doc.tx_back, doc.back[0]);
    EXPECT_EQ(doc.back[2], RGB(232, 232, 255));
    EXPECT_EQ(doc.back[6], RGB(216, 216, 216));
    EXPECT_EQ(doc.clr[0], RGB(255, 0, 0));
    EXPECT_EQ(doc.clr[7], RGB(208, 192, 0));
    EXPECT_EQ(doc.clr[12], RGB(2, 0, 0));
    EXPECT_EQ(doc.clr[14], RGB(216, 216, 216));
    EXPECT_EQ(doc.btitle_name, utf8ToSjis("ＭＳ ゴシック"));
    EXPECT_EQ(doc.profnt, utf8ToSjis("ＭＳ Ｐゴシック[pJ3]"));
    EXPECT_EQ(doc.fnt[2], utf8ToSjis("ＭＳ 明朝[fJ1]"));
    EXPECT_EQ(doc.fnt[7], "Century Gothic[pA2]");
    EXPECT_EQ(doc.fnt[11], "Modern[pO3]");
    EXPECT_EQ(doc.btitle_size, 140);
    EXPECT_EQ(doc.stitle_size, 100);
    EXPECT_EQ(doc.bttlht, 18);
    EXPECT_EQ(doc.sttlht, 12);
    EXPECT_EQ(doc.txtsiz, 5);
    EXPECT_EQ(doc.tblsiz, 4);
    // Heights come from the size index as (index + 3) x 30: 5 gives 240 here and 4 gives 210 for
    // tables.
    EXPECT_EQ(doc.txt_height, 240);
    EXPECT_EQ(doc.tbl_height, 210);
    EXPECT_EQ(doc.n_tbl, 9000);
    EXPECT_EQ(doc.r_tbl, 1600);
    EXPECT_EQ(doc.n_char, 157);
    EXPECT_EQ(doc.n_tab, 8);
    // The six sizes that every parse forces.
    EXPECT_EQ(doc.indata, 512000);
    EXPECT_EQ(doc.outdata, 1048576);
    EXPECT_EQ(doc.bmpdata, 52428800);
    EXPECT_EQ(doc.bmpfile, 6291456);
    EXPECT_EQ(doc.flist, 9000);
    EXPECT_EQ(doc.fhold, 19000);
    const char* pictures[] = {".TIF", ".PIC", ".PNG", ".PCX", "PICT"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(doc.picture_file[i], pictures[i]);
    EXPECT_EQ(doc.sclic, 0);
    EXPECT_EQ(doc.fdrag, 0);
    EXPECT_EQ(doc.fshell, 1);  // not in the defaults: keeps its value
    EXPECT_EQ(doc.english, 0);
    EXPECT_EQ(test::readHostFile(progFile("Pelkad.inf")), "#end/");  // the user's file is not rewritten
}

TEST_F(InfSettingsTest, MissingFileIsCreatedAsTheGoldenDefault) {
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    // The file created on first use and the writer's output differ in form, so each has its own
    // golden file.
    EXPECT_EQ(test::readHostFile(progFile("Pelkad.inf")), goldenFile("Pelkad.inf.default"));
    // The writer's own form of the defaults: every key, format and line end.
    EXPECT_EQ(doc.InfSettingsText(), goldenFile("Pelkad.inf.written"));
    CPkdDoc fromFile(&ui, "");
    loadWith(fromFile, goldenFile("Pelkad.inf.default"));
    // Both forms must carry the same values: a document read from the created file writes the same
    // text as the one that made it.
    EXPECT_EQ(fromFile.InfSettingsText(), doc.InfSettingsText());
}

TEST_F(InfSettingsTest, WriteParseWriteGivesIdenticalBytes) {
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    // The values from here on differ from the defaults, so a key that was not written or not read
    // shows up as a default in the second document.
    doc.ontitle = RGB(1, 22, 255);
    doc.back[5] = RGB(9, 8, 7);
    doc.clr[3] = RGB(0, 0, 1);
    doc.fnt[11] = "IPAGothic[fJ3]";
    doc.tblfnt = utf8ToSjis("ＭＳ 明朝[fJ1]");
    doc.btitle_size = 90;
    doc.txtsiz = 11;
    doc.tblsiz = 0;
    doc.n_char = 1234;
    doc.n_tab = 4;
    doc.picture_file[3] = ".ICO";
    doc.sclic = 1;
    doc.fsover = 1;
    doc.fshell = 0;
    doc.SaveInfSettings();
    // Kept in memory because the second save goes to the same file.
    const std::string first = test::readHostFile(progFile("Pelkad.inf"));

    CPkdDoc again(&ui, "");
    again.LoadSettings();
    EXPECT_EQ(again.ontitle, doc.ontitle);
    EXPECT_EQ(again.back[5], doc.back[5]);  // "back5" in the writer's form
    EXPECT_EQ(again.tx_back, doc.back[0]);  // "back0" takes the place of "txback"
    EXPECT_EQ(again.tblfnt, doc.tblfnt);
    EXPECT_EQ(again.txtsiz, 11);
    EXPECT_EQ(again.tblsiz, 0);
    EXPECT_EQ(again.n_char, 1234);
    EXPECT_EQ(again.picture_file[3], ".ICO");
    EXPECT_EQ(again.fsover, 1);
    EXPECT_EQ(again.fshell, 0);
    again.SaveInfSettings();
    EXPECT_EQ(test::readHostFile(progFile("Pelkad.inf")), first);
}

TEST_F(InfSettingsTest, EveryNumberReadsBackAsWhatWasWritten) {
    // The parser reads two places for a font size, four for the memory
    // section and "1" or anything else for a flag; a value beyond its field
    // is written as the nearest one the field holds. The loader raises a
    // negative size index to 0 and reads a tab width of 0 as 8. (indata,
    // outdata, bmpdata, bmpfile, flist and fhold are fixed by the parser
    // whatever the file says.)
    const struct {
        // A pointer to member lets one loop set and read any of these int fields by the same
        // steps.
        const char* name;
        int CPkdDoc::*member;
        // "set" goes into the first document and "read" is what a second one loads. A title size
        // is stored in tens with two places, so 1000 is written as 99 and reads as 990. txtsiz 64
        // would show as (64 + 3) x 3 / 2 = 100, one place too many, so it is written as 99, which
        // is index 63. n_tbl is stored in hundreds with four places, so its top is 999900.
        int set, read;
    } cases[] = {
        {"btitle_size", &CPkdDoc::btitle_size, INT_MIN, 0},
        {"btitle_size", &CPkdDoc::btitle_size, 1000, 990},
        {"btitle_size", &CPkdDoc::btitle_size, INT_MAX, 990},
        {"stitle_size", &CPkdDoc::stitle_size, -10, 0},
        {"stitle_size", &CPkdDoc::stitle_size, INT_MAX, 990},
        {"bttlht", &CPkdDoc::bttlht, -1, 0},
        {"bttlht", &CPkdDoc::bttlht, 100, 99},
        {"sttlht", &CPkdDoc::sttlht, INT_MIN, 0},
        {"sttlht", &CPkdDoc::sttlht, INT_MAX, 99},
        {"txtsiz", &CPkdDoc::txtsiz, INT_MIN, 0},
        {"txtsiz", &CPkdDoc::txtsiz, -4, 0},
        {"txtsiz", &CPkdDoc::txtsiz, 63, 63},
        {"txtsiz", &CPkdDoc::txtsiz, 64, 63},
        {"txtsiz", &CPkdDoc::txtsiz, INT_MAX, 63},
        {"tblsiz", &CPkdDoc::tblsiz, -1, 0},
        {"tblsiz", &CPkdDoc::tblsiz, INT_MAX, 63},
        {"n_tbl", &CPkdDoc::n_tbl, INT_MIN, 0},
        {"n_tbl", &CPkdDoc::n_tbl, INT_MAX, 999900},
        {"r_tbl", &CPkdDoc::r_tbl, -100, 0},
        {"r_tbl", &CPkdDoc::r_tbl, 1000000, 999900},
        {"n_char", &CPkdDoc::n_char, -1, 0},
        {"n_char", &CPkdDoc::n_char, 10000, 9999},
        {"n_char", &CPkdDoc::n_char, INT_MAX, 9999},
        {"n_tab", &CPkdDoc::n_tab, INT_MIN, 1},
        {"n_tab", &CPkdDoc::n_tab, -4, 1},
        {"n_tab", &CPkdDoc::n_tab, 0, 1},
        {"n_tab", &CPkdDoc::n_tab, 10240, 9999},
        {"sclic", &CPkdDoc::sclic, 2, 1},
        {"fdrag", &CPkdDoc::fdrag, -1, 0},
        {"fsover", &CPkdDoc::fsover, INT_MAX, 1},
        {"fshell", &CPkdDoc::fshell, INT_MIN, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the default file; otherwise the limits saved by earlier cases
        // would be loaded into the other fields.
        std::remove(progFile("Pelkad.inf").c_str());
        CPkdDoc doc(&ui, "");
        doc.LoadSettings();
        doc.*c.member = c.set;
        doc.SaveInfSettings();
        const std::string first = test::readHostFile(progFile("Pelkad.inf"));
        CPkdDoc back(&ui, "");
        back.LoadSettings();
        EXPECT_EQ(back.*c.member, c.read) << c.name << " set to " << c.set;
        back.SaveInfSettings();
        // The bytes must already be settled by the first save. A txtsiz of -4 reads as index 0,
        // which is written as (0 + 3) x 3 / 2 = 4, so the first save has to write 4 as well and
        // not 0.
        EXPECT_EQ(test::readHostFile(progFile("Pelkad.inf")), first) << c.name << " set to " << c.set;
    }
}

TEST_F(InfSettingsTest, ParserRulesByLine) {
    struct Case {
        const char* text;
        COLORREF CPkdDoc::*colour;  // or null
        // A colour part above 255 is held to 255, so 300 reads as 255 and does not run over into
        // the next part.
        COLORREF expected;
    } colours[] = {
        {"color\r\nclrBK   =   0,  0,  0\r\n", nullptr, RGB(2, 0, 0)},  // the palette's black stays 2
        {"color\r\nclrBK   =   5,  0,  0\r\n", nullptr, RGB(5, 0, 0)},
        {"color\r\nontitle = 300, 20, 30\r\n", &CPkdDoc::ontitle, RGB(255, 20, 30)},
        {"color\nontitlebar =  10, 20, 30\n", &CPkdDoc::ontitle, RGB(10, 20, 30)},  // five letters, LF ends
        {"ontitle =  10, 20, 30\r\n", &CPkdDoc::ontitle, RGB(160, 160, 208)},  // before any header
        {"color\r\nback7   =   1,  2,  3\r\n", &CPkdDoc::ontitle, RGB(160, 160, 208)},
    };
    for (const Case& c : colours) {
        CPkdDoc doc(&ui, "");
        loadWith(doc, c.text);
        // With no member given, the case is about clr[12], the palette's black.
        EXPECT_EQ(c.colour ? doc.*c.colour : doc.clr[12], c.expected) << c.text;
        // Just the last text holds 1, 2, 3; looking through the whole array finds it in whatever
        // slot a wrong index could have put it.
        for (COLORREF b : doc.back) EXPECT_NE(b, RGB(1, 2, 3)) << "back + digit above 6 is ignored";
    }

    CPkdDoc doc(&ui, "");
    // One text runs through several sections, so each header must also end the section before it.
    // The font letters count from A as slot 0, which makes fntB slot 1 and fntC slot 2; M would be
    // slot 12, past the last one, so its name must not turn up anywhere.
    loadWith(doc, "memory volume\r\nindata  = 100\r\nn_tab   =   0\r\nn_char  =9999\r\n"
                  "fontsize\r\ntxtsiz  =  11\r\nfontname\r\nfntM   = \"Lost\"\r\nfntA   = \"" +
                      std::string(300, 'x') + "\"\r\nfntB   = \"Kept\"\r\n#end/\r\nfntC   = \"After\"\r\n");
    // The 100 in the file is passed over, since the parse forces this size.
    EXPECT_EQ(doc.indata, 512000);
    // A tab width of 0 is replaced by 8.
    EXPECT_EQ(doc.n_tab, 8);
    EXPECT_EQ(doc.n_char, 9999);
    // Index 4 shows as 10 and index 5 as 12, so 11 has no index of its own: 11 x 2 / 3 = 7.33
    // rounds to 7, and less 3 that is 4.
    EXPECT_EQ(doc.txtsiz, 4);
    EXPECT_EQ(doc.fnt[1], "Kept");  // an over-long line never spills into the next
    EXPECT_EQ(doc.fnt[2], utf8ToSjis("ＭＳ 明朝[fJ1]"));  // nothing after "#end/"
    for (const std::string& f : doc.fnt) EXPECT_NE(f, "Lost");
    // The size is written from the index and not from the number read, so the 11 in the file
    // becomes 10 on the next save.
    EXPECT_NE(doc.InfSettingsText().find("txtsiz  =  10\r\n"), std::string::npos);
}

TEST(FontCodeTest, CodesAndLettersMapBothWays) {
    // The conversions use neither the message boxes nor loaded settings, so a document without a
    // ui is enough.
    CPkdDoc doc(nullptr, "");
    // The Algorithms' sum: a family digit outside 1 to 5 keeps the pitch bits.
    EXPECT_EQ(doc.FontCodeToLogFont('p', 'J', '0'), 128 * 256 + 2);
    // The character set is in the high byte, J being 128. The low byte holds the family digit
    // times 16 plus the pitch, 1 for f and 2 for p: 3 x 16 + 1 = 49.
    EXPECT_EQ(doc.FontCodeToLogFont('f', 'J', '3'), 128 * 256 + 48 + 1);
    // Pitch d adds no bits, so the low byte is 5 x 16 = 80; Q is not one of the set letters looped
    // over below and gives set 1.
    EXPECT_EQ(doc.FontCodeToLogFont('d', 'Q', '5'), 1 * 256 + 80);
    doc.ascii_fixed = 1;
    // With ascii_fixed on, a fixed-pitch J font gets set 0 in place of 128, so the high byte is
    // empty.
    EXPECT_EQ(doc.FontCodeToLogFont('f', 'J', '1'), 16 + 1);
    // Has to be off again before the loop, or "fJ" would give set 0 and could not come back as J.
    doc.ascii_fixed = 0;
    for (char set : std::string("JOHGCMAY")) {
        for (char pitch : std::string("fpd")) {
            int code = doc.FontCodeToLogFont(pitch, set, '2');
            std::string back = CPkdDoc::LogFontToFontCode(static_cast<BYTE>(code >> 8), code & 0xFF);
            // Getting the same letters back for all 24 pairs also shows that no two of the eight
            // sets share a number.
            EXPECT_EQ(back, (std::string{'[', pitch, set, '2', ']'}));
        }
    }
    // 200 is none of the known sets and comes back as D. 0x43 splits into family 4 and pitch bits
    // 3, which are neither f nor p and so give d.
    EXPECT_EQ(CPkdDoc::LogFontToFontCode(200, 0x43), "[dD4]");

    struct Letter {
        char c;
        int kind;
        // A to L stand for index 0 to 11 without wrap and M to X for the same indexes with wrap;
        // lower case turns alt_font on. N is letter 13 counted from 0, so 13 - 12 = index 1 with
        // wrap.
        int index, wrap, alt;
    } letters[] = {
        {'N', convert::kKindText, 1, 1, 0}, {'c', convert::kKindText, 2, 0, 1}, {'A', convert::kKindCsv, 0, 0, 0},
        {'x', convert::kKindExcel, 11, 1, 1}, {'L', convert::kKindXlsx, 11, 0, 0},
    };
    for (const Letter& l : letters) {
        // The kind is set before the letter, because it decides whether the text size or the table
        // size is changed and read back.
        doc.doc_kind = l.kind;
        doc.SetFontSizeLetter(l.c);
        bool table = l.kind != convert::kKindText;
        EXPECT_EQ(table ? doc.tblsiz_file : doc.txtsiz_file, l.index) << l.c;
        EXPECT_EQ(table ? doc.tbl_height : doc.txt_height, (l.index + 3) * 30) << l.c;
        EXPECT_EQ(doc.wrap, l.wrap) << l.c;
        EXPECT_EQ(doc.alt_font, l.alt) << l.c;
        EXPECT_EQ(doc.FontSizeLetter(), l.c);
    }
    doc.doc_kind = convert::kKindWave;  // media: the letter only carries the repeat switch
    // For a text, R would be letter 17 and so index 5; starting from 3 shows that a media file
    // leaves the size alone. The loop ended on L with wrap at 0, so the 1 below comes from this
    // letter.
    doc.txtsiz_file = 3;
    doc.SetFontSizeLetter('R');
    EXPECT_EQ(doc.wrap, 1);
    EXPECT_EQ(doc.txtsiz_file, 3);
}

}  // namespace
