// The text pane's update dispatch: the view request first, then the
// common steps, the save question when edited content is to be replaced,
// and the loading of new content.
#include "doc/doc_state.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "doc/view_request.h"
#include "platform/frame_window.h"
#include "platform/status_pane.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstring>

namespace {

// Serves as timer_base, from which LoadPath builds the temporary name, and as the document's
// text_slot, which picks the bit of slot_dirty tested in OnUpdate (4 is bit 0x10).
constexpr int kTextSlot = 4;



// The last four characters of a path, empty for four or fewer.
std::string lastFour(const std::string& path) { return path.size() > 4 ? path.substr(path.size() - 4) : std::string(); }

}  // namespace

// The handlers capture this, so the model must stay at its address for as long as the command
// table can call them.
TextPaneModel::TextPaneModel(CPkdDoc& doc, textview::TextControl& control) : m_doc(doc), m_control(control) {
    m_commands.add(res::kCmdListDisplay, [this] { OnListDisplay(); });
    for (int id : {res::kCmdJump1, res::kCmdJump2, res::kCmdJump3}) m_commands.add(id, [this] { OnJumpBack(); });
    AddFindCommands();
    AddPagingCommands();
    AddKeyCommands();
    AddRtzCommands();
    AddSaveCommands();
    AddHistoryCommands();
    AddDisplayCommands();
    AddPrintCommands();
    AddListStepCommands();
}

// Shift picks the direction: held, it enters the one-list layouts, otherwise it leaves them. The
// document's value is changed before the frame is told, so the frame finds the new layout.
void TextPaneModel::OnListDisplay() {
    int& split = m_doc.list_split;
    split = m_doc.shift_down ? doc::enterOneListLayouts(split) : doc::leaveOneListLayouts(split);
    if (g_frame) g_frame->OnListDisplay();
}

void TextPaneModel::OnJumpBack() {
    if (g_frame) g_frame->ActivateListPane(0, m_doc.focus_side == 2 ? 1 : 0);
}

// A timer_base of 0 marks the first call; later calls change nothing.
void TextPaneModel::OnInitialUpdate() {
    const bool first = timer_base == 0;
    if (first) {
        timer_base = kTextSlot;
        m_doc.text_slot = kTextSlot;
    }
    if (first && g_frame) g_frame->ActivateListPane(0, 0);
}

std::string TextPaneModel::LoadPath() const { return m_doc.MarkedTempName(timer_base); }

std::string TextPaneModel::PathEnd() const { return lastFour(m_doc.ActivePath()); }

void TextPaneModel::OnUpdate() {
    bool ended = false;
    ViewRequest(&ended);
    if (ended) return;
    // Copied now because CommonSteps overwrites display_path with the new file, while the save
    // question is about the content still shown.
    const std::string shownBefore = display_path;
    bool restoreCaret = false;
    if (!CommonSteps(&restoreCaret)) return;
    // A pending reload sets restoreCaret and goes straight to loading, past both the paging modes
    // and the save question.
    if (!restoreCaret) {
        const int mode = m_doc.update_mode;
        if (mode == doc::kUpdateNextPage || mode == doc::kUpdatePreviousPage || mode == doc::kUpdateRunFromList) {
            // Cleared before the step runs, so the same request is not carried out again by an
            // update that follows.
            m_doc.update_mode = doc::kUpdateNone;
            if (mode == doc::kUpdateNextPage) NextPage();
            else if (mode == doc::kUpdatePreviousPage) PreviousPage();
            else CPkdDoc::ChangeDirectory(CPkdDoc::SplitPath(display_path, 3));
            return;
        }
        // The range check keeps the shift within 0 to 30, where 1 << slot is a valid positive int.
        const bool slotDirty = m_doc.text_slot >= 0 && m_doc.text_slot < 31 && (slot_dirty & (1 << m_doc.text_slot)) != 0;
        if (m_control.GetModify() || edits_pending == 1 || slotDirty) {
            AskToSave(shownBefore);
            return;
        }
    }
    LoadNewContent(restoreCaret);
}

