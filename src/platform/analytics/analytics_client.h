#pragma once
/// The analytics client: tracked events with their properties, super properties that go with every
/// event, user-property sets and the application's own start, end, install and crash events. Each
/// record is one JSON line appended to a file in the writable folder; nothing leaves the machine.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sl {

using AnalyticsValue = std::variant<int, double, std::string>;
/// Properties in the order they are written.
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsClient {
public:
    /// The file in the writable folder that receives the records.
    static constexpr std::string_view kFileName = "analytics.jsonl";
    /// Holds the device id, drawn once per writable folder.
    static constexpr std::string_view kDeviceIdFileName = "analytics-device";

    static void ClearSuperProperties();
    /// Adds to the super properties; a name already set takes the new value in its old place.
    static void SetSuperProperties(const AnalyticsProperties& properties);
    /// Asked for every event; its values override the static super properties of the same name.
    static void SetDynamicSuperProperties(std::function<AnalyticsProperties()> source);
    /// Records "app_install" (a device id drawn for the first time) and "app_start" now, "app_end"
    /// when the run ends and "app_crash" on a fatal error. Once a run.
    static void EnableAutoTrack();
    /// One event: the super properties, then the dynamic ones, then `properties`.
    static void Track(std::string_view event, const AnalyticsProperties& properties);
    static void UserSet(const AnalyticsProperties& properties);
    /// The id the records are filed under; the device id, as nobody logs in to the client.
    static std::string DistinctId();
    /// A random id kept in the writable folder; empty without one.
    static std::string DeviceId();
    /// Where the records go; empty without a writable folder.
    static std::filesystem::path FilePath();
};

}  // namespace sl
