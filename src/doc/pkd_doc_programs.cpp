// Starting other programs: the one start wrapper, the launcher that opens a
// file with the program of its type, run-and-exit, and the schedule editor
// in a second copy, and the association import. The automatic placement
// of the started program's window beside the frame is not done: the
// system cannot look through other programs' windows here, so a program
// started under it is left where the window system puts it.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"

#include "doc/program_text.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shared_block.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>

namespace {

// The extension whose association gives each per-type program (entry 6,
// the browser, has none).
constexpr const char* kAssociationExtensions[10] = {"", ".ppt", ".doc", ".xls", ".rtf", ".pdf", "", ".jpg", ".mid", ".wma"};

// The program entry of a file under the automatic placement, by its
// program class (pictures one class; the PDF, MIDI and media classes use
// their table entries); 0 for a file of no class.
int placedProgramEntry(int kind) {
    using namespace convert;
    if (isImageKind(kind)) return 7;
    if ((kind >= kKindPowerPoint && kind <= kKindRichText) || kind == kKindHtml || kind == kKindPlainReserved)
        return kind;
    if (kind == kKindPdf) return 5;
    if (kind == kKindMidi) return 8;
    if (kind >= kKindWave && kind <= kKindMpeg) return 9;
    return 0;
}

// The folder part of a path, without its last backslash.
std::string folderOf(const std::string& path) {
    const std::size_t slash = platform::findLastChar(path, '\\');
    return slash == platform::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void CPkdDoc::RegisterProgramCommands() {
    m_commands.add(res::kCmdExitAndRun, [this] { OpenWithAppAndExit(); });
    m_commands.add(res::kCmdEditSchedule, [this] { OnEditSchedule(); });
    m_commands.add(res::kCmdAutoAssociations, [this] {
        OnAutoAssociations();
        SaveSysSettings();
    });
}

int CPkdDoc::RunProgram(std::string file, std::string parameters, std::string folder, int elevate, int show) {
    platform::ShellRequest request;
    request.verb = elevate == 1 ? "runas" : "open";
    request.file = std::move(file);
    request.parameters = std::move(parameters);
    request.directory = std::move(folder);
    request.show = show;
    return process_starter->start(request);
}

int CPkdDoc::ProgramEntryOfKind(int kind) {
    using namespace convert;
    if (kind >= kKindPowerPoint && kind <= kKindPlainReserved) return kind;
    if (kind == kKindPdf) return 5;
    if (isImageKind(kind)) return 7;
    if (kind == kKindXlsx) return 3;
    if (kind == kKindDocx) return 2;
    if (kind == kKindPptx) return 1;
    if (kind == kKindMidi) return 8;
    if (kind >= kKindWave && kind <= kKindAudioSummary) return 9;
    return 0;
}

int CPkdDoc::ScheduleCounter() const { return m_instanceBlock ? m_instanceBlock->scheduleCounter() : 0; }

int CPkdDoc::OpenWithAssociatedApp(std::string path) {
    const doc::ProgramCall call = doc::splitProgramCall(path, [](const std::string& program) {
        return platform::pathExists(program) && !platform::isFolder(program);
    });
    path = call.file;

    const int prepared = CipherFileContents(0, path, "");
    if (prepared == -1) return -1;
    if (prepared == 0 || prepared == 9) {
        const std::optional<std::string> name = doc::plainWorkName(SplitPath(path, 1));
        if (!name) return -2;
        const std::string copy = prog_dir + "\\TMP\\TMP_" + *name;
        platform::deleteFile(copy);
        if (platform::moveFile(src_path, copy) != 0) return -1;
        path = copy;
    }
    if (path.rfind(prog_dir + "\\TMP\\TMP_", 0) == 0)
        platform::setFileAttributes(path, platform::FILE_ATTRIBUTE_READONLY | platform::FILE_ATTRIBUTE_HIDDEN);

    const int keptKind = doc_kind;
    const int entry = ProgramEntryOfKind(FileTypeOfName(path));
    const std::string quoted = doc::quoteIfBlank(path);
    if (auto_flag > 0) {
        OpenWithExternalApp(quoted, 4);
        doc_kind = keptKind;
        return 1;
    }
    const std::string program = entry > 0 ? sys_val[entry] : std::string();
    int result;
    int failure = res::kStrTableProgramCannotStart;
    if (entry > 0 && !program.empty() && program != "default") {
        if (entry == 6 && program.find("LaunchWinApp.exe") != std::string::npos)
            result = RunProgram(path, "", "", 0, platform::kShowNormal);
        else  // the browser too starts as "open": nothing is elevated
            result = RunProgram(program, quoted, "", entry == 6 ? 0 : fshell, platform::kShowPlain);
    } else {
        failure = res::kStrAssociationCannotStart;
        result = RunProgram(path, call.parameters, "", fshell, platform::kShowPlain);
    }
    if (result <= 32) {
        auto_flag = -1;
        if (result == platform::kShellAccessDenied) {
            if (ui) ui->messageBox(res::LoadStr(res::kStrExecutionRefused), "", platform::MB_OK);
            process_starter->start({"explore", folderOf(path), "", "", platform::kShowPlain});
        } else if (ui) {
            ui->messageBox(res::LoadStr(failure), "", platform::MB_OK);
        }
    }
    doc_kind = keptKind;
    return 1;
}

int CPkdDoc::OpenWithExternalApp(std::string target, int mode) {
    if (mode == 1) {
        if (RunProgram(target, "", "", 0, platform::kShowPlain) <= 32 && ui)
            ui->messageBox(res::LoadStr(res::kStrBrowserCannotStart), "", platform::MB_OK);
        return 0;
    }
    if (target.rfind("file://", 0) == 0) target.erase(0, 7);
    const std::string path = doc::unquoted(target);
    const int entry = placedProgramEntry(FileTypeOfName(path));
    std::string program = entry > 0 ? sys_val[entry] : std::string();
    std::replace(program.begin(), program.end(), '/', '\\');
    const bool ownProgram = !program.empty() && program != "default";
    // The browser, like every program, starts as "open": nothing is elevated.
    const int elevate = entry == 6 ? 0 : fshell;
    const int result = ownProgram ? RunProgram(program, target, "", elevate, platform::kShowPlain)
                                  : RunProgram(path, "", "", elevate, platform::kShowPlain);
    if (result > 32) return 0;
    side_view = 0;
    if (entry == 5) return 0;  // a PDF viewer that did not start is not reported
    if (ui) {
        const int message = entry > 0 ? res::kStrTableProgramCannotStart : res::kStrAssociationCannotStart;
        ui->messageBox(std::string(res::LoadStr(message)) + "\r\n " + path, "", platform::MB_OK);
    }
    return 0;
}

void CPkdDoc::OpenWithAppAndExit() {
    const std::string path = active_side == 1 ? cur_path_1 : cur_path_2;
    const int keptAuto = auto_flag;
    auto_flag = 0;
    OpenWithAssociatedApp(path);
    const bool failed = auto_flag == -1;
    auto_flag = keptAuto;
    if (!failed && post_close) post_close();
}

void CPkdDoc::OnEditSchedule() {
    if (RunProgram(own_program, sys_val[0] + "#R", "", fshell, platform::kShowNormal) < 33 && ui)
        ui->messageBox(res::LoadStr(res::kStrCannotStart), "", platform::MB_OK);
}

std::string CPkdDoc::DefaultBrowserCommand() { return platform::browserProgram(); }

void CPkdDoc::OnAutoAssociations() {
    for (int entry = 1; entry <= 9; ++entry) {
        if (entry == 6) {
            sys_val[6] = DefaultBrowserCommand();
            continue;
        }
        const std::string command = platform::openCommandOfExtension(kAssociationExtensions[entry]);
        if (!command.empty()) sys_val[entry] = doc::programOfOpenCommand(command);
    }
}
