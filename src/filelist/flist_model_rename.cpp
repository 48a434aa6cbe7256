// The rename command: one dialog sets the attributes and the time stamp of
// the marked files, then renames by the name text: a single rename, a bulk
// search-and-replace over the marked names (":old:new" or "/old/new"), or
// the switch between plain and enciphered names ("@Enc", "@Dec", a name
// with "@Enc"). The list is rebuilt after every OK. On an FTP folder the
// server renames each entry (flist_model_entries_ftp.cpp).
//
// No rename replaces an existing entry (the platform's no-replace move): a
// bulk pattern that maps two names to one renames the first and names the
// second in one message after the walk. A new name is one name in the
// folder: one that holds a separator, a control byte, or is "." or "..",
// is refused as the file system would refuse an invalid one.
#include "filelist/flist_model.h"

#include "codecs/cipher/cipher_codec.h"
#include "doc/pkd_doc.h"
#include "doc/text_search.h"
#include "doc/update_mode.h"
#include "platform/clock.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "platform/volume.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <optional>
#include <utility>

namespace {

using namespace platform;

constexpr std::string_view kStoredMark = "#~$_";
constexpr std::string_view kShownMark = "@Enc";
constexpr std::size_t kNameBytes = 256;
constexpr unsigned kChoosableBits = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

enum class RenameMode { single, bulk, encipher, decipher, encipherAs };

// "@Enc" after the first character.
bool hasShownMark(const std::string& name) { return platform::findText(name, kShownMark, 1) != platform::npos; }

// The name split at its last dot: base and extension (with the dot).
std::pair<std::string, std::string> splitExtension(const std::string& name) {
    const std::size_t dot = platform::findLastChar(name, '.');
    if (dot == platform::npos) return {name, ""};
    return {name.substr(0, dot), name.substr(dot)};
}

// The index after the first separator pair of a bulk pattern (":" then ":"
// or "/", or "/" then "/" without any ":"), or npos for none.
std::size_t bulkSeparator(std::string& text) {
    if (text.empty()) return std::string::npos;
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) return text.find_first_of(":/", colon + 1);
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return std::string::npos;
    const std::size_t second = text.find('/', slash + 1);
    if (second != std::string::npos) text[0] = ':';
    return second;
}

// The date fields as a time, when they name an accepted date.
std::optional<std::int64_t> fieldTime(const filelist::RenameFields& f) {
    if (f.year < 1970 || f.year > 3000 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31) return std::nullopt;
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(f.year);
    t.wMonth = static_cast<WORD>(f.month);
    t.wDay = static_cast<WORD>(f.day);
    t.wHour = static_cast<WORD>(f.hour);
    t.wMinute = static_cast<WORD>(f.minute);
    t.wSecond = static_cast<WORD>(f.second);
    return timeOfLocal(t);
}

void setFieldTime(filelist::RenameFields& f, std::int64_t seconds) {
    const std::optional<SYSTEMTIME> t = localTimeOf(seconds);
    if (!t) return;
    f.year = t->wYear, f.month = t->wMonth, f.day = t->wDay;
    f.hour = t->wHour, f.minute = t->wMinute, f.second = t->wSecond;
}

}  // namespace

bool FlistModel::IsValidEntryName(const std::string& name) {
    if (name.empty() || name.size() >= kNameBytes || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); i += charLength(name, i)) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

struct FlistModel::RenameRun {
    filelist::RenameFields fields;
    int marked = 0;
    RenameMode mode = RenameMode::single;
    // The bulk rename's pattern and replacement, compiled once for every
    // marked entry.
    doc::SearchPattern compiled{"", ""};
    int options = 0;
    std::string lastNew;  // the last bulk or cipher rename that succeeded
    std::string refused;  // the names a bulk or cipher rename could not give
};

std::string FlistModel::EntryFolder(int row) const {
    const std::string sub = GetNameSlot(name_slots_2, row);
    return cur_dir + (subfolder_view == 1 && !sub.empty() ? "\\" + sub : "");
}

