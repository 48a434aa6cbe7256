// The document's option toggles: menu commands that flip a member and show
// it as a check mark, and the zoom, wrap, font, rich-text and vertical-rule
// commands that act by the kind of what is shown. Shift is read from
// shift_down, which the window layer keeps current.
#include "doc/pkd_doc.h"

#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "res/command_ids.h"

namespace {

// Any nonzero value goes to 0, so a member holding 2 or -1 is switched off by the first call,
// where toggleOne would bring it to 1.
void flip(int& member) { member = member == 0 ? 1 : 0; }
// Wrap and the font switch turn on from any value other than 1.
void toggleOne(int& member) { member = member != 1 ? 1 : 0; }

// Form n of the text-form group: choosing the form that is on turns it
// off (keeping the UTF-16 addition); with UTF-16 alone on it joins it;
// otherwise it replaces the form on and drops the UTF-16 addition.
int nextTextForm(int form, int n) {
    // With n = 3, form 3 gives 0, 13 gives 10, 10 gives 13, and both 1 and 11 give 3. The tens
    // part is the UTF-16 addition and the units part the form, which is why OnTextUnicode can add
    // or take away 10 without touching the form.
    if (form == n) return 0;
    if (form == n + 10) return 10;
    if (form == 10) return n + 10;
    return n;
}

// Kinds that src_view 2 shows as source: all but the Office kinds, rich
// text (also a rich-text name holding Word), HTML, kind 7 and PDF.
bool showsAsSource(int kind) {
    using namespace convert;
    // The test rests on the numeric order of the kind constants: a new kind falls inside or
    // outside the source group by its number alone, and one numbered above kKindRichTextWord
    // counts as source.
    return kind == kKindNone || kind == kKindArchive || (kind >= kKindProgram && kind <= kKindFormattedText) ||
           (kind >= kKindBmp && kind < kKindRichTextWord) || kind > kKindRichTextWord;
}

// The size index of text or tables, one step up or down: a per-file size
// replaces the common one first; the ends hold without a redisplay.
bool stepSizeIndex(int& size, int& fileSize, int& height, int step) {
    // A per-file size of 0 or less means none is set. With size 4, fileSize 7 and step +1, size
    // becomes 7 and then 8, and fileSize is set to -1 so that the next step starts from the common
    // size.
    if (fileSize > 0) {
        size = fileSize;
        fileSize = -1;
    }
    size += step;
    // At either end the index is held at the limit and false is returned before height is
    // computed, so height keeps its value and Zoom skips the redisplay.
    if (size > 11) {
        size = 11;
        return false;
    }
    if (size < 0) {
        size = 0;
        return false;
    }
    // Index 0 gives a height of 90 and index 11 gives 420, in steps of 30.
    height = (size + 3) * 30;
    return true;
}

}  // namespace