// Sets *ended only when the update is to stop here; otherwise the flag is left alone, so the
// caller must start it at false.
void TextPaneModel::ViewRequest(bool* ended) {
    int& req = m_doc.view_req;
    if (req >= doc::kViewReqSaveShownFirst && req <= doc::kViewReqSaveShownLast) {
        SaveShownImage(req - doc::kViewReqSaveShownBase, doc::kShownOverSourcePath);
        req = doc::kViewReqNone;
        *ended = true;
    } else if (req >= doc::kViewReqSaveFormFirst && req <= doc::kViewReqSaveByNameLast) {
        // req refers to the document's own field, which is set to busy for the length of the save,
        // so the request is kept in a copy.
        const int op = req;
        req = doc::kViewReqBusy;
        if (op <= doc::kViewReqSaveFormLast) SaveShownImage(op, doc::kShownToChosenName);
        else SaveShownImage(doc::kPictureByName, doc::kShownToSourcePath);
        req = doc::kViewReqNone;
        *ended = true;
    } else if (req == doc::kViewReqMetafile || req == doc::kViewReqLoadedMetafile) {
        if (timer_enabled > 0 && !m_control.GetModify()) ReleasePictureBitmap(true);
        EmptyControl();
        // The drawing takes the request as an argument, so it may be cleared only after this call.
        const bool drawn = RenderMetafile(m_doc.src_path, req);
        req = doc::kViewReqNone;
        shown_path = m_doc.src_path;
        view_kind = convert::kKindWmf;
        if (g_frame) g_frame->UpdateToolbarButtons(convert::kKindBmp, 0, 0);
        m_control.SetModify(false);
        saved_modify = 0;
        if (!drawn) {
            ShowPictureNotShownYet();
            *ended = true;
            return;
        }
        // Leaves *ended false on purpose of the flow: CommonSteps sees reload_pending and lets the
        // update through whatever its mode, and LoadNewContent takes over the picture because
        // img_refresh is 1.
        reload_pending = 1;
        m_doc.img_refresh = 1;
    } else if (req == doc::kViewReqMacroDisplay) {
        req = doc::kViewReqNone;
        const std::string& path = last_side == 2 ? m_doc.cur_path_2 : m_doc.cur_path_1;
        // A percent sign in the path of the side last used selects 2, any other path 1; the update
        // then goes on with macro_view set.
        macro_view = path.find('%') != std::string::npos ? 2 : 1;
    } else if (req == doc::kViewReqRichTextToggle) {
        // The switch runs the update itself where it reloads a table.
        req = doc::kViewReqNone;
        ToggleRichTextView();
        *ended = true;
    }
}

// The timer state is always reset, but dib_bitmap is cleared only on request; CommonSteps keeps
// it.
void TextPaneModel::ReleasePictureBitmap(bool deleteBitmap) {
    timer_enabled = 0;
    if (deleteBitmap) dib_bitmap = false;
}

void TextPaneModel::EmptyControl() {
    m_control.SetWindowText("");
    m_control.SetSel(0, -1);
    m_control.SetSel(-1, 0);
}

