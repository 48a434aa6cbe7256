// The settings commands through the document's command map, with the
// dialogs scripted: the settings dialog's values and the colour undo on
// Cancel, the program and jump lists, the timed entries, and the remote
// drive slots split into fields and joined back.
#include "doc/pkd_doc.h"
#include "doc_fixture.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

#include <climits>
#include <functional>

namespace {

// Drives the settings commands by id through the document's command map, with callbacks taking the
// place of the two dialogs. The fixture connects the dialogs and loads the settings, then a test
// gives a callback that reads or changes the fields it is handed and returns true for OK or false
// for Cancel. The command runs that callback before run() returns, so the checks can read the
// document, the recorded message boxes and the files in the program folder straight afterwards.
class ScriptedSettingsUi : public doc::SettingsUi {
public:
    // Must be set before a command opens its dialog: calling an empty std::function throws
    // std::bad_function_call.
    std::function<bool(doc::SettingsFields&)> settings;
    std::function<bool(doc::RemoteSetupFields&)> remote;
    std::string title;

    bool RunSettingsDialog(doc::SettingsFields& f) override { return settings(f); }
    bool RunRemoteSetupDialog(doc::RemoteSetupFields& f) override { return remote(f); }
    void SetMainWindowTitle(const std::string& t) override { title = t; }
};

class RecordingServices : public doc::DocServices {
public:
    // Keeps path and mode in call order, so a test can check both the number of opens and their
    // arguments.
    void OpenFileByType(const std::string& path, int mode) override { opened.push_back({path, mode}); }
    void OpenAddress(const std::string&) override {}
    std::vector<std::pair<std::string, int>> opened;
};

class SettingsCommandsTest : public test::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        doc.settings_ui = &dialogs;
        doc.LoadSettings();
        // 9 is the value EnsureSettingsLoaded leaves after a load, so a later call to it finds the
        // settings loaded and changes nothing.
        doc.settings_loaded = 9;
    }
    // A failed ASSERT_TRUE leaves run() but not the test that called it, so that test's own checks
    // still run.
    void run(int id) { ASSERT_TRUE(doc.commands().dispatch(id)); }

    CPkdDoc doc{&ui, ""};
    ScriptedSettingsUi dialogs;
};

TEST_F(SettingsCommandsTest, CancelAfterAColourChangeRestoresEveryColour) {
    // Copies taken before the command, since the callback overwrites the document itself and not
    // the fields it is handed.
    const COLORREF normal = doc.normal, back0 = doc.back[0], pass2 = doc.pass2;
    dialogs.settings = [this](doc::SettingsFields&) {
        // The dialog's buttons write the document's colours at once.
        doc.normal = 0x123456;
        doc.back[0] = 0x654321;
        doc.pass2 = 2;
        return false;
    };
    run(res::kCmdSettings);
    EXPECT_EQ(doc.normal, normal);
    EXPECT_EQ(doc.back[0], back0);
    EXPECT_EQ(doc.pass2, pass2);
}

TEST_F(SettingsCommandsTest, OkKeepsTheColoursAndTakesTheEnteredValuesBack) {
    // These three values are shown in other units: 1024000 / 102400 = 10 for the memory and 90 /
    // 10 = 9 for the list font.
    doc.txtsiz = 6;
    doc.indata = 1024000;
    doc.btitle_size = 90;
    doc::SettingsFields shown;
    dialogs.settings = [&](doc::SettingsFields& f) {
        shown = f;
        doc.normal = 0x123456;
        f.document_size = 10;
        f.document_memory = 5;
        f.list_font_size = 11;
        f.text_memory = 2;
        f.list_font = "Arial";
        return true;
    };
    run(res::kCmdSettings);
    EXPECT_EQ(shown.document_size, 13);  // (6 + 3) x 3 / 2
    EXPECT_EQ(shown.document_memory, 10);
    EXPECT_EQ(shown.list_font_size, 9);
    // The colour went into the document and not into f, so OK has nothing to copy; it just leaves
    // out the restore that Cancel makes.
    EXPECT_EQ(doc.normal, 0x123456u);
    // Index 4 is the one shown as 10: (4 + 3) x 3 / 2 = 10 with the half dropped. Going back, 10 x
    // 2 / 3 = 6.67 has to round to 7 before the 3 is taken off; cutting it to 6 would give index
    // 3, which shows as 9.
    EXPECT_EQ(doc.txtsiz, 4);
    EXPECT_EQ(doc.indata, 512000);
    EXPECT_EQ(doc.btitle_size, 110);
    EXPECT_EQ(doc.outdata, 2 * 1048576);
    EXPECT_EQ(doc.btitle_name, "Arial");
    EXPECT_TRUE(test::hostFileExists(progFile("Pelkad.inf")));
}

