#include "app/doc_services_impl.h"

#include "app/main_frame.h"
#include "doc/pkd_doc.h"
#include "platform/process.h"

#include <vector>

namespace app {

void DocServicesImpl::OpenFileByType(const std::string& path, int mode) { m_doc.OpenFileByType(path, mode); }

void DocServicesImpl::OpenAddress(const std::string& address) {
    if (!address.empty()) platform::shellExecute("open", address, std::vector<std::string>{}, "");
}

}  // namespace app
