// The byte search against a plain search of the same bytes: the needle at
// every place of a short buffer (so the 16-byte blocks, their overlap with
// the needle's length and the plain tail all meet it), with lead-byte and
// letter needles, and either case when folded.
#include "doc/byte_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::size_t found(const char* hit, const std::string& hay) {
    return hit ? static_cast<std::size_t>(hit - hay.data()) : std::string::npos;
}

TEST(ByteSearch, FindsWhatAPlainSearchFindsAtEveryPlace) {
    const std::string needles[] = {"ab", "\x83\x74\x83\x40", "\x82\xB7\x82\xE9", "option", std::string(17, 'x') + "y"};
    for (const std::string& needle : needles) {
        for (std::size_t size = needle.size(); size < 48; ++size) {
            for (std::size_t at = 0; at + needle.size() <= size; ++at) {
                // Lead bytes and the needle's own bytes around it, never a
                // second copy of it.
                std::string hay(size, '\x83');
                for (std::size_t i = 0; i < size; i += 3) hay[i] = needle[needle.size() - 1];
                hay.replace(at, needle.size(), needle);
                const std::size_t expected = std::string_view(hay).find(needle);
                EXPECT_EQ(found(doc::findBytes(hay.data(), hay.size(), needle.data(), needle.size()), hay), expected)
                    << needle << " at " << at << " of " << size;
            }
        }
    }
}

TEST(ByteSearch, FoldedTakesEitherCaseOfTheLetters) {
    const std::string hay = std::string(20, '-') + "OpTiOn" + std::string(20, '-');
    EXPECT_EQ(found(doc::findBytesFolded(hay.data(), hay.size(), "option", 6), hay), 20u);
    EXPECT_EQ(found(doc::findBytes(hay.data(), hay.size(), "option", 6), hay), std::string::npos);
    // A needle byte that reads as a capital (a trail byte) is matched as it stands.
    const std::string kana = std::string(30, ' ') + "\x83\x43" "a";
    EXPECT_EQ(found(doc::findBytesFolded(kana.data(), kana.size(), "\x83\x43" "a", 3), kana), 30u);
}

}  // namespace
