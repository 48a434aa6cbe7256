// The file-open dispatcher's copy of a file on a network share that
// nothing on the host has mounted: the file is copied whole into the work
// folder and the copy is opened, as a download from an FTP pseudo-drive is.
#include "doc/pkd_doc.h"

#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/share_folder.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

std::string CPkdDoc::CopyShareFile(const std::string& unc) {
    const std::size_t slash = platform::findLastChar(unc, '\\');
    platform::createFolder(prog_dir + "\\TMP");
    const std::string local = prog_dir + "\\TMP\\" + unc.substr(slash + 1);
    const platform::HostPath target = platform::toHostPath(local);
    if (!target || platform::copyShareFile(unc, target.path) != 0) {
        std::string message = res::LoadString(res::kStrCannotOpen);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
        if (ui) ui->setStatusText(platform::kPaneMessage, message);
        return "";
    }
    return local;
}
