#pragma once
// A full disk for the save tests: a tmpfs of 64 KB mounted on a new
// folder for the life of the object. Mounting needs root; where it is
// refused, mounted() is false and the test skips with refusal().
// FullDiskFixture<F> mounts one on the folder "small" of F's files.

#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace test {

class SmallTmpfs {
public:
    explicit SmallTmpfs(std::string folder) : m_folder(std::move(folder)) {
        ::mkdir(m_folder.c_str(), 0755);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!m_mounted) m_refusal = std::string("mounting a tmpfs was refused: ") + std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (m_mounted) ::umount(m_folder.c_str());
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& refusal() const { return m_refusal; }

private:
    std::string m_folder;
    bool m_mounted = false;
    std::string m_refusal;
};

template <class Fixture>
class FullDiskFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        m_disk.emplace(this->files / "small");
        if (!m_disk->mounted()) GTEST_SKIP() << m_disk->refusal();
    }
    void TearDown() override {
        m_disk.reset();
        Fixture::TearDown();
    }

private:
    std::optional<SmallTmpfs> m_disk;
};

}  // namespace test
