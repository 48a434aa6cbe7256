#pragma once
// A fresh host folder for one test, removed with everything in it at the
// end, and the host file helpers of the tests.

#include <string>
#include <vector>

namespace test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // Host path of a name inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Writes `data` to a host file, creating or replacing it.
void writeHostFile(const std::string& path, const std::string& data);
// The whole content of a host file ("" when missing).
std::string readHostFile(const std::string& path);
bool hostFileExists(const std::string& path);
// The host paths of the regular files in a folder, sorted.
std::vector<std::string> filesIn(const std::string& folder);

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had;
};

}  // namespace test
