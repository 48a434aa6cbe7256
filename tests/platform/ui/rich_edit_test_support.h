#pragma once
// Helpers of the rich-edit widget tests: a shown control of a fixed size
// on the offscreen platform, Shift-JIS literals, and streaming through the
// control's chunk callback from and into strings.

#include "platform/encoding.h"
#include "platform/ui/rich_edit_ctrl.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace test {

// Shift-JIS bytes of a UTF-8 literal.
inline std::string sjis(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

inline std::unique_ptr<platform::ui::CRichEditCtrl> makeRichEdit(int width = 400, int height = 300) {
    auto ctrl = std::make_unique<platform::ui::CRichEditCtrl>();
    ctrl->resize(width, height);
    ctrl->show();
    QApplication::processEvents();
    return ctrl;
}

// A source the read callback pulls from, `chunk` bytes at most per call.
struct StringSource {
    std::string data;
    std::size_t pos = 0;
    long chunk = 4096;
};

inline DWORD readSource(std::uintptr_t cookie, BYTE* buf, long cb, long* pcb) {
    auto* src = reinterpret_cast<StringSource*>(cookie);
    long n = static_cast<long>(std::min<std::size_t>({static_cast<std::size_t>(cb), static_cast<std::size_t>(src->chunk),
                                                      src->data.size() - src->pos}));
    std::memcpy(buf, src->data.data() + src->pos, static_cast<std::size_t>(n));
    src->pos += static_cast<std::size_t>(n);
    *pcb = n;
    return 0;
}

inline DWORD writeSink(std::uintptr_t cookie, BYTE* buf, long cb, long* pcb) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(cb));
    *pcb = cb;
    return 0;
}

inline long streamIn(platform::ui::CRichEditCtrl& ctrl, unsigned format, std::string data, long chunk = 4096) {
    StringSource src{std::move(data), 0, chunk};
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<std::uintptr_t>(&src);
    es.pfnCallback = readSource;
    return ctrl.StreamIn(format, es);
}

inline std::string streamOut(platform::ui::CRichEditCtrl& ctrl, unsigned format) {
    std::string out;
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<std::uintptr_t>(&out);
    es.pfnCallback = writeSink;
    ctrl.StreamOut(format, es);
    return out;
}

}  // namespace test
