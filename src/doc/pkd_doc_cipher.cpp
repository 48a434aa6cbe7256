// The file cipher of the document: the name forms of enciphered files and
// the content operation that turns a marked file ('+' enciphered, '-'
// compressed and enciphered, '=' compressed, ".rtz"/".bmz" compressed) into
// its plain work file and back. The cipher itself is
// codecs/cipher/cipher_codec.h; the ZIP stage is codecs/archive's: a
// one-entry archive of stored data, and its extraction.
//
// Every output is written whole to a temporary beside it and renamed into
// place, so a failure never leaves half a file; work files that hold
// plain text of an enciphered file are removed when the call ends.

#include "doc/pkd_doc.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codecs/archive/zip_extract.h"
#include "codecs/archive/one_entry_zip.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace cipher = codecs::cipher;

namespace {

constexpr std::string_view kStoredMark = "#~$_";
constexpr std::string_view kShownMark = "@Enc";
constexpr int kKeyEntry = kSysCipherKey;
constexpr std::string_view kFixedKeyFile = "\\Pelkad.fxk";

// The index of the dot that starts the file name's extension, or the
// name's length when it has none.
std::size_t extensionDot(const std::string& path) {
    std::size_t slash = platform::findLastChar(path, '\\');
    std::size_t dot = platform::findLastChar(path, '.');
    if (dot == platform::npos || (slash != platform::npos && dot < slash)) return path.size();
    return dot;
}

bool isMark(char c) { return c == '+' || c == '-' || c == '='; }

// How a marked name is stored.
struct MarkedForm {
    bool enciphered = false;  // '+', '-', or "++" before the dot
    bool zipped = false;      // '-', '=', ".rtz", ".bmz"
    std::string plainExt;     // the extension of the plain file
};

std::optional<MarkedForm> markedFormOf(const std::string& path, std::size_t dot) {
    std::string ext = path.substr(dot + 1);
    std::string lower = platform::makeLower(ext);
    MarkedForm f;
    if (lower == "rtz" || lower == "bmz") {
        f.zipped = true;
        f.plainExt = lower == "rtz" ? "rtf" : "bmp";
        return f;
    }
    if (isMark(ext[0])) {
        f.enciphered = ext[0] != '=';
        f.zipped = ext[0] != '+';
        f.plainExt = ext.substr(1);
        return f;
    }
    if (dot >= 2 && path.compare(dot - 2, 2, "++") == 0) {
        f.enciphered = true;
        f.plainExt = ext;
        return f;
    }
    return std::nullopt;
}

}  // namespace

std::string CPkdDoc::CipherFileName(std::string name, int direction) {
    std::optional<cipher::CipherKey> key = cipher::cipherKeyFromEntry(sys_val[kKeyEntry]);
    if (!key) return std::string(kStoredMark) + name;
    if (direction == 0) {
        return cipher::isCipherableName(name) ? cipher::encipherName(name, *key) : name;
    }
    std::optional<std::string> plain = cipher::decipherName(name, *key);
    if (!plain) return std::string(kStoredMark) + name;
    return *plain + std::string(kShownMark);
}

std::string CPkdDoc::SwitchCipheredName(std::string name, int direction) {
    const std::size_t dot = extensionDot(name);
    if (direction != 0) {
        std::size_t at = platform::findText(name, kStoredMark);
        if (at == platform::npos || at < 1 || at + kStoredMark.size() >= dot) return name;
        std::size_t from = at + kStoredMark.size();
        std::string shown = CipherFileName(name.substr(from, dot - from), 1);
        if (shown.compare(0, kStoredMark.size(), kStoredMark) == 0) return name;
        return name.substr(0, at) + shown + name.substr(dot);
    }
    std::size_t at = platform::findText(name, kShownMark);
    while (at != platform::npos && at + kShownMark.size() < dot) {
        at = platform::findText(name, kShownMark, at + 1);
    }
    if (at == platform::npos || at == 0 || at + kShownMark.size() != dot) return name;
    std::size_t slash = platform::findLastChar(name.substr(0, at), '\\');
    std::size_t from = slash == platform::npos ? 0 : slash + 1;
    std::string plain = name.substr(from, at - from);
    // No key, or a name too long to encipher: a stored name that could
    // never be shown again must not be made.
    if (!cipher::cipherKeyFromEntry(sys_val[kKeyEntry]) || !cipher::isCipherableName(plain)) return name;
    return name.substr(0, from) + std::string(kStoredMark) + CipherFileName(plain, 0) +
           name.substr(dot);
}