// Each table row ties a command number to the member that carries it out and the member that sets
// its menu state. A command added to the table needs both, as the loop calls through both
// pointers.
void CPkdDoc::RegisterToggleCommands() {
    struct Entry {
        int id;
        void (CPkdDoc::*handler)();
        void (CPkdDoc::*update)(platform::CmdUI&);
    };
    static constexpr Entry kEntries[] = {
        {res::kCmdKeepFileDate, &CPkdDoc::OnKeepFileDate, &CPkdDoc::OnUpdateKeepFileDate},
        {res::kCmdConfirmOverwrite, &CPkdDoc::OnConfirmOverwrite, &CPkdDoc::OnUpdateConfirmOverwrite},
        {res::kCmdViewNoContent, &CPkdDoc::OnViewNoContent, &CPkdDoc::OnUpdateViewNoContent},
        {res::kCmdTextSjisFixed, &CPkdDoc::OnTextSjisFixed, &CPkdDoc::OnUpdateTextSjisFixed},
        {res::kCmdTextLatinFixed, &CPkdDoc::OnTextLatinFixed, &CPkdDoc::OnUpdateTextLatinFixed},
        {res::kCmdTextUtf8, &CPkdDoc::OnTextUtf8, &CPkdDoc::OnUpdateTextUtf8},
        {res::kCmdTextBase64, &CPkdDoc::OnTextBase64, &CPkdDoc::OnUpdateTextBase64},
        {res::kCmdTextEuc, &CPkdDoc::OnTextEuc, &CPkdDoc::OnUpdateTextEuc},
        {res::kCmdTextBinHex, &CPkdDoc::OnTextBinHex, &CPkdDoc::OnUpdateTextBinHex},
        {res::kCmdTextUnicode, &CPkdDoc::OnTextUnicode, &CPkdDoc::OnUpdateTextUnicode},
        {res::kCmdSpacesToTabs, &CPkdDoc::OnSpacesToTabs, &CPkdDoc::OnUpdateSpacesToTabs},
        {res::kCmdTabsToSpaces, &CPkdDoc::OnTabsToSpaces, &CPkdDoc::OnUpdateTabsToSpaces},
        {res::kCmdShowWideSpaces, &CPkdDoc::OnShowWideSpaces, &CPkdDoc::OnUpdateShowWideSpaces},
        {res::kCmdAutoColumnWidth, &CPkdDoc::OnAutoColumnWidth, &CPkdDoc::OnUpdateAutoColumnWidth},
        {res::kCmdHeadOnly, &CPkdDoc::OnHeadOnly, &CPkdDoc::OnUpdateHeadOnly},
        {res::kCmdLineSpacingByIndent, &CPkdDoc::OnLineSpacingByIndent,
         &CPkdDoc::OnUpdateLineSpacingByIndent},
        {res::kCmdLineSpacingByTallest, &CPkdDoc::OnLineSpacingByTallest,
         &CPkdDoc::OnUpdateLineSpacingByTallest},
        {res::kCmdRuleDrawKeys, &CPkdDoc::OnRuleDrawKeys, &CPkdDoc::OnUpdateRuleDrawKeys},
        {res::kCmdAccountControl, &CPkdDoc::OnAccountControl, &CPkdDoc::OnUpdateAccountControl},
        {res::kCmdKeyNotSaved, &CPkdDoc::OnKeyNotSaved, &CPkdDoc::OnUpdateKeyNotSaved},
        {res::kCmdCipherFileNames, &CPkdDoc::OnCipherFileNames, &CPkdDoc::OnUpdateCipherFileNames},
        {res::kCmdWrap, &CPkdDoc::OnWrap, &CPkdDoc::OnUpdateWrap},
        {res::kCmdZoomIn, &CPkdDoc::OnZoomIn, &CPkdDoc::OnUpdateZoomIn},
        {res::kCmdZoomOut, &CPkdDoc::OnZoomOut, &CPkdDoc::OnUpdateZoomOut},
        {res::kCmdFontToggle, &CPkdDoc::OnFontToggle, &CPkdDoc::OnUpdateFontToggle},
        {res::kCmdViewRichText, &CPkdDoc::OnViewRichText, &CPkdDoc::OnUpdateViewRichText},
        {res::kCmdVerticalRules, &CPkdDoc::OnVerticalRules, &CPkdDoc::OnUpdateVerticalRules},
    };
    for (const Entry& e : kEntries) {
        // The member pointers are copied into the lambdas, so nothing refers to the loop variable
        // later. The lambdas do hold this, so the commands can be run only while the document
        // exists.
        m_commands.add(
            e.id, [this, h = e.handler] { (this->*h)(); },
            [this, u = e.update](platform::CmdUI& cmd) { (this->*u)(cmd); });
    }
    // Registered outside the table because it has no update member to go with it.
    m_commands.add(res::kCmdLoadSettings, [this] { LoadSettings(); });
}

// A media file with src_view other than 0 doesn't count, so the wrap, zoom, font and rule commands
// treat it by their other branches.
bool CPkdDoc::IsMediaShown() const { return convert::isMediaKind(doc_kind) && src_view == 0; }

// A PDF counts as an image from jump_target 100000 upwards; below that it takes the text or table
// branches. As with media, src_view must be 0.
bool CPkdDoc::IsImageShown() const {
    bool image = convert::isImageKind(doc_kind) || (doc_kind == convert::kKindPdf && jump_target >= 100000);
    return image && src_view == 0;
}

// --- Plain flips ---

