// The lowest layer of the copy engine: one file transferred (locally, from
// a share nothing has mounted through the network, or through the FTP
// connection when either side lies on an FTP pseudo-drive)
// with Esc to stop, and the decision that follows a first attempt that did
// not overwrite: the questions before an existing target is replaced, the
// update-only rule, and the error shown. An existing target, local or on
// the server, is never replaced without a Yes.
#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/error_codes.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "platform/share_folder.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>
#include <ctime>

namespace {

// Seconds the source may be older than its target and still count as newer.
constexpr std::int64_t kOlderSlack = 3;

std::string transferText(const std::string& source, const std::string& target) {
    return res::LoadString(res::kStrTransferring) + "  " + source + " --> " + target;
}

// "\n %m/%d '%y %H:%M\n\n" of a time, local.
std::string ageLine(std::int64_t seconds) {
    // The longest result, such as "\n 12/31 '99 23:59\n\n", has 19 characters, so the buffer of 40
    // cannot run short.
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[40];
    std::strftime(text, sizeof text, "\n %m/%d '%y %H:%M\n\n", &tm);
    return text;
}

}  // namespace

// Without a live connection a pseudo-drive path answers false here and is handled like a local
// path. True also guarantees that ftp_conn is set, which FtpTransfer relies on.
bool FlistModel::OnFtpPath(const std::string& path) const {
    return m_doc.ftp_connected == 1 && m_doc.ftp_conn && m_doc.FtpDriveOfPath(path) != 0;
}

bool FlistModel::StopRequested() { return CheckEscAbort() != 0; }

// Finds the modification time of a file on either side, and so also tells whether it is there. A
// server file has no direct query here: its parent folder is listed and searched.
bool FlistModel::TargetTime(const std::string& path, std::int64_t& seconds) const {
    if (!OnFtpPath(path)) return platform::getModificationTime(path, seconds) == platform::kOk;
    const std::string name = FileNameOfPath(path);
    // Cutting off just the name leaves the trailing separator on the folder.
    const std::string folder = path.substr(0, path.size() - name.size());
    try {
        const platform::FtpListing listing = m_doc.ftp_conn->List(m_doc.FtpServerPathOf(folder), m_doc.FtpListBounds());
        // The name must match exactly, case included, and a folder of the same name does not
        // count.
        for (const platform::FtpEntry& e : listing.entries)
            if (!e.isDirectory && e.name == name) {
                seconds = e.mtime;
                return true;
            }
    } catch (const platform::InternetError&) {
    }
    return false;
}

// Returns 1 when the file was copied and also when Esc stopped it, so that callers neither retry
// nor report a stop; copy_aborted tells the two apart. 0 means failure, with the code in
// last_error.
int FlistModel::CopyOneFile(std::string source, std::string target, int failIfExists) {
    if (StopRequested()) {
        copy_aborted = 1;
        return 1;
    }
    // Both names are switched before anything else uses them, so the status text, the FTP test and
    // the copy all see the same names.
    source = m_doc.SwitchCipheredName(source, 0);
    target = m_doc.SwitchCipheredName(target, 0);
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, transferText(source, target));
    if (OnFtpPath(source) || OnFtpPath(target)) return FtpTransfer(source, target, failIfExists);
    const std::string shown = FileNameOfPath(source);
    // Called during a local or share copy with the byte counts so far; returning false stops it.
    // The shift by 10 turns bytes into KB: 1536000 becomes 1500.
    const platform::CopyProgress progress = [this, &shown](std::uint64_t copied, std::uint64_t total) {
        char text[400];
        std::snprintf(text, sizeof text, " %llu KB / %llu KB  (Push ESC to Stop)   %s",
                      static_cast<unsigned long long>(copied >> 10), static_cast<unsigned long long>(total >> 10),
                      shown.c_str());
        if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, text);
        if (!StopRequested()) return true;
        copy_aborted = 1;
        return false;
    };
    const auto copy = [&](bool refuseExisting) {
        if (!platform::isUnmountedSharePath(source)) return platform::copyFile(source, target, refuseExisting, progress);
        // A file of a share nothing has mounted is read through the network.
        const platform::HostPath host = platform::toHostPath(target);
        // A target that cannot be turned into a host path gives its conversion error as the result
        // of the copy.
        return host ? platform::copyShareFile(source, host.path, refuseExisting, progress) : host.error;
    };
    last_error = copy(failIfExists != 0);
    if (last_error == platform::kErrorRequestAborted) return 1;
    // Only an overwriting copy gets a second attempt. A refusing one must hand back its first
    // error, because ConfirmOverwrite chooses its questions by that code.
    if (last_error != platform::kOk && failIfExists == 0) last_error = copy(false);
    if (last_error == platform::kErrorRequestAborted) return 1;
    if (last_error == platform::kOk && m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    return last_error == platform::kOk ? 1 : 0;
}

