/*
 * Answers questions about the device by reading the kernel's text files under /sys on each call,
 * while the version and platform are settled when the code is compiled. It keeps no state, and a
 * file that is missing or unreadable leads to a fallback value, not an exception.
 */
#include "platform/analytics/device_info.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/storage/files.h"

namespace sl {
namespace {

constexpr std::string_view kUnknown = "Unknown";
constexpr std::string_view kProductNameFile = "/sys/devices/virtual/dmi/id/product_name";
constexpr std::string_view kNetworkFolder = "/sys/class/net";

// Trailing line breaks go as well as blanks, since the text "up\n" has to compare equal to "up".
// Text of blanks alone is erased whole, so the second search finds nothing and the result is
// empty.
std::string Trimmed(std::string text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    const std::size_t begin = text.find_first_not_of(" \t");
    return begin == std::string::npos ? std::string() : text.substr(begin);
}

/// Mobile broadband links are named "wwan…" by the kernel's naming rules.
bool IsCarrierLink(const std::string& name) {
    return name.rfind("wwan", 0) == 0;
}

}  // namespace

std::string DeviceInfo::ApplicationVersion() {
    return SL_VERSION;
}

std::string DeviceInfo::DeviceModel() {
    std::error_code error;
    if (!std::filesystem::exists(kProductNameFile, error)) return std::string(kUnknown);
    std::optional<std::string> name = ReadTextFile(kProductNameFile);
    std::string model = name ? Trimmed(*name) : std::string();
    // A file that holds only blanks counts the same as no file.
    return model.empty() ? std::string(kUnknown) : model;
}

NetworkReach DeviceInfo::Network() {
    NetworkReach reach = NetworkReach::None;
    std::error_code error;
    // Links come and go while the folder is read: step with an error code, never a throw.
    for (std::filesystem::directory_iterator it(kNetworkFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name == "lo") continue;
        const std::filesystem::path state = entry.path() / "operstate";
        std::error_code missing;
        // Entries without a state file are no links and are passed over.
        if (!std::filesystem::exists(state, missing)) continue;
        std::optional<std::string> text = ReadTextFile(state);
        if (!text || Trimmed(*text) != "up") continue;
        // Any other link that is up settles the answer at once, whereas a carrier link is only
        // remembered. With wwan0 and eth0 both up the result is LocalNetwork, whichever is listed
        // first.
        if (!IsCarrierLink(name)) return NetworkReach::LocalNetwork;
        reach = NetworkReach::Carrier;
    }
    return reach;
}

bool DeviceInfo::IsAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

bool DeviceInfo::IsIPhone() {
#if defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

}  // namespace sl
