#include "platform/dynamic_library.h"

#include "platform/program_folder.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

DynamicLibrary::DynamicLibrary(const std::string& fileName) {
    if (fileName.empty() || fileName.find('/') != std::string::npos) return;
    // A path with a '/' makes dlopen load exactly that file, never one
    // found on the library search path.
    std::string path = programFolderHost() + "/" + fileName;
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

DynamicLibrary::~DynamicLibrary() {
    if (m_handle) dlclose(m_handle);
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        if (m_handle) dlclose(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void* DynamicLibrary::entry(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

}  // namespace platform
