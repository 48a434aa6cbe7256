#pragma once
// A real HTTP server for tests (python's file server, http_server.py) on
// 127.0.0.1 serving a host folder: "/dir" redirects to "/dir/", a missing
// file gets a 404 page; each of `brokenPaths` answers with a body that
// breaks off midway. Started by the constructor, stopped by the destructor.

#include "support/server_process.h"

#include <string>
#include <vector>

namespace test {

class HttpServer {
public:
    explicit HttpServer(const std::string& root, const std::vector<std::string>& brokenPaths = {})
        : m_process("http_server.py", argumentsOf(root, brokenPaths)) {}

    int port() const { return m_process.port(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }

private:
    static std::vector<std::string> argumentsOf(const std::string& root, const std::vector<std::string>& broken) {
        std::vector<std::string> args = {"--root", root};
        for (const std::string& path : broken) args.insert(args.end(), {"--broken", path});
        return args;
    }
    ServerProcess m_process;
};

}  // namespace test
