// The reading steps of the file-open dispatcher: marked and compressed
// files turned into plain work files, rich text read straight into the
// text buffer, pictures through the image reader, everything else through
// the converter into aux_buf, and the copy of that text into text_buf.
//
// Every read is bounded: rich text by read_size within the grown text
// buffer, the converted text by aux_buf's size; a file that cannot be
// opened or read gives string 237, never what the buffer held before.
#include "doc/pkd_doc_open_call.h"
#include "convert/file_kind.h"

#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdint>

namespace {

// A rich text read straight in is cut to indata only above this size.
constexpr std::int64_t kRichTextCutFloor = 3000000;
constexpr std::int64_t kRichTextHeadOnly = 50000;
constexpr std::int64_t kRichTextSpare = 10000;
constexpr std::int64_t kTextSpare = 100000;
// The title line of the screen text: a 0x81 0xA1 mark, the name, marks up
// to byte 80.
constexpr std::size_t kTitleWidth = 80;
constexpr const char* kTitleMark = "\x81\xA1";

// The extension mark of a file of the system's own: the character after
// the name's last dot, or '+' for a name whose dot follows "++".
char extensionMark(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return 0;
    if (dot + 1 < name.size() && (name[dot + 1] == '+' || name[dot + 1] == '-' || name[dot + 1] == '='))
        return name[dot + 1];
    if (dot >= 2 && name.compare(dot - 2, 2, "++") == 0) return '+';
    return 0;
}

std::string titleLine(const std::string& path) {
    std::string line = kTitleMark + CPkdDoc::SplitPath(path, 1);
    while (line.size() < kTitleWidth) line += kTitleMark;
    return line + "\r\n";
}

}  // namespace

std::string CPkdDoc::PrepareMarkedFile(std::string path, OpenCall& call) {
    const std::string name = SplitPath(path, 1);
    const char mark = extensionMark(name);
    if (mark == 0 && !call.compressedRtf) return path;
    const std::string key = path.size() > 4 ? platform::makeLower(path.substr(path.size() - 4)) : std::string();
    if (convert::isMediaKind(doc_kind) && src_view == 0 && media_state > 0) {
        // The text pane closes the open medium first.
        update_mode = doc::kUpdateText;
        view_cmd = doc::kMediaClose;
        doc_kind = convert::kKindText;
        UpdateAllViews();
        view_cmd = doc::kViewCmdNone;
    } else if ((key == "rmcx" || key == "rmcz") && mark == '+') {
        path.clear();
    } else if (call.rtfWithPictures) {
        UnpackRichTextWithPictures(path);
        if (src_view != 1) path = src_path;
    } else if (!call.message) {
        const int result = CipherFileContents(0, path, "");
        if (result == 9) call.mode = 2;
        if (result > -2) {
            doc_kind = FileTypeOfName(src_path);
            if (src_view != 1) path = src_path;
        }
    }
    return path;
}