TEST_F(SettingsCommandsTest, TheSamplesCarryTheItemCaptions) {
    doc::SettingsFields shown;
    dialogs.settings = [&](doc::SettingsFields& f) {
        shown = f;
        return false;
    };
    run(res::kCmdSettings);
    EXPECT_EQ(shown.sample[0].size(), 16u);
    // item_names is one string of captions laid end to end, and the byte offsets do not follow the
    // sample index: sample 7 starts at 88, sample 13 at 80 and sample 6 at 152. Moving a caption
    // in the string changes what these samples show.
    EXPECT_EQ(shown.sample[0], doc.item_names.substr(0, 16));
    EXPECT_EQ(shown.sample[7], doc.item_names.substr(88, 8));   // normal files
    EXPECT_EQ(shown.sample[13], doc.item_names.substr(80, 8));  // text colour
    EXPECT_EQ(shown.sample[6], doc.item_names.substr(152, 16));
}

TEST_F(SettingsCommandsTest, HugeEnteredSizesStayWithinRange) {
    dialogs.settings = [](doc::SettingsFields& f) {
        f.image_memory = 1 << 30;
        // Document memory counts in steps of 102400, so this product is about -1.1e14, far below
        // what an int holds. The result has to stop at INT_MIN; a product wrapped to 32 bits would
        // come out as 0.
        f.document_memory = -(1 << 30);
        return true;
    };
    run(res::kCmdSettings);
    EXPECT_EQ(doc.bmpdata, INT_MAX);
    EXPECT_EQ(doc.indata, INT_MIN);
}

TEST_F(SettingsCommandsTest, AssociationListShowsTagAndTabForAnEmptyProgram) {
    doc.sys_val[3].clear();
    // The box opens inside the command, so its answer is queued before run().
    ui.answerNext(platform::IDOK);
    run(res::kCmdCheckAssociations);
    ASSERT_EQ(ui.boxes().size(), 1u);
    const std::string& text = ui.boxes()[0].text;
    // The tab stays even with no program after it, so each line keeps the form tag, tab, value,
    // line end.
    EXPECT_NE(text.find(doc.sys_tag[3] + "\t\n"), std::string::npos) << text;
    EXPECT_NE(text.find(doc.sys_tag[1] + "\t" + doc.sys_val[1] + "\n"), std::string::npos);
    EXPECT_EQ(ui.boxes()[0].flags, platform::MB_OK | platform::MB_ICONQUESTION);
}

TEST_F(SettingsCommandsTest, JumpListShowsTheFolderLinesAndTheSchedule) {
    ui.answerNext(platform::IDOK);
    run(res::kCmdShowRegistrations);
    ASSERT_EQ(ui.boxes().size(), 1u);
    const std::string& text = ui.boxes()[0].text;
    for (int i = 11; i <= 25; ++i) {
        // A folder line starts with the last character of its tag, so a tag ending in "A" gives
        // "A", two spaces and the folder. The tag must not be empty, or substr would throw.
        const std::string line = doc.sys_tag[i].substr(doc.sys_tag[i].size() - 1) + "  " + doc.sys_val[i] + "\n";
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // Entry 0 is the path of the schedule file and has "-" where the folders have their letter.
    EXPECT_NE(text.find("-  " + doc.sys_val[0] + "\n"), std::string::npos);
    EXPECT_NE(text.find("X,Y:"), std::string::npos);
}

TEST_F(SettingsCommandsTest, TimerSettingsOpensTheTimedEntriesForEditing) {
    RecordingServices services;
    doc.services = &services;
    // Set to 1 first, so that the 0 checked below shows that the command cleared it.
    doc.alt_font = 1;
    run(res::kCmdTimerSettings);
    const std::string path = doc.prog_dir + "\\Pelkad.tmr";
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0], std::make_pair(path, 0));
    EXPECT_EQ(dialogs.title, path);
    EXPECT_EQ(doc.alt_font, 0);
    // The document belongs to the fixture and outlives the local services object, so the pointer
    // is taken back before that object goes.
    doc.services = nullptr;
}

