// The publisher-SDK route against the desktop's host stand-in: initialisation, the login screen,
// account switches and leaving the game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "level/shipped_player_level.h"
#include "online/data_manager.h"
#include "online/login/account_secrets.h"
#include "online/login_nuvra.h"
#include "online/publisher_sdk_bridge.h"
#include "online/sdk_manager.h"
#include "platform/host/desktop_host.h"
#include "platform/host/host_system.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/secrets/secret_store.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "player/quillo_controller.h"
#include "story/office.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"

namespace sl::test {
namespace {

/// The login screen stores a password: keep it off the desktop's keyring (in memory for the run).
const bool kOffTheDesktopKeyring = [] {
    // Runs while the program's globals are set up, before any test can open the store. The final 1
    // replaces a bus address that the environment already has.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    return true;
}();

constexpr const char* kStartupFiles[] = {"GameSettings.txt",         "Localization.txt",
                                         "PauseTimes.txt",           "QuitTimes.txt",
                                         "ChapterSelection.txt",     "Data",
                                         "Scenes/LoadingScreen.json"};

/// The SDK's kept object under the name the host sends to, with the analytics recorder beside it.
constexpr const char* kSdkObject =
    R"({"name": "SDKManager", "components": [{"type": "SDKManager"}, {"type": "DataManager"}]})";

// The inner text of an object list, to be joined behind kSdkObject with a comma. The panel starts
// inactive, so seeing it means that the SDK has answered. The backgrounds are listed in the order
// in which the visits go through them.
constexpr const char* kLoginScreen = R"(
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bgs", "children": [{"name": "Bg0"}, {"name": "Bg1"}, {"name": "Bg2"}]},
    {"name": "Panel", "active": false, "children": [
      {"name": "User", "components": [{"type": "InputField"}]},
      {"name": "Pass", "components": [{"type": "InputField", "contentType": "Password"}]}]},
    {"name": "Message", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "LoginNuvra", "components": [{"type": "LoginNuvra", "LoginUI": "Canvas/Panel",
      "账号": "Canvas/Panel/User", "密码": "Canvas/Panel/Pass", "LoginFailUI": "Canvas/Message",
      "LoginFailText": "Canvas/Message/Text", "Bgs": ["Canvas/Bgs/Bg0", "Canvas/Bgs/Bg1", "Canvas/Bgs/Bg2"]}]}]})";

