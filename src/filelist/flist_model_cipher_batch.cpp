// The list's batch cipher commands: the marked files and folders walked
// depth first, every file enciphered (compressed first unless its kind is
// compressed already) or deciphered back beside itself, the sources
// deleted when the user asked for it.
//
// A source goes only once what was made from it is known good: the
// enciphered file is written whole (to a temporary renamed into place,
// and read back when it goes to a server); the deciphered copy is read
// back and compared, and the key must have been the right one. The content cipher carries no check value, so the key is
// confirmed by the compressed stage's checksum, the enciphered name's
// check value or the plain format's signature; when none of them can
// tell, the copy is made but the source stays, and the user is told once
// at the end. A wrong key the signature shows makes nothing at all.
//
// The walk lists each folder by its full path and passes over symbolic
// links, so it never leaves the marked trees.
#include "filelist/flist_model.h"

#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "filelist/plain_signature.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <memory>
#include <optional>

namespace {

constexpr std::string_view kStoredMark = "#~$_";
constexpr std::string_view kShownMark = "@Enc";
// Kinds compressed already: enciphered only ('+'), never compressed first.
constexpr std::string_view kEncipherOnly[] = {"jpg", "jpeg", "png", "gif", "wmf", "emf",
                                              "docx", "xlsx", "xlsm", "pptx", "pptm"};

bool isMark(char c) { return c == '+' || c == '-' || c == '='; }

// The index of the file name's dot, or the path's length without one.
std::size_t extensionDot(const std::string& path) {
    const std::size_t slash = platform::findLastChar(path, '\\');
    const std::size_t dot = platform::findLastChar(path, '.');
    if (dot == platform::npos || (slash != platform::npos && dot < slash)) return path.size();
    return dot;
}

// The extension lower-cased, without its dot ("" for none).
std::string lowerExtension(const std::string& path) {
    const std::size_t dot = extensionDot(path);
    return dot < path.size() ? platform::makeLower(std::string_view(path).substr(dot + 1)) : std::string();
}

bool isEncipherOnly(const std::string& extension) {
    for (std::string_view e : kEncipherOnly)
        if (extension == e) return true;
    return false;
}

// The plain file a marked one deciphers into: the mark taken from the
// extension, ".rtz" as ".rtf", ".bmz" as ".bmp"; "" for any other file.
std::string decipheredName(const std::string& path) {
    const std::size_t dot = extensionDot(path);
    if (dot + 2 < path.size() && isMark(path[dot + 1])) return path.substr(0, dot + 1) + path.substr(dot + 2);
    const std::string extension = lowerExtension(path);
    if (extension == "rtz") return path.substr(0, dot) + ".rtf";
    if (extension == "bmz") return path.substr(0, dot) + ".bmp";
    return "";
}

// Whether the file's form has the compressed stage, whose checksum a
// wrong key never passes.
bool isZippedForm(const std::string& path) {
    const std::string extension = lowerExtension(path);
    return extension == "rtz" || extension == "bmz" || (extension.size() > 1 && (extension[0] == '-' || extension[0] == '='));
}

// A source file as the place gives it, with the time and the read-only
// attribute the converted file takes over; no local file when it could
// not be had.
struct FetchedSource {
    std::string local;
    std::int64_t modified = 0;
    unsigned readOnly = 0;
};

FetchedSource fetchSource(filelist::CipherPlace& place, const std::string& path) {
    FetchedSource source{place.Fetch(path)};
    unsigned attributes = 0;
    if (source.local.empty()) return source;
    platform::getModificationTime(source.local, source.modified);
    platform::getFileAttributes(source.local, attributes);
    source.readOnly = attributes & platform::FILE_ATTRIBUTE_READONLY;
    return source;
}

// Shows the wait cursor for the life of the guard.
class WaitCursor {
public:
    explicit WaitCursor(FlistModel& list) : m_list(list) { m_list.ShowWaitCursor(true); }
    ~WaitCursor() { m_list.ShowWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    FlistModel& m_list;
};

}  // namespace

void FlistModel::OnConvertAllEncrypt() {
    if (RefuseWithoutCipherKey() || !CipherCommandApplies()) return;
    const int answer = m_doc.ui ? m_doc.ui->messageBox(res::LoadStr(res::kStrDeleteSources), "", platform::MB_YESNOCANCEL)
                                : platform::IDCANCEL;
    if (answer != platform::IDYES && answer != platform::IDNO) return;
    RunCipherBatch(answer == platform::IDYES ? 1 : 2);
    OnUpdate();
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
}

void FlistModel::OnConvertAllDecrypt() {
    if (RefuseWithoutCipherKey()) return;
    const int answer = m_doc.ui ? m_doc.ui->messageBox(res::LoadStr(res::kStrDeleteSources), "", platform::MB_YESNOCANCEL)
                                : platform::IDCANCEL;
    if (answer != platform::IDYES && answer != platform::IDNO) return;
    if (!CipherCommandApplies()) return;
    RunCipherBatch(answer == platform::IDYES ? 3 : 4);
    m_doc.update_mode = doc::kUpdateListRebuild;
    m_doc.UpdateAllViews();
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
}

void FlistModel::RunCipherBatch(int flag) {
    EnterCipherFolder();
    m_unconfirmedSources = 0;
    for (int row = 0; row < list_capacity && row < entry_count; ++row) {
        if (!IsMarkedEntry(row)) continue;
        const std::string path = m_doc.SwitchCipheredName(EntryPath(row), 0);
        const int isFolder = entry_size[static_cast<std::size_t>(row)] == -2 ? 1 : 0;
        if (ConvertEntry(path, isFolder, flag) == -1) break;
    }
    if (m_unconfirmedSources > 0 && m_doc.ui)
        m_doc.ui->messageBox(res::LoadStringWith(res::kStrSourcesKeptUnconfirmed, std::to_string(m_unconfirmedSources)),
                             "", platform::MB_OK);
}

int FlistModel::ConvertEntry(const std::string& path, int isFolder, int flag) {
    return isFolder == 1 ? ConvertFolder(path, flag) : ConvertFile(path, flag);
}

int FlistModel::ConvertFolder(const std::string& folder, int flag) {
    if (on_ftp == 1 && IsOnFtpServer(folder)) return ConvertFtpFolder(folder, flag);
    if (platform::isLink(folder)) return 1;
    platform::FileFind find;
    bool more = m_doc.ChangeFolder(folder, 0, drive_list_shown) >= 0 && find.FindFile(folder + "\\*.*");
    if (!more) {
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
        return 1;
    }
    int count = 0;
    int result = 0;
    while (more) {
        more = find.FindNextFile();
        if (++count >= list_capacity - 10) break;
        if (find.IsDots()) continue;
        const std::string path = folder + "\\" + find.GetFileName();
        if (platform::isLink(path)) continue;
        result = ConvertEntry(path, find.IsDirectory() ? 1 : 0, flag);
        if (result == -1) break;
    }
    find.Close();
    m_doc.ChangeFolder("..", 0, drive_list_shown);
    return result;
}

int FlistModel::ConvertFile(const std::string& path, int flag) {
    if (platform::isLink(path) || m_doc.FileTypeOfName(path) == convert::kKindProgram) return 1;
    const WaitCursor wait(*this);
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, path);
    filelist::LocalCipherPlace local;
    std::unique_ptr<filelist::CipherPlace> server;
    if (IsOnFtpServer(path)) server = filelist::makeFtpCipherPlace(m_doc);
    filelist::CipherPlace& place = server ? *server : local;
    const int result = flag <= 2 ? EncipherFile(place, path, flag) : DecipherFile(place, path, flag);
    if (result != 0) return result;
    return CheckEscAbort() == 1 ? -1 : 0;
}

