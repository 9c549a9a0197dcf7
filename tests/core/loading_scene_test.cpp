/*
 * Follows a scene change from the request to the new active scene, by direct load, background load
 * and loading screen, and checks when the one-use LoadSceneDone callback runs on each path. The
 * callback is set before LoadScene is called, since some paths run it inside that call. The later
 * tests cover refused names, scenes that switch by themselves and the boot scene's choice of what
 * to open. Time moves by whole frames, so time checks allow a few frames of slack.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "core/scenes/boot_loader.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_image.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

constexpr std::string_view kGameScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]}]})";
constexpr std::string_view kPlainScene = R"({"version": 1, "objects": [{"name": "Ground"}]})";

class LoadingSceneTest : public test::GameFixture {
protected:
    // The loading screen, the boot scene and the settings are the shipped ones; Game and Target
    // are minimal scenes, so a load here is short and logs nothing of its own.
    LoadingSceneTest() {
        for (const char* file :
             {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
              "ChapterSelection.txt", "Data", "Scenes/LoadingScreen.json", "Scenes/Boot.json"})
            UseShipped(file);
        WriteScene("Game", kGameScene);
        WriteScene("Target", kPlainScene);
    }

    void StartGame() {
        Start("Game");
        Frames(3);
    }

    /// Runs frames until the named scene is active; false after `limit` frames.
    bool FramesUntilActive(const std::string& scene, int limit) {
        // The name is checked before each frame, so a scene that is already active costs no frame.
        // The check after the loop covers a change made by the last one.
        for (int i = 0; i < limit; ++i) {
            if (ActiveSceneName() == scene) return true;
            Frames(1);
        }
        return ActiveSceneName() == scene;
    }
};

TEST_F(LoadingSceneTest, DirectLoadCallsDoneInsideTheCallBeforeTheSceneIsActive) {
    StartGame();
    int calls = 0;
    std::string activeAtCall;
    // The callback notes which scene is active when it runs, because by the next frame that can no
    // longer be told.
    LoadingSceneManager::LoadSceneDone() = [&] {
        ++calls;
        activeAtCall = ActiveSceneName();
    };
    LoadingSceneManager::LoadScene("Target", false, false, false);
    EXPECT_EQ(calls, 1);
    // The old scene is still active inside the callback, so code in it must not expect objects of
    // the new scene.
    EXPECT_EQ(activeAtCall, "Game");
    // The slot is emptied by the call, so a later load cannot run an old callback.
    EXPECT_FALSE(LoadingSceneManager::LoadSceneDone()) << "the callback is used once";
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "Target");
    EXPECT_EQ(calls, 1);
}

TEST_F(LoadingSceneTest, BackgroundLoadCallsDoneOnceWhenActivationIsAllowed) {
    StartGame();
    int calls = 0;
    double calledAt = -1;
    const double askedAt = Time::Seconds();
    LoadingSceneManager::LoadSceneDone() = [&] {
        ++calls;
        calledAt = Time::Seconds();
    };
    // The last argument asks for the background load, in which the call returns before the
    // callback has run.
    LoadingSceneManager::LoadScene("Target", false, false, true);
    EXPECT_EQ(calls, 0);
    Frames(5);
    EXPECT_EQ(ActiveSceneName(), "Game") << "activation is held for half a second";
    ASSERT_TRUE(FramesUntilActive("Target", 60));
    EXPECT_EQ(calls, 1);
    EXPECT_GE(calledAt - askedAt, LoadingSceneManager::kAsyncActivationDelay);
    // The delay is checked once per frame, so the callback comes somewhat after it; four frames
    // are allowed.
    EXPECT_LT(calledAt - askedAt, LoadingSceneManager::kAsyncActivationDelay + 4 * kFrameSeconds);
    // More frames after the change show that the callback is not repeated.
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(LoadingSceneTest, LoadingScreenMovesTheBarSteadilyThenFadesIntoTheTarget) {
    StartGame();
    bool done = false;
    LoadingSceneManager::LoadSceneDone() = [&] { done = true; };
    LoadingSceneManager::LoadScene("Target", true, false, false);
    EXPECT_TRUE(done) << "consumed when the loading screen is asked for";
    ASSERT_TRUE(FramesUntilActive("LoadingScreen", 3));
    UiImage* bar = Object("Canvas/Loader/ProgressBar").GetComponent<UiImage>();
    ASSERT_TRUE(bar);
    float last = bar->FillAmount();
    double fullAt = -1;
    // The limit of 120 frames keeps a bar that never fills from hanging the test.
    for (int i = 0; i < 120 && ActiveSceneName() == "LoadingScreen"; ++i) {
        Frames(1);
        // The bar belongs to the loading screen, so the loop must leave before reading it once the
        // target is active.
        if (ActiveSceneName() != "LoadingScreen") break;
        const float fill = bar->FillAmount();
        // The bar may fill by at most 2 per second, which is the limit per frame here; 1e-4 covers
        // float rounding.
        EXPECT_LE(fill - last, 2.0f * float(kFrameSeconds) + 1e-4f) << "the bar never jumps";
        EXPECT_GE(fill, last);
        // Only the first full frame is noted, as the time to the scene change is measured from
        // there.
        if (fill >= 1 && fullAt < 0) fullAt = Time::Seconds();
        last = fill;
    }
    ASSERT_EQ(ActiveSceneName(), "Target");
    ASSERT_GE(fullAt, 0);
    // Completion display, then the fade to black: 0.5 s + 0.2 s after the bar is full.
    EXPECT_NEAR(Time::Seconds() - fullAt, 0.7, 3 * kFrameSeconds);
}

TEST_F(LoadingSceneTest, NamesThatAreNotPlainLoadNothing) {
    StartGame();
    // The names cover an empty one, both kinds of slash and the parent folder. Each must log
    // exactly one error and leave the active scene alone.
    for (const std::string name : {"", "../Target", "Scenes/Target", "a\\b", ".."}) {
        SCOPED_TRACE(name);
        test::ExpectErrors refused(1);
        bool done = false;
        LoadingSceneManager::LoadSceneDone() = [&] { done = true; };
        LoadingSceneManager::LoadScene(name, false, false, false);
        Frames(1);
        EXPECT_EQ(ActiveSceneName(), "Game");
        EXPECT_FALSE(done);
        // A refused load does not use up the callback. It is cleared by hand because it refers to
        // this iteration's `done`, which is about to go out of scope.
        LoadingSceneManager::LoadSceneDone() = nullptr;
    }
}

TEST_F(LoadingSceneTest, SwitchSceneRecordsTheLevelAndSkipsItsOwnSceneUnlessForced) {
    WriteScene("Switcher", R"({"version": 1, "objects": [{"name": "Switch", "components": [
      {"type": "SwitchScene", "sceneName": "Level_12", "viaLoadingScreen": false}]}]})");
    WriteScene("Level_12", R"({"version": 1, "objects": [{"name": "Stay", "components": [
      {"type": "SwitchScene", "sceneName": "Level_12", "viaLoadingScreen": false, "ForceSwitch": false}]}]})");
    StartGame();
    GameManager& game = *GameManager::Instance();
    Engine::Current().Scenes().LoadScene("Switcher");
    // The switch starts in the frame after the load and asks for its target.
    Frames(1);
    // The level is recorded when the switch asks for it, before the new scene is active; the id 12
    // comes from the end of the name.
    EXPECT_EQ(game.CurrentLevel, "Level_12");
    EXPECT_EQ(game.CurrentLevelId, 12);
    ASSERT_TRUE(FramesUntilActive("Level_12", 3));
    // The switch in Level_12 names its own scene with ForceSwitch off. These frames give it time
    // to start and do nothing.
    Frames(3);
    EXPECT_EQ(ActiveSceneName(), "Level_12");
    EXPECT_EQ(GetEngine().Scenes().Loaded().size(), 2u) << "no reload of its own scene";
}

TEST_F(LoadingSceneTest, BootWaitsForTheLanguageThenOpensTheFirstSceneTheContentHas) {
    WriteScene("Level_0", kPlainScene);
    Start("Boot");
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game);
    // Level_0 is the scene this test provides for the boot to fall back on, so reaching it shows
    // that missing candidates are passed over.
    ASSERT_TRUE(FramesUntilActive("Level_0", 10)) << "no opening scene: the first fallback";
    EXPECT_TRUE(game->LanguageSupported()) << "left only once the language list was read";
    EXPECT_FALSE(game->Language.empty());

    WriteScene("Start", kPlainScene);
    // The opening scene is set before the next boot scene loads, and it must now win over Level_0,
    // which still exists.
    GetEngine().Scenes().SetOpeningScene("Start");
    BootLoader* loader = nullptr;
    WriteScene("Boot2",
               R"({"version": 1, "objects": [{"name": "Boot", "components": [{"type": "BootLoader"}]}]})");
    GetEngine().Scenes().LoadScene("Boot2");
    Frames(1);
    // The loader is fetched one frame after the load, while its scene is still active: it has
    // chosen its target but not yet left.
    loader = Object("Boot").GetComponent<BootLoader>();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->NextScene(), "Start");
    EXPECT_TRUE(FramesUntilActive("Start", 5));
}

}  // namespace
}  // namespace sl
