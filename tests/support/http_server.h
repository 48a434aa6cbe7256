#pragma once
// A real HTTP server for tests (python's file server, http_server.py) on
// 127.0.0.1 serving a host folder: "/dir" redirects to "/dir/", a missing
// file gets a 404 page. Started by the constructor, stopped by the destructor.

#include "support/server_process.h"

#include <string>

namespace test {

class HttpServer {
public:
    explicit HttpServer(const std::string& root) : m_process("http_server.py", {"--root", root}) {}

    int port() const { return m_process.port(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }

private:
    ServerProcess m_process;
};

}  // namespace test
