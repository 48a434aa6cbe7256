// The system settings file "Pelkad.sys", the timed entries file
// "Pelkad.tmr" and the settings loader's first-use guard.
#include "doc/list_layout.h"
#include "support/test_paths.h"
#include "doc/pkd_doc.h"
#include "doc_fixture.h"

#include <sys/stat.h>

#include <climits>
#include <string>

namespace {

class SysSettingsTest : public test::DocFixture {
protected:
    std::string sysFile() const { return test::readHostFile(progFile("Pelkad.sys")); }
    // The stored file with its scramble (+ (29 i + 0x5A) mod 256) undone.
    std::string sysFilePlain() const {
        std::string text = sysFile();
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - (29 * i + 0x5A));
        return text;
    }
};

TEST_F(SysSettingsTest, MissingFileGetsDefaultsOwnerOnlyAndTheAssociationImport) {
    test::ScopedEnv browser{"BROWSER", "/usr/bin/true"};
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    EXPECT_EQ(doc.posi[1], 401);
    EXPECT_EQ(doc.rtf_view, 1);
    EXPECT_EQ(doc.text_browser, 0);
    EXPECT_EQ(doc.list_split, doc::kLayoutListsWithText);
    EXPECT_EQ(doc.win_width, 770);
    EXPECT_EQ(doc.sys_val[26], "X:/");
    EXPECT_EQ(doc.sys_val[43], "U:/");
    EXPECT_EQ(doc.sys_val[0], doc.prog_dir + "\\Pelkad.sch");
    EXPECT_EQ(doc.sys_val[6], CPkdDoc::DefaultBrowserCommand()) << "the associations were imported";
    EXPECT_FALSE(doc.sys_val[6].empty());
    struct stat st {};
    ASSERT_EQ(stat(progFile("Pelkad.sys").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // it holds the cipher key
    EXPECT_EQ(sysFile().find("TOMBALUX"), std::string::npos);  // scrambled
    // The plain text written: every tag, default, line end and posi format
    // (the associations are imported after the defaults are written).
    std::string plain = sysFilePlain();
    for (std::size_t at; (at = plain.find(doc.prog_dir)) != std::string::npos;)
        plain.replace(at, doc.prog_dir.size(), "<prog>");
    EXPECT_EQ(plain, test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/doc/Pelkad.sys.plain"));
}

TEST_F(SysSettingsTest, FileWithoutPosiLinesGives601AndShortFileCountsAsEmpty) {
    std::string plain;
    {
        CPkdDoc writer(&ui, "");
        writer.LoadSettings();
        writer.SaveSysSettings();
        plain = writer.SysSettingsText();
    }
    // Cut the scrambled file before the posi block: the loader sees entries only.
    const std::string stored = sysFile();
    test::writeHostFile(progFile("Pelkad.sys"), stored.substr(0, plain.find("posi1")));
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    EXPECT_EQ(doc.posi[1], 601);
    EXPECT_EQ(doc.text_browser, 1);
    EXPECT_EQ(doc.rtf_view, 1);

    test::writeHostFile(progFile("Pelkad.sys"), stored.substr(0, 10));
    CPkdDoc shortFile(&ui, "");
    shortFile.LoadSettings();
    EXPECT_EQ(shortFile.posi[1], 401);
    EXPECT_EQ(shortFile.text_browser, 0);
}

TEST_F(SysSettingsTest, LongEntriesRoundTripWhole) {
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    for (int i = 0; i < 44; ++i) {
        if (i == 29) continue;
        std::string tail(60, static_cast<char>('a' + i % 26));
        doc.sys_val[i] = "C:\\Program Files\\entry " + std::to_string(i) + "\\" + tail;
    }
    doc.sys_val[14].clear();  // an empty value is its own entry
    doc.sys_val[29] = "key-word-16chars";
    const int posi[13] = {0, 6651, -8, 12345, 800, 600, 140, 3, 10203040, 201, 7, 9, 21};
    for (int i = 1; i <= 12; ++i) doc.posi[i] = posi[i];
    doc.SaveSysSettings();
    const std::string first = sysFile();
    ASSERT_GT(first.size(), 3000u);

    CPkdDoc back(&ui, "");
    back.LoadSettings();
    for (int i = 0; i < 44; ++i) EXPECT_EQ(back.sys_val[i], doc.sys_val[i]) << "entry " << i;
    EXPECT_EQ(back.sys_tag[3], "xls");
    EXPECT_EQ(back.sys_tag[43], "ntwU");
    // Values beyond the four places the loader reads are stored as 9999.
    const int expected[13] = {0, 6651, -8, 9999, 800, 600, 140, 3, 9999, 201, 7, 9, 21};
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(back.posi[i], expected[i]) << "posi" << i;
    EXPECT_EQ(back.cur_dir_1, doc.sys_val[23]);  // dirA wins over dirX
    // Write, read and write again: the same bytes.
    for (int i = 1; i <= 12; ++i) back.posi[i] = posi[i];
    back.SaveSysSettings();
    EXPECT_EQ(sysFile(), first);
}

TEST_F(SysSettingsTest, EveryPosiValueReadsBackAsWhatWasWritten) {
    // The loader reads four places, a "-" taking one: -999 to 9999. A value
    // beyond them is written as the nearest of those.
    const struct {
        int set, read;
    } values[] = {
        {INT_MIN, -999}, {-1200, -999}, {-1000, -999}, {-999, -999}, {-1, -1},
        {0, 0},          {9999, 9999},  {10240, 9999}, {123456, 9999}, {INT_MAX, 9999},
    };
    for (int index = 1; index <= 12; ++index) {
        for (const auto& v : values) {
            CPkdDoc doc(&ui, "");
            doc.LoadSettings();
            doc.posi[index] = v.set;
            doc.SaveSysSettings();
            const std::string first = sysFile();
            CPkdDoc back(&ui, "");
            back.LoadSettings();
            EXPECT_EQ(back.posi[index], v.read) << "posi" << index << " set to " << v.set;
            back.SaveSysSettings();
            EXPECT_EQ(sysFile(), first) << "posi" << index << " set to " << v.set;
        }
    }
}

TEST_F(SysSettingsTest, HandWrittenFileIsReadByLinePositionNotByTag) {
    // A file edited by hand: CR LF, tags out of order, an empty value, posi
    // lines in any order, a number of five digits, a posi key outside 1 to
    // 12 and lines after "#end/".
    const std::string plain =
        "sch\tA.sch\r\nppt\tB.exe\r\npdf\tWORD.EXE\r\nxls\t\r\nrtf\tE.exe\r\n"
        "posi4  =   900\r\nposi2  =    -8\r\nposi5  = 12345\r\nposi=  =     5\r\n#end/\r\n"
        "posi3  =    77\r\n";
    std::string stored;
    for (std::size_t i = 0; i < plain.size(); ++i)  // the scramble: + (29 i + 0x5A) mod 256
        stored += static_cast<char>(static_cast<unsigned char>(plain[i]) + (29 * i + 0x5A));
    test::writeHostFile(progFile("Pelkad.sys"), stored);
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    EXPECT_EQ(doc.sys_val[2], "WORD.EXE");  // the third line, whatever its tag
    EXPECT_EQ(doc.sys_tag[2], "pdf");
    EXPECT_EQ(doc.sys_val[3], "");
    EXPECT_EQ(doc.sys_val[4], "E.exe");
    EXPECT_EQ(doc.sys_val[5], "C:\\Program Files\\Adobe\\Acrobat 5.0\\Reader\\AcroRd32.exe");
    EXPECT_EQ(doc.posi[4], 900);
    EXPECT_EQ(doc.posi[2], -8);
    EXPECT_EQ(doc.posi[5], 2345);  // the last four digits
    EXPECT_EQ(doc.posi[3], 50);   // after "#end/": not read
    EXPECT_EQ(doc.posi[1], 601);  // a present file without posi1
    EXPECT_EQ(doc.text_browser, 1);
    EXPECT_EQ(doc.SysSettingsText().rfind("sch\tA.sch\nppt\tB.exe\ndoc\tWORD.EXE\nxls\t\n", 0), 0u);
}

TEST_F(SysSettingsTest, LineEndsInValuesAreDroppedByte255IsKeptAndKeyCanStayUnsaved) {
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    doc.sys_val[1] = "C:\\tools\\\xFF.exe";  // byte 255 is data: the rest is read too
    doc.sys_val[2] = "C:\\word.exe";
    doc.sys_val[21] = "";
    doc.sys_val[23] = "";
    doc.sys_val[29] = "0123456789ABCDEF";
    doc.sys_val[30] = "multi\nline";  // a line end would shift every later entry
    doc.sys_val[39] = "\xFF\xFF";
    doc.key_nosave = 1;
    doc.posi[4] = 900;
    doc.SaveSysSettings();
    CPkdDoc back(&ui, "");
    back.LoadSettings();
    EXPECT_EQ(back.sys_val[1], doc.sys_val[1]);
    EXPECT_EQ(back.sys_val[2], "C:\\word.exe");
    EXPECT_EQ(back.sys_val[21], "C:");
    EXPECT_EQ(back.cur_dir_1, "C:");
    EXPECT_EQ(back.sys_val[29], "01234567    ");
    EXPECT_EQ(back.key_nosave, 1);
    EXPECT_EQ(back.sys_val[30], "multiline");
    EXPECT_EQ(back.sys_val[31], "J:/");
    EXPECT_EQ(back.sys_val[39], "\xFF\xFF");
    EXPECT_EQ(back.win_width, 900);
}

TEST_F(SysSettingsTest, StartModesAndTheFirstUseGuard) {
    struct Case {
        int startMode, how;
        int listSplit, sideView, startModeAfter, loaded;
    } cases[] = {
        {0, 0, doc::kLayoutListsWithText, 0, 0, 9},         {0, 1, doc::kLayoutTextOnly, 0, 0, 9},
        {1, 0, doc::kLayoutListsWithText, 2, 0, 9},         {2, 1, doc::kLayoutVerticalListsWithText, 0, 2, 9},
        {3, 0, doc::kLayoutVerticalTextOnly, 0, 3, 9},      {5, 1, doc::kLayoutTextOnly, 5, 0, 9},
        {0, 2, doc::kLayoutListsWithText, 0, 0, 0},
    };
    for (const Case& c : cases) {
        test::TempDir home;  // the exit save of each case stays in its own folder
        test::ScopedEnv env("DUOPAN_HOME", home.path());
        CPkdDoc doc(&ui, "");
        doc.start_mode = c.startMode;
        doc.EnsureSettingsLoaded(c.how);
        EXPECT_EQ(doc.list_split, c.listSplit) << c.startMode << "/" << c.how;
        EXPECT_EQ(doc.side_view, c.sideView) << c.startMode << "/" << c.how;
        EXPECT_EQ(doc.start_mode, c.startModeAfter) << c.startMode << "/" << c.how;
        EXPECT_EQ(doc.settings_loaded, c.loaded);
    }
    CPkdDoc doc(&ui, "");
    doc.EnsureSettingsLoaded(0);
    doc.list_split = 7;
    doc.EnsureSettingsLoaded(1);  // already loaded: nothing changes
    EXPECT_EQ(doc.list_split, 7);
}

// --- Timed entries ---

using TimerFileTest = test::DocFixture;

TEST_F(TimerFileTest, MissingFileIsCreatedAsTheGoldenDefault) {
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    EXPECT_EQ(test::readHostFile(progFile("Pelkad.tmr")),
              test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/doc/Pelkad.tmr.default"));
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(doc.timer_time[i], 9999);
        EXPECT_EQ(doc.timer_msg[i], "MSG:message");
    }
    // Parsed and written again: the same bytes.
    CPkdDoc again(&ui, "");
    again.LoadSettings();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(again.timer_msg[i], "MSG:message");
    again.WriteDefaultTimerFile();
    EXPECT_EQ(test::readHostFile(progFile("Pelkad.tmr")),
              test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/doc/Pelkad.tmr.default"));
}

TEST_F(TimerFileTest, SlotsFollowTheOrderOfTheTimeLines) {
    test::writeHostFile(progFile("Pelkad.tmr"),
                        "control\r\ntime05 =  1230\tMSG:lunch/break\t\t//x\r\nnote\r\n"
                        "time01 =   705\tBK:3\r\ntime02 =0830\tRUN\r\n#end/\r\ntime03 =  1111\tlate\r\n");
    CPkdDoc doc(&ui, "");
    doc.LoadSettings();
    EXPECT_EQ(doc.timer_time[0], 1230);
    EXPECT_EQ(doc.timer_msg[0], "MSG:lunch");  // the action ends at "/"
    EXPECT_EQ(doc.timer_time[1], 705);
    EXPECT_EQ(doc.timer_msg[1], "BK:3");
    EXPECT_EQ(doc.timer_time[2], 830);
    EXPECT_EQ(doc.timer_msg[2], "RUN");
    // Nothing after "#end/"; the loader's preset stays in slot 4.
    EXPECT_EQ(doc.timer_time[3], 9999);
    EXPECT_EQ(doc.timer_msg[3], "message 3");
}

}  // namespace