// Needs at least one side on the FTP drive. Unlike the local branch it makes a single attempt and
// does not poll Esc once it has started.
int FlistModel::FtpTransfer(const std::string& source, const std::string& target, int failIfExists) {
    platform::FtpConnection& ftp = *m_doc.ftp_conn;
    last_error = platform::kOk;
    try {
        if (OnFtpPath(target)) {
            // A server file is replaced only once the user said so, as a
            // local one is: the first attempt refuses an existing name.
            std::int64_t ignored = 0;
            if (failIfExists != 0 && TargetTime(target, ignored)) {
                last_error = platform::kErrorFileExists;
                return 0;
            }
            std::string local = source;
            // Between two server paths the file goes through a local temporary file: download
            // first, then upload.
            if (OnFtpPath(source)) {
                local = m_doc.prog_dir + "\\TMP\\PelkadTmp.tmp";
                // The download below refuses an existing file, so a leftover of an earlier
                // transfer has to go first; its attributes are cleared so that a read-only mark
                // does not block the deletion.
                platform::setFileAttributes(local, 0);
                platform::deleteFile(local);
                ftp.GetFile(m_doc.FtpServerPathOf(source), local, true);
            }
            ftp.PutFile(local, m_doc.FtpServerPathOf(target));
        } else {
            ftp.GetFile(m_doc.FtpServerPathOf(source), target, failIfExists != 0);
        }
    } catch (const platform::InternetError& e) {
        // An exception without a code must not leave last_error at kOk, because OverwriteFailed
        // takes kOk as nothing to report.
        last_error = e.error() != 0 ? e.error() : platform::kErrorNotReady;
        return 0;
    }
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    return 1;
}

// Compares source and target time. A nonzero copy_time stands for the source's time and saves
// reading it. If either time cannot be read the answer is older, which leads to the more careful
// question.
FlistModel::AgeClass FlistModel::AgeOf(const std::string& source, const std::string& target) const {
    std::int64_t from = copy_time, to = 0;
    if (from == 0 && !TargetTime(source, from)) return AgeClass::older;
    if (!TargetTime(target, to)) return AgeClass::older;
    if (from == to) return AgeClass::same;
    // With a source time of 100, a target time of 102 still gives newer (103 > 102), while 103
    // gives older.
    return from + kOlderSlack > to ? AgeClass::newer : AgeClass::older;
}

int FlistModel::AskText(const std::string& text, const std::string& caption, unsigned flags) {
    // With no user interface each question counts as cancelled, so nothing is replaced unasked.
    return m_doc.ui ? m_doc.ui->messageBox(text, caption, flags) : platform::IDCANCEL;
}

// Ends the handling of one file without a transfer. copy_time is cleared so that the next file is
// not judged by this one's time.
int FlistModel::SkipFile() {
    copy_time = 0;
    return 0;
}

// Yes sets all_confirmed to 1 and ends the question per file; No sets 2, which keeps that question
// but stops this one from coming back. Cancel sets transfer_state to 1.
void FlistModel::AskOverwriteAll(const std::string& caption) {
    const int answer = AskText(res::LoadString(res::kStrOverwriteAll), caption, platform::MB_YESNOCANCEL);
    if (answer == platform::IDYES) all_confirmed = 1;
    else if (answer == platform::IDNO) all_confirmed = 2;
    else transfer_state = 1;
}

// No skips just this file, while Cancel or a closed box also sets transfer_state to 1.
bool FlistModel::AskOverwriteOne(const std::string& target, const std::string& caption) {
    const int answer = AskText(res::LoadStringWith(res::kStrOverwriteFile, target), caption, platform::MB_YESNOCANCEL);
    if (answer == platform::IDYES) return true;
    if (answer != platform::IDNO) transfer_state = 1;
    return false;
}

