// The text search engine as one process, for the benchmark against
// grep -F -c: the file is opened as the document opens it (its path mapped
// by the platform layer) and read whole with one read into a text buffer,
// the typed text goes through the escape decoding and the preparation of
// the find command, and one counting walk counts every hit. Prints the
// number of hits.
//   text_search_run FILE TEXT [-i]
// TEXT is Shift-JIS, as the find dialog hands it to the search (grep gets
// the same bytes); -i ignores case ("nc:"). Nothing else is loaded: the
// search itself converts no text.

#include "engine_count.h"
#include "platform/file.h"
#include "platform/host_path.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The text buffer: the document keeps one and reuses it, so its pages are
// touched once in the program's life. A fresh process would pay a fault
// for every 4 KB page of it on each run; backed by 2 MB pages where the
// system grants them on request, it pays a few.
class TextBuffer {
public:
    explicit TextBuffer(std::size_t size) {
        constexpr std::size_t kHuge = 2u << 20;
        m_mapped = (size / kHuge + 2) * kHuge;
        void* p = mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            m_mapped = 0;
            return;
        }
        m_base = static_cast<char*>(p);
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(m_base);
        m_data = m_base + ((kHuge - at % kHuge) % kHuge);
        madvise(m_data, size, MADV_HUGEPAGE);  // a hint: refused, the 4 KB pages serve
    }
    ~TextBuffer() {
        if (m_base) munmap(m_base, m_mapped);
    }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    char* data() const { return m_data; }

private:
    std::size_t m_mapped = 0;
    char* m_base = nullptr;
    char* m_data = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: text_search_run FILE TEXT [-i]\n");
        return 2;
    }
    platform::File file(platform::toSystemPath(argv[1]), platform::File::Mode::Read);
    const std::int64_t size = file.isOpen() ? file.size() : -1;
    if (size < 0 || size > INT32_MAX) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    TextBuffer text(static_cast<std::size_t>(size));
    if (!text.data()) {
        std::fprintf(stderr, "no memory for %s\n", argv[1]);
        return 2;
    }
    const std::size_t got = file.read(text.data(), static_cast<std::size_t>(size));
    if (file.error() != 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string typed = (argc > 3 && std::strcmp(argv[3], "-i") == 0 ? "nc:" : "") + std::string(argv[2]);
    std::printf("%ld\n", bench::countWithEngine(std::string_view(text.data(), got), typed));
    return 0;
}
