// The file-open dispatcher: the steps of CPkdDoc::OpenFileByType in their
// order, from the busy guard to the view update. The reading steps (marked
// files, rich text, the conversion and the copy) are in
// pkd_doc_open_read.cpp, the name tag in pkd_doc_open_name_tag.cpp.
//
// Problems with a file's content become the shown text (a message in
// text_buf), never a box; later reading steps skip once a message stands.
#include "doc/pkd_doc_open_call.h"
#include "convert/file_kind.h"

#include "doc/doc_state.h"
#include "doc/list_layout.h"
#include "doc/update_mode.h"
#include "platform/file_ops.h"
#include "platform/share_folder.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// A larger PDF than this (or than indata - 200) is refused before reading.
constexpr std::int64_t kPdfSizeFloor = 511800;
// Conversion buffer sizes beyond outdata and for the small cases.
constexpr std::int64_t kConversionSpare = 9000;
constexpr std::int64_t kConversionSourceSpare = 3000;
constexpr std::int64_t kConversionSmall = 3000;
constexpr std::int64_t kConversionRichText = 1000;
bool listsAlone(const CPkdDoc& d) { return doc::showsListsOnly(d.list_split); }

}  // namespace

// Appends `text` at position `len` and returns the new end position. The start is clamped to
// 0..size-1, so with a 10-byte buffer a `len` of 50 starts at 9 and one of -5 at 0. A buffer
// without storage gives 0, which callers store as the text length.
int doc::appendText(platform::LargeBuffer& buf, int len, std::string_view text) {
    if (buf.empty()) return 0;
    codecs::text::TextSink out{buf.data(), buf.size(), std::min<std::size_t>(static_cast<std::size_t>(std::max(len, 0)), buf.size() - 1)};
    convert::appendText(out, text);
    return static_cast<int>(out.pos);
}

int CPkdDoc::OpenFileByType(std::string path, int mode) {
    // A call arriving while another open is running returns 0 and changes nothing. The flag set
    // next must be cleared on the ways out, or every later open would end here.
    if (open_busy == 1) return 0;
    open_busy = 1;
    text_cut = 0;
    EnsureSettingsLoaded(1);
    rtf_in_buf = 0;
    // LoadImageFile refuses to load while img_refresh is non-zero, so it has to be cleared before
    // a new picture can be read.
    img_refresh = 0;
    // A shown picture's size and type texts are its own: whatever is shown
    // next starts without them.
    if (mode < 9 && convert::isImageKind(doc_kind) && ui) {
        ui->setStatusText(platform::kPaneMessage, "");
        ui->setStatusText(platform::kPaneRuler, "");
    }
    OpenCall call;
    call.mode = mode;

    path = SwitchCipheredName(path, 0);
    if (mode < 9 && doc_state != doc::kDocReopening) {
        if (active_side == 0) active_side = 1;
        ActivePath() = path;
    }
    // The name is kept before a download or share copy replaces `path` with the copy's.
    // ApplyFontAndSizes reads its suffix and ShowOpenedFile puts it back into ActivePath().
    call.shown = path;
    bool downloaded = false;
    // The file is fetched only when its content will be needed: with the display off or only the
    // lists showing, nothing is read, except in mode 12.
    if (ftp_connected == 1 && FtpDriveOfPath(path) != 0 && ((no_display == 0 && !listsAlone(*this)) || mode == 12)) {
        path = DownloadFtpFile(path);
        if (path.empty()) {
            CloseInternet();
            update_mode = doc::kUpdateTextAndLists;
            UpdateAllViews();
            open_busy = 0;
            return 0;
        }
        downloaded = true;
        // ReadTimeStamp returns early for a downloaded copy, so without this the time of the
        // previously opened file would remain.
        open_mtime = 0;
    } else if (platform::isUnmountedSharePath(path) && ((no_display == 0 && !listsAlone(*this)) || mode == 12)) {
        path = CopyShareFile(path);
        if (path.empty()) {
            open_busy = 0;
            return 0;
        }
        downloaded = true;
        open_mtime = 0;
    }
    // These two come first because later steps depend on them: mode 13 becomes 0 here, and the
    // buffer size and kind settings are chosen by doc_kind.
    ReadTimeStamp(path, downloaded, call);
    ClassifyAndReadTag(path, call);

    AllocateConversionBuffer(call);
    if (path.size() < 2) {
        FreeConversionBuffer();
        open_busy = 0;
        return 1;
    }
    ApplyKindSettings(call);
    // Mode 10 reads archives only. The test still sees kKindArchive because ApplyKindSettings
    // replaces that kind only in modes below 9.
    const bool shown = no_display == 0 && !listsAlone(*this) && (call.mode != 10 || doc_kind == convert::kKindArchive);
    if (shown || call.mode == 12) {
        path = PrepareMarkedFile(path, call);
        if (ReadRichTextDirect(path, call)) return 1;
        ReadByKind(path, call);
    } else {
        text_len = 0;
    }
    AppendCapacityNote(call);
    if (call.mode >= 9) AppendCollectTail(path, call);
    CopyIntoTextBuffer(path, call);
    if (!call.keepConversion) FreeConversionBuffer();
    // The collecting modes stop here with the text gathered but no view updated and ActivePath()
    // untouched.
    if (call.mode > 8) {
        open_busy = 0;
        return 1;
    }
    ShowOpenedFile(path, call);
    return 1;
}