void FlistModel::OnRename() {
    if (cursor_index < 0 || cursor_index > entry_count) return;
    if (RefuseOnUnmountedShare(cur_dir)) return;
    RenameRun run;
    cursor_name = GetNameSlot(name_slots_1, cursor_index);
    run.fields.name = cursor_name;
    MakeFolderCurrent(EntryFolder(cursor_index));
    run.marked = drive_list_shown ? (entry_marked[static_cast<std::size_t>(cursor_index)] ? 1 : 0) : MarkedCount();
    if (run.marked == 0) return;
    FillRenameFields(run);
    if (!rename_prompt || !rename_prompt->AskRename(run.fields)) return;
    if (!drive_list_shown && !on_ftp) ApplyAttributesAndTimes(run);
    const std::string& text = run.fields.name;
    if (text == "@Enc") run.mode = RenameMode::encipher;
    else if (text == "@Dec") run.mode = RenameMode::decipher;
    else if (hasShownMark(text)) run.mode = RenameMode::encipherAs;
    std::string pattern = text;
    const std::size_t second = bulkSeparator(pattern);
    if (run.mode != RenameMode::single && !codecs::cipher::cipherKeyFromEntry(m_doc.sys_val[kSysCipherKey])) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrNoCipherKey), "", MB_OK);
        return;
    }
    if (run.mode == RenameMode::single && !drive_list_shown && second != std::string::npos) {
        pattern[second] = doc::kRenameSeparator;
        CPkdDoc::DecodeSearchEscapes(&pattern, 2);
        std::string find, replacement;
        run.options = m_doc.PrepareSearchPattern(pattern, &find, &replacement, '*');
        if (run.options == doc::kSearchTooLong) return;
        run.options |= doc::kOptReplace;
        run.compiled = doc::SearchPattern(find, replacement);
        run.mode = RenameMode::bulk;
    }
    if (run.mode == RenameMode::single) {
        if (run.marked == 1) RenameSingleEntry(run);
    } else if (!drive_list_shown) {
        RenameMarkedEntries(run);
    }
    RebuildAfterRename();
}

void FlistModel::FillRenameFields(RenameRun& run) {
    filelist::RenameFields& f = run.fields;
    if (drive_list_shown) {
        f.name = cursor_name.size() <= 5 ? std::string() : cursor_name.substr(3);
        return;
    }
    if (run.marked > 1) {
        f.name = "******";
        return;
    }
    if (on_ftp) return;
    if (entry_extra[static_cast<std::size_t>(cursor_index)] == 0) {
        // No valid listed time: the first second of 1970 in local time.
        setFieldTime(f, 1);
        return;
    }
    const std::string path = m_doc.SwitchCipheredName(EntryPath(cursor_index), 0);
    unsigned attributes = 0;
    std::int64_t seconds = 0;
    if (getFileAttributes(path, attributes) != 0 || getModificationTime(path, seconds) != 0) return;
    f.read_only = attributes & FILE_ATTRIBUTE_READONLY ? 1 : 0;
    f.hidden = attributes & FILE_ATTRIBUTE_HIDDEN ? 1 : 0;
    f.archive = attributes & FILE_ATTRIBUTE_ARCHIVE ? 1 : 0;
    f.system = attributes & FILE_ATTRIBUTE_SYSTEM ? 1 : 0;
    setFieldTime(f, seconds);
}

void FlistModel::ApplyAttributesAndTimes(const RenameRun& run) {
    const filelist::RenameFields& f = run.fields;
    const unsigned chosen = (f.archive ? FILE_ATTRIBUTE_ARCHIVE : 0u) | (f.hidden ? FILE_ATTRIBUTE_HIDDEN : 0u) |
                            (f.system ? FILE_ATTRIBUTE_SYSTEM : 0u);
    const std::optional<std::int64_t> typed = fieldTime(f);
    for (int row = 0; row < list_capacity; ++row) {
        if (!IsMarkedEntry(row) || entry_size[static_cast<std::size_t>(row)] == -2) continue;
        const std::string path = m_doc.SwitchCipheredName(EntryPath(row), 0);
        if (entry_extra[static_cast<std::size_t>(row)] == 0) {
            setFileAttributes(path, chosen);
            if (typed) setModificationTime(path, *typed);
            continue;
        }
        unsigned old = 0;
        if (getFileAttributes(path, old) != 0) continue;
        const bool wasReadOnly = old & FILE_ATTRIBUTE_READONLY;
        unsigned attributes = old & ~static_cast<unsigned>(FILE_ATTRIBUTE_READONLY);
        if (!f.keep_attributes) attributes = (attributes & ~kChoosableBits) | chosen;
        // One file with a date that is not accepted goes to the first
        // moment of 1970; several keep their times.
        std::optional<std::int64_t> time = typed;
        if (!time && run.marked == 1) time = 0;
        // A read-only file's time can be set only while it is writable.
        setFileAttributes(path, attributes);
        if (time) setModificationTime(path, *time);
        if ((f.keep_attributes && wasReadOnly) || (!f.keep_attributes && f.read_only))
            setFileAttributes(path, attributes | FILE_ATTRIBUTE_READONLY);
    }
}

std::string FlistModel::BulkName(const RenameRun& run, const std::string& name) const {
    char out[kNameBytes] = {};
    int textPos = 0, outPos = 0, options = run.options, hitPos[1] = {-1}, hitLen[1] = {-1};
    const int hits = CPkdDoc::SearchText(name.c_str(), out, run.compiled, &textPos, &outPos,
                                         static_cast<int>(name.size()), static_cast<int>(sizeof out) - 1, &options,
                                         hitPos, hitLen, 1, doc::kScanLine);
    if (hits <= 0 || outPos < 0 || outPos >= static_cast<int>(sizeof out)) return {};
    return std::string(out, static_cast<std::size_t>(outPos));
}