// Returns false when the update is finished here: a print request, a skipped turn, a requested
// save, or a mode that loads no text.
bool TextPaneModel::CommonSteps(bool* restoreCaret) {
    m_control.KillTimer(kTimerLongText);
    if (view_kind == convert::kKindNone) {
        view_kind = m_doc.doc_kind;
        if (view_kind == convert::kKindCsv) view_vrule = 1;
    }
    const std::string end = PathEnd();
    // State 60 survives only while the active path ends in "rtzx" or ".rtf". A path of four
    // characters or fewer has an empty end and resets it too.
    if (image_state == 60 && end != "rtzx" && end != ".rtf") image_state = 0;
    if (m_doc.prn_job > 0) {
        RunPrintRequest();
        // Jobs under 100 are done after one run; from 100 on the number stays set, and the next
        // update enters the print branch again.
        if (m_doc.prn_job < 100) m_doc.prn_job = 0;
        return false;
    }
    const bool newContent = doc::loadsText(m_doc.update_mode);
    if (timer_enabled > 0 && newContent && !m_control.GetModify()) ReleasePictureBitmap(false);
    // -1 asks for a single update to be passed over: it becomes 1 here, so the next one goes
    // through.
    if (timer_enabled == -1) {
        timer_enabled = 1;
        return false;
    }
    AdjustTextLimit();
    preview_page = 1;
    last_side = m_doc.active_side;
    // The comparison has to come before the next line overwrites display_path; a different file
    // starts again at picture 0.
    if (display_path != m_doc.ActivePath()) pict_index = 0;
    display_path = m_doc.ActivePath();
    if (m_doc.last_update_arg != 0) {
        const int arg = m_doc.last_update_arg;
        // Cleared before the save so that an update coming from it does not start the save again.
        m_doc.last_update_arg = 0;
        SaveWorker(m_doc.src_path, 0, arg == 10 ? 1 : 0);
        return false;
    }
    m_control.EmptyUndoBuffer();
    m_control.SetAutoWordSelection(true);
    m_control.SetAutoWordSelection(false);
    // This return ignores the update mode, so a reload goes through even where newContent is
    // false.
    if (reload_pending) {
        *restoreCaret = true;
        return true;
    }
    return newContent;
}

// A limit of exactly 100000 takes any positive outdata; other limits change only for an outdata
// above 500000. Example: 100000 becomes 60000, a later 300000 is ignored, and 600000 is taken.
void TextPaneModel::AdjustTextLimit() {
    if (text_limit == 100000 && m_doc.outdata > 0) text_limit = m_doc.outdata;
    else if (text_limit != m_doc.outdata && m_doc.outdata > 500000) text_limit = m_doc.outdata;
}

bool TextPaneModel::ShowsByPages() const {
    const bool plainKind = view_kind == convert::kKindText || convert::isOtherTextKind(view_kind);
    const bool sourceLong = view_sub_mode == 2 && ((view_kind == convert::kKindRichText && view_vrule == 0) ||
                            view_kind == convert::kKindHtml);
    if (!plainKind && !sourceLong) return false;
    // Paging starts a little below the limit: with 100000, a length of 99990 is still shown whole
    // and 99991 goes by pages.
    if (m_doc.text_len > text_limit - 10) return true;
    // A plain text the document read only up to its read limit: its first
    // page and every later one come from the file on disk.
    const bool cutAtReadLimit = !m_doc.head_only && m_doc.read_size >= m_doc.indata && m_doc.read_aux > m_doc.read_size;
    return plainKind && view_sub_mode == 0 && cutAtReadLimit;
}

void TextPaneModel::CopyTableText() {
    shown_path = m_doc.src_path;
    view_kind = m_doc.FileTypeOfName(shown_path);
    if (view_kind == convert::kKindCsv) view_vrule = 1;
    // The text and the zero byte after it, up to the first zero byte (which
    // the count includes); a line end just before it is dropped.
    const int len = std::clamp(m_doc.text_len, 0, static_cast<int>(m_doc.text_buf.size()));
    // Takes in the byte after the text if the buffer has one, and never reads past the buffer's
    // end.
    const int span = std::min(len + 1, static_cast<int>(m_doc.text_buf.size()));
    // The 1000 spare zero bytes leave room for the extra byte counted in span and keep the copy
    // zero-terminated.
    std::vector<char> copy(static_cast<std::size_t>(len) + 1000, 0);
    const char* src = m_doc.text_buf.data();
    const void* nul = std::memchr(src, 0, static_cast<std::size_t>(span));
    int count = nul ? static_cast<int>(static_cast<const char*>(nul) - src) + 1 : span;
    std::memcpy(copy.data(), src, static_cast<std::size_t>(count));
    // Example: "ab" with a line feed and a zero byte gives a count of 4; index 2 holds the line
    // feed, which becomes zero, and the count drops to 3.
    if (count >= 2 && (copy[static_cast<std::size_t>(count) - 2] == '\r' || copy[static_cast<std::size_t>(count) - 2] == '\n')) {
        copy[static_cast<std::size_t>(count) - 2] = 0;
        --count;
    }
    text_copy = std::move(copy);
    text_copy_len = count;
    text_copy_cap = len + 1000;
}

