#pragma once
/// The game's side of the contract with the host activity that carries the publisher's SDK: calls
/// into it by method name, and the login text its callbacks carry. The callbacks themselves come
/// as named messages to the SDK manager and the SDK login screen.

#include <optional>
#include <string>
#include <string_view>

namespace sl {

/// The login text of an SDK login or account switch: four lines, in this order.
struct SdkLoginInfo {
    std::string app_id;
    std::string channel_id;
    std::string open_id;
    std::string area_id;

    /// None for a text of fewer than four lines: such an answer is a failed login.
    static std::optional<SdkLoginInfo> Parse(std::string_view info);
};

class PublisherSdkBridge {
public:
    /// Calls `method` of the host activity after its banner line; its text result, or none (one
    /// error line) when no host or no activity can be reached. The host's exceptions pass on.
    static std::optional<std::string> Call(std::string_view method);
    /// Now, in the form the SDK's identities carry their times: "yyyy-MM-dd HH:mm:ss".
    static std::string LoginTime();
};

}  // namespace sl
