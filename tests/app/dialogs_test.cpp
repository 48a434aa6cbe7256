// The dialog boxes as real widgets offscreen: the input dialog's layout,
// the find-and-replace dialog's modes and tokens, the range checks, the
// hidden inputs, the paper text, and the font helpers.
#include "app/find_in_files_dlg.h"
#include "app/input_dlg.h"
#include "app/key_code_dlg.h"
#include "app/net_login_dlg.h"
#include "app/print_layout_dlg.h"
#include "app/remote_setup_dlg.h"
#include "app/rename_dlg.h"
#include "app/search_replace_dlg.h"
#include "app/settings_dlg.h"
#include "doc/pkd_doc.h"
#include "platform/message_box.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/font_substitutes.h"
#include "platform/ui/qt_text.h"
#include "res/dialog_table.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Goes from the control's Shift-JIS bytes to a QString, so the tests can compare with
// QStringLiteral texts.
QString sjisText(const TemplateDialog& dlg, int id) { return platform::ui::toQString(dlg.GetDlgItemText(id)); }

// Takes push buttons only: another kind of control makes the cast null and fails the check with
// the id. That ASSERT leaves this helper, not the calling test. click() sends the button's signals
// without a mouse event, so the focus stays where it was, which the token test below depends on.
void click(TemplateDialog& dlg, int id) {
    auto* button = qobject_cast<QPushButton*>(dlg.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// The width has to be set before InitDialog, since the edit's geometry is checked right after it;
// hence a new dialog for each case.
TEST(InputDlgTest, EditWidthIsHeldWithinItsBounds) {
    struct Case {
        int requested;
        int width;
    };
    // A width under 10 is not raised to 10 but gives 287, so 0 and 9 both end at 287. 10 is the
    // smallest width taken as it is and 290 the largest: 500 comes down to 290.
    const Case cases[] = {{0, 287}, {9, 287}, {10, 10}, {200, 200}, {290, 290}, {500, 290}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        CInputDlg dlg;
        dlg.m_width = c.requested;
        dlg.InitDialog();
        EXPECT_EQ(dlg.m_inputEdit->geometry(), QRect(20, 77, c.width, 23));
    }
}

TEST(InputDlgTest, EmptyTextsKeepTheTemplatesAndSetOnesReplaceThem) {
    CInputDlg plain;
    plain.InitDialog();
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("入力"));
    EXPECT_EQ(plain.m_okButton->text(), QStringLiteral("OK"));

    // Sets all texts but the cancel button's, so one dialog shows both rules: the set texts
    // appear, and the button left alone keeps the template's ｷｬﾝｾﾙ.
    CInputDlg set;
    set.m_caption = platform::ui::fromQString(QStringLiteral("新規"));
    set.m_okText = "Go";
    set.m_prompt = platform::ui::fromQString(QStringLiteral("\r\n新規ファイル名"));
    set.m_input = "a.txt";
    set.InitDialog();
    EXPECT_EQ(set.windowTitle(), QStringLiteral("新規"));
    EXPECT_EQ(set.m_okButton->text(), QStringLiteral("Go"));
    EXPECT_EQ(set.m_cancelButton->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(set.m_inputEdit->text(), QStringLiteral("a.txt"));
    // The prompt's leading CR LF must survive the way into the control and back.
    EXPECT_EQ(sjisText(set, 1086), QStringLiteral("\r\n新規ファイル名"));
}

// One dialog serves both halves. OnCancel leaves the member at "old" but does not reset the edit
// field, so the OnOK that follows still finds the typed name there and stores it.
TEST(InputDlgTest, OkTakesTheTypedTextCancelLeavesTheMember) {
    CInputDlg dlg;
    dlg.m_input = "old";
    dlg.InitDialog();
    dlg.m_inputEdit->setText(QStringLiteral("新しい名前"));
    dlg.OnCancel();
    EXPECT_EQ(dlg.m_input, "old");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(platform::ui::toQString(dlg.m_input), QStringLiteral("新しい名前"));
}

class SearchReplaceDlgTest : public ::testing::Test {
protected:
    // The mode and the find text are set before InitDialog, which brings them into the controls.
    // The dialog must then be shown, because isVisible() is false for children of a hidden window,
    // and active, because the token test checks keyboard focus.
    void Open(int replaceMode) {
        dlg.m_replaceMode = replaceMode;
        dlg.m_findText = "abc";
        dlg.InitDialog();
        // Stands in for the text view: it searches nothing and records each request, so a test can
        // check the operation, the flags and the texts the dialog sends.
        dlg.AttachView([this](int op, int flags, const std::string& find, const std::string& repl) {
            calls.push_back({op, flags, find, repl});
        });
        dlg.show();
        dlg.activateWindow();
        test::waitUntil([this] { return dlg.isActiveWindow(); });
    }
    struct Call {
        int op, flags;
        std::string find, replacement;
    };
    CSearchReplaceDlg dlg;
    std::vector<Call> calls;
};

TEST_F(SearchReplaceDlgTest, FindOnlyModeHidesTheReplacementAndItsButtons) {
    Open(0);
    for (int id : {1194, 1037, 3, 4}) EXPECT_FALSE(dlg.GetDlgItem(id)->isVisible()) << id;
    for (int id : {1102, 33088, 33089, 2}) EXPECT_TRUE(dlg.GetDlgItem(id)->isVisible()) << id;
}

TEST_F(SearchReplaceDlgTest, ReplaceModeShowsThem) {
    Open(1);
    for (int id : {1194, 1037, 3, 4}) EXPECT_TRUE(dlg.GetDlgItem(id)->isVisible()) << id;
}

// The token buttons write into the field the user last clicked. With none clicked the button does
// nothing, even though the find field already holds "abc".
TEST_F(SearchReplaceDlgTest, TokenGoesOnlyIntoTheFieldTheUserChose) {
    Open(1);
    click(dlg, 1049);
    EXPECT_EQ(dlg.m_findEdit->text(), QStringLiteral("abc")) << "no field chosen yet: nothing inserted";
    EXPECT_EQ(dlg.m_replaceEdit->text(), QString());

    QTest::mouseClick(dlg.m_replaceEdit, Qt::LeftButton);
    click(dlg, 1197);
    // The token is three characters, a backslash, a zero and an n. The focus has to be back in the
    // field afterwards so that the user can type on.
    EXPECT_EQ(dlg.m_replaceEdit->text(), QStringLiteral("\\0n"));
    EXPECT_TRUE(dlg.m_replaceEdit->hasFocus());

    QTest::mouseClick(dlg.m_findEdit, Qt::LeftButton);
    // Selects the "b" of "abc", which the token "&" then replaces, giving "a&c". The selection is
    // made after the mouse click, because a click in the field would clear it.
    dlg.m_findEdit->setSelection(1, 1);
    click(dlg, 1198);
    EXPECT_EQ(dlg.m_findEdit->text(), QStringLiteral("a&c")) << "the token replaces the selection";
}

TEST_F(SearchReplaceDlgTest, DirectionButtonsChooseTheDirectionBeforeTheySearch) {
    Open(1);
    EXPECT_TRUE(dlg.m_upRadio->isChecked());
    dlg.m_matchCase = 1;
    // UpdateData(false) carries the members to the controls. Without it the match-case box would
    // not show the 1 just set, and a search that reads the controls would miss it.
    dlg.UpdateData(false);
    click(dlg, 33089);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, 1);
    // Flag 1 is match case and flag 4 the downward direction, so this button sends 5. The upward
    // button below sends 1 with the same case setting, which shows that the direction is switched
    // before the flags are put together.
    EXPECT_EQ(calls[0].flags, 1 + 4);
    EXPECT_EQ(calls[0].find, "abc");
    EXPECT_TRUE(dlg.m_downRadio->isChecked());
    EXPECT_FALSE(dlg.m_upRadio->isChecked());
    click(dlg, 33088);
    click(dlg, 4);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].flags, 1);
    EXPECT_EQ(calls[2].op, 3);
    EXPECT_EQ(dlg.m_lastOp, 3);
}

