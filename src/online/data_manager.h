#pragma once
/// The analytics recorder for the whole run: the role of the logged-in SDK user with its play
/// timers and per-level progress in the preference store, the device information and super
/// properties, and the tracked events. Before an SDK identity is set up there is no role: nothing
/// counts and no role key is written, though events are still recorded.

#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/analytics/analytics_client.h"
#include "platform/math/types.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

class DataManager final : public PersistentSingleton<DataManager> {
public:
    /// Key suffixes of a role's counters, after the role id.
    static constexpr std::string_view kCreateTimeKey = "_CreateTime";
    static constexpr std::string_view kAddDayKey = "_AddDay";
    static constexpr std::string_view kLastGameTimeKey = "_LastGameTime";
    static constexpr std::string_view kCurrSectionKey = "_CurrSection";
    static constexpr std::string_view kTotalTimeKey = "_TotalTime";
    static constexpr std::string_view kLevelTimeKey = "_LevelTime";
    static constexpr std::string_view kSectionKey = "_Section";
    static constexpr std::string_view kKillCountsKey = "_KillCounts";
    /// Role ids are drawn below the largest 32-bit signed value.
    static constexpr int kRoleIdLimit = 2147483647;
    static constexpr std::string_view kUnknown = "Unknown";

    std::string area_id;
    std::string app_id;
    std::string channel_id;
    std::string open_id;
    /// The analytics role of the user; its counters are stored under keys that start with it.
    std::string role_id;
    /// Amount paid, as sent to the analytics; scene data, nothing changes it.
    int sum_cash = 0;
    std::string create_time;
    /// Distinct calendar days with a login.
    int add_day = 1;
    Ref<Text> debugInfoText;
    Ref<Text> deviceInfoText;
    Ref<Text> nuvraInfoText;
    std::string client_version = "1.0";
    std::string ip = std::string(kUnknown);
    std::string mac;
    std::string device_model;
    std::string phone_model;
    std::string network_type;
    std::string platform;
    int role_type = 0;
    /// Time of the latest login, in the recorder's fixed form.
    std::string lastGameTime;

    static void Describe(TypeInfo<DataManager>& type);

    /// Sets up the role of an SDK user after a login or account switch. An open id that is empty or
    /// that would take over one of the game's own keys is refused: the role before is dropped and
    /// none is set up. A new user's role starts outside any level.
    void SetUserDataSet(const std::string& appId, const std::string& areaId, const std::string& openId,
                        const std::string& channelId, const std::string& createTime);
    /// A role exists: its keys may be written and its timers count.
    bool HasRole() const { return !role_id.empty(); }

    /// Total play time of the role in seconds; below 0 while not counting.
    float GameTimeTotal() const { return gameTimeTotal_; }
    /// Play time since the role was set up in this run.
    float GameTime() const { return gameTime_; }
    /// Play time in the current level; below 0 while not counting.
    float CurrLevelTimeTotal() const { return currLevelTimeTotal_; }
    int CurrSection() const { return currSection_; }
    /// Also stored under the role's "_CurrSection" key.
    void SetCurrSection(int section);
    int SectionPassed() const { return sectionPassed_; }
    /// Deaths per section of the running level; none until known.
    const std::optional<std::vector<int>>& KillCounts() const { return killCounts_; }

    /// Loads the level's timer, passed section and deaths per section of the role.
    void OnLevelStart();
    /// Reports the section passed and forgets the level's counters and their keys.
    void OnLevelStop();
    /// Called just before the store is wiped; the role is kept in memory, so nothing is to do.
    void SaveDataBeforeDeleteAll() {}
    /// Writes the role's identity keys back after the wipe and saves the store.
    void RestoreDataAfterDeleteAll();
    /// Stores the role's timers and the level's death counts, then sends "logout".
    void TrackLogout(const std::string& logout_point, const std::string& section, int this_time,
                     int all_time);
    /// Sends the user-property set.
    void TrackUserSet();
    /// Starts a new role for the same open id, counting from zero.
    void TrackRoleId();
    /// Records and reports a passed section once: only a section above the highest passed so far.
    void TrackPass(int sectionId, int all_time);
    /// Counts a death in the current section; `killCount` is the level's running total.
    void TrackDeadData(int killCount);
    void TrackMailBox(int mailboxNum, const std::string& section, int chapter_time, int all_time);
    void TrackSun(const std::string& relationMailboxNum, const std::string& section, int chapter_time,
                  int all_time);

    /// The super properties computed for every event.
    AnalyticsProperties DynamicSuperProperties() const;
    /// The running level's id, "_" and the section: "2_3".
    static std::string SectionText(int section);
    /// "(1.0, 2.5, -3.0)".
    static std::string PositionText(Vec3 position);
    /// "MM/dd/yyyy HH:mm:ss", the same in every locale.
    static std::string FixedTimeText();

private:
    void OnStart() override;
    void OnStep() override;

    /// The open id may carry a role: not empty and no key of the game's own.
    static bool IsUsableOpenId(const std::string& openId);
    static std::string DrawRoleId();
    std::string RoleKey(std::string_view suffix) const { return role_id + std::string(suffix); }
    void SetUpRole(const std::string& createTime);
    void CountLoginDay();
    void StartClient();
    void CollectDeviceInfo();
    /// The device's and the identities' properties, in the order both the super properties and the
    /// user-property set give them.
    AnalyticsProperties DeviceAndIdentity() const;
    void RegisterSuperProperties();
    void ShowIdentities(const std::string& createTime);
    /// No role any more: no ids, nothing counts, no super properties.
    void DropRole();
    /// The level's timer, passed section and deaths per section stop and are forgotten.
    void ForgetLevel();

    int sectionPassed_ = -1;
    float gameTimeTotal_ = -1;
    float gameTime_ = 0;
    float currLevelTimeTotal_ = -1;
    std::optional<std::vector<int>> killCounts_;
    int currSection_ = -1;
};

}  // namespace sl