TEST(SdkLoginInfo, TakesFourLinesAndRefusesFewer) {
    struct Case {
        const char* text;
        std::optional<std::vector<std::string>> fields;
    };
    // What counts is that there are four lines, not that they are filled: a final line break makes
    // an empty fourth field, whereas three lines without it are refused. A fifth line is dropped.
    const std::vector<Case> cases = {
        {"app\nchannel\nopen\narea", std::vector<std::string>{"app", "channel", "open", "area"}},
        {"app\nchannel\nopen\n", std::vector<std::string>{"app", "channel", "open", ""}},
        {"app\nchannel\nopen\narea\nmore", std::vector<std::string>{"app", "channel", "open", "area"}},
        {"app\nchannel\nopen", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<SdkLoginInfo> info = SdkLoginInfo::Parse(c.text);
        // Has to stop the test on a mismatch, since both optionals are dereferenced below.
        ASSERT_EQ(info.has_value(), c.fields.has_value());
        if (!info) continue;
        EXPECT_EQ((std::vector<std::string>{info->app_id, info->channel_id, info->open_id, info->area_id}),
                  *c.fields);
    }
}

class SdkRoute : public GameFixture {
protected:
    SdkRoute() {
        EXPECT_TRUE(kOffTheDesktopKeyring);
        for (const char* file : kStartupFiles) UseShipped(file);
        // An empty scene to start the engine in, so that the host or the preferences can be set up
        // before the login scene exists.
        WriteScene("Blank", R"({"version": 1, "objects": []})");
        WriteScene("Start", R"({"version": 1, "objects": [{"name": "Here"}]})");
        WriteScene("Login_Nuvra",
                   std::string(R"({"version": 1, "objects": [)") + kSdkObject + "," + kLoginScreen + "]}");
    }

    /// Opens the login scene on a stand-in host with `settings`; its first frame asks for the SDK.
    void Open(const DesktopHost::Settings& settings = {}) {
        Start("Blank");
        GetEngine().System<HostSystem>()->ReplaceActivity(std::make_unique<DesktopHost>(settings));
        Start("Login_Nuvra");
    }
    LoginNuvra& Screen() { return *Object("LoginNuvra").GetComponent<LoginNuvra>(); }
    SDKManager& Sdk() { return *SDKManager::Instance(); }
    bool PanelShown() { return Object("Canvas").FindChild("Panel")->ActiveSelf(); }
    bool MessageShown() { return Object("Canvas").FindChild("Message")->ActiveSelf(); }
    std::string Message() {
        return Object("Canvas").FindChild("Message/Text")->GetComponent<Text>()->GetText();
    }
    std::vector<std::string> HostCalls() { return Host()->Calls(); }
    // Runs up to 200 frames, which leaves time for the loading screen, and stops as soon as the
    // scene is active.
    bool Reached(const std::string& scene) {
        for (int i = 0; i < 200 && ActiveSceneName() != scene; ++i) Frames(1);
        return ActiveSceneName() == scene;
    }
};

TEST_F(SdkRoute, InitialisationAsksAgainAfterEachFailureAndShowsOnlyFailures) {
    for (int failures : {0, 1}) {
        SCOPED_TRACE(failures);
        // Ends the game of the previous round, so that each round begins with an SDK that has not
        // been set up.
        game.reset();
        DesktopHost::Settings settings;
        settings.initFailures = failures;
        Open(settings);
        std::vector<std::string> answers;
        // Added before the first frame runs, so no answer is missed.
        Sdk().onSDKInit.Add([&](const std::string& answer) { answers.push_back(answer); });
        EXPECT_FALSE(PanelShown());
        // Each failure costs one frame and is followed by a new request: with one failure, "false"
        // comes in the first frame and "true" in the second.
        Frames(1 + failures);
        // The panel follows the SDK in the frame its answer comes.
        EXPECT_TRUE(SDKManager::SdkInit());
        EXPECT_TRUE(PanelShown());
        std::vector<std::string> expected(std::size_t(failures), "false");
        expected.emplace_back("true");
        EXPECT_EQ(answers, expected);
        // One request for each answer, so a failure must not set off two.
        EXPECT_EQ(HostCalls(), std::vector<std::string>(std::size_t(failures) + 1, "SDKInit"));
        EXPECT_EQ(MessageShown(), failures > 0);
        if (failures) EXPECT_EQ(Message(), "失败 : SDK初始化失败 : false");
        // Once it has succeeded, nothing asks again.
        Sdk().InitSDK();
        EXPECT_EQ(HostCalls().size(), std::size_t(failures) + 1);
    }
}

TEST_F(SdkRoute, AnUnreachableHostIsOneErrorLineAndTheLoginPanelStaysHidden) {
    Start("Blank");
    GetEngine().System<HostSystem>()->ReplaceActivity(nullptr);
    {
        // The block holds both the start and the five frames, so an error repeated in every frame
        // would go over the single one allowed.
        ExpectErrors one(1);
        Start("Login_Nuvra");
        Frames(5);
    }
    EXPECT_FALSE(SDKManager::SdkInit());
    EXPECT_FALSE(PanelShown());
}

TEST_F(SdkRoute, ALoginKeepsTheInputsHandsTheIdentitiesOnAndEntersTheStartScreen) {
    for (bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "inputs filled" : "inputs empty");
        game.reset();
        Open();
        // Stored before the login to show that an empty name field does not overwrite it.
        Prefs().SetString("UserName", "kept_name");
        // The SDK is set up in this frame, and the login needs that first.
        Frames(1);
        Object("Canvas/Panel/User").GetComponent<InputField>()->SetText(filled ? "nuvra_reader" : "");
        Object("Canvas/Panel/Pass").GetComponent<InputField>()->SetText(filled ? "nuvra_pw1" : "");
        Screen().Login();
        EXPECT_FALSE(SDKManager::SdkLogin()) << "the answer comes in a later frame";
        Frames(1);
        EXPECT_TRUE(SDKManager::SdkLogin());
        EXPECT_EQ(Prefs().GetString("UserName"), filled ? "nuvra_reader" : "kept_name");
        if (filled) EXPECT_EQ(SecretStore::Get(account_secrets::kPassword), "nuvra_pw1");
        EXPECT_FALSE(Prefs().HasKey("Password"));
        DataManager* data = DataManager::Instance();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->open_id, "desktop-player-1");
        EXPECT_TRUE(data->HasRole());
        EXPECT_TRUE(Reached("Start"));
    }
}

