/*
 * Writes analytics records, one JSON object per line, to a file in the user's data folder. Track,
 * UserSet and the automatic app events all end in Write, which adds the time and the device id.
 * The settings and the cached id live in one state object, created on first use. The end of a run
 * empties it, so properties and auto-tracking must be set again for the next run.
 */
#include "platform/analytics/analytics_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/data_folders.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kDeviceIdBytes = 16;

struct ClientState {
    AnalyticsProperties super;
    std::function<AnalyticsProperties()> dynamic;
    bool autoTrack = false;
    std::optional<std::string> deviceId;
    bool deviceIdDrawn = false;
    bool warnedNoFolder = false;
};

void EndRun();

ClientState& State() {
    static ClientState state;
    // Not a RunWide value: the end of a run must still see what it held.
    static const bool registered = (detail::RegisterRunWideReset(EndRun), true);
    (void)registered;
    return state;
}

LocalDateTime SystemNow() {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&seconds, &tm);
    // `tm` counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

/// The game's clock while an engine runs (it may be set), else the system's.
std::string NowText() {
    const LocalDateTime now = Engine::Exists() ? Time::Now() : SystemNow();
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text.data();
}

void Put(Json& object, const std::string& name, const AnalyticsValue& value) {
    std::visit([&](const auto& v) { object[name] = v; }, value);
}

std::string DrawDeviceId() {
    std::random_device device;
    std::string id;
    // Only the low byte of each draw is used, written as two digits (10 gives 0a), so the id has
    // 32 characters.
    for (int i = 0; i < kDeviceIdBytes; ++i) id += fmt::format("{:02x}", device() & 0xffu);
    return id;
}

const std::string& LoadDeviceId() {
    ClientState& state = State();
    if (state.deviceId) return *state.deviceId;
    // Filled before the folder test, so without a folder the id stays empty until the run ends.
    state.deviceId.emplace();
    const DataFolders* folders = DataFolders::Current();
    if (!folders) return *state.deviceId;
    const std::filesystem::path path = folders->User() / AnalyticsClient::kDeviceIdFileName;
    if (std::optional<std::string> stored = ReadTextFile(path); stored && !stored->empty()) {
        *state.deviceId = *stored;
        return *state.deviceId;
    }
    *state.deviceId = DrawDeviceId();
    // True only when the id reached the disk; an id that was not stored would be drawn anew next
    // run and count as a second install.
    state.deviceIdDrawn = WriteFileAtomic(path, *state.deviceId);
    return *state.deviceId;
}

void Write(std::string_view kind, std::string_view event, const Json& properties) {
    const std::filesystem::path path = AnalyticsClient::FilePath();
    if (path.empty()) {
        if (!std::exchange(State().warnedNoFolder, true))
            log::Warn("analytics: no writable folder; records are dropped");
        return;
    }
    Json record;
    record["kind"] = kind;
    if (!event.empty()) record["event"] = event;
    record["time"] = NowText();
    record["distinct_id"] = AnalyticsClient::DistinctId();
    record["device_id"] = AnalyticsClient::DeviceId();
    record["properties"] = properties;
    // Text from the host or the store may be any bytes; the record stays valid JSON.
    AppendToFile(path, record.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

void WriteApp(std::string_view event) {
    Write("track", event, Json::object());
}

void EndRun() {
    ClientState& state = State();
    // The last record needs the flag and the cached id, so it comes before the reset.
    if (state.autoTrack) WriteApp("app_end");
    state = ClientState{};
}

std::terminate_handler gPreviousTerminate = nullptr;

// Chains to the handler that was set before. The abort covers having none, or one that returns, as
// a terminate handler must not return.
[[noreturn]] void OnTerminate() {
    if (State().autoTrack) WriteApp("app_crash");
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

}  // namespace

void AnalyticsClient::ClearSuperProperties() {
    State().super.clear();
}

// Merges by name: values not named here stay until ClearSuperProperties or the end of the run.
void AnalyticsClient::SetSuperProperties(const AnalyticsProperties& properties) {
    AnalyticsProperties& super = State().super;
    for (const auto& [name, value] : properties) {
        auto found = std::find_if(super.begin(), super.end(), [&](const auto& p) { return p.first == name; });
        if (found != super.end())
            found->second = value;
        else
            super.emplace_back(name, value);
    }
}

// The source is called at each Track, so its values are those of the moment of the event.
void AnalyticsClient::SetDynamicSuperProperties(std::function<AnalyticsProperties()> source) {
    State().dynamic = std::move(source);
}

void AnalyticsClient::EnableAutoTrack() {
    ClientState& state = State();
    if (state.autoTrack) return;
    state.autoTrack = true;
    LoadDeviceId();
    // The id is loaded first so that `deviceIdDrawn` is settled. An earlier Track may also have
    // drawn it; the exchange lets it count once.
    if (std::exchange(state.deviceIdDrawn, false)) WriteApp("app_install");
    WriteApp("app_start");
    static bool terminateHooked = false;
    // The static outlives a run's state: hooking again would save OnTerminate as its own
    // predecessor and make it call itself without end.
    if (!std::exchange(terminateHooked, true)) gPreviousTerminate = std::set_terminate(OnTerminate);
}

// Later sources win, as Put overwrites a name already present: with `level` 1 among the super
// properties and 3 passed in, the record holds 3.
void AnalyticsClient::Track(std::string_view event, const AnalyticsProperties& properties) {
    ClientState& state = State();
    Json all = Json::object();
    for (const auto& [name, value] : state.super) Put(all, name, value);
    if (state.dynamic) {
        for (const auto& [name, value] : state.dynamic()) Put(all, name, value);
    }
    for (const auto& [name, value] : properties) Put(all, name, value);
    Write("track", event, all);
}

void AnalyticsClient::UserSet(const AnalyticsProperties& properties) {
    Json all = Json::object();
    for (const auto& [name, value] : properties) Put(all, name, value);
    Write("user_set", {}, all);
}

std::string AnalyticsClient::DistinctId() {
    return DeviceId();
}

std::string AnalyticsClient::DeviceId() {
    return LoadDeviceId();
}

std::filesystem::path AnalyticsClient::FilePath() {
    const DataFolders* folders = DataFolders::Current();
    return folders ? folders->User() / kFileName : std::filesystem::path();
}

}  // namespace sl
