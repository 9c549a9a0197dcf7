// The play-time limiter: curfew and limits at login and in play, and the heartbeat.

#include "online/forbid_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account_server_process.h"
#include "core/game_manager.h"
#include "online/game_timer.h"
#include "online/severtest.h"
#include "online_fixture.h"
#include "platform/scene/clock.h"
#include "platform/ui/text.h"

namespace sl::test {
namespace {

// Puts the limiter's scene together, sets the clock by hand, plays counted frames and reads the
// notice and break panels to see what was decided. The clock is set before StartTimeCounter,
// because the curfew and the day's limit follow from the date and hour. Play time then grows by
// the frames that PlayFor runs, on top of the seconds given at the start. The two heartbeat tests
// start a local server process first and pass its port to StartLimiter, while the others run with
// no connection.
constexpr LocalDateTime kOrdinaryNoon{2023, 3, 7, 12, 0, 0, 2};
// The year matters: 1 October 2022 gets the three-hour limit, while the login cases expect 1
// October 2023 to be refused as an ordinary day.
constexpr LocalDateTime kHolidayNoon{2022, 10, 1, 12, 0, 0, 6};

class Limiter : public OnlineGame {
protected:
    // The settings text is pasted in behind the last ForbidManager field, so it must begin with a
    // comma. Port 0 leaves the server connection out of the scene.
    void StartLimiter(const std::string& settings = "", int port = 0) {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        // Ends in a comma because the ForbidManager follows it in the same list; the empty text
        // keeps that list valid JSON.
        std::string holder =
            port ? R"({"type": "Severtest", "IPAddress": "127.0.0.1", "Port": )" + std::to_string(port) + "},"
                 : "";
        // Both panels start inactive, so a test that finds one shown knows it was opened during
        // the run.
        StartScene("Login",
                   R"({"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
          {"name": "Online", "components": [)" +
                       holder + R"({"type": "ForbidManager", "ForbidUI": "Online/Notice",
             "NofityText": "Online/Notice/Text", "AutoSaveText": "Online/Notice/AutoSave",
             "ConnectionBreakUI": "Online/Break")" +
                       settings + R"(}],
           "children": [{"name": "Notice", "active": false, "children": [
              {"name": "Text", "components": [{"type": "Text"}]}, {"name": "AutoSave", "components": [{"type": "Text"}]}]},
             {"name": "Break", "active": false}]})");
    }
    ForbidManager& F() { return *ForbidManager::Instance(); }
    bool NoticeShown() { return Object("Online").FindChild("Notice")->ActiveSelf(); }
    /// What the notice panel says (the limiter clears its own notice every counted frame).
    std::string NoticeText() {
        return Object("Online").FindChild("Notice/Text")->GetComponent<Text>()->GetText();
    }
    bool AutoSaveShown() { return Object("Online").FindChild("Notice/AutoSave")->ActiveSelf(); }
    bool BreakShown() { return Object("Online").FindChild("Break")->ActiveSelf(); }
    /// Plays `seconds` of real time inside a running level, a second a frame.
    void PlayFor(int seconds) {
        GameManager::Instance()->InLevelRunning = true;
        // Play time takes whole one-second frames, unlike the heartbeat, so one frame here is one
        // second towards the limit.
        Frames(seconds, 1.0);
    }
};

TEST_F(Limiter, RefusesAMinorAtLoginInTheCurfewOrPastTheDaysLimit) {
    StartLimiter();
    struct Case {
        LocalDateTime now;
        int age, played;
        bool allowed;
        const char* noticePart;
    };
    // The limits include a 10 s compensation: 5390 + 10 = 5400 s is refused at 1.5 hours and 5389
    // passes. On a holiday 10790 + 10 = 10800 s meets three hours. The curfew begins at 22:00
    // sharp and is over at 8:00 sharp. The ages 30 and -1 are not limited.
    const std::vector<Case> cases = {
        {{2023, 3, 7, 7, 59, 0, 2}, 12, 0, false, "22时至次日8时不能登录"},
        {{2023, 3, 7, 8, 0, 0, 2}, 12, 0, true, ""},
        {{2023, 3, 7, 22, 0, 0, 2}, 12, 0, false, "22时至次日8时不能登录"},
        {{2023, 3, 7, 23, 0, 0, 2}, 30, 0, true, ""},
        {kOrdinaryNoon, 12, 5390, false, "已满1.5小时，不能再进行游戏"},
        {kOrdinaryNoon, 12, 5389, true, ""},
        {kHolidayNoon, 12, 5390, true, ""},
        {kHolidayNoon, 12, 10790, false, "已满3小时，不能再进行游戏"},
        {{2023, 10, 1, 12, 0, 0, 0}, 12, 5390, false, "非法定节假日"},
        {kOrdinaryNoon, -1, 99999, true, ""},
    };
    for (const Case& c : cases) {
        Time::SetNow(c.now);
        // A refusal switches the limiter off, as checked below, so it has to be switched on again
        // for the next case.
        F().SetEnabled(true);
        // A refused case leaves the notice open, which would fail the next allowed case.
        Object("Online").FindChild("Notice")->SetActive(false);
        EXPECT_EQ(F().StartTimeCounter("ann_01", c.age, c.played), c.allowed)
            << c.now.hour << " " << c.played;
        EXPECT_EQ(NoticeShown(), !c.allowed);
        if (!c.allowed) {
            EXPECT_NE(F().NotifyString().find(c.noticePart), std::string::npos) << F().NotifyString();
            EXPECT_TRUE(AutoSaveShown());
            EXPECT_FALSE(F().Enabled());
        }
    }
    // The clock still stands at the ordinary noon of the last case, where this age and play time
    // would pass, so the empty name is what gets refused.
    EXPECT_FALSE(F().StartTimeCounter("", 12, 0));
}

TEST_F(Limiter, WarnsAMinorInPlayAndEndsTheGameAtTheLimit) {
    StartLimiter();
    Time::SetNow(kOrdinaryNoon);
    // 3590 s from the server and the 10 s compensation: the hour notice in the first frame.
    ASSERT_TRUE(F().StartTimeCounter("ann_01", 12, 3590));
    PlayFor(1);
    EXPECT_TRUE(NoticeShown()) << "the hour notice";
    EXPECT_NE(NoticeText().find("已满1小时"), std::string::npos);
    EXPECT_FALSE(F().ForceQuitGame());
    Object("Online").FindChild("Notice")->SetActive(false);
    // The count stands at 3601 after the first frame; 1498 more seconds bring it to 5099, one
    // short of the five-minute warning at 5100.
    PlayFor(5100 - 3601 - 1);
    EXPECT_FALSE(NoticeShown());
    PlayFor(2);
    EXPECT_NE(NoticeText().find("还剩余5分钟"), std::string::npos);
    Object("Online").FindChild("Notice")->SetActive(false);
    // From 5101 to 5401, just over the 5400 s limit.
    PlayFor(300);
    EXPECT_TRUE(F().ForceQuitGame());
    EXPECT_NE(NoticeText().find("今日累计在线时间已满1.5小时"), std::string::npos);
    EXPECT_TRUE(AutoSaveShown());
}

TEST_F(Limiter, StopsAMinorWhoPlaysPastMidnight) {
    StartLimiter();
    Time::SetNow({2023, 3, 7, 21, 59, 0, 2});
    ASSERT_TRUE(F().StartTimeCounter("ann_01", 12, 0));
    // 21:59:00 is a minute short of the curfew, so one second of play must not end the game.
    PlayFor(1);
    EXPECT_FALSE(F().ForceQuitGame());
    // Past 22:00 and again after midnight, as the login's test says.
    for (LocalDateTime now :
         {LocalDateTime{2023, 3, 7, 22, 0, 1, 2}, LocalDateTime{2023, 3, 8, 0, 30, 0, 3}}) {
        Object("Online").FindChild("Notice")->SetActive(false);
        // Moves the clock without a new StartTimeCounter, so it is the running count that has to
        // notice the curfew.
        Time::SetNow(now);
        PlayFor(1);
        EXPECT_TRUE(F().ForceQuitGame()) << now.hour;
        EXPECT_NE(NoticeText().find("请您下线休息"), std::string::npos);
    }
}

TEST_F(Limiter, TestModeMakesEveryoneAMinorWithShortLimits) {
    StartLimiter(R"(, "testMode": "NoneAdault")");
    Time::SetNow(kOrdinaryNoon);
    // Age 40 would be free of limits otherwise; the Minor mode below comes from the test mode
    // alone.
    ASSERT_TRUE(F().StartTimeCounter("ann_01", 40, 0));
    EXPECT_EQ(F().GameMode(), PlayTimeMode::Minor);
    PlayFor(49);
    EXPECT_FALSE(NoticeShown()) << "10 s compensation + 49 s is under the 60 s warning";
    // 10 + 49 + 2 = 61 s, past the 60 s warning.
    PlayFor(2);
    EXPECT_NE(NoticeText().find("还剩余5分钟"), std::string::npos);
}

TEST_F(Limiter, ShowsTheDaysPlayTimeInHoursAndMinutes) {
    EXPECT_EQ(GameTimer::Format(5400), "您今天运行游戏时长已达到：<color=yellow>1小时30分钟</color>");
    // 3570 s is 59.5 minutes: the half minute is dropped, and below one hour the hour part is left
    // out.
    EXPECT_EQ(GameTimer::Format(3570), "您今天运行游戏时长已达到：<color=yellow>59分钟</color>");
    EXPECT_EQ(GameTimer::Format(4200), "您今天运行游戏时长已达到：<color=yellow>1小时9分钟</color>");
}

TEST_F(Limiter, ASilentServerBringsUpTheBreakPanelAfterThreeBeats) {
    AccountServerProcess server({"--silent-heartbeat"});
    StartLimiter("", server.Port());
    ASSERT_TRUE(FramesUntil(10, [] { return Severtest::ServerConnected(); }));
    EXPECT_TRUE(F().HeartBeatOn());
    // The heartbeat counts unscaled frame time, which a frame caps at a third of a second.
    Frames(116, 0.25);
    EXPECT_FALSE(BreakShown());
    // 116 frames of 0.25 s make 29 s and these eight bring it to 31 s, so the panel has to open in
    // between.
    Frames(8, 0.25);
    EXPECT_TRUE(BreakShown());
    EXPECT_FALSE(F().HeartBeatOn());
}

TEST_F(Limiter, AnsweredBeatsKeepTheConnectionAndConfirmingABreakReconnects) {
    AccountServerProcess server({});
    StartLimiter("", server.Port());
    ASSERT_TRUE(FramesUntil(10, [] { return Severtest::ServerConnected(); }));
    // 65 s of frames, more than twice the time after which a silent server brings up the panel.
    Frames(260, 0.25);
    EXPECT_FALSE(BreakShown());
    EXPECT_GE(F().HeartBeatRecieveCount, 5);

    // A break while paused: confirming must unpause, or the login's loading never ends.
    F().ShowConnectionBreak(true);
    GameManager::Instance()->Pause(true, true, true);
    F().OnConnectionBreakConfirm();
    Frames(3);
    EXPECT_FALSE(GameManager::Instance()->Paused());
    EXPECT_FALSE(BreakShown());
    EXPECT_TRUE(FramesUntil(10, [] { return Severtest::ServerConnected(); }));
    EXPECT_TRUE(F().HeartBeatOn());
}

}  // namespace
}  // namespace sl::test
