/*
 * Reaches the host activity by method name and splits its login text into fields. Call looks up
 * the host and its current activity afresh each time, so neither is cached between calls; Parse
 * and LoginTime keep no state either.
 */
#include "online/publisher_sdk_bridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/host/host_system.h"
#include "platform/scene/clock.h"
#include "platform/storage/log.h"

namespace sl {
namespace {
constexpr std::string_view kBannerEdge = "+++++++++++++++++++++++";
constexpr std::size_t kLoginInfoLines = 4;
}  // namespace

std::optional<SdkLoginInfo> SdkLoginInfo::Parse(std::string_view info) {
    std::array<std::string, kLoginInfoLines> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < kLoginInfoLines; ++i) {
        // A last line without a newline leaves begin at size + 1: "a\nb\nc" (size 5) stops here
        // with begin 6. "a\nb\nc\n" has begin 6 at size 6, so it passes with an empty fourth line.
        if (begin > info.size()) return std::nullopt;
        const std::size_t end = std::min(info.find('\n', begin), info.size());
        lines[i] = std::string(info.substr(begin, end - begin));
        begin = end + 1;
    }
    // Text after a fourth newline is ignored.
    return SdkLoginInfo{lines[0], lines[1], lines[2], lines[3]};
}

std::optional<std::string> PublisherSdkBridge::Call(std::string_view method) {
    HostSystem* host = HostSystem::Current();
    if (!host) {
        log::Error("PublisherSdkBridge: no host to call \"{}\" in", method);
        return std::nullopt;
    }
    HostActivity* activity = host->Activity();
    if (!activity) {
        log::Error("PublisherSdkBridge: the host has no current activity to call \"{}\" in", method);
        return std::nullopt;
    }
    log::Info("{} {} {}", kBannerEdge, method, kBannerEdge);
    return activity->Call(method);
}

std::string PublisherSdkBridge::LoginTime() {
    // One reading supplies all six fields, so they cannot straddle a change of second.
    const LocalDateTime now = Time::Now();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", now.year, now.month, now.day, now.hour,
                       now.minute, now.second);
}

}  // namespace sl