void CPkdDoc::OnKeepFileDate() { flip(keep_date); }
void CPkdDoc::OnUpdateKeepFileDate(platform::CmdUI& cmd) { cmd.SetCheck(keep_date == 1); }
void CPkdDoc::OnConfirmOverwrite() { flip(fsover); }
void CPkdDoc::OnUpdateConfirmOverwrite(platform::CmdUI& cmd) { cmd.SetCheck(fsover == 1); }
void CPkdDoc::OnViewNoContent() { flip(no_display); }
void CPkdDoc::OnUpdateViewNoContent(platform::CmdUI& cmd) { cmd.SetCheck(no_display == 1); }
void CPkdDoc::OnTextSjisFixed() { flip(sjis_fixed); }
void CPkdDoc::OnUpdateTextSjisFixed(platform::CmdUI& cmd) { cmd.SetCheck(sjis_fixed == 1); }
// Independent of sjis_fixed: turning one on leaves the other as it is, unlike the two tab
// conversions.
void CPkdDoc::OnTextLatinFixed() { flip(ascii_fixed); }
void CPkdDoc::OnUpdateTextLatinFixed(platform::CmdUI& cmd) { cmd.SetCheck(ascii_fixed == 1); }
void CPkdDoc::OnShowWideSpaces() { flip(show_wide_space); }
void CPkdDoc::OnUpdateShowWideSpaces(platform::CmdUI& cmd) { cmd.SetCheck(show_wide_space == 1); }
void CPkdDoc::OnHeadOnly() { flip(head_only); }
void CPkdDoc::OnUpdateHeadOnly(platform::CmdUI& cmd) { cmd.SetCheck(head_only == 1); }
void CPkdDoc::OnLineSpacingByIndent() { flip(line_sp_lead); }
void CPkdDoc::OnUpdateLineSpacingByIndent(platform::CmdUI& cmd) { cmd.SetCheck(line_sp_lead == 1); }
void CPkdDoc::OnLineSpacingByTallest() { flip(line_sp_max); }
void CPkdDoc::OnUpdateLineSpacingByTallest(platform::CmdUI& cmd) {
    // Greyed while line_sp_lead is on, but line_sp_max keeps its value and its check mark, so the
    // choice is back in use once the other is turned off.
    cmd.Enable(line_sp_lead == 0);
    cmd.SetCheck(line_sp_max != 0);
}
void CPkdDoc::OnRuleDrawKeys() { flip(rule_keys); }
void CPkdDoc::OnUpdateRuleDrawKeys(platform::CmdUI& cmd) { cmd.SetCheck(rule_keys != 0); }
void CPkdDoc::OnAccountControl() { flip(fshell); }
void CPkdDoc::OnUpdateAccountControl(platform::CmdUI& cmd) { cmd.SetCheck(fshell); }
void CPkdDoc::OnKeyNotSaved() { flip(key_nosave); }
void CPkdDoc::OnUpdateKeyNotSaved(platform::CmdUI& cmd) { cmd.SetCheck(key_nosave); }
void CPkdDoc::OnCipherFileNames() { flip(name_cipher); }
void CPkdDoc::OnUpdateCipherFileNames(platform::CmdUI& cmd) { cmd.SetCheck(name_cipher); }

// Any nonzero width mode goes to 0 here, including the values above 2 that OnVerticalRules handles
// separately.
void CPkdDoc::OnAutoColumnWidth() { col_width = col_width == 0 ? 1 : 0; }
void CPkdDoc::OnUpdateAutoColumnWidth(platform::CmdUI& cmd) {
    cmd.Enable(doc_kind == convert::kKindExcel || doc_kind == convert::kKindXlsx);
    cmd.SetCheck(col_width == 1);
}

// --- Text forms and tab conversions (read at the next opening) ---

