/*
 * Turns the server options into the script's command line, leaving out flags for settings the
 * script needs no word about.
 */
#include "support/ftp_server.h"

#include <utility>
#include <vector>

namespace test {

namespace {

std::vector<std::string> argumentsOf(const FtpServerOptions& o) {
    std::vector<std::string> args = {"--root", o.root};
    if (!o.user.empty()) args.insert(args.end(), {"--user", o.user, "--password", o.password});
    if (o.anonymous) args.push_back("--anonymous");
    if (!o.utf8Names) args.push_back("--cp932");
    if (!o.mlsd) args.push_back("--no-mlsd");
    if (!o.listing.empty()) args.insert(args.end(), {"--listing", o.listing});
    if (o.endlessListing) args.push_back("--endless-listing");
    if (!o.listingFolder.empty()) args.insert(args.end(), {"--listing-folder", o.listingFolder});
    if (o.rate > 0) args.insert(args.end(), {"--rate", std::to_string(o.rate)});
    return args;
}

}  // namespace

// The arguments are built from m_options, not from the moved-from parameter; this needs m_options
// declared before m_process in the class.
FtpServer::FtpServer(FtpServerOptions options)
    : m_options(std::move(options)), m_process("ftp_server.py", argumentsOf(m_options)) {}

}  // namespace test