TEST_F(SdkRoute, AFailedOrIncompleteLoginShowsWhyAndStaysLoggedOut) {
    struct Case {
        const char* failure;
        std::optional<std::string> info;
        const char* message;
    };
    // The first case is refused by the SDK, and its reason is shown after the prefix. In the
    // second the SDK agrees but sends three lines, which SdkLoginInfo::Parse turns down.
    for (const Case& c : {Case{"网络错误", std::nullopt, "失败 : 网络错误"},
                          Case{"", std::string("app\nchannel\nopen"), "失败 : 登录信息不完整"}}) {
        SCOPED_TRACE(c.message);
        game.reset();
        DesktopHost::Settings settings;
        settings.loginFailure = c.failure;
        settings.loginInfo = c.info;
        Open(settings);
        Frames(1);
        // Marks a user as logged in beforehand, so the failed login has to clear that state and
        // not merely leave it unset.
        Sdk().OnSDKLogin(true);
        Screen().Login();
        Frames(3);
        EXPECT_FALSE(SDKManager::SdkLogin());
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(Message(), c.message);
        EXPECT_FALSE(DataManager::Instance()->HasRole());
        EXPECT_EQ(ActiveSceneName(), "Login_Nuvra");
        EXPECT_TRUE(PanelShown()) << "the login can be tried again";
    }
}

TEST_F(SdkRoute, EachVisitShowsTheNextBackground) {
    struct Case {
        std::optional<int> stored;
        int shown;
    };
    // The next number is the stored one plus one, going back to 0 after the third background: 0
    // gives 1 and 2 gives 0. Nothing stored, a negative number and the largest int all give 0, so
    // the step must not overflow.
    for (const Case& c : {Case{std::nullopt, 0}, Case{0, 1}, Case{1, 2}, Case{2, 0}, Case{-5, 0},
                          Case{std::numeric_limits<int>::max(), 0}}) {
        // 99 labels the case with nothing stored.
        SCOPED_TRACE(c.stored.value_or(99));
        game.reset();
        // The stored number has to be in place before the login scene starts, because the
        // background is chosen then.
        Start("Blank");
        if (c.stored)
            Prefs().SetInt("LoginBgId", *c.stored);
        else
            Prefs().DeleteKey("LoginBgId");
        Start("Login_Nuvra");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Object("Canvas/Bgs").Child(std::size_t(i)).ActiveSelf(), i == c.shown)
                << "background " << i;
        // The number shown is the one stored, so that the next visit goes on from it.
        EXPECT_EQ(Prefs().GetInt("LoginBgId"), c.shown);
    }
}