namespace {

// The state of one CipherFileContents call.
class CipherRun {
public:
    explicit CipherRun(CPkdDoc& doc) : m_doc(doc) {}
    ~CipherRun() {
        for (const std::string& path : m_scratch) platform::deleteFile(path);
    }
    CipherRun(const CipherRun&) = delete;
    CipherRun& operator=(const CipherRun&) = delete;

    // Makes sure a usable key is known: asks for a code that was not
    // stored. 0, or -2 without a key.
    int needKey(bool fixed);
    const cipher::CipherKey& key() const { return *m_key; }
    bool keyEntered() const { return m_keyEntered; }

    // 0 when `path` may be written (asking before an overwrite when
    // `saving`), else -1.
    int mayWrite(const std::string& path, bool saving);
    // Writes `data` as the file `path` (with the message of a failure); 0
    // or -1. Plain copies of enciphered files are kept from other users.
    int writeOutput(const std::string& path, std::string_view data, unsigned mode = 0644);
    // A work file removed when the call ends.
    void scratch(const std::string& path) { m_scratch.push_back(path); }
    // The message of a failed ZIP stage; -1.
    int zipFailed(bool packing);

private:
    CPkdDoc& m_doc;
    std::optional<cipher::CipherKey> m_key;
    bool m_keyEntered = false;
    std::vector<std::string> m_scratch;
};

int CipherRun::needKey(bool fixed) {
    if (fixed) {
        std::string setting;
        if (platform::readWholeFile(m_doc.prog_dir + std::string(kFixedKeyFile), setting) == 0) {
            setting = setting.substr(0, setting.find_first_of("\r\n"));
            if (cipher::cipherKeyFromEntry(setting)) m_doc.cipher_fixed_key = setting;
        }
        m_key = cipher::cipherKeyFromEntry(m_doc.cipher_fixed_key);
        return m_key ? 0 : -2;
    }
    std::string& entry = m_doc.sys_val[kKeyEntry];
    if (entry.size() >= cipher::kKeyEntryMinLength && entry.substr(entry.size() - 4) == "    ") {
        std::string code;
        if (m_doc.key_prompt && m_doc.key_prompt->AskKeyCode(code)) {
            entry = entry.substr(0, 8) + code;
            m_keyEntered = true;
        }
    }
    m_key = cipher::cipherKeyFromEntry(entry);
    return m_key ? 0 : -2;
}

int CipherRun::mayWrite(const std::string& path, bool saving) {
    platform::UiServices* ui = m_doc.ui;
    unsigned attributes = 0;
    if (platform::getFileAttributes(path, attributes) != 0) return 0;  // a new file
    if (saving) {
        if (!ui || ui->messageBox(res::LoadStringWith(res::kStrOverwriteQuestion, path), "", platform::MB_YESNO) != platform::IDYES) {
            return -1;
        }
    }
    if (attributes & platform::FILE_ATTRIBUTE_READONLY) {
        if (!ui || ui->messageBox(res::LoadStringWith(res::kStrReadOnlyQuestion, path), "", platform::MB_YESNO) != platform::IDYES) {
            return -1;
        }
        platform::setFileAttributes(path, attributes & ~platform::FILE_ATTRIBUTE_READONLY);
    }
    return 0;
}

int CipherRun::writeOutput(const std::string& path, std::string_view data, unsigned mode) {
    if (platform::writeFileAtomic(path, data, mode) == 0) return 0;
    if (m_doc.ui) m_doc.ui->messageBox(res::LoadStringWith(res::kStrCannotWrite, path), "", platform::MB_OK);
    return -1;
}

int CipherRun::zipFailed(bool packing) {
    if (m_doc.ui) {
        std::string text = packing ? std::string(res::LoadStr(res::kStrZipFailed))
                                   : std::string(res::LoadStr(res::kStrMemory)) + " 026";
        m_doc.ui->messageBox(text, "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    return -1;
}

}  // namespace

int CPkdDoc::CipherFileContents(int mode, std::string path, std::string target) {
    bool fixed = false;
    if (mode == 6 || mode == 7) {
        fixed = true;
        mode -= 6;
    } else if (mode > 10) {
        cipher_submode = mode - 10;
        mode = 4;
    }
    std::size_t slash = platform::findLastChar(path, '\\');
    std::size_t dot = extensionDot(path);
    if (slash == platform::npos || dot >= path.size() - 1) return -2;
    std::optional<MarkedForm> form = markedFormOf(path, dot);
    if ((mode == 0 || mode == 2 || !target.empty()) && !form) return -2;
    if (mode == 5 && target.empty()) return -2;

    CipherRun run(*this);
    const std::string tmpDir = prog_dir + "\\TMP";
    platform::createFolder(tmpDir);
    const std::string workStem = tmpDir + "\\PelkadE" + static_cast<char>('0' + text_slot % 10);

    if (mode == 0 || mode == 5) {
        // Decipher (and unpack) into the work file or the target.
        if (form->enciphered && run.needKey(fixed) != 0) return -2;
        std::string data;
        if (platform::readWholeFile(path, data) != 0) return -1;
        std::int64_t mtime = 0;
        platform::getModificationTime(path, mtime);
        open_mtime = mtime;
        if (form->enciphered) cipher::cipherBytes(data.data(), data.size(), 0, run.key(), false);
        std::string output = mode == 5 ? target : workStem + "." + form->plainExt;
        if (form->zipped) {
            codecs::archive::ZipExtraction unpacked = codecs::archive::extractZip(data, tmpDir + "\\PelkadEZ", {0600});
            for (const std::string& written : unpacked.written) run.scratch(written);
            if (!unpacked.error.empty() || unpacked.written.empty()) return run.zipFailed(false);
            const std::string& entry = unpacked.written.front();
            if (mode == 0) output = workStem + entry.substr(extensionDot(entry));
            if (platform::readWholeFile(entry, data) != 0) return -1;
        }
        if (run.writeOutput(output, data, 0600) != 0) return -1;
        platform::setModificationTime(output, mtime);
        src_path = output;
        return run.keyEntered() ? 9 : 0;
    }

    // Encipher or compress into a marked form: mode 2 into the form its
    // path names, the others into the form of the mode.
    const bool zips = mode == 2 ? form->zipped : (mode == 3 || mode == 4 || mode == 8);
    const bool enciphers = mode == 2 ? form->enciphered : (mode == 1 || mode == 3);
    if (enciphers && run.needKey(fixed) != 0) return -2;
    bool keyEntered = run.keyEntered();
    std::string input = path;
    std::string plainExt = path.substr(dot + 1);
    const std::string stem = path.substr(0, dot);
    const bool shownName = stem.size() >= kShownMark.size() &&
                           stem.compare(stem.size() - kShownMark.size(), kShownMark.size(), kShownMark) == 0;
    if (mode == 2) {
        std::string name = SplitPath(stem, 1);
        if (shownName) name.resize(name.size() - kShownMark.size());
        input = tmpDir + "\\" + name + "." + form->plainExt;
        run.scratch(input);
        std::size_t used = static_cast<std::size_t>(std::clamp(text_len, 0, static_cast<int>(text_buf.size())));
        if (run.writeOutput(input, std::string_view(text_buf.data(), used), 0600) != 0) return -1;
    } else if (target.empty() && isMark(plainExt[0])) {
        // A marked input is deciphered first, so it comes out in the
        // requested form.
        int r = CipherFileContents(fixed ? 6 : 0, path, "");
        if (r < 0) return r;
        keyEntered = keyEntered || r == 9;
        input = src_path;
        plainExt = form->plainExt;
    }

    std::string output;
    if (mode == 2) {
        output = path;
    } else {
        char mark = mode == 3 ? '-' : mode == 4 ? '=' : '+';
        output = mode == 8 ? stem + ".rtz" : stem + "." + mark + plainExt;
        if (!target.empty()) output = target;
        if (use_tmp) {
            platform::createFolder(kArchiveStagingFolder);
            output = kArchiveStagingFolder + SplitPath(output, 1);
        }
    }
    if (enciphers && (name_cipher || shownName)) {
        std::string shown = output;
        if (!shownName) shown.insert(extensionDot(shown), kShownMark);
        output = SwitchCipheredName(shown, 0);
    }

    std::string data;
    if (platform::readWholeFile(input, data) != 0) return -1;
    std::int64_t mtime = 0;
    platform::getModificationTime(input, mtime);
    if (mode != 2) open_mtime = mtime;
    if (zips) {
        codecs::archive::ZipArchive packed = codecs::archive::writeDeflatedZip(SplitPath(input, 1), data, mtime);
        if (!packed.error.empty()) return run.zipFailed(true);
        data = std::move(packed.bytes);
    }
    if (enciphers) cipher::cipherBytes(data.data(), data.size(), 0, run.key(), true);
    if (run.mayWrite(output, true) != 0) return -1;
    if (run.writeOutput(output, data) != 0) return -1;
    if (mode != 2) platform::setModificationTime(output, mtime);
    src_path = output;
    return keyEntered ? 9 : 0;
}