void TextPaneModel::CopyDisplaySettings() {
    view_wrap = m_doc.wrap;
    view_vrule = m_doc.vrule;
    alt_font = m_doc.alt_font;
    // A size given for the file wins over the general one; a negative value means the file has
    // none, while 0 is a real value.
    tbl_size = m_doc.tblsiz_file >= 0 ? m_doc.tblsiz_file : m_doc.tblsiz;
    txt_size = m_doc.txtsiz_file >= 0 ? m_doc.txtsiz_file : m_doc.txtsiz;
    table_layout = m_doc.table_mode;
    view_sub_mode = m_doc.src_view;
    rtf_view = m_doc.rtf_view;
    view_kind = m_doc.doc_kind;
}

void TextPaneModel::LoadNewContent(bool restoreCaret) {
    // Comes first because CopyDisplaySettings below sets view_kind again from the document,
    // replacing the kind found from the file name.
    if (doc::carriesTableText(m_doc.update_mode)) CopyTableText();
    // The closing question (save_query) carries bit 0 too, but it is no new
    // content: the shown text stays, whatever the answer.
    if (doc::showsFile(m_doc.doc_state) && m_doc.doc_state < doc::kDocReopening && doc::loadsText(m_doc.update_mode) &&
        m_doc.save_query != 1) {
        CopyDisplaySettings();
        read_size_max = m_doc.read_size;
        // For table pages the text in the buffer may be longer than the bytes read, so the larger
        // count is kept.
        if (convert::isTablePageKind(view_kind)) read_size_max = std::max(read_size_max, m_doc.text_len);
        text_copy_len = read_size_max;
        read_aux_copy = m_doc.read_aux;
        if (view_kind == convert::kKindRichText && m_doc.read_size > 2000000)
            text_limit = view_sub_mode == 1 ? 550000 : 400000;
        // Integer division makes whole steps: a limit of 550000 gives 2000, 400000 gives 1000, and
        // anything smaller stays at the floor of 1000.
        page_step = std::max(1000, (text_limit / 262144) * 1000);
        page_start = page_end = page_next = last_page_start = 0;
        // Depends on the kind, sub mode and rule copied from the document and on text_limit, so it
        // must follow all of those.
        paging = ShowsByPages() ? 1 : 0;
        if (paging == 1 && m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrPagedNote));
        row_marks.assign(1000, 0);
        row_marks_on = 0;
        mark_count = 0;
        line_base = rec_end = 0;
        // The dump and the source view open at the document's segment.
        if (view_sub_mode != 0) rec_top = std::max(m_doc.read_seg, 0);
        if (!macro_view) EmptyControl();
        if (convert::isTablePageKind(view_kind) && view_sub_mode == 0) copy_stale = 1;
        if (pick_mode == 2) pick_mode = 1;
    }
    // When this ends the update, reload_pending is still set, so the reload stays due for the next
    // update.
    if (HandleMediaUpdate()) return;
    reload_pending = 0;
    if (m_doc.save_query == 1 || !doc::loadsText(m_doc.update_mode) ||
        (m_doc.img_refresh == 2 && convert::isImageKind(view_kind)))
        return;
    last_path = LoadPath();
    if (m_doc.doc_state == doc::kDocFileShown) shown_path = last_path;
    if (convert::isTablePageKind(view_kind) && view_sub_mode == 0) {
        BuildTablePage();
    } else {
        text_copy.assign(1000, 0);
        text_copy_cap = 0;
        // While paging, the length taken from read_size_max above has to stay; otherwise no copied
        // text is left to count.
        if (paging != 1) text_copy_len = 0;
    }
    // The copy is all this mode wants: the mode moves on to say it is done, and the control's text
    // is not loaded.
    if (m_doc.update_mode == doc::kUpdateTableCopyOnly) {
        m_doc.update_mode = doc::kUpdateTableCopied;
        return;
    }
    if (view_kind != convert::kKindFormattedText && macro_view == 0) {
        if (m_doc.settings_loaded == 0) m_control.SetBackgroundColor(0xCFCFCF);
        else ApplyBackgroundPreset();
    }
    if (m_doc.rtf_in_buf == 1) {
        if (m_doc.no_display || doc::showsListsOnly(m_doc.list_split)) {
            // A zero first byte makes the buffer read as empty, since StreamInDocText stops at the
            // first zero.
            if (!m_doc.text_buf.empty()) m_doc.text_buf[0] = 0;
            return;
        }
        LoadRichText();
        return;
    }
    if (twin_colors[2] == 0xF8F9FA) twin_colors[2] = m_doc.tx_back;
    if (twin_colors[3] == 0x010203) twin_colors[3] = m_doc.txchar;
    // Drops the old picture's bits when the document brings none; the capacity of 0 keeps this
    // from repeating at each update.
    if (dib_bits_cap > 1000 && m_doc.img_bits_size <= 0) {
        dib_bits.assign(1000, 0);
        dib_bits_cap = 0;
    }
    if (m_doc.img_refresh == 1 && convert::isImageKind(view_kind) && view_sub_mode == 0) {
        TakeOverPicture();
        return;
    }
    // No picture came, and the loader left no message of its own.
    if (convert::isImageKind(view_kind) && view_sub_mode == 0 && m_doc.text_len <= 0) {
        ShowPictureNotShownYet();
        return;
    }
    LoadText(restoreCaret);
}

