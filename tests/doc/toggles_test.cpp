// The option toggles, driven through the document's command map by id as
// the menus send them.
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "res/command_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts redisplays. A toggle that only changes a field leaves updates alone, while one that
// redraws the views adds one. Tests compare running totals, which begin at 0 in each test because
// gtest builds a new fixture object every time.
struct CountingView : doc::DocView {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

struct RecordingServices : doc::DocServices {
    std::vector<std::pair<std::string, int>> opened;
    // Keeps the path and mode instead of opening anything, so a reload shows up as one more entry
    // and the path need not exist on disk.
    void OpenFileByType(const std::string& path, int mode) override { opened.emplace_back(path, mode); }
    void OpenAddress(const std::string&) override {}
};

class TogglesTest : public ::testing::Test {
protected:
    CPkdDoc doc{nullptr, ""};
    CountingView view;
    RecordingServices services;

    void SetUp() override {
        doc.AddView(&view);
        doc.services = &services;
        // The side and the path belong together: a command that reopens the shown file passes on
        // cur_path_1 while side 1 is active, which WrapByKindOfWhatIsShown checks.
        doc.active_side = 1;
        doc.cur_path_1 = "C:\\shown.file";
    }
    // ASSERT_TRUE returns from this helper only, so after an unknown id the calling test still
    // goes on to its own checks.
    void run(int id) { ASSERT_TRUE(doc.commands().dispatch(id)) << id; }
    // Asks the command's update handler how a menu item would look, without running the command.
    // EXPECT is needed here because a gtest ASSERT cannot be used in a function that returns a
    // value.
    platform::CmdUI state(int id) {
        platform::CmdUI ui;
        ui.id = id;
        EXPECT_TRUE(doc.commands().update(ui)) << id;
        return ui;
    }
    // Pretends a file of this kind is on display by setting two fields; nothing is loaded. Wrap,
    // zoom, Shift and the rest carry over from the previous step, so tests set the ones they
    // depend on.
    void show(int kind) {
        doc.doc_kind = kind;
        doc.doc_state = doc::kDocFileShown;
    }
};

TEST_F(TogglesTest, TransitionTable) {
    struct Case {
        // A pointer to member lets one loop drive different int fields of the document. For
        // text_form the rows read as a form in the units digit plus 10 for UTF-16: 13 is EUC with
        // UTF-16, so the Unicode command turns it into 3, and 4 into 14.
        int CPkdDoc::*member;
        int before;
        int id;
        int after;
    } cases[] = {
        {&CPkdDoc::text_form, 10, res::kCmdTextUtf8, 11},
        {&CPkdDoc::text_form, 11, res::kCmdTextUtf8, 10},
        {&CPkdDoc::text_form, 2, res::kCmdTextUtf8, 1},  // another form is replaced
        {&CPkdDoc::text_form, 13, res::kCmdTextEuc, 10}, // the same form off keeps UTF-16
        {&CPkdDoc::text_form, 12, res::kCmdTextEuc, 3},  // another form drops UTF-16
        {&CPkdDoc::text_form, 3, res::kCmdTextEuc, 0},
        {&CPkdDoc::text_form, 4, res::kCmdTextBinHex, 0},
        {&CPkdDoc::text_form, 0, res::kCmdTextBase64, 2},
        {&CPkdDoc::text_form, 13, res::kCmdTextUnicode, 3},
        {&CPkdDoc::text_form, 4, res::kCmdTextUnicode, 14},
        {&CPkdDoc::keep_date, 0, res::kCmdKeepFileDate, 1},
        {&CPkdDoc::keep_date, 5, res::kCmdKeepFileDate, 0},
        {&CPkdDoc::fsover, 1, res::kCmdConfirmOverwrite, 0},
        {&CPkdDoc::no_display, 0, res::kCmdViewNoContent, 1},
        {&CPkdDoc::sjis_fixed, 0, res::kCmdTextSjisFixed, 1},
        {&CPkdDoc::ascii_fixed, 1, res::kCmdTextLatinFixed, 0},
        {&CPkdDoc::show_wide_space, 0, res::kCmdShowWideSpaces, 1},
        {&CPkdDoc::head_only, 0, res::kCmdHeadOnly, 1},
        {&CPkdDoc::line_sp_lead, 0, res::kCmdLineSpacingByIndent, 1},
        {&CPkdDoc::line_sp_max, 2, res::kCmdLineSpacingByTallest, 0},
        {&CPkdDoc::rule_keys, 0, res::kCmdRuleDrawKeys, 1},
        {&CPkdDoc::fshell, 1, res::kCmdAccountControl, 0},
        {&CPkdDoc::key_nosave, 0, res::kCmdKeyNotSaved, 1},
        {&CPkdDoc::name_cipher, 0, res::kCmdCipherFileNames, 1},
        {&CPkdDoc::col_width, 0, res::kCmdAutoColumnWidth, 1},
        {&CPkdDoc::col_width, 3, res::kCmdAutoColumnWidth, 0},
        {&CPkdDoc::rtf_view, 1, res::kCmdViewRichText, 0},
        {&CPkdDoc::fdrag, 0, res::kCmdDragCopy, 1},
        {&CPkdDoc::fdrag, 1, res::kCmdDragCopy, 0},
    };
    // All rows share one document and only the row's own field is reset, so a new row must not
    // depend on what earlier rows left in other fields. Values above 1 count as on: keep_date 5
    // and col_width 3 both go to 0.
    for (const Case& c : cases) {
        doc.*c.member = c.before;
        run(c.id);
        EXPECT_EQ(doc.*c.member, c.after) << "command " << c.id << " from " << c.before;
    }
    // Checked once after the loop, so the total covers all the rows together.
    EXPECT_EQ(view.updates, 0);  // none of these redisplays
    EXPECT_TRUE(services.opened.empty());
}

TEST_F(TogglesTest, TabConversionsExcludeEachOther) {
    doc.tab_to_space = 1;
    run(res::kCmdSpacesToTabs);
    EXPECT_EQ(doc.space_to_tab, 1);
    EXPECT_EQ(doc.tab_to_space, 0);
    run(res::kCmdTabsToSpaces);
    EXPECT_EQ(doc.space_to_tab, 0);
    EXPECT_EQ(doc.tab_to_space, 1);
    // Running the conversion that is already on switches it off and does not bring the other one
    // back, so both may be 0 but not both 1.
    run(res::kCmdTabsToSpaces);
    EXPECT_EQ(doc.tab_to_space, 0);
    EXPECT_EQ(doc.space_to_tab, 0);
}

TEST_F(TogglesTest, UpdateHandlersShowTheState) {
    // 11 is UTF-8 plus the UTF-16 ten, so two menu items are checked at once while EUC stays
    // clear.
    doc.text_form = 11;
    EXPECT_EQ(state(res::kCmdTextUtf8).checked, 1);
    EXPECT_EQ(state(res::kCmdTextUnicode).checked, 1);
    EXPECT_EQ(state(res::kCmdTextEuc).checked, 0);
    doc.line_sp_lead = 1;
    EXPECT_FALSE(state(res::kCmdLineSpacingByTallest).enabled);
    show(convert::kKindText);
    EXPECT_FALSE(state(res::kCmdAutoColumnWidth).enabled);
    show(convert::kKindXlsx);
    EXPECT_TRUE(state(res::kCmdAutoColumnWidth).enabled);
    show(convert::kKindCsv);
    doc.table_rtf = 1;
    // With rtf_view at 0 the check mark on a comma table can only come from table_rtf. For plain
    // text the same command goes by rtf_view, so the mark disappears although table_rtf is still
    // 1.
    doc.rtf_view = 0;
    EXPECT_EQ(state(res::kCmdViewRichText).checked, 1);
    show(convert::kKindText);
    EXPECT_EQ(state(res::kCmdViewRichText).checked, 0);
    // Only asks whether the command is registered; it is not run.
    EXPECT_TRUE(doc.commands().has(res::kCmdLoadSettings));
}

TEST_F(TogglesTest, TextZoomStopsAtTheEndsWithoutRedisplay) {
    show(convert::kKindText);
    // 11 is the largest text size. The command can still be dispatched while its menu item is
    // disabled, so the handler itself has to stop at the end, and it must not redraw for nothing.
    doc.txtsiz = 11;
    EXPECT_FALSE(state(res::kCmdZoomIn).enabled);
    run(res::kCmdZoomIn);
    EXPECT_EQ(doc.txtsiz, 11);
    EXPECT_EQ(view.updates, 0);
    run(res::kCmdZoomOut);
    EXPECT_EQ(doc.txtsiz, 10);
    EXPECT_EQ(doc.txt_height, 390);
    EXPECT_EQ(doc.update_mode, doc::kUpdateText);
    EXPECT_EQ(view.updates, 1);
    // A table's own size replaces the common one first.
    show(convert::kKindExcel);
    doc.tblsiz = 2;
    // The size held for this file wins over the common 2: 7 is copied to tblsiz, stepped down to
    // 6, and tblsiz_file becomes -1 so that it no longer applies.
    doc.tblsiz_file = 7;
    run(res::kCmdZoomOut);
    EXPECT_EQ(doc.tblsiz, 6);
    EXPECT_EQ(doc.tblsiz_file, -1);
    // Nothing shown: nothing happens.
    doc.doc_state = doc::kDocNothingShown;
    run(res::kCmdZoomIn);
    EXPECT_EQ(doc.tblsiz, 6);
}

// Rows give zoom/fine before and after. Without Shift the fine part is dropped: 4/7 zooms in to
// 4/0, and 3/8 zooms out to 2/0. With Shift the fine part moves by one and carries over at its
// ends: 4/7 becomes 4/8, 4/0 becomes 5/6, and 3/6 falls to 2/10. At the top, 8/10 goes to 8/6
// without leaving level 8.
TEST_F(TogglesTest, ImageZoomStepsAndLimits) {
    struct Case {
        bool in, shift;
        int zoom, fine;
        int zoomAfter, fineAfter;
    } cases[] = {
        {true, false, 8, 0, 8, 0},   {true, true, 8, 10, 8, 6},  {true, true, 4, 0, 5, 6},
        {true, true, 4, 7, 4, 8},    {true, false, 4, 7, 4, 0},  {false, false, 1, 0, 1, 0},
        {false, true, 3, 0, 3, 9},   {false, true, 3, 6, 2, 10}, {false, false, 3, 8, 2, 0},
    };
    show(convert::kKindJpeg);
    for (const Case& c : cases) {
        doc.img_zoom = c.zoom;
        doc.img_zoom_fine = c.fine;
        doc.shift_down = c.shift;
        // Starts at 2 so the check below proves that zooming clears the mirror mode, even in rows
        // where the zoom is already at its limit.
        doc.wrap = 2;
        run(c.in ? res::kCmdZoomIn : res::kCmdZoomOut);
        EXPECT_EQ(doc.img_zoom, c.zoomAfter) << c.in << c.shift << c.zoom << "/" << c.fine;
        EXPECT_EQ(doc.img_zoom_fine, c.fineAfter) << c.in << c.shift << c.zoom << "/" << c.fine;
        EXPECT_EQ(doc.wrap, 0);
    }
    // Unlike text zoom, the rows that hit a limit reload too, so the count equals the number of
    // rows.
    EXPECT_EQ(services.opened.size(), std::size(cases));  // each reloads the image
    doc.img_zoom = 1;
    doc.img_zoom_fine = 6;
    EXPECT_FALSE(state(res::kCmdZoomOut).enabled);
}

// One field, wrap, means something different per kind: mirror mode for images, line wrapping for
// text, repeat for media. The value left by one section is therefore the starting point of the
// next unless it is set again.
TEST_F(TogglesTest, WrapByKindOfWhatIsShown) {
    show(convert::kKindJpeg);  // image: the mirror modes, reloading each time
    for (int expected : {1, 2, 0}) {
        run(res::kCmdWrap);
        EXPECT_EQ(doc.wrap, expected);
    }
    EXPECT_EQ(services.opened.size(), 3u);
    EXPECT_EQ(view.updates, 0);

    show(convert::kKindExcel);  // spreadsheet with Shift: the column layouts, re-opened
    doc.shift_down = 1;
    // show() is not called again inside the loop, so from the second pass on the command runs
    // while doc_state is already kDocReopening and must still advance the layout.
    for (int expected : {1, 2, 3, 4, 5, 0}) {
        run(res::kCmdWrap);
        EXPECT_EQ(doc.xls_colmode, expected);
        EXPECT_EQ(doc.doc_state, doc::kDocReopening);
    }
    EXPECT_EQ(services.opened.back(), (std::pair<std::string, int>{"C:\\shown.file", 0}));

    doc.shift_down = 0;
    show(convert::kKindText);  // text: on and off, redisplayed
    doc.wrap = 2;
    run(res::kCmdWrap);
    EXPECT_EQ(doc.wrap, 1);
    EXPECT_EQ(doc.update_mode, doc::kUpdateText);
    EXPECT_EQ(view.updates, 1);

    show(convert::kKindVideo);  // a medium: only the repeat switch
    // wrap was left at 1 by the text section, so the repeat switch turns it to 0. The update count
    // stays at 1, as no redisplay follows.
    run(res::kCmdWrap);
    EXPECT_EQ(doc.wrap, 0);
    EXPECT_EQ(view.updates, 1);
}

TEST_F(TogglesTest, FontToggleRotatesImagesAndSwitchesFontsElsewhere) {
    show(convert::kKindPng);
    doc.wrap = 2;
    run(res::kCmdFontToggle);
    EXPECT_EQ(doc.img_rotate, 1);
    EXPECT_EQ(doc.wrap, 1);
    doc.shift_down = 1;
    run(res::kCmdFontToggle);
    run(res::kCmdFontToggle);
    EXPECT_EQ(doc.img_rotate, 3);
    EXPECT_EQ(state(res::kCmdFontToggle).checked, 1);
    // One reload for each of the three rotations.
    EXPECT_EQ(services.opened.size(), 3u);

    show(convert::kKindText);
    run(res::kCmdFontToggle);
    EXPECT_EQ(doc.alt_font, 1);
    EXPECT_EQ(view.updates, 1);
    show(convert::kKindMp4);
    // For a medium the command does not touch fonts; it leaves a play/stop request in view_cmd.
    run(res::kCmdFontToggle);
    EXPECT_EQ(doc.view_cmd, doc::kMediaPlayStop);
}

TEST_F(TogglesTest, RichTextOnCommaTableRedisplaysThroughTheVerticalRules) {
    // Switching rich text on moves table_mode to 3 and switching it off moves it to 1, with the
    // file opened again through the services.
    show(convert::kKindCsv);
    run(res::kCmdViewRichText);
    EXPECT_EQ(doc.table_rtf, 1);
    EXPECT_EQ(doc.table_mode, 3);
    EXPECT_EQ(doc.vrule, 0);  // the vertical-rule step ran
    EXPECT_EQ(services.opened.size(), 1u);
    run(res::kCmdViewRichText);
    EXPECT_EQ(doc.table_rtf, 0);
    EXPECT_EQ(doc.table_mode, 1);
}

TEST_F(TogglesTest, VerticalRulesByKind) {
    struct Case {
        int kind, srcView, colWidth, tableMode, shift;
        int colWidthAfter, tableModeAfter, vruleAfter;
    } cases[] = {
        {convert::kKindPdf, 0, 0, 0, 0, 0, 8, 1},  // PDF: the table modes
        {convert::kKindPdf, 0, 0, 0, 1, 0, 9, 1},
        {convert::kKindPdf, 0, 0, 3, 0, 0, 2, 1},
        {convert::kKindPdf, 0, 0, 5, 0, 0, 0, 1},
        {convert::kKindExcel, 0, 4, 0, 0, 1, 0, 1},   // the automatic column width first
        {convert::kKindExcel, 0, 7, 0, 0, 0, 0, 1},
        {convert::kKindExcel, 0, 12, 0, 0, 12, 0, 1},
        {convert::kKindPdf, 1, 0, 0, 0, 0, 0, 0},  // shown as source: the rules themselves
        {convert::kKindExcel, 2, 4, 0, 0, 1, 0, 1},   // a spreadsheet under src_view 2 is not source-like
        {convert::kKindText, 2, 4, 0, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        show(c.kind);
        doc.src_view = c.srcView;
        doc.col_width = c.colWidth;
        doc.table_mode = c.tableMode;
        doc.shift_down = c.shift;
        // Set to 1 so the result tells which branch ran: 0 means the rules themselves were
        // toggled, 1 means the command was spent on the table mode or the column width instead.
        doc.vrule = 1;
        run(res::kCmdVerticalRules);
        EXPECT_EQ(doc.col_width, c.colWidthAfter) << c.kind << "/" << c.colWidth;
        EXPECT_EQ(doc.table_mode, c.tableModeAfter) << c.kind << "/" << c.tableMode;
        EXPECT_EQ(doc.vrule, c.vruleAfter) << c.kind << "/" << c.srcView;
    }
    // Each row reopens the file, including the one where column width 12 stays as it was.
    EXPECT_EQ(services.opened.size(), std::size(cases));
    // An offset from the first user picture kind still counts as an image. src_view has to be
    // cleared because the last row left it at 2.
    show(convert::kKindUserPictureFirst + 3);  // an image: its own rule switch
    doc.src_view = 0;
    run(res::kCmdVerticalRules);
    EXPECT_EQ(doc.img_state.rule, 1);
    EXPECT_EQ(state(res::kCmdVerticalRules).checked, 1);
}

TEST_F(TogglesTest, ListKeysForImagesAndMedia) {
    show(convert::kKindJpeg);
    // Called directly rather than through the command map, so the method's own check of the kind
    // is what is tested.
    doc.ToggleImageOption();
    EXPECT_EQ(doc.img_o_flag, 1);
    EXPECT_EQ(services.opened.size(), 1u);
    show(convert::kKindAudioSummary);
    doc.ToggleMediaRepeat();
    EXPECT_EQ(doc.wrap, 1);
    EXPECT_EQ(doc.view_cmd, doc::kMediaRepeat);
    EXPECT_EQ(view.updates, 1);
    doc.ToggleImageOption();  // not an image: nothing
    EXPECT_EQ(doc.img_o_flag, 1);
}

}  // namespace
