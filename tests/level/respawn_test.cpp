/*
 * Plays a small level through deaths, checkpoint moves, the ring of reset points, restarts,
 * trigger setters and scene changes. The fixture lets the first spawn finish, keeps pointers to
 * the level, player, controller and checkpoint A, and makes A the current checkpoint. Tests then
 * call the level or a component directly, advance time with Frames, and read the outcome from
 * transforms, counters and Prefs. The kept pointers belong to the loaded scene, so a test that
 * reloads the level has to fetch them again before using them.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/level_fixture.h"
#include "core/level_manager.h"
#include "core/scenes/level_selector.h"
#include "level/check_point.h"
#include "level/check_point_setter.h"
#include "platform/physics/collider.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/collect/video_pack.h"
#include "story/fragment.h"

namespace sl {
namespace {

// The player's proxy has the same layer, name and trigger collider as the Walker's, so the setter
// test cannot pass by looking at those alone.
constexpr std::string_view kPlayerChildren = R"({"name": "Model"}, {"name": "Proxy", "layer": "ChrProxy",
     "components": [{"type": "BoxCollider", "isTrigger": true}]})";

// Platform centres lie 10 apart on x and the boxes are 4 wide, so platform i spans 10i-2 to 10i+2
// and an x position tells which platform a point came from. Two pairings matter: F2 and F4 share
// VideoId and PartId, and both setters point at Points/B.
constexpr std::string_view kObjects = R"(
  {"name": "Walker", "children": [{"name": "Proxy", "layer": "ChrProxy",
     "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Models", "tag": "Models", "position": [0, 0, 0]},
  {"name": "Points", "children": [
     {"name": "A", "position": [0, 1, 0], "components": [{"type": "CheckPoint", "fallingDownDelay": 0.1}]},
     {"name": "B", "position": [20, 1, 0], "components": [{"type": "CheckPoint", "fixedPosition": true}]}]},
  {"name": "SetterB", "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "CheckPointSetter", "checkPoint": "Points/B"}]},
  {"name": "SetterB2", "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "CheckPointSetter", "checkPoint": "Points/B"}]},
  {"name": "Platforms", "layer": "Platforms", "children": [
     {"name": "P0", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
     {"name": "P1", "position": [10, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
     {"name": "P2", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
     {"name": "P3", "position": [30, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
     {"name": "P4", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
     {"name": "P5", "position": [50, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]}]},
  {"name": "Fragments", "children": [
     {"name": "F0", "components": [{"type": "Fragment"}]},
     {"name": "F1", "components": [{"type": "Fragment"}]},
     {"name": "F2", "components": [{"type": "Fragment", "VideoId": 3, "PartId": 1}]},
     {"name": "F3", "components": [{"type": "Fragment"}]},
     {"name": "F4", "components": [{"type": "Fragment", "VideoId": 3, "PartId": 1,
        "onlyShowVideoWall": true}]}]})";

class RespawnTest : public test::PlayerLevelFixture {
protected:
    static constexpr int kRespawnFrames = 32;  // a little over the 1 s respawn delay

    // StartScreen is written as a nearly empty scene so that leaving the level has something to
    // load; it holds no LevelManager, which lets a test check that the instance is gone.
    RespawnTest() : PlayerLevelFixture(kObjects, {"Scenes/LoadingScreen.json"}, kPlayerChildren) {
        WriteScene("StartScreen", R"({"version": 1, "objects": [{"name": "Ground"}]})");
    }

    void SetUp() override {
        Start("Level_1");
        Frames(2);
        level = LevelManager::Instance();
        ASSERT_TRUE(level);
        player = level->Player();
        ASSERT_TRUE(player);
        controller = player->Controller();
        // The level's own first spawn lands before a test begins.
        controller->State().IsCollidingBelow = true;
        Frames(10);
        pointA = Object("Points/A").GetComponent<CheckPoint>();
        // CheckPointPosition reads A, so A must be the current checkpoint for the level's moves
        // and restores to show up there.
        level->SetCurrentCheckPoint(pointA);
    }

    SceneObject& Platform(int i) { return Object("Platforms/P" + std::to_string(i)); }
    /// The player lands on platform i: the controller reports it and the checkpoint takes its bounds.
    void LandOn(int i) {
        // The platform must be set before SetCheckPointStart, because the level takes the landing
        // bounds from what the controller says it stands on.
        controller->SetStandingOn(&Platform(i));
        level->SetCheckPointStart(player->GetTransform().Position());
    }
    Vec3 CheckPointPosition() { return pointA->GetTransform().Position(); }

    // These pointers are borrowed from the scene and dangle once it is unloaded.
    LevelManager* level = nullptr;
    CharacterBehavior* player = nullptr;
    QuilloController* controller = nullptr;
    CheckPoint* pointA = nullptr;
};

TEST_F(RespawnTest, OneDeathPerRequestBurstThenASpawnAtTheCheckpoint) {
    int deaths = 0;
    level->OnPlayerDie.Add([&] { ++deaths; });
    // Counts are compared with this starting value, so the test does not depend on what the store
    // or the level held before.
    const int before = level->PlayerKilledCount();
    // Distinct x and z values make a mix-up of the axes visible; the height is left unchecked
    // after the spawn.
    pointA->GetTransform().SetPosition(Vec3(3, 2, 1));
    level->KillPlayer(false, false);
    // The second request comes while the player is already dead, so it must neither raise the
    // event nor add to the count.
    level->KillPlayer(false, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(level->PlayerKilledCount(), before + 1);
    EXPECT_EQ(Prefs().GetInt("PlayerKilledCount"), before + 1);
    EXPECT_TRUE(player->BehaviorState().IsDead);
    Frames(kRespawnFrames);
    EXPECT_FALSE(player->BehaviorState().IsDead);
    const Vec3 at = player->GetTransform().Position();
    EXPECT_NEAR(at.x, 3, 1e-4);
    EXPECT_NEAR(at.z, 1, 1e-4);

    // The respawn in between has ended the first burst, so this request counts as a new death and
    // brings the total to 2.
    level->KillPlayer(false, true);
    EXPECT_FALSE(player->Object().ActiveSelf()) << "a squeeze hides the player";
    Frames(kRespawnFrames);
    EXPECT_TRUE(player->Object().ActiveSelf()) << "the spawn shows it again";
    EXPECT_EQ(deaths, 2);
}

TEST_F(RespawnTest, CheckpointFollowsOnlyInsideTheLandingBoundsLessTheBorder) {
    LandOn(1);  // P1 spans 8..12 on x and -2..2 on z
    const int counter = level->CheckPointCounter();
    const Vec3 start = CheckPointPosition();
    // The first two points are inside the platform but just 0.05 from an edge (x 11.95 of 12, z
    // -1.95 of -2), so the border rejects them; x 13 is outside altogether.
    for (Vec3 edge : {Vec3(12 - 0.05f, 0.5f, 0), Vec3(10, 0.5f, -2 + 0.05f), Vec3(13, 0.5f, 0)}) {
        level->SetCheckPoint(edge, Vec3(0, 0, 1), Vec3(0));
        EXPECT_EQ(CheckPointPosition(), start) << edge.x << ", " << edge.z;
    }
    EXPECT_EQ(level->CheckPointCounter(), counter);

    // One unit from both edges is far enough in. The third argument is added to the position, 11 +
    // 0.5 = 11.5, and the point is lifted by 0.001, from 0.5 to 0.501.
    level->SetCheckPoint(Vec3(11, 0.5f, 1), Vec3(0, 0, 3), Vec3(0.5f, 0, 0));
    EXPECT_NEAR(CheckPointPosition().x, 11.5f, 1e-5);
    EXPECT_NEAR(CheckPointPosition().y, 0.501f, 1e-5);
    EXPECT_EQ(pointA->cameraDir, Vec3(0, 0, 3)) << "taken as given, not normalised";
    EXPECT_EQ(level->CheckPointCounter(), counter + 1);
    level->SetCheckPoint(Vec3(10, 0.5f, 0), Vec3(0, 0, 1), Vec3(0));
    EXPECT_EQ(level->CheckPointCounter(), counter + 1) << "one count per landing";
    // A new landing rearms the counter, even on the same platform; without it the next accepted
    // move would leave the count unchanged.
    LandOn(1);
    level->SetCheckPoint(Vec3(10, 0.5f, 0), Vec3(0, 0, 1), Vec3(0));
    EXPECT_EQ(level->CheckPointCounter(), counter + 2) << "landing again counts again";

    // The position used below moved the checkpoint earlier, so its staying put now can be put down
    // to the flag.
    pointA->fixedPosition = true;
    const Vec3 fixedAt = CheckPointPosition();
    LandOn(1);
    level->SetCheckPoint(Vec3(11, 0.5f, 1), Vec3(0, 0, 1), Vec3(0));
    EXPECT_EQ(CheckPointPosition(), fixedAt);
}

TEST_F(RespawnTest, RingKeepsFivePlatformsAndRestoresTheOneBefore) {
    // Reset points take the current checkpoint's position: place it on each platform first.
    auto stand = [&](int i, float x) {
        pointA->GetTransform().SetPosition(Vec3(x, 1, 0));
        level->SetResetPoint(&Platform(i), Vec3(0), Vec3(0, 0, 1));
    };
    // Seven calls name six platforms. With room for five, the ring ends up holding x 10, 20, 30,
    // 40 and 50, the last being where the player is now.
    stand(0, 0);
    stand(0, 0.5f);  // the same platform refreshes its point
    for (int i = 1; i <= 5; ++i) stand(i, 10.0f * float(i));
    // Six platforms: the first was dropped. Restores walk back 40, 30, 20, 10, then stop.
    for (float expected : {40.0f, 30.0f, 20.0f, 10.0f}) {
        level->RestoreLastPoint();
        EXPECT_NEAR(CheckPointPosition().x, expected, 1e-5);
        // If this call were taken, the first pass would already be at 30 instead of 40.
        level->RestoreLastPoint();  // ignored while the first runs
        EXPECT_NEAR(CheckPointPosition().x, expected, 1e-5);
        // The respawn has to finish before the next restore is accepted, so these frames are
        // needed for the walk back as well as for the position check.
        Frames(kRespawnFrames);
        EXPECT_NEAR(player->GetTransform().Position().x, expected, 1e-4);
    }
    level->RestoreLastPoint();
    Frames(kRespawnFrames);
    EXPECT_NEAR(CheckPointPosition().x, 10.0f, 1e-5) << "one point left: nothing to go back to";

    // Starting from an empty ring, P0 is stored at 0.5 and then at 0.7. Going back from P1 must
    // give 0.7; a level that ignored the repeated platform would give 0.5.
    level->ClearResetPoints();
    stand(0, 0.5f);
    stand(0, 0.7f);
    stand(1, 10);
    level->RestoreLastPoint();
    EXPECT_NEAR(CheckPointPosition().x, 0.7f, 1e-5) << "the refreshed point";
}

TEST_F(RespawnTest, NoRingWithoutALengthAndNoFollowingOnGroundWithoutACollider) {
    // With a length of zero no reset point is kept, so the restore below finds nothing although
    // three platforms were visited.
    level->ResetListLength = 0;
    for (int i = 0; i < 3; ++i) level->SetResetPoint(&Platform(i), Vec3(0), Vec3(0, 0, 1));
    const Vec3 before = CheckPointPosition();
    level->RestoreLastPoint();
    Frames(kRespawnFrames);
    EXPECT_EQ(CheckPointPosition(), before) << "an empty ring has nothing to go back to";

    LandOn(1);  // P1 spans 8..12 on x
    const int counter = level->CheckPointCounter();
    // Models has no collider to take bounds from. The point (10, 0.5, 0) is well inside P1, so it
    // would be accepted if P1's bounds were still in force.
    controller->SetStandingOn(&Object("Models"));
    level->SetCheckPointStart(player->GetTransform().Position());
    level->SetCheckPoint(Vec3(10, 0.5f, 0), Vec3(0, 0, 1), Vec3(0));
    EXPECT_EQ(CheckPointPosition(), before) << "the bounds of the last platform no longer count";
    EXPECT_EQ(level->CheckPointCounter(), counter);
}

TEST_F(RespawnTest, RestartClearsTheLevelOrTheStoreButKeepsTheStoryPlace) {
    // The second pass runs on the level reloaded by the first, while the GameManager lives on
    // through both reloads.
    for (bool wipe : {false, true}) {
        SCOPED_TRACE(wipe ? "whole store" : "level keys");
        GameManager& game = *GameManager::Instance();
        game.AddPoints(3);
        const int points = game.Points();
        Prefs().SetInt("CheckPointId", 1);
        Prefs().SetInt("PlotId", 4);
        // The key is removed first and read below with a default of -1, so a result of 0 proves
        // that the restart wrote it.
        Prefs().DeleteKey("StoryBoardUnlocked");
        // Shadow stands for a setting outside the level's keys: it survives a level restart and
        // goes when the whole store is wiped.
        Prefs().SetInt("Shadow", 1);
        // The scene takes ownership of the holder, so the selector goes away with the old level.
        SceneObject& holder =
            GetEngine().Scenes().ActiveScene()->AddRoot(std::make_unique<SceneObject>("Restart"));
        LevelSelector& selector = holder.AddComponent<LevelSelector>();
        selector.ClearAllPrefs = wipe;
        selector.RestartLevel();
        EXPECT_EQ(game.Points(), points - 3) << "the level's score is taken back";
        EXPECT_FALSE(Prefs().HasKey("CheckPointId"));
        EXPECT_EQ(Prefs().HasKey("Shadow"), !wipe);
        EXPECT_EQ(Prefs().GetInt("PlotId"), 4);
        EXPECT_EQ(Prefs().GetInt("StoryBoardUnlocked", -1), 0);
        EXPECT_EQ(Prefs().GetInt("InLevel"), 1);
        Frames(1);
        EXPECT_EQ(ActiveSceneName(), "LoadingScreen");
        // Loading takes a varying number of frames, so the loop polls up to a limit and the
        // assertion after it reports a level that never came.
        for (int i = 0; i < 90 && !GetEngine().Find("Level_1"); ++i) Frames(1);
        ASSERT_EQ(ActiveSceneName(), "Level_1");
        Frames(2);
        // The old manager went with its scene, so the fixture's pointer must be replaced before it
        // is used again.
        level = LevelManager::Instance();
        ASSERT_TRUE(level);
        EXPECT_TRUE(game.InLevelRunning) << "the reloaded level starts again";
    }
}

TEST_F(RespawnTest, FragmentListRestoresOnlyPiecesThatNameAFragment) {
    // Split at the commas this gives "2", a blank, "x" and "7". The blank and the letter are no
    // numbers and 7 is past the last fragment, which leaves F2.
    Prefs().SetString("FragmentList", "2, ,x,7");
    // Fragments go into the player's pack; without the hub they have switched themselves off.
    player->Object().AddComponent<VideoPack>();
    Scene& scene = *GetEngine().Scenes().ActiveScene();
    SceneObject& twin = *scene.FindPath("Fragments/F4");
    // The list is restored as part of spawning, and the fixture's spawn ran before the list was
    // written, so the routine is started once more.
    GameManager::Instance()->Start(LevelManager::SpawnPlayer(Ref<LevelManager>(level)));
    Frames(2);
    for (int i = 0; i < 4; ++i) {
        const Fragment& fragment =
            *scene.FindPath("Fragments/F" + std::to_string(i))->GetComponent<Fragment>();
        EXPECT_EQ(fragment.InPack(), i == 2) << i;
    }
    // F4 names the same video part as F2 but is marked onlyShowVideoWall, so it is hidden without
    // counting as collected.
    EXPECT_FALSE(twin.GetComponent<Fragment>()->InPack());
    EXPECT_FALSE(twin.ActiveSelf()) << "the video-wall twin of fragment 2 is hidden";
}

TEST_F(RespawnTest, SetterTakesOnlyThePlayersProxyAndOnlyOnce) {
    CheckPointSetter& setter = *Object("SetterB").GetComponent<CheckPointSetter>();
    CheckPointSetter& again = *Object("SetterB2").GetComponent<CheckPointSetter>();
    Collider& walker = *Object("Walker/Proxy").GetComponent<Collider>();
    Collider& proxy = *player->Object().FindChild("Proxy")->GetComponent<Collider>();
    CheckPoint& pointB = *Object("Points/B").GetComponent<CheckPoint>();
    Prefs().DeleteKey("CheckPointId");

    // The trigger is delivered by hand through the Component base, so no physics overlap has to be
    // arranged.
    static_cast<Component&>(setter).OnTriggerEnter(walker);
    EXPECT_FALSE(setter.IsSet()) << "a creature's proxy";
    static_cast<Component&>(setter).OnTriggerEnter(proxy);
    EXPECT_TRUE(setter.IsSet());
    EXPECT_EQ(level->CurrentCheckPoint(), &pointB);
    // The default of -7 keeps a missing key from passing for a stored index.
    EXPECT_EQ(Prefs().GetInt("CheckPointId", -7), pointB.Index());

    // With the key removed again, a second write by the other setter for the same checkpoint would
    // be noticed.
    Prefs().DeleteKey("CheckPointId");
    static_cast<Component&>(again).OnTriggerEnter(proxy);
    EXPECT_FALSE(again.IsSet()) << "its checkpoint was reached already";
    EXPECT_FALSE(Prefs().HasKey("CheckPointId"));
}

TEST_F(RespawnTest, SpawnRoutineOnTheGameManagerEndsWithItsLevel) {
    level->IntroFadeDuration = 1;
    level->SpawnPlayerDelayAfterFade = 1;
    // The routine runs on the GameManager, which outlives the level, so unloading the scene does
    // not stop it. It holds a Ref, through which it can tell that the level is gone.
    GameManager::Instance()->Start(LevelManager::SpawnPlayer(Ref<LevelManager>(level)));
    GetEngine().Scenes().LoadScene("StartScreen");
    // The two delays add up to 2 s; at about 30 frames a second, 75 frames are 2.5 s.
    Frames(75);  // past the wait: a routine that went on would use the destroyed level
    EXPECT_EQ(ActiveSceneName(), "StartScreen");
    EXPECT_FALSE(LevelManager::Instance());
}

TEST_F(RespawnTest, LevelExitGoesToTheStartScreenAndDoesNotWaitWhilePaused) {
    // At a time scale of 0 a wait in game time would never end, so reaching the next scene shows
    // that the exit does not depend on one.
    Time::SetTimeScale(0);
    level->GotoLevel("");
    Frames(1);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the exit unpauses";
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "LoadingScreen");
    for (int i = 0; i < 90 && ActiveSceneName() != "StartScreen"; ++i) Frames(1);
    EXPECT_EQ(ActiveSceneName(), "StartScreen");
}

}  // namespace
}  // namespace sl