// Returns true when the update is finished with the media step, and false when LoadNewContent
// should go on and load text for the file.
bool TextPaneModel::HandleMediaUpdate() {
    const bool macro = m_doc.macro_state == 1;
    int& cmd = m_doc.view_cmd;
    if (cmd == doc::kMediaTimerRestart && macro) {
        cmd = doc::kViewCmdNone;
        m_control.SetTimer(kTimerMediaPosition, 1000);
        return true;
    }
    // -2 is a one-time mark: the status line gets the path's end once, unless a macro is running,
    // and the state settles at -1.
    if (play_state == -2) {
        if (!macro && m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, PathEnd());
        play_state = -1;
    }
    const std::string load = LoadPath();
    // With a player state of 0 to 9, the command sent depends on whether the file to load differs
    // from media_device; a macro or a reopening takes the second branch even for another file.
    if (play_state >= 0 && play_state <= 9) {
        if (!macro && load != media_device && m_doc.doc_state != doc::kDocReopening) MediaCommand(8, 0);
        else MediaCommand(9, 0);
    }
    if (!macro && view_kind == convert::kKindText && view_sub_mode == 0 && m_doc.media_state == -2) {
        play_state = -2;
        cmd = doc::kViewCmdNone;
    }
    const bool media = convert::isMediaKind(view_kind);
    if (view_sub_mode != 0 || !((media && !macro) || (macro && cmd > doc::kViewCmdNone))) return false;
    bool autoPlayed = false;
    // Automatic viewing acts as if the play command had been given, but autoPlayed is remembered
    // because the text is still loaded in that case.
    if (play_state < 1 && cmd == doc::kViewCmdNone && m_doc.doc_kind != convert::kKindText && m_doc.auto_view == 1) {
        cmd = doc::kMediaPlayStop;
        autoPlayed = true;
    }
    if (cmd <= doc::kViewCmdNone) {
        if (!macro && m_doc.ui)
            m_doc.ui->setStatusText(platform::kPaneMessage, m_doc.english ? std::string_view("  [STOP]     PLAY      PAUSE") : res::LoadStr(res::kStrMediaStopped));
        play_state = -2;
        m_doc.media_path = load;
        return false;
    }
    switch (cmd) {
    case doc::kMediaRecordToggle: ToggleRecording(); break;
    case doc::kMediaRecordWave: RecordWave(2); break;
    case doc::kMediaTimerRestart: m_control.SetTimer(kTimerMediaPosition, 1000); break;
    case doc::kMediaTimerStop: m_control.KillTimer(kTimerMediaPosition); break;
    default: {
        // cmd refers to the document's field, which is cleared before MediaCommand runs, so the
        // command is kept in a copy.
        const int op = cmd;
        cmd = doc::kViewCmdNone;
        if (m_doc.doc_state == doc::kDocFileShown) shown_path = load;
        MediaCommand(op, 1);
        if (view_kind == convert::kKindMp4 && (autoPlayed || (op == doc::kMediaPlayStop && play_state == 1))) MediaCommand(101, 0);
        if (view_kind > convert::kKindWave && view_kind != convert::kKindAudioSummary) return true;
        // Playback started by an explicit command ends the update; an automatic start or a player
        // that is not running falls through to the loading.
        if (play_state == 1 && !autoPlayed) return true;
        m_doc.media_path = load;
        return false;
    }
    }
    cmd = doc::kViewCmdNone;
    return true;
}