void CPkdDoc::OnTextUtf8() { text_form = nextTextForm(text_form, 1); }
// Both the plain form and the form with the UTF-16 addition (1 and 11) show the check; the other
// forms follow the same pattern.
void CPkdDoc::OnUpdateTextUtf8(platform::CmdUI& cmd) { cmd.SetCheck(text_form == 1 || text_form == 11); }
void CPkdDoc::OnTextBase64() { text_form = nextTextForm(text_form, 2); }
void CPkdDoc::OnUpdateTextBase64(platform::CmdUI& cmd) { cmd.SetCheck(text_form == 2 || text_form == 12); }
void CPkdDoc::OnTextEuc() { text_form = nextTextForm(text_form, 3); }
void CPkdDoc::OnUpdateTextEuc(platform::CmdUI& cmd) { cmd.SetCheck(text_form == 3 || text_form == 13); }
void CPkdDoc::OnTextBinHex() { text_form = nextTextForm(text_form, 4); }
void CPkdDoc::OnUpdateTextBinHex(platform::CmdUI& cmd) { cmd.SetCheck(text_form == 4 || text_form == 14); }
// The form survives the switch: 3 becomes 13 and then 3 again, and 0 becomes 10 and then 0.
void CPkdDoc::OnTextUnicode() { text_form += text_form >= 10 ? -10 : 10; }
void CPkdDoc::OnUpdateTextUnicode(platform::CmdUI& cmd) { cmd.SetCheck(text_form >= 10); }

void CPkdDoc::OnSpacesToTabs() {
    space_to_tab = space_to_tab == 0 ? 1 : 0;
    // Turning this conversion on turns the opposite one off, so the two commands never leave both
    // on. Turning it off leaves the other alone, so both may be off.
    if (space_to_tab) tab_to_space = 0;
}
void CPkdDoc::OnUpdateSpacesToTabs(platform::CmdUI& cmd) { cmd.SetCheck(space_to_tab == 1); }
void CPkdDoc::OnTabsToSpaces() {
    tab_to_space = tab_to_space == 0 ? 1 : 0;
    if (tab_to_space) space_to_tab = 0;
}
void CPkdDoc::OnUpdateTabsToSpaces(platform::CmdUI& cmd) { cmd.SetCheck(tab_to_space == 1); }

// --- Wrap ---

void CPkdDoc::OnWrap() {
    // The image test comes first because wrap has another meaning there: it runs 0, 1, 2 and back
    // to 0, and a value outside that range restarts at 0.
    if (IsImageShown()) {
        wrap = (wrap >= 0 && wrap < 2) ? wrap + 1 : 0;  // the image's mirror modes
        ReloadDocument();
        return;
    }
    // With Shift held, a spreadsheet steps xls_colmode from 0 to 5 and round to 0 instead of
    // changing wrap. The state is set to reopening before the opener is called, so the opener runs
    // with that state in place.
    if (doc_state > doc::kDocNothingShown && (doc_kind == convert::kKindExcel || doc_kind == convert::kKindXlsx) && shift_down) {
        xls_colmode = (xls_colmode >= 0 && xls_colmode < 5) ? xls_colmode + 1 : 0;
        doc_state = doc::kDocReopening;
        if (services) services->OpenFileByType(ActivePath(), 0);
        return;
    }
    // A mirror mode of 2 left by an image becomes 1 here, so the first use on text turns wrap on.
    toggleOne(wrap);
    if (IsMediaShown()) return;  // read as the repeat switch
    update_mode = doc::kUpdateText;
    UpdateAllViews();
}
void CPkdDoc::OnUpdateWrap(platform::CmdUI& cmd) { cmd.SetCheck(wrap > 0); }

// --- Zoom ---

void CPkdDoc::OnZoomIn() { Zoom(+1); }
void CPkdDoc::OnZoomOut() { Zoom(-1); }

void CPkdDoc::Zoom(int step) {
    // Media is tested before doc_state, so its zoom works whatever the state. The direction
    // travels in view_cmd, which must be set before UpdateAllViews because that call passes no
    // argument.
    if (IsMediaShown()) {
        view_cmd = step > 0 ? doc::kMediaZoomIn : doc::kMediaZoomOut;
        UpdateAllViews();
        return;
    }
    if (doc_state <= doc::kDocNothingShown) return;
    bool redisplay = false;
    // Source view is tested before the image case, so a picture, or a text, with src_view other
    // than 0 changes the table size and not its own zoom or text size. The two update members
    // below test in the same order.
    if (convert::isTableFontKind(doc_kind) || src_view != 0) {
        redisplay = stepSizeIndex(tblsiz, tblsiz_file, tbl_height, step);
    } else if (IsImageShown()) {
        // For an image wrap holds the mirror mode, so zooming also drops the mirroring.
        wrap = 0;
        if (step > 0) ZoomImageIn(); else ZoomImageOut();
        ReloadDocument();
        return;
    } else {
        redisplay = stepSizeIndex(txtsiz, txtsiz_file, txt_height, step);
    }
    if (!redisplay) return;
    update_mode = doc::kUpdateText;
    UpdateAllViews();
}

