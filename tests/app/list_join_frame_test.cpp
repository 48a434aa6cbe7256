// Joining files, the rotation tags and the list's context menu inside the
// real program: files marked with the list keys in the order a user marks
// them, the commands routed by id or chosen in the real popup menu, the
// real file dialogs and message boxes answered as a user answers them.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/qt_text.h"
#include "res/command_ids.h"

#include <QFileDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A bottom-up BMP: 24 bits with every pixel `bgr`, or 8 bits of grey
// palette entries with every pixel `bgr[0]`.
std::string bmp(int width, int height, int bits, const std::string& bgr) {
    // 256 palette entries of 4 bytes each; 24-bit pictures have no palette.
    const int paletteBytes = bits == 8 ? 1024 : 0;
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes and become
    // 12, 2 pixels at 8 bits take 2 and become 4.
    const int stride = (width * bits / 8 + 3) & ~3;
    // The file header of 14 bytes and the info header of 40 come before the palette, so pixels
    // start at 54, or at 1078 with 8 bits.
    const int offset = 54 + paletteBytes;
    // Zero-filled, so header fields not set below and the padding of each row are 0.
    std::string b(static_cast<std::size_t>(offset + stride * height), '\0');
    // Writes the low n bytes of v in little-endian order, as BMP headers need: 40 in 4 bytes
    // becomes 28 00 00 00.
    const auto put = [&b](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    put(10, static_cast<std::uint32_t>(offset), 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, static_cast<std::uint32_t>(bits), 2);
    put(34, static_cast<std::uint32_t>(stride * height), 4);
    // Multiplying by 0x010101 repeats the index in blue, green and red, so entry 0x80 is the grey
    // 80 80 80 with a zero fourth byte.
    for (int i = 0; i < paletteBytes / 4; ++i) put(54 + static_cast<std::size_t>(i) * 4, static_cast<std::uint32_t>(i * 0x010101), 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(offset + y * stride + x * bits / 8);
            if (bits == 8) b[at] = bgr[0];
            else b.replace(at, 3, bgr);
        }
    return b;
}

// Reads a little-endian number from its highest byte down. The unsigned cast keeps bytes from 0x80
// up from being sign-extended. Nothing checks the length here, so callers first assert that the
// file is long enough.
std::uint32_t le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

class ListJoinInTheProgram : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
    }
    // The program with list 1 active, its entries in name order.
    void start() {
        ASSERT_TRUE(app.InitInstance());
        frame = app.frame();
        frame->ActivateListPane(0, 0);
        enter("C:\\work");
        // The command is routed only until the sort mode is 5, at most three times, and not at all
        // if the list already stands there. mark() counts on this order to find its files in
        // neighbouring rows.
        for (int i = 0; i < 3 && list().sort_mode != 5; ++i) frame->router().route(res::kCmdSortByName);
        ASSERT_EQ(list().sort_mode, 5);
    }
    // Tests that write files after start() call this again before they look up rows.
    void enter(const std::string& folder) { list().EnterFolder(folder, 1); }
    FlistModel& list() { return frame->ListPane(1)->model(); }
    std::string rowName(int row) { return FlistModel::GetNameSlot(list().name_slots_1, row); }
    // Searches from row 1 to the last but one, leaving out the first and last entries. A missing
    // name records a failure without stopping the test and returns 1, so that callers still get a
    // row number to work with.
    int rowOf(const std::string& name) {
        for (int row = 1; row < list().entry_count - 1; ++row)
            if (rowName(row) == name) return row;
        ADD_FAILURE() << name << " is not listed";
        return 1;
    }
    // Marks the files as a user does: the cursor (and the mark) onto the
    // first with Down, then each next one with Shift and Up or Down.
    void mark(const std::vector<std::string>& names) {
        // The cursor is set one row above the file so that a real Down key brings it there and
        // marks it. With a, b and c in rows 1 to 3, marking c, b, a sets row 2, goes Down to 3,
        // then takes Shift+Up to 2 and 1.
        list().cursor_index = rowOf(names.front()) - 1;
        QTest::keyClick(frame->ListPane(1), Qt::Key_Down);
        for (std::size_t i = 1; i < names.size(); ++i) {
            const bool up = rowOf(names[i]) < list().cursor_index;
            // One key moves one row, so each name must be next to the one before it. A failure
            // here leaves only this helper, which is why callers wrap it in
            // ASSERT_NO_FATAL_FAILURE.
            ASSERT_EQ(rowOf(names[i]), list().cursor_index + (up ? -1 : 1)) << "marked one row on";
            QTest::keyClick(frame->ListPane(1), up ? Qt::Key_Up : Qt::Key_Down, Qt::ShiftModifier);
        }
    }
    // The next file dialog takes this host path.
    static void choose(test::ModalDriver& dialogs, const std::string& hostPath, QString* preset = nullptr) {
        // The step runs later, when the dialog opens, so the path is captured by value; the string
        // behind preset must live until then.
        dialogs.then<QFileDialog>([hostPath, preset](QFileDialog& dialog) {
            // The suggested name has to be read before selectFile replaces it.
            if (preset) *preset = dialog.selectedFiles().value(0);
            dialog.selectFile(QString::fromStdString(hostPath));
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog&>(dialog).accept();
        });
    }

    CPkdApp app{{}, ""};
    CMainFrame* frame = nullptr;
};