TEST_F(SdkRoute, QuittingLogsOutOnlyALoggedInUserAndTheHostsExitLeavesByTheRightDoor) {
    struct Case {
        bool gameIsOver;
        bool hub;
        bool quits;
    };
    // Outside the hub the host's exit ends the program. In the hub it ends the program only when
    // the game is over; otherwise the Office takes the exit and the engine keeps running.
    for (const Case& c : {Case{false, false, true}, Case{false, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "over " << c.gameIsOver << ", hub " << c.hub);
        game.reset();
        WriteScene(
            "Quit",
            std::string(R"({"version": 1, "objects": [)") + kSdkObject +
                R"(, {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]})" +
                (c.hub ? R"(, {"name": "Hub", "components": [{"type": "Office", "debug": true}]})" : "") +
                "]}");
        Start("Quit");
        Frames(1);
        GameManager::Instance()->QuitGame();
        EXPECT_FALSE(HostCalled("SDKLogout")) << "nobody is logged in";
        // Sets the logged-in state without the login screen, which this scene does not have.
        Sdk().OnSDKLogin(true);
        Sdk().GameIsOver = c.gameIsOver;
        GameManager::Instance()->QuitGame();
        EXPECT_TRUE(HostCalled("SDKLogout"));
        EXPECT_FALSE(GetEngine().QuitRequested()) << "the game leaves only on the host's exit";
        // The host answers the logout with its exit in this frame.
        Frames(1);
        EXPECT_EQ(GetEngine().QuitRequested(), c.quits);
        if (c.hub) EXPECT_EQ(Office::Instance()->IsQuitGame(), !c.quits);
    }
}

TEST_F(SdkRoute, AnAccountSwitchInTheHubPutsTheHubAway) {
    WriteScene("Hub",
               std::string(R"({"version": 1, "objects": [)") + kSdkObject +
                   R"(, {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
                             {"name": "Hub", "components": [{"type": "Office", "debug": true}]}]})");
    Start("Hub");
    Frames(1);
    // Without this check, the missing Office at the end would prove nothing.
    ASSERT_TRUE(Office::Instance());
    Sdk().OnNoticeGameToSwitchAccount("");
    ASSERT_TRUE(Reached("Login_Nuvra"));
    EXPECT_FALSE(Office::Instance()) << "the office would go on over the login screen";
}

/// A running level with the SDK's kept object, played by the shipped player.
class SdkInLevel : public ShippedPlayerLevel {
protected:
    SdkInLevel() : ShippedPlayerLevel({}) {
        EXPECT_TRUE(kOffTheDesktopKeyring);
        // The added text begins with a comma, as it continues the object list behind the SDK's
        // object.
        WriteScene("Level_1", ShippedPlayerScene(std::string(kSdkObject) + R"(,
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]})"));
        // This scene brings an SDK object of its own, so arriving here from the level also covers
        // a second one meeting the kept one.
        WriteScene("Login_Nuvra",
                   std::string(R"({"version": 1, "objects": [)") + kSdkObject + "," + kLoginScreen + "]}");
        WriteScene("Start", R"({"version": 1, "objects": [{"name": "Here"}]})");
    }
    void LogIn() {
        // The stand-in logs its first user in, as the login screen's button would ask.
        Host()->Call("SDKLogin");
        SDKManager::Instance()->OnSDKLogin(true);
        if (!game->InLevelRunning) game->LevelStart("Level_1");
    }
};

