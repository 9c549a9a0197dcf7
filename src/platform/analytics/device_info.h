#pragma once
/// What the device says about itself: the application's version, its model, how it reaches the
/// network and which platform it is.

#include <string>

namespace sl {

enum class NetworkReach { None, Carrier, LocalNetwork };

class DeviceInfo {
public:
    static std::string ApplicationVersion();
    /// The machine's product name; "Unknown" when the system does not say.
    static std::string DeviceModel();
    /// A carrier's data network (a mobile broadband link) or a local network (any other link that
    /// is up); none with only the loopback.
    static NetworkReach Network();
    static bool IsAndroid();
    static bool IsIPhone();
};

}  // namespace sl