TEST_F(ListJoinInTheProgram, MarkedTextsJoinInMarkingOrderByTheirKindsRules) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // in the order they are marked
        // The exact bytes expected. In the first case "third" loses its three NULs and gains a
        // line break, "second" already has one, and "first" comes last and gets none. The explicit
        // length 8 there keeps the NULs in the test string, which would otherwise end at the first
        // of them.
        std::string joined;
    } cases[] = {
        {"texts: a few trailing NUL bytes dropped, a line break after one without it",
         {{"c.txt", std::string("third\0\0\0", 8)}, {"b.txt", "second\r\n"}, {"a.txt", "first"}},
         "third\r\nsecond\r\nfirst"},
        {"CSV: the first header stays, the later header and the trailing ~ lines go",
         {{"a.csv", "~made\r\nh1,h2\r\n1,2\r\n~total\r\n"}, {"b.csv", "~made\r\n~by\r\nh1,h2\r\n3,4\r\n"}},
         "~made\r\nh1,h2\r\n1,2\r\n3,4\r\n"},
        {"rich texts become one document",
         {{"a.rtf", "{\\rtf1 A}"}, {"b.rtf", "{\\rtf1 B}"}},
         "{\\rtf1 A \r\n       B}"},
    };
    start();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a numbered folder of its own, reached as work/1 on the host and as
        // C:\work\1 in the program, so no case sees another's files.
        const std::string folder = "work/" + std::to_string(++n);
        ::mkdir((home / folder).c_str(), 0755);
        for (const auto& [name, bytes] : c.files) test::writeHostFile(home / (folder + "/" + name), bytes);
        enter("C:\\work\\" + std::to_string(n));
        std::vector<std::string> names;
        for (const auto& file : c.files) names.push_back(file.first);
        ASSERT_NO_FATAL_FAILURE(mark(names));
        // The answers are queued before the command is routed, because the dialog is open while
        // route() is still running.
        test::ModalDriver dialogs;
        QString preset;
        choose(dialogs, home / (folder + "/joined.txt"), &preset);
        ASSERT_TRUE(frame->router().route(res::kCmdSaveJoined));
        ASSERT_TRUE(dialogs.done());
        const std::string first = c.files[0].first;
        // The suggestion comes from the file marked first, not the first by name, with the tag put
        // before the extension: c.txt gives c_#addv.txt.
        EXPECT_TRUE(preset.endsWith(QString::fromStdString(first.substr(0, first.find('.')) + "_#addv" +
                                                           first.substr(first.find('.')))))
            << preset.toStdString();
        EXPECT_EQ(test::readHostFile(home / (folder + "/joined.txt")), c.joined);
        // After the join the list's current path is the new file.
        EXPECT_EQ(app.document()->cur_path_1, "C:\\work\\" + std::to_string(n) + "\\joined.txt");
        // The sources must keep their bytes, including the NULs and lines left out of the result.
        for (const auto& [name, bytes] : c.files) EXPECT_EQ(test::readHostFile(home / (folder + "/" + name)), bytes);
    }
}

// The file marked first already bears the tag that a join puts into its suggested name. It is then
// itself the target: y.txt is appended to it, and no file dialog is expected, so none is prepared.
TEST_F(ListJoinInTheProgram, AnEarlierResultTakesTheFilesMarkedAfterItWithoutAQuestion) {
    test::writeHostFile(home / "work/x_#addv.txt", "x\r\n");
    test::writeHostFile(home / "work/y.txt", "y\r\n");
    start();
    enter("C:\\work");
    ASSERT_NO_FATAL_FAILURE(mark({"x_#addv.txt", "y.txt"}));
    // A box that did come up would leave its text here, so an empty list shows that nothing was
    // asked.
    test::EveryBoxYes boxes;
    ASSERT_TRUE(frame->router().route(res::kCmdSaveJoined));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(test::readHostFile(home / "work/x_#addv.txt"), "x\r\ny\r\n");
    EXPECT_EQ(test::filesIn(home / "work").size(), 2u) << "no other file was left";
}