std::string FlistModel::CipherName(const RenameRun& run, std::string& oldName) const {
    const auto [base, extension] = splitExtension(oldName);
    switch (run.mode) {
    case RenameMode::encipher: {
        if (platform::findText(oldName, kShownMark) != platform::npos) return {};
        const std::string enciphered = m_doc.CipherFileName(base, 0);
        if (enciphered == base) return {};  // too long to encipher
        return std::string(kStoredMark) + enciphered + extension;
    }
    case RenameMode::decipher: {
        const std::string stored = m_doc.SwitchCipheredName(oldName, 0);
        if (!hasShownMark(oldName) || stored == oldName || base.size() < kShownMark.size()) return {};
        oldName = stored;
        return base.substr(0, base.size() - kShownMark.size()) + extension;
    }
    case RenameMode::encipherAs: {
        const std::string& text = run.fields.name;
        const std::string plain = text.substr(0, platform::findText(text, kShownMark, 1));
        const std::string enciphered = m_doc.CipherFileName(plain, 0);
        if (enciphered == plain) return {};
        oldName = m_doc.SwitchCipheredName(oldName, 0);
        return std::string(kStoredMark) + enciphered + splitExtension(text).second;
    }
    default: return {};
    }
}

void FlistModel::RenameMarkedEntries(RenameRun& run) {
    bool lastOk = false;
    for (int row = 0; row < list_capacity; ++row) {
        if (!IsMarkedEntry(row)) continue;
        std::string oldName = GetNameSlot(name_slots_1, row);
        std::string newName;
        if (run.mode == RenameMode::bulk) {
            newName = BulkName(run, oldName);
            if (newName.empty() || newName == oldName) continue;
            if (hasShownMark(oldName)) {
                oldName = m_doc.SwitchCipheredName(oldName, 0);
                newName = m_doc.SwitchCipheredName(newName, 0);
            }
        } else {
            newName = CipherName(run, oldName);
            if (newName.empty()) continue;
        }
        lastOk = IsValidEntryName(newName) && RenameInFolder(row, oldName, newName);
        if (lastOk) run.lastNew = newName;
        else run.refused += (run.refused.empty() ? "" : "\n") + GetNameSlot(name_slots_1, row) + " -> " + newName;
    }
    if (lastOk) m_doc.ActivePath() = cur_dir + "\\" + run.lastNew;
    if (!run.refused.empty() && m_doc.ui)
        m_doc.ui->messageBox(res::LoadStringWith(res::kStrNotRenamed, run.refused), "Rename", MB_OK | MB_ICONEXCLAMATION);
}

bool FlistModel::RenameInFolder(int row, const std::string& oldName, const std::string& newName) {
    if (on_ftp) return CPkdDoc::IsSafeFtpName(oldName) && RenameOnServer(oldName, newName) == 0;
    const std::string folder = EntryFolder(row);
    return moveFile(folder + "\\" + oldName, folder + "\\" + newName) == 0;
}

void FlistModel::RenameSingleEntry(const RenameRun& run) {
    const std::string& text = run.fields.name;
    bool done = false;
    int row = cursor_index;
    if (drive_list_shown) {
        const std::string drive = cursor_name.substr(0, 2);
        done = setVolumeLabel(drive + "\\", text) == 0;
        if (done) StoreNameSlot(name_slots_1, row, drive + " " + text);
    } else if (on_ftp) {
        done = text == cursor_name || RenameOnServer(cursor_name, text) == 0;
        if (done) StoreNameSlot(name_slots_1, row, text);
    } else {
        for (int r = 0; r < list_capacity; ++r)
            if (IsMarkedEntry(r)) row = r;
        const std::string from = m_doc.SwitchCipheredName(EntryPath(row), 0);
        const std::size_t slash = platform::findLastChar(from, '\\');
        const std::string to = slash == platform::npos ? std::string() : from.substr(0, slash + 1) + text;
        // OK on the unchanged name (a time or attribute change) renames nothing.
        done = IsValidEntryName(text) && !to.empty() && (to == from || moveFile(from, to) == 0);
        if (done) StoreNameSlot(name_slots_1, row, text);
    }
    if (!done) {
        DrawListRows(1);
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrCannotRename), "Rename", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetFrameTitle(text);
    DrawListRows(1);
    m_doc.ActivePath() = cur_dir + "\\" + text;
}

void FlistModel::RebuildAfterRename() {
    const BOOL autoView = m_doc.auto_view;
    m_doc.auto_view = 0;
    if (subfolder_view == 1) m_doc.ActivePath() = cur_dir;
    m_doc.update_mode = doc::kUpdateListRebuild;
    OnUpdate();
    m_doc.auto_view = autoView;
}
