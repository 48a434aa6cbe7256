// The document's FTP access as the file-open dispatcher uses it: releasing
// the connection, and the download of a file on an FTP pseudo-drive into
// the work folder. The download is a short entry until the FTP transfer is
// built: it fetches nothing and says that no connection could be made.
#include "doc/pkd_doc.h"

#include "platform/internet.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

std::string CPkdDoc::DownloadFtpFile(std::string) {
    if (ui) ui->setStatusText(0, res::LoadStr(res::kStrCannotConnect));
    return "";
}

void CPkdDoc::CloseInternet() {
    ftp_conn.reset();
    inet_session.reset();
    ftp_connected = 0;
}