TEST_F(SettingsCommandsTest, ScheduleCopyThatCannotStartIsReported) {
    doc.fshell = 0;
    ui.answerNext(platform::IDOK);
    // run() needs dispatch to return true here too: the failure is told by the single box and not
    // by the command's result.
    run(res::kCmdEditSchedule);
    ASSERT_EQ(ui.boxes().size(), 1u);
}

TEST_F(SettingsCommandsTest, DefaultSlotsShowTheirLettersAndBothChecks) {
    doc::RemoteSetupFields shown;
    dialogs.remote = [&](doc::RemoteSetupFields& f) {
        shown = f;
        return false;
    };
    run(res::kCmdFtpSettings);
    const char* ftp[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown.ftp_drive[i], ftp[i]);
        EXPECT_EQ(shown.description[i], "");
        // The default entry "X:/" has no options digit, and a missing digit counts as both checks
        // on.
        EXPECT_EQ(shown.ftp_passive[i], 1);
        EXPECT_EQ(shown.ftp_local_time[i], 1);
        EXPECT_EQ(shown.ftp_address[i], "");
    }
    // The letters run on but their entries do not: J is entry 31, so by plain counting R would be
    // 39, yet it is 40.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(shown.net_drive[i], std::string(1, "JKLMNOPQRSTU"[i]));
        EXPECT_EQ(shown.net_address[i], "");
    }
    // Cancel leaves the filled-in R to U entries in the document.
    EXPECT_EQ(doc.sys_val[40], "R:~~/;USER=;PWRD=");
    // The drive entry keeps its short form, because the fields are joined back into the long form
    // on OK.
    EXPECT_EQ(doc.sys_val[26], "X:/");
}

TEST_F(SettingsCommandsTest, OkWritesTheSlotsBackInTheirForms) {
    // The digit after "~" holds the two checks: 2 for passive and 1 for local time. 3 is both, so
    // clearing passive in the callback makes it 1 in the entry written back.
    doc.sys_val[27] = "Y:~3srv~/ftp.example;BASE=/pub;USER=me;PWRD=secret";
    doc.sys_val[29] = "TOMBALUX    ";
    doc::RemoteSetupFields shown;
    dialogs.remote = [&](doc::RemoteSetupFields& f) {
        shown = f;
        f.ftp_passive[1] = 0;
        return true;
    };
    run(res::kCmdFtpSettings);
    EXPECT_EQ(shown.description[1], "srv");
    EXPECT_EQ(shown.ftp_address[1], "ftp.example");
    EXPECT_EQ(shown.ftp_folder[1], "/pub");
    EXPECT_EQ(shown.ftp_user[1], "me");
    EXPECT_EQ(shown.ftp_password[1], "secret");
    // Nothing but blanks follows the eight-character prefix, so the field is shown empty; OK with
    // it still empty leaves the entry as it was.
    EXPECT_EQ(shown.key_code, "");
    EXPECT_EQ(doc.sys_val[26], "X:~3~/;BASE=;USER=;PWRD=");
    EXPECT_EQ(doc.sys_val[26].size(), 24u);
    EXPECT_EQ(doc.sys_val[27], "Y:~1srv~/ftp.example;BASE=/pub;USER=me;PWRD=secret");
    // A network entry has neither the options digit nor a BASE part, so its long form is shorter
    // than that of a remote drive.
    EXPECT_EQ(doc.sys_val[31], "J:~~/;USER=;PWRD=");
    EXPECT_EQ(doc.sys_val[29], "TOMBALUX    ");
    EXPECT_TRUE(test::hostFileExists(progFile("Pelkad.sys")));
}

TEST_F(SettingsCommandsTest, AnEnteredKeyCodeFollowsThePrefix) {
    dialogs.remote = [](doc::RemoteSetupFields& f) {
        f.key_code = "abcd1234";
        return true;
    };
    run(res::kCmdFtpSettings);
    // Eight characters of prefix and eight of code fill the entry's 16 characters; the code takes
    // the place of the blanks.
    EXPECT_EQ(doc.sys_val[29], "TOMBALUXabcd1234");
}

}  // namespace
