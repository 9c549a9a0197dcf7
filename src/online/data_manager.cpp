/*
 * Keeps one analytics role per logged-in user in memory, mirrors it into the preference store and
 * sends gameplay events about it. An open id maps to a random role id, and that role id prefixes
 * the role's counter keys, so control starts in SetUserDataSet, which finds or creates the role
 * and then prepares the analytics client. OnStep advances the timers, OnLevelStart loads the
 * level's progress, the Track methods report and partly store it, and OnLevelStop closes the
 * level. A value of -1 in a timer or section means "not counting" or "none", and most store access
 * is guarded by HasPrefs and HasRole.
 */
#include "online/data_manager.h"

#include <fmt/format.h>

#include <cstdio>
#include <random>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "online/game_keys.h"
#include "online/publisher_sdk_bridge.h"
#include "platform/analytics/device_info.h"
#include "platform/math/number_text.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"

namespace sl {

namespace {

// Every suffix that RoleKey is used with belongs here. IsUsableOpenId checks open ids against this
// list, so a new role key left out of it could be overwritten through an open id of the same form.
constexpr std::string_view kRoleKeySuffixes[] = {DataManager::kCreateTimeKey,   DataManager::kAddDayKey,
                                                 DataManager::kLastGameTimeKey, DataManager::kCurrSectionKey,
                                                 DataManager::kTotalTimeKey,    DataManager::kLevelTimeKey,
                                                 DataManager::kSectionKey,      DataManager::kKillCountsKey};

/// "3,0,,x,2," reads as 3, 0, 2: empty, blank and non-numeric items are skipped.
std::vector<int> ParseCounts(std::string_view text) {
    // Trace for "3,0,": the items are "3", "0" and the empty text after the last comma. The loop
    // condition is <= so that this last item is still visited; begin then becomes size + 1 and
    // ends the loop.
    std::vector<int> counts;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find(',', begin);
        if (end == std::string_view::npos) end = text.size();
        if (std::optional<int> value = ParseInt(text.substr(begin, end - begin))) counts.push_back(*value);
        begin = end + 1;
    }
    return counts;
}

// Ends each count with a comma, so {3, 0, 2} becomes "3,0,2,". ParseCounts skips the empty item
// after the last comma and gets the same list back.
std::string FormatCounts(const std::vector<int>& counts) {
    std::string text;
    for (int c : counts) text += std::to_string(c) + ",";
    return text;
}

/// A date in the recorder's fixed form; none for anything else.
std::optional<LocalDateTime> ParseFixedTime(const std::string& text) {
    // sscanf fills `consumed` through %n only after all six numbers were read, and %n does not add
    // to the returned 6. Comparing it with the length refuses trailing text. Only month and day
    // are range-checked, and day 31 passes in any month; CountLoginDay compares just the date.
    LocalDateTime time;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &time.month, &time.day, &time.year, &time.hour,
                    &time.minute, &time.second, &consumed) != 6 ||
        std::size_t(consumed) != text.size())
        return std::nullopt;
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31) return std::nullopt;
    return time;
}

/// A role id as the recorder writes them: decimal, at least 0 and below the limit.
bool IsRoleIdText(const std::string& text) {
    // Converting back to text admits one spelling per number: "7" passes, while "007" parses as 7
    // at best and then differs from "7".
    std::optional<int> value = ParseInt(text);
    return value && *value >= 0 && *value < DataManager::kRoleIdLimit && std::to_string(*value) == text;
}

// When the bridge call gives no value, the address is reported as "Unknown" rather than left
// empty.
std::string HostMacAddress() {
    return PublisherSdkBridge::Call("GetMacAddress").value_or(std::string(DataManager::kUnknown));
}

std::string NetworkText(NetworkReach reach) {
    switch (reach) {
        case NetworkReach::Carrier:
            return "2G/3G/4G";
        case NetworkReach::LocalNetwork:
            return "wifi";
        case NetworkReach::None:
            break;
    }
    return "No Network";
}

