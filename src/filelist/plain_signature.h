#pragma once
// Whether the bytes a file was deciphered into look like the format its
// plain extension names. The content cipher has no check value, so for a
// file enciphered without its compressed stage this is what tells a wrong
// key: the enciphered bytes of a picture or an Office package deciphered
// with another key lose the format's leading signature.

#include <string_view>

namespace filelist {

enum class PlainSignature {
    matches,  // the bytes begin as the format does
    differs,  // a format with a signature, which the bytes lack
    unknown,  // a format without one (text, for example): nothing can be told
};

// `extension` lower-case, without its dot or mark ("jpg", "docx").
PlainSignature checkPlainSignature(std::string_view extension, std::string_view bytes);

}  // namespace filelist
