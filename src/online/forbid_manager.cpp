/*
 * Counts a player's time from login, holds minors to the curfew and daily limits, and watches the
 * server connection. StartTimeCounter picks the player's class and either refuses play or stores
 * the starting clock; OnStep then runs the heartbeat and the time count. The rules only fill
 * notifyString_ and forceQuitGame_, ShowNotify puts them on the panel, and OnNotifyConfirm quits
 * if the flag is set. A negative gameTimeStart_ or heartBeatTimer_ means that part is off.
 */
#include "online/forbid_manager.h"

#include <array>
#include <limits>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "online/severtest.h"
#include "online/tcp_connexion.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"

namespace sl {
namespace {

constexpr float kSecondsPerHour = 3600;
// The oldest age still treated as a minor; 18 is an adult.
constexpr int kMinorAge = 17;
constexpr int kCurfewStart = 22;
// Inclusive: 7:59 is still curfew, and play opens at 8:00 as the notices say.
constexpr int kCurfewLastMorningHour = 7;

struct Day {
    int year, month, day;
};
// Local dates, in no required order. A day that is not listed counts as ordinary. The array size
// must grow with the list, or the extra entries do not compile.
constexpr std::array<Day, 22> kHolidayTable{{
    {2021, 1, 1},  {2021, 2, 12}, {2021, 2, 13}, {2021, 2, 14}, {2021, 4, 4},  {2021, 5, 1},
    {2021, 6, 14}, {2021, 9, 21}, {2021, 10, 1}, {2021, 10, 2}, {2021, 10, 3}, {2022, 1, 1},
    {2022, 2, 1},  {2022, 2, 2},  {2022, 2, 3},  {2022, 4, 5},  {2022, 5, 1},  {2022, 6, 3},
    {2022, 9, 10}, {2022, 10, 1}, {2022, 10, 2}, {2022, 10, 3},
}};

constexpr const char* kCurfewAtLogin =
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，每日22时至次日8时不得为未成年人提供游戏服"
    "务。您的账号22时至次日8时不能登录，请在其他时段登录游戏。";
constexpr const char* kHolidayUsedAtLogin =
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，法定节假日每日未成年人用户累计在线时间不得"
    "超过3小时。您累计在线时间已满3小时，不能再进行游戏。";
constexpr const char* kDayUsedAtLogin =
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，非法定节假日每日未成年人用户累计在线时间不"
    "得超过1.5小时。您累计在线时间已满1.5小时，不能再进行游戏。";
constexpr const char* kCurfewInPlay =
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，每日22时至次日8时不得为未成年人提供游戏服"
    "务。请您下线休息，并且在其他时段登录游戏。";

/// The three notices of one kind of day: five minutes left, the hour notice, the end.
struct DayNotices {
    const char* fiveMinutes;
    const char* hour;
    const char* end;
};
// The texts here and below spell out the hours, matching the default limits in the header. A
// changed limit field does not change them.
constexpr DayNotices kHolidayNotices{
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，法定节假日每日未成年人用户累计在线时间不得"
    "超过3小时。您还剩余5分钟游戏时间，请注意休息。",
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，法定节假日每日未成年人用户累计在线时间不得"
    "超过3小时。您累计在线时间已满2小时，请注意休息。",
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，法定节假日每日未成年人用户累计在线时间不得"
    "超过3小时。您累计在线时间已满3小时，请您下线休息。"};
constexpr DayNotices kOrdinaryNotices{
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，非法定节假日每日未成年人用户累计在线时间不"
    "得超过1.5小时。您还剩余5分钟游戏时间，请注意休息。",
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，非法定节假日每日未成年人用户累计在线时间不"
    "得超过1.5小时。您累计在线时间已满1小时，请注意休息。",
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》要求，非法定节假日每日未成年人用户累计在线时间不"
    "得超过1.5小时。您今日累计在线时间已满1.5小时，请您下线休息。"};

/// Late evening or early morning, when a minor may not play. The same test at login and in play,
/// so a minor waiting past midnight is stopped too.
bool InCurfew(int hour) {
    // The span wraps past midnight, hence "or": 23 and 3 are inside, 8 and 21 are outside.
    return hour >= kCurfewStart || hour <= kCurfewLastMorningHour;
}

// A panel that is not set counts as hidden, so it never holds up the count.
bool Shown(const Ref<SceneObject>& panel) {
    return panel && panel->ActiveSelf();
}

}  // namespace

// Settings, panels and button handlers are registered by name. Of the running counters only
// HeartBeatRecieveCount is listed; the private ones are not.
void ForbidManager::Describe(TypeInfo<ForbidManager>& type) {
    type.Field("AdaultHourNotify", &ForbidManager::AdaultHourNotify)
        .Field("AdaultLimit", &ForbidManager::AdaultLimit)
        .Field("NonAdaultHourNotify", &ForbidManager::NonAdaultHourNotify)
        .Field("NonAdaultLimit", &ForbidManager::NonAdaultLimit)
        .Field("NonAdaultHourNotifyHoliday", &ForbidManager::NonAdaultHourNotifyHoliday)
        .Field("NonAdaultLimitHoliday", &ForbidManager::NonAdaultLimitHoliday)
        .Field("ExperienceLimit", &ForbidManager::ExperienceLimit)
        .Field("ForbidUI", &ForbidManager::ForbidUI)
        .Field("NofityText", &ForbidManager::NofityText)
        .Field("AutoSaveText", &ForbidManager::AutoSaveText)
        .Field("ConnectionBreakUI", &ForbidManager::ConnectionBreakUI)
        .Field("HeartBeatThreshold", &ForbidManager::HeartBeatThreshold)
        .Field("TimeCompensation", &ForbidManager::TimeCompensation)
        .Field("testMode", &ForbidManager::testMode)
        .Field("AdaultHourNotifyDebug", &ForbidManager::AdaultHourNotifyDebug)
        .Field("AdaultLimitDebug", &ForbidManager::AdaultLimitDebug)
        .Field("NonAdaultHourNotifyDebug", &ForbidManager::NonAdaultHourNotifyDebug)
        .Field("NonAdaultLimitDebug", &ForbidManager::NonAdaultLimitDebug)
        .Field("NonAdaultHourNotifyHolidayDebug", &ForbidManager::NonAdaultHourNotifyHolidayDebug)
        .Field("NonAdaultLimitHolidayDebug", &ForbidManager::NonAdaultLimitHolidayDebug)
        .Field("ExperienceLimitDebug", &ForbidManager::ExperienceLimitDebug)
        .Field("HeartBeatRecieveCount", &ForbidManager::HeartBeatRecieveCount)
        .Operation("OnConnectionBreakConfirm", &ForbidManager::OnConnectionBreakConfirm)
        .Operation("OnNotifyConfirm", &ForbidManager::OnNotifyConfirm)
        .Operation("QuitGame", &ForbidManager::QuitGame);
}

void ForbidManager::OnWake() {
    PersistentSingleton<ForbidManager>::OnWake();
    // A duplicate that is not the instance keeps its values. The test limits are in hours too: 0.1
    // is 360 s, which puts the five-minute notice at 60 s, ahead of the hour notice at 180 s
    // (0.05).
    if (!IsInstance() || testMode == TestMode::None) return;
    AdaultHourNotify = AdaultHourNotifyDebug;
    AdaultLimit = AdaultLimitDebug;
    NonAdaultHourNotify = NonAdaultHourNotifyDebug;
    NonAdaultLimit = NonAdaultLimitDebug;
    NonAdaultHourNotifyHoliday = NonAdaultHourNotifyHolidayDebug;
    NonAdaultLimitHoliday = NonAdaultLimitHolidayDebug;
    ExperienceLimit = ExperienceLimitDebug;
}

// An empty name returns false before anything changes and without a notice. Otherwise the class is
// chosen first, since the curfew and limit checks apply to minors only.
bool ForbidManager::StartTimeCounter(const std::string& userName, int age, int currPlaytime) {
    if (userName.empty()) return false;
    currUserName_ = userName;
    gameMode_ = age < 0           ? PlayTimeMode::Experience
                : age > kMinorAge ? PlayTimeMode::Adult
                                  : PlayTimeMode::Minor;
    // The test mode overrides the class that came from the age.
    if (testMode == TestMode::NoneAdault) gameMode_ = PlayTimeMode::Minor;
    if (testMode == TestMode::Adault) gameMode_ = PlayTimeMode::Adult;
    // Counting stays off until both checks have passed, so a refused login leaves CountStep idle.
    gameTimeStart_ = -1;
    // In seconds. With 5390 s from the server and the default 10 s added, a minor stands at 5400
    // s, which is the ordinary 1.5 hours, and is refused.
    gameLastGameTimeElapsed_ = TimeCompensation + float(currPlaytime);

    if (gameMode_ == PlayTimeMode::Minor && InCurfew(Time::Now().hour)) {
        forceQuitGame_ = true;
        notifyString_ = kCurfewAtLogin;
        Refuse();
        return false;
    }
    notifyString_.clear();
    if (gameMode_ == PlayTimeMode::Minor) {
        const bool holiday = IsHolidayToday();
        const float limit = holiday ? NonAdaultLimitHoliday : NonAdaultLimit;
        if (gameLastGameTimeElapsed_ >= limit * kSecondsPerHour) {
            forceQuitGame_ = true;
            notifyString_ = holiday ? kHolidayUsedAtLogin : kDayUsedAtLogin;
            Refuse();
            return false;
        }
    }
    gameTimeStart_ = Time::RealSeconds();
    return true;
}

// ShowNotify reads notifyString_ and forceQuitGame_, so callers set both first.
void ForbidManager::Refuse() {
    ShowNotify(true);
    SetEnabled(false);
}

void ForbidManager::OnStep() {
    // Goes first, so a break panel raised in this step already holds back CountStep.
    HeartBeatStep();
    CountStep();
}

void ForbidManager::HeartBeatStep() {
    if (heartBeatTimer_ < 0) return;
    // Unscaled time keeps the heartbeat going while the game is paused.
    heartBeatTimer_ += Time::UnscaledDeltaTime();
    if (heartBeatTimer_ < kHeartBeatSeconds) return;
    heartBeatTimer_ = 0;
    ++heartBeatSendCount_;
    // The count already includes the beat about to be sent. With a threshold of 2 and no replies,
    // the first two beats go out and the third try, about 30 s in, shows the panel instead. That
    // also turns the timer off, so the panel is raised once per connection.
    if (heartBeatSendCount_ - HeartBeatRecieveCount > HeartBeatThreshold) {
        ShowConnectionBreak(true);
        return;
    }
    if (TCPConnexion* client = Severtest::Client()) client->Send("Com_Heart", "");
}

void ForbidManager::CountStep() {
    if (gameTimeStart_ < 0) return;
    // Time spent in these early returns is not lost: the elapsed time is a difference of real
    // clocks, so the next full pass includes it.
    if ((Shown(ForbidUI) && forceQuitGame_) || Shown(ConnectionBreakUI)) return;
    GameManager* game = GameManager::Instance();
    if (game && !game->InLevelRunning) return;

    // Cleared on each pass, so a non-empty text below means a rule fired just now.
    notifyString_.clear();
    gameTimeElapsed_ = gameLastGameTimeElapsed_ + float(Time::RealSeconds() - gameTimeStart_);
    if (gameMode_ == PlayTimeMode::Minor) MinorRules(Time::Now().hour);
    if (!notifyString_.empty()) ShowNotify(true);
}

// Gives at most one notice per call, with the curfew ahead of the time limits. Counting from zero
// on an ordinary day with the default limits, the hour notice comes at 3600 s, the five-minute one
// at 5100 s and the end at 5400 s.
void ForbidManager::MinorRules(double hourOfDay) {
    if (InCurfew(int(hourOfDay))) {
        forceQuitGame_ = true;
        notifyString_ = kCurfewInPlay;
        return;
    }
    const bool holiday = IsHolidayToday();
    const DayNotices& notices = holiday ? kHolidayNotices : kOrdinaryNotices;
    const float limit = (holiday ? NonAdaultLimitHoliday : NonAdaultLimit) * kSecondsPerHour;
    const float hour = (holiday ? NonAdaultHourNotifyHoliday : NonAdaultHourNotify) * kSecondsPerHour;
    if (!fiveMinutesNotified_ && gameTimeElapsed_ >= limit - kFiveMinutes) {
        // A mere warning: confirming it closes the panel and play goes on.
        forceQuitGame_ = false;
        fiveMinutesNotified_ = true;
        notifyString_ = notices.fiveMinutes;
    } else if (!alreadyNotified_ && gameTimeElapsed_ >= hour) {
        forceQuitGame_ = false;
        alreadyNotified_ = true;
        notifyString_ = notices.hour;
    } else if (gameTimeElapsed_ >= limit) {
        forceQuitGame_ = true;
        notifyString_ = notices.end;
    }
}

void ForbidManager::ShowNotify(bool show) {
    if (show) {
        if (NofityText) NofityText->SetText(notifyString_);
        // forceQuitGame_ must be up to date before the panel is shown.
        if (AutoSaveText) AutoSaveText->Object().SetActive(forceQuitGame_);
    }
    if (ForbidUI) ForbidUI->SetActive(show);
}

void ForbidManager::OnNotifyConfirm() {
    ShowNotify(false);
    if (!forceQuitGame_) return;
    Prefs().Save();
    Engine::Current().Quit();
}

// Reads the date on each call, so the limits can change at midnight without a new login.
bool ForbidManager::IsHolidayToday() {
    const LocalDateTime now = Time::Now();
    for (const Day& d : kHolidayTable) {
        if (d.year == now.year && d.month == now.month && d.day == now.day) return true;
    }
    return false;
}

// The two counts must restart together: old sends set against zero replies would look like a
// silent server. Setting the timer to 0 turns the heartbeat on.
void ForbidManager::OnServerConnected() {
    HeartBeatRecieveCount = 0;
    heartBeatSendCount_ = 0;
    heartBeatTimer_ = 0;
}

void ForbidManager::ShowConnectionBreak(bool show) {
    // Only OnServerConnected starts the beats again.
    heartBeatTimer_ = -1;
    if (ConnectionBreakUI) ConnectionBreakUI->SetActive(show);
}

void ForbidManager::OnConnectionBreakConfirm() {
    if (ConnectionBreakUI) ConnectionBreakUI->SetActive(false);
    // Level progress is saved before LevelStop ends the level.
    if (LevelManager* level = LevelManager::Instance()) level->SaveAllLevelPrefs();
    if (GameManager* game = GameManager::Instance()) {
        // The heartbeat runs in real time, so the break can come while paused; the login's
        // loading would then never finish on a stopped clock.
        if (game->Paused()) game->UnPause(true, true, true);
        game->LevelStop();
    }
    Engine::Current().Scenes().LoadScene(Severtest::kLoginScene);
    GameManager::GarbageCollection();
}

// Only saves; the call that ends the program is in OnNotifyConfirm.
void ForbidManager::QuitGame() {
    Prefs().Save();
}

void ForbidManager::OnApplicationQuit() {
    // HasPrefs() is asked before Prefs() is used, and a duplicate object saves nothing.
    if (IsInstance() && HasPrefs()) Prefs().Save();
}

}  // namespace sl