std::string PlatformText() {
    if (DeviceInfo::IsAndroid()) return "Android";
    if (DeviceInfo::IsIPhone()) return "IOS";
    return std::string(DataManager::kUnknown);
}

// An unset text reference is skipped, so the information texts are optional in a scene.
void ShowText(const Ref<Text>& text, const std::string& value) {
    if (Text* shown = text.Get()) shown->SetText(value);
}

}  // namespace

// CurrSection is bound through its getter and setter, not as a plain field, so a write through the
// type info also reaches the role's stored key.
void DataManager::Describe(TypeInfo<DataManager>& type) {
    type.Field("area_id", &DataManager::area_id)
        .Field("app_id", &DataManager::app_id)
        .Field("channel_id", &DataManager::channel_id)
        .Field("open_id", &DataManager::open_id)
        .Field("role_id", &DataManager::role_id)
        .Field("sum_cash", &DataManager::sum_cash)
        .Field("create_time", &DataManager::create_time)
        .Field("add_day", &DataManager::add_day)
        .Field("debugInfoText", &DataManager::debugInfoText)
        .Field("deviceInfoText", &DataManager::deviceInfoText)
        .Field("nuvraInfoText", &DataManager::nuvraInfoText)
        .Field("client_version", &DataManager::client_version)
        .Field("ip", &DataManager::ip)
        .Field("mac", &DataManager::mac)
        .Field("device_model", &DataManager::device_model)
        .Field("phone_model", &DataManager::phone_model)
        .Field("network_type", &DataManager::network_type)
        .Field("platform", &DataManager::platform)
        .Field("role_type", &DataManager::role_type)
        .Field("lastGameTime", &DataManager::lastGameTime)
        .Property("CurrSection", &DataManager::CurrSection, &DataManager::SetCurrSection)
        .Operation("OnLevelStart", &DataManager::OnLevelStart)
        .Operation("OnLevelStop", &DataManager::OnLevelStop)
        .Operation("TrackUserSet", &DataManager::TrackUserSet)
        .Operation("TrackRoleId", &DataManager::TrackRoleId)
        .Operation("RestoreDataAfterDeleteAll", &DataManager::RestoreDataAfterDeleteAll);
}

// Only the singleton instance changes the screen setting; a duplicate component leaves it alone.
void DataManager::OnStart() {
    if (IsInstance()) Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
}

void DataManager::OnStep() {
    // A negative total is the off switch for all three timers. Without a role the level timer
    // therefore stands still too, even though OnLevelStart has set it to 0.
    if (gameTimeTotal_ < 0) return;
    const float delta = Time::DeltaTime();
    gameTimeTotal_ += delta;
    gameTime_ += delta;
    if (currLevelTimeTotal_ >= 0) currLevelTimeTotal_ += delta;
}

// Role set-up

bool DataManager::IsUsableOpenId(const std::string& openId) {
    if (openId.empty() || IsGameKey(openId)) return false;
    // A name ending like a role counter could be overwritten by that role's counters.
    for (std::string_view suffix : kRoleKeySuffixes) {
        // Strictly longer, because a real counter key has a role id before the suffix:
        // "12_Section" is refused, while the bare "_Section" passes this test.
        if (openId.size() > suffix.size() && openId.ends_with(suffix)) return false;
    }
    // Stored already, it must hold a role id: anything else is a key of the game's.
    const PrefStore& store = Prefs();
    if (!store.HasKey(openId)) return true;
    // The type is checked before the text is read. A returning user's key holds the role id
    // SetUpRole stored there, which is what lets the same open id through again.
    return store.TypeOf(openId) == PrefType::String && IsRoleIdText(store.GetString(openId));
}

std::string DataManager::DrawRoleId() {
    // Unseeded by the game: two players must not draw the same role.
    std::random_device device;
    // Both bounds are inclusive, so the largest id is kRoleIdLimit - 1, matching the "below the
    // limit" test in IsRoleIdText.
    std::uniform_int_distribution<int> below(0, kRoleIdLimit - 1);
    return std::to_string(below(device));
}