void CPkdDoc::ReadTimeStamp(const std::string& path, bool downloaded, OpenCall& call) {
    // Mode 13 counts as 0 also for a downloaded copy, which would otherwise
    // end like the collecting modes, unseen.
    if (call.mode == 13) {
        call.mode = 0;
        open_mtime = 0;
        return;
    }
    if (downloaded) return;
    std::int64_t modified = 0;
    // An unreadable or non-positive time is stored as 0, the same value a downloaded copy gets.
    open_mtime = platform::getModificationTime(path, modified) == 0 && modified > 0 ? modified : 0;
    std::uint64_t size = 0;
    // The larger of the two bounds applies: an indata of 1000000 gives 999800, while 100000 gives
    // 511800.
    const std::int64_t limit = std::max<std::int64_t>(std::int64_t{indata} - 200, kPdfSizeFloor);
    if (FileTypeOfName(path) == convert::kKindPdf && platform::getFileSize(path, size) == 0 &&
        size > static_cast<std::uint64_t>(limit))
        SetMessageText(call, convert::fileTooLargeText(indata));
}

void CPkdDoc::ClassifyAndReadTag(const std::string& path, OpenCall& call) {
    doc_kind = FileTypeOfName(path);
    if (media_state == -2 && doc_kind == convert::kKindText) media_state = -1;
    // Both zoom values are packed into one number, the fine one in the tens and above: img_zoom 3
    // with img_zoom_fine 12 gives 123, which ShowOpenedFile splits again by % 10 and / 10. This
    // holds only while img_zoom stays within 0..9.
    call.rememberedZoom = img_zoom + (img_zoom_fine != 0 ? 10 * img_zoom_fine : 0);
    ReadNameTag(path);
    if (path.size() > 4 && src_view != 1) {
        // Only the last four characters are compared, so a name ending in ".rtzx" shows up as
        // "rtzx" without its dot, while ".rtz" keeps it.
        const std::string key = platform::makeLower(path.substr(path.size() - 4));
        call.rtfWithPictures = key == "rtzx";
        call.compressedRtf = key == ".rtz" || call.rtfWithPictures;
        if (call.rtfWithPictures) doc_kind = convert::kKindRichText;
    }
}

// The end of a call that shows the file: the font and sizes, the view
// update (modes other than 1) and the shown path and zoom given back.
void CPkdDoc::ShowOpenedFile(const std::string& path, const OpenCall& call) {
    // Without a visible text pane only the update mode is left behind; UpdateAllViews is not
    // called from here.
    if (no_display != 0 || listsAlone(*this)) {
        update_mode = doc::kUpdateAfterLoad;
        open_busy = 0;
        list_img_state = 0;
        img_zoom = call.rememberedZoom % 10;
        return;
    }
    ApplyFontAndSizes(call);
    if (call.mode != 1) {
        const int k = doc_kind;
        using namespace convert;
        const bool named = k == kKindWord || k == kKindExcel || k == kKindRichText || k == kKindHtml ||
                           k == kKindXlsx ||
                           k == kKindDocx || k == kKindPdf || isImageKind(k);
        // Rich text whose loaded text starts with "##" gets an empty open_name, as do the kinds
        // not listed above.
        const bool hashRichText = k == convert::kKindRichText && text_len >= 2 && text_buf[0] == '#' && text_buf[1] == '#';
        open_name = pane_mode > 0 && named && !hashRichText ? path : std::string();
        RunOpenViewUpdate(call.mode);
    }
    if (ui) ui->setStatusText(platform::kPaneLine, "     1/  1");
    // For a call that came in as mode 13 this is the first time the name reaches ActivePath(),
    // since OpenFileByType tested the mode before it became 0.
    if (doc_state != doc::kDocReopening) ActivePath() = call.shown;
    img_zoom = call.rememberedZoom % 10;
    img_zoom_fine = call.rememberedZoom / 10;
    open_busy = 0;
}

// Replaces the text from position 0 and marks the call as holding a message. An empty text_buf is
// first grown by one byte more than the text, because appendText starts no later than the last
// byte; if growing fails, no message is recorded.
void CPkdDoc::SetMessageText(OpenCall& call, std::string_view text) {
    if (text_buf.empty() && !GrowTextBuf(static_cast<int>(text.size()) + 1)) return;
    text_len = doc::appendText(text_buf, 0, text);
    call.message = true;
}