void CPkdDoc::UnpackRichTextWithPictures(const std::string& path) {
    const std::string folder = prog_dir + "\\TMP\\RTZX";
    platform::FileFind old;
    for (bool more = old.FindFile(folder + "\\*.*"); more;) {
        more = old.FindNextFile();
        if (!old.IsDirectory()) platform::deleteFile(old.GetFilePath());
    }
    if (ExtractZip(0, path, folder, 0, 0, nullptr) == -9 && ui)
        ui->messageBox(res::LoadString(res::kStrMemory) + " 071", "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    platform::FileFind rtf;
    src_path = folder + "\\";
    if (rtf.FindFile(folder + "\\*.rtf")) {
        rtf.FindNextFile();
        src_path += rtf.GetFileName();
    }
    doc_kind = FileTypeOfName(src_path);
}

bool CPkdDoc::ReadRichTextDirect(const std::string& path, OpenCall& call) {
    if (!(doc_kind == convert::kKindRichText && rtf_view == 1 && src_view == 0 && no_display == 0 && call.mode < 9))
        return false;
    FreeConversionBuffer();
    platform::File file(path, platform::File::Mode::Read);
    const std::int64_t length = file.isOpen() ? file.size() : -1;
    if (length < 0) {
        SetMessageText(call, res::LoadStr(res::kStrCannotOpen));
        return false;
    }
    std::int64_t size = head_only ? std::min(length, kRichTextHeadOnly) : length;
    if (size > indata && size > kRichTextCutFloor) {
        size = indata;
        text_cut = 1;
    }
    read_size = static_cast<int>(size);
    if (size + kRichTextSpare > INT32_MAX || !GrowTextBuf(static_cast<int>(size + kRichTextSpare))) {
        SetMessageText(call, res::LoadString(res::kStrMemory) + " 024");
    } else {
        const std::size_t got = file.read(text_buf.data(), static_cast<std::size_t>(size));
        if (file.error() != 0) {
            SetMessageText(call, res::LoadStr(res::kStrCannotOpen));
        } else {
            text_len = static_cast<int>(got);
            text_buf[got] = 0;
            text_cap = text_len + static_cast<int>(kRichTextSpare);
        }
    }
    file.close();
    rtf_in_buf = 1;
    RunOpenViewUpdate(call.mode);
    open_busy = 0;
    return true;
}

void CPkdDoc::ReadByKind(const std::string& path, OpenCall& call) {
    if (convert::isImageKind(doc_kind) && src_view == 0) {
        if (!aux_buf.empty()) aux_buf[0] = 0;
        if (call.mode < 9) LoadImageFile(path, 0);
        return;
    }
    if (call.message) return;
    if (path.empty()) {
        text_len = 0;
        return;
    }
    // The input limit is raised for a PDF only from its default, and given
    // back only when it was raised here: a limit the user chose stays.
    const bool raised = doc_kind == convert::kKindPdf && indata == doc::kPdfDefaultIndata;
    if (raised) {
        indata = doc::kPdfRaisedIndata;
        n_tbl = doc::kPdfRaisedTables;
    }
    const int length = ConvertFileToText(path, call.ruled, 0);
    if (raised) {
        indata = doc::kPdfDefaultIndata;
        n_tbl = doc::kPdfDefaultTables;
    }
    const int room = aux_buf.empty() ? 0 : static_cast<int>(aux_buf.size()) - 1;
    text_len = std::clamp(length, 0, room);
    if (!aux_buf.empty()) aux_buf[static_cast<std::size_t>(text_len)] = 0;
    if (doc_kind == convert::kKindPdf && src_view == 2 && table_mode > 0 && shift_down == 1) ConvertPdfHexStrings();
}

void CPkdDoc::AppendCapacityNote(const OpenCall& call) {
    if (call.message || text_len <= outdata - 2000) return;
    if (doc_kind == convert::kKindCsv || doc_kind == convert::kKindText || convert::isOtherTextKind(doc_kind)) return;
    text_len = doc::appendText(aux_buf, text_len, "\r\n\r\n" + res::LoadString(res::kStrDisplayOver));
}

void CPkdDoc::AppendCollectTail(const std::string& path, const OpenCall& call) {
    wrap = 0;
    if (call.message || aux_buf.empty()) return;
    text_len = std::max(text_len, 0);
    std::string tail;
    const char last = text_len > 0 ? aux_buf[static_cast<std::size_t>(text_len) - 1] : 0;
    if (last != '\r' && last != '\n') tail = "\r\n";
    if (call.mode == 9 || call.mode == 10) {
        const std::size_t slash = platform::findLastChar(path, '\\');
        tail += slash == platform::npos ? path : path.substr(slash);
        tail += ' ';
        tail += '\0';
    }
    text_len = doc::appendText(aux_buf, text_len, tail);
}

void CPkdDoc::CopyIntoTextBuffer(const std::string& path, OpenCall& call) {
    const bool xmlSource = doc_kind == convert::kKindXml && src_view == 2;
    const std::int64_t need = (xmlSource ? std::int64_t{text_len} * 3 : std::int64_t{text_len}) + kTextSpare;
    if (need > INT32_MAX || !GrowTextBuf(static_cast<int>(need))) {
        SetMessageText(call, res::LoadString(res::kStrMemory) + " 025");
        return;
    }
    if (call.message || text_len <= 0) return;
    if (doc_kind == convert::kKindCsv && src_view == 0 && call.mode <= 8) {
        // The text pane builds the table from aux_buf, kept until the next call.
        call.keepConversion = true;
        return;
    }
    int start = 0;
    if (call.mode == 12) {
        const std::string title = titleLine(path);
        start = doc::appendText(text_buf, 0, title);
    }
    CopyConvertedText(start);
}