// Without a preference store this returns at once and leaves the current role as it is. Logging in
// again with the same open id keeps the level's counters; a different one forgets them, which has
// to be decided before open_id is overwritten below.
void DataManager::SetUserDataSet(const std::string& appId, const std::string& areaId,
                                 const std::string& openId, const std::string& channelId,
                                 const std::string& createTime) {
    if (!HasPrefs()) return;
    if (!IsUsableOpenId(openId)) {
        log::Warn("DataManager: open id \"{}\" is refused: it is empty or names a key of the game", openId);
        // The user before may not keep counting for this one.
        if (HasRole()) DropRole();
        return;
    }
    // The counters of a level left by an account switch belong to the role before.
    if (HasRole() && openId != open_id) ForgetLevel();
    app_id = appId;
    area_id = areaId;
    open_id = openId;
    channel_id = channelId;
    role_type = sum_cash > 0 ? 1 : 0;
    // The order matters. SetUpRole supplies the role id and creation time, StartClient clears the
    // old super properties, and CollectDeviceInfo fills the device fields; RegisterSuperProperties
    // then sends all of these. Registering before StartClient would have the new set wiped.
    SetUpRole(createTime);
    StartClient();
    CollectDeviceInfo();
    RegisterSuperProperties();
    ShowIdentities(createTime);
}

void DataManager::SetUpRole(const std::string& createTime) {
    PrefStore& store = Prefs();
    // Two-step lookup: if open id "abc" holds "12", the counters are under "12_AddDay",
    // "12_TotalTime" and so on. role_id must be set before the first RoleKey call below.
    if (store.HasKey(open_id)) {
        role_id = store.GetString(open_id);
    } else {
        role_id = DrawRoleId();
        store.SetString(open_id, role_id);
        store.Save();
    }
    // The creation time stored first wins; the argument counts only for a role that has none yet.
    if (store.HasKey(RoleKey(kCreateTimeKey))) {
        create_time = store.GetString(RoleKey(kCreateTimeKey));
    } else {
        create_time = createTime;
        store.SetString(RoleKey(kCreateTimeKey), create_time);
        store.Save();
    }
    // Must run before the login time is overwritten below. It compares the stored time with today,
    // and after the overwrite it would find today's date at every login and never count a new day.
    CountLoginDay();
    lastGameTime = FixedTimeText();
    store.SetString(RoleKey(kLastGameTimeKey), lastGameTime);
    currSection_ = store.GetInt(RoleKey(kCurrSectionKey), -1);
    store.Save();
    gameTime_ = 0;
    // Zero or more switches OnStep on. A role with no stored total starts at 0.
    gameTimeTotal_ = store.GetFloat(RoleKey(kTotalTimeKey), 0);
}

// Counts days with a login, not days elapsed: a last login on the 3rd followed by one on the 5th
// raises add_day by 1. A second login on the same date changes nothing. The raised count is set
// without a Save here; SetUpRole saves after the call.
void DataManager::CountLoginDay() {
    PrefStore& store = Prefs();
    if (!store.HasKey(RoleKey(kAddDayKey))) {
        add_day = 1;
        store.SetInt(RoleKey(kAddDayKey), add_day);
        store.Save();
        return;
    }
    add_day = store.GetInt(RoleKey(kAddDayKey), 1);
    // With a day count but no login time there is nothing to compare, so the count stays as
    // stored.
    if (!store.HasKey(RoleKey(kLastGameTimeKey))) return;
    // An unreadable time says nothing about the day: the count stays.
    std::optional<LocalDateTime> last = ParseFixedTime(store.GetString(RoleKey(kLastGameTimeKey)));
    if (!last) return;
    const LocalDateTime now = Time::Now();
    if (last->year == now.year && last->month == now.month && last->day == now.day) return;
    ++add_day;
    store.SetInt(RoleKey(kAddDayKey), add_day);
}

