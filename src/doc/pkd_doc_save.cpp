// The save core: SaveDocumentFile's steps (backup, the local target, the
// questions, the picture and rich-text hand-overs, the cipher, the plain
// write, the kept time stamp, the FTP upload, the schedule counter and the
// settings reload), SaveRichText and SaveAndReopen.
//
// A save is never reported done while nothing was written: an ".xml"
// target is written as text (the picture hand-over would write nothing), a
// cipher that cannot write its output fails the save, and an enciphered
// save to an FTP pseudo-drive uploads the enciphered work file it just
// made, not the plain local target.
#include "doc/pkd_doc.h"

#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/list_layout.h"
#include "doc/view_request.h"
#include "platform/internet.h"
#include "platform/status_pane.h"

#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/shared_block.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdint>

namespace {

constexpr int kBackupOnly = 99;
constexpr int kOverwriteMode = 1;
constexpr int kTextKind = 0;
constexpr int kRtfKind = 3;
constexpr int kRtzKind = 4;
constexpr int kCsvKind = 6;
constexpr int kXmlKind = 10;
// A rich text that shrinks by more than this asks first.
constexpr std::uint64_t kRtfShrinkAsked = 1000;
constexpr int kRtfOutdataFloor = 10000000;
constexpr int kRtfOutdata = 40000000;

std::string lowerTail(const std::string& s, std::size_t n) {
    std::string t = s.size() >= n ? s.substr(s.size() - n) : s;
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The file-type codes an overwrite save writes as text.
bool isTextLikeType(int type) {
    using namespace convert;
    return type == kKindText || type == kKindHtml || type == kKindCsv || type == kKindFormattedText ||
           isOtherTextKind(type);
}

// The text pane's picture requests by save kind (1 BMP, 2 BMZ, 7 PNG, 8
// JPG, 9 JPEG); 0 for the kinds written here.
int pictureRequestOf(int saveKind) {
    using namespace doc;
    switch (saveKind) {
    case 1: return saveByNameRequest(kPictureBmp);
    case 2: return saveByNameRequest(kPictureBmz);
    case 7: return saveByNameRequest(kPicturePng);
    case 8: return saveByNameRequest(kPictureJpeg);
    case 9: return saveByNameRequest(kPictureJpegFine);
    default: return kViewReqNone;
    }
}

}  // namespace

int CPkdDoc::SaveKindOfName(const std::string& path) {
    static constexpr struct {
        std::string_view tail;
        int kind;
    } kKinds[] = {{".bmp", 1}, {".bmz", 2}, {".rtf", 3}, {".rtz", 4}, {".csv", 6},
                  {".png", 7}, {".jpg", 8}, {"jpeg", 9}, {".xml", 10}};
    const std::string tail = lowerTail(path, 4);
    for (const auto& k : kKinds)
        if (tail == k.tail) return k.kind;
    return kTextKind;
}

int CPkdDoc::AskText(const std::string& text, unsigned flags) {
    if (ui) return ui->messageBox(text, "", flags);
    return (flags & 0x0F) == platform::MB_OK ? platform::IDOK : platform::IDCANCEL;
}

unsigned CPkdDoc::KeptFileMode(const std::string& path) {
    const platform::HostPath host = platform::toHostPath(path);
    struct stat st {};
    if (!host || ::stat(host.path.c_str(), &st) != 0) return 0644;
    return st.st_mode & 07777;
}

int CPkdDoc::SaveDocumentFile(std::string path, int mode) {
    const std::string given = path;
    path = SwitchCipheredName(path, 0);
    const std::string backupFolder = prog_dir + "\\TMP\\BACKUP";
    // The backup is copied while the new content is written; it is whole
    // before this returns.
    platform::BackgroundCopy backup;
    if (!(mode == kBackupOnly && SplitPath(path, 3) == backupFolder)) backup = MakeBackupCopy(path);
    if (mode == kBackupOnly) return 0;

    const bool onFtp = ftp_connected == 1 && FtpDriveOfPath(path) != 0;
    std::string local = path;
    if (onFtp)
        local = prog_dir + (lowerTail(path, 3) == "rtf" && src_view == 0 ? "\\TMP\\Pelkad_" + SplitPath(path, 1)
                                                                          : std::string("\\TMP\\Pelkadftp.tmp"));
    src_path = local;
    int kind = SaveKindOfName(local);
    // An XML document is text: the picture hand-over would write nothing.
    if (kind == kXmlKind) kind = kTextKind;
    const int type = FileTypeOfName(local);

    if (mode == kOverwriteMode) {
        if (!isTextLikeType(type) && kind == kTextKind) {
            AskText(std::string(res::LoadStr(res::kStrUnsupportedFormat)), platform::MB_OK);
            return 1;
        }
    } else if ((mode == 0 || mode == 2 || mode == 11) && !onFtp &&
               (kind == kTextKind || kind == kRtfKind || kind == kRtzKind || kind == kCsvKind)) {
        if (!ConfirmOverwrite(local)) return 1;
    }
    if (text_cut == 1 && (kind == kTextKind || kind == kRtfKind || src_view > 0) &&
        AskText(std::string(res::LoadStr(res::kStrTextCutQuestion)), platform::MB_YESNO) != platform::IDYES)
        return 1;

    bool written = false;  // the rich text is in place already
    if (src_view == 0) {
        if (const int request = pictureRequestOf(kind)) {
            view_req = request;
            UpdateAllViews();
            return 0;
        }
        if (kind == kRtfKind || kind == kRtzKind) {
            const BOOL keptRule = vrule;
            vrule = 0;
            const int result = SaveRichTextKind(local, kind, mode);
            vrule = keptRule;
            if (kind == kRtzKind || result != 0) return result;
            written = kind == kRtfKind;
        }
    }

    const std::string cipherWork = onFtp ? prog_dir + "\\TMP\\" + SplitPath(path, 1) : local;
    std::string savedFile = local;
    const int ciphered = CipherFileContents(2, cipherWork, "");
    if (ciphered == -1) return 1;
    if (ciphered >= 0) {
        savedFile = src_path;
    } else if (!(kind == kRtfKind && written)) {
        if (WriteSavedText(local, kind, mode) != 0) return 1;
    }
    src_path = savedFile;
    if (keep_date == 1) platform::setModificationTime(savedFile, open_mtime);

    if (onFtp) {
        if (UploadSavedFile(path, savedFile) != 0) return 1;
        src_path = path;
    }
    ActivePath() = src_path;
    NoteSavedPath(given);
    return 0;
}

int CPkdDoc::SaveRichTextKind(std::string& local, int& kind, int mode) {
    const std::string target = local;
    if (kind == kRtzKind) {
        // The rich text staged as "TMP\<name>.rtf" is packed and copied
        // over the ".rtz" target, which src_path names for the packing.
        if (SaveRichText(target, 5) != 0) return 1;
        ActivePath() = target;
        src_path = target;
        return CompressToZip(4) == 1 ? 0 : 1;
    }
    const bool asked = !(mode == 2 || mode == 3 || toolbar_alt == 1);
    const std::string question = std::string(res::LoadStr(res::kStrSaveRtfFormatQuestion)) + "\n\n" + SplitPath(target, 1);
    if (!asked || AskText(question, platform::MB_YESNO) == platform::IDYES) {
        std::uint64_t oldSize = 0, newSize = 0;
        if (platform::getFileSize(prog_dir + kRtfWorkFile, newSize) != 0) return 1;
        const bool hadOld = platform::getFileSize(target, oldSize) == 0;
        if (hadOld && oldSize > newSize + kRtfShrinkAsked && mode != 3 &&
            AskText(FormatSizeChange(oldSize, newSize), platform::MB_YESNO) != platform::IDYES)
            return 1;
        return SaveRichText(target, 0) == 0 ? 0 : 1;
    }
    // No: the rich text is saved as text under the ".txt" name.
    local = target.substr(0, target.size() - 4) + ".txt";
    const std::string asText = std::string(res::LoadStr(res::kStrSaveAsText)) + "\n\n" + SplitPath(local, 1);
    if (AskText(asText, platform::MB_OKCANCEL) == platform::IDCANCEL) return 1;
    if (!ConfirmOverwrite(local)) return 1;
    const BOOL keptView = rtf_view;
    rtf_view = 0;
    SaveRichText(local, 4);
    rtf_view = keptView;
    kind = kTextKind;
    return 0;
}

int CPkdDoc::UploadSavedFile(const std::string& path, const std::string& local) {
    if (ui) ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrTransferring));
    const bool uploaded = PutFileOnFtpDrive(path, local);
    if (ui) ui->setStatusText(platform::kPaneMessage, "");
    if (uploaded) return 0;
    AskText(std::string(res::LoadStr(res::kStrFtpUploadRefused)), platform::MB_OK);
    return 1;
}