TEST_F(ListJoinInTheProgram, PicturesStackOrStandSideBySideInTheChosenFormatAndMixedDepthsAreRefused) {
    // Pixels are stored blue, green, red. The length 3 is needed because the literal for red
    // starts with a NUL byte.
    const std::string red("\x00\x00\xFF", 3), blue("\xFF\x00\x00", 3);
    test::writeHostFile(home / "work/a.bmp", bmp(3, 2, 24, red));
    test::writeHostFile(home / "work/b.bmp", bmp(2, 1, 24, blue));
    test::writeHostFile(home / "work/c.bmp", bmp(2, 1, 8, "\x80"));
    start();
    enter("C:\\work");
    ASSERT_NO_FATAL_FAILURE(mark({"a.bmp", "b.bmp"}));
    {
        test::ModalDriver dialogs;
        // The zz_ prefix sorts results behind the sources, so a.bmp and b.bmp stay neighbours for
        // the next mark().
        choose(dialogs, home / "work/zz_both.bmp");
        ASSERT_TRUE(frame->router().route(res::kCmdSaveJoined));
        ASSERT_TRUE(dialogs.done());
    }
    const std::string out = test::readHostFile(home / "work/zz_both.bmp");
    // Three pixels make 9 bytes, padded to 12, in 2 + 1 rows. The size is checked first because
    // le32 and the substr calls below rely on it.
    ASSERT_GE(out.size(), 54u + 3 * 12);
    EXPECT_EQ(le32(out, 18), 3u) << "the first picture's width";
    EXPECT_EQ(le32(out, 22), 3u) << "the heights summed";
    EXPECT_EQ(le32(out, 2), out.size());
    EXPECT_EQ(le32(out, 34), 3u * 12);
    // The start of the pixels is taken from the header, not assumed to be 54.
    const std::size_t rows = le32(out, 10);
    // The bottom row is the lower picture's, filled with white bytes on the right.
    EXPECT_EQ(out.substr(rows, 9), blue + blue + "\xFF\xFF\xFF");
    // The two upper rows come from a.bmp; 9 of the 12 bytes are compared, so the padding may hold
    // anything.
    for (std::size_t y = 1; y < 3; ++y) EXPECT_EQ(out.substr(rows + 12 * y, 9), red + red + red);

    // With Ctrl held the pictures stand side by side, aligned at the top.
    ASSERT_NO_FATAL_FAILURE(mark({"a.bmp", "b.bmp"}));
    {
        test::ModalDriver dialogs;
        choose(dialogs, home / "work/zz_side.bmp");
        // Ctrl has to be down while the command runs, so it is pressed without a release; it is
        // let go afterwards so that the next join stacks again.
        QTest::keyPress(frame->ListPane(1), Qt::Key_Control);
        ASSERT_TRUE(frame->router().route(res::kCmdSaveJoined));
        QTest::keyRelease(frame->ListPane(1), Qt::Key_Control);
        ASSERT_TRUE(dialogs.done());
    }
    const std::string side = test::readHostFile(home / "work/zz_side.bmp");
    // Five pixels make 15 bytes, padded to 16, and the taller picture gives two rows.
    ASSERT_GE(side.size(), 54u + 2 * 16);
    EXPECT_EQ(le32(side, 18), 5u) << "the widths summed";
    EXPECT_EQ(le32(side, 22), 2u) << "the first picture's height";
    const std::size_t sideRows = le32(side, 10);
    // Rows are stored from the bottom up, so the top row is the second one, 16 bytes on. Below it,
    // b.bmp has no row, and its two pixels are 6 white bytes.
    EXPECT_EQ(side.substr(sideRows + 16, 15), red + red + red + blue + blue) << "the top row";
    EXPECT_EQ(side.substr(sideRows, 15), red + red + red + std::string(6, '\xFF')) << "below the shorter picture";

    // A name ending ".jpg" asks for a JPEG of the joined picture.
    ASSERT_NO_FATAL_FAILURE(mark({"a.bmp", "b.bmp"}));
    {
        test::ModalDriver dialogs;
        choose(dialogs, home / "work/zz_out.jpg");
        ASSERT_TRUE(frame->router().route(res::kCmdSaveJoined));
        ASSERT_TRUE(dialogs.done());
    }
    const std::string jpeg = test::readHostFile(home / "work/zz_out.jpg");
    // FF C0 opens the frame header of a baseline JPEG. Two marker bytes, two of length and one of
    // precision come before the height and width, hence the offset 5.
    const std::size_t frameHeader = jpeg.find("\xFF\xC0");
    ASSERT_TRUE(jpeg.starts_with("\xFF\xD8") && frameHeader != std::string::npos && frameHeader + 9 <= jpeg.size());
    // Both numbers are two bytes, high byte first: height 2 + 1 = 3 and width 3. The explicit
    // length keeps the zero bytes.
    EXPECT_EQ(jpeg.substr(frameHeader + 5, 4), std::string("\0\x03\0\x03", 4)) << "the joined height and width";

    ASSERT_NO_FATAL_FAILURE(mark({"b.bmp", "c.bmp"}));
    test::ModalDriver dialogs;
    choose(dialogs, home / "work/zz_mixed.bmp");
    QString refusal;
    // Steps are answered in the order queued: the file dialog first, then this box, so the refusal
    // comes after a name was chosen. Its text says that the pictures' bit counts differ.
    dialogs.then<QMessageBox>([&refusal](QMessageBox& box) {
        refusal = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(frame->router().route(res::kCmdSaveJoined));
    ASSERT_TRUE(dialogs.done());
    EXPECT_TRUE(refusal.contains(QStringLiteral("画像のビット数が互いに異なっています"))) << refusal.toStdString();
    EXPECT_FALSE(test::hostFileExists(home / "work/zz_mixed.bmp"));
}

TEST_F(ListJoinInTheProgram, RotationTagsTurnTheNameAsTheTurnsAddUp) {
    // Right turns go from no tag to %R and then %B, and left turns lead back. The last rows show
    // the odd names: a % before a digit gets the letter put in after it, the x after a % is
    // replaced, and a name without an extension takes the tag in front.
    struct Step {
        std::string before;
        int command;
        std::string after;
    } steps[] = {
        {"a.bmp", res::kCmdRotationRight, "a%R.bmp"}, {"a%R.bmp", res::kCmdRotationRight, "a%B.bmp"},
        {"a%B.bmp", res::kCmdRotationLeft, "a%R.bmp"}, {"a%R.bmp", res::kCmdRotationLeft, "a.bmp"},
        {"p%3.bmp", res::kCmdRotationRight, "p%R3.bmp"}, {"q%x.bmp", res::kCmdRotationLeft, "q%L.bmp"},
        {"noext", res::kCmdRotationRight, "%Rnoext"},
    };
    test::writeHostFile(home / "work/a.bmp", bmp(1, 1, 24, std::string("\x01\x02\x03", 3)));
    start();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.before + " -> " + s.after);
        // Only the first step works on the real BMP; for later ones a file holding just "x" is
        // written, so their turns cannot depend on picture data.
        if (!test::hostFileExists(home / ("work/" + s.before))) test::writeHostFile(home / ("work/" + s.before), "x");
        enter("C:\\work");
        ASSERT_NO_FATAL_FAILURE(mark({s.before}));
        ASSERT_TRUE(frame->router().update(s.command).enabled);
        ASSERT_TRUE(frame->router().route(s.command));
        EXPECT_TRUE(test::hostFileExists(home / ("work/" + s.after)));
        EXPECT_FALSE(test::hostFileExists(home / ("work/" + s.before)));
        // Each result is removed, so the next step begins with a file of its own: the a%R.bmp made
        // by step one is deleted here and written anew for step two. The a.bmp that step four
        // brings back may stay, as no later step uses that name.
        if (s.after != "a.bmp") ::unlink((home / ("work/" + s.after)).c_str());
    }
}