void DataManager::StartClient() {
    AnalyticsClient::ClearSuperProperties();
    AnalyticsClient::EnableAutoTrack();
    // The callback holds a reference to the component instead of a raw `this`, and yields an empty
    // property set when that reference no longer resolves.
    Ref<DataManager> self(this);
    AnalyticsClient::SetDynamicSuperProperties([self]() {
        const DataManager* data = self.Get();
        return data ? data->DynamicSuperProperties() : AnalyticsProperties{};
    });
    const std::string distinct = "Disctinct ID is : " + AnalyticsClient::DistinctId();
    const std::string device = "Device ID is : " + AnalyticsClient::DeviceId();
    log::Info("{}", distinct);
    log::Info("{}", device);
    ShowText(debugInfoText, distinct + " \n" + device);
}

// Takes a snapshot: the network type, for one, is not refreshed until the next SetUserDataSet.
// device_model is always "Unknown" here, and the model the platform reports goes into phone_model.
void DataManager::CollectDeviceInfo() {
    client_version = DeviceInfo::ApplicationVersion();
    mac = HostMacAddress();
    device_model = std::string(kUnknown);
    phone_model = DeviceInfo::DeviceModel();
    network_type = NetworkText(DeviceInfo::Network());
    platform = PlatformText();
    ShowText(deviceInfoText, "Client Version : " + client_version + " \nmac : " + mac +
                                 " \ndevice_model : " + device_model + " \nphone_model : " + phone_model +
                                 " \nnetwork_type : " + network_type + " \nplatform : " + platform);
}

// Returns a fresh list, so callers may move the items out. Note that the open id is sent under the
// key "openid", without the underscore of the field.
AnalyticsProperties DataManager::DeviceAndIdentity() const {
    return {{"mac", mac},
            {"device_model", device_model},
            {"phone_model", phone_model},
            {"client_version", client_version},
            {"network_type", network_type},
            {"platform", platform},
            {"area_id", area_id},
            {"app_id", app_id},
            {"channel_id", channel_id},
            {"openid", open_id},
            {"role_id", role_id}};
}

void DataManager::RegisterSuperProperties() {
    // The role id doubles as the account id. These values are copied at registration and do not
    // follow later changes of the fields.
    AnalyticsProperties super{{"#ip", ip}, {"#account_id", role_id}};
    for (auto& property : DeviceAndIdentity()) super.push_back(std::move(property));
    super.insert(super.end(),
                 {{"sum_cash", sum_cash}, {"create_time", create_time}, {"role_type", role_type}});
    AnalyticsClient::SetSuperProperties(super);
}

void DataManager::ShowIdentities(const std::string& createTime) {
    ShowText(nuvraInfoText, "app_id : " + app_id + " \narea_id : " + area_id + " \nopen_id : " + open_id +
                                " \nchannel_id : " + channel_id + " \nrole_id : " + role_id +
                                " \ncreate_time : " + createTime);
}

// Reads the fields at the time of the call, so role_id and create_time follow a role replaced by
// TrackRoleId, which does not register the super properties again.
AnalyticsProperties DataManager::DynamicSuperProperties() const {
    return {
        {"role_id", role_id}, {"create_time", create_time}, {"sum_cash", sum_cash}, {"role_type", role_type}};
}

// Clearing role_id makes HasRole false and the negative total stops OnStep. The stored keys are
// untouched, so the same user finds the old role at a later login.
void DataManager::DropRole() {
    app_id.clear();
    area_id.clear();
    channel_id.clear();
    open_id.clear();
    role_id.clear();
    gameTimeTotal_ = -1;
    gameTime_ = 0;
    ForgetLevel();
    AnalyticsClient::ClearSuperProperties();
}

// Clears memory only. The matching store keys remain until OnLevelStop deletes them.
void DataManager::ForgetLevel() {
    currLevelTimeTotal_ = -1;
    sectionPassed_ = -1;
    killCounts_.reset();
}

