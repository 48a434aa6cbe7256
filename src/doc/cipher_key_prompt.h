#pragma once
// The key-code question of the file cipher: the dialog "暗号化キーコード入力"
// that asks for the key code when the key entry was stored without it. The
// window layer implements it; tests script it.

#include <string>

namespace doc {

class CipherKeyPrompt {
public:
    virtual ~CipherKeyPrompt() = default;

    // Asks for the key code (four key characters and up to four digits);
    // false when the user cancelled.
    virtual bool AskKeyCode(std::string& code) = 0;
};

}  // namespace doc
