// The dialogs in the running program: the settings and remote-drive
// commands through the frame's router with the real dialogs (and the real
// colour and font dialogs inside them), and the key-code dialog as the
// document's key prompt.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/print_layout_dlg.h"
#include "app/settings_dlg.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/modal_driver.h"
#include "platform/message_box.h"
#include "platform/ui/command_router.h"
#include "platform/ui/font_substitutes.h"
#include "platform/ui/qt_text.h"
#include "res/command_ids.h"
#include "res/dialog_table.h"
#include "support/temp_dir.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Clicks a dialog button once the current step has returned, so that a
// dialog the click opens runs its loop outside the step.
void clickLater(TemplateDialog& dlg, int id) {
    // The cast gives null both for a missing control and for one that is no push button, so either
    // is reported with its id. The assertion leaves this helper alone, and the calling step goes
    // on without a click being queued.
    auto* button = qobject_cast<QPushButton*>(dlg.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    // The zero timer fires when control is back in an event loop. The button is also the timer's
    // context object, so a click still pending when the dialog is destroyed is dropped instead of
    // reaching a dead pointer.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// Starts the whole program for each test and queues the answers to its dialogs in the driver. A
// modal dialog holds up the call that opens it, so the steps must be queued before the command is
// routed, and what a step sees is copied into locals of the test to be checked afterwards.
class SettingsDialogsFrameTest : public ::testing::Test {
protected:
    // A failed start ends this function before doc is set. GoogleTest then skips the test body but
    // still runs TearDown, so no test sees the null doc.
    void SetUp() override {
        platform::ui::installWindowsFontSubstitutes();
        ASSERT_TRUE(app.InitInstance());
        doc = app.document();
    }
    void TearDown() override {
        // Expectations inside a step count for nothing if its dialog did not open. Steps left over
        // therefore fail the test here, while the program is still up.
        EXPECT_TRUE(driver.done()) << "a dialog step never ran";
        app.ExitInstance();
    }
    // Returns after the command's modal dialog has closed. The assertion ends this helper and not
    // the test, so the checks after a failed call still run.
    void route(int id) { ASSERT_TRUE(app.frame()->router().route(id)); }

    // The order of these members matters: the folder exists before the variable names it, and the
    // variable is set before the program object is built. Destruction runs the other way round.
    test::TempDir home;
    test::ScopedEnv env{"DUOPAN_HOME", home.path()};
    CPkdApp app{{}, ""};
    CPkdDoc* doc = nullptr;
    test::ModalDriver driver;
};

// Asks the router about each command without running it, so no dialog opens and no step is queued.
TEST_F(SettingsDialogsFrameTest, SettingsCommandsAreInTheMapsAndEnabled) {
    const platform::ui::CommandRouter& router = app.frame()->router();
    for (int id : {res::kCmdSettings, res::kCmdCheckAssociations, res::kCmdShowRegistrations,
                   res::kCmdTimerSettings, res::kCmdEditSchedule, res::kCmdFtpSettings}) {
        EXPECT_TRUE(router.handles(id)) << id;
        EXPECT_TRUE(router.update(id).enabled) << id;
    }
}

TEST_F(SettingsDialogsFrameTest, CancelAfterPickingBlackRestoresTheColour) {
    const COLORREF before = doc->normal, beforeBack = doc->flback;
    // Starts at 0, which is what plain black is as a COLORREF. The 2 expected below thus shows
    // both that the last step ran and that the colour was changed on its way into the document.
    COLORREF whileOpen = 0;
    QColor listBackWhileOpen;
    CFlistView* list = app.frame()->ListPane(1);
    // The steps alternate between the settings dialog and the colour dialog it opens. Each
    // settings step returns first and its click comes later, so the colour dialog's loop runs with
    // the driver free to serve the next step.
    driver.then<CSettingsDlg>([](CSettingsDlg& dlg) { clickLater(dlg, 1124); })
        .then<QColorDialog>([](QColorDialog& colours) {
            colours.setCurrentColor(Qt::black);
            colours.accept();
        })
        .then<CSettingsDlg>([](CSettingsDlg& dlg) { clickLater(dlg, 1130); })
        .then<QColorDialog>([](QColorDialog& colours) {
            colours.setCurrentColor(QColor(0x20, 0x40, 0x60));
            colours.accept();
        })
        .then<CSettingsDlg>([&](CSettingsDlg& dlg) {
            whileOpen = doc->normal;
            // Draws the list now, without waiting for a paint event; otherwise the pixel read
            // below could still come from the image in the old colour.
            list->RenderIfInvalid();
            // The left padding of the kind column is background in every row.
            listBackWhileOpen = list->backingImage().pixelColor(list->model().col_kind_x + 3, list->height() - 2);
            clickLater(dlg, platform::IDCANCEL);
        });
    route(res::kCmdSettings);
    EXPECT_EQ(whileOpen, 2u) << "pure black is stored as 2, at once";
    EXPECT_EQ(listBackWhileOpen, QColor(0x20, 0x40, 0x60)) << "the list shows the new background while the dialog is open";
    EXPECT_EQ(doc->normal, before) << "Cancel gives the lists their old colour back";
    EXPECT_EQ(doc->flback, beforeBack);
}

TEST_F(SettingsDialogsFrameTest, OkTakesTheTextSizeAndWritesTheDisplaySettings) {
    const std::string inf = home / "Pelkad.inf";
    // The program has already started in this folder, so a settings file may be there. With it
    // gone, finding one after OK shows that the dialog wrote it. The result is ignored because a
    // missing file is just as good.
    std::remove(inf.c_str());
    driver.then<CSettingsDlg>([](CSettingsDlg& dlg) {
        // Dialog texts are Shift-JIS bytes here, so the first character takes two of them: 82 6C
        // is the full-width M.
        EXPECT_EQ(dlg.GetDlgItemText(1157).substr(0, 2), "\x82\x6C") << "the face the settings hold (ＭＳ...)";
        dlg.SetDlgItemText(1188, "10");
        clickLater(dlg, platform::IDOK);
    });
    route(res::kCmdSettings);
    // The typed 10 is stored as 4, so txtsiz holds a code for the size and not the size itself.
    EXPECT_EQ(doc->txtsiz, 4);
    EXPECT_TRUE(test::hostFileExists(inf));
}

TEST_F(SettingsDialogsFrameTest, TheNumberFieldsTakeTypedDigitsThroughTheDialogsWindow) {
    struct Field {
        int id;
        const char* typed;
    };
    // Static, so that the step below can read the table without capturing it.
    static constexpr Field kFields[] = {{1068, "11"}, {1185, "23"}, {1186, "9"}, {1187, "19"}, {1189, "12"},
                                        {1188, "10"}, {1050, "40"}, {1049, "8"},  {1074, "600"}, {1075, "3"}};
    driver.then<CSettingsDlg>([](CSettingsDlg& dlg) {
        dlg.activateWindow();
        // Qt reports no focus widget until one of the program's windows is active, so the focus
        // checks in the loop need this wait.
        ASSERT_TRUE(test::waitUntil([&] { return dlg.isActiveWindow(); }));
        QWindow* window = dlg.windowHandle();
        for (const Field& f : kFields) {
            QWidget* field = dlg.GetDlgItem(f.id);
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, field->height() / 2));
            ASSERT_EQ(QApplication::focusWidget(), field) << f.id;
            // The keys go to the window, which passes them to the field with the focus, as real
            // typing does. For the first field, End and four Backspaces clear up to four
            // characters, 7 is typed, Home and Delete remove it again, and 11 is left as the whole
            // text.
            QTest::keyClick(window, Qt::Key_End);
            for (int i = 0; i < 4; ++i) QTest::keyClick(window, Qt::Key_Backspace);
            QTest::keyClick(window, '7');
            QTest::keyClick(window, Qt::Key_Home);
            QTest::keyClick(window, Qt::Key_Delete);
            for (const char* c = f.typed; *c; ++c) QTest::keyClick(window, *c);
            EXPECT_EQ(dlg.GetDlgItemText(f.id), f.typed) << f.id;
        }
        clickLater(dlg, platform::IDOK);
    });
    route(res::kCmdSettings);
    // The units differ from field to field. Title sizes are kept in tenths (11 gives 110), title
    // heights as typed, and three of the data limits in units of 1 << 20 (40 gives 41943040),
    // while indata counts 102400 for each unit (600 gives 61440000).
    EXPECT_EQ(doc->btitle_size, 110);
    EXPECT_EQ(doc->bttlht, 23);
    EXPECT_EQ(doc->stitle_size, 90);
    EXPECT_EQ(doc->sttlht, 19);
    EXPECT_EQ(doc->txtsiz, 4);
    EXPECT_EQ(doc->bmpdata, 40 << 20);
    EXPECT_EQ(doc->bmpfile, 8 << 20);
    EXPECT_EQ(doc->indata, 600 * 102400);
    EXPECT_EQ(doc->outdata, 3 << 20);
}

