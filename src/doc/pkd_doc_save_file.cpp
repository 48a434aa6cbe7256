// The plain write of a save: the shrink question, the read-only question,
// then the bytes of the save kind written to a temporary beside the target
// and renamed into place with the target's permissions. A failed write
// (a full disk, a folder that cannot be written) leaves the old file whole
// and is told; the result is 1 then.
#include "doc/pkd_doc.h"

#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// A shrink by more than this asks first.
constexpr std::uint64_t kShrinkAsked = 2000;

}  // namespace

std::string CPkdDoc::FormatSizeChange(std::uint64_t oldSize, std::uint64_t newSize) {
    char text[96];
    const long long difference = static_cast<long long>(oldSize) - static_cast<long long>(newSize);
    std::snprintf(text, sizeof text, "\n    %llu  -->  %llu  ( - %lld)", static_cast<unsigned long long>(oldSize),
                  static_cast<unsigned long long>(newSize), difference);
    return std::string(res::LoadStr(res::kStrBigChangeQuestion)) + text;
}

int CPkdDoc::WriteSavedText(const std::string& target, int saveKind, int mode) {
    const std::size_t used = static_cast<std::size_t>(std::clamp(text_len, 0, static_cast<int>(text_buf.size())));
    std::uint64_t oldSize = 0;
    if (platform::getFileSize(target, oldSize) == 0 && oldSize > used + kShrinkAsked &&
        AskText(FormatSizeChange(oldSize, used), platform::MB_YESNO) != platform::IDYES)
        return 1;
    unsigned attributes = 0;
    if (platform::getFileAttributes(target, attributes) == 0 && (attributes & platform::FILE_ATTRIBUTE_READONLY)) {
        if (AskText(res::LoadStringWith(res::kStrReadOnlyQuestion, target), platform::MB_YESNO) != platform::IDYES) return 1;
        if (platform::setFileAttributes(target, attributes & ~platform::FILE_ATTRIBUTE_READONLY) != 0) {
            AskText(res::LoadStringWith(res::kStrCannotWrite, target), platform::MB_OK);
            return 1;
        }
    }
    std::string_view text(text_buf.data(), used);
    if (saveKind > 2 && src_view == 2) {
        if (!text.empty() && text[0] == '*') text.remove_prefix(std::min<std::size_t>(3, text.size()));
        if (vrule) saveKind = 9;
    }
    std::string storage;
    const int error =
        platform::writeFileAtomic(target, SavedTextBytes(text, saveKind, mode, src_view, storage), KeptFileMode(target));
    if (error == 0) return 0;
    ShowWriteFailure(error, target);
    return 1;
}

void CPkdDoc::ShowWriteFailure(int error, const std::string& target) {
    AskText(res::LoadStringWith(error == platform::kErrorDiskFull ? res::kStrSaveDiskFull : res::kStrCannotWrite, target),
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
}