// Sizes aux_buf for the coming read. With outdata 100000 and indata 300000, a source view gets
// 303000 bytes and an ordinary conversion 109000. Cases that convert little or nothing get 3000,
// and rich text shown with rtf_view 1 gets 1000, whatever was chosen before.
void CPkdDoc::AllocateConversionBuffer(OpenCall& call) {
    FreeConversionBuffer();
    const bool imageShown = convert::isImageKind(doc_kind) && src_view == 0;
    const bool sourceKind = src_view == 1 || (src_view >= 2 && doc_kind > convert::kKindRichText &&
                                              doc_kind != convert::kKindHtml &&
                                                          doc_kind != convert::kKindRichTextWord &&
                                              doc_kind != convert::kKindPdf);
    std::int64_t size = std::int64_t{outdata} + kConversionSpare;
    if (sourceKind && outdata < indata) {
        size = std::int64_t{indata} + kConversionSourceSpare;
    } else if ((listsAlone(*this) && call.mode != 12) || no_display != 0 || imageShown) {
        size = kConversionSmall;
    }
    if (doc_kind == convert::kKindRichText && rtf_view == 1 && src_view == 0 && no_display == 0 && call.mode < 9)
        size = kConversionRichText;
    try {
        // An impossible size is thrown as bad_alloc so that it ends in the same message as a real
        // shortage of memory.
        if (size <= 0 || size > INT32_MAX) throw std::bad_alloc();
        aux_buf.release();
        aux_buf.grow(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        SetMessageText(call, res::LoadString(res::kStrMemory) + " 023");
        return;
    }
    aux_buf_own = 1;
    // A message set earlier, such as the one for an oversized PDF, keeps its length; otherwise the
    // old text is dropped.
    if (!call.message) text_len = 0;
}

void CPkdDoc::FreeConversionBuffer() {
    aux_buf.release();
    aux_buf_own = 0;
}

// Adjusts wrap, font and ruling to the kind. Archives and programs become kKindNone in modes below
// 9, so code after this step can no longer tell them apart by doc_kind.
void CPkdDoc::ApplyKindSettings(OpenCall& call) {
    if (call.mode < 9) {
        if (doc_kind == convert::kKindExcel || doc_kind == convert::kKindXlsx) {
            alt_font = 0;
            wrap = 0;
        } else if (doc_kind == convert::kKindHtml) {
            alt_font = 0;
        } else if (doc_kind == convert::kKindArchive) {
            wrap = 0;
            alt_font = 0;
            doc_kind = convert::kKindNone;
        } else if (doc_kind == convert::kKindProgram) {
            doc_kind = convert::kKindNone;
        }
    }
    // View 2 does not apply to plain text or pictures, so they fall back to the normal view 0.
    if (src_view == 2 && (doc_kind == convert::kKindText || convert::isImageKind(doc_kind))) src_view = 0;
    const int k = doc_kind;
    const bool ruledKind = k == convert::kKindWord || k == convert::kKindExcel || k == convert::kKindHtml ||
                           k == convert::kKindXlsx || convert::isOtherTextKind(k);
    if (!call.message) call.ruled = vrule == 1 && ruledKind ? 1 : 0;
    if (doc_state < doc::kDocReopening) doc_state = doc::kDocFileShown;
}

void CPkdDoc::ApplyFontAndSizes(const OpenCall& call) {
    const std::string name = SplitPath(call.shown, 1);
    // Names ending in "sch" keep a scroll_req above 1; for other names it is reduced to 1.
    const bool schedule = name.size() >= 3 && name.compare(name.size() - 3, 3, "sch") == 0;
    if (!schedule && scroll_req > 1) scroll_req = 1;
    const std::size_t dot = name.rfind('.');
    // A '#' two places before the last dot makes the character between them the size letter:
    // "plan#c.txt" passes 'c' to SetFontSizeLetter. The return skips the default heights below,
    // which would otherwise override the file's own choice.
    if (dot != std::string::npos && dot >= 2 && name[dot - 2] == '#' && src_view == 0 &&
        (doc_kind < convert::kKindBmp || doc_kind > convert::kKindPictureSpare1)) {
        SetFontSizeLetter(name[dot - 1]);
        return;
    }
    txtsiz_file = tblsiz_file = -1;
    if (convert::isTableFontKind(doc_kind) || (src_view == 1 && call.mode != 1)) {
        // A tblsiz of 2 gives a height of (2 + 3) * 30 = 150; txtsiz is scaled the same way below.
        tbl_height = (tblsiz + 3) * 30;
        wrap = 0;
        alt_font = 0;
    } else {
        txt_height = (txtsiz + 3) * 30;
    }
}

void CPkdDoc::RunOpenViewUpdate(int mode) {
    // The state is copied before the views run, and the copy decides both update modes. The second
    // one is what the next update will find: kUpdateNone if the state was exactly 1, else
    // kUpdateText.
    const int listImages = list_img_state;
    update_mode = listImages > 0 || mode == 2 ? doc::kUpdateAfterLoad : doc::kUpdateText;
    UpdateAllViews();
    update_mode = listImages == 1 ? doc::kUpdateNone : doc::kUpdateText;
    list_img_state = 0;
}