bool CPkdDoc::PutFileOnFtpDrive(const std::string& path, const std::string& local) {
    if (ConnectFtp(path) != 0 || !ftp_conn) return false;
    const std::string remote = EnterFtpFolder(path, 2);
    if (remote.empty()) return false;
    try {
        ftp_conn->PutFile(local, remote);
    } catch (const platform::InternetError&) {
        return false;
    }
    return true;
}

void CPkdDoc::NoteSavedPath(const std::string& path) {
    if (!path.empty() && path == sys_val[0]) {
        scroll_req = 0;
        // Every running copy's frame timer reads the schedule again when
        // the counter moved; a copy without the block skips this.
        if (m_instanceBlock && m_instanceBlock->valid()) m_instanceBlock->incrementScheduleCounter();
    } else {
        scroll_req = 1;
    }
    if (path.size() > 10 && endsWith(path, "Pelkad.inf")) LoadSettings();
}

int CPkdDoc::SaveRichText(std::string path, int mode) {
    std::string target = path;
    if (mode == 4) target = prog_dir + "\\TMP\\TMP_" + SplitPath(path, 2) + ".rtf";
    else if (mode == 5) target = prog_dir + "\\TMP\\" + SplitPath(path, 2) + ".rtf";
    const bool paneHidden = no_display == 1 || doc::showsListsOnly(list_split);
    if (!paneHidden && CopyOverTarget(prog_dir + kRtfWorkFile, target) != 0) return -1;
    src_view = (mode == 0 || mode == 5) ? 3 : 0;
    open_busy = 0;
    const int keptOutdata = outdata;
    if (outdata < kRtfOutdataFloor) outdata = kRtfOutdata;
    OpenFileByType(target, 1);
    outdata = keptOutdata;
    src_view = 0;
    return 0;
}

