#pragma once
/// The play-time limiter for the whole run: a minor's curfew and daily limits with their notices,
/// and the heartbeat that notices a silent server and brings up the connection-break panel.

#include <string>

#include "core/singleton.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

/// The counted player's class.
enum class PlayTimeMode { Minor = 0, Adult = 1, Experience = 2 };

/// A test mode makes every player one class and swaps in the short test limits.
enum class TestMode { None = 0, Adault = 1, NoneAdault = 2 };

template <>
struct EnumNames<TestMode> {
    static constexpr std::pair<std::string_view, TestMode> kNames[] = {
        {"None", TestMode::None}, {"Adault", TestMode::Adault}, {"NoneAdault", TestMode::NoneAdault}};
};

class ForbidManager final : public PersistentSingleton<ForbidManager> {
public:
    static constexpr float kHeartBeatSeconds = 10;
    static constexpr float kFiveMinutes = 300;

    // Limits in hours.
    float AdaultHourNotify = 3;
    float AdaultLimit = 5;
    float NonAdaultHourNotify = 1;
    float NonAdaultLimit = 1.5f;
    float NonAdaultHourNotifyHoliday = 2;
    float NonAdaultLimitHoliday = 3;
    float ExperienceLimit = 1;
    Ref<SceneObject> ForbidUI;
    Ref<Text> NofityText;
    /// Shown only with notices that end the game.
    Ref<Text> AutoSaveText;
    Ref<SceneObject> ConnectionBreakUI;
    /// Unanswered heartbeats allowed.
    int HeartBeatThreshold = 2;
    /// Seconds added to the server's play time when counting starts.
    float TimeCompensation = 10;
    TestMode testMode = TestMode::None;
    float AdaultHourNotifyDebug = 0.05f;
    float AdaultLimitDebug = 0.1f;
    float NonAdaultHourNotifyDebug = 0.05f;
    float NonAdaultLimitDebug = 0.1f;
    float NonAdaultHourNotifyHolidayDebug = 0.05f;
    float NonAdaultLimitHolidayDebug = 0.1f;
    float ExperienceLimitDebug = 0.05f;

    /// Heartbeat replies since the connection; the login listener counts them.
    int HeartBeatRecieveCount = 0;

    static void Describe(TypeInfo<ForbidManager>& type);

    /// Starts counting for an account; false (with the notice shown) when play is refused now.
    bool StartTimeCounter(const std::string& userName, int age, int currPlaytime);
    /// The day's play time in seconds, as last computed.
    float GameTimeElapsed() const { return gameTimeElapsed_; }
    /// A connection was made: the heartbeat starts over.
    void OnServerConnected();
    /// Shows or hides the connection-break panel; the heartbeat is off either way.
    void ShowConnectionBreak(bool show);
    /// The break panel's button: saves and stops the level, then reconnects through "Login".
    void OnConnectionBreakConfirm();
    void ShowNotify(bool show);
    /// The notice's button; a notice that ends the game saves and quits.
    void OnNotifyConfirm();
    static bool IsHolidayToday();
    /// The application is about to quit: the store is saved first.
    void QuitGame();
    void StopTimeCounter() { QuitGame(); }

    PlayTimeMode GameMode() const { return gameMode_; }
    const std::string& NotifyString() const { return notifyString_; }
    bool ForceQuitGame() const { return forceQuitGame_; }
    bool HeartBeatOn() const { return heartBeatTimer_ >= 0; }

protected:
    void OnWake() override;
    void OnStep() override;
    void OnApplicationQuit() override;

private:
    void HeartBeatStep();
    void CountStep();
    /// The notice a minor's play time calls for now, if any.
    void MinorRules(double hourOfDay);
    void Refuse();

    PlayTimeMode gameMode_ = PlayTimeMode::Experience;
    std::string notifyString_;
    double gameTimeStart_ = -1;
    float gameTimeElapsed_ = 0;
    float gameLastGameTimeElapsed_ = 0;
    bool forceQuitGame_ = false;
    bool alreadyNotified_ = false;
    bool fiveMinutesNotified_ = false;
    std::string currUserName_;
    float heartBeatTimer_ = -1;
    int heartBeatSendCount_ = 0;
};

}  // namespace sl