// Takes the error of the refusing first attempt in err. Returns 0 for a skipped or failed file, 1
// for a completed move and 2 for a copy.
int FlistModel::ConfirmOverwrite(const std::string& source, const std::string& target, int err, int move,
                                 int count) {
    // A local source is read afresh in AgeOf; for a server source a time already in copy_time is
    // kept, which avoids another listing.
    if (!OnFtpPath(source)) copy_time = 0;
    const bool exists = err == platform::kErrorFileExists || err == platform::kErrorAccessDenied;
    const AgeClass age = AgeOf(source, target);
    const std::string caption = res::LoadString(move ? res::kStrMoveFile : res::kStrCopyFile);
    // The update-only rule covers copies, not moves, and asks nothing: a source of the same age or
    // older is skipped.
    if (move == 0 && m_doc.copy_newer == 1 && exists)
        return age == AgeClass::newer ? OverwriteTransfer(source, target, move, caption) : SkipFile();
    if (all_confirmed == 0 && count > 1 && exists) AskOverwriteAll(caption);
    // State 9 records an earlier No to replacing by an older file; the run still goes on.
    const bool going = transfer_state == 0 || transfer_state == 9;
    if (all_confirmed != 1) {
        if (!going || !exists) return ErrorBox(target, caption, err);
        if (!AskOverwriteOne(target, caption)) return SkipFile();
    } else if (!going || err != platform::kErrorFileExists) {
        return ErrorBox(target, caption, err);
    }
    // Replacing by an older file needs its own Yes, even after a Yes for all files.
    if (age == AgeClass::older) {
        std::int64_t from = copy_time, to = 0;
        if (from == 0) TargetTime(source, from);
        TargetTime(target, to);
        const std::string text = target + ageLine(to) + source + ageLine(from) + res::LoadString(res::kStrReplaceByOlder);
        const int answer = AskText(text, caption, platform::MB_YESNOCANCEL);
        if (answer == platform::IDNO) transfer_state = 9;
        else if (answer != platform::IDYES) transfer_state = 1;
        // A Yes replaces this file even after an earlier No.
        if (answer != platform::IDYES) return SkipFile();
        return OverwriteTransfer(source, target, move, caption);
    }
    // The older case has returned above, so after an earlier No this skips files of equal age.
    if (transfer_state == 9 && age != AgeClass::newer) return SkipFile();
    return OverwriteTransfer(source, target, move, caption);
}

int FlistModel::OverwriteTransfer(const std::string& source, const std::string& target, int move,
                                  const std::string& caption) {
    const int abortedBefore = copy_aborted;
    bool done = CopyOneFile(source, target, 0) != 0;
    // A full disk or a denied access is reported at once; other errors get one more call.
    if (!done && last_error != platform::kErrorDiskFull && last_error != platform::kErrorAccessDenied)
        done = CopyOneFile(source, target, 0) != 0;
    if (!done) return OverwriteFailed(target, caption);
    if (move == 0) return 2;
    // A stopped copy also came back as done. This check keeps the source from being removed after
    // an incomplete copy.
    if (copy_aborted != abortedBefore) return SkipFile();
    // The target is already written at this point; when the source cannot be removed both files
    // remain and the move counts as not done.
    if (m_doc.RemoveFile(source, force_delete, on_ftp) == -1) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrCannotRemoveSource), caption, platform::MB_OK);
        return SkipFile();
    }
    return 1;
}

std::string FlistModel::WriteFailureText(const std::string& target, int code) {
    if (code == platform::kErrorDiskFull) return res::LoadString(res::kStrDiskFull);
    if (code == platform::kErrorAccessDenied) return res::LoadStringWith(res::kStrCannotWrite, target);
    return res::LoadStringWith(res::kStrCannotCopyMove, target) + " (" + std::to_string(code) + ")";
}

int FlistModel::OverwriteFailed(const std::string& target, const std::string& caption) {
    if (last_error == platform::kOk) return SkipFile();
    const std::string text = WriteFailureText(target, last_error);
    // An update run counts its failures instead of halting at a box for each.
    if (m_doc.copy_newer == 1) ++update_skipped;
    else if (AskText(text, caption, platform::MB_OKCANCEL) != platform::IDOK) transfer_state = 1;
    return SkipFile();
}

// OK goes on with the next file and Cancel sets transfer_state to 1; this file is given up either
// way.
int FlistModel::ErrorBox(const std::string& target, const std::string& caption, int err) {
    // A full disk says so, whether or not a target was there before.
    const std::string text = err == platform::kErrorDiskFull ? res::LoadString(res::kStrDiskFull)
                                                             : res::LoadStringWith(res::kStrCannotCopyMove, target);
    if (AskText(text, caption, platform::MB_OKCANCEL) != platform::IDOK)
        transfer_state = 1;
    return SkipFile();
}
