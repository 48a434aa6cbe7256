// The document's save and open commands (open, save as, screen text,
// overwrite save, source copy) with their update handlers, and the small
// routines other parts call too: the overwrite question, the screen-text
// name and the readable copy of a marked file. Every command acts on the
// active list's current file and does nothing while there is none.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"

#include "doc/list_layout.h"
#include "doc/update_mode.h"
#include "doc/view_request.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <sys/stat.h>

#include <cctype>

namespace {

// A filter is a run of label and pattern pairs split by '|', with ';' between the patterns of one
// pair, so a new entry needs both halves.
constexpr const char* kOpenFilter =
    "All (*.*)|*.*|xls|*.xls|doc|*.doc|ppt|*.ppt|htm/html|*.htm*|pdf|*.pdf|plain text (txt,txf,ini,int,c,cpp,h)|*.tx*; "
    "*.in*; *.c*; *.h|rich   text (rtf,rtz)|*.rt*|image file (bmp,bmz,gif,jpg,jpeg,png,tif)|*.bm*; *.gif; *.jp*; "
    "*.png; *.tif|| ";
constexpr const char* kTextFilter =
    "text (tx*, in*, c**, h)|*.tx*; *.in*; *.c*; *.h|All|*.*|rich text (rtf, rtz)|*.rt*|doc|*.*doc*|htm / html|*.htm*|| ";
constexpr const char* kRichTextFilter = "rich text (rtf, rtz)|*.rt*|All|*.*|| ";
// A name ending in this mark keeps it at the end when SourceCopyName adds its suffix.
constexpr std::string_view kShownMark = "@Enc";
// The screen-text name replaces an extension that starts this close to the end.
constexpr std::size_t kReplacedExtension = 8;


bool endsWith(const std::string& s, std::string_view tail) {
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isOneOf(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

// Works byte by byte, so a Shift-JIS trail byte that equals a capital letter changes too. Use the
// result for comparing only, not as a path.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The cipher mode that writes a file in the form its extension's mark
// names ('+' enciphered, '-' compressed and enciphered, '=' compressed);
// 0 for a plain name.
int cipherModeOfMark(const std::string& name) {
    const std::string ext = CPkdDoc::SplitPath(name, 5);
    // A mark needs at least one extension character after it: "memo.+txt" gives 1, while "memo.+"
    // counts as a plain name. The test also guards ext[0] against an empty extension.
    if (ext.size() < 2) return 0;
    switch (ext[0]) {
    case '+': return 1;
    case '-': return 3;
    case '=': return 4;
    default: return 0;
    }
}

}  // namespace

void CPkdDoc::RegisterSaveCommands() {
    m_commands.add(res::kCmdOpen, [this] { OnFileOpen(); });
    m_commands.add(res::kCmdSaveAs, [this] { OnSaveAs(); }, [this](platform::CmdUI& c) { OnUpdateSaveAs(c); });
    m_commands.add(res::kCmdSaveText, [this] { OnSaveScreenText(); },
                   [this](platform::CmdUI& c) { OnUpdateSaveScreenText(c); });
    m_commands.add(res::kCmdSave, [this] { OnSaveOverwrite(); }, [this](platform::CmdUI& c) { OnUpdateSaveOverwrite(c); });
    m_commands.add(res::kCmdSaveSourceAs, [this] { OnSaveSourceAs(); });
}

// Nonzero means the save may go on. An empty path counts as a refusal, and a new file passes
// without a question.
BOOL CPkdDoc::ConfirmOverwrite(const std::string& path) {
    if (path.empty()) return 0;
    // Existence, not readability: a file that cannot be read is replaced
    // all the same, so it is asked about.
    if (!platform::pathExists(path)) return 1;
    // With no ui attached, AskText answers an OK/Cancel question with cancel, so an existing file
    // is then kept.
    return AskText(res::LoadStringWith(res::kStrOverwriteQuestion, path), platform::MB_OKCANCEL) != platform::IDCANCEL;
}

// Builds the name for saving the screen text. It is not a pure query: a src_view of 1 is reset to
// 0 here, and the save that follows runs with the new value.
std::string CPkdDoc::TextSaveName(std::string path) {
    const std::size_t dot = path.rfind('.');
    if (path.empty() || dot == std::string::npos) return path;
    if (src_view == 1) {
        src_view = 0;
        return path.substr(0, dot) + ".txb";
    }
    if (src_view != 0) return path;
    const std::string tail = std::string("#") + FontSizeLetter() + ".txt";
    // Up to seven characters after the dot count as an extension and are replaced: "a.html" has
    // its dot at 1 and 1 + 8 >= 6, so ".html" goes. In "a.markdown" 1 + 8 is below 10, so the
    // whole name stays and the tail is appended.
    if (dot + kReplacedExtension >= path.size()) return path.substr(0, dot) + tail;
    return path + tail;
}

// Callers read the outcome from src_path: it names the readable copy once that has been made and
// moved into place. The return value is the cipher's own result.
int CPkdDoc::OpenMarkedFile(std::string path) {
    src_path = path;
    const int result = CipherFileContents(0, path, "");
    // The extension must hold the mark and at least one more character. For "memo.+txt" the dot is
    // at 4, and the text from 6 on, "txt", becomes the extension of the copy.
    const std::size_t dot = path.rfind('.');
    // Only a copy that was made is taken over.
    if (result < 0 || dot == std::string::npos || dot == 0 || dot + 2 >= path.size()) return result;
    const std::string ext = path.substr(dot + 2);
    const std::string work = prog_dir + "\\TMP\\PelkadE" + static_cast<char>('0' + text_slot % 10) + "." + ext;
    const std::string copy = prog_dir + "\\TMP\\TMP_" + SplitPath(path, 2) + "." + ext;
    // A copy left by an earlier call is cleared so that the move finds its name free.
    platform::deleteFile(copy);
    if (platform::moveFile(work, copy) != 0) return result;
    // Plain text of an enciphered file: the owner's alone.
    if (const platform::HostPath host = platform::toHostPath(copy)) ::chmod(host.path.c_str(), 0600);
    src_path = copy;
    return result;
}

void CPkdDoc::OnFileOpen() {
    std::string path = ActivePath();
    if (path.empty() || !save_dialogs) return;
    if (save_dialogs->AskOpenFileName(path, kOpenFilter) && !path.empty()) OnOpenDocument(path);
}

// Takes one of three routes: pictures are handed to the views by view_req, rich and formatted text
// by update_mode, and the rest is written through SaveAndReopen.
void CPkdDoc::OnSaveAs() {
    const std::string path = ActivePath();
    if (path.empty()) return;
    if (convert::isImageKind(doc_kind)) {
        using namespace doc;
        // The spelling of the extension picks the JPEG request: "jpeg" asks for kPictureJpegFine,
        // anything else for kPictureJpeg. The request must be set before UpdateAllViews passes it
        // on.
        if (doc_kind == convert::kKindJpeg) view_req = endsWith(lower(path), "jpeg") ? kPictureJpegFine : kPictureJpeg;
        else if (doc_kind == convert::kKindPng) view_req = kPicturePng;
        else view_req = doc_kind == convert::kKindBmz ? kPictureBmz : kPictureBmp;
        UpdateAllViews();
        return;
    }
    if (!save_dialogs) return;
    std::string name = path;
    std::string filter = kTextFilter;
    if (doc_kind == convert::kKindRichText) {
        name = SplitPath(path, 6) + ".rtf";
        filter = kRichTextFilter;
    } else if (doc_kind == convert::kKindCsv) {
        name = SplitPath(path, 6) + ".csv";
    } else if (doc_kind != convert::kKindText) {
        name = SplitPath(path, 6) + ".txt";
    }
    // The current path decides which dialog appears, whatever name is then entered.
    const bool chosen = FtpDriveOfPath(path) != 0 ? save_dialogs->AskLine(res::LoadString(res::kStrNewFileName), name)
                                                  : save_dialogs->AskSaveFileName(name, filter);
    if (!chosen || name.empty()) return;
    const int kind = FileTypeOfName(name);
    // From here the type of the chosen name counts, not that of the open document. A type outside
    // this list goes on only after the user agrees to a save as text.
    if (!isOneOf(kind, {convert::kKindRichText, convert::kKindHtml, convert::kKindText, convert::kKindFormattedText,
                         convert::kKindCsv, convert::kKindUnknown}) &&
        AskText(res::LoadString(res::kStrSaveAsText), platform::MB_OKCANCEL) == platform::IDCANCEL)
        return;
    if (kind == convert::kKindFormattedText || kind == convert::kKindRichText) {
        // The views get the target from src_path and its type from last_update_arg, so both are
        // set before the update is sent.
        src_path = name;
        last_update_arg = kind;
        update_mode = doc::kUpdateText;
        UpdateAllViews();
        return;
    }
    // Mode 0 makes the save core ask before it replaces an existing local text file. A result of 0
    // means nothing was reopened, so the list entry is not renamed here.
    if (SaveAndReopen(name, 0) == 1) ActivePath() = name;
}

void CPkdDoc::OnUpdateSaveAs(platform::CmdUI& cmd) {
    cmd.Enable(no_display == 0 && !doc::showsListsOnly(list_split) && src_view != 1);
}

void CPkdDoc::OnSaveScreenText() {
    const std::string path = ActivePath();
    if (path.empty()) return;
    // TextSaveName runs before SaveAndReopen is entered, so its reset of src_view already holds
    // during the save.
    SaveAndReopen(src_view == 2 ? path : TextSaveName(path), 0);
}

void CPkdDoc::OnUpdateSaveScreenText(platform::CmdUI& cmd) {
    using namespace convert;
    // The comparison relies on the numeric order of the kind codes: a new kind numbered below
    // kKindArchive gets this command in the normal view without being listed.
    cmd.Enable((src_view == 0 && (doc_kind < kKindArchive || doc_kind == kKindText || doc_kind == kKindUnknown)) ||
               (isOneOf(doc_kind, {kKindHtml, kKindFormattedText, kKindPdf}) && src_view != 1));
}

// Mode 1 replaces the file without the general overwrite question but refuses unsupported formats.
// Mode 0, used for plain text and for source views, asks first.
void CPkdDoc::OnSaveOverwrite() {
    const std::string path = ActivePath();
    if (path.empty()) return;
    if (convert::isImageKind(doc_kind) && src_view == 0) {
        SaveAndReopen(path, 1);
    } else if ((doc_kind == convert::kKindRichText || doc_kind == convert::kKindFormattedText) && src_view == 0) {
        // An ".rtz" path is written compressed by the save core.
        SaveAndReopen(path, 1);
    } else {
        SaveAndReopen(path, 0);
    }
}

void CPkdDoc::OnUpdateSaveOverwrite(platform::CmdUI& cmd) {
    using namespace convert;
    // HTML is missing from the first list, so it can be overwritten only while src_view is 2.
    cmd.Enable((isOneOf(doc_kind, {kKindRichText, kKindText, kKindFormattedText, kKindBmp,
                                kKindKeyMacro, kKindCsv}) && src_view == 0) ||
               (isOneOf(doc_kind, {kKindRichText, kKindHtml, kKindFormattedText}) && src_view == 2));
}

std::string CPkdDoc::SourceCopyName(const std::string& path) {
    const std::string stem = SplitPath(path, 6);
    const std::string ext = SplitPath(path, 5);
    const std::string name = SplitPath(path, 2);
    const std::string dotExt = ext.empty() ? std::string() : "." + ext;
    if (name.size() > kShownMark.size() && endsWith(name, kShownMark))
        return stem.substr(0, stem.size() - kShownMark.size()) + "_A" + std::string(kShownMark) + dotExt;
    return stem + "_A" + dotExt;
}

void CPkdDoc::OnSaveSourceAs() {
    const std::string path = ActivePath();
    if (path.empty() || !save_dialogs) return;
    std::string chosen = SourceCopyName(path);
    const std::string ext = SplitPath(path, 5);
    const std::string lowExt = lower(ext);
    const std::string filter =
        lowExt == "rtf" || lowExt == "rtz" ? "rtf, rtz|*.rt*|ALL|*.*|| " : ext + " |*." + ext + "|All|*.*|| ";
    if (!save_dialogs->AskSaveFileName(chosen, filter) || chosen.empty()) return;
    // Called for the path it leaves in src_path, and only after the dialog, so a cancelled command
    // makes no readable copy.
    OpenMarkedFile(path);
    // The mark in the chosen name decides the form: "memo_A.+txt" is written enciphered,
    // "memo_A.txt" as a plain copy.
    if (cipherModeOfMark(chosen) != 0) CopySourceInMarkedForm(src_path, chosen);
    else CopySource(src_path, chosen);
    update_mode = doc::kUpdateListRebuild;
    UpdateAllViews();
}

void CPkdDoc::CopySource(const std::string& source, const std::string& target) {
    // The first copy is told not to replace an existing target. Its failure leads to the question,
    // and only an OK allows the replacing copy.
    if (platform::copyFile(source, target, true) == 0) return;
    if (AskText(res::LoadStringWith(res::kStrOverwriteFile, target), platform::MB_OKCANCEL) != platform::IDOK) return;
    if (platform::copyFile(source, target, false) != 0) AskText(res::LoadStringWith(res::kStrCannotWrite, target), platform::MB_OK);
}

void CPkdDoc::CopySourceInMarkedForm(const std::string& source, const std::string& target) {
    // The cipher makes the marked form beside its plain input: the input is
    // an owner-only copy in the work folder, removed afterwards, and the
    // result moves to the chosen folder.
    const std::string plain = prog_dir + "\\TMP\\" + SplitPath(target, 4);
    if (platform::copyFile(source, plain, false) != 0) return;
    if (const platform::HostPath host = platform::toHostPath(plain)) ::chmod(host.path.c_str(), 0600);
    const int result = CipherFileContents(cipherModeOfMark(target), plain, "");
    // Removed before the result is looked at, so the plain text does not stay in the work folder
    // when the cipher fails.
    platform::deleteFile(plain);
    if (result < 0) return;
    // The cipher reports the file it made through src_path. The final name is taken from that
    // file, and only the folder comes from the target.
    const std::string made = src_path;
    const std::string placed = SplitPath(target, 3) + "\\" + SplitPath(made, 1);
    // When the chosen folder is the work folder, the result is already in place. Without this
    // return the check below would find the result itself and, after an OK, delete it.
    if (placed == made) return;
    if (platform::pathExists(placed)) {
        if (AskText(res::LoadStringWith(res::kStrOverwriteFile, placed), platform::MB_OKCANCEL) != platform::IDOK ||
            platform::deleteFile(placed) != 0) {
            // A refusal, or an old file that cannot be deleted, drops the new result too, so no
            // stray copy stays in the work folder.
            platform::deleteFile(made);
            return;
        }
    }
    if (platform::moveFile(made, placed) != 0) {
        platform::deleteFile(made);
        AskText(res::LoadStringWith(res::kStrCannotWrite, placed), platform::MB_OK);
    }
}