// The level counters are dropped even when no role can be started. Otherwise the open id is
// pointed at a newly drawn role id; the former role's counters stay in the store under its own
// prefix.
void DataManager::TrackRoleId() {
    ForgetLevel();
    // Without an identity there is no key to file a new role under.
    if (!HasPrefs() || !HasRole() || open_id.empty()) return;
    PrefStore& store = Prefs();
    role_id = DrawRoleId();
    store.SetString(open_id, role_id);
    create_time = FixedTimeText();
    store.SetString(RoleKey(kCreateTimeKey), create_time);
    add_day = 1;
    store.SetInt(RoleKey(kAddDayKey), add_day);
    lastGameTime = FixedTimeText();
    store.SetString(RoleKey(kLastGameTimeKey), lastGameTime);
    store.Save();
    // Zero, not -1, so that the timers keep running for the new role.
    gameTimeTotal_ = 0;
    gameTime_ = 0;
}

void DataManager::RestoreDataAfterDeleteAll() {
    if (!HasPrefs() || !HasRole() || open_id.empty()) return;
    PrefStore& store = Prefs();
    // Without this mapping the next login would not find the open id and would draw a new role.
    // The level's time, passed section and death counts are not written back here.
    store.SetString(open_id, role_id);
    store.SetString(RoleKey(kCreateTimeKey), create_time);
    store.SetInt(RoleKey(kAddDayKey), add_day);
    store.SetString(RoleKey(kLastGameTimeKey), lastGameTime);
    store.SetFloat(RoleKey(kTotalTimeKey), gameTimeTotal_);
    store.Save();
}

// The level

void DataManager::OnLevelStart() {
    // The defaults are set first so that a level played without a role does not inherit the
    // previous level's values.
    currLevelTimeTotal_ = 0;
    sectionPassed_ = -1;
    killCounts_.reset();
    if (!HasRole() || !HasPrefs()) return;
    const PrefStore& store = Prefs();
    currLevelTimeTotal_ = store.GetFloat(RoleKey(kLevelTimeKey), 0);
    sectionPassed_ = store.GetInt(RoleKey(kSectionKey), -1);
    // With no stored list, killCounts_ stays unset, which tells TrackDeadData to create one sized
    // to the level.
    if (store.HasKey(RoleKey(kKillCountsKey)))
        killCounts_ = ParseCounts(store.GetString(RoleKey(kKillCountsKey)));
}

void DataManager::OnLevelStop() {
    if (LevelManager::Instance()) {
        // The pass is reported before the keys are deleted, because TrackPass itself writes the
        // "_Section" key. In the reverse order that key would survive, and the next level would
        // start with this level's passed section and suppress its own lower ones.
        TrackPass(currSection_, int(gameTimeTotal_));
        if (HasRole() && HasPrefs()) {
            PrefStore& store = Prefs();
            for (std::string_view key : {kLevelTimeKey, kKillCountsKey, kSectionKey})
                store.DeleteKey(RoleKey(key));
        }
    }
    ForgetLevel();
}

void DataManager::SetCurrSection(int section) {
    currSection_ = section;
    // Without a role the key would be the bare suffix "_CurrSection", belonging to nobody, so the
    // section is then kept in memory only.
    if (HasRole() && HasPrefs()) Prefs().SetInt(RoleKey(kCurrSectionKey), section);
}

// Events

void DataManager::TrackPass(int sectionId, int all_time) {
    // sectionPassed_ is a high-water mark: at 2, sections 1 and 2 return here and 3 goes on. A
    // negative id means no section was entered.
    if (sectionId < 0 || sectionPassed_ >= sectionId) return;
    sectionPassed_ = sectionId;
    if (HasRole() && HasPrefs()) {
        Prefs().SetInt(RoleKey(kSectionKey), sectionId);
        Prefs().Save();
    }
    AnalyticsClient::Track(
        "pass", {{"reason", "通过关卡"}, {"section", SectionText(sectionId)}, {"all_time", all_time}});
}