int CPkdDoc::CopyOverTarget(const std::string& source, const std::string& target) {
    const unsigned keptMode = KeptFileMode(target);
    const bool existed = platform::pathExists(target);
    int error = platform::copyFile(source, target, false);
    unsigned attributes = 0;
    if (error != 0 && platform::getFileAttributes(target, attributes) == 0 &&
        (attributes & platform::FILE_ATTRIBUTE_READONLY)) {
        if (AskText(res::LoadStringWith(res::kStrReadOnlyQuestion, target), platform::MB_YESNO) != platform::IDYES) return -1;
        platform::setFileAttributes(target, attributes & ~platform::FILE_ATTRIBUTE_READONLY);
        error = platform::copyFile(source, target, false);
    }
    if (error != 0) {
        AskText(res::LoadStringWith(res::kStrCannotWrite, target), platform::MB_OK);
        return -1;
    }
    if (existed) {
        const platform::HostPath host = platform::toHostPath(target);
        if (host) ::chmod(host.path.c_str(), keptMode);
    }
    return 0;
}

int CPkdDoc::SaveAndReopen(std::string path, int mode) {
    if (doc_state == doc::kDocNothingShown) return 0;
    if (SaveDocumentFile(path, mode) == 1) return 0;
    ActivePath() = path;
    if (g_frame) g_frame->ActivateListPane(0, active_side == 2 ? 1 : 0);
    OpenFileByType(path, 2);
    return 1;
}