TEST_F(SdkInLevel, AnAccountSwitchSavesAndLeavesTheLevelAndLogsTheNextUserIn) {
    StartAndLand();
    LogIn();
    // Paused on purpose: a switch from the pause menu must also undo the pause and set the time
    // scale back to 1, or the login scene would stand still.
    game->Pause(true, true, false);
    ASSERT_TRUE(game->Paused());
    int saves = 0;
    level->OnPrefsSave.Add([&] { ++saves; });
    // Makes sure that there is a player to remove, so the empty list below means something.
    ASSERT_FALSE(QuilloController::Controllers().empty());

    // The stand-in's account-switch key, as the SDK's menu.
    Key(DesktopHost::kSwitchKey, true);
    Frames(1);
    // Released after one frame, so the long waits below do not see the key as held.
    Key(DesktopHost::kSwitchKey, false);
    EXPECT_FALSE(SDKManager::SdkLogin());
    EXPECT_EQ(saves, 1) << "the level was saved";
    EXPECT_FALSE(game->Paused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(game->InLevelRunning);
    // Two separate states: the level no longer runs, but the game still remembers being in one.
    EXPECT_TRUE(GameManager::InLevel()) << "the level resumes where it was left";
    EXPECT_TRUE(QuilloController::Controllers().empty());
    ASSERT_TRUE(FramesUntil(5, [&] { return ActiveSceneName() == "Login_Nuvra"; }));

    // The SDK's own login of the next user follows; the game goes on from the start screen.
    ASSERT_TRUE(FramesUntil(DesktopHost::kSwitchFrames + 5, [] { return SDKManager::SdkLogin(); }));
    // The recorder must have moved from the first user to the second.
    EXPECT_EQ(DataManager::Instance()->open_id, "desktop-player-2");
    EXPECT_TRUE(FramesUntil(200, [&] { return ActiveSceneName() == "Start"; }));
    // Logged in again, so quitting logs out.
    SDKManager::Instance()->Logout();
    // The host is asked to log out only while a user is logged in, so this call shows that the
    // switch restored that state.
    EXPECT_EQ(Host()->Calls().back(), "SDKLogout");
}

TEST_F(SdkInLevel, ASwitchSuccessWithoutNoticeLeavesAPausedLevelOnlyWhenTheRecorderTakesTheUser) {
    for (bool recorder : {true, false}) {
        SCOPED_TRACE(recorder ? "with the recorder" : "without the recorder");
        // Needs the class name, because in this fixture plain game is the GameManager and not the
        // running game.
        GameFixture::game.reset();
        StartAndLand();
        LogIn();
        if (!recorder) {
            // The object is gone after the next frame, which is why a frame runs before the check.
            GetEngine().Destroy(*DataManager::Instance());
            Frames(1);
            ASSERT_FALSE(DataManager::Instance());
        }
        game->Pause(true, true, false);
        int saves = 0;
        level->OnPrefsSave.Add([&] { ++saves; });

        // Hands in the second user's login text with no notice before it, so leaving the level is
        // up to this call alone.
        SDKManager::Instance()->OnSwitchAccountSuccess(
            DesktopHost::LoginInfo(Host()->GetSettings().users[1]));
        // With the recorder the level is saved once and left; without it there is no save, and the
        // pause and the running level stay as they were.
        EXPECT_EQ(saves, recorder ? 1 : 0);
        EXPECT_EQ(game->Paused(), !recorder);
        EXPECT_EQ(game->InLevelRunning, !recorder);
        EXPECT_TRUE(GameManager::InLevel());
        if (recorder) {
            EXPECT_EQ(DataManager::Instance()->open_id, "desktop-player-2");
            EXPECT_TRUE(FramesUntil(200, [&] { return ActiveSceneName() == "Start"; }));
        } else {
            // A few frames for a scene change to show, if one had been started.
            Frames(3);
            EXPECT_EQ(ActiveSceneName(), "Level_1") << "nothing happens";
        }
    }
}

TEST_F(SdkInLevel, ASwitchWithAnIncompleteLoginLogsNobodyIn) {
    StartAndLand();
    LogIn();
    // Two lines instead of four, so the login text is refused. The first user is logged out all
    // the same, but the level is neither left nor reloaded.
    SDKManager::Instance()->OnSwitchAccountSuccess("app\nchannel");
    EXPECT_FALSE(SDKManager::SdkLogin());
    EXPECT_TRUE(game->InLevelRunning) << "nothing was left";
    Frames(3);
    EXPECT_EQ(ActiveSceneName(), "Level_1");
}

}  // namespace
}  // namespace sl::test