// The death is counted before the checkpoint is looked up, so without a current checkpoint the
// count still rises and only the event is left out.
void DataManager::TrackDeadData(int killCount) {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    // Created on the first death with one zero per child of Sections. A list loaded by
    // OnLevelStart is used as it is, so the bounds check below also covers a stored list shorter
    // than the level.
    if (!killCounts_ && level->Sections) killCounts_.emplace(level->Sections->ChildCount(), 0);
    if (!killCounts_ || currSection_ < 0 || std::size_t(currSection_) >= killCounts_->size()) return;
    // Counts up first, so the first death in a section is reported as 1.
    const int sectionDead = ++(*killCounts_)[std::size_t(currSection_)];
    const CheckPoint* checkPoint = level->CurrentCheckPoint();
    if (!checkPoint) return;
    AnalyticsClient::Track("dead",
                           {{"reason", "死亡"},
                            {"dead_point", PositionText(checkPoint->Object().GetTransform().Position())},
                            {"section", SectionText(currSection_)},
                            {"section_dead", sectionDead},
                            {"all_dead", killCount},
                            {"chapter_time", int(currLevelTimeTotal_)},
                            {"all_time", int(gameTimeTotal_)}});
}

void DataManager::TrackLogout(const std::string& logout_point, const std::string& section, int this_time,
                              int all_time) {
    if (HasRole() && HasPrefs()) {
        PrefStore& store = Prefs();
        // Only positive times are written, so the -1 of a stopped timer never replaces a stored
        // one.
        if (gameTimeTotal_ > 0) store.SetFloat(RoleKey(kTotalTimeKey), gameTimeTotal_);
        if (currLevelTimeTotal_ > 0) store.SetFloat(RoleKey(kLevelTimeKey), currLevelTimeTotal_);
        // An empty list is not stored. Read back, it would count as known with size 0, and
        // TrackDeadData would reject every section instead of creating the list.
        if (killCounts_ && !killCounts_->empty())
            store.SetString(RoleKey(kKillCountsKey), FormatCounts(*killCounts_));
        store.Save();
    }
    AnalyticsClient::Track("logout", {{"reason", "登出"},
                                      {"logout_point", logout_point},
                                      {"section", section},
                                      {"this_time", this_time},
                                      {"all_time", all_time}});
}

// Several properties differ from their super-property form: the address is "ip" without "#", and
// "add_time" carries the total play time in seconds, widened to double.
void DataManager::TrackUserSet() {
    AnalyticsProperties user{{"ip", ip}};
    for (auto& property : DeviceAndIdentity()) user.push_back(std::move(property));
    user.insert(user.end(), {{"add_day", add_day},
                             {"create_time", create_time},
                             {"add_time", double(gameTimeTotal_)},
                             {"realname", "no"},
                             {"sum_cash", sum_cash},
                             {"section", SectionText(currSection_)},
                             {"role_type", role_type}});
    AnalyticsClient::UserSet(user);
}

void DataManager::TrackMailBox(int mailboxNum, const std::string& section, int chapter_time, int all_time) {
    AnalyticsClient::Track("mailbox", {{"reason", "到达邮箱记录点"},
                                       {"mailbox_num", mailboxNum},
                                       {"section", section},
                                       {"chapter_time", chapter_time},
                                       {"all_time", all_time}});
}

// Takes the mailbox number as text, where TrackMailBox takes an int. Both only send their event
// and change no counters.
void DataManager::TrackSun(const std::string& relationMailboxNum, const std::string& section,
                           int chapter_time, int all_time) {
    AnalyticsClient::Track("sunpoint", {{"reason", "触发太阳记录点"},
                                        {"relation_mailbox_num", relationMailboxNum},
                                        {"section", section},
                                        {"chapter_time", chapter_time},
                                        {"all_time", all_time}});
}

// Texts

std::string DataManager::SectionText(int section) {
    // Without a game manager the level id is 0, so section 3 gives "0_3". A section of -1 is
    // written as it is: "2_-1".
    const GameManager* game = GameManager::Instance();
    return fmt::format("{}_{}", game ? game->CurrentLevelId : 0, section);
}

std::string DataManager::PositionText(Vec3 position) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", position.x, position.y, position.z);
}

// Zero-padded to a constant 19 characters. ParseFixedTime reads this form back, so the two must
// change together; otherwise CountLoginDay finds stored times unreadable and stops adding days.
std::string DataManager::FixedTimeText() {
    const LocalDateTime now = Time::Now();
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", now.month, now.day, now.year, now.hour,
                       now.minute, now.second);
}

}  // namespace sl
