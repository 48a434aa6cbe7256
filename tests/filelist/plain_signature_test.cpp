/*
 * Checks how the leading bytes of a file are judged against its extension, with three answers:
 * they match, they differ, or the extension has no known signature. A table of extensions and byte
 * strings is run through checkPlainSignature, including cut-off and empty inputs.
 */
#include "filelist/plain_signature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using filelist::checkPlainSignature;
using filelist::PlainSignature;
using namespace std::string_literals;

// The bytes a plain file of each kind begins with pass; the same bytes
// shifted by another key, or cut short, do not; kinds without a signature
// can tell nothing.
TEST(PlainSignatureTest, EachKindKnowsItsLeadingBytes) {
    // The " EMF" mark lies at offset 40, after 4 bytes and 36 zeros, so the 42-byte cut below ends
    // in the middle of it. The s suffix is needed to keep the zero bytes, at which a plain C
    // string would end.
    const std::string emf = "\x01\0\0\0"s + std::string(36, '\0') + " EMF" + "rest";
    const struct {
        const char* extension;
        std::string bytes;
        PlainSignature expected;
    } cases[] = {
        {"jpg", "\xFF\xD8\xFF\xE1", PlainSignature::matches},
        {"jpeg", "\xFF\xD8\xFF\xDB", PlainSignature::matches},
        {"png", "\x89PNG\r\n\x1A\n....", PlainSignature::matches},
        {"png", "\x89PNG\r\n", PlainSignature::differs},
        {"gif", "GIF89a..", PlainSignature::matches},
        {"gif", "GIF90a..", PlainSignature::differs},
        {"xlsm", "PK\x03\x04", PlainSignature::matches},
        {"pptx", "\x05\xF3\x17\x80", PlainSignature::differs},
        {"wmf", "\xD7\xCD\xC6\x9A", PlainSignature::matches},
        {"wmf", "\x02\0\x09\0"s, PlainSignature::matches},
        {"emf", emf, PlainSignature::matches},
        {"emf", emf.substr(0, 42), PlainSignature::differs},
        {"emf", " EMF", PlainSignature::differs},
        {"bmp", "BMxx", PlainSignature::matches},
        {"pdf", "%PDF-1.4", PlainSignature::matches},
        {"zip", "PK\x05\x06", PlainSignature::matches},
        {"jpg", "", PlainSignature::differs},
        {"txt", "\xFF\xD8\xFF", PlainSignature::unknown},
        {"", "", PlainSignature::unknown},
    };
    for (const auto& c : cases) {
        // The trace gives the length and not the bytes, since many of these are not printable.
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.bytes.size()));
        EXPECT_EQ(checkPlainSignature(c.extension, c.bytes), c.expected);
    }
}

}  // namespace
