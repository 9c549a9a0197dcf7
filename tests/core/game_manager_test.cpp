/*
 * Exercises the game manager's run-wide state: the running level, pausing and time scale, the
 * choice of dialogues, points, stored preferences, unused sounds and leaving the game. Most tests
 * begin with Running(), which loads a scene, lets the start-up files be parsed and starts a level.
 * The manager acts on the global time scale, the preference store and the scene, and the tests
 * look for its effects there. A chosen dialogue shows as the one active child of a holder object.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/level_fixture.h"
#include "core/level_manager.h"
#include "online/data_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/dialogue_trigger.h"
#include "story/office.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The DialogueTrigger is disabled so that no dialogue is open until a test enables it. Unpause has
// three children for the two pause thresholds used below, one more than the thresholds. Avoid has
// six: three shown in order and three for the later random picks.
constexpr std::string_view kGameScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Talk", "components": [{"type": "DialogueTrigger", "enabled": false}]},
  {"name": "Unpause", "tag": "UnpauseDialogue", "children": [
    {"name": "U0", "active": false}, {"name": "U1", "active": false}, {"name": "U2", "active": false}]},
  {"name": "Avoid", "tag": "AvoidHoleDialogue", "children": [
    {"name": "A0", "active": false}, {"name": "A1", "active": false}, {"name": "A2", "active": false},
    {"name": "A3", "active": false}, {"name": "A4", "active": false}, {"name": "A5", "active": false}]},
  {"name": "Switched", "active": false}]})";

// There is no game manager in the level scenes, so the one from the Game scene has to outlive the
// load.
constexpr std::string_view kLevelScene = R"({"version": 1, "objects": [{"name": "Ground"}]})";

class GameManagerTest : public test::GameFixture {
protected:
    GameManagerTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Game", kGameScene);
        WriteScene("Level_2", kLevelScene);
        WriteScene("Level_x", kLevelScene);
    }

    /// The game with its start-up files read and a level running.
    GameManager& Running() {
        Start("Game");
        Frames(3);  // the loaders parse after the end of a frame
        GameManager& game = *GameManager::Instance();
        // A running level is needed because Pause is refused without one.
        game.LevelStart("Level_3");
        return game;
    }

    /// Index of the one active child of a tagged holder, -1 when none is.
    int ShownChild(std::string_view holder) {
        SceneObject& parent = Object(holder);
        int shown = -1;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            if (!parent.Child(i).ActiveSelf()) continue;
            // With two active children the test fails here, and the loop goes on to return the
            // higher index.
            EXPECT_EQ(shown, -1) << "more than one child shown";
            shown = int(i);
        }
        return shown;
    }
};

TEST_F(GameManagerTest, LevelStartAndStopKeepTheRunningStateAndItsStoredTwin) {
    GameManager& game = Running();
    EXPECT_TRUE(game.InLevelRunning);
    EXPECT_EQ(game.CurrentLevel, "Level_3");
    EXPECT_EQ(game.CurrentLevelId, 3);
    EXPECT_EQ(Prefs().GetInt("InLevel"), 1);
    EXPECT_TRUE(GameManager::InLevel());

    game.LevelStop();
    EXPECT_FALSE(game.InLevelRunning);
    EXPECT_EQ(Prefs().GetInt("InLevel"), 0);
    EXPECT_FALSE(GameManager::InLevel());
}

TEST_F(GameManagerTest, LoadedLevelScenesAreRecordedAndANameWithoutDigitKeepsTheId) {
    GameManager& game = Running();
    GetEngine().Scenes().LoadScene("Level_2");
    Frames(1);
    ASSERT_EQ(GameManager::Instance(), &game);
    EXPECT_EQ(game.CurrentLevel, "Level_2");
    // The id comes from the digit in the scene's name. Level_x has none, so the 2 found here must
    // still be there after the next load.
    EXPECT_EQ(game.CurrentLevelId, 2);

    GetEngine().Scenes().LoadScene("Level_x");
    Frames(1);
    EXPECT_EQ(game.CurrentLevel, "Level_x");
    EXPECT_EQ(game.CurrentLevelId, 2);
}

TEST_F(GameManagerTest, PauseStopsTimeAndThePauseButtonToggles) {
    GameManager& game = Running();
    game.Pause(true, true, true);
    EXPECT_TRUE(game.Paused());
    EXPECT_EQ(Time::TimeScale(), 0);
    // The same call made while paused ends the pause, so a button needs no state of its own.
    game.Pause(true, true, true);
    EXPECT_FALSE(game.Paused());
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GameManagerTest, PauseIsRefusedWhenNotAllowedButAnOpenDialogueOnlyBlocksStoppingTime) {
    GameManager& game = Running();
    game.SetCanPause(false);
    game.Pause(true, true, true);
    EXPECT_FALSE(game.Paused());
    game.SetCanPause(true);

    // Stopping the level is a second reason for refusal, apart from the CanPause switch restored
    // above.
    game.LevelStop();
    game.Pause(true, true, true);
    EXPECT_FALSE(game.Paused());
    game.LevelStart("Level_3");

    Object("Talk").GetComponent<DialogueTrigger>()->SetEnabled(true);
    ASSERT_TRUE(DialogueTrigger::sCurrDialogue());
    game.Pause(true, true, true);
    EXPECT_FALSE(game.Paused());
    // The open dialogue refused the call with all three arguments true. This form leaves time
    // running, so it is let through and the scale stays at 1.
    game.Pause(false, true, false);  // the hub's pause
    EXPECT_TRUE(game.Paused());
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GameManagerTest, SlowMotionDuringAPauseStillEndsAtFullSpeed) {
    GameManager& game = Running();
    game.SetTimeScale(0.5f);  // a slow-motion pickup
    game.Pause(true, true, true);
    game.UnPause(true, true, true);
    // Leaving the pause gives back the 0.5 that was in force, not full speed. That 0.5 must not
    // become the speed ResetTimeScale ends at, or the game would stay slow after the pickup.
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    game.ResetTimeScale();  // the slow motion ends
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GameManagerTest, PauseAtTimeScaleZeroRemembersNothing) {
    GameManager& game = Running();
    game.SetTimeScale(0.25f);
    game.SetTimeScale(0);  // remembers 0.25
    // Time already stands still here. If the pause remembered this 0, UnPause would bring it back
    // and the game would stay frozen; instead the 0.25 from before returns.
    game.Pause(true, true, true);
    EXPECT_TRUE(game.Paused());
    game.UnPause(true, true, true);
    EXPECT_EQ(Time::TimeScale(), 0.25f);
}

TEST_F(GameManagerTest, TheBackgroundOnlyUndoesAPauseItMade) {
    GameManager& game = Running();
    // Going to the background pauses the running game, and the return ends that pause. The frame
    // after each change gives the manager time to react.
    GetEngine().SetApplicationPaused(true);
    Frames(1);
    EXPECT_TRUE(game.Paused());
    GetEngine().SetApplicationPaused(false);
    Frames(1);
    EXPECT_FALSE(game.Paused());
    EXPECT_EQ(Time::TimeScale(), 1);

    game.Pause(true, true, true);  // the player's own pause
    // The game is already paused, so the background adds no pause of its own, and the return must
    // leave the player's in place.
    GetEngine().SetApplicationPaused(true);
    Frames(1);
    EXPECT_TRUE(game.Paused());
    GetEngine().SetApplicationPaused(false);
    Frames(1);
    EXPECT_TRUE(game.Paused());
    EXPECT_EQ(Time::TimeScale(), 0);
    game.UnPause(true, true, true);

    // A refused pause (a dialogue runs) leaves bullet time alone on return.
    game.SetTimeScale(0.5f);
    Object("Talk").GetComponent<DialogueTrigger>()->SetEnabled(true);
    GetEngine().SetApplicationPaused(true);
    Frames(1);
    GetEngine().SetApplicationPaused(false);
    Frames(1);
    EXPECT_FALSE(game.Paused());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(GameManagerTest, UnpauseDialogueIsChosenByTheLengthOfThePause) {
    // Overwrites the shipped file, so it must come before Running() starts the game that reads it.
    WriteContent("PauseTimes.txt", "30|120");
    GameManager& game = Running();
    ASSERT_TRUE(game.PauseTimeList());
    // The child's index is the number of thresholds passed: 10 s is below 30 and gives 0, 45 s is
    // past 30 and gives 1, 200 s is past 120 as well and gives 2.
    const struct {
        double seconds;
        int child;
    } cases[] = {{10, 0}, {45, 1}, {200, 2}};
    for (const auto& c : cases) {
        game.Pause(true, true, true);
        // One long frame stands for the whole pause. The time scale is 0 meanwhile, so the length
        // has to be measured in unscaled time.
        Frames(1, c.seconds);
        game.UnPause(true, true, true);
        EXPECT_EQ(ShownChild("Unpause"), c.child) << c.seconds << " s";
    }
    game.ShowUnpauseDialogues = false;
    // Hides the child left over from the 200 s case, which ShownChild would otherwise report.
    Object("Unpause").Child(2).SetActive(false);
    game.Pause(true, true, true);
    game.UnPause(true, true, true);
    EXPECT_EQ(ShownChild("Unpause"), -1);
}

TEST_F(GameManagerTest, AvoidHoleDialoguesShowTheFirstThreeThenRarelyALaterOne) {
    GameManager& game = Running();
    // The first three calls are not left to chance: each one shows the next child and hides the
    // one before.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(game.ShowAvoidHoleDialogue());
        EXPECT_EQ(ShownChild("Avoid"), i);
    }
    int shown = 0;
    constexpr int kCalls = 400;
    for (int i = 0; i < kCalls; ++i) {
        if (!game.ShowAvoidHoleDialogue()) continue;
        ++shown;
        EXPECT_GE(ShownChild("Avoid"), 3);
    }
    // Between 50 and 150 of the 400 calls have to show something. The wide bounds around 100 keep
    // an unlucky run of random numbers from failing the test.
    EXPECT_GT(shown, kCalls / 8);
    EXPECT_LT(shown, kCalls * 3 / 8);
}

TEST_F(GameManagerTest, TooFewAvoidHoleChildrenForTheRandomOnesShowNothingLater) {
    GameManager& game = Running();
    SceneObject& holder = Object("Avoid");
    // The test reads i before lowering it, so the body sees 5, 4 and 3. Going from the end keeps
    // the remaining indexes valid, and the unsigned counter stops before it could wrap.
    for (std::size_t i = holder.ChildCount(); i-- > 3;) GetEngine().DestroyImmediate(holder.Child(i));
    for (int i = 0; i < 3; ++i) game.ShowAvoidHoleDialogue();
    // Forty calls give the random pick many chances to ask for a child that is gone. The -1 also
    // shows that the third child was hidden again.
    for (int i = 0; i < 40; ++i) game.ShowAvoidHoleDialogue();
    EXPECT_EQ(ShownChild("Avoid"), -1);
}

TEST_F(GameManagerTest, StartTriggerOnAnObjectWithoutTriggersOnlyActivatesIt) {
    GameManager& game = Running();
    // A null object has to be accepted without effect.
    game.StartTrigger(nullptr);
    SceneObject* switched = nullptr;
    // The object is inactive, so it is looked up by name in the list that includes inactive ones.
    for (SceneObject* object : GetEngine().AllObjects(true)) {
        if (object->Name() == "Switched") switched = object;
    }
    ASSERT_TRUE(switched);
    game.StartTrigger(switched);
    EXPECT_TRUE(Object("Switched").ActiveSelf());
}

TEST_F(GameManagerTest, DeleteAllPlayerPrefsKeepsOnlyTheAccountNameAndTheRoleKeys) {
    GameManager& game = Running();
    DataManager& data = GetEngine().CreateObject("Data").AddComponent<DataManager>();
    // Links the account's open id to the role id 77, which is also the prefix of the role's own
    // keys below.
    Prefs().SetString("open-77", "77");
    data.SetUserDataSet("app", "area", "open-77", "channel", "2026-01-01 00:00:00");
    data.SetCurrSection(2);
    Prefs().SetString("UserName", "ada");
    Prefs().SetString("PlotId", "3");
    Prefs().SetInt("Score", 12);
    game.DeleteAllPlayerPrefs();
    EXPECT_EQ(Prefs().GetString("UserName"), "ada");
    EXPECT_FALSE(Prefs().HasKey("PlotId"));
    EXPECT_FALSE(Prefs().HasKey("Score"));
    EXPECT_EQ(Prefs().GetString("open-77"), "77");
    EXPECT_EQ(Prefs().GetString("77_CreateTime"), "2026-01-01 00:00:00");
    EXPECT_FALSE(Prefs().HasKey("77_CurrSection")) << "the role's level keys go with the wipe";

    // An empty name is not written back after the wipe, so the key itself is gone and not just
    // blank.
    Prefs().SetString("UserName", "");
    game.DeleteAllPlayerPrefs();
    EXPECT_FALSE(Prefs().HasKey("UserName"));
}

TEST_F(GameManagerTest, PointsAreStoredAsTheScore) {
    GameManager& game = Running();
    game.AddPoints(3);
    game.AddPoints(2);
    EXPECT_EQ(game.Points(), 5);
    EXPECT_EQ(Prefs().GetInt("Score"), 5);
    // SetPoints replaces the total of 5 where AddPoints adds to it; both update the stored score
    // at once.
    game.SetPoints(1);
    EXPECT_EQ(Prefs().GetInt("Score"), 1);
}

/// A short silent 16-bit mono WAV file.
std::string SilentWav() {
    constexpr std::uint32_t kSamples = 64, kRate = 8000;
    std::string bytes;
    // Both helpers copy the number in the machine's byte order. WAV fields are little-endian, so
    // the result is valid on little-endian machines.
    auto u32 = [&](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    bytes += "RIFF";
    // The size counts everything after this field: 36 header bytes and 64 samples of 2 bytes make
    // 164.
    u32(36 + kSamples * 2);
    bytes += "WAVEfmt ";
    // The 16-byte format block: PCM, one channel, 8000 samples a second, 16000 bytes a second, 2
    // bytes a sample frame and 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(kSamples * 2);
    bytes.append(kSamples * 2, '\0');
    return bytes;
}

TEST_F(GameManagerTest, GarbageCollectionDropsOnlySoundsNothingHolds) {
    WriteContent("Audio/Dropped.wav", SilentWav());
    WriteContent("Audio/Held.wav", SilentWav());
    Running();
    ClipLibrary& clips = GetEngine().System<AudioSystem>()->Clips();
    // A weak pointer watches the sound without keeping it alive, so that it can expire when the
    // library lets go.
    std::weak_ptr<const ClipData> dropped = clips.Get("Dropped").Data();
    // This clip shares ownership of its data, which is what must protect it from the collection.
    AudioClip held = clips.Get("Held");
    const std::vector<float> silence(16, 0.0f);
    // Made from samples, this clip has no file to be decoded from again, so it has to stay
    // although nothing outside the library holds it.
    clips.Add(AudioClip::FromSamples("Made", 8000, 1, silence));
    std::weak_ptr<const ClipData> made = clips.Get("Made").Data();
    ASSERT_FALSE(dropped.expired());

    GameManager::GarbageCollection();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(clips.Get("Held").Data(), held.Data());
    EXPECT_FALSE(made.expired());
    EXPECT_FALSE(clips.Get("Dropped").Empty()) << "a dropped sound is decoded again on use";
}

TEST_F(GameManagerTest, QuitFromLevelWithoutALevelPicksTheFirstDialogue) {
    GameManager& game = Running();
    // Stopped time, as in a pause, must not carry over into the quit dialogue.
    game.SetTimeScale(0);
    EXPECT_EQ(game.QuitFromLevel(), 0);
    EXPECT_EQ(Time::TimeScale(), 1) << "time runs again";
}

class QuitFromLevelTest : public test::LevelFixture {};

TEST_F(QuitFromLevelTest, TheQuitDialogueIsChosenByTheLevelsRunningTime) {
    WriteContent("QuitTimes.txt", "60|300");
    WriteLevel();
    LevelManager& level = Load();
    GameManager& game = *GameManager::Instance();
    ASSERT_TRUE(game.QuitTimeList());
    // Index 0 stands both for a time below every threshold and for one past the first only.
    const struct {
        double seconds;
        int index;
    } cases[] = {{30, 0}, {100, 0}, {400, 1}};
    for (const auto& c : cases) {
        // The running time adds up over the cases, so each frame lasts only the difference: 30,
        // then 70, then 300 seconds. The thresholds are 60 and 300, so only 400 s is past both.
        Frames(1, c.seconds - std::chrono::duration<double>(level.RunningTime()).count());
        EXPECT_EQ(game.QuitFromLevel(), c.index) << c.seconds << " s";
    }
}

TEST_F(GameManagerTest, ExitGameHandsOverToTheHubUnlessTheGameIsOver) {
    GameManager& game = Running();
    // In debug mode the hub loads nothing on waking, so it stays where the test put it.
    SceneObject& hub = GetEngine().CreateObject("Office");
    // Kept inactive until debug is set, because adding the component to an active object would
    // wake it with the flag still off.
    hub.SetActive(false);
    Office& office = hub.AddComponent<Office>();
    office.debug = true;
    hub.SetActive(true);
    game.ExitGame("", false);
    EXPECT_TRUE(office.IsQuitGame());
    EXPECT_FALSE(GetEngine().QuitRequested());
    // With the second argument true the hub is passed over and the engine is asked to quit
    // directly.
    game.ExitGame("", true);
    EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST_F(GameManagerTest, ExitGameWithoutAHubQuits) {
    GameManager& game = Running();
    // The scene has no Office object, so even a game that is not over has to end the program.
    game.ExitGame("", false);
    EXPECT_TRUE(GetEngine().QuitRequested());
}

}  // namespace
}  // namespace sl