TEST_F(SettingsDialogsFrameTest, ListFontKeepsItsSizeAndNameTheTextFontsGetTheirCode) {
    // Must be set before the command, as the dialog takes its size from it: 110 tenths open the
    // font dialog at 11 points.
    doc->btitle_size = 110;
    std::string listFace, propFace, listSize;
    driver.then<CSettingsDlg>([](CSettingsDlg& dlg) { clickLater(dlg, 1175); })
        .then<QFontDialog>([](QFontDialog& fonts) {
            EXPECT_EQ(fonts.currentFont().pointSize(), 11) << "asked at the list font's size";
            QFont chosen(QStringLiteral("DejaVu Sans"));
            // A size unlike the current 11, so that the checks below can tell that it is dropped
            // and just the face name is taken over.
            chosen.setPointSize(20);
            fonts.setCurrentFont(chosen);
            fonts.accept();
        })
        .then<CSettingsDlg>([](CSettingsDlg& dlg) { clickLater(dlg, 1178); })
        .then<QFontDialog>([](QFontDialog& fonts) { fonts.accept(); })
        .then<CSettingsDlg>([&](CSettingsDlg& dlg) {
            listFace = dlg.GetDlgItemText(1157);
            propFace = dlg.GetDlgItemText(1159);
            listSize = dlg.GetDlgItemText(1068);
            clickLater(dlg, platform::IDOK);
        });
    route(res::kCmdSettings);
    EXPECT_EQ(listFace, "DejaVu Sans") << "mode 9: the name only";
    EXPECT_EQ(listSize, "11");
    EXPECT_EQ(doc->btitle_name, "DejaVu Sans");
    EXPECT_EQ(doc->btitle_size, 110);
    // The substitute of the face it started on keeps the Windows name.
    const std::string prop = platform::ui::fromQString(QStringLiteral("ＭＳ Ｐゴシック"));
    // Five is the length of the code added to the name. The length must hold before the text is
    // cut up, as substr throws when its start lies beyond the end.
    ASSERT_EQ(propFace.size(), prop.size() + 5) << propFace;
    EXPECT_EQ(propFace.substr(0, prop.size()), prop);
    EXPECT_EQ(propFace.substr(prop.size()), "[pJ2]");
    EXPECT_EQ(doc->profnt, propFace);
}

