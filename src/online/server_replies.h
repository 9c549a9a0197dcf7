#pragma once
/// The reply records the account server carries as JSON text in a record's `data`.

#include <optional>
#include <string>

namespace sl {

/// The answer to "User_Login" and "User_Register".
struct TSLoginReturn {
    int type = 0;
    int status = 0;
    int age = 0;
    int playertime = 0;
    std::string data;
    int accountlv = 0;

    /// Members matched by name; missing ones give 0 or no text. nullopt (with `error`) for text
    /// that is not a JSON object or a member of the wrong kind.
    static std::optional<TSLoginReturn> Read(const std::string& text, std::string& error);
};

/// The answer to "Authentication".
struct TSAuthent {
    std::string respCode;
    int age = 0;

    static std::optional<TSAuthent> Read(const std::string& text, std::string& error);
};

}  // namespace sl
