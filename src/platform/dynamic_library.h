#pragma once
// A shared library loaded from the program folder (the archiver libraries
// under their Linux names). A library that is missing or cannot be loaded
// gives an empty handle and no message: the system's own code serves then.

#include <string>

namespace platform {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    // Loads the file of this name from platform::programFolderHost(). A name
    // holding '/' is refused, so nothing outside the folder is loaded.
    explicit DynamicLibrary(const std::string& fileName);
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }

    // The address of an exported entry; nullptr when absent or not loaded.
    void* entry(const char* name) const;
    // The entry as a function pointer of type F.
    template <class F>
    F function(const char* name) const {
        return reinterpret_cast<F>(entry(name));
    }

private:
    void* m_handle = nullptr;
};

}  // namespace platform
