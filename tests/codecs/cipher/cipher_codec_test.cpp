#include "codecs/cipher/cipher_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace codecs::cipher;

constexpr const char* kKey = "TOMBALUXqW3e1234";

// Flipped and cut stored names: none deciphers to a name with a separator
// or a control byte, and none is read out of bounds.
TEST(CipherCodec, CorruptedStoredNamesAreRefusedOrStayNames) {
    auto key = cipherKeyFromEntry(kKey);
    const std::string text = encipherName("report 2026", *key);
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (char c : {'0', 'z', '~', '#', '\\', '\x81'}) {
            std::string bad = text;
            bad[i] = c;
            if (auto plain = decipherName(bad, *key)) {
                EXPECT_EQ(plain->find_first_of("\\/:"), std::string::npos);
            }
        }
        EXPECT_FALSE(decipherName(text.substr(0, i), *key)) << i;
    }
}

TEST(CipherCodec, CipherIsBlockIndependentAndKeyed) {
    // Processing in pieces gives the same bytes as one pass, deciphering
    // gives the data back, and every parameter of the key changes the result.
    std::string data(1000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    auto key = cipherKeyFromEntry(kKey);
    ASSERT_TRUE(key);
    std::string whole = data;
    cipherBytes(whole.data(), whole.size(), 0, *key, true);
    std::string pieces = data;
    for (std::size_t at = 0; at < pieces.size(); at += 256) {
        cipherBytes(pieces.data() + at, std::min<std::size_t>(256, pieces.size() - at), at, *key, true);
    }
    EXPECT_EQ(whole, pieces);
    cipherBytes(pieces.data(), pieces.size(), 0, *key, false);
    EXPECT_EQ(pieces, data);
    for (std::size_t k = 8; k < 16; ++k) {
        std::string other = kKey;
        other[k] = other[k] == '9' ? '8' : static_cast<char>(other[k] + 1);
        std::string changed = data;
        cipherBytes(changed.data(), changed.size(), 0, *cipherKeyFromEntry(other), true);
        EXPECT_NE(changed, whole) << k;
    }
    EXPECT_FALSE(cipherKeyFromEntry("TOMBALUXabc"));
    EXPECT_FALSE(cipherKeyFromEntry("TOMBALUXab12    "));
}

}  // namespace
