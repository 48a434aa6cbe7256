#pragma once
// The login a network share asks for: the dialog "ネットワーク設定" with
// the user name and the password (hidden input). The window layer
// implements it and sets the document's login_prompt; tests script it.

#include <string>

namespace doc {

class NetLoginPrompt {
public:
    virtual ~NetLoginPrompt() = default;

    // Asks with `user` preset and an empty password; false when the user
    // cancelled (both left as they were).
    virtual bool AskLogin(std::string& user, std::string& password) = 0;
};

}  // namespace doc