// The limit holds for text set by the program too: of 300 characters the first 255 stay.
TEST_F(SearchReplaceDlgTest, FieldsTakeAtMost255Characters) {
    Open(1);
    QTest::mouseClick(dlg.m_findEdit, Qt::LeftButton);
    dlg.m_findEdit->setText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(dlg.m_findEdit->text().size(), 255);
}

// Each case puts one field just outside its range and leaves the others at their defaults, so the
// range named in the box must be that field's. For example, month 13 has to bring up "0 から 12".
TEST(RenameDlgTest, OutOfRangeValueRefusesOkAndKeepsTheDialog) {
    struct Case {
        int CRenameDlg::*member;
        int value;
        const char* range;
    };
    const Case cases[] = {
        {&CRenameDlg::m_month, 13, "0 から 12"}, {&CRenameDlg::m_year, 3001, "0 から 3000"},
        {&CRenameDlg::m_second, -1, "0 から 59"}, {&CRenameDlg::m_day, 32, "0 から 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        CRenameDlg dlg;
        dlg.m_name = "a.txt";
        dlg.*c.member = c.value;
        dlg.InitDialog();
        dlg.show();
        // The answerer must exist before the click: the message box runs its own event loop inside
        // click(), which does not return until the box is closed.
        test::BoxAnswerer box(QMessageBox::Ok);
        click(dlg, platform::IDOK);
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(box.text().contains(QString::fromUtf8(c.range))) << box.text().toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
}

TEST(RenameDlgTest, TextThatIsNoNumberRefusesOkAndValuesInRangePass) {
    CRenameDlg dlg;
    dlg.m_year = 2024;
    dlg.m_month = 12;
    dlg.InitDialog();
    dlg.show();
    // Control 1014 belongs to m_second, as the 59 read back at the end shows. "x1" fails as a
    // number before any range comes into play.
    dlg.SetDlgItemText(1014, "x1");
    {
        // The block ends the answerer before the second OK, which has to go through without a box.
        test::BoxAnswerer box(QMessageBox::Ok);
        click(dlg, platform::IDOK);
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(dlg.isVisible());
    }
    dlg.SetDlgItemText(1014, "59");
    dlg.CheckDlgButton(1006, 1);
    click(dlg, platform::IDOK);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_second, 59);
    EXPECT_EQ(dlg.m_hidden, 1);
    // The year was never touched in the dialog, so it must come back from its control unchanged.
    EXPECT_EQ(dlg.m_year, 2024);
}

// None of the three dialogs gets InitDialog here: the hidden echo mode has to be there from
// construction on.
TEST(PasswordFieldsTest, PasswordsAndKeyCodesAreHiddenInput) {
    CNetLoginDlg login;
    CKeyCodeDlg key;
    CRemoteSetupDlg remote;
    struct Field {
        TemplateDialog* dlg;
        int id;
    };
    std::vector<Field> fields = {{&login, 1090}, {&key, 1011}, {&remote, res::kRemoteKeyCode}};
    for (int id : res::kRemoteFtpPassword) fields.push_back({&remote, id});
    for (int id : res::kRemoteNetPassword) fields.push_back({&remote, id});
    for (const Field& f : fields) {
        auto* edit = qobject_cast<QLineEdit*>(f.dlg->GetDlgItem(f.id));
        ASSERT_NE(edit, nullptr) << f.id;
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << f.id;
    }
    // The same id 1011 is the hidden key code in CKeyCodeDlg and the plain user name here. Control
    // ids are unique within one dialog only.
    auto* user = qobject_cast<QLineEdit*>(login.GetDlgItem(1011));
    EXPECT_EQ(user->echoMode(), QLineEdit::Normal);
}

// The fields are arrays with one control per entry, counted from 0. The test uses first and later
// entries, so a table of ids that is shifted or too short would show up. Passive entry 1 is
// cleared while entry 0 keeps its default of 1.
TEST(RemoteSetupDlgTest, FieldsReachTheirControlsAndComeBack) {
    CRemoteSetupDlg dlg;
    dlg.m_fields.ftp_drive[0] = "X";
    dlg.m_fields.ftp_passive[1] = 0;
    dlg.m_fields.net_address[11] = "\\\\srv\\share";
    dlg.m_fields.description[14] = "last";
    dlg.InitDialog();
    EXPECT_EQ(sjisText(dlg, res::kRemoteFtpDrive[0]), QStringLiteral("X"));
    EXPECT_EQ(dlg.IsDlgButtonChecked(res::kRemoteFtpPassive[0]), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(res::kRemoteFtpPassive[1]), 0);
    EXPECT_EQ(sjisText(dlg, res::kRemoteNetAddress[11]), QStringLiteral("\\\\srv\\share"));
    EXPECT_EQ(sjisText(dlg, res::kRemoteDescription[14]), QStringLiteral("last"));
    dlg.SetDlgItemText(res::kRemoteNetUser[3], "me");
    dlg.OnOK();
    EXPECT_EQ(dlg.m_fields.net_user[3], "me");
}

// m_wholeWords goes in through the member and must survive OK, while the text and m_searchNames
// are set in the controls and must reach their members.
TEST(FindInFilesDlgTest, ChecksAndTextComeBack) {
    CFindInFilesDlg dlg;
    dlg.m_wholeWords = 1;
    dlg.InitDialog();
    EXPECT_EQ(dlg.IsDlgButtonChecked(1039), 1);
    dlg.SetDlgItemText(1036, "abc");
    dlg.CheckDlgButton(1042, 1);
    dlg.OnOK();
    EXPECT_EQ(dlg.m_text, "abc");
    EXPECT_EQ(dlg.m_searchNames, 1);
    EXPECT_EQ(dlg.m_wholeWords, 1);
}

// Paper codes with a known name show that name, others show "No=" and the number, and 縦 or 横
// follows for portrait or landscape. 0 and 256 are such unnamed codes, and neither is refused.
TEST(PrintLayoutDlgTest, PaperTextNamesKnownCodesAndNumbersOthers) {
    struct Case {
        int code;
        bool landscape;
        const char* text;
    };
    const Case cases[] = {
        {9, false, "A4 縦"}, {8, true, "A3 横"}, {43, false, "葉書 縦"}, {1, false, "Letter 縦"},
        {256, false, "No=256 縦"}, {0, true, "No=0 横"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ui::toQString(CPrintLayoutDlg::PaperText(c.code, c.landscape)), QString::fromUtf8(c.text));
}

// The buttons work on the numbers in the controls, and the test reads them there without an OK.
// The page goes 1, 1, 2, 3. Button 1201 takes the x shift from 5 to 4, and 1200 sets both shifts
// to 0, from 4 and from -3.
TEST(PrintLayoutDlgTest, StepButtonsMoveThePageAndTheShift) {
    CPrintLayoutDlg dlg;
    dlg.m_pageX = 1;
    dlg.m_shiftX = 5;
    dlg.m_shiftY = -3;
    dlg.InitDialog();
    click(dlg, 1185);
    EXPECT_EQ(sjisText(dlg, 1193), QStringLiteral("1")) << "the page never goes below 1";
    click(dlg, 1186);
    click(dlg, 1186);
    EXPECT_EQ(sjisText(dlg, 1193), QStringLiteral("3"));
    click(dlg, 1201);
    EXPECT_EQ(sjisText(dlg, 1187), QStringLiteral("4"));
    click(dlg, 1200);
    EXPECT_EQ(sjisText(dlg, 1187), QStringLiteral("0"));
    EXPECT_EQ(sjisText(dlg, 1190), QStringLiteral("0"));
    EXPECT_FALSE(dlg.GetDlgItemText(1030).empty()) << "the paper text is shown";
}

TEST(PrintLayoutDlgTest, ShiftOutsideItsRangeRefusesOk) {
    CPrintLayoutDlg dlg;
    dlg.InitDialog();
    dlg.show();
    // 50000 is one past the upper limit of 49999.
    dlg.SetDlgItemText(1190, "50000");
    test::BoxAnswerer box(QMessageBox::Ok);
    click(dlg, platform::IDOK);
    EXPECT_TRUE(box.answered());
    EXPECT_TRUE(box.text().contains(QStringLiteral("-49999 から 49999"))) << box.text().toStdString();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST(SettingsDlgTest, SamplesShowTheirColoursAndSelectionsWhiteText) {
    CPkdDoc doc(nullptr, "");
    // The colours are set before the dialog is built from the document. RGB() packs red into the
    // lowest byte, unlike Qt's own packed form, so the three unequal parts of 0x12, 0x34, 0x56
    // would reveal red and blue being swapped.
    doc.onselct = RGB(0, 0, 0xFF);
    doc.normal = RGB(0x12, 0x34, 0x56);
    doc.flback = RGB(0xEE, 0xEE, 0xDD);
    CSettingsDlg dlg(doc);
    dlg.InitDialog();
    const auto colourOf = [&](int id, QPalette::ColorRole role) { return dlg.GetDlgItem(id)->palette().color(role); };
    EXPECT_EQ(colourOf(1058, QPalette::Base), QColor(0, 0, 0xFF));
    EXPECT_EQ(colourOf(1058, QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(colourOf(1060, QPalette::Text), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(colourOf(1066, QPalette::Base), QColor(0xEE, 0xEE, 0xDD));
}

// Types into every edit field a user can reach in every dialog, as the
// window system delivers input: a click gives the focus, keys go to the
// dialog's window and from there to the focused field, and an input
// method commits Japanese text to the focus object.
TEST(DialogTypingTest, EveryEditFieldOfEveryDialogTakesKeysAndInputMethodText) {
    CPkdDoc doc(nullptr, "");
    CFindInFilesDlg findInFiles;
    CInputDlg input;
    CKeyCodeDlg keyCode;
    CNetLoginDlg netLogin;
    CPrintLayoutDlg printLayout;
    CRemoteSetupDlg remoteSetup;
    CRenameDlg rename;
    CSearchReplaceDlg searchReplace;
    CSettingsDlg settings(doc);
    TemplateDialog* const dialogs[] = {&findInFiles, &input,   &keyCode,       &netLogin, &printLayout,
                                       &remoteSetup, &rename, &searchReplace, &settings};
    for (TemplateDialog* dlg : dialogs) {
        dlg->InitDialog();
        dlg->show();
        dlg->activateWindow();
        // Key events reach a field only through the active window, so a dialog that never becomes
        // active ends the test here and not with confusing text differences.
        ASSERT_TRUE(test::waitUntil([dlg] { return dlg->isActiveWindow(); })) << dlg->windowTitle().toStdString();
        int fields = 0;
        for (const auto& [id, widget] : dlg->layout().items()) {
            auto* line = qobject_cast<QLineEdit*>(widget);
            auto* plain = qobject_cast<QPlainTextEdit*>(widget);
            // Skips what a user could not type into: controls that are no edit field, hidden ones
            // and read-only ones.
            if ((!line && !plain) || !widget->isVisible() || (line && line->isReadOnly()) ||
                (plain && plain->isReadOnly()))
                continue;
            ++fields;
            SCOPED_TRACE(dlg->windowTitle().toStdString() + ", control " + std::to_string(id));
            const auto text = [&] { return line ? line->text() : plain->toPlainText(); };
            dlg->SetDlgItemText(id, "");
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, widget->height() / 2));
            ASSERT_EQ(QApplication::focusWidget(), widget) << "a click gives the field the focus";
            // The keys go to the window and not to the widget, so Qt has to find the focused field
            // by itself, as with real input.
            QWindow* window = dlg->windowHandle();
            // A field may hold fewer characters (a drive letter holds one).
            const int room = line ? line->maxLength() : 32767;
            QTest::keyClick(window, '9');
            QTest::keyClick(window, '0');
            EXPECT_EQ(text(), QStringLiteral("90").left(room));
            QTest::keyClick(window, Qt::Key_Backspace);
            // With room for two or more, "90" loses its 0 and "9" stays. With room for one, the 0
            // was never taken, so Backspace removes the 9 and left(0) expects an empty field.
            EXPECT_EQ(text(), QStringLiteral("9").left(room - 1));
            QTest::keyClick(window, Qt::Key_Home);
            QTest::keyClick(window, Qt::Key_Delete);
            EXPECT_EQ(text(), QString());
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8("日本"));
            // Sent to the application's focus object, not to the field, so a field that has the
            // focus but does not accept input methods would fail. A one-character field keeps just
            // the first of the two characters.
            QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
            EXPECT_EQ(text(), QString::fromUtf8("日本").left(room));
        }
        // Guards against a dialog passing because the filter above skipped all its controls.
        EXPECT_GT(fields, 0) << dlg->windowTitle().toStdString();
        // Hidden so that the next dialog can become the active window.
        dlg->hide();
    }
}

// QFontInfo tells which font is really used, not which was asked for, so the substitute fonts must
// be installed on the machine that runs the test.
TEST(FontTest, WindowsFacesDrawWithTheirSubstitutes) {
    platform::ui::installWindowsFontSubstitutes();
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {{"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"Century", "DejaVu Serif"}};
    for (const Case& c : cases) {
        const QFontInfo info(QFont(QString::fromUtf8(c.face)));
        EXPECT_EQ(info.family(), QString::fromUtf8(c.family)) << c.face;
    }
}

// The name is cut at the first '[' or '#', so a name that starts with the suffix becomes empty. It
// is also held to 31 characters, the longest face name a Windows LOGFONT takes: the 36 characters
// of the last case end after "01234".
TEST(FontTest, FaceLosesItsCodeSuffix) {
    struct Case {
        const char* face;
        const char* bare;
    };
    const Case cases[] = {
        {"Arial[pA2]", "Arial"}, {"Arial#", "Arial"}, {"Arial", "Arial"}, {"[pA2]", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
    };
    for (const Case& c : cases) EXPECT_EQ(CSettingsDlg::FaceWithoutCode(c.face), c.bare) << c.face;
}

}  // namespace
