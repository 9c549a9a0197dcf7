#pragma once
/// The platform's protected credential storage: text values under keys, in the desktop's keyring,
/// apart from the preference store. Without a keyring the values live in memory for the run (said
/// once in the log); they never reach a file or the log.

#include <optional>
#include <string>

namespace sl {

class SecretStore {
public:
    static void Set(const std::string& key, const std::string& value);
    static std::optional<std::string> Get(const std::string& key);
    static void Delete(const std::string& key);
    /// Whether values go to a keyring (known after the first use).
    static bool UsesKeyring();
};

}  // namespace sl
