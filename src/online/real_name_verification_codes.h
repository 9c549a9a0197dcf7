#pragma once
/// What each `respCode` of a verification reply means to the player.

#include <string>
#include <string_view>

namespace sl {

struct RealNameVerificationCodes {
    struct Row {
        bool ok = false;
        std::string message;
        /// Not one of the known codes.
        bool unknown = false;
    };
    static constexpr std::string_view kSuccess = "0000";

    static Row Look(std::string_view respCode);
};

}  // namespace sl