// Image zoom: steps 1 to 8, with a fine step of 6 to 10 between two steps
// while Shift is held.
void CPkdDoc::ZoomImageIn() {
    if (shift_down) {
        // From step 3 with no fine part the first call gives step 4, fine 6; further calls go to
        // 7, 8, 9 and 10, and the next gives step 5, fine 6. When the fine part is 0 the increment
        // isn't evaluated.
        if (img_zoom_fine == 0 || ++img_zoom_fine > 10) {
            img_zoom_fine = 6;
            ++img_zoom;
        }
    } else {
        // Without Shift a fine position only loses its fine part: step 4, fine 7 becomes plain
        // step 4, while plain step 4 becomes 5.
        if (img_zoom_fine == 0) ++img_zoom;
        img_zoom_fine = 0;
        // Arriving at step 5 by a plain zoom in ends mode 9 and clears its argument with it.
        if (img_zoom == 5 && img_state.mode == 9) {
            img_state.mode = 0;
            img_state.mode_arg = 0;
        }
    }
    if (img_zoom > 8) img_zoom = 8;
}

void CPkdDoc::ZoomImageOut() {
    if (shift_down) {
        // A fine part of 0 stands for the full step, so going down starts at 9: step 4 becomes 4
        // with fine 9, then 8, 7, 6, and then step 3 with fine 10.
        if (img_zoom_fine == 0) {
            img_zoom_fine = 9;
        } else if (--img_zoom_fine < 6) {
            img_zoom_fine = 10;
            --img_zoom;
        }
    } else {
        // Here a fine position drops to the whole step below: step 4, fine 7 becomes plain step 3.
        img_zoom_fine = 0;
        --img_zoom;
    }
    if (img_zoom < 1) img_zoom = 1;
}

void CPkdDoc::OnUpdateZoomIn(platform::CmdUI& cmd) {
    if (IsMediaShown()) {
        // Media zoom is unavailable in both directions while recording is nonzero.
        cmd.Enable(recording == 0);
    } else if (convert::isTableFontKind(doc_kind) || src_view != 0) {
        cmd.Enable(tblsiz < 11);
    } else if (IsImageShown()) {
        // At step 8 a fine part of 1 to 9 still leaves room to grow; 0 and 10 are both the top.
        cmd.Enable(img_zoom < 8 || (img_zoom_fine >= 1 && img_zoom_fine <= 9));
    } else {
        cmd.Enable(txtsiz < 11);
    }
}

void CPkdDoc::OnUpdateZoomOut(platform::CmdUI& cmd) {
    if (IsMediaShown()) {
        cmd.Enable(recording == 0);
    } else if (convert::isTableFontKind(doc_kind) || src_view != 0) {
        cmd.Enable(tblsiz > 0);
    } else if (IsImageShown()) {
        // At step 1 the command stays available only for a fine part above 6; 0 and 6 both count
        // as the bottom.
        cmd.Enable(!(img_zoom <= 1 && img_zoom_fine <= 6));
    } else {
        cmd.Enable(txtsiz > 0);
    }
}

// --- Font, rotation, rich text ---

void CPkdDoc::OnFontToggle() {
    // One command serves three uses: play or stop for media, a quarter turn for an image, and the
    // alternate font for the rest.
    if (IsMediaShown()) {
        view_cmd = doc::kMediaPlayStop;
        UpdateAllViews();
    } else if (IsImageShown()) {
        StepImageRotation();
    } else {
        toggleOne(alt_font);
        update_mode = doc::kUpdateText;
        UpdateAllViews();
    }
}
void CPkdDoc::OnUpdateFontToggle(platform::CmdUI& cmd) {
    cmd.SetCheck(IsImageShown() ? img_rotate != 0 : alt_font == 1);
}