int FlistModel::EncipherFile(filelist::CipherPlace& place, const std::string& path, int flag) {
    const std::string extension = lowerExtension(path);
    if (!extension.empty() && extension[0] == '-') return 0;
    const FetchedSource source = fetchSource(place, path);
    if (source.local.empty()) return 0;
    if (m_doc.CipherFileContents(isEncipherOnly(extension) ? 1 : 3, source.local, "") < 0) return 0;
    const std::string placed = place.Place(path, m_doc.src_path);
    if (placed.empty()) return 0;
    place.Stamp(placed, source.modified, source.readOnly);
    m_doc.src_path = placed;
    if (flag == 1 && placed != path) place.Remove(path);
    return 0;
}

namespace {

// The name the n-th lettered try ('A' to 'Z') gives a deciphered file
// whose own name is taken: "_" and the letter before the extension,
// inside the plain part of an enciphered name.
std::string letteredName(CPkdDoc& doc, const std::string& target, char letter) {
    const std::size_t dot = extensionDot(target);
    const std::size_t at = platform::findText(target, kStoredMark);
    const std::string suffix = std::string("_") + letter;
    if (at != platform::npos && at + kStoredMark.size() < dot) {
        const std::size_t from = at + kStoredMark.size();
        std::string plain = doc.CipherFileName(target.substr(from, dot - from), 1);
        if (plain.size() > kShownMark.size() && plain.compare(0, kStoredMark.size(), kStoredMark) != 0) {
            plain.resize(plain.size() - kShownMark.size());
            return target.substr(0, from) + doc.CipherFileName(plain + suffix, 0) + target.substr(dot);
        }
    }
    return target.substr(0, dot) + suffix + target.substr(dot);
}

// Whether the key that deciphered `path` into `plain` is known right
// (true), known wrong (false), or cannot be told (nothing).
std::optional<bool> keyConfirmed(CPkdDoc& doc, const std::string& path, const std::string& plain) {
    if (isZippedForm(path)) return true;
    if (platform::findText(path, kStoredMark) != platform::npos && doc.SwitchCipheredName(path, 1) != path) return true;
    switch (filelist::checkPlainSignature(lowerExtension(decipheredName(path)), plain)) {
    case filelist::PlainSignature::matches: return true;
    case filelist::PlainSignature::differs: return false;
    case filelist::PlainSignature::unknown: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

int FlistModel::DecipherFile(filelist::CipherPlace& place, const std::string& path, int flag) {
    const std::string target = decipheredName(path);
    if (target.empty()) return 1;
    const FetchedSource source = fetchSource(place, path);
    if (source.local.empty()) return 0;
    if (m_doc.OpenMarkedFile(source.local) < 0) return 0;
    // The plain work copy is the owner's alone and goes on every way out.
    const std::string work = m_doc.src_path;
    struct WorkFile {
        const std::string& path;
        ~WorkFile() { platform::deleteFile(path); }
    } workFile{work};
    std::string plain;
    if (platform::readWholeFile(work, plain) != 0) return 0;
    const std::optional<bool> confirmed = keyConfirmed(m_doc, path, plain);
    if (confirmed == false) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStringWith(res::kStrWrongCipherKey, path), "", platform::MB_OK);
        return 0;
    }
    std::string written = target;
    for (char letter = 'A';; ++letter) {
        const int stored = place.Store(work, written);
        if (stored == 0) break;
        if (stored != 80) return 0;
        if (letter > 'Z') return -1;
        written = letteredName(m_doc, target, letter);
    }
    std::string back;
    if (!place.ReadBack(written, back) || back != plain) {
        place.Remove(written);
        return 0;
    }
    place.Stamp(written, source.modified, source.readOnly);
    m_doc.src_path = written;
    if (flag == 3) {
        if (confirmed) place.Remove(path);
        else ++m_unconfirmedSources;
    }
    return 0;
}
