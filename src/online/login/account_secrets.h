#pragma once
/// Where the account's secrets live in the credential storage. The identity number's key can
/// never equal the password's, whatever the user name.

#include <string>

namespace sl::account_secrets {

inline constexpr const char* kPassword = "Password";

inline std::string IdentityKey(const std::string& userName) {
    return "Identity/" + userName;
}

}  // namespace sl::account_secrets
