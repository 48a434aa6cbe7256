#include "filelist/plain_signature.h"

namespace filelist {

namespace {

using namespace std::string_view_literals;

struct SignatureRow {
    std::string_view extensions[5];
    std::string_view signatures[3];
    std::size_t offset = 0;  // where the signatures stand
};

// The encipher-only kinds of the batch, and the other pictures and
// archives a user enciphers.
constexpr SignatureRow kRows[] = {
    {{"jpg", "jpeg"}, {"\xFF\xD8\xFF"sv}},
    {{"png"}, {"\x89PNG\r\n\x1A\n"sv}},
    {{"gif"}, {"GIF87a"sv, "GIF89a"sv}},
    {{"docx", "xlsx", "xlsm", "pptx", "pptm"}, {"PK\x03\x04"sv}},
    {{"zip"}, {"PK\x03\x04"sv, "PK\x05\x06"sv}},
    // A placeable metafile, or a plain one in memory or on disk.
    {{"wmf"}, {"\xD7\xCD\xC6\x9A"sv, "\x01\x00\x09\x00"sv, "\x02\x00\x09\x00"sv}},
    {{"emf"}, {" EMF"sv}, 40},
    {{"bmp"}, {"BM"sv}},
    {{"pdf"}, {"%PDF"sv}},
};

}  // namespace

PlainSignature checkPlainSignature(std::string_view extension, std::string_view bytes) {
    for (const SignatureRow& row : kRows) {
        bool named = false;
        for (std::string_view e : row.extensions) named = named || (!e.empty() && e == extension);
        if (!named) continue;
        if (bytes.size() < row.offset) return PlainSignature::differs;
        const std::string_view at = bytes.substr(row.offset);
        for (std::string_view s : row.signatures)
            if (!s.empty() && at.substr(0, s.size()) == s) return PlainSignature::matches;
        return PlainSignature::differs;
    }
    return PlainSignature::unknown;
}

}  // namespace filelist