TEST_F(SettingsDialogsFrameTest, RemoteSettingsWriteTheEnteredSlot) {
    driver.then<TemplateDialog>([](TemplateDialog& dlg) {
        // The drive letter is already in the field and is not typed here, yet it opens the stored
        // value.
        EXPECT_EQ(dlg.GetDlgItemText(res::kRemoteFtpDrive[0]), "X");
        dlg.SetDlgItemText(res::kRemoteFtpAddress[0], "ftp.example");
        dlg.SetDlgItemText(res::kRemoteFtpPassword[0], "secret");
        dlg.CheckDlgButton(res::kRemoteFtpLocalTime[0], 0);
        clickLater(dlg, platform::IDOK);
    });
    route(res::kCmdFtpSettings);
    // BASE and USER were left alone and are written with empty values, so the keys stay in the
    // string.
    EXPECT_EQ(doc->sys_val[kSysFtp1], "X:~2~/ftp.example;BASE=;USER=;PWRD=secret");
}

TEST_F(SettingsDialogsFrameTest, KeyPromptIsTheKeyCodeDialog) {
    ASSERT_NE(doc->key_prompt, nullptr);
    driver.then<TemplateDialog>([](TemplateDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("暗号化キーコード入力"));
        dlg.SetDlgItemText(1011, "abcd12");
        clickLater(dlg, platform::IDOK);
    });
    std::string code;
    // Called directly and not through the router; the call returns once the queued step has
    // pressed OK.
    EXPECT_TRUE(doc->key_prompt->AskKeyCode(code));
    EXPECT_EQ(code, "abcd12");
}

TEST_F(SettingsDialogsFrameTest, CancelledKeyPromptGivesNoCode) {
    driver.then<TemplateDialog>([](TemplateDialog& dlg) { clickLater(dlg, platform::IDCANCEL); });
    // Filled beforehand, because an empty string could not show whether Cancel had cleared it.
    std::string code = "kept";
    EXPECT_FALSE(doc->key_prompt->AskKeyCode(code));
    EXPECT_EQ(code, "kept");
}

TEST_F(SettingsDialogsFrameTest, LoginPromptAsksWithTheUserPresetAndAHiddenPassword) {
    ASSERT_NE(doc->login_prompt, nullptr);
    driver.then<TemplateDialog>([](TemplateDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ネットワーク設定"));
        EXPECT_EQ(dlg.GetDlgItemText(1011), "guest");
        EXPECT_EQ(dlg.GetDlgItemText(1090), "");
        dlg.SetDlgItemText(1090, "pw");
        clickLater(dlg, platform::IDOK);
    });
    // The user name goes in as the preset and comes back as the result; the password starts empty
    // and is filled by the call.
    std::string user = "guest", password;
    EXPECT_TRUE(doc->login_prompt->AskLogin(user, password));
    EXPECT_EQ(user, "guest");
    EXPECT_EQ(password, "pw");
}

TEST_F(SettingsDialogsFrameTest, PrinterButtonRunsThePrinterSetupOfTheFrame) {
    CPrintLayoutDlg dlg(app.frame());
    dlg.InitDialog();
    bool setupShown = false;
    driver.then<QPageSetupDialog>([&](QPageSetupDialog& setup) {
        setupShown = true;
        setup.reject();
    });
    // Clicked at once, without the delayed helper, because no driver step is running here. The
    // click returns after the setup dialog has closed, so the flag can be checked straight away.
    qobject_cast<QPushButton*>(dlg.GetDlgItem(1184))->click();
    EXPECT_TRUE(setupShown);
    EXPECT_EQ(dlg.GetDlgItemText(1030), CPrintLayoutDlg::GetPaperText());
}

}  // namespace