void CPkdDoc::StepImageRotation() {
    if (!IsImageShown()) return;
    // A mirror mode of 2 is brought to 1 before the turn; 0 and 1 are kept.
    if (wrap == 2) wrap = 1;
    // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
    // again: -1 becomes 3. Adding 3 for Shift is then a quarter turn the other way, from 0 to 3.
    int turn = ((img_rotate % 4) + 4) % 4;
    img_rotate = (turn + (shift_down ? 3 : 1)) % 4;
    ReloadDocument();
}

void CPkdDoc::OnViewRichText() {
    if (doc_kind == convert::kKindCsv) {
        // For CSV the switch also picks the table mode, 3 when on and 1 when off. OnVerticalRules
        // then does the reload, but it runs its own switch too, so vrule or col_width can change
        // with it.
        flip(table_rtf);
        table_mode = table_rtf ? 3 : 1;
        OnVerticalRules();
        return;
    }
    // Other kinds only change the member; no redisplay is asked for here.
    flip(rtf_view);
}
void CPkdDoc::OnUpdateViewRichText(platform::CmdUI& cmd) {
    cmd.SetCheck(doc_kind == convert::kKindCsv ? table_rtf == 1 : rtf_view == 1);
}

// --- Vertical rules ---

void CPkdDoc::OnVerticalRules() {
    if (IsMediaShown()) {
        view_cmd = doc::kMediaMarkPoint;
        UpdateAllViews();
        return;
    }
    // Source display keeps the width modes and the PDF table modes out of play, so that the
    // command reaches vrule.
    bool sourceLike = src_view == 1 || (src_view == 2 && showsAsSource(doc_kind));
    // Picture blocks keep their rule switch in img_state, apart from vrule.
    if (convert::isPictureBlockKind(doc_kind) && src_view == 0) {
        flip(img_state.rule);
        ReloadDocument();
        return;
    }
    // Mode 4 goes to 1, and 3 and 5 to 9 go to 0. From 10 up the mode is kept and only the reload
    // follows; vrule isn't touched in either case.
    if (col_width > 2 && !sourceLike) {
        if (col_width == 4) col_width = 1;
        else if (col_width < 10) col_width = 0;
    } else if (doc_kind == convert::kKindPdf && !sourceLike) {
        // From 0 the mode goes to 8, or 9 with Shift, and the next use returns it to 0. Mode 3
        // steps to 2 first, and then to 0.
        if (table_mode == 0) table_mode = shift_down ? 9 : 8;
        else table_mode = table_mode == 3 ? 2 : 0;
    } else {
        flip(vrule);
    }
    ReloadDocument();
}

void CPkdDoc::OnUpdateVerticalRules(platform::CmdUI& cmd) {
    // The command sets off a media action and has no on or off state, so the menu item is left as
    // it is.
    if (IsMediaShown()) return;
    if (src_view == 1) {
        cmd.SetCheck(vrule);
    } else if (doc_kind == convert::kKindPdf) {
        cmd.SetCheck(table_mode > 0);
    } else if (src_view == 2) {
        bool plain = doc_kind < convert::kKindWord || doc_kind == convert::kKindArchive ||
                     doc_kind == convert::kKindFormattedText || doc_kind == convert::kKindRichTextWord;
        // In this view the kinds listed above show no check whatever vrule holds; the others show
        // vrule.
        cmd.SetCheck(plain ? 0 : vrule);
    } else if (convert::isPictureBlockKind(doc_kind)) {
        cmd.SetCheck(img_state.rule);
    } else {
        cmd.SetCheck(vrule);
    }
}

// --- List keys ---

void CPkdDoc::ToggleImageOption() {
    // Nothing is flipped unless an image is on display, so the flag can't change unseen.
    if (!IsImageShown()) return;
    flip(img_o_flag);
    ReloadDocument();
}

void CPkdDoc::ToggleMediaRepeat() {
    bool media = convert::isMediaKind(doc_kind);
    // A media kind passes even when no document is shown; other kinds need one.
    if (doc_state <= doc::kDocNothingShown && !media) return;
    // The repeat switch is the same member as text wrap, so a change made here carries over to the
    // next text. Only media on display is sent the repeat command; elsewhere the member changes
    // without a redisplay.
    toggleOne(wrap);
    if (!IsMediaShown()) return;
    view_cmd = doc::kMediaRepeat;
    UpdateAllViews();
}