// The caller must set strm_pos and strm_end first. Mode 2 reads the insert buffer, other modes the
// text buffer, and any mode but 0 passes true as the last argument.
int TextPaneModel::StreamInDocText(int mode) {
    const std::string_view source = mode == 2 ? std::string_view(m_doc.ins_buf.data(), m_doc.ins_buf.size())
                                              : std::string_view(m_doc.text_buf.data(), m_doc.text_buf.size());
    m_control.StreamInRtf(
        [this, source](char* out, long size) -> long {
            const int end = std::min(m_doc.strm_end, static_cast<int>(source.size()));
            long n = 0;
            // strm_pos lives in the document and carries over between calls: with 5000 bytes and a
            // size of 4096, the calls return 4096, 904 and then 0. A zero byte ends the text
            // earlier.
            while (n < size && m_doc.strm_pos < end && source[static_cast<std::size_t>(m_doc.strm_pos)] != 0) {
                out[n++] = source[static_cast<std::size_t>(m_doc.strm_pos++)];
            }
            return n;
        },
        mode != 0);
    return 0;
}

void TextPaneModel::ToggleRichTextView() {
    const bool grid = table_layout == textview::table::kGridStyle;
    const bool table = view_kind == convert::kKindCsv || grid;
    if (!table) {
        view_kind = convert::kKindRichText;
        shown_path = CPkdDoc::SplitPath(shown_path, 2) + ".rtf";
        m_doc.rtf_reload = 0;
        if (g_frame) g_frame->UpdateToolbarButtons(convert::kKindRichText, 0, 0);
        return;
    }
    if (grid) {
        table_layout = 0;
        view_vrule = 1;
        view_kind = convert::kKindCsv;
    } else {
        table_layout = textview::table::kGridStyle;
    }
    m_doc.rtf_reload = 0;
    // This state makes LoadNewContent skip CopyDisplaySettings, which would otherwise overwrite
    // the table_layout just chosen with the document's old table_mode.
    m_doc.doc_state = doc::kDocReopening;
    m_doc.update_mode = doc::kUpdateText;
    OnUpdate();
    m_doc.table_mode = table_layout;
    m_doc.doc_state = doc::kDocNothingShown;
    // Set again because the nested update may have changed view_kind from the file name.
    view_kind = convert::kKindCsv;
    m_doc.doc_kind = convert::kKindCsv;
    // Tells the next update whether the buffer is to be loaded as rich text, which holds for the
    // grid layout only.
    m_doc.rtf_in_buf = table_layout == textview::table::kGridStyle ? 1 : 0;
    if (g_frame) g_frame->UpdateToolbarButtons(convert::kKindCsv, 0, 0);
}