TEST_F(ListJoinInTheProgram, EveryContextItemOfAPictureIsLiveAndTheRotationItemRenamesIt) {
    test::writeHostFile(home / "work/a.bmp", bmp(1, 1, 24, std::string("\x01\x02\x03", 3)));
    start();
    enter("C:\\work");
    ASSERT_NO_FATAL_FAILURE(mark({"a.bmp"}));
    std::vector<std::pair<int, bool>> items;
    // Queued before the click because the open menu keeps the click from returning; this runs from
    // the event loop meanwhile. It fills items by reference, and they are checked once the menu
    // has closed.
    QTimer::singleShot(0, [&items] {
        // The timer may fire before the menu is up, so the step waits for an active popup.
        ASSERT_TRUE(test::waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* rotate = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            items.emplace_back(a->data().toInt(), a->isEnabled());
            if (a->data().toInt() == res::kCmdRotationRight) rotate = a;
        }
        ASSERT_NE(rotate, nullptr);
        // The item is made active and chosen with Return, so the command goes through the menu
        // itself and not straight to the router.
        menu->setActiveAction(rotate);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(frame->ListPane(1), Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
    // The rename is waited for, as it need not be finished when the click returns.
    ASSERT_TRUE(test::waitUntil([this] { return test::hostFileExists(home / "work/a%R.bmp"); }));
    // Without this an empty menu would let the loop below pass with nothing checked.
    ASSERT_FALSE(items.empty());
    for (const auto& [id, enabled] : items) {
        EXPECT_TRUE(enabled) << id;
        EXPECT_TRUE(list().commands().has(id)) << id << " is carried by the list";
    }
}

}  // namespace
